// What the fuzz targets share: a check that stops the run like a crash, a Ui that
// keeps the messages, and comparisons of bitmaps and whole conversion states.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/conversion.h"

#define FUZZ_CHECK(cond) ((cond) ? void(0) : ::fuzz::failed(#cond, __FILE__, __LINE__))

namespace fuzz {

[[noreturn]] inline void failed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

struct QuietUi : lk::Ui {
  std::vector<std::string> messages;
  void message(const std::string& text) override { messages.push_back(text); }
};

inline bool sameBitmap(const lk::Bitmap& a, const lk::Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format()) return false;
  if (a.isIndexed() && a.palette() != b.palette()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (a.isIndexed() ? a.indexRow(y)[x] != b.indexRow(y)[x] : a.rgbRow(y)[x] != b.rgbRow(y)[x]) return false;
    }
  return true;
}

// Strips are the same when they have the same form and every pixel the same
// colour, and in indexed form the same palette and indices.
inline bool sameStrip(const lk::GlyphStrip& a, const lk::GlyphStrip& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.isIndexed() != b.isIndexed()) return false;
  if (a.isIndexed()) return sameBitmap(a.pixels(), b.pixels());
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.colour(x, y) != b.colour(x, y)) return false;
  return true;
}

inline bool sameState(const lk::ConversionState& a, const lk::ConversionState& b) {
  return a.header == b.header && a.fontPalette == b.fontPalette && sameStrip(a.strip, b.strip) &&
         a.widths == b.widths && a.paletteStrip == b.paletteStrip && a.separator == b.separator &&
         a.caption == b.caption;
}

// A grey ramp, the palette of the sample font: seeds made from it reach the
// paths where a font's palette equals the strip palette.
inline lk::Palette greys() {
  lk::Palette p;
  for (int i = 0; i < 256; ++i) p[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
  return p;
}

// A state whose strip is in indexed form, as after an import.
inline lk::ConversionState importedState(const lk::Palette& palette) {
  lk::ConversionState state;
  QuietUi ui;
  lk::Bitmap image = lk::Bitmap::indexed(3, 2, palette, 7);
  image.indexRow(0)[2] = 200;
  const bool taken = lk::importImage(state, {8, std::move(image)}, ui);
  FUZZ_CHECK(taken && state.strip.isIndexed());
  return state;
}

}  // namespace fuzz
