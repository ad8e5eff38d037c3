// Any bytes as a BMP file to import: decoded, taken in as the strip, scanned and,
// when the widths allow it, saved. A file that cannot be decoded whole is
// "Bitmap image is not valid"; a refused import changes nothing. The same bytes
// decoded at any depth and taken into a palette: every pixel the lowest entry
// of exactly its colour, or nothing changed; and decoded from no more bytes
// than its headers say it uses.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/bmp.h"
#include "core/errors.h"
#include "core/stripfile.h"
#include "fuzz/import_checks.h"

using namespace fuzz;

namespace {

// An indexed image goes into its own palette, so that it is taken in; a true
// colour one into the small font's, which usually stops it.
void checkImportIntoPalette(const lk::Bitmap& image) {
  static const lk::ConversionState start = loadedState();
  const lk::Palette& palette = image.isIndexed() ? image.palette() : *start.fontPalette;
  lk::ConversionState state = start;
  RecordingUi ui;
  if (!lk::importIntoPalette(state, image, palette, ui)) {
    FUZZ_CHECK(sameState(state, start) && ui.messages.size() == 1);
    FUZZ_CHECK(image.height() > 255 || image.width() > lk::kMaxStripWidth || !image.isIndexed());
    return;
  }
  FUZZ_CHECK(ui.messages.empty() && image.height() <= 255 && image.width() <= lk::kMaxStripWidth);
  FUZZ_CHECK(state.strip.isIndexed() && state.strip.palette() == palette && state.paletteStrip == palette);
  FUZZ_CHECK(state.strip.width() == image.width() && state.strip.height() == image.height());
  std::array<int, 256> lowest{};
  for (int e = 0; e < 256; ++e)
    while (palette[lowest[e]] != palette[e]) ++lowest[e];
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const std::uint8_t entry = state.strip.row(y)[x];
      FUZZ_CHECK(palette[entry] == image.colour(x, y) && lowest[entry] == entry);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  lk::DecodedImage bmp;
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

  lk::DecodedImage any;
  try {
    any = lk::decodeBmp(file, lk::PixelsOf::AnyDepth);
  } catch (const lk::Error& e) {
    // Only the pixels of other depths are read further than before.
    FUZZ_CHECK(std::string(e.what()) == "Bitmap image is not valid" && bits != 8);
    return 0;
  }
  FUZZ_CHECK(any.bitsPerPixel == bits && !any.image.empty());
  if (bits == 8) FUZZ_CHECK(sameBitmap(any.image, image));
  checkImportIntoPalette(any.image);

  // An import reads no further than the headers say the image ends, and
  // decodes the same from what it read.
  if (const auto used = lk::bmpBytesUsed(file.first(std::min(size, lk::kBmpHeadersBytes)))) {
    FUZZ_CHECK(*used <= size);
    FUZZ_CHECK(sameBitmap(lk::decodeBmp(file.first(std::size_t(*used)), lk::PixelsOf::AnyDepth).image, any.image));
  }
  // So does one read as far as an RLE stream's end of bitmap.
  const lk::ReadAt readAt = [&](std::uint64_t at, std::span<std::uint8_t> out) {
    const std::size_t n = at < size ? std::min(out.size(), std::size_t(size - at)) : 0;
    std::copy_n(file.data() + at, n, out.data());
    return n;
  };
  const std::uint64_t end = lk::bmpBytesUsed(readAt, size);
  FUZZ_CHECK(end <= size);
  FUZZ_CHECK(sameBitmap(lk::decodeBmp(file.first(std::size_t(end)), lk::PixelsOf::AnyDepth).image, any.image));
  return 0;
}
