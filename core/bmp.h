// The BMP codec: 8-bit files for the glyph strip, 24-bit files for the font maker.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/image.h"

namespace lk {

// Reads a whole BMP file: OS/2 1.x and 2.x headers (the 2.x one cut short after
// any of its fields too) and the Windows ones of 40, 52, 56, 108 and 124 bytes.
// The plane count is ignored. A pixel offset inside the headers, or too early
// for one colour entry, is taken to mean "right after the colour table"; one
// inside the table ends the table there. Throws bitmapNotValid() for anything
// else that is not a complete, valid BMP; never allocates more than the file can
// back. An uncompressed image backs each pixel by a byte of its own. An RLE
// stream can skip any number of pixels in a few bytes, so an RLE image may have
// 2^20 pixels and past those at most 128 for each byte of its stream and 16 for
// each pixel that its runs set; a larger one is not valid, and is refused before
// anything of its size is allocated.
// With EightBit, an image of another depth comes back without pixels.
DecodedImage decodeBmp(std::span<const std::uint8_t> file, PixelsOf pixels = PixelsOf::EightBit);

// The headers of every kind fit in a file's first kBmpHeadersBytes bytes.
inline constexpr std::size_t kBmpHeadersBytes = 14 + 124;
// What the headers declare; none for headers that decodeBmp refuses.
std::optional<PictureHeader> bmpHeader(std::span<const std::uint8_t> start);
// How many of a BMP file's bytes decodeBmp can use, told by its first bytes:
// an uncompressed image uses none past its last row. None for an RLE image
// (its stream ends where it says so), and for headers that decodeBmp refuses.
std::optional<std::uint64_t> bmpBytesUsed(std::span<const std::uint8_t> start);
// The same for an RLE image, read through readAt from a file of `size` bytes:
// up to the end of its end-of-bitmap mark, when decodeBmp finds the same there
// as in the whole file; otherwise all `size` bytes.
std::uint64_t bmpBytesUsed(const ReadAt& readAt, std::uint64_t size);

// An uncompressed 8-bit file: 40-byte info header, the 256 palette entries as
// blue, green, red, 0, bottom row first, rows padded to 4 bytes.
std::vector<std::uint8_t> encodeBmp8(const Bitmap& indexed);
// The same file, each row's width indices written by fillRow into the file itself.
std::vector<std::uint8_t> encodeBmp8(int width, int height, const Palette& palette,
                                     const std::function<void(int y, std::uint8_t* row)>& fillRow);

// The same file handed to `put` in pieces, as writeWholeFile takes them: the
// headers and the table, then the rows a few at a time (each piece valid during
// its call). bmp8Size is its size.
std::uint64_t bmp8Size(int width, int height);
void writeBmp8(int width, int height, const Palette& palette,
               const std::function<void(int y, std::uint8_t* row)>& fillRow,
               const std::function<void(std::span<const std::uint8_t>)>& put);

// An uncompressed 24-bit file of a true-colour bitmap.
std::vector<std::uint8_t> encodeBmp24(const Bitmap& rgb);

}  // namespace lk
