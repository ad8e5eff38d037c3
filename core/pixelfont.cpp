/*
 * Finds out what kind of pixel font some bytes are, hands them to the matching reader and looks up
 * the glyphs. A file goes through readPixelFontFile to readPixelFont, which unpacks gzip once and
 * then chooses by the first bytes. Lookups are binary searches, so sortCharacters must have run on
 * a font's list before glyph is called on it.
 */
#include "core/pixelfont.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

#include "core/errors.h"
#include "core/files.h"
#include "core/messages.h"

namespace lk {

const PixelGlyph* PixelFont::glyph(char32_t character) const {
  const auto at = std::lower_bound(characters.begin(), characters.end(), character,
                                   [](const auto& entry, char32_t c) { return entry.first < c; });
  // lower_bound stops at the first entry not below the character, which for one the font lacks is
  // the next higher entry or the end.
  if (at == characters.end() || at->first != character) return nullptr;
  // The index is used unchecked: entries must point within glyphs. The pointer lasts only while
  // that vector is left alone.
  return &glyphs[at->second];
}

void PixelFont::sortCharacters() {
  // The sort has to be stable: unique keeps the first of equal entries, so for 'A' listed with
  // glyph 5 and then glyph 2, 5 stays.
  std::stable_sort(characters.begin(), characters.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  characters.erase(std::unique(characters.begin(), characters.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   characters.end());
}

namespace {

struct InflateEnd {
  void operator()(z_stream* stream) const { inflateEnd(stream); }
};

bool isGzip(std::span<const std::uint8_t> bytes) { return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B; }

bool isPsf(std::span<const std::uint8_t> bytes) {
  return (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04) ||
         (bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A && bytes[3] == 0x86);
}

bool isBdf(std::span<const std::uint8_t> bytes) {
  constexpr std::string_view start = "STARTFONT";
  return bytes.size() >= start.size() && std::equal(start.begin(), start.end(), bytes.begin());
}

}  // namespace

std::vector<std::uint8_t> gunzip(std::span<const std::uint8_t> bytes, std::size_t limit) {
  z_stream stream{};
  // 16 + the window's bits: a gzip header and trailer around the deflate data.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw Error(messages::outOfMemory);
  // Owns zlib's inner state, not the stream's memory, which is on the stack; the throws below
  // release it too.
  const std::unique_ptr<z_stream, InflateEnd> end(&stream);
  std::vector<std::uint8_t> out;
  stream.next_in = const_cast<Bytef*>(bytes.data());  // zlib only reads it
  stream.avail_in = uInt(std::min<std::size_t>(bytes.size(), UINT32_MAX));
  std::uint8_t piece[1 << 16];
  for (;;) {
    stream.next_out = piece;
    stream.avail_out = sizeof piece;
    const int result = inflate(&stream, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END) throw Error(messages::gzipDamaged);
    const std::size_t made = sizeof piece - stream.avail_out;
    // Checked before the piece is added, so out never grows past the limit, however far the data
    // would inflate.
    if (out.size() + made > limit) throw Error(messages::pixelFontTooLarge(limit));
    out.insert(out.end(), piece, piece + made);
    if (result == Z_STREAM_END) return out;
    if (made == 0 && stream.avail_in == 0) throw Error(messages::gzipDamaged);  // cut short
  }
}

PixelFont readPixelFont(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxPixelFontBytes) throw Error(messages::pixelFontTooLarge(kMaxPixelFontBytes));
  if (isGzip(bytes)) {
    const std::vector<std::uint8_t> inflated = gunzip(bytes, kMaxPixelFontBytes);
    if (isGzip(inflated)) throw Error(messages::notPixelFont);  // compressed twice: no font of ours
    // Goes one level deep at most, as inflated data that is gzip again was refused above.
    return readPixelFont(inflated);
  }
  if (isPsf(bytes)) return readPsf(bytes);
  if (isBdf(bytes)) return readBdf(bytes);
  throw Error(messages::notPixelFont);
}

PixelFont readPixelFontFile(const std::string& path) {
  // One byte past the limit tells a file that is too large without reading it all.
  const FileBytes file(path, kMaxPixelFontBytes + 1);
  // Opening lies outside the try, so errors from there pass on without the path being added here.
  try {
    return readPixelFont(file.bytes());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const Error& e) {
    throw Error(messages::inFile(path, e.what()));
  }
}

CodeGlyphs glyphsForCodes(const PixelFont& font, const CodePage& codePage) {
  CodeGlyphs out;
  for (int code = 33; code <= 255; ++code) {
    const std::optional<char32_t> c = codePage.character(std::uint8_t(code));
    const PixelGlyph* glyph = c ? font.glyph(*c) : nullptr;
    // A byte the code page leaves undefined also gets a null glyph, but is not reported as
    // missing.
    if (c && !glyph) out.missing.push_back(*c);
    // Pushed for each code, null or not, so a code's place is code - 33: 'A', 65, is at 32. The
    // pointers lead into font, which must outlive the result.
    out.glyph.push_back(glyph);
  }
  return out;
}

std::string missingGlyphLine(char32_t character) {
  return printable(character) + '\t' + codePointText(character) + '\t' + messages::notInBitmapFont;
}

}  // namespace lk
