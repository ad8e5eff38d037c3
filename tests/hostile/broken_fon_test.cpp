// Broken .fon files, opened from disk: none fails, each loads by the format's
// rules (the header is trusted, the palette is the last 768 bytes, records are
// taken while their width byte lies inside the file).
#include <optional>

#include <fcntl.h>

#include "core/errors.h"
#include "core/files.h"
#include "core/fontfile.h"
#include "tests/hostile/hostile.h"

namespace lk::hostile {
namespace {

Bytes greyPalette() {
  Bytes p;
  for (const Rgb& c : testing::greys()) p.insert(p.end(), {c.r, c.g, c.b});
  return p;
}

Bytes join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A palette block that starts with these bytes and is zero after them.
Bytes paletteStarting(Bytes start) {
  start.resize(768, 0);
  return start;
}

struct Probe {
  int x, y;
  Rgb colour;
};

struct BrokenFont {
  const char* name;
  Bytes file;
  FontHeader header;
  std::vector<int> widths;
  int stripWidth, stripHeight;
  std::optional<Probe> probe = std::nullopt;
};

void PrintTo(const BrokenFont& c, std::ostream* os) { *os << c.name; }

class BrokenFonts : public ::testing::TestWithParam<BrokenFont> {};

TEST_P(BrokenFonts, LoadByTheFormatsRules) {
  const BrokenFont& c = GetParam();
  TempDir dir;
  writeBytes(dir.file("broken.fon"), c.file);
  ConversionState state;
  state.separator = {1, 2, 3};
  loadFontFile(state, dir.file("broken.fon"));

  EXPECT_EQ(state.header, c.header);
  EXPECT_EQ(state.caption,
            "images : " + std::to_string(c.header.count) + " height : " + std::to_string(c.header.height) + " pixels");
  EXPECT_EQ(state.widths, c.widths);
  EXPECT_EQ(state.strip.width(), c.stripWidth);
  EXPECT_EQ(state.strip.height(), c.stripHeight);
  // A file too short for a palette has a black one; otherwise it is the tail.
  Palette palette{};
  if (c.file.size() >= 768) {
    const std::uint8_t* p = c.file.data() + c.file.size() - 768;
    for (int i = 0; i < 256; ++i) palette[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
  }
  EXPECT_EQ(state.fontPalette, palette);
  EXPECT_EQ(state.paletteStrip, palette);
  EXPECT_EQ(state.separator, (Rgb{1, 2, 3}));
  if (c.stripWidth > 0 && c.stripHeight > 0) {
    EXPECT_EQ(state.strip.colour(c.stripWidth - 1, c.stripHeight - 1), kFuchsia);
  }
  if (c.probe) {
    EXPECT_EQ(state.strip.colour(c.probe->x, c.probe->y), c.probe->colour);
  }
}

const Bytes kWellFormed = join({2, 2, 1, 5, 6, 2, 1, 2, 3, 4}, greyPalette());

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFonts,
    ::testing::Values(
        BrokenFont{"Empty", {}, {0, 0}, {}, 0, 0}, BrokenFont{"OneByte", {7}, {7, 0}, {}, 0, 0},
        BrokenFont{"TwoBytes", {3, 9}, {3, 9}, {}, 0, 9},
        // Two records, then the third width byte would lie at the end of the file.
        BrokenFont{"ShortOfAPalette", {3, 2, 1, 5, 6, 2, 1, 2, 3, 4}, {3, 2}, {1, 2}, 5, 2},
        BrokenFont{"CountPastTheRecords", {255, 1, 0, 4, 0}, {255, 1}, {0, 4}, 6, 1},
        // Rows past the end of the file: the record keeps its width, and the
        // pixels that are missing read as entry 0 of the (black) palette.
        BrokenFont{"WidthPastTheEnd", {1, 3, 200, 1, 2}, {1, 3}, {200}, 201, 3, Probe{199, 2, {0, 0, 0}}},
        BrokenFont{"LargestRecordPastTheEnd",
                   join({1, 255, 255}, greyPalette()),
                   {1, 255},
                   {255},
                   256,
                   255,
                   Probe{254, 254, {0, 0, 0}}},
        BrokenFont{"EverythingAtItsLargest", {255, 255, 255, 8}, {255, 255}, {255}, 256, 255, Probe{0, 0, {0, 0, 0}}},
        // Records that run on into the palette read its bytes: width 2 with the
        // pixels 5 and 6, then width 0 twice from the zeros after them.
        BrokenFont{"RecordsIntoThePalette",
                   join({4, 1, 1, 9}, paletteStarting({2, 5, 6, 0})),
                   {4, 1},
                   {1, 2, 0, 0},
                   7,
                   1},
        // Here the record's pixels 0 and 1 are palette bytes too; entry 1 is 9,9,9.
        BrokenFont{"RecordsIntoThePaletteShowItsColours",
                   join({2, 1, 1, 9}, paletteStarting({2, 0, 1, 9, 9, 9})),
                   {2, 1},
                   {1, 2},
                   5,
                   1,
                   Probe{3, 0, {9, 9, 9}}},
        // The count is honoured as long as width bytes last: the zeros of the
        // palette give records of width 0 up to the 200th.
        BrokenFont{
            "CountRunsOnThroughThePalette",
            join({200, 1, 2, 7, 7, 1, 7}, Bytes(768, 0)),
            {200, 1},
            [] {
              std::vector<int> w{2, 1};
              w.resize(200, 0);
              return w;
            }(),
            203,
            1},
        // The palette is the last 768 bytes, shifted by the bytes after it.
        BrokenFont{"AppendedBytes", join(kWellFormed, {100, 100, 100}), {2, 2}, {1, 2}, 5, 2, Probe{0, 0, {6, 6, 6}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A maximal font's records (255 of 255 x 255, each glyph its own pattern), cut
// or lengthened to `size` bytes with the grey palette as its last 768.
Bytes longFont(std::size_t size) {
  Bytes file{255, 255};
  for (int k = 0; k < 255; ++k) {
    file.push_back(255);
    for (int i = 0; i < 255 * 255; ++i) file.push_back(std::uint8_t((i * 7 + k) % 251));
  }
  file.resize(size - 768, 3);
  return join(file, greyPalette());
}

// Files around the length past which no record reaches load from their first
// bytes and their palette alone, as they would whole.
TEST(LongFonts, LoadFromTheirRecordsAndTheirLastBytes) {
  TempDir dir;
  for (const std::size_t size : {kRecordsLimit - 1, kRecordsLimit, kRecordsLimit + 1, kRecordsLimit + 767,
                                 kRecordsLimit + 768, kRecordsLimit + 769, kRecordsLimit + 100000}) {
    const Bytes file = longFont(size);
    writeBytes(dir.file("long.fon"), file);
    ConversionState fromDisk, fromBytes;
    loadFontFile(fromDisk, dir.file("long.fon"));
    loadFont(fromBytes, file);
    expectIdentical(fromDisk, fromBytes);
    EXPECT_EQ(fromDisk.widths.size(), 255u) << size;
  }
}

// A file of 3 GB, all of it a hole but its records and its palette, is read in
// those parts only; its size line still sees the whole file.
TEST(LongFonts, AFileOfGigabytesIsReadInItsFirstAndLastBytes) {
  TempDir dir;
  const std::uint64_t size = std::uint64_t(3) << 30;
  Bytes records = longFont(kRecordsLimit + 768);
  records.resize(kRecordsLimit);
  writeBytes(dir.file("huge.fon"), records);
  const int fd = open(dir.file("huge.fon").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, off_t(size)), 0) << std::strerror(errno);
  const Bytes palette = greyPalette();
  ASSERT_EQ(pwrite(fd, palette.data(), palette.size(), off_t(size - 768)), ssize_t(palette.size()));
  close(fd);

  const FileBytes file(dir.file("huge.fon"), kRecordsLimit, kPaletteBytes);
  EXPECT_EQ(file.bytes().size(), kRecordsLimit);
  EXPECT_EQ(file.size(), size);
  EXPECT_EQ(Bytes(file.tail().begin(), file.tail().end()), palette);
  const FonFile fon{file.bytes(), file.tail(), file.size()};
  EXPECT_EQ(checkSize(readFon(fon), std::size_t(fon.size)).difference, std::int64_t(size - kRecordsLimit - 768));

  ConversionState fromDisk, expected;
  loadFontFile(fromDisk, dir.file("huge.fon"));
  loadFont(expected, join(records, palette));
  expectIdentical(fromDisk, expected);
}

}  // namespace
}  // namespace lk::hostile
