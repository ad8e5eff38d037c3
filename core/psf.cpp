// PSF, the Linux console's fonts: version 1 (8 pixels wide, 256 or 512 glyphs,
// a Unicode table of 16-bit code points) and version 2 (any size, a UTF-8
// Unicode table). A table entry lists a glyph's single characters, then its
// sequences (a character with combining marks), which a strip has no use for.
#include <algorithm>

#include "core/errors.h"
#include "core/messages.h"
#include "core/pixelfont.h"

namespace lk {

namespace {

constexpr std::uint8_t kPsf1Mode512 = 0x01, kPsf1HasTable = 0x02, kPsf1HasSequences = 0x04;
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint16_t kPsf1Separator = 0xFFFF, kPsf1Sequence = 0xFFFE;
constexpr std::uint8_t kPsf2Separator = 0xFF, kPsf2Sequence = 0xFE;

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

struct Header {
  std::uint64_t size;  // of the header
  std::uint64_t count, bytesEach, width, height;
  bool table, psf2;
};

Header headerOf(std::span<const std::uint8_t> bytes) {
  if (bytes[0] == 0x36) {
    if (bytes.size() < 4) throw Error(messages::psfHeaderCut);
    const std::uint8_t mode = bytes[2];
    return {4,        mode & kPsf1Mode512 ? 512u : 256u,
            bytes[3], 8,
            bytes[3], (mode & (kPsf1HasTable | kPsf1HasSequences)) != 0,
            false};
  }
  if (bytes.size() < 32) throw Error(messages::psfHeaderCut);
  Header h{u32(bytes, 8),
           u32(bytes, 16),
           u32(bytes, 20),
           u32(bytes, 28),
           u32(bytes, 24),
           (u32(bytes, 12) & kPsf2HasTable) != 0,
           true};
  h.size = std::max<std::uint64_t>(h.size, 32);
  return h;
}

// Adds the glyph's single characters from its table entry at `at`, and moves
// past the entry.
void readEntry(std::span<const std::uint8_t> bytes, std::size_t& at, bool psf2, std::uint32_t glyph,
               std::vector<std::pair<char32_t, std::uint32_t>>& characters) {
  bool inSequence = false;
  for (;;) {
    if (psf2) {
      if (at >= bytes.size()) throw Error(messages::psfTableCut(glyph));
      const std::uint8_t lead = bytes[at];
      if (lead == kPsf2Separator) {
        ++at;
        return;
      }
      if (lead == kPsf2Sequence) {
        inSequence = true;
        ++at;
        continue;
      }
      const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      TextCharacter c;
      try {
        c = nextCharacter(text, at);
      } catch (const InvalidUtf8&) {
        throw Error(messages::psfTableNotUtf8(glyph));
      }
      if (!inSequence) characters.emplace_back(c.code, glyph);
    } else {
      if (at + 2 > bytes.size()) throw Error(messages::psfTableCut(glyph));
      const std::uint16_t code = std::uint16_t(bytes[at] | bytes[at + 1] << 8);
      at += 2;
      if (code == kPsf1Separator) return;
      if (code == kPsf1Sequence) {
        inSequence = true;
        continue;
      }
      // A lone surrogate is no character.
      if (!inSequence && (code < 0xD800 || code > 0xDFFF)) characters.emplace_back(code, glyph);
    }
  }
}

}  // namespace

PixelFont readPsf(std::span<const std::uint8_t> bytes) {
  const Header h = headerOf(bytes);
  const std::uint64_t rowBytes = (h.width + 7) / 8;
  // Sizes that fit in the font's bytes, checked before they are multiplied.
  if (h.width == 0 || h.height == 0 || h.width > kMaxPixelFontBytes || h.height > kMaxPixelFontBytes ||
      h.bytesEach < rowBytes * h.height)
    throw Error(messages::psfBadGlyphSize(h.width, h.height, h.bytesEach));
  const std::uint64_t has = bytes.size() > h.size ? bytes.size() - h.size : 0;
  if (h.count == 0 || h.count > has / h.bytesEach) throw Error(messages::psfTruncated(h.count, h.bytesEach, has));

  PixelFont font;
  font.height = int(h.height);
  font.ascent = int(h.height);  // a console cell has no baseline of its own
  font.glyphs.resize(h.count);
  for (std::uint64_t i = 0; i < h.count; ++i) {
    PixelGlyph& g = font.glyphs[i];
    g.width = g.advance = int(h.width);
    g.height = int(h.height);
    const std::uint8_t* data = bytes.data() + h.size + i * h.bytesEach;
    g.rows.assign(data, data + rowBytes * h.height);
  }
  if (h.table) {
    std::size_t at = h.size + h.count * h.bytesEach;
    for (std::uint32_t i = 0; i < h.count; ++i) readEntry(bytes, at, h.psf2, i, font.characters);
  } else {
    for (std::uint32_t i = 0; i < h.count; ++i) font.characters.emplace_back(char32_t(i), i);
  }
  font.sortCharacters();
  return font;
}

}  // namespace lk
