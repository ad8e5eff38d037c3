// Any bytes as a pixel font (PSF or BDF, gzip-compressed or not). The read
// either refuses them with a message or gives a font whose every glyph holds
// the rows its size needs and no more bytes than the input could back; the
// strip's lookup of it stays inside it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/errors.h"
#include "core/pixelfont.h"
#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  lk::PixelFont font;
  try {
    font = lk::readPixelFont(bytes);
  } catch (const lk::Error& e) {
    FUZZ_CHECK(*e.what() != '\0');
    return 0;
  }
  FUZZ_CHECK(font.height >= 1);
  // Only a gzip member may hold more than itself, up to the limit.
  const bool gzip = size >= 2 && data[0] == 0x1F && data[1] == 0x8B;
  std::size_t held = 0;
  for (const lk::PixelGlyph& g : font.glyphs) {
    FUZZ_CHECK(g.width >= 0 && g.height >= 0);
    FUZZ_CHECK(g.rows.size() == std::size_t(g.rowBytes()) * std::size_t(g.height));
    held += g.rows.size();
  }
  FUZZ_CHECK(held <= (gzip ? lk::kMaxPixelFontBytes : size));
  for (std::size_t i = 0; i < font.characters.size(); ++i) {
    FUZZ_CHECK(font.characters[i].second < font.glyphs.size());
    FUZZ_CHECK(i == 0 || font.characters[i - 1].first < font.characters[i].first);
  }
  const lk::CodeGlyphs codes = lk::glyphsForCodes(font, lk::CodePage::get(1250));
  FUZZ_CHECK(codes.glyph.size() == 223);
  for (const lk::PixelGlyph* g : codes.glyph) {
    if (!g) continue;
    int ink = 0;
    for (int y = 0; y < g->height; ++y)
      for (int x = 0; x < g->width; ++x) ink += g->bit(x, y);
    FUZZ_CHECK(ink <= g->width * g->height);
  }
  return 0;
}
