// Images and palettes of the font core: 8-bit indexed and 24-bit true-colour bitmaps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>

#include "core/buffer.h"

namespace lk {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kFuchsia{255, 0, 255};

using Palette = std::array<Rgb, 256>;

// The lowest entry of exactly this colour; otherwise the entry closest to it by
// squared RGB distance, the lowest one on ties.
std::uint8_t nearestEntry(const Palette& palette, Rgb colour);
// The same among the allowed entries only; none when no entry is allowed.
std::optional<std::uint8_t> nearestEntry(const Palette& palette, Rgb colour, const std::array<bool, 256>& allowed);

// For each entry of `from`, the nearest entry of its colour in `to`.
std::array<std::uint8_t, 256> nearestTable(const Palette& from, const Palette& to);

// For each index of `from`, the nearest entry of its colour in `to`; the identity
// when both palettes hold the same 256 colours.
std::array<std::uint8_t, 256> remapTable(const Palette& from, const Palette& to);

enum class PixelFormat { Indexed8, Rgb24 };

// Callers count pixels in int, so no image may hold more.
inline constexpr std::int64_t kMaxImageArea = std::numeric_limits<std::int32_t>::max();

// `count` pixels of 1, 2 or 4 bits packed in bytes, leftmost in the highest
// bits, as one index a byte.
inline void unpackIndices(const std::uint8_t* in, int bits, std::size_t count, std::uint8_t* out) {
  const std::size_t perByte = std::size_t(8 / bits);
  const unsigned mask = (1u << bits) - 1;
  for (std::size_t x = 0; x < count; ++x)
    out[x] = std::uint8_t(in[x / perByte] >> (8 - std::size_t(bits) * (x % perByte + 1)) & mask);
}

// A picture, top row first. Indexed images carry their palette.
class Bitmap {
 public:
  Bitmap() = default;  // 0 x 0, true colour
  static Bitmap rgb(int width, int height, Rgb fill);
  static Bitmap indexed(int width, int height, const Palette& palette, std::uint8_t fill = 0);
  // Of pixels already in memory, width * height of them, top row first.
  static Bitmap rgbOf(int width, int height, BigArray<Rgb>&& colours);
  static Bitmap indexedOf(int width, int height, const Palette& palette, BigArray<std::uint8_t>&& indices);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelFormat format() const { return format_; }
  bool isIndexed() const { return format_ == PixelFormat::Indexed8; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  const Palette& palette() const { return palette_; }  // indexed images only

  std::uint8_t* indexRow(int y) { return indices_.data() + std::size_t(y) * std::size_t(width_); }
  const std::uint8_t* indexRow(int y) const { return indices_.data() + std::size_t(y) * std::size_t(width_); }
  Rgb* rgbRow(int y) { return colours_.data() + std::size_t(y) * std::size_t(width_); }
  const Rgb* rgbRow(int y) const { return colours_.data() + std::size_t(y) * std::size_t(width_); }

  // The colour of a pixel inside the image.
  Rgb colour(int x, int y) const { return isIndexed() ? palette_[indexRow(y)[x]] : rgbRow(y)[x]; }
  // The colour of any position; nothing outside the image.
  std::optional<Rgb> colourAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
    return colour(x, y);
  }

  // Indexed images, in place: in every row, columns x .. x + removed - 1 give
  // way to `inserted` columns of index 0, and the columns after them move
  // along. Each byte moves once, and the memory grows with room to spare, so
  // that a run of one-column edits does not copy the image each time.
  void spliceColumns(int x, int removed, int inserted);
  // The same for rows y .. y + removed - 1.
  void spliceRows(int y, int removed, int inserted);

 private:
  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::Rgb24;
  Palette palette_{};
  BigArray<std::uint8_t> indices_;
  BigArray<Rgb> colours_;
};

// A picture as a file holds it.
struct DecodedImage {
  // The bits of a pixel as the file declares them: a BMP's own count (1, 4, 8,
  // 16, 24 or 32); a palette PNG of any depth counts as 8 (one index a pixel),
  // another PNG as its channels times its depth.
  int bitsPerPixel = 0;
  Bitmap image;  // the pixels: indexed up to 8 bits, true colour above
};

// What a picture file's header declares, read before anything of its pixels:
// its size, and its bits a pixel and whether it is indexed as DecodedImage
// counts them.
struct PictureHeader {
  int width = 0, height = 0;
  int bitsPerPixel = 0;
  bool indexed = false;
};

// A picture handed over a row at a time, top row first, by a decode that
// keeps no whole picture in memory.
class PictureRows {
 public:
  virtual ~PictureRows() = default;
  // Before any row: the picture's size, and its palette when it is indexed
  // (null for true colour). False stops the decode there.
  virtual bool begin(int width, int height, const Palette* palette) = 0;
  // Row y of an indexed picture: width indices; of a true-colour one: width colours.
  virtual void indexRow(int y, const std::uint8_t* indices) = 0;
  virtual void rgbRow(int y, const Rgb* colours) = 0;
};
// Hands an image over to rows as such a decode would.
void giveRows(const Bitmap& image, PictureRows& rows);

// Reads up to out.size() bytes of a file at an offset; returns how many there were.
using ReadAt = std::function<std::size_t(std::uint64_t offset, std::span<std::uint8_t> out)>;

// Which pictures' pixels a decode delivers: the strip's import takes 8-bit
// pictures only and need not pay for decoding any other; the import into a
// font's palette takes every depth.
enum class PixelsOf { EightBit, AnyDepth };

}  // namespace lk
