// Any bytes as a BMP file to import: decoded, taken in as the strip, scanned and,
// when the widths allow it, saved. A file that cannot be decoded whole is
// "Bitmap image is not valid"; a refused import changes nothing.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/errors.h"
#include "fuzz/import_checks.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  lk::DecodedBmp bmp;
  try {
    bmp = lk::decodeBmp(file);
  } catch (const lk::Error& e) {
    FUZZ_CHECK(std::string(e.what()) == "Bitmap image is not valid");
    return 0;
  }
  const int bits = bmp.bitsPerPixel;
  FUZZ_CHECK(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const lk::Bitmap& image = bmp.image;
  if (bits == 8) {
    FUZZ_CHECK(image.isIndexed() && image.width() > 0 && image.height() > 0);
    // What the decoder gives, the encoder writes back as it was.
    FUZZ_CHECK(sameBitmap(lk::decodeBmp(lk::encodeBmp8(image)).image, image));
  } else {
    FUZZ_CHECK(image.empty());
  }

  checkImport(bmp);
  return 0;
}
