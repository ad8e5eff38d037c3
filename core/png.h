// The PNG codec, through libspng: 8-bit palette files for the glyph strip, and
// any other PNG read as true colour.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/image.h"

namespace lk {

// The colour types of the PNG header.
enum class PngColour { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

struct DecodedPng {
  PngColour colour = PngColour::Palette;  // as the file declares it
  int bitDepth = 0;                       // 1, 2, 4, 8 or 16, as declared
  // Palette files: indexed, one index a pixel whatever the depth, the PLTE as
  // palette (entries it lacks are black; tRNS is ignored). Other files: true
  // colour, alpha dropped, 16-bit samples cut to 8.
  Bitmap image;

  bool palette() const { return colour == PngColour::Palette; }
};

// The file starts with the PNG signature.
bool looksLikePng(std::span<const std::uint8_t> file);

// The PNG header ends at this byte of the file.
inline constexpr std::size_t kPngHeaderBytes = 8 + 25;
// What the header (signature and IHDR, its CRC right) declares; none for one
// that decodePng refuses.
std::optional<PictureHeader> pngHeader(std::span<const std::uint8_t> start);

// How many of a file's bytes decodePng can use: up to the end of its IEND,
// found by reading each chunk's length and type through readAt (which gives
// up to out.size() bytes at an offset, and how many there were); all `size`
// of them when the chunks break off before an IEND.
std::uint64_t pngBytesUsed(const ReadAt& readAt, std::uint64_t size);

// Reads a whole PNG file. Throws bitmapNotValid() for anything that is not a
// complete, valid PNG (a bad CRC anywhere included) and std::bad_alloc when
// memory runs out. Pictures of more than 2^31 - 1 pixels are refused, and so
// are rows of more than 1032 times the bytes of the image data (deflate's
// best). The image data of a file that is not interlaced is inflated once,
// row by row, and the image's memory grows with the rows it gives. An
// interlaced image, whose passes come whole, is inflated first with nothing
// kept, and allocated and decoded only once its data has reached as far as
// the rows do. The other chunks may take 16 MiB together.
DecodedPng decodePng(std::span<const std::uint8_t> file);

// The same file's rows, handed to `rows` one at a time, top row first, as
// decodePng would give them (palette files one index a pixel, with their
// palette; other files true colour): a file that is not interlaced is never
// whole in memory, only its current row. Rows are handed over as they are
// inflated, so a file found broken further on throws after some of them.
void decodePngRows(std::span<const std::uint8_t> file, PictureRows& rows);

// An 8-bit palette file with all 256 entries, rows unfiltered.
std::vector<std::uint8_t> encodePng8(const Bitmap& indexed);
// The same file, each row's width indices written by fillRow, top row first.
std::vector<std::uint8_t> encodePng8(int width, int height, const Palette& palette,
                                     const std::function<void(int y, std::uint8_t* row)>& fillRow);

}  // namespace lk
