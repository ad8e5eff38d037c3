// The PNG codec against real third-party programs (Pillow and ImageMagick read
// what we write, we read what they write, index by index), against files built
// chunk by chunk, and against broken files, which must be refused without
// allocating what their headers claim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include <zlib.h>

#include "core/bmp.h"
#include "core/errors.h"
#include "core/png.h"
#include "tests/support/png_builder.h"
#include "tests/support/address_limit.h"
#include "tests/support/test_support.h"
#include "tests/support/third_party.h"

namespace lk {
namespace {

using testing::Bytes;
using testing::coloursOf;
using testing::magickRgb;
using testing::pillowRead;
using testing::paletteBytes;
using testing::PillowView;
using testing::readBytes;
using testing::commandOutput;
using testing::sameBitmap;
using testing::TempDir;
using testing::writeBytes;
using namespace testing::png;

// ---- Helpers ----

// Pillow's reading of a palette file as the decoder must give it: its indices
// and its palette, black past a short PLTE.
void expectAsPillowReadsIt(const DecodedPng& decoded, const std::string& path) {
  const PillowView pillow = pillowRead(path);
  ASSERT_EQ(pillow.mode, "P");
  Bytes palette = pillow.palette;
  palette.resize(768, 0);
  ASSERT_TRUE(decoded.image.isIndexed());
  EXPECT_EQ(decoded.image.width(), pillow.width);
  EXPECT_EQ(decoded.image.height(), pillow.height);
  EXPECT_EQ(paletteBytes(decoded.image.palette()), palette);
  EXPECT_EQ(indicesOf(decoded.image), pillow.pixels);
}

// How a refused file must end: "Bitmap image is not valid", whatever memory
// there is. Empty when it does.
std::string refusal(const Bytes& file) {
  try {
    const DecodedPng decoded = decodePng(file);
    return "accepted as " + std::to_string(decoded.image.width()) + " x " + std::to_string(decoded.image.height());
  } catch (const Error& e) {
    return std::string(e.what()) == "Bitmap image is not valid" ? "" : std::string("error: ") + e.what();
  } catch (const std::bad_alloc&) {
    return "out of memory";
  }
}

// What decodePngRows hands over, kept as a picture (or, for files refused in
// a small address space, only counted); a row out of its turn, twice or before
// begin is a fault of its own.
struct KeptRows final : PictureRows {
  explicit KeptRows(bool keep = true) : keep(keep) {}
  const bool keep;
  Bitmap image;
  int height = 0;
  bool indexed = false;
  int next = -1;  // the row due; -1 before begin
  std::string fault;

  bool begin(int width, int h, const Palette* palette) override {
    if (next != -1) fault = "begun twice";
    indexed = palette != nullptr;
    height = h;
    if (keep) image = indexed ? Bitmap::indexed(width, h, *palette) : Bitmap::rgb(width, h, {});
    next = 0;
    return true;
  }
  void indexRow(int y, const std::uint8_t* indices) override {
    if (take(y, true) && keep) std::copy_n(indices, image.width(), image.indexRow(y));
  }
  void rgbRow(int y, const Rgb* colours) override {
    if (take(y, false) && keep) std::copy_n(colours, image.width(), image.rgbRow(y));
  }

 private:
  bool take(int y, bool asIndices) {
    if (y != next || asIndices != indexed || y >= height) {
      fault = "row " + std::to_string(y) + " out of turn or of the wrong kind";
      return false;
    }
    ++next;
    return true;
  }
};

// The same end for the file read row by row, the rows kept as they come.
std::string rowsRefusal(const Bytes& file) {
  try {
    KeptRows rows(false);
    decodePngRows(file, rows);
    return "accepted, " + std::to_string(rows.next) + " rows";
  } catch (const Error& e) {
    return std::string(e.what()) == "Bitmap image is not valid" ? "" : std::string("error: ") + e.what();
  } catch (const std::bad_alloc&) {
    return "out of memory";
  }
}

// Room for the decoder's work on the small files refused here, and far less
// than any of them claims.
constexpr std::size_t kRoom = std::size_t(64) << 20;

// Every file refused, each in a child process that may map only kRoom more.
std::string refusedWithinRoom(const std::vector<Bytes>& files,
                              const std::function<std::string(const Bytes&)>& refuse = refusal) {
  return testing::withinAddressSpace(kRoom, [&] {
    for (std::size_t i = 0; i < files.size(); ++i)
      if (std::string why = refuse(files[i]); !why.empty()) return "file " + std::to_string(i) + ": " + why;
    return std::string();
  });
}

Bytes edited(Chunks chunks, const std::function<void(Chunks&)>& edit) {
  edit(chunks);
  return file(chunks);
}

// The small file the malformed ones are made from: 8-bit palette, 5 x 3, a
// PLTE of 16 entries.
const Picture kSmall = picture(5, 3, 8, PngColour::Palette);

Bytes small(const std::function<void(Chunks&)>& edit) { return edited(chunksOf(kSmall), edit); }

Chunk& find(Chunks& c, const std::string& type) {
  for (Chunk& chunk : c)
    if (chunk.type == type) return chunk;
  throw std::logic_error("no " + type);
}
std::size_t indexOf(const Chunks& c, const std::string& type) {
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i].type == type) return i;
  throw std::logic_error("no " + type);
}
void insertBefore(Chunks& c, const std::string& type, Chunk chunk) {
  c.insert(c.begin() + std::ptrdiff_t(indexOf(c, type)), std::move(chunk));
}

// The file with one byte of the named chunk's CRC changed.
Bytes crcBroken(const Bytes& f, const std::string& type) {
  Bytes out = f;
  for (std::size_t at = 8; at + 12 <= out.size();) {
    const std::uint32_t length = std::uint32_t(out[at]) << 24 | out[at + 1] << 16 | out[at + 2] << 8 | out[at + 3];
    if (std::memcmp(out.data() + at + 4, type.data(), 4) == 0) {
      out[at + 8 + length + 3] ^= 0x01;
      return out;
    }
    at += 12 + length;
  }
  throw std::logic_error("no " + type);
}

// ---- Files we write, read by the tools and by us ----

struct Size {
  const char* name;
  int width, height;
};
void PrintTo(const Size& c, std::ostream* os) { *os << c.name; }

class OurFiles : public ::testing::TestWithParam<Size> {};

TEST_P(OurFiles, PaletteFileKeepsSizeIndicesAndPalette) {
  LK_SKIP_WITHOUT_THIRD_PARTY();
  const Size s = GetParam();
  const Bitmap image = indexedPicture(s.width, s.height);
  const Bytes png = encodePng8(image);
  TempDir dir;
  const std::string path = dir.file("ours.png");
  writeBytes(path, png);

  const PillowView pillow = pillowRead(path);
  EXPECT_EQ(pillow.mode, "P");
  EXPECT_EQ(pillow.width, s.width);
  EXPECT_EQ(pillow.height, s.height);
  EXPECT_EQ(pillow.palette, paletteBytes(image.palette()));
  EXPECT_EQ(pillow.pixels, indicesOf(image));
  // ImageMagick tells colours, not indices; the colours are all different.
  EXPECT_EQ(magickRgb(path), coloursOf(image));

  const DecodedPng back = decodePng(png);
  EXPECT_EQ(back.colour, PngColour::Palette);
  EXPECT_EQ(back.bitDepth, 8);
  EXPECT_TRUE(sameBitmap(back.image, image));
}

TEST_P(OurFiles, RowsAreAskedForTopFirstAndGiveTheSameFile) {
  const Size s = GetParam();
  const Bitmap image = indexedPicture(s.width, s.height);
  std::vector<int> asked;
  const Bytes png = encodePng8(s.width, s.height, image.palette(), [&](int y, std::uint8_t* row) {
    asked.push_back(y);
    std::memcpy(row, image.indexRow(y), std::size_t(s.width));
  });
  std::vector<int> topFirst(std::size_t(s.height));
  for (int y = 0; y < s.height; ++y) topFirst[std::size_t(y)] = y;
  EXPECT_EQ(asked, topFirst);
  EXPECT_EQ(png, encodePng8(image));
}

// One pixel, odd widths, the tallest strip and a wide one.
INSTANTIATE_TEST_SUITE_P(Sizes, OurFiles,
                         ::testing::Values(Size{"OnePixel", 1, 1}, Size{"Odd", 37, 11}, Size{"Tallest", 6, 255},
                                           Size{"Wide", 3001, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OurFiles, EncodingRefusesWhatIsNoPaletteImage) {
  EXPECT_THROW(encodePng8(Bitmap::rgb(2, 2, {})), std::invalid_argument);
  EXPECT_THROW(encodePng8(Bitmap::indexed(0, 3, paletteOf(256))), std::length_error);
}

// ---- Files the tools write, read by us ----

struct ToolCase {
  const char* name;
  const char* command;  // {make}: Pillow's maker, arguments after the output name; {png}: the source as a PNG
  int colours;          // of the source picture
  PngColour colour;     // what the tool must have written
  int depth;
  bool interlaced;
};
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class ToolFiles : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolFiles, ReadWithTheirIndicesOrColours) {
  LK_SKIP_WITHOUT_THIRD_PARTY();
  const ToolCase& c = GetParam();
  TempDir dir;
  const Bitmap source = indexedPicture(37, 11, c.colours);
  writeBytes(dir.file("src.idx"), indicesOf(source));
  Bytes palette = paletteBytes(source.palette());
  palette.resize(std::size_t(c.colours) * 3);
  writeBytes(dir.file("src.pal"), palette);
  const std::string make = testing::kPillow + " make 37 11 " + dir.file("src.idx") + " " + dir.file("src.pal");
  commandOutput(make + " " + dir.file("src.png"));
  const std::string path = dir.file("tool.png");
  std::string command = testing::replaceAll(c.command, "{png}", dir.file("src.png"));
  command = testing::replaceAll(command, "{make}", make);
  commandOutput(testing::replaceAll(command, "{out}", path));

  const DecodedPng decoded = decodePng(readBytes(path));
  ASSERT_EQ(decoded.colour, c.colour);
  ASSERT_EQ(decoded.bitDepth, c.depth);
  EXPECT_EQ(readBytes(path)[28], c.interlaced ? 1 : 0);
  ASSERT_EQ(decoded.image.width(), 37);
  ASSERT_EQ(decoded.image.height(), 11);
  if (decoded.palette()) {
    // The tool's own indices, as Pillow reads them from the file it wrote.
    expectAsPillowReadsIt(decoded, path);
  } else {
    EXPECT_FALSE(decoded.image.isIndexed());
    EXPECT_EQ(coloursOf(decoded.image), magickRgb(path));
  }
  // Grey files hold the source's colours only as greys.
  if (c.colour != PngColour::Grey && c.colour != PngColour::GreyAlpha) {
    EXPECT_EQ(coloursOf(decoded.image), coloursOf(source));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, ToolFiles,
    ::testing::Values(
        ToolCase{"PillowOneBit", "{make} {out} P 1", 2, PngColour::Palette, 1, false},
        ToolCase{"PillowTwoBits", "{make} {out} P 2", 4, PngColour::Palette, 2, false},
        ToolCase{"PillowFourBits", "{make} {out} P 4", 16, PngColour::Palette, 4, false},
        ToolCase{"PillowEightBits", "{make} {out}", 256, PngColour::Palette, 8, false},
        ToolCase{"MagickPng8", "convert {png} PNG8:{out}", 256, PngColour::Palette, 8, false},
        ToolCase{"MagickPng8Interlaced", "convert {png} -interlace PNG PNG8:{out}", 256, PngColour::Palette, 8, true},
        ToolCase{"MagickPng8ShortPlte", "convert {png} PNG8:{out}", 16, PngColour::Palette, 8, false},
        ToolCase{"PillowGrey", "{make} {out} L", 256, PngColour::Grey, 8, false},
        ToolCase{"PillowGreyAlpha", "{make} {out} LA", 256, PngColour::GreyAlpha, 8, false},
        ToolCase{"PillowRgb", "{make} {out} RGB", 256, PngColour::Rgb, 8, false},
        ToolCase{"PillowRgba", "{make} {out} RGBA", 256, PngColour::Rgba, 8, false},
        ToolCase{"MagickRgbInterlaced", "convert {png} -interlace PNG PNG24:{out}", 256, PngColour::Rgb, 8, true},
        // Greys of 8 bits widened, so that every way of cutting them back agrees.
        ToolCase{"MagickGreySixteenBits",
                 "{make} {out}.grey.png L && convert {out}.grey.png -depth 16 -define png:bit-depth=16 PNG:{out}", 256,
                 PngColour::Grey, 16, false},
        ToolCase{"MagickRgbSixteenBits", "convert {png} -depth 16 PNG48:{out}", 256, PngColour::Rgb, 16, false},
        ToolCase{"MagickRgbaSixteenBits", "convert {png} -alpha on -depth 16 PNG64:{out}", 256, PngColour::Rgba, 16,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Files built by hand ----

struct Crafted {
  const char* name;
  Picture picture;
  std::function<void(Chunks&)> edit = [](Chunks&) {};
};
void PrintTo(const Crafted& c, std::ostream* os) { *os << c.name; }

class CraftedFiles : public ::testing::TestWithParam<Crafted> {};

TEST_P(CraftedFiles, Decoded) {
  LK_SKIP_WITHOUT_THIRD_PARTY();
  const Crafted& c = GetParam();
  const Bytes png = edited(chunksOf(c.picture), c.edit);
  const DecodedPng decoded = decodePng(png);
  EXPECT_EQ(decoded.colour, c.picture.colour);
  EXPECT_EQ(decoded.bitDepth, c.picture.depth);
  EXPECT_TRUE(sameBitmap(decoded.image, expected(c.picture)));
  if (c.picture.colour == PngColour::Palette) {
    // The files are as Pillow reads them too.
    TempDir dir;
    writeBytes(dir.file("crafted.png"), png);
    expectAsPillowReadsIt(decoded, dir.file("crafted.png"));
  }
}

// Row by row, each row once and in turn, the same picture as the whole decode.
TEST_P(CraftedFiles, RowByRowTheSame) {
  const Crafted& c = GetParam();
  const Bytes png = edited(chunksOf(c.picture), c.edit);
  KeptRows rows;
  decodePngRows(png, rows);
  EXPECT_EQ(rows.fault, "");
  EXPECT_EQ(rows.next, rows.image.height());
  EXPECT_TRUE(sameBitmap(rows.image, decodePng(png).image));
}

// A begin that declines the picture gets no row, interlaced or not.
TEST(RowByRow, NoRowAfterBeginDeclines) {
  struct Declining final : PictureRows {
    int rows = 0;
    bool begin(int, int, const Palette*) override { return false; }
    void indexRow(int, const std::uint8_t*) override { ++rows; }
    void rgbRow(int, const Rgb*) override { ++rows; }
  };
  for (const int interlace : {0, 1}) {
    SCOPED_TRACE(interlace);
    Declining rows;
    decodePngRows(file(chunksOf(picture(6, 5, 8, PngColour::Rgb, interlace))), rows);
    EXPECT_EQ(rows.rows, 0);
  }
}

// The image data split into IDAT chunks of at most n bytes, an empty one among them.
std::function<void(Chunks&)> idatsOf(std::size_t n) {
  return [n](Chunks& c) {
    const std::size_t at = indexOf(c, "IDAT");
    const Bytes data = c[at].data;
    c.erase(c.begin() + std::ptrdiff_t(at));
    Chunks parts{{"IDAT", {}}};
    for (std::size_t i = 0; i < data.size(); i += n)
      parts.push_back({"IDAT", Bytes(data.begin() + std::ptrdiff_t(i),
                                     data.begin() + std::ptrdiff_t(std::min(i + n, data.size())))});
    c.insert(c.begin() + std::ptrdiff_t(at), parts.begin(), parts.end());
  };
}

const Chunk kText{"tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'}};
const Chunk kPrivate{"prVt", {1, 2, 3}};

INSTANTIATE_TEST_SUITE_P(Cases, CraftedFiles,
                         ::
                             testing::
                                 Values(
                                     // Widths that leave bits over in the last byte of a row.
                                     Crafted{"PaletteOneBit", picture(13, 3, 1, PngColour::Palette, 0, 2)},
                                     Crafted{"PaletteTwoBits", picture(7, 4, 2, PngColour::Palette, 0, 4)},
                                     Crafted{"PaletteFourBits", picture(9, 2, 4, PngColour::Palette, 0, 16)},
                                     Crafted{"PaletteEightBits", picture(6, 5, 8, PngColour::Palette, 0, 256)},
                                     Crafted{"PaletteOneBitInterlaced", picture(13, 11, 1, PngColour::Palette, 1, 2)},
                                     Crafted{"PaletteTwoBitsInterlaced", picture(10, 9, 2, PngColour::Palette, 1, 4)},
                                     Crafted{"PaletteFourBitsInterlaced", picture(11, 7, 4, PngColour::Palette, 1, 16)},
                                     Crafted{"PaletteEightBitsInterlaced",
                                             picture(9, 10, 8, PngColour::Palette, 1, 200)},
                                     // Pictures smaller than the first passes of Adam7.
                                     Crafted{"InterlacedOnePixel", picture(1, 1, 4, PngColour::Palette, 1, 16)},
                                     Crafted{"InterlacedOneColumn", picture(1, 6, 8, PngColour::Palette, 1, 16)},
                                     // Indices past the PLTE are kept; their colour is black.
                                     Crafted{"IndicesPastShortPlte",
                                             [] {
                                               Picture p = picture(6, 3, 8, PngColour::Palette, 0, 16);
                                               p.entries = 5;
                                               return p;
                                             }()},
                                     // What the image does not need is not looked at, even where the
                                     // format forbids it.
                                     Crafted{"TransparencyIgnored", kSmall,
                                             [](Chunks& c) {
                                               insertBefore(c, "IDAT", {"tRNS", {0, 128, 255}});
                                             }},
                                     Crafted{"TransparencyLongerThanPaletteIgnored", kSmall,
                                             [](Chunks& c) {
                                               insertBefore(c, "IDAT", {"tRNS", Bytes(17, 255)});
                                             }},
                                     Crafted{"TransparencyBeforePaletteIgnored", kSmall,
                                             [](Chunks& c) {
                                               insertBefore(c, "PLTE", {"tRNS", {0}});
                                             }},
                                     Crafted{"TransparencyInGreyAlphaFileIgnored",
                                             picture(5, 3, 8, PngColour::GreyAlpha),
                                             [](Chunks& c) {
                                               insertBefore(c, "IDAT", {"tRNS", {0, 0}});
                                             }},
                                     Crafted{"PaletteInGreyFileIgnored", picture(5, 3, 8, PngColour::Grey),
                                             [](Chunks& c) {
                                               insertBefore(c, "IDAT", {"PLTE", plte(16)});
                                             }},
                                     // The chunks' CRCs hold; only the stream's own ending is off.
                                     Crafted{"ZlibChecksumMissing", kSmall,
                                             [](Chunks& c) {
                                               find(c, "IDAT").data.resize(find(c, "IDAT").data.size() - 4);
                                             }},
                                     Crafted{"ImageDataLong", kSmall,
                                             [](Chunks& c) {
                                               Bytes raw = scanlines(kSmall);
                                               raw.insert(raw.end(), 9, 0);
                                               find(c, "IDAT").data = zlibStored(raw);
                                             }},
                                     Crafted{"SplitImageData", picture(20, 9, 8, PngColour::Palette), idatsOf(7)},
                                     Crafted{"ChunksBeforeAndAfterImage", kSmall,
                                             [](Chunks& c) {
                                               insertBefore(c, "PLTE", kText);
                                               insertBefore(c, "IDAT", kPrivate);
                                               insertBefore(c, "IEND", kText);
                                               insertBefore(c, "IEND", kPrivate);
                                             }},
                                     Crafted{"BytesAfterEnd", kSmall,
                                             [](Chunks& c) {
                                               c.push_back({"junk", {1, 2, 3}});
                                             }},
                                     Crafted{"GreyOneBit", picture(11, 3, 1, PngColour::Grey)},
                                     Crafted{"GreyTwoBitsInterlaced", picture(9, 9, 2, PngColour::Grey, 1)},
                                     Crafted{"GreyFourBits", picture(5, 2, 4, PngColour::Grey)},
                                     Crafted{"GreyEightBits", picture(5, 2, 8, PngColour::Grey)},
                                     Crafted{"GreySixteenBits", picture(5, 2, 16, PngColour::Grey)},
                                     Crafted{"GreyAlpha", picture(5, 2, 8, PngColour::GreyAlpha)},
                                     Crafted{"GreyAlphaSixteenBits", picture(5, 2, 16, PngColour::GreyAlpha)},
                                     Crafted{"Rgb", picture(5, 2, 8, PngColour::Rgb)},
                                     Crafted{"RgbSixteenBitsInterlaced", picture(9, 9, 16, PngColour::Rgb, 1)},
                                     Crafted{"RgbWithSuggestedPalette", picture(5, 2, 8, PngColour::Rgb),
                                             [](Chunks& c) {
                                               insertBefore(c, "IDAT", {"PLTE", plte(16)});
                                             }},
                                     Crafted{"Rgba", picture(5, 2, 8, PngColour::Rgba)},
                                     Crafted{"RgbaSixteenBits", picture(5, 2, 16, PngColour::Rgba)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Malformed {
  const char* name;
  Bytes file;
};
void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }

class MalformedFiles : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedFiles, NotValid) {
  const Bytes& f = GetParam().file;
  EXPECT_EQ(refusal(f), "");
  // Nor with a small address space: nothing is allocated from what it claims.
  EXPECT_EQ(refusedWithinRoom({f}), "");
  // Nor row by row, where a picture that is not interlaced is inflated once,
  // its rows handed over as they come until its data gives out.
  EXPECT_EQ(rowsRefusal(f), "");
  EXPECT_EQ(refusedWithinRoom({f}, rowsRefusal), "");
}

// An IHDR of the small file changed at one byte.
std::function<void(Chunks&)> headerByte(std::size_t at, std::uint8_t value) {
  return [=](Chunks& c) { find(c, "IHDR").data[at] = value; };
}
std::function<void(Chunks&)> header(std::uint32_t width, std::uint32_t height, int depth, PngColour colour) {
  return [=](Chunks& c) { find(c, "IHDR").data = ihdr(width, height, depth, colour); };
}
// The image data as a zlib stream of these inflated bytes.
std::function<void(Chunks&)> imageData(const Bytes& raw) {
  return [=](Chunks& c) { find(c, "IDAT").data = zlibStored(raw); };
}

const Bytes kSmallRows = scanlines(kSmall);
const Bytes kSmallFile = file(chunksOf(kSmall));

// A small file of that colour type and depth whose IHDR claims a large
// picture: far more rows than 1032 times its image data, and far more memory
// than the room the refusals run in.
Bytes claiming(std::uint32_t width, std::uint32_t height, int depth, PngColour colour) {
  Chunks c = chunksOf(picture(5, 3, depth, colour, 0, colour == PngColour::Palette ? std::min(16, 1 << depth) : 16));
  find(c, "IHDR").data = ihdr(width, height, depth, colour);
  return file(c);
}

// A large picture whose IHDR the row bound lets pass, 1032 times its image
// data being more than its rows, but whose data ends long before: junk, or a
// real stream of a few rows.
Bytes shortOfRows(std::uint32_t width, std::uint32_t height, int depth, PngColour colour, int interlace, bool junk) {
  Picture p = picture(5, 3, depth, colour, interlace, colour == PngColour::Palette ? std::min(16, 1 << depth) : 16);
  Chunks c = chunksOf(p);
  find(c, "IHDR").data = ihdr(width, height, depth, colour, interlace);
  const std::size_t rowBytes =
      1 + (std::size_t(width) * std::size_t(samplesPerPixel(colour)) * std::size_t(depth) + 7) / 8;
  const std::size_t enough = std::size_t(height) * rowBytes / 1000;
  Bytes data(enough, 0x5A);
  if (!junk) data = zlibStored(Bytes(enough, 0));
  find(c, "IDAT").data = data;
  return file(c);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFiles,
    ::testing::Values(
        Malformed{"Empty", {}},
        Malformed{"SignatureOnly", kSignature},
        Malformed{"SignatureChanged", [] { Bytes f = kSmallFile; f[1] = 'Q'; return f; }()},
        Malformed{"SignatureLineEndsConverted", [] { Bytes f = kSmallFile; f.erase(f.begin() + 4); return f; }()},
        Malformed{"FirstChunkNotHeader", small([](Chunks& c) { std::swap(c[0], c[1]); })},
        Malformed{"HeaderShort", small([](Chunks& c) { find(c, "IHDR").data.pop_back(); })},
        Malformed{"HeaderLong", small([](Chunks& c) { find(c, "IHDR").data.push_back(0); })},
        Malformed{"SecondHeader", small([](Chunks& c) { insertBefore(c, "IDAT", c[0]); })},
        Malformed{"WidthZero", small(header(0, 3, 8, PngColour::Palette))},
        Malformed{"HeightZero", small(header(5, 0, 8, PngColour::Palette))},
        Malformed{"WidthPastTwoToThe31", small(header(0x80000000u, 1, 8, PngColour::Palette))},
        Malformed{"HeightPastTwoToThe31", small(header(1, 0x80000000u, 8, PngColour::Palette))},
        Malformed{"HugeBothWays", small(header(0x7FFFFFFF, 0x7FFFFFFF, 8, PngColour::Palette))},
        Malformed{"AreaOverTwoToThe31", claiming(0x10000, 0x8000, 1, PngColour::Palette)},
        Malformed{"LargePalette", claiming(30000, 30000, 8, PngColour::Palette)},
        Malformed{"LargePaletteOneBit", claiming(60000, 30000, 1, PngColour::Palette)},
        Malformed{"LargePaletteFourBitsInterlaced", [] {
                    Bytes f = claiming(20000, 20000, 4, PngColour::Palette);
                    f[28] = 1;  // the IHDR's interlace method
                    return withCrcsRecomputed(f);
                  }()},
        Malformed{"LargeGreyOneBit", claiming(30000, 30000, 1, PngColour::Grey)},
        Malformed{"LargeGreyAlpha", claiming(10000, 10000, 8, PngColour::GreyAlpha)},
        Malformed{"LargeRgb", claiming(10000, 10000, 8, PngColour::Rgb)},
        Malformed{"LargeRgbaSixteenBits", claiming(10000, 10000, 16, PngColour::Rgba)},
        Malformed{"LargePaletteOnJunk", shortOfRows(10000, 10000, 8, PngColour::Palette, 0, true)},
        Malformed{"LargePaletteOnFewRows", shortOfRows(10000, 10000, 8, PngColour::Palette, 0, false)},
        Malformed{"LargePaletteOneBitOnFewRows", shortOfRows(30000, 30000, 1, PngColour::Palette, 0, false)},
        Malformed{"LargeGreyOneBitOnFewRows", shortOfRows(30000, 30000, 1, PngColour::Grey, 0, false)},
        Malformed{"LargeRgbaInterlacedOnJunk", shortOfRows(6000, 6000, 16, PngColour::Rgba, 1, true)},
        Malformed{"ColourTypeOne", small(headerByte(9, 1))},
        Malformed{"ColourTypeFive", small(headerByte(9, 5))},
        Malformed{"ColourTypeSeven", small(headerByte(9, 7))},
        Malformed{"PaletteSixteenBits", small(headerByte(8, 16))},
        Malformed{"DepthZero", small(headerByte(8, 0))},
        Malformed{"DepthThree", small(headerByte(8, 3))},
        Malformed{"RgbFourBits", small(header(5, 3, 4, PngColour::Rgb))},
        Malformed{"GreyAlphaTwoBits", small(header(5, 3, 2, PngColour::GreyAlpha))},
        Malformed{"CompressionMethodOne", small(headerByte(10, 1))},
        Malformed{"FilterMethodOne", small(headerByte(11, 1))},
        Malformed{"InterlaceMethodTwo", small(headerByte(12, 2))},
        Malformed{"PaletteMissing", small([](Chunks& c) { c.erase(c.begin() + std::ptrdiff_t(indexOf(c, "PLTE"))); })},
        Malformed{"PaletteEmpty", small([](Chunks& c) { find(c, "PLTE").data.clear(); })},
        Malformed{"PaletteLengthNotTriplets", small([](Chunks& c) { find(c, "PLTE").data.push_back(0); })},
        Malformed{"Palette257Entries", small([](Chunks& c) { find(c, "PLTE").data = plte(257); })},
        Malformed{"PaletteLongerThanDepthAllows", edited(chunksOf(picture(5, 3, 1, PngColour::Palette, 0, 2)),
                                                         [](Chunks& c) { find(c, "PLTE").data = plte(3); })},
        Malformed{"SecondPalette", small([](Chunks& c) { insertBefore(c, "IDAT", find(c, "PLTE")); })},
        Malformed{"PaletteAfterImageData", small([](Chunks& c) {
                    const Chunk p = find(c, "PLTE");
                    c.erase(c.begin() + std::ptrdiff_t(indexOf(c, "PLTE")));
                    insertBefore(c, "IEND", p);
                  })},
        Malformed{"ImageDataMissing", small([](Chunks& c) { c.erase(c.begin() + std::ptrdiff_t(indexOf(c, "IDAT"))); })},
        Malformed{"ImageDataNotConsecutive", small([](Chunks& c) {
                    idatsOf(20)(c);
                    c.insert(c.begin() + std::ptrdiff_t(indexOf(c, "IDAT") + 2), kText);
                  })},
        Malformed{"ImageDataShort", small(imageData(Bytes(kSmallRows.begin(), kSmallRows.end() - 1)))},
        Malformed{"ImageDataOneRowShort", small(imageData(Bytes(kSmallRows.begin(), kSmallRows.end() - 6)))},
        Malformed{"ImageDataEmptyStream", small([](Chunks& c) { find(c, "IDAT").data.clear(); })},
        Malformed{"ImageDataFilterFive", small([](Chunks& c) {
                    Bytes raw = kSmallRows;
                    raw[6] = 5;
                    imageData(raw)(c);
                  })},
        Malformed{"ZlibHeaderBroken", small([](Chunks& c) { find(c, "IDAT").data[0] = 0x79; })},
        // FDICT set; 0x7820 is a multiple of 31, as the header's check wants.
        Malformed{"ZlibPresetDictionary", small([](Chunks& c) { find(c, "IDAT").data[1] = 0x20; })},
        Malformed{"AdlerBroken", small([](Chunks& c) { find(c, "IDAT").data.back() ^= 1; })},
        Malformed{"DeflateBlockTypeThree", small([](Chunks& c) { find(c, "IDAT").data[2] = 0x07; })},
        Malformed{"StoredLengthsDisagree", small([](Chunks& c) { find(c, "IDAT").data[5] ^= 1; })},
        Malformed{"UnknownCriticalChunk", small([](Chunks& c) { insertBefore(c, "IDAT", {"CRIT", {1}}); })},
        Malformed{"ChunkNameNotLetters", small([](Chunks& c) { insertBefore(c, "IDAT", {"pr1t", {1}}); })},
        Malformed{"ChunkLengthPastFile",
                  [] { Bytes f = kSmallFile; f[36] = 0xFF; return f; }()},  // the PLTE's length
        Malformed{"ChunkLengthPastTwoToThe31", [] { Bytes f = kSmallFile; f[33] = 0x80; return f; }()},
        Malformed{"HeaderCrcBroken", crcBroken(kSmallFile, "IHDR")},
        Malformed{"PaletteCrcBroken", crcBroken(kSmallFile, "PLTE")},
        Malformed{"ImageDataCrcBroken", crcBroken(kSmallFile, "IDAT")},
        Malformed{"TextCrcBroken", crcBroken(small([](Chunks& c) { insertBefore(c, "IDAT", kText); }), "tEXt")},
        Malformed{"PrivateChunkCrcBroken",
                  crcBroken(small([](Chunks& c) { insertBefore(c, "IDAT", kPrivate); }), "prVt")},
        Malformed{"CrcBrokenAfterImageData",
                  crcBroken(small([](Chunks& c) { insertBefore(c, "IEND", kText); }), "tEXt")},
        Malformed{"EndCrcBroken", crcBroken(kSmallFile, "IEND")},
        Malformed{"EndWithData", small([](Chunks& c) { find(c, "IEND").data = {0}; })},
        Malformed{"EndMissing", small([](Chunks& c) { c.pop_back(); })},
        Malformed{"EndMissingAfterText", small([](Chunks& c) { c.back() = kText; })},
        Malformed{"TextTooLargeTogether", small([](Chunks& c) {
                    // Text chunks of 17 MiB in all, each within the file.
                    for (int i = 0; i < 17; ++i) {
                      Chunk t{"tEXt", Bytes(std::size_t(1) << 20, 'x')};
                      t.data[7] = 0;
                      insertBefore(c, "IEND", t);
                    }
                  })}),
    [](const auto& info) { return std::string(info.param.name); });

// Every proper prefix of a valid file is refused: a file cut anywhere, even in
// the CRC of its IEND, is not whole.
struct Truncated {
  const char* name;
  Bytes file;
};
void PrintTo(const Truncated& c, std::ostream* os) { *os << c.name; }

class TruncatedFiles : public ::testing::TestWithParam<Truncated> {};

TEST_P(TruncatedFiles, EveryShorterPrefixIsNotValid) {
  const Bytes& f = GetParam().file;
  ASSERT_NO_THROW(decodePng(f));
  std::vector<Bytes> prefixes;
  for (std::size_t n = 0; n < f.size(); ++n) prefixes.emplace_back(f.begin(), f.begin() + std::ptrdiff_t(n));
  EXPECT_EQ(refusedWithinRoom(prefixes), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, TruncatedFiles,
                         ::testing::Values(Truncated{"Ours", encodePng8(indexedPicture(7, 3))},
                                           Truncated{"TwoBitsInterlacedWithText",
                                                     edited(chunksOf(picture(10, 9, 2, PngColour::Palette, 1, 4)),
                                                            [](Chunks& c) { insertBefore(c, "IEND", kText); })},
                                           Truncated{"RgbSixteenBitsSplit",
                                                     edited(chunksOf(picture(6, 4, 16, PngColour::Rgb)), idatsOf(9))}),
                         [](const auto& info) { return std::string(info.param.name); });

// The area bound is exact: a picture of 2^31 - 1 pixels whose data holds them
// all passes it and runs out of memory under the limit (std::bad_alloc, not
// "not valid"); one of 2^31 is refused, its data as whole. The row bound takes
// deflate at its best: zlib's stream of a large picture of zeros passes it.
TEST(AreaBound, LargestPassesAndOneMoreIsRefused) {
  if (!testing::kAddressLimit) GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  // One-bit palette pictures of zeros: the fewest bytes for the most pixels.
  const auto zeros = [](std::uint32_t width, std::uint32_t height, int depth) {
    const std::uint64_t rows = std::uint64_t(height) * (1 + (std::uint64_t(width) * std::uint64_t(depth) + 7) / 8);
    return file({{"IHDR", ihdr(width, height, depth, PngColour::Palette)},
                 {"PLTE", plte(2)},
                 {"IDAT", zlibZeros(rows)},
                 {"IEND", {}}});
  };
  struct Case {
    const char* name;
    Bytes file;
    const char* outcome;
  };
  const std::vector<Case> cases{
      {"area 2^31 - 1", zeros(0x7FFFFFFF, 1, 1), "out of memory"},
      {"area 2^31", zeros(0x10000, 0x8000, 1), ""},
      // Rows of 1032 bytes: zlib gives a little more than a byte a row.
      {"rows at deflate's best", zeros(1031, 131072, 8), "out of memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::withinAddressSpace(kRoom, [&] { return refusal(c.file); }), c.outcome);
  }
}

// Files of any size are read: the bound on the other chunks is the same for
// a file of 50 MB as for one of 50 KB. The maximal font's strip as Pillow's
// convert('RGB') leaves it, and an 8-bit strip beside a text chunk, both past
// 16 MiB; then the second with a text that inflates past the bound.
TEST(LargeFiles, ReadWhateverTheirSizeWithTheSameBoundOnOtherChunks) {
  constexpr int kWidth = 65280, kHeight = 255;
  const auto rows = [&](int channels) {
    Bytes raw;
    raw.reserve(std::size_t(kHeight) * (1 + std::size_t(kWidth) * std::size_t(channels)));
    for (int y = 0; y < kHeight; ++y) {
      raw.push_back(0);
      for (int x = 0; x < kWidth; ++x)
        for (int s = 0; s < channels; ++s) raw.push_back(std::uint8_t(x * 7 + y * 13 + s * 5));
    }
    return raw;
  };
  const Bytes trueColour =
      file({{"IHDR", ihdr(kWidth, kHeight, 8, PngColour::Rgb)}, {"IDAT", zlibStored(rows(3))}, {"IEND", {}}});
  ASSERT_GT(trueColour.size(), std::size_t(16) << 20);
  const DecodedPng rgb = decodePng(trueColour);
  ASSERT_FALSE(rgb.image.isIndexed());
  ASSERT_EQ(rgb.image.width(), kWidth);
  ASSERT_EQ(rgb.image.height(), kHeight);
  for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {1234, 77}, {kWidth - 1, kHeight - 1}})
    EXPECT_EQ(rgb.image.rgbRow(y)[x],
              (Rgb{std::uint8_t(x * 7 + y * 13), std::uint8_t(x * 7 + y * 13 + 5), std::uint8_t(x * 7 + y * 13 + 10)}));

  Chunk text{"tEXt", Bytes(150000, 'x')};
  text.data[7] = 0;
  const Bytes eightBitRows = rows(1);
  const auto eightBit = [&](const Chunk& extra) {
    return file({{"IHDR", ihdr(kWidth, kHeight, 8, PngColour::Palette)},
                 {"PLTE", plte(256)},
                 extra,
                 {"IDAT", zlibStored(eightBitRows)},
                 {"IEND", {}}});
  };
  const Bytes withText = eightBit(text);
  ASSERT_GT(withText.size(), std::size_t(16) << 20);
  const DecodedPng indexed = decodePng(withText);
  ASSERT_TRUE(indexed.image.isIndexed());
  Bytes expected;
  for (int y = 0; y < kHeight; ++y)
    expected.insert(expected.end(), eightBitRows.begin() + 1 + std::ptrdiff_t(y) * (kWidth + 1),
                    eightBitRows.begin() + std::ptrdiff_t(y + 1) * (kWidth + 1));
  EXPECT_EQ(indicesOf(indexed.image), expected);

  Bytes compressed{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  const Bytes zeros = zlibZeros(std::uint64_t(17) << 20);
  compressed.insert(compressed.end(), zeros.begin(), zeros.end());
  EXPECT_EQ(refusal(eightBit({"zTXt", compressed})), "");
}

struct Prefix {
  const char* name;
  Bytes bytes;
  bool png;
};
void PrintTo(const Prefix& c, std::ostream* os) { *os << c.name; }

class LooksLikePng : public ::testing::TestWithParam<Prefix> {};

TEST_P(LooksLikePng, TellsBySignature) { EXPECT_EQ(looksLikePng(GetParam().bytes), GetParam().png); }

INSTANTIATE_TEST_SUITE_P(Cases, LooksLikePng,
                         ::testing::Values(Prefix{"Empty", {}, false},
                                           Prefix{"SignatureCut", Bytes(kSignature.begin(), kSignature.end() - 1),
                                                  false},
                                           Prefix{"SignatureOnly", kSignature, true},
                                           Prefix{"LastByteChanged",
                                                  [] {
                                                    Bytes s = kSignature;
                                                    s[7] = 0;
                                                    return s;
                                                  }(),
                                                  false},
                                           Prefix{"OurFile", encodePng8(indexedPicture(2, 2)), true},
                                           Prefix{"BrokenFileWithSignature", crcBroken(kSmallFile, "IHDR"), true},
                                           Prefix{"Bmp", encodeBmp8(indexedPicture(2, 2)), false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lk
