// Pictures that can never be a font's strip, refused from their headers before
// anything of their size is read or allocated: wider than 255 glyphs of 255
// columns and their separators, higher than 255 rows, and, for the plain import,
// of another depth than 8 bits. Each import runs where the address space may
// grow by little more than a real strip needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <string>

#include <unistd.h>

#include "core/conversion.h"
#include "core/errors.h"
#include "core/fontfile.h"
#include "core/messages.h"
#include "core/stripfile.h"
#include "tests/hostile/hostile.h"
#include "tests/support/address_limit.h"
#include "tests/support/png_builder.h"

namespace lk::hostile {
namespace {

namespace png = testing::png;

// Room for an import of a small picture, far below what any of these claims.
constexpr std::size_t kRoom = std::size_t(64) << 20;

// A 1-bit palette PNG of zeros whose data inflates to every row it declares:
// 4,000,000 x 255 in 124 KB, as the file that took 22 s and 3 GB.
Bytes zeroPng(std::uint32_t width, std::uint32_t height, int depth, PngColour colour) {
  const int samples = png::samplesPerPixel(colour);
  const std::uint64_t rows =
      std::uint64_t(height) * (1 + (std::uint64_t(width) * std::uint64_t(samples * depth) + 7) / 8);
  png::Chunks chunks{{"IHDR", png::ihdr(width, height, depth, colour)}};
  if (colour == PngColour::Palette) chunks.push_back({"PLTE", png::plte(2)});
  chunks.push_back({"IDAT", png::zlibZeros(rows)});
  chunks.push_back({"IEND", {}});
  return png::file(chunks);
}

// An uncompressed 1-bit BMP of that size: its headers, then a hole as long as
// its rows, which costs the disk nothing.
std::string sparseBmp(const TempDir& dir, std::int32_t width, std::int32_t height) {
  Bytes b(14 + 40 + 8, 0);
  const std::uint64_t stride = (std::uint64_t(width) + 31) / 32 * 4;
  b[0] = 'B';
  b[1] = 'M';
  testing::put32(b, 10, std::uint32_t(b.size()));
  testing::put32(b, 14, 40);
  testing::put32(b, 18, std::uint32_t(width));
  testing::put32(b, 22, std::uint32_t(height));
  b[26] = 1;
  b[28] = 1;
  b[58] = b[59] = b[60] = 255;  // entry 1 white
  const std::string path = dir.file("sparse.bmp");
  writeBytes(path, b);
  std::filesystem::resize_file(path, b.size() + stride * std::uint64_t(height));
  return path;
}

struct Case {
  const char* name;
  std::function<std::string(const TempDir&)> file;
  bool intoPalette;
  std::string message;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OversizedPictures : public ::testing::TestWithParam<Case> {};

TEST_P(OversizedPictures, AreRefusedFromTheHeaderWithinLittleMemory) {
  if (!testing::kAddressLimit) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  const Case& c = GetParam();
  TempDir dir;
  const std::string path = c.file(dir);
  Bytes font{2, 2, 1, 5, 6, 2, 1, 2, 3, 4};
  font.resize(font.size() + 768, 7);
  ConversionState state;
  loadFont(state, font);
  const ConversionState before = state;
  const std::string outcome = testing::withinAddressSpace(kRoom, [&]() -> std::string {
    RecordingUi ui;
    try {
      const bool taken = c.intoPalette ? importIntoPaletteFile(state, path, ui) : importStripFile(state, path, ui);
      if (taken) return "taken";
      if (ui.messages.size() != 1) return "said " + std::to_string(ui.messages.size()) + " things";
      return ui.messages[0];
    } catch (const Error& e) {
      return std::string("error: ") + e.what();
    } catch (const std::bad_alloc&) {
      return "out of memory";
    }
  });
  EXPECT_EQ(outcome, c.message);
  // The work ran in a child; here only the file is checked not to have changed the state.
  expectIdentical(state, before);
}

std::string pngFile(const TempDir& dir, const Bytes& bytes) {
  writeBytes(dir.file("picture.png"), bytes);
  return dir.file("picture.png");
}

INSTANTIATE_TEST_SUITE_P(
    Files, OversizedPictures,
    ::testing::Values(
        Case{"Png4000000Wide",
             [](const TempDir& d) { return pngFile(d, zeroPng(4000000, 255, 1, PngColour::Palette)); }, false,
             messages::tooWide(4000000)},
        Case{"Png4000000WideIntoPalette",
             [](const TempDir& d) { return pngFile(d, zeroPng(4000000, 255, 1, PngColour::Palette)); }, true,
             messages::tooWide(4000000)},
        Case{"PngOneColumnWiderThanAFont",
             [](const TempDir& d) { return pngFile(d, zeroPng(kMaxStripWidth + 1, 1, 8, PngColour::Palette)); }, false,
             messages::tooWide(kMaxStripWidth + 1)},
        Case{"PngTallerThanAFont",
             [](const TempDir& d) { return pngFile(d, zeroPng(2, 3000000, 8, PngColour::Palette)); }, true,
             messages::tooHigh(3000000)},
        // 16-bit RGBA: the plain import takes 8-bit palette pictures only.
        Case{"Png16BitRgba100000Wide",
             [](const TempDir& d) { return pngFile(d, zeroPng(100000, 255, 16, PngColour::Rgba)); }, false,
             messages::not8Bit},
        Case{"Png16BitRgba100000WideIntoPalette",
             [](const TempDir& d) { return pngFile(d, zeroPng(100000, 255, 16, PngColour::Rgba)); }, true,
             messages::tooWide(100000)},
        Case{"SparseBmp8000000WideIntoPalette", [](const TempDir& d) { return sparseBmp(d, 8000000, 255); }, true,
             messages::tooWide(8000000)},
        Case{"SparseBmp8000000Wide", [](const TempDir& d) { return sparseBmp(d, 8000000, 255); }, false,
             messages::not8Bit}),
    [](const auto& info) { return std::string(info.param.name); });

// The largest strip a font can be passes the header's check and is taken.
TEST(OversizedPictures, TheWidestFontsStripIsTaken) {
  TempDir dir;
  const std::string path = pngFile(dir, zeroPng(kMaxStripWidth, 255, 8, PngColour::Palette));
  ConversionState state;
  RecordingUi ui;
  ASSERT_TRUE(importStripFile(state, path, ui));
  EXPECT_EQ(state.strip.width(), kMaxStripWidth);
  EXPECT_EQ(state.strip.height(), 255);
}

// An RLE8 file of w x h: every row `runs` runs of 255 pixels of index 5 (one
// run of the row's width when none), then the end of the bitmap.
Bytes rle8(std::int32_t w, std::int32_t h, int runs = 0) {
  Bytes b(14 + 40 + 1024, 0);
  b[0] = 'B';
  b[1] = 'M';
  testing::put32(b, 10, std::uint32_t(b.size()));
  testing::put32(b, 14, 40);
  testing::put32(b, 18, std::uint32_t(w));
  testing::put32(b, 22, std::uint32_t(h));
  b[26] = 1;
  b[28] = 8;
  b[30] = 1;  // RLE8
  for (int y = 0; y < h; ++y) {
    if (runs == 0) b.insert(b.end(), {std::uint8_t(w), 5});
    for (int r = 0; r < runs; ++r) b.insert(b.end(), {255, 5});
    b.insert(b.end(), {0, 0});
  }
  b.insert(b.end(), {0, 1});
  return b;
}

// A picture followed by 1 GB of other bytes (a hole, which costs the disk
// nothing) is read as far as its format's end: a PNG's IEND, an RLE stream's
// end of bitmap. Taken in little memory.
TEST(TrailingBytes, APictureIsReadAsFarAsItsEnd) {
  if (!testing::kAddressLimit) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  for (const auto& [name, picture] :
       {std::pair{"picture.png", zeroPng(300, 20, 8, PngColour::Palette)}, std::pair{"picture.bmp", rle8(300, 20)}}) {
    SCOPED_TRACE(name);
    TempDir dir;
    const std::string path = dir.file(name);
    writeBytes(path, picture);
    std::filesystem::resize_file(path, picture.size() + (std::uint64_t(1) << 30));
    const std::string outcome = testing::withinAddressSpace(kRoom, [&]() -> std::string {
      ConversionState state;
      RecordingUi ui;
      try {
        if (!importStripFile(state, path, ui)) return "refused";
        return state.strip.width() == 300 && state.strip.height() == 20 ? "" : "wrong size";
      } catch (const Error& e) {
        return std::string("error: ") + e.what();
      } catch (const std::bad_alloc&) {
        return "out of memory";
      }
    });
    EXPECT_EQ(outcome, "");
  }
}

// Where cutting an RLE file at its end of bitmap would change what the bound
// on its area finds (2^20 + 128 pixels a byte of what follows the pixels'
// start), it is read whole, and taken as before.
TEST(TrailingBytes, AnRleFileBackedByItsPaddingIsReadWhole) {
  TempDir dir;
  // 65,280 x 255 in 8,672 bytes of stream, one pixel in 16 set by its runs.
  Bytes file = rle8(65280, 255, 16);
  const std::int64_t stream = std::int64_t(file.size()) - (14 + 40 + 1024);
  const std::int64_t area = std::int64_t(65280) * 255 - (1 << 20);
  ASSERT_GT(area, 128 * stream);
  file.resize(file.size() + std::size_t(area / 128), 0);
  writeBytes(dir.file("padded.bmp"), file);
  ConversionState state;
  RecordingUi ui;
  ASSERT_TRUE(importStripFile(state, dir.file("padded.bmp"), ui));
  EXPECT_EQ(state.strip.width(), 65280);
  EXPECT_EQ(state.strip.pixels().indexRow(254)[4079], 5);
}

}  // namespace
}  // namespace lk::hostile
