/*
 * Turns .fon bytes in memory into a layout, compares a file's size with that layout, and builds
 * new files in one array sized up front. Reading records where each glyph's pixels start without
 * copying them. FonWriter needs its calls in order: construct it with the exact pixel total, call
 * addGlyph and fill the bytes it returns for each record, then finish.
 */
#include "core/fon.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace lk {

std::size_t ByteSource::read(std::uint8_t* out, std::size_t n) {
  const std::size_t count = std::min(n, left());
  if (count > 0) std::memcpy(out, bytes.data() + position, count);
  // Moves on by n even when fewer bytes were copied; once position passes the end, left() is 0 and
  // later reads copy nothing.
  position += n;
  return count;
}

Palette readPalette(ByteSource& source) {
  // Zeroed because read leaves the bytes it cannot supply untouched.
  std::uint8_t raw[kPaletteBytes] = {};
  source.read(raw, kPaletteBytes);
  Palette palette;
  for (int i = 0; i < 256; ++i) palette[i] = {raw[3 * i], raw[3 * i + 1], raw[3 * i + 2]};
  return palette;
}

void readGlyph(ByteSource& source, Bitmap& glyph) {
  for (int r = 0; r < glyph.height(); ++r) source.read(glyph.indexRow(r), std::size_t(glyph.width()));
}

FonFile FonFile::whole(std::span<const std::uint8_t> file) {
  return {file, file.size() >= kPaletteBytes ? file.last(kPaletteBytes) : file.first(0), file.size()};
}

// Records end by kRecordsLimit at the latest, so a head cut there reads as the
// whole file would.
FonLayout readFon(const FonFile& file) {
  const std::span<const std::uint8_t> head = file.head;
  FonLayout font;
  if (head.size() > 0) font.header.count = head[0];
  if (head.size() > 1) font.header.height = head[1];
  if (file.palette.size() == kPaletteBytes) {
    ByteSource tail{file.palette};
    font.palette = readPalette(tail);
  }
  const std::size_t height = font.header.height;
  std::size_t at = 2;
  font.glyphs.reserve(font.header.count);
  // At height 10, a first width of 3 puts its pixels at 3 and the next width byte at 2 + 1 + 30 =
  // 33.
  for (int k = 0; k < font.header.count && at < head.size(); ++k) {
    const int width = head[at];
    font.glyphs.push_back({width, at + 1});
    at += 1 + std::size_t(width) * height;
  }
  return font;
}

FonLayout readFon(std::span<const std::uint8_t> file) { return readFon(FonFile::whole(file)); }

SizeCheck checkSize(const FonLayout& font, std::size_t fileSize) {
  const std::size_t height = font.header.height;
  std::int64_t expected = 2 + std::int64_t(kPaletteBytes);
  // Widths 3 and 5 at height 10 make 770 + 31 + 51 = 852 bytes.
  for (const GlyphRecord& g : font.glyphs) expected += 1 + std::int64_t(g.width) * std::int64_t(height);
  const std::size_t missing = font.header.count - font.glyphs.size();
  expected += std::int64_t(missing);
  return {std::int64_t(fileSize) - expected, missing > 0};
}

FonWriter::FonWriter(FontHeader header, std::size_t pixelBytes)
    : height_(header.height), bytes_(2 + header.count + pixelBytes + kPaletteBytes) {
  bytes_.data()[0] = header.count;
  bytes_.data()[1] = header.height;
  used_ = 2;
}

std::uint8_t* FonWriter::addGlyph(std::uint8_t width) {
  const std::size_t pixels = std::size_t(width) * height_;
  // Every accepted record leaves the palette's 768 bytes free, so this subtraction cannot wrap.
  if (bytes_.size() - used_ < kPaletteBytes + 1 + pixels)
    throw std::logic_error("more glyphs than a FonWriter was given");
  std::uint8_t* record = bytes_.data() + used_;
  record[0] = width;
  used_ += 1 + pixels;
  return record + 1;
}

BigArray<std::uint8_t> FonWriter::finish(const Palette& palette) && {
  if (bytes_.size() - used_ != kPaletteBytes) throw std::logic_error("fewer glyphs than a FonWriter was given");
  std::uint8_t* out = bytes_.data() + used_;
  for (const Rgb& c : palette) {
    *out++ = c.r;
    *out++ = c.g;
    *out++ = c.b;
  }
  return std::move(bytes_);
}

}  // namespace lk
