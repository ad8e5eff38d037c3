#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "core/fon.h"
#include "core/fontfile.h"
#include "tests/support/address_limit.h"
#include "tests/support/test_support.h"
#include "tests/core/testing.h"

namespace lk {
namespace {

using testing::distinctPalette;
using testing::fonBytes;

std::vector<std::uint8_t> withPalette(std::vector<std::uint8_t> bytes) {
  const Palette p = distinctPalette();
  for (const Rgb& c : p) bytes.insert(bytes.end(), {c.r, c.g, c.b});
  return bytes;
}

// Header and records followed by a palette block that starts with these bytes.
std::vector<std::uint8_t> paletteOf(std::vector<std::uint8_t> bytes, std::vector<std::uint8_t> start) {
  start.resize(768, 0);
  bytes.insert(bytes.end(), start.begin(), start.end());
  return bytes;
}

struct ReadCase {
  const char* name;
  std::vector<std::uint8_t> file;
  FontHeader header;
  std::vector<int> widths;
};

class FonRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FonRead, TakesTheRecordsWhoseWidthByteIsInTheFile) {
  const ReadCase& c = GetParam();
  const FonLayout font = readFon(c.file);
  EXPECT_EQ(font.header, c.header);
  std::vector<int> widths;
  for (const GlyphRecord& g : font.glyphs) widths.push_back(g.width);
  EXPECT_EQ(widths, c.widths);

  // From the file, reading its width bytes where they lie, the same.
  testing::TempDir dir;
  testing::writeBytes(dir.file("f.fon"), c.file);
  std::uint64_t size = 0;
  const FonLayout read = readFonFile(dir.file("f.fon"), &size);
  EXPECT_EQ(size, c.file.size());
  EXPECT_EQ(read.header, font.header);
  EXPECT_EQ(read.palette, font.palette);
  ASSERT_EQ(read.glyphs.size(), font.glyphs.size());
  for (std::size_t k = 0; k < font.glyphs.size(); ++k) {
    EXPECT_EQ(read.glyphs[k].width, font.glyphs[k].width);
    EXPECT_EQ(read.glyphs[k].pixels, font.glyphs[k].pixels);
  }
}

// The maximal font's layout, as `info` shows it, in far less memory than its
// 16.6 MB of pixels.
TEST(FonReadFile, TheMaximalFontsLayoutWithoutItsPixels) {
  if (!testing::kAddressLimit) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  std::vector<std::uint8_t> bytes{255, 255};
  for (int k = 0; k < 255; ++k) {
    bytes.push_back(std::uint8_t(255 - k % 3));
    bytes.resize(bytes.size() + std::size_t(255 - k % 3) * 255, std::uint8_t(k));
  }
  bytes = withPalette(bytes);
  testing::TempDir dir;
  testing::writeBytes(dir.file("max.fon"), bytes);
  const std::string outcome = testing::withinAddressSpace(std::size_t(4) << 20, [&]() -> std::string {
    try {
      const FonLayout font = readFonFile(dir.file("max.fon"));
      if (font.glyphs.size() != 255 || font.glyphs[254].width != 255 - 254 % 3) return "wrong layout";
      return font.palette == distinctPalette() ? "" : "wrong palette";
    } catch (const std::bad_alloc&) {
      return "out of memory";
    }
  });
  EXPECT_EQ(outcome, "");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FonRead,
    ::testing::Values(ReadCase{"WellFormed", withPalette({2, 2, 1, 5, 6, 2, 1, 2, 3, 4}), {2, 2}, {1, 2}},
                      ReadCase{"NoGlyphs", withPalette({0, 9}), {0, 9}, {}},
                      ReadCase{"WidthZeroIsOneByte", withPalette({2, 3, 0, 1, 7, 7, 7}), {2, 3}, {0, 1}},
                      ReadCase{"HeightZeroRecordsAreWidthBytes", withPalette({3, 0, 4, 5, 6}), {3, 0}, {4, 5, 6}},
                      // Records that run on into the palette read its bytes: width 2 from the
                      // palette's first byte, then width 0 from its fourth.
                      ReadCase{"RecordsRunIntoThePalette", paletteOf({3, 1, 1, 9}, {2, 0, 0, 0}), {3, 1}, {1, 2, 0}},
                      // Every palette byte is 255: three records of 255 fit, the next width byte
                      // lies past the end, and it and all later ones are dropped.
                      ReadCase{"CountLargerThanTheFile",
                               paletteOf({250, 1}, std::vector<std::uint8_t>(768, 255)),
                               {250, 1},
                               {255, 255, 255}},
                      ReadCase{"OneByteFile", {5}, {5, 0}, {}}, ReadCase{"EmptyFile", {}, {0, 0}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
  const char* name;
  std::vector<std::uint8_t> file;
  std::int64_t difference;
  bool recordsMissing;
};

class FonSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FonSize, ComparesTheFileWithWhatItsRecordsNeed) {
  const SizeCase& c = GetParam();
  const SizeCheck check = checkSize(readFon(c.file), c.file.size());
  EXPECT_EQ(check.difference, c.difference);
  EXPECT_EQ(check.recordsMissing, c.recordsMissing);
}

std::vector<std::uint8_t> text(const char* s) { return std::vector<std::uint8_t>(s, s + std::strlen(s)); }

INSTANTIATE_TEST_SUITE_P(
    Files, FonSize,
    ::testing::Values(SizeCase{"WellFormed", withPalette({2, 2, 1, 5, 6, 2, 1, 2, 3, 4}), 0, false},
                      SizeCase{"BytesBeforeThePalette", withPalette({1, 1, 1, 5, 9, 9}), 2, false},
                      // The palette's bytes are read as the records' pixels.
                      SizeCase{"CutInTheRecords", {1, 2, 3, 1, 2, 3}, 6 - (2 + 7 + 768), false},
                      // Three records of 255 fit; 247 width bytes lie past the end.
                      SizeCase{"CountLargerThanTheFile", paletteOf({250, 1}, std::vector<std::uint8_t>(768, 255)),
                               -(3 * 256 + 247), true},
                      // A README renamed .fon: 35 images 32 high, the first "R" (82)
                      // wide, the other 34 past the end.
                      SizeCase{"TextFile", text("# Read me"), 9 - (2 + 1 + 82 * 32 + 34 + 768), true},
                      SizeCase{"EmptyFile", {}, -770, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FonRead, PaletteIsTheLastBytesWhateverComesBefore) {
  std::vector<std::uint8_t> file = fonBytes(1, {{1, {3}}}, Palette{});
  file.insert(file.end() - 768, {9, 9, 9});  // stray bytes before the palette
  const Palette expected = distinctPalette();
  for (const Rgb& c : expected) file.insert(file.end(), {c.r, c.g, c.b});  // appended after it
  EXPECT_EQ(readFon(file).palette, expected);
}

TEST(FonRead, FileShorterThanAPaletteHasABlackOne) {
  const std::vector<std::uint8_t> file{1, 2, 2, 10, 20, 30, 40};
  const FonLayout font = readFon(file);
  EXPECT_EQ(font.palette, Palette{});
  ASSERT_EQ(font.glyphs.size(), 1u);
  EXPECT_EQ(font.glyphs[0].width, 2);
}

TEST(FonRead, AFontOfNoGlyphsIs770Bytes) { EXPECT_EQ(fonBytes(12, {}, distinctPalette()).size(), 770u); }

TEST(FonWriter, WritesHeaderRecordsAndPaletteBackToBack) {
  const Palette p = distinctPalette();
  FonWriter writer({2, 2}, 4);
  writer.addGlyph(0);
  std::uint8_t* g = writer.addGlyph(2);
  std::copy_n(std::vector<std::uint8_t>{1, 2, 3, 4}.begin(), 4, g);
  const std::vector<std::uint8_t> bytes = std::move(writer).finish(p);
  EXPECT_EQ(bytes, fonBytes(2, {{0, {}}, {2, {1, 2, 3, 4}}}, p));
}

// It takes the records its header and pixel count promised, no more, no fewer.
TEST(FonWriter, RefusesRecordsOtherThanItWasGiven) {
  FonWriter more({1, 2}, 4);
  more.addGlyph(2);
  EXPECT_THROW(more.addGlyph(1), std::logic_error);
  FonWriter fewer({2, 2}, 4);
  fewer.addGlyph(2);
  EXPECT_THROW(std::move(fewer).finish(distinctPalette()), std::logic_error);
}

// Records end by kRecordsLimit: a file cut there, with its palette and its true
// size, reads as the whole file does, however long it is.
TEST(FonRead, AFileCutWhereRecordsMustEndReadsAsTheWholeFile) {
  std::vector<std::uint8_t> file{255, 255};
  for (int k = 0; k < 255; ++k) {
    file.push_back(255);
    file.resize(file.size() + 255 * 255, std::uint8_t(k));
  }
  ASSERT_EQ(file.size(), kRecordsLimit);
  file.resize(file.size() + 5000, 77);  // bytes no record uses
  file = withPalette(file);
  const FonLayout whole = readFon(file);
  const FonLayout cut = readFon(FonFile{std::span(file).first(kRecordsLimit), std::span(file).last(768), file.size()});
  EXPECT_EQ(cut.header, whole.header);
  EXPECT_EQ(cut.palette, distinctPalette());
  ASSERT_EQ(cut.glyphs.size(), 255u);
  for (std::size_t k = 0; k < 255; ++k) {
    EXPECT_EQ(cut.glyphs[k].width, whole.glyphs[k].width);
    EXPECT_EQ(cut.glyphs[k].pixels, whole.glyphs[k].pixels);
  }
  EXPECT_EQ(checkSize(cut, file.size()).difference, 5000);
}

TEST(ByteSource, ShortReadsDeliverWhatThereIs) {
  const std::vector<std::uint8_t> bytes{1, 2, 3};
  ByteSource source{bytes, 1};
  Bitmap glyph = Bitmap::indexed(2, 2, Palette{}, 9);
  readGlyph(source, glyph);
  EXPECT_EQ(glyph.indexRow(0)[0], 2);
  EXPECT_EQ(glyph.indexRow(0)[1], 3);
  EXPECT_EQ(glyph.indexRow(1)[0], 9);  // not read, left as it was
}

}  // namespace
}  // namespace lk
