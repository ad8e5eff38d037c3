// PNG files built chunk by chunk, for the PNG tests and the fuzzer's seeds:
// any colour type, depth and interlacing, image data in stored deflate blocks
// so that every inflated byte is known, CRCs right unless a test breaks them.
#pragma once

#include <array>
#include <stdexcept>
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "core/image.h"
#include "core/png.h"
#include "tests/support/test_support.h"

namespace lk::testing::png {

using Bytes = std::vector<std::uint8_t>;

struct Chunk {
  std::string type;  // four letters
  Bytes data;
};
using Chunks = std::vector<Chunk>;

inline std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

inline void append32(Bytes& out, std::uint32_t v) {
  out.insert(out.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}

inline const Bytes kSignature{137, 'P', 'N', 'G', 13, 10, 26, 10};

// The signature and the chunks, each with its length and right CRC.
inline Bytes file(const Chunks& chunks) {
  Bytes out = kSignature;
  for (const Chunk& c : chunks) {
    append32(out, std::uint32_t(c.data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), c.type.begin(), c.type.end());
    out.insert(out.end(), c.data.begin(), c.data.end());
    append32(out, crc32(out.data() + start, out.size() - start));
  }
  return out;
}

// Every chunk's CRC made right again, the chunks walked by their lengths up to
// the end of the file or the first length that runs past it.
inline Bytes withCrcsRecomputed(Bytes f) {
  for (std::size_t at = kSignature.size(); at <= f.size() && f.size() - at >= 12;) {
    const std::uint32_t length = std::uint32_t(f[at]) << 24 | std::uint32_t(f[at + 1]) << 16 |
                                 std::uint32_t(f[at + 2]) << 8 | std::uint32_t(f[at + 3]);
    if (length > f.size() - at - 12) break;
    const std::uint32_t crc = crc32(f.data() + at + 4, std::size_t(length) + 4);
    const std::size_t end = at + 8 + length;
    for (int i = 0; i < 4; ++i) f[end + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
    at = end + 4;
  }
  return f;
}

inline Bytes ihdr(std::uint32_t width, std::uint32_t height, int depth, PngColour colour, int interlace = 0) {
  Bytes d;
  append32(d, width);
  append32(d, height);
  d.insert(d.end(), {std::uint8_t(depth), std::uint8_t(colour), 0, 0, std::uint8_t(interlace)});
  return d;
}

// A zlib stream of stored blocks: the data as it is, no compression.
inline Bytes zlibStored(const Bytes& raw) {
  Bytes out{0x78, 0x01};
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + n == raw.size();
    out.insert(out.end(),
               {std::uint8_t(last), std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n), std::uint8_t(~n >> 8)});
    out.insert(out.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
    at += n;
  } while (at < raw.size());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  append32(out, b << 16 | a);
  return out;
}

// A zlib stream of n zero bytes, at deflate's best.
inline Bytes zlibZeros(std::uint64_t n) {
  static const Bytes zeros(std::size_t(1) << 20, 0);
  z_stream stream{};
  // Runs of one byte need only matches at distance 1, which Z_RLE finds fast.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, Z_RLE) != Z_OK)
    throw std::runtime_error("deflateInit");
  Bytes out;
  std::uint8_t buffer[65536];
  for (bool last = false; !last;) {
    const std::size_t take = std::size_t(std::min<std::uint64_t>(n, zeros.size()));
    n -= take;
    last = n == 0;
    stream.next_in = const_cast<Bytef*>(zeros.data());
    stream.avail_in = uInt(take);
    do {
      stream.next_out = buffer;
      stream.avail_out = sizeof buffer;
      deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  return out;
}

// 256 different colours, none of them black, so that a pixel's colour names its
// index and an entry missing from a short PLTE shows.
inline Rgb entryColour(int i) { return {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7 | 1)}; }

inline Bytes plte(int entries) {
  Bytes d;
  for (int i = 0; i < entries; ++i) {
    const Rgb c = entryColour(i);
    d.insert(d.end(), {c.r, c.g, c.b});
  }
  return d;
}

// The palette a decoder gives for a PLTE of that many entries.
inline Palette paletteOf(int entries) {
  Palette p{};
  for (int i = 0; i < entries && i < 256; ++i) p[std::size_t(i)] = entryColour(i);
  return p;
}

// An indexed bitmap of the given number of colours, every index used.
inline Bitmap indexedPicture(int width, int height, int colours = 256) {
  Bitmap b = Bitmap::indexed(width, height, paletteOf(colours));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.indexRow(y)[x] = std::uint8_t((x * 7 + y * 13) % colours);
  return b;
}

using lk::testing::indicesOf;

inline int samplesPerPixel(PngColour colour) {
  switch (colour) {
    case PngColour::Rgb: return 3;
    case PngColour::GreyAlpha: return 2;
    case PngColour::Rgba: return 4;
    default: return 1;
  }
}

// A picture as the file holds it: samples, row by row, pixel by pixel.
struct Picture {
  int width = 5, height = 3;
  int depth = 8;
  PngColour colour = PngColour::Palette;
  int interlace = 0;
  int entries = 16;  // of the PLTE, palette pictures only
  std::vector<std::uint16_t> samples;

  int spp() const { return samplesPerPixel(colour); }
  std::uint16_t sample(int x, int y, int s) const {
    return samples[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(spp()) + std::size_t(s)];
  }
};

// Samples that differ from pixel to pixel and use the whole range of the depth;
// palette pictures use only the PLTE's entries.
inline Picture picture(int width, int height, int depth, PngColour colour, int interlace = 0, int entries = 16) {
  Picture p{width, height, depth, colour, interlace, entries, {}};
  const unsigned range = colour == PngColour::Palette ? unsigned(entries) : 1u << depth;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int s = 0; s < p.spp(); ++s) {
        unsigned v = unsigned(x * 7 + y * 13 + s * 5);
        if (depth == 16) v = v * 4099 + unsigned(s) * 999;  // both bytes vary
        p.samples.push_back(std::uint16_t(v % range));
      }
  return p;
}

// The rows of one pass (or of the whole image), each a filter byte of 0 and
// the packed samples.
inline void appendRows(const Picture& p, int x0, int y0, int dx, int dy, Bytes& out) {
  for (int y = y0; y < p.height; y += dy) {
    if (x0 >= p.width) return;
    out.push_back(0);
    unsigned acc = 0;
    int bits = 0;
    for (int x = x0; x < p.width; x += dx)
      for (int s = 0; s < p.spp(); ++s) {
        const std::uint16_t v = p.sample(x, y, s);
        if (p.depth == 16) {
          out.insert(out.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
          continue;
        }
        acc = acc << p.depth | v;
        bits += p.depth;
        if (bits == 8) {
          out.push_back(std::uint8_t(acc));
          acc = 0;
          bits = 0;
        }
      }
    if (bits > 0) out.push_back(std::uint8_t(acc << (8 - bits)));
  }
}

// The inflated image data: the rows, or the seven passes of Adam7.
inline Bytes scanlines(const Picture& p) {
  Bytes out;
  if (p.interlace == 0) {
    appendRows(p, 0, 0, 1, 1, out);
    return out;
  }
  static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  for (const auto& pass : kPasses) appendRows(p, pass[0], pass[1], pass[2], pass[3], out);
  return out;
}

// IHDR, the PLTE of palette pictures, one IDAT and IEND.
inline Chunks chunksOf(const Picture& p) {
  Chunks c{{"IHDR", ihdr(std::uint32_t(p.width), std::uint32_t(p.height), p.depth, p.colour, p.interlace)}};
  if (p.colour == PngColour::Palette) c.push_back({"PLTE", plte(p.entries)});
  c.push_back({"IDAT", zlibStored(scanlines(p))});
  c.push_back({"IEND", {}});
  return c;
}

// What the decoder must give: palette pictures their indices and the PLTE;
// others true colour, each sample scaled to 8 bits (16-bit samples keep their
// high byte), alpha dropped.
inline Bitmap expected(const Picture& p) {
  if (p.colour == PngColour::Palette) {
    Bitmap b = Bitmap::indexed(p.width, p.height, paletteOf(p.entries));
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) b.indexRow(y)[x] = std::uint8_t(p.sample(x, y, 0));
    return b;
  }
  const auto eight = [&](std::uint16_t v) {
    return std::uint8_t(p.depth == 16 ? v >> 8 : v * 255 / ((1u << p.depth) - 1));
  };
  const bool grey = p.colour == PngColour::Grey || p.colour == PngColour::GreyAlpha;
  Bitmap b = Bitmap::rgb(p.width, p.height, {});
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      b.rgbRow(y)[x] = grey ? Rgb{eight(p.sample(x, y, 0)), eight(p.sample(x, y, 0)), eight(p.sample(x, y, 0))}
                            : Rgb{eight(p.sample(x, y, 0)), eight(p.sample(x, y, 1)), eight(p.sample(x, y, 2))};
  return b;
}

}  // namespace lk::testing::png
