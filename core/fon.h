// The .fon file of the game: a glyph count, one glyph height, the glyph records
// (a width byte, then height rows of width palette indices) and, as the last 768
// bytes of the file, a palette of 256 red, green, blue triples.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/buffer.h"
#include "core/image.h"

namespace lk {

struct FontHeader {
  std::uint8_t count = 0;
  std::uint8_t height = 0;
  friend bool operator==(FontHeader, FontHeader) = default;
};

inline constexpr std::size_t kPaletteBytes = 768;
// How far into a file glyph records can reach: the header, then 255 records of
// 255 x 255 pixels. Nothing past it but the palette is ever read.
inline constexpr std::size_t kRecordsLimit = 2 + 255 * (1 + 255 * 255);

// The parts of a file that the format reads: its first bytes, up to
// kRecordsLimit or more, and its last kPaletteBytes (none in a file shorter
// than that), with the size of the whole file.
struct FonFile {
  std::span<const std::uint8_t> head;
  std::span<const std::uint8_t> palette;
  std::uint64_t size = 0;
  // A file held whole in memory.
  static FonFile whole(std::span<const std::uint8_t> file);
};

// Reads forward through a file held in memory; reads past its end deliver what
// there is and report nothing.
struct ByteSource {
  std::span<const std::uint8_t> bytes;
  std::size_t position = 0;

  std::size_t left() const { return position < bytes.size() ? bytes.size() - position : 0; }
  // Copies up to n bytes to out, returns how many it copied.
  std::size_t read(std::uint8_t* out, std::size_t n);
};

// 768 bytes at the source's position as a palette; entries the source cannot
// supply stay black.
Palette readPalette(ByteSource& source);

// Fills the glyph image's rows, top first, width bytes each; bytes the source
// cannot supply keep their value.
void readGlyph(ByteSource& source, Bitmap& glyph);

// One glyph record found in a file: its width and where its pixels start.
struct GlyphRecord {
  int width = 0;
  std::size_t pixels = 0;
};

// A file read by the format's rules, which never fail: the header's count is
// trusted, records may run on into the palette's bytes, and the records from the
// first whose width byte lies past the end of the file on are dropped.
struct FonLayout {
  FontHeader header;  // header bytes the file lacks read as 0
  Palette palette{};  // the last 768 bytes; all black in a file shorter than that
  std::vector<GlyphRecord> glyphs;
};
FonLayout readFon(const FonFile& file);
FonLayout readFon(std::span<const std::uint8_t> file);

// How a file's size compares with the size its header and records call for,
// 2 + the records + 768: 0 when they match, negative when the file is short,
// positive when it holds bytes that no record and not the palette use. Records
// whose width byte lies past the end count one byte each, so for such a file
// the shortfall is the least it lacks.
struct SizeCheck {
  std::int64_t difference = 0;
  bool recordsMissing = false;
};
SizeCheck checkSize(const FonLayout& font, std::size_t fileSize);

// Builds a well-formed file: header, records, palette right after the last one.
// It takes exactly the header's count of records, of pixelBytes pixels in all
// (std::logic_error otherwise), and builds them in place.
class FonWriter {
 public:
  FonWriter(FontHeader header, std::size_t pixelBytes);
  // Appends a record of this width and returns its width x height pixel bytes.
  std::uint8_t* addGlyph(std::uint8_t width);
  BigArray<std::uint8_t> finish(const Palette& palette) &&;

 private:
  std::uint8_t height_;
  BigArray<std::uint8_t> bytes_;
  std::size_t used_ = 0;
};

}  // namespace lk
