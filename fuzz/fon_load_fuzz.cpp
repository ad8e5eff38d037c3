// Any bytes as a .fon file, loaded into a strip in colour form and into one in
// indexed form. The load never fails; the state after it is checked against a
// reading of the bytes done here from the format's rules alone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/fontfile.h"
#include "fuzz/checks.h"

using namespace fuzz;

namespace {

struct Expected {
  lk::FontHeader header;
  lk::Palette palette{};
  struct Record {
    int width;
    std::size_t pixels;
  };
  std::vector<Record> records;
  int stripWidth = 0;
};

Expected read(std::span<const std::uint8_t> file) {
  Expected e;
  if (file.size() >= 1) e.header.count = file[0];
  if (file.size() >= 2) e.header.height = file[1];
  if (file.size() >= 768) {
    const std::uint8_t* p = file.data() + file.size() - 768;
    for (int i = 0; i < 256; ++i) e.palette[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
  }
  std::size_t at = 2;
  for (int k = 0; k < e.header.count; ++k) {
    if (at >= file.size()) break;  // this width byte and all later ones are missing
    const int w = file[at];
    e.records.push_back({w, at + 1});
    e.stripWidth += w + 1;
    at += 1 + std::size_t(w) * e.header.height;
  }
  return e;
}

void checkLoad(const lk::ConversionState& before, const lk::ConversionState& state,
               std::span<const std::uint8_t> file) {
  const Expected e = read(file);
  FUZZ_CHECK(state.header == e.header);
  FUZZ_CHECK(state.caption ==
             "images : " + std::to_string(e.header.count) + " height : " + std::to_string(e.header.height) + " pixels");
  FUZZ_CHECK(state.fontPalette == e.palette);
  FUZZ_CHECK(state.paletteStrip == e.palette);
  FUZZ_CHECK(state.separator == before.separator);

  const std::vector<int>& widths = state.widths;
  FUZZ_CHECK(widths.size() == e.records.size());
  for (std::size_t k = 0; k < widths.size(); ++k) FUZZ_CHECK(widths[k] == e.records[k].width);

  const lk::GlyphStrip& strip = state.strip;
  FUZZ_CHECK(strip.width() == e.stripWidth);
  FUZZ_CHECK(strip.height() == e.header.height);
  // An indexed strip stays indexed only for a font of exactly its palette;
  // any other load is in colour form. Either way each glyph pixel keeps its
  // index, and the strip's palette is the font's.
  FUZZ_CHECK(strip.isIndexed() == (before.strip.isIndexed() && before.strip.palette() == e.palette));
  FUZZ_CHECK(strip.palette() == e.palette);
  auto expectPixel = [&](int x, int y, std::uint8_t index) {
    FUZZ_CHECK(strip.row(y)[x] == index);
    FUZZ_CHECK(strip.colour(x, y) == e.palette[index]);
  };
  // An indexed strip's separator columns hold one entry: fuchsia's nearest
  // among the colours that no glyph pixel of the top row has, when there is one.
  std::array<bool, 256> topRow{};
  for (const Expected::Record& g : e.records)
    for (int i = 0; i < g.width && e.header.height > 0; ++i)
      topRow[g.pixels + std::size_t(i) < file.size() ? file[g.pixels + std::size_t(i)] : 0] = true;
  const lk::SeparatorEntry separator = lk::separatorEntry(e.palette, topRow);
  if (!separator.collides)
    for (int i = 0; i < 256; ++i) FUZZ_CHECK(!topRow[i] || e.palette[i] != e.palette[separator.entry]);
  const std::optional<std::uint8_t> fuchsiaEntry = strip.isIndexed() ? std::optional(separator.entry) : std::nullopt;
  int x = 0;
  for (const Expected::Record& g : e.records) {
    for (int r = 0; r < e.header.height; ++r) {
      for (int i = 0; i < g.width; ++i) {
        const std::size_t at = g.pixels + std::size_t(r) * std::size_t(g.width) + std::size_t(i);
        expectPixel(x + i, r, at < file.size() ? file[at] : 0);  // bytes past the end read as 0
      }
      if (fuchsiaEntry)
        FUZZ_CHECK(strip.row(r)[x + g.width] == *fuchsiaEntry);
      else
        FUZZ_CHECK(strip.colour(x + g.width, r) == lk::kFuchsia);
    }
    x += g.width + 1;
  }
}

lk::ConversionState loadAndCheck(const lk::ConversionState& start, std::span<const std::uint8_t> file) {
  lk::ConversionState state = start;
  lk::loadFont(state, file);
  checkLoad(start, state, file);
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  lk::ConversionState colour;
  colour.separator = {1, 2, 3};
  lk::ConversionState loaded = loadAndCheck(colour, file);
  const lk::ConversionState once = loaded;  // the same file twice gives the same state
  lk::loadFont(loaded, file);
  FUZZ_CHECK(sameState(loaded, once));
  // An indexed strip in the sample's palette: a font in that palette keeps the
  // indexed form, any other loads in colour form.
  static const lk::ConversionState greyStrip = importedState(greys());
  loadAndCheck(greyStrip, file);
  return 0;
}
