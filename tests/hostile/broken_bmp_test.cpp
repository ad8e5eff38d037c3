// Bitmaps the import must refuse, read from disk as the import reads them: each
// ends in its own message and leaves the whole conversion state as it was. RLE
// files that claim far more pixels than their stream sets are refused before
// their area is allocated.
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include <unistd.h>

#include "core/bmp.h"
#include "core/errors.h"
#include "core/fontfile.h"
#include "core/stripfile.h"
#include "tests/hostile/hostile.h"
#include "tests/support/address_limit.h"

namespace lk::hostile {
namespace {

// Bytes asked of operator new while a test counts them. Every allocation of
// this test program passes through here; only the code under test is counted.
std::atomic<bool> counting{false};
std::atomic<std::size_t> counted{0};

// A BMP without compression is read as far as its last row: one that a hole
// of gigabytes follows imports as the file without it, within a few
// megabytes of address space more.
TEST(LongBitmaps, APaddedBmpIsReadAsFarAsItsLastRow) {
  TempDir dir;
  Bitmap image = Bitmap::indexed(7, 5, testing::greys(), 3);
  image.indexRow(0)[6] = 200;  // the separator, top right
  const Bytes bmp = encodeBmp8(image);
  writeBytes(dir.file("strip.bmp"), bmp);
  writeBytes(dir.file("padded.bmp"), bmp);
  ASSERT_EQ(truncate(dir.file("padded.bmp").c_str(), off_t(3) << 30), 0) << std::strerror(errno);
  ConversionState expected;
  RecordingUi ui;
  ASSERT_TRUE(importStripFile(expected, dir.file("strip.bmp"), ui));
  EXPECT_EQ(testing::withinAddressSpace(std::size_t(64) << 20,
                                        [&] {
                                          ConversionState state;
                                          RecordingUi quiet;
                                          if (!importStripFile(state, dir.file("padded.bmp"), quiet))
                                            return std::string("refused");
                                          return testing::sameState(state, expected) ? std::string()
                                                                                     : std::string("another state");
                                        }),
            "");
}

}  // namespace
}  // namespace lk::hostile

// Kept out of line, so that the compiler pairs new with delete and not with
// the malloc and free inside.
[[gnu::noinline]] void* operator new(std::size_t n) {
  if (lk::hostile::counting) lk::hostile::counted += n;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace lk::hostile {
namespace {

using testing::put32;

// The bytes that `work` asks operator new for, and whether it ends in an Error.
struct Allocation {
  std::size_t bytes = 0;
  bool refused = false;
};

Allocation allocationOf(const std::function<void()>& work) {
  Allocation a;
  counted = 0;
  counting = true;
  try {
    work();
  } catch (const Error&) {
    a.refused = true;
  }
  counting = false;
  a.bytes = counted;
  return a;
}

// A picture as ImageMagick writes it: a PPM of w x h pixels in `colours` colours
// handed to `convert` with these options, written as this kind of BMP.
Bytes magick(const TempDir& dir, int w, int h, int colours, const std::string& options, const char* kind = "BMP3") {
  Bytes ppm;
  const std::string head = "P6 " + std::to_string(w) + " " + std::to_string(h) + " 255\n";
  ppm.assign(head.begin(), head.end());
  for (int i = 0; i < w * h; ++i) {
    const auto v = std::uint8_t(i % colours * 255 / std::max(colours - 1, 1));
    ppm.insert(ppm.end(), {v, std::uint8_t(255 - v), v});
  }
  writeBytes(dir.file("in.ppm"), ppm);
  const std::string command = "convert " + dir.file("in.ppm") + " " + options + " " + kind + ":" + dir.file("out.bmp");
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return readBytes(dir.file("out.bmp"));
}

Bytes cut(Bytes b, std::size_t keep) {
  b.resize(keep);
  return b;
}

// An 8-bit RLE file of w x h pixels whose stream is `stream`, padded with zeros
// to `streamBytes`: bytes after the end of the bitmap that no reader looks at.
Bytes rleFile(std::int32_t w, std::int32_t h, Bytes stream, std::size_t streamBytes) {
  stream.resize(std::max(stream.size(), streamBytes), 0);
  Bytes b(14 + 40 + 1024, 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 2, std::uint32_t(b.size() + stream.size()));
  put32(b, 10, std::uint32_t(b.size()));
  put32(b, 14, 40);
  put32(b, 18, std::uint32_t(w));
  put32(b, 22, std::uint32_t(h));
  b[26] = 1;
  b[28] = 8;
  b[30] = 1;  // RLE8
  put32(b, 34, std::uint32_t(stream.size()));
  for (int i = 0; i < 256; ++i) b[54 + 4 * i] = std::uint8_t(i);
  b.insert(b.end(), stream.begin(), stream.end());
  return b;
}

// Runs of 255 pixels of index 7 that set n pixels of the bottom row, then the end.
Bytes runsSetting(int n) {
  Bytes s;
  for (; n > 0; n -= 255) s.insert(s.end(), {std::uint8_t(std::min(n, 255)), 7});
  s.insert(s.end(), {0, 1});
  return s;
}

// RLE files whose streams claim an area that their runs do not set. The 124 KB
// one in the fixtures is only "end of bitmap", claiming 2^24 pixels in one row:
// the import took it in as 16 MB of index 0 and the scan made 2^24 widths of
// it. The others: the most that the stream's length allowed before (2^20 + 128
// pixels a byte), in 1 MB; and real runs too few for the area.
Bytes bombOf124Kb(const TempDir&) {
  return readBytes(std::string(LK_HOSTILE_FIXTURES) + "/rle8-end-of-bitmap-claiming-2p24-pixels.bmp");
}
Bytes bombOf1Mb(const TempDir&) {
  const std::size_t stream = (1u << 20) - 14 - 40 - 1024;
  return rleFile(std::int32_t((1 << 20) + 128 * stream), 1, {0, 1}, stream);
}
// 2^24 pixels in 255 rows, a row of 65536 set: one in 240 of those past the free 2^20.
Bytes runsSetTooFew(const TempDir&) { return rleFile(65794, 255, runsSetting(1 << 16), 1 << 17); }
// The first two claim more columns than a font's strip can have, which the
// import now refuses from the header; this one claims the largest strip a font
// can be in 124 KB of stream that sets nothing, and reaches the decoder.
Bytes bombOfAFontsSize(const TempDir&) { return rleFile(65280, 255, {0, 1}, 124 << 10); }

// A font in the state, a separator chosen, then an import: what it must say.
struct Refusal {
  const char* name;
  std::function<Bytes(const TempDir&)> file;
  std::string message;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusedImports : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedImports, SayWhyAndChangeNothing) {
  const Refusal& c = GetParam();
  TempDir dir;
  const Bytes bytes = c.file(dir);
  writeBytes(dir.file("import.bmp"), bytes);

  ConversionState state;
  Bytes font{2, 2, 1, 5, 6, 2, 1, 2, 3, 4};
  for (int i = 0; i < 256; ++i) font.insert(font.end(), {std::uint8_t(i), 9, std::uint8_t(255 - i)});
  loadFont(state, font);
  state.separator = {1, 2, 3};
  const ConversionState before = state;

  RecordingUi ui;
  std::string said;
  try {
    EXPECT_FALSE(importStripFile(state, dir.file("import.bmp"), ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    said = ui.messages[0];
  } catch (const Error& e) {
    said = e.what();
    EXPECT_TRUE(ui.messages.empty());
  }
  EXPECT_EQ(said, c.message);
  expectIdentical(state, before);
}

const std::string kNotValid = "Bitmap image is not valid";
const std::string kNot8Bit = messages::not8Bit;

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedImports,
    ::testing::Values(
        Refusal{"NotABitmap", [](const TempDir&) { return Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}; }, kNotValid},
        Refusal{"FourBits", [](const TempDir& d) { return magick(d, 7, 3, 16, "-type Palette -compress None"); },
                kNot8Bit},
        Refusal{"TrueColour", [](const TempDir& d) { return magick(d, 7, 3, 200, "-type TrueColor"); }, kNot8Bit},
        Refusal{"TallerThan255",
                [](const TempDir& d) { return magick(d, 2, 256, 256, "-type Palette -compress None"); },
                messages::tooHigh(256)},
        // An RLE file that sets its pixels is read whole, and then is too high.
        Refusal{"Rle8TallerThan255",
                [](const TempDir& d) { return magick(d, 3, 300, 256, "-type Palette -compress RLE"); },
                messages::tooHigh(300)},
        Refusal{"Rle8BombOf124Kb", bombOf124Kb, messages::tooWide(1 << 24)},
        Refusal{"Rle8BombOf1Mb", bombOf1Mb, messages::tooWide((1 << 20) + 128 * ((1 << 20) - 14 - 40 - 1024))},
        Refusal{"Rle8RunsSetTooFew", runsSetTooFew, messages::tooWide(65794)},
        Refusal{"Rle8BombOfAFontsSize", bombOfAFontsSize, kNotValid},
        // Real RLE8 files, cut short.
        Refusal{"Rle8CutInItsStream",
                [](const TempDir& d) {
                  const Bytes b = magick(d, 9, 4, 256, "-type Palette -compress RLE");
                  return cut(b, b.size() - 5);
                },
                kNotValid},
        // Cut inside the last end of line: one byte of it is left over. (Cut
        // after it, the stream is whole: the end-of-bitmap marker may be missing.)
        Refusal{"Rle8CutInItsLastEndOfLine",
                [](const TempDir& d) {
                  const Bytes b = magick(d, 9, 4, 256, "-type Palette -compress RLE");
                  return cut(b, b.size() - 3);
                },
                kNotValid},
        // An 8-bit file that claims far more rows than it has.
        Refusal{"Uncompressed8BitWithHugeHeight",
                [](const TempDir& d) {
                  Bytes b = magick(d, 9, 4, 256, "-type Palette -compress None");
                  put32(b, 22, 0x7FFFFFFF);
                  return b;
                },
                kNotValid}),
    [](const auto& info) { return std::string(info.param.name); });

// The refusal comes before the claimed area is allocated: the decoder asks for
// almost nothing, the import for little more than the file.
TEST(RefusedImports, RleBombsAllocateNotTheirArea) {
  TempDir dir;
  for (const auto& bomb : {bombOf124Kb, bombOf1Mb, runsSetTooFew, bombOfAFontsSize}) {
    const Bytes file = bomb(dir);
    writeBytes(dir.file("bomb.bmp"), file);
    const Allocation decoding = allocationOf([&] { decodeBmp(file); });
    EXPECT_TRUE(decoding.refused);
    EXPECT_LT(decoding.bytes, 4096u);
    ConversionState state;
    RecordingUi ui;
    bool taken = false;
    const Allocation importing = allocationOf([&] { taken = importStripFile(state, dir.file("bomb.bmp"), ui); });
    EXPECT_TRUE(importing.refused || !taken);
    EXPECT_LT(importing.bytes, file.size() + 65536);
  }
  // The count sees a decoded image: one in 16 of the pixels past the free
  // 2^20 set, 2^20 + 2^16 in all.
  const Allocation backed = allocationOf([] { decodeBmp(rleFile(1 << 16, 17, runsSetting(1 << 12), 1 << 13)); });
  EXPECT_FALSE(backed.refused);
  EXPECT_GE(backed.bytes, std::size_t(17) << 16);
}

TEST(RefusedImports, MissingFileOrFolderCannotBeOpened) {
  TempDir dir;
  fs::create_directories(dir.file("folder.bmp"));
  for (const std::string& path : {dir.file("missing.bmp"), dir.file("folder.bmp")}) {
    ConversionState state;
    const ConversionState before = state;
    RecordingUi ui;
    try {
      importStripFile(state, path, ui);
      ADD_FAILURE() << path;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
    }
    expectIdentical(state, before);
  }
}

}  // namespace
}  // namespace lk::hostile
