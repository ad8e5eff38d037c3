// Any bytes as a PNG file to import, decoded as given and again with every CRC
// made right, so that changes inside the chunks get past the checksums. A file
// that cannot be decoded whole is "Bitmap image is not valid"; a palette file
// gives exact indices, which the encoder writes back as they were, and is
// imported as an 8-bit BMP is; any other file gives true colour.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/errors.h"
#include "core/png.h"
#include "fuzz/import_checks.h"
#include "tests/support/png_builder.h"

using namespace fuzz;

namespace {

bool depthAllowed(lk::PngColour colour, int depth) {
  switch (colour) {
    case lk::PngColour::Grey: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case lk::PngColour::Palette: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    default: return depth == 8 || depth == 16;
  }
}

void check(std::span<const std::uint8_t> file) {
  lk::DecodedPng png;
  try {
    png = lk::decodePng(file);
  } catch (const lk::Error& e) {
    FUZZ_CHECK(std::string(e.what()) == "Bitmap image is not valid");
    return;
  }
  FUZZ_CHECK(lk::looksLikePng(file));
  FUZZ_CHECK(depthAllowed(png.colour, png.bitDepth));
  const lk::Bitmap& image = png.image;
  // The header tells what the decode gives, and the file read as far as its
  // IEND decodes the same.
  const std::optional<lk::PictureHeader> header = lk::pngHeader(file);
  FUZZ_CHECK(header && header->width == image.width() && header->height == image.height() &&
             header->indexed == png.palette());
  const lk::ReadAt readAt = [&](std::uint64_t at, std::span<std::uint8_t> out) {
    const std::size_t n = at < file.size() ? std::min(out.size(), std::size_t(file.size() - at)) : 0;
    std::copy_n(file.data() + at, n, out.data());
    return n;
  };
  const std::uint64_t end = lk::pngBytesUsed(readAt, file.size());
  FUZZ_CHECK(end <= file.size() && sameBitmap(lk::decodePng(file.first(std::size_t(end))).image, image));
  FUZZ_CHECK(image.width() > 0 && image.height() > 0);
  if (!png.palette()) {
    FUZZ_CHECK(!image.isIndexed());
    return;
  }
  FUZZ_CHECK(image.isIndexed());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) FUZZ_CHECK(image.indexRow(y)[x] >> png.bitDepth == 0);
  const lk::DecodedPng back = lk::decodePng(lk::encodePng8(image));
  FUZZ_CHECK(back.palette() && back.bitDepth == 8 && sameBitmap(back.image, image));
  checkImport({8, image});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  check(file);
  const std::vector<std::uint8_t> mended = lk::testing::png::withCrcsRecomputed({data, data + size});
  if (!std::equal(mended.begin(), mended.end(), data)) check(mended);
  return 0;
}
