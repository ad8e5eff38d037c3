#include "core/bmp.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "core/errors.h"

namespace lk {
namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;
constexpr std::size_t kFileHeader = 14;
// What a streamed file's rows go through: less than the cache keeps.
constexpr std::size_t kRowBuffer = std::size_t(256) << 10;

// The kinds of info header, named by their size in bytes. Each Windows kind
// starts with the fields of the one before it.
constexpr std::uint32_t kCoreHeader = 12;  // OS/2 1.x: 16-bit sizes, 3-byte colours, no compression
constexpr std::uint32_t kInfoHeader = 40;  // Windows 3.x
constexpr std::uint32_t kV2Header = 52;    // + the red, green and blue masks
constexpr std::uint32_t kV3Header = 56;    // + the alpha mask
constexpr std::uint32_t kV4Header = 108;   // + the colour space
constexpr std::uint32_t kV5Header = 124;   // + the colour profile
// OS/2 2.x, 64 bytes: the Windows 3.x fields, then some of no use here. A writer
// may end the header after any field from the bit count on; what it omits is 0.
constexpr std::uint32_t kOs2v2Sizes[] = {16, 20, 24, 28, 32, 36, 40, 42, 44, 46, 48, 52, 56, 60, 64};

// An RLE stream sets pixels only through runs: two bytes set at most 255 of
// them (absolute runs set fewer per byte), so no stream sets more than 128
// pixels per byte. Deltas and early ends of line or bitmap leave pixels unset at
// no cost, so a few bytes could claim any area. Past a small free area, an RLE
// image must therefore be backed by its stream twice over: it may have at most
// 128 pixels per byte of the stream, and at most 16 per pixel its runs set.
constexpr std::int64_t kRleFreeArea = std::int64_t(1) << 20;
constexpr std::int64_t kRlePixelsPerByte = 128;
constexpr std::int64_t kRlePixelsPerSetPixel = 16;

[[noreturn]] void invalid() { throw bitmapNotValid(); }

std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::int32_t i32(const std::uint8_t* p) { return std::int32_t(u32(p)); }

void put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}

// Bytes of one stored row, padded to a multiple of 4.
std::int64_t rowStride(std::int64_t width, int bits) { return (width * bits + 31) / 32 * 4; }

// ---- Reading ----

// The file header: of its fields only the pixels' offset is needed.
struct FileHeader {
  std::uint32_t pixelOffset = 0;  // bfOffBits
};

// Sizes 40, 52 and 56 are read as the Windows kinds: for the images read here
// the OS/2 ones of those sizes mean the same.
enum class HeaderKind { Core, Windows, Os2v2 };

// The info header of any kind, in the fields of the Windows one. Sizes are
// positive; topDown tells the row order that a negative height stored.
struct InfoHeader {
  HeaderKind kind = HeaderKind::Windows;
  std::uint32_t size = 0;
  std::int64_t width = 0, height = 0;
  bool topDown = false;
  int planes = 0, bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t coloursUsed = 0;  // 0: as many as the depth can index; OS/2 1.x has no count

  bool core() const { return kind == HeaderKind::Core; }
  bool rle() const { return compression == kRle8 || compression == kRle4; }
};

// Where the colour table lies and what it holds.
struct ColourTable {
  std::uint64_t start = 0;
  std::uint64_t entries = 0;
  std::uint64_t entrySize = 4;  // blue, green, red and a pad byte; OS/2 1.x has no pad
  std::uint64_t end() const { return start + entries * entrySize; }
};

FileHeader readFileHeader(std::span<const std::uint8_t> file) {
  if (file.size() < kFileHeader || file[0] != 'B' || file[1] != 'M') invalid();
  return {u32(file.data() + 10)};
}

InfoHeader readInfoHeader(std::span<const std::uint8_t> file) {
  if (file.size() < kFileHeader + 4) invalid();
  const std::uint8_t* h = file.data() + kFileHeader;
  InfoHeader info;
  info.size = u32(h);
  if (info.size == kCoreHeader)
    info.kind = HeaderKind::Core;
  else if (info.size == kInfoHeader || info.size == kV2Header || info.size == kV3Header || info.size == kV4Header ||
           info.size == kV5Header)
    info.kind = HeaderKind::Windows;
  else if (std::ranges::find(kOs2v2Sizes, info.size) != std::end(kOs2v2Sizes))
    info.kind = HeaderKind::Os2v2;
  else
    invalid();
  if (file.size() - kFileHeader < info.size) invalid();
  std::int64_t height;
  if (info.core()) {
    info.width = u16(h + 4);
    height = u16(h + 6);
    info.planes = u16(h + 8);
    info.bits = u16(h + 10);
  } else {
    info.width = i32(h + 4);
    height = i32(h + 8);
    info.planes = u16(h + 12);
    info.bits = u16(h + 14);
    if (info.size >= 20) info.compression = u32(h + 16);
    if (info.size >= 36) info.coloursUsed = u32(h + 32);
  }
  info.topDown = height < 0;
  info.height = info.topDown ? -height : height;
  return info;
}

// Throws unless the header describes an image this decoder takes: a depth with a
// compression that suits it, and a size that callers can count in int. The
// plane count of a BMP can only be 1, so whatever a writer put there is ignored,
// as Pillow does.
void checkInfoHeader(const InfoHeader& info) {
  const int bits = info.bits;
  const std::uint32_t compression = info.compression;
  // In OS/2 2.x, compression 3 is Huffman coding of 1-bit images, not bit fields.
  const bool bitfields = compression == kBitfields && info.kind == HeaderKind::Windows;
  const bool valid = info.core() ? bits == 1 || bits == 4 || bits == 8 || bits == 24
                                 : ((bits == 1 || bits == 4 || bits == 8 || bits == 24) && compression == kRgb) ||
                                       ((bits == 16 || bits == 32) && (compression == kRgb || bitfields)) ||
                                       (bits == 8 && compression == kRle8) || (bits == 4 && compression == kRle4);
  if (!valid) invalid();
  if (bits <= 8 && info.coloursUsed > 1u << bits) invalid();
  if (info.width <= 0 || info.height == 0) invalid();
  if (info.topDown && info.rle()) invalid();
  if (info.height > kMaxImageArea || info.width * info.height > kMaxImageArea) invalid();
}

// The colour table and the start of the pixels. The pixels start where the file
// header says, unless that offset cannot be right: before the end of the headers,
// or so early that not one entry of a table fits before it. Then they follow the
// whole table. An offset inside the table cuts it short; the rest of the palette
// stays black, as after any short table. OS/2 1.x has no count, so its table is
// always as long as the offset leaves room for.
struct Layout {
  ColourTable table;
  std::uint64_t pixels = 0;
};

Layout locate(const InfoHeader& info, std::uint64_t pixelOffset) {
  ColourTable table{kFileHeader + info.size};
  if (info.core()) table.entrySize = 3;
  if (info.size == kInfoHeader && info.compression == kBitfields) table.start += 12;  // the masks follow the header
  // Tables of deeper images are only a display hint; they are not read.
  if (info.bits <= 8) table.entries = info.coloursUsed ? info.coloursUsed : 1u << info.bits;
  const std::uint64_t firstEntryEnd = table.start + std::min<std::uint64_t>(table.entries, 1) * table.entrySize;
  if (pixelOffset < firstEntryEnd) return {table, table.end()};
  table.entries = std::min(table.entries, (pixelOffset - table.start) / table.entrySize);
  return {table, pixelOffset};
}

Palette readPalette(std::span<const std::uint8_t> file, const ColourTable& table) {
  Palette palette{};  // entries past the table stay black
  const std::uint8_t* t = file.data() + table.start;
  for (std::size_t i = 0; i < table.entries; ++i, t += table.entrySize) palette[i] = {t[2], t[1], t[0]};
  return palette;
}

// Walks an RLE8 or RLE4 stream, throws on anything malformed and returns how
// many of the image's pixels its runs set; with `image` it also stores them.
// Rows come bottom first. Runs may reach into the row's padding, as ImageMagick
// encodes it; what lies past the width is dropped. An RLE4 run repeats its two
// nibbles in turn; an absolute run holds two pixels a byte, the high nibble
// first.
std::int64_t walkRle(std::span<const std::uint8_t> s, std::int64_t width, std::int64_t height, int bits,
                     Bitmap* image) {
  const std::int64_t limit = rowStride(width, bits) * 8 / bits;
  const std::size_t n = s.size();
  std::size_t pos = 0;
  std::int64_t x = 0, y = 0, set = 0;
  auto row = [&] { return image->indexRow(int(height - 1 - y)); };
  // The pixels of a run from x that lie inside the image.
  auto inside = [&](std::int64_t run) { return std::size_t(std::clamp<std::int64_t>(width - x, 0, run)); };
  for (;;) {
    if (n - pos < 2) {
      // Some writers omit the end-of-bitmap marker after the last row.
      if (pos == n && (y == height || (y == height - 1 && x >= width))) return set;
      invalid();
    }
    const std::uint8_t count = s[pos], value = s[pos + 1];
    pos += 2;
    if (count > 0) {  // encoded run
      if (y >= height || x + count > limit) invalid();
      if (image && x < width) {
        std::uint8_t* out = row() + x;
        const std::size_t n = inside(count);
        if (bits == 8)
          std::memset(out, value, n);
        else
          for (std::size_t i = 0; i < n; ++i) out[i] = i % 2 ? value & 0x0F : value >> 4;
      }
      set += std::int64_t(inside(count));
      x += count;
    } else if (value == 0) {  // end of line
      if (y >= height) invalid();
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return set;
    } else if (value == 2) {  // delta
      if (n - pos < 2) invalid();
      x += s[pos];
      y += s[pos + 1];
      pos += 2;
      if (x > limit || y >= height) invalid();
    } else {  // absolute run, padded to a whole 16-bit word
      const std::size_t bytes = bits == 8 ? value : (value + 1u) / 2;
      if (n - pos < bytes + (bytes & 1) || y >= height || x + value > limit) invalid();
      if (image && x < width) {
        std::uint8_t* out = row() + x;
        const std::size_t n = inside(value);
        if (bits == 8)
          std::memcpy(out, s.data() + pos, n);
        else
          unpackIndices(s.data() + pos, 4, n, out);
      }
      set += std::int64_t(inside(value));
      pos += bytes + (bytes & 1);
      x += value;
    }
  }
}

// Where the parts of an uncompressed file lie: the headers and the colour
// table, then the rows of `stride` bytes each.
struct Encoding {
  std::size_t width = 0, height = 0, stride = 0;
  std::size_t pixels = 0;  // where the rows start
  std::size_t size() const { return pixels + stride * height; }
};

Encoding encoding(int imageWidth, int imageHeight, int bits, std::size_t tableEntries) {
  Encoding e;
  e.width = std::size_t(std::max(imageWidth, 0));
  e.height = std::size_t(std::max(imageHeight, 0));
  e.stride = std::size_t(rowStride(std::int64_t(e.width), bits));
  e.pixels = kFileHeader + kInfoHeader + tableEntries * 4;
  if (e.stride * e.height > std::numeric_limits<std::uint32_t>::max() - e.pixels)
    throw std::length_error("bitmap too large for a BMP file");
  return e;
}

// The file header and the info header at p.
void putHeaders(std::uint8_t* p, const Encoding& e, int bits, std::size_t tableEntries) {
  p[0] = 'B';
  p[1] = 'M';
  put32(p + 2, std::uint32_t(e.size()));
  put32(p + 10, std::uint32_t(e.pixels));
  p += kFileHeader;
  put32(p, kInfoHeader);
  put32(p + 4, std::uint32_t(e.width));
  put32(p + 8, std::uint32_t(e.height));  // positive: bottom row first
  put16(p + 12, 1);
  put16(p + 14, std::uint32_t(bits));
  put32(p + 16, kRgb);
  put32(p + 20, std::uint32_t(e.stride * e.height));
  put32(p + 24, 2835);  // 72 dpi, so paint programs need not guess
  put32(p + 28, 2835);
  put32(p + 32, std::uint32_t(tableEntries));
}

// A file with all headers in place, zero pixel rows and colour table.
std::vector<std::uint8_t> startFile(const Encoding& e, int bits, std::size_t tableEntries) {
  std::vector<std::uint8_t> out(e.size(), 0);
  putHeaders(out.data(), e, bits, tableEntries);
  return out;
}

// The 256 entries of an 8-bit file's table, at t: blue, green, red, 0.
void putTable(std::uint8_t* t, const Palette& palette) {
  for (const Rgb& c : palette) {
    t[0] = c.b;
    t[1] = c.g;
    t[2] = c.r;
    t[3] = 0;
    t += 4;
  }
}

}  // namespace

namespace {

// One channel of a 16- or 32-bit pixel: its bits under the mask, widened to 8
// by repeating them (5 bits abcde become abcdeabc), as ImageMagick and Windows
// read them, or cut to their top 8. An empty mask gives 0.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0, width = 0;
  explicit Channel(std::uint32_t m) : mask(m) {
    if (mask == 0) return;
    while (!(mask >> shift & 1)) ++shift;
    while (shift + width < 32 && (mask >> (shift + width) & 1)) ++width;
  }
  std::uint8_t operator()(std::uint32_t pixel) const {
    if (width == 0) return 0;
    const std::uint32_t v = (pixel & mask) >> shift;
    if (width >= 8) return std::uint8_t(v >> (width - 8));
    std::uint32_t repeated = v;
    int bits = width;
    for (; bits < 8; bits += width) repeated = repeated << width | v;
    return std::uint8_t(repeated >> (bits - 8));
  }
};

// The masks of a 16- or 32-bit image: in the header from version 2 on, after a
// 40-byte header for bit fields, else 5-5-5 or 8-8-8.
std::array<Channel, 3> channels(std::span<const std::uint8_t> file, const InfoHeader& info) {
  if (info.compression == kBitfields) {
    const std::uint8_t* m = file.data() + kFileHeader + kInfoHeader;
    if (file.size() < kFileHeader + kInfoHeader + 12) invalid();
    return {Channel(u32(m)), Channel(u32(m + 4)), Channel(u32(m + 8))};
  }
  if (info.bits == 16) return {Channel(0x7C00), Channel(0x03E0), Channel(0x001F)};
  return {Channel(0xFF0000), Channel(0x00FF00), Channel(0x0000FF)};
}

// The uncompressed rows of an image of any depth, bottom row first unless
// top-down, into an image of its size: indices up to 8 bits, colours above.
void readRows(std::span<const std::uint8_t> file, std::span<const std::uint8_t> data, const InfoHeader& info,
              std::int64_t stride, Bitmap& image) {
  const int width = image.width(), height = image.height(), bits = info.bits;
  std::array<Channel, 3> masks{Channel(0), Channel(0), Channel(0)};
  if (bits > 8) masks = channels(file, info);
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* in = data.data() + std::int64_t(r) * stride;
    const int y = info.topDown ? r : height - 1 - r;
    if (bits == 8) {
      std::memcpy(image.indexRow(y), in, std::size_t(width));
    } else if (bits < 8) {
      unpackIndices(in, bits, std::size_t(width), image.indexRow(y));
    } else {
      Rgb* out = image.rgbRow(y);
      for (int x = 0; x < width; ++x) {
        std::uint32_t pixel = 0;
        if (bits == 16)
          pixel = u16(in + 2 * x);
        else if (bits == 24)
          pixel = std::uint32_t(in[3 * x] | in[3 * x + 1] << 8 | in[3 * x + 2] << 16);
        else
          pixel = u32(in + 4 * x);
        out[x] = bits == 24 ? Rgb{in[3 * x + 2], in[3 * x + 1], in[3 * x]}
                            : Rgb{masks[0](pixel), masks[1](pixel), masks[2](pixel)};
      }
    }
  }
}

}  // namespace

std::optional<PictureHeader> bmpHeader(std::span<const std::uint8_t> start) {
  try {
    readFileHeader(start);
    const InfoHeader info = readInfoHeader(start);
    checkInfoHeader(info);
    return PictureHeader{int(info.width), int(info.height), info.bits, info.bits <= 8};
  } catch (const Error&) {
    return std::nullopt;
  }
}

std::optional<std::uint64_t> bmpBytesUsed(std::span<const std::uint8_t> start) {
  try {
    const FileHeader fileHeader = readFileHeader(start);
    const InfoHeader info = readInfoHeader(start);
    checkInfoHeader(info);
    if (info.rle()) return std::nullopt;
    return locate(info, fileHeader.pixelOffset).pixels + std::uint64_t(rowStride(info.width, info.bits) * info.height);
  } catch (const Error&) {
    return std::nullopt;
  }
}

namespace {

// Where walkRle returns at an end-of-bitmap mark, read through readAt from
// `from`: the offset after the mark. None where it would stop otherwise (at
// the end of the file, or on a malformed stream). The same steps as walkRle,
// without pixels.
std::optional<std::uint64_t> rleEnd(const ReadAt& readAt, std::uint64_t from, std::uint64_t size,
                                    const InfoHeader& info) {
  std::vector<std::uint8_t> buffer(std::size_t(16) << 10);
  std::uint64_t bufferAt = from;
  std::size_t buffered = 0;
  const auto at = [&](std::uint64_t p) -> std::optional<std::uint8_t> {
    if (p < bufferAt || p - bufferAt >= buffered) {
      bufferAt = p;
      buffered = readAt(p, buffer);
      if (buffered == 0) return std::nullopt;
    }
    return buffer[std::size_t(p - bufferAt)];
  };
  const std::int64_t width = info.width, height = info.height;
  const std::int64_t limit = rowStride(width, info.bits) * 8 / info.bits;
  std::uint64_t pos = from;
  std::int64_t x = 0, y = 0;
  for (;;) {
    if (size - pos < 2) return std::nullopt;
    const auto count = at(pos), value = at(pos + 1);
    if (!count || !value) return std::nullopt;
    pos += 2;
    if (*count > 0) {
      if (y >= height || x + *count > limit) return std::nullopt;
      x += *count;
    } else if (*value == 0) {
      if (y >= height) return std::nullopt;
      x = 0;
      ++y;
    } else if (*value == 1) {
      return pos;
    } else if (*value == 2) {
      if (size - pos < 2) return std::nullopt;
      const auto dx = at(pos), dy = at(pos + 1);
      if (!dx || !dy) return std::nullopt;
      pos += 2;
      x += *dx;
      y += *dy;
      if (x > limit || y >= height) return std::nullopt;
    } else {
      const std::uint64_t bytes = info.bits == 8 ? *value : (*value + 1u) / 2;
      if (size - pos < bytes + (bytes & 1) || y >= height || x + *value > limit) return std::nullopt;
      pos += bytes + (bytes & 1);
      x += *value;
    }
  }
}

}  // namespace

std::uint64_t bmpBytesUsed(const ReadAt& readAt, std::uint64_t size) {
  std::array<std::uint8_t, kBmpHeadersBytes> head{};
  const std::span<const std::uint8_t> start(head.data(), readAt(0, head));
  try {
    const FileHeader fileHeader = readFileHeader(start);
    const InfoHeader info = readInfoHeader(start);
    checkInfoHeader(info);
    if (!info.rle()) return size;
    const std::uint64_t pixels = locate(info, fileHeader.pixelOffset).pixels;
    if (pixels >= size) return size;
    const std::optional<std::uint64_t> end = rleEnd(readAt, pixels, size, info);
    if (!end) return size;
    // The bound on the area counts the bytes from the pixels to the end of
    // what decodeBmp is given: cut, the file must pass it as it did whole.
    const std::int64_t area = info.width * info.height - kRleFreeArea;
    if (area > kRlePixelsPerByte * std::int64_t(*end - pixels)) return size;
    return *end;
  } catch (const Error&) {
    return size;
  }
}

DecodedImage decodeBmp(std::span<const std::uint8_t> file, PixelsOf wanted) {
  const FileHeader fileHeader = readFileHeader(file);
  const InfoHeader info = readInfoHeader(file);
  checkInfoHeader(info);
  const Layout layout = locate(info, fileHeader.pixelOffset);
  if (layout.pixels > file.size()) invalid();

  const std::span<const std::uint8_t> data = file.subspan(std::size_t(layout.pixels));
  const std::int64_t width = info.width, height = info.height;
  // With the area capped, stride * height stays far inside 64 bits.
  const std::int64_t stride = rowStride(width, info.bits);
  if (info.rle()) {
    // A first walk, which allocates nothing, tells what the stream sets.
    const std::int64_t area = width * height - kRleFreeArea;
    if (area > kRlePixelsPerByte * std::int64_t(data.size())) invalid();
    if (area > kRlePixelsPerSetPixel * walkRle(data, width, height, info.bits, nullptr)) invalid();
  } else if (stride * height > std::int64_t(data.size())) {
    invalid();
  }

  if (info.bits != 8 && wanted == PixelsOf::EightBit) return {info.bits, Bitmap()};

  DecodedImage result{info.bits, info.bits <= 8
                                     ? Bitmap::indexed(int(width), int(height), readPalette(file, layout.table))
                                     : Bitmap::rgb(int(width), int(height), Rgb{})};
  if (info.rle())
    walkRle(data, width, height, info.bits, &result.image);
  else
    readRows(file, data, info, stride, result.image);
  return result;
}

std::vector<std::uint8_t> encodeBmp8(int width, int height, const Palette& palette,
                                     const std::function<void(int y, std::uint8_t* row)>& fillRow) {
  const Encoding e = encoding(width, height, 8, 256);
  std::vector<std::uint8_t> out = startFile(e, 8, 256);
  putTable(out.data() + kFileHeader + kInfoHeader, palette);
  std::uint8_t* row = out.data() + e.pixels;
  for (int y = height - 1; y >= 0; --y, row += e.stride) fillRow(y, row);
  return out;
}

std::uint64_t bmp8Size(int width, int height) { return encoding(width, height, 8, 256).size(); }

void writeBmp8(int width, int height, const Palette& palette,
               const std::function<void(int y, std::uint8_t* row)>& fillRow,
               const std::function<void(std::span<const std::uint8_t>)>& put) {
  const Encoding e = encoding(width, height, 8, 256);
  std::vector<std::uint8_t> headers(e.pixels);
  putHeaders(headers.data(), e, 8, 256);
  putTable(headers.data() + kFileHeader + kInfoHeader, palette);
  put(headers);
  // Rows a few at a time, through a buffer small enough to stay in the cache;
  // their padding stays 0.
  const std::size_t rows = std::clamp<std::size_t>(kRowBuffer / std::max<std::size_t>(e.stride, 1), 1, e.height);
  std::vector<std::uint8_t> buffer(rows * e.stride);
  for (int y = height - 1; y >= 0;) {
    std::size_t filled = 0;
    for (; filled < rows && y >= 0; ++filled, --y) fillRow(y, buffer.data() + filled * e.stride);
    put(std::span(buffer).first(filled * e.stride));
  }
}

std::vector<std::uint8_t> encodeBmp8(const Bitmap& indexed) {
  if (!indexed.isIndexed()) throw std::invalid_argument("encodeBmp8 needs an indexed bitmap");
  const std::size_t width = std::size_t(indexed.width());
  return encodeBmp8(indexed.width(), indexed.height(), indexed.palette(), [&](int y, std::uint8_t* row) {
    if (width > 0) std::memcpy(row, indexed.indexRow(y), width);  // no rows to copy from
  });
}

std::vector<std::uint8_t> encodeBmp24(const Bitmap& image) {
  const Encoding e = encoding(image.width(), image.height(), 24, 0);
  std::vector<std::uint8_t> out = startFile(e, 24, 0);
  const int width = image.width(), height = image.height();
  std::uint8_t* row = out.data() + e.pixels;
  for (int y = height - 1; y >= 0; --y, row += e.stride) {
    std::uint8_t* d = row;
    if (image.isIndexed()) {
      const std::uint8_t* s = image.indexRow(y);
      const Palette& palette = image.palette();
      for (int x = 0; x < width; ++x, d += 3) {
        const Rgb c = palette[s[x]];
        d[0] = c.b;
        d[1] = c.g;
        d[2] = c.r;
      }
    } else {
      const Rgb* s = image.rgbRow(y);
      for (int x = 0; x < width; ++x, d += 3) {
        d[0] = s[x].b;
        d[1] = s[x].g;
        d[2] = s[x].r;
      }
    }
  }
  return out;
}

}  // namespace lk
