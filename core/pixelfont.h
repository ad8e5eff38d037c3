// Pixel fonts: the console fonts (PSF versions 1 and 2, gzip-compressed or
// not) and BDF, the text form of X11's bitmap fonts, read into glyphs of bits
// found by Unicode character. Each reader takes only what the file holds: a
// count or a size that the bytes cannot back is refused before anything is
// allocated for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/codepage.h"

namespace lk {

struct PixelGlyph {
  int width = 0, height = 0;  // of the bitmap
  int left = 0;               // the bitmap's first column, from the glyph's origin
  int top = 0;                // its first row, from the cell's top
  int advance = 0;            // the cell's width: where the next glyph's origin is
  // (width + 7) / 8 bytes a row, top row first, the leftmost pixel in the top bit.
  std::vector<std::uint8_t> rows;

  int rowBytes() const { return (width + 7) / 8; }
  bool bit(int x, int y) const { return rows[std::size_t(y) * rowBytes() + x / 8] & (0x80 >> (x % 8)); }
};

struct PixelFont {
  int height = 0;  // of every cell
  int ascent = 0;  // the baseline's row, from the cell's top
  std::vector<PixelGlyph> glyphs;
  // Each character's glyph, sorted by character; the first one the file gives
  // for a character wins.
  std::vector<std::pair<char32_t, std::uint32_t>> characters;

  // None for a character the font lacks.
  const PixelGlyph* glyph(char32_t character) const;
  // Puts `characters` in order as the readers listed them: of the glyphs
  // listed for one character the first is kept.
  void sortCharacters();
};

// The most a pixel font may be, decompressed: fonts of every Unicode block
// fit many times over.
inline constexpr std::size_t kMaxPixelFontBytes = std::size_t(16) << 20;

// Each throws Error with a message saying what is wrong with the bytes.
PixelFont readPsf(std::span<const std::uint8_t> bytes);
PixelFont readBdf(std::span<const std::uint8_t> bytes);
// A PSF or BDF font, told by its first bytes, gzip-compressed or not.
PixelFont readPixelFont(std::span<const std::uint8_t> bytes);
// The same from a file; the messages begin with its name.
PixelFont readPixelFontFile(const std::string& path);

// Gzip data inflated, at most `limit` bytes of it; throws Error when it is
// damaged or would pass the limit.
std::vector<std::uint8_t> gunzip(std::span<const std::uint8_t> bytes, std::size_t limit);

// The glyph of each code 33 to 255 in the code page: none for a byte the code
// page leaves undefined or whose character the font lacks, and those
// characters, in code order, in `missing`.
struct CodeGlyphs {
  std::vector<const PixelGlyph*> glyph;  // 223, for codes 33 .. 255
  std::vector<char32_t> missing;
};
CodeGlyphs glyphsForCodes(const PixelFont& font, const CodePage& codePage);
// "ř<TAB>U+0159<TAB>not in the bitmap font"
std::string missingGlyphLine(char32_t character);

}  // namespace lk
