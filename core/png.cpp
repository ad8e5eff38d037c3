#include "core/png.h"

#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "core/errors.h"

namespace lk {
namespace {

constexpr std::uint8_t kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};

// Deflate's best: 258 bytes from a match code of under two bits, about 1032
// bytes out for every byte in.
constexpr std::uint64_t kInflateRatio = 1032;

// What the chunks besides the image data may take, read and inflated, together:
// text, profiles, Exif. Real files hold a few kilobytes of them. libspng bounds
// only these by its limits (the image data by neither), and takes no limit of
// one chunk larger than that of them all.
constexpr std::size_t kChunkCache = std::size_t(16) << 20;

static_assert(sizeof(Rgb) == 3, "true-colour rows are decoded straight into the bitmap");

[[noreturn]] void invalid() { throw bitmapNotValid(); }

struct FreeContext {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, FreeContext>;

Context newContext(int flags) {
  Context ctx(spng_ctx_new(flags));
  if (!ctx) throw std::bad_alloc();
  return ctx;
}

// A decoding step: running out of memory is not the file's fault, anything
// else is.
void decoded(int error) {
  if (error == SPNG_EMEM) throw std::bad_alloc();
  if (error != 0) invalid();
}

std::uint32_t be32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

bool isLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Walks the chunks for what libspng lets pass: a file cut inside the CRC of
// its IEND, a second PLTE, and chunk types that are not four letters. Hands
// the data of each IDAT chunk, in order, to imageData.
template <typename ImageData>
void walkChunks(std::span<const std::uint8_t> file, ImageData&& imageData) {
  constexpr std::uint8_t kIend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  int palettes = 0;
  for (std::size_t at = sizeof kSignature; file.size() - at >= 12;) {
    const std::uint8_t* chunk = file.data() + at;
    const std::uint32_t length = be32(chunk);
    if (length > file.size() - at - 12) break;
    if (!std::all_of(chunk + 4, chunk + 8, isLetter)) break;
    if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
      if (std::memcmp(chunk, kIend, sizeof kIend) != 0) break;
      return;
    }
    if (std::memcmp(chunk + 4, "IDAT", 4) == 0) imageData(chunk + 8, std::size_t(length));
    if (std::memcmp(chunk + 4, "PLTE", 4) == 0 && ++palettes > 1) break;
    at += 12 + std::size_t(length);
  }
  invalid();
}

int samplesPerPixel(std::uint8_t colourType) {
  switch (colourType) {
    case SPNG_COLOR_TYPE_TRUECOLOR: return 3;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: return 4;
    default: return 1;
  }
}

// What the image data inflates to: every row of the image, or of each of the
// seven passes of Adam7, a filter byte and its pixels.
std::uint64_t inflatedSize(const spng_ihdr& ihdr) {
  const std::uint64_t bits = std::uint64_t(samplesPerPixel(ihdr.color_type)) * ihdr.bit_depth;
  const auto rows = [&](std::uint64_t width, std::uint64_t height) {
    return width == 0 ? 0 : height * (1 + (width * bits + 7) / 8);
  };
  if (ihdr.interlace_method == SPNG_INTERLACE_NONE) return rows(ihdr.width, ihdr.height);
  constexpr std::uint32_t kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};  // x, y, dx, dy
  std::uint64_t size = 0;
  for (const auto& [x, y, dx, dy] : kPasses)
    size += rows(ihdr.width > x ? (ihdr.width - x + dx - 1) / dx : 0,
                 ihdr.height > y ? (ihdr.height - y + dy - 1) / dy : 0);
  return size;
}

struct EndInflate {
  void operator()(z_stream* stream) const { inflateEnd(stream); }
};

// Inflates the image data, without keeping it, until it has given `size`
// bytes; refuses the file when it ends or breaks before. So only a file whose
// data holds the whole image makes the decoder allocate for it.
void checkInflates(std::span<const std::uint8_t> file, std::uint64_t size) {
  z_stream stream{};
  const int init = inflateInit(&stream);
  if (init == Z_MEM_ERROR) throw std::bad_alloc();
  if (init != Z_OK) throw std::logic_error("zlib cannot start inflating");
  const std::unique_ptr<z_stream, EndInflate> end(&stream);
  std::uint64_t given = 0;
  bool ended = false;
  walkChunks(file, [&](const std::uint8_t* data, std::size_t length) {
    stream.next_in = const_cast<Bytef*>(data);  // zlib only reads it
    stream.avail_in = uInt(length);             // a chunk holds less than 2^31 bytes
    while (stream.avail_in > 0 && !ended && given < size) {
      // No further than the rows reach: what lies past them libspng never
      // reads, so neither do we.
      std::uint8_t scratch[16384];
      const uInt room = uInt(std::min<std::uint64_t>(sizeof scratch, size - given));
      stream.next_out = scratch;
      stream.avail_out = room;
      const int result = inflate(&stream, Z_NO_FLUSH);
      given += room - stream.avail_out;
      if (result == Z_STREAM_END)
        ended = true;
      else if (result == Z_MEM_ERROR)
        throw std::bad_alloc();
      else if (result != Z_OK)
        invalid();
    }
  });
  if (given < size) invalid();
}

// One index a byte from rows of 1, 2 or 4 bits a pixel, leftmost pixel in the
// highest bits.
void unpack(const std::vector<std::uint8_t>& packed, std::size_t stride, int bits, Bitmap& image) {
  for (int y = 0; y < image.height(); ++y)
    unpackIndices(packed.data() + std::size_t(y) * stride, bits, std::size_t(image.width()), image.indexRow(y));
}

// The encoder's output, appended to a vector. Only an allocation can fail here,
// and no exception may cross libspng's C frames.
int appendTo(spng_ctx*, void* user, void* data, std::size_t length) {
  try {
    auto* out = static_cast<std::vector<std::uint8_t>*>(user);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + length);
    return 0;
  } catch (...) {
    return SPNG_IO_ERROR;
  }
}

// An encoding step: our own arguments are valid, so the only failure is memory.
void encoded(int error) {
  if (error == SPNG_EMEM || error == SPNG_IO_ERROR) throw std::bad_alloc();
  if (error != 0) throw std::logic_error(std::string("PNG encoding failed: ") + spng_strerror(error));
}

}  // namespace

bool looksLikePng(std::span<const std::uint8_t> file) {
  return file.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), file.begin());
}

std::optional<PictureHeader> pngHeader(std::span<const std::uint8_t> start) {
  if (!looksLikePng(start) || start.size() < kPngHeaderBytes) return std::nullopt;
  const std::uint8_t* chunk = start.data() + sizeof kSignature;
  if (be32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) return std::nullopt;
  if (crc32(0, chunk + 4, 17) != be32(chunk + 21)) return std::nullopt;
  const std::uint32_t width = be32(chunk + 8), height = be32(chunk + 12);
  const int depth = chunk[16], colour = chunk[17];
  const auto depthIs = [&](std::initializer_list<int> depths) {
    return std::ranges::find(depths, depth) != depths.end();
  };
  const bool valid = colour == SPNG_COLOR_TYPE_GRAYSCALE ? depthIs({1, 2, 4, 8, 16})
                     : colour == SPNG_COLOR_TYPE_INDEXED ? depthIs({1, 2, 4, 8})
                     : colour == SPNG_COLOR_TYPE_TRUECOLOR || colour == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                             colour == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA
                         ? depthIs({8, 16})
                         : false;
  if (!valid || chunk[18] != 0 || chunk[19] != 0 || chunk[20] > 1) return std::nullopt;
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return std::nullopt;
  if (std::uint64_t(width) * height > std::uint64_t(kMaxImageArea)) return std::nullopt;
  // Palette files of every depth hold one index a pixel, as an 8-bit BMP does.
  const bool palette = colour == SPNG_COLOR_TYPE_INDEXED;
  return PictureHeader{int(width), int(height), palette ? 8 : samplesPerPixel(std::uint8_t(colour)) * depth, palette};
}

std::uint64_t pngBytesUsed(const ReadAt& readAt, std::uint64_t size) {
  // Past IEND libspng reads nothing, and neither does walkChunks.
  for (std::uint64_t at = sizeof kSignature; at < size && size - at >= 12;) {
    std::uint8_t header[8];
    if (readAt(at, header) != sizeof header) break;
    const std::uint64_t end = at + 12 + be32(header);
    if (std::memcmp(header + 4, "IEND", 4) == 0) return std::min(end, size);
    at = end;
  }
  return size;
}

namespace {

// A file ready to decode: its chunks before the image data read and checked,
// its rows bounded by what its image data can inflate to, its palette taken.
struct Opened {
  Context ctx;
  spng_ihdr ihdr{};
  std::uint64_t inflated = 0;  // the bytes the rows inflate from
  Palette palette{};           // entries past the PLTE stay black

  bool isPalette() const { return ihdr.color_type == SPNG_COLOR_TYPE_INDEXED; }
  bool interlaced() const { return ihdr.interlace_method != SPNG_INTERLACE_NONE; }
  std::size_t width() const { return ihdr.width; }
  int height() const { return int(ihdr.height); }
};

Opened open(std::span<const std::uint8_t> file) {
  if (!looksLikePng(file)) invalid();
  Opened png{newContext(0)};
  spng_ctx* c = png.ctx.get();
  // libspng would quietly drop an ancillary chunk with a bad CRC; a file with
  // any damage is refused.
  decoded(spng_set_crc_action(c, SPNG_CRC_ERROR, SPNG_CRC_ERROR));
  decoded(spng_set_chunk_limits(c, kChunkCache, kChunkCache));
  decoded(spng_set_png_buffer(c, file.data(), file.size()));

  decoded(spng_get_ihdr(c, &png.ihdr));  // reads every chunk before the image data
  if (std::uint64_t(png.ihdr.width) * png.ihdr.height > std::uint64_t(kMaxImageArea)) invalid();
  // The rows must fit in what the image data can inflate to.
  std::uint64_t imageData = 0;
  walkChunks(file, [&](const std::uint8_t*, std::size_t length) { imageData += length; });
  png.inflated = inflatedSize(png.ihdr);
  if (png.inflated > kInflateRatio * imageData) invalid();
  if (png.isPalette()) {
    spng_plte plte{};
    decoded(spng_get_plte(c, &plte));
    for (std::uint32_t i = 0; i < plte.n_entries && i < 256; ++i)
      png.palette[i] = {plte.entries[i].red, plte.entries[i].green, plte.entries[i].blue};
  }
  return png;
}

// The rows of a file that is not interlaced, inflated once, top row first:
// each decoded into the memory rowAt(y) gives (width indices of a palette
// file, width colours of another), then handed to done(y). Only as much of
// the data is inflated as the rows so far need.
template <typename RowAt, typename Done>
void decodeRows(Opened& png, RowAt&& rowAt, Done&& done) {
  spng_ctx* c = png.ctx.get();
  const bool palette = png.isPalette();
  const int depth = png.ihdr.bit_depth;
  const std::size_t width = png.width();
  decoded(spng_decode_image(c, nullptr, 0, palette ? SPNG_FMT_PNG : SPNG_FMT_RGB8, SPNG_DECODE_PROGRESSIVE));
  const std::size_t packed = (width * std::size_t(depth) + 7) / 8;
  std::vector<std::uint8_t> row(palette && depth != 8 ? packed : 0);
  for (int y = 0; y < png.height(); ++y) {
    void* out = rowAt(y);
    int error = 0;
    if (!palette) {
      error = spng_decode_row(c, out, width * 3);
    } else if (depth == 8) {
      error = spng_decode_row(c, out, width);
    } else {
      error = spng_decode_row(c, row.data(), packed);
      if (error == 0 || error == SPNG_EOI) unpackIndices(row.data(), depth, width, static_cast<std::uint8_t*>(out));
    }
    if (error != SPNG_EOI || y != png.height() - 1) decoded(error);  // the last row ends the image
    done(y);
  }
}

// An interlaced file whole. The passes of Adam7 come whole: the data must
// inflate as far as the rows reach before the image is allocated for them.
Bitmap decodeInterlaced(std::span<const std::uint8_t> file, Opened& png) {
  checkInflates(file, png.inflated);
  spng_ctx* c = png.ctx.get();
  const std::size_t width = png.width(), height = std::size_t(png.height());
  Bitmap image;
  if (png.isPalette()) {
    image = Bitmap::indexed(int(width), int(height), png.palette);
    if (png.ihdr.bit_depth == 8) {
      decoded(spng_decode_image(c, image.indexRow(0), width * height, SPNG_FMT_PNG, 0));
    } else {
      const std::size_t stride = (width * png.ihdr.bit_depth + 7) / 8;
      std::vector<std::uint8_t> packedRows(stride * height);
      decoded(spng_decode_image(c, packedRows.data(), packedRows.size(), SPNG_FMT_PNG, 0));
      unpack(packedRows, stride, png.ihdr.bit_depth, image);
    }
  } else {
    image = Bitmap::rgb(int(width), int(height), {});
    decoded(spng_decode_image(c, image.rgbRow(0), width * height * 3, SPNG_FMT_RGB8, 0));
  }
  return image;
}

// The chunks after the image data, up to IEND, must be whole as well.
void checkEnd(Opened& png) { decoded(spng_decode_chunks(png.ctx.get())); }

}  // namespace

DecodedPng decodePng(std::span<const std::uint8_t> file) {
  Opened png = open(file);
  DecodedPng result{PngColour(png.ihdr.color_type), png.ihdr.bit_depth, Bitmap()};
  const std::size_t width = png.width();
  const int w = int(width), h = png.height();
  // Row by row into memory that grows with the rows the data really gives:
  // one inflation, and no more memory than the data backs.
  const auto grown = [&](auto pixels) {
    decodeRows(
        png,
        [&](int y) {
          pixels.resize(width * std::size_t(y + 1));
          return static_cast<void*>(pixels.data() + width * std::size_t(y));
        },
        [](int) {});
    return pixels;
  };
  if (png.interlaced())
    result.image = decodeInterlaced(file, png);
  else if (png.isPalette())
    result.image = Bitmap::indexedOf(w, h, png.palette, grown(BigArray<std::uint8_t>()));
  else
    result.image = Bitmap::rgbOf(w, h, grown(BigArray<Rgb>()));
  checkEnd(png);
  return result;
}

void decodePngRows(std::span<const std::uint8_t> file, PictureRows& rows) {
  Opened png = open(file);
  if (png.interlaced()) {
    const Bitmap image = decodeInterlaced(file, png);
    checkEnd(png);
    giveRows(image, rows);
    return;
  }
  if (!rows.begin(int(png.width()), png.height(), png.isPalette() ? &png.palette : nullptr)) return;
  // One row in memory, whatever the picture's size.
  std::vector<std::uint8_t> indices(png.isPalette() ? png.width() : 0);
  std::vector<Rgb> colours(png.isPalette() ? 0 : png.width());
  if (png.isPalette())
    decodeRows(
        png, [&](int) { return static_cast<void*>(indices.data()); }, [&](int y) { rows.indexRow(y, indices.data()); });
  else
    decodeRows(
        png, [&](int) { return static_cast<void*>(colours.data()); }, [&](int y) { rows.rgbRow(y, colours.data()); });
  checkEnd(png);
}

std::vector<std::uint8_t> encodePng8(int width, int height, const Palette& palette,
                                     const std::function<void(int y, std::uint8_t* row)>& fillRow) {
  if (width <= 0 || height <= 0) throw std::length_error("a PNG file needs at least one pixel");
  const Context ctx = newContext(SPNG_CTX_ENCODER);
  spng_ctx* c = ctx.get();
  std::vector<std::uint8_t> out;
  encoded(spng_set_png_stream(c, appendTo, &out));

  spng_ihdr ihdr{std::uint32_t(width), std::uint32_t(height), 8, SPNG_COLOR_TYPE_INDEXED, 0, 0, SPNG_INTERLACE_NONE};
  encoded(spng_set_ihdr(c, &ihdr));
  spng_plte plte{};
  plte.n_entries = 256;
  for (std::size_t i = 0; i < 256; ++i) {
    plte.entries[i].red = palette[i].r;
    plte.entries[i].green = palette[i].g;
    plte.entries[i].blue = palette[i].b;
  }
  encoded(spng_set_plte(c, &plte));
  // Filters seldom pay off on palette indices, as the PNG format itself advises.
  encoded(spng_set_option(c, SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING));
  // The fastest level: strips are mostly runs, and a level above saves little.
  encoded(spng_set_option(c, SPNG_IMG_COMPRESSION_LEVEL, 1));

  encoded(spng_encode_image(c, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE));
  std::vector<std::uint8_t> row(std::size_t(width), 0);
  for (int y = 0; y < height; ++y) {
    fillRow(y, row.data());
    const int error = spng_encode_row(c, row.data(), row.size());
    if (error != SPNG_EOI || y != height - 1) encoded(error);  // the last row ends the file
  }
  return out;
}

std::vector<std::uint8_t> encodePng8(const Bitmap& indexed) {
  if (!indexed.isIndexed()) throw std::invalid_argument("encodePng8 needs an indexed bitmap");
  const std::size_t width = std::size_t(indexed.width());
  return encodePng8(indexed.width(), indexed.height(), indexed.palette(),
                    [&](int y, std::uint8_t* row) { std::memcpy(row, indexed.indexRow(y), width); });
}

}  // namespace lk
