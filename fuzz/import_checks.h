// What the import fuzz targets share: an 8-bit image, however it was decoded,
// taken into a loaded font's state as the strip, scanned and, when the widths
// allow it, saved. A refused import changes nothing; a taken one keeps every
// index through the save.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/conversion.h"
#include "core/fon.h"
#include "core/fontfile.h"
#include "core/scan.h"
#include "core/stripfile.h"
#include "fuzz/checks.h"

namespace fuzz {

// A small loaded font: the state an import usually meets.
inline lk::ConversionState loadedState() {
  lk::ConversionState state;
  std::vector<std::uint8_t> file{2, 2, 1, 10, 20, 2, 30, 40, 50, 60};
  for (int i = 0; i < 256; ++i) file.insert(file.end(), {std::uint8_t(i), std::uint8_t(255 - i), 9});
  lk::loadFont(state, file);
  return state;
}

inline void checkScan(const lk::ConversionState& state, const RecordingUi& ui) {
  const std::vector<int>& widths = state.widths;
  const lk::GlyphStrip& strip = state.strip;
  // The separator is the top-right colour, so the scan always finds one.
  FUZZ_CHECK(!widths.empty() && ui.messages.empty());
  int x = 0;
  for (int w : widths) {
    for (int i = 0; i < w; ++i) FUZZ_CHECK(strip.colour(x + i, 0) != state.separator);
    FUZZ_CHECK(strip.colour(x + w, 0) == state.separator);
    x += w + 1;
  }
  // The list keeps one entry more than a font can hold and counts the
  // separators past it.
  FUZZ_CHECK(state.widthsNotKept == 0 || widths.size() == lk::kWidthListLimit);
  std::size_t rest = 0;
  for (; x < strip.width(); ++x) rest += strip.colour(x, 0) == state.separator;
  FUZZ_CHECK(rest == state.widthsNotKept);
}

// The save after an import writes the imported indices unchanged.
inline void checkSave(lk::ConversionState& state) {
  RecordingUi ui;
  if (!lk::saveAllowed(state, ui)) {
    FUZZ_CHECK(ui.messages.size() == 1);
    return;
  }
  const std::vector<int>& widths = state.widths;
  const std::vector<std::uint8_t> file = lk::encodeFont(state, ui);
  const lk::FonLayout font = lk::readFon(file);
  const int height = state.strip.height();
  FUZZ_CHECK(font.header.count == widths.size() && font.header.height == height);
  FUZZ_CHECK(font.palette == state.paletteStrip && font.glyphs.size() == widths.size());
  std::size_t end = 2;
  int x = 0;
  for (std::size_t k = 0; k < widths.size(); ++k) {
    const lk::GlyphRecord& g = font.glyphs[k];
    FUZZ_CHECK(g.width == widths[k] && g.pixels == end + 1);
    for (int r = 0; r < height; ++r)
      for (int i = 0; i < g.width; ++i)
        FUZZ_CHECK(file[g.pixels + std::size_t(r) * std::size_t(g.width) + std::size_t(i)] ==
                   state.strip.row(r)[x + i]);
    end = g.pixels + std::size_t(g.width) * std::size_t(height);
    x += g.width + 1;
  }
  FUZZ_CHECK(file.size() == end + lk::kPaletteBytes);
}

// The import of a decoded file into a loaded font, and what follows it.
inline void checkImport(const lk::DecodedImage& bmp) {
  const int bits = bmp.bitsPerPixel;
  const lk::Bitmap& image = bmp.image;
  const bool eightBit = bits == 8 && image.isIndexed();
  static const lk::ConversionState start = loadedState();
  lk::ConversionState state = start;
  RecordingUi ui;
  if (!lk::importImage(state, bmp, ui)) {
    FUZZ_CHECK(sameState(state, start));
    FUZZ_CHECK(ui.messages.size() == 1);
    const std::string why = !eightBit              ? std::string(lk::messages::not8Bit)
                            : image.height() > 255 ? lk::messages::tooHigh(image.height())
                                                   : lk::messages::tooWide(image.width());
    FUZZ_CHECK(ui.messages[0] == why);
    FUZZ_CHECK(!eightBit || image.height() > 255 || image.width() > lk::kMaxStripWidth);
    return;
  }
  FUZZ_CHECK(eightBit && image.height() <= 255 && image.width() <= lk::kMaxStripWidth && ui.messages.empty());
  FUZZ_CHECK(state.strip.isIndexed() && sameBitmap(state.strip.pixels(), image));
  FUZZ_CHECK(state.paletteStrip == image.palette());
  FUZZ_CHECK(state.separator == image.colour(image.width() - 1, 0));
  FUZZ_CHECK(state.header == start.header && state.caption == start.caption && state.fontPalette == start.fontPalette &&
             state.widths == start.widths);

  lk::scan(state, ui);
  checkScan(state, ui);
  checkSave(state);
}

}  // namespace fuzz
