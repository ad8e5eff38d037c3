// The BMP codec against real third-party programs: Pillow and ImageMagick read
// the files we write, and we read the files they write, index by index.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/bmp.h"
#include "core/errors.h"
#include "tests/support/test_support.h"
#include "tests/support/third_party.h"

namespace lk {
namespace {

using testing::Bytes;
using testing::fromHex;
using testing::kPillow;
using testing::pillowRead;
using testing::PillowView;
using testing::readBytes;
using testing::replaceAll;
using testing::coloursOf;
using testing::get16;
using testing::get32;
using testing::indicesOf;
using testing::paletteBytes;
using testing::put16;
using testing::put32;
using testing::commandOutput;
using testing::TempDir;
using testing::writeBytes;

// ---- Pictures ----

// 256 different colours, so that a pixel's colour names its index.
Palette distinctPalette(int entries = 256) {
  Palette p{};
  for (int i = 0; i < entries; ++i) p[i] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)};
  return p;
}

// Runs of one index broken by columns of changing ones, so that RLE writers use
// both encoded and absolute runs.
Bitmap picture(int width, int height, int colours = 256) {
  Bitmap b = Bitmap::indexed(width, height, distinctPalette(colours));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.indexRow(y)[x] = std::uint8_t((x % 11 > 7 ? x * 31 + y * 17 : x / 5 * 7 + y * 13) % colours);
  return b;
}

Bitmap truePicture(int width, int height) {
  Bitmap b = Bitmap::rgb(width, height, {});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.rgbRow(y)[x] = {std::uint8_t(x * 9), std::uint8_t(y * 21), std::uint8_t((x + y) * 5 + 1)};
  return b;
}

// ---- What the third-party programs see ----

struct MagickView {
  int width = 0, height = 0;
  Bytes colormap;  // RGB triplets
  Bytes pixels;    // RGB triplets, top row first
};

MagickView magickRead(const std::string& path) {
  MagickView v;
  std::istringstream verbose(commandOutput("identify -verbose " + path));
  bool inColormap = false;
  for (std::string line; std::getline(verbose, line);) {
    int index, r, g, b;
    if (std::sscanf(line.c_str(), " Geometry: %dx%d", &v.width, &v.height) == 2) continue;
    if (line.find("Colormap:") != std::string::npos) {
      inColormap = true;
    } else if (inColormap && std::sscanf(line.c_str(), " %d: (%d,%d,%d)", &index, &r, &g, &b) == 4 &&
               index == int(v.colormap.size() / 3)) {
      v.colormap.insert(v.colormap.end(), {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)});
    } else {
      inColormap = false;
    }
  }
  v.pixels = testing::magickRgb(path);
  return v;
}

// ---- Files we write, read by the tools and by us ----

struct Size {
  const char* name;
  int width, height;
};
void PrintTo(const Size& c, std::ostream* os) { *os << c.name; }


class OurFiles : public ::testing::TestWithParam<Size> {};

TEST_P(OurFiles, IndexedFileKeepsSizeIndicesAndColourTable) {
  LK_SKIP_WITHOUT_THIRD_PARTY();
  const Size s = GetParam();
  const Bitmap image = picture(s.width, s.height);
  const Bytes file = encodeBmp8(image);
  const std::uint32_t stride = (s.width + 3) / 4 * 4;
  EXPECT_EQ(get32(file, 2), file.size());
  EXPECT_EQ(get32(file, 10), 14u + 40 + 1024);
  EXPECT_EQ(get32(file, 34), stride * s.height);  // biSizeImage
  EXPECT_EQ(file.size(), 14u + 40 + 1024 + stride * s.height);

  TempDir dir;
  const std::string path = dir.file("ours.bmp");
  writeBytes(path, file);

  const PillowView pillow = pillowRead(path);
  EXPECT_EQ(pillow.mode, "P");
  EXPECT_EQ(pillow.width, s.width);
  EXPECT_EQ(pillow.height, s.height);
  EXPECT_EQ(pillow.palette, paletteBytes(image.palette()));
  EXPECT_EQ(pillow.pixels, indicesOf(image));

  // ImageMagick tells colours, not indices; the colours are all different.
  const MagickView magick = magickRead(path);
  EXPECT_EQ(magick.width, s.width);
  EXPECT_EQ(magick.height, s.height);
  EXPECT_EQ(magick.colormap, paletteBytes(image.palette()));
  EXPECT_EQ(magick.pixels, coloursOf(image));

  const DecodedImage back = decodeBmp(file);
  EXPECT_EQ(back.bitsPerPixel, 8);
  EXPECT_EQ(back.image.palette(), image.palette());
  EXPECT_EQ(indicesOf(back.image), indicesOf(image));
}

TEST_P(OurFiles, TrueColourFileKeepsSizeAndColours) {
  LK_SKIP_WITHOUT_THIRD_PARTY();
  const Size s = GetParam();
  const Bitmap image = truePicture(s.width, s.height);
  const Bytes file = encodeBmp24(image);
  const std::uint32_t stride = (s.width * 3 + 3) / 4 * 4;
  EXPECT_EQ(get32(file, 2), file.size());
  EXPECT_EQ(get32(file, 10), 54u);
  EXPECT_EQ(file.size(), 54u + stride * s.height);

  TempDir dir;
  const std::string path = dir.file("ours24.bmp");
  writeBytes(path, file);

  const PillowView pillow = pillowRead(path);
  EXPECT_EQ(pillow.mode, "RGB");
  EXPECT_EQ(pillow.width, s.width);
  EXPECT_EQ(pillow.height, s.height);
  EXPECT_EQ(pillow.pixels, coloursOf(image));

  const MagickView magick = magickRead(path);
  EXPECT_EQ(magick.width, s.width);
  EXPECT_EQ(magick.height, s.height);
  EXPECT_EQ(magick.pixels, coloursOf(image));

  const DecodedImage back = decodeBmp(file);
  EXPECT_EQ(back.bitsPerPixel, 24);
  EXPECT_TRUE(back.image.empty());
}

// Widths with every amount of row padding, and the tallest strip.
INSTANTIATE_TEST_SUITE_P(Sizes, OurFiles,
                         ::testing::Values(Size{"OnePixel", 1, 1}, Size{"Pad3", 37, 11}, Size{"Pad2", 6, 4},
                                           Size{"Pad1", 7, 2}, Size{"NoPad", 40, 3}, Size{"Tallest", 6, 255}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Files the tools write, read by us ----

// The picture on disk as the tools' input: raw indices and palette, and a PNG.
struct Sources {
  std::string make, make16;  // Pillow commands that save the picture; append the output name
  std::string png, png16;
  Bitmap image = picture(37, 11), image16 = picture(37, 11, 16);
};

Sources writeSources(const TempDir& dir) {
  Sources s;
  const auto put = [&](const Bitmap& b, int entries, const std::string& name) {
    writeBytes(dir.file(name + ".idx"), indicesOf(b));
    writeBytes(dir.file(name + ".pal"), paletteBytes(b.palette(), entries));
    const std::string make = kPillow + " make 37 11 " + dir.file(name + ".idx") + " " + dir.file(name + ".pal") + " ";
    commandOutput(make + dir.file(name + ".png"));
    return make;
  };
  s.make = put(s.image, 256, "src");
  s.make16 = put(s.image16, 16, "src16");
  s.png = dir.file("src.png");
  s.png16 = dir.file("src16.png");
  return s;
}

std::string command(const std::string& pattern, const Sources& s, const std::string& out) {
  std::string c = replaceAll(pattern, "{make16}", s.make16);
  c = replaceAll(c, "{make}", s.make);
  c = replaceAll(c, "{png16}", s.png16);
  c = replaceAll(c, "{png}", s.png);
  return replaceAll(c, "{out}", out);
}

// Hand edits of a tool's file into variants that no tool here writes.
Bytes unchanged(Bytes f) { return f; }

Bytes topDown(Bytes f) {
  const std::size_t off = get32(f, 10), width = get32(f, 18), height = get32(f, 22);
  const std::size_t stride = (width + 3) / 4 * 4;
  Bytes rows(f.begin() + off, f.end());
  for (std::size_t r = 0; r < height; ++r)
    std::copy_n(rows.begin() + (height - 1 - r) * stride, stride, f.begin() + off + r * stride);
  put32(f, 22, std::uint32_t(-std::int32_t(height)));
  return f;
}

// The info header resized to `size` bytes: cut short or padded with zeros, the
// table and pixels moved along.
Bytes resizeHeader(Bytes f, std::uint32_t size) {
  const std::uint32_t from = get32(f, 14);
  Bytes header(f.begin() + 14, f.begin() + 14 + from);
  header.resize(size, 0);
  put32(header, 0, size);
  f.erase(f.begin() + 14, f.begin() + 14 + from);
  f.insert(f.begin() + 14, header.begin(), header.end());
  put32(f, 10, get32(f, 10) - from + size);
  put32(f, 2, std::uint32_t(f.size()));
  return f;
}

Bytes v5ToV4(Bytes f) { return resizeHeader(std::move(f), 108); }

// The Windows 3.x header as an OS/2 2.x one of that many bytes: the fields it
// keeps, zeros after them.
template <std::uint32_t Size>
Bytes os2v2(Bytes f) {
  return resizeHeader(std::move(f), Size);
}

template <std::uint16_t Planes>
Bytes planes(Bytes f) {
  put16(f, get32(f, 14) == 12 ? 22 : 26, Planes);
  return f;
}

template <std::uint32_t Offset>
Bytes pixelOffset(Bytes f) {
  put32(f, 10, Offset);
  return f;
}

// As if the writer forgot the colour table when it added up the offset.
Bytes pixelOffsetAtTable(Bytes f) {
  put32(f, 10, 14 + get32(f, 14));
  return f;
}

// A short table without its count: the header claims a whole one.
Bytes tableCountMissing(Bytes f) {
  put32(f, 46, 0);
  return f;
}

// How Pillow reads a tool's file after the edit.
enum class PillowOnEdit {
  Same,        // as the file before it
  SamePixels,  // the same pixels; its palette goes on into the bytes past the table
  Otherwise,   // it refuses the file or reads other bytes as pixels
};

struct ToolCase {
  const char* name;
  const char* command;
  Bytes (*edit)(Bytes);
  std::uint32_t headerSize;  // what the file must turn out to be
  std::uint32_t compression;
  bool sixteenColours;
  PillowOnEdit pillowOnEdit = PillowOnEdit::Same;
};
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }


class ToolFiles : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolFiles, ReadWithTheirIndicesAndColours) {
  LK_SKIP_WITHOUT_THIRD_PARTY();
  const ToolCase& c = GetParam();
  TempDir dir;
  const Sources sources = writeSources(dir);
  const std::string path = dir.file("tool.bmp");
  commandOutput(command(c.command, sources, path));
  const Bytes written = readBytes(path);
  const Bytes file = c.edit(written);
  ASSERT_EQ(get32(file, 14), c.headerSize);
  EXPECT_EQ(get16(file, c.headerSize == 12 ? 24 : 28), 8);
  if (c.headerSize >= 20) {
    EXPECT_EQ(get32(file, 30), c.compression);
  }

  // The tool's own indices, as Pillow reads them from the file it wrote.
  const PillowView pillow = pillowRead(path);
  ASSERT_EQ(pillow.mode, "P");
  Bytes palette = pillow.palette;
  palette.resize(768, 0);  // entries past a short table are black
  if (c.pillowOnEdit != PillowOnEdit::Otherwise) {
    writeBytes(dir.file("edited.bmp"), file);
    const PillowView edited = pillowRead(dir.file("edited.bmp"));
    EXPECT_EQ(edited.pixels, pillow.pixels);
    if (c.pillowOnEdit == PillowOnEdit::Same) {
      EXPECT_EQ(edited.palette, pillow.palette);
    }
  }

  const DecodedImage decoded = decodeBmp(file);
  ASSERT_EQ(decoded.bitsPerPixel, 8);
  ASSERT_EQ(decoded.image.width(), 37);
  ASSERT_EQ(decoded.image.height(), 11);
  EXPECT_EQ(paletteBytes(decoded.image.palette()), palette);
  EXPECT_EQ(indicesOf(decoded.image), pillow.pixels);
  EXPECT_EQ(coloursOf(decoded.image), coloursOf(c.sixteenColours ? sources.image16 : sources.image));
}

INSTANTIATE_TEST_SUITE_P(
    Writers, ToolFiles,
    ::testing::Values(
        ToolCase{"Pillow", "{make} {out}", unchanged, 40, 0, false},
        ToolCase{"PillowShortTable", "{make16} {out}", unchanged, 40, 0, true},
        ToolCase{"PillowTopDown", "{make} {out}", topDown, 40, 0, false},
        ToolCase{"MagickBmp3", "convert {png} -type Palette -compress None BMP3:{out}", unchanged, 40, 0, false},
        ToolCase{"MagickBmp3Rle", "convert {png} -type Palette -compress RLE BMP3:{out}", unchanged, 40, 1, false},
        ToolCase{"MagickBmp3RleSixteenColours", "convert {png16} -type Palette -compress RLE BMP3:{out}", unchanged, 40,
                 1, true},
        ToolCase{"MagickV5", "convert {png} -type Palette -compress None BMP:{out}", unchanged, 124, 0, false},
        ToolCase{"MagickV5Rle", "convert {png} -type Palette -compress RLE BMP:{out}", unchanged, 124, 1, false},
        ToolCase{"MagickV4Rle", "convert {png} -type Palette -compress RLE BMP:{out}", v5ToV4, 108, 1, false},
        ToolCase{"MagickOs2", "convert {png} -type Palette BMP2:{out}", unchanged, 12, 0, false},
        // OS/2 2.x headers. Pillow reads only the whole 64 bytes; a shorter one
        // holds the same fields up to where it ends.
        ToolCase{"PillowOs2v2", "{make} {out}", os2v2<64>, 64, 0, false},
        ToolCase{"MagickOs2v2Rle", "convert {png} -type Palette -compress RLE BMP3:{out}", os2v2<64>, 64, 1, false},
        ToolCase{"PillowOs2v2Cut16", "{make} {out}", os2v2<16>, 16, 0, false, PillowOnEdit::Otherwise},
        ToolCase{"MagickOs2v2RleCut20", "convert {png} -type Palette -compress RLE BMP3:{out}", os2v2<20>, 20, 1, false,
                 PillowOnEdit::Otherwise},
        ToolCase{"PillowOs2v2Cut24", "{make} {out}", os2v2<24>, 24, 0, false, PillowOnEdit::Otherwise},
        // Cut before the colour count: the 16-entry table ends at the pixels.
        ToolCase{"PillowOs2v2ShortTableCut32", "{make16} {out}", os2v2<32>, 32, 0, true, PillowOnEdit::Otherwise},
        ToolCase{"PillowOs2v2ShortTableCut36", "{make16} {out}", os2v2<36>, 36, 0, true, PillowOnEdit::Otherwise},
        ToolCase{"PillowOs2v2Cut42", "{make} {out}", os2v2<42>, 42, 0, false, PillowOnEdit::Otherwise},
        ToolCase{"MagickOs2v2RleCut48", "convert {png} -type Palette -compress RLE BMP3:{out}", os2v2<48>, 48, 1, false,
                 PillowOnEdit::Otherwise},
        ToolCase{"PillowOs2v2Cut60", "{make} {out}", os2v2<60>, 60, 0, false, PillowOnEdit::Otherwise},
        // A plane count other than 1 means nothing; Pillow ignores it too.
        ToolCase{"PillowPlanesZero", "{make} {out}", planes<0>, 40, 0, false},
        ToolCase{"PillowPlanesTwo", "{make} {out}", planes<2>, 40, 0, false},
        ToolCase{"MagickOs2PlanesThree", "convert {png} -type Palette BMP2:{out}", planes<3>, 12, 0, false},
        // Pixel offsets that cannot be right: the pixels follow the table.
        // Pillow takes 0 so too, but reads from an offset inside the headers.
        ToolCase{"PillowPixelOffsetZero", "{make} {out}", pixelOffset<0>, 40, 0, false},
        ToolCase{"PillowPixelOffsetInFileHeader", "{make} {out}", pixelOffset<6>, 40, 0, false,
                 PillowOnEdit::Otherwise},
        ToolCase{"MagickRlePixelOffsetInInfoHeader", "convert {png} -type Palette -compress RLE BMP3:{out}",
                 pixelOffset<30>, 40, 1, false, PillowOnEdit::Otherwise},
        ToolCase{"PillowPixelOffsetAtTable", "{make} {out}", pixelOffsetAtTable, 40, 0, false},
        ToolCase{"MagickV5PixelOffsetAtTable", "convert {png} -type Palette -compress None BMP:{out}",
                 pixelOffsetAtTable, 124, 0, false},
        // Pillow skips 4 bytes an entry here, where OS/2 1.x entries have 3.
        ToolCase{"MagickOs2PixelOffsetAtTable", "convert {png} -type Palette BMP2:{out}", pixelOffsetAtTable, 12, 0,
                 false, PillowOnEdit::Otherwise},
        // An offset inside the table ends it.
        ToolCase{"PillowShortTableCountMissing", "{make16} {out}", tableCountMissing, 40, 0, true,
                 PillowOnEdit::SamePixels}),
    [](const auto& info) { return std::string(info.param.name); });

struct DepthCase {
  const char* name;
  const char* command;
  int bits;
};
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }


class OtherDepths : public ::testing::TestWithParam<DepthCase> {};

TEST_P(OtherDepths, RecognisedWithTheirDepth) {
  LK_SKIP_WITHOUT_THIRD_PARTY();
  const DepthCase& c = GetParam();
  TempDir dir;
  const Sources sources = writeSources(dir);
  const std::string path = dir.file("tool.bmp");
  commandOutput(command(c.command, sources, path));
  const Bytes file = readBytes(path);
  ASSERT_EQ(get16(file, get32(file, 14) == 12 ? 24 : 28), c.bits);  // the tool wrote that depth

  const DecodedImage decoded = decodeBmp(file);
  EXPECT_EQ(decoded.bitsPerPixel, c.bits);
  EXPECT_TRUE(decoded.image.empty());

  // Decoded at any depth, for the import into a font's palette: the colours
  // ImageMagick reads, indexed up to 8 bits and true colour above.
  const DecodedImage any = decodeBmp(file, PixelsOf::AnyDepth);
  EXPECT_EQ(any.bitsPerPixel, c.bits);
  EXPECT_EQ(any.image.isIndexed(), c.bits <= 8);
  const MagickView magick = magickRead(path);
  EXPECT_EQ(any.image.width(), magick.width);
  EXPECT_EQ(any.image.height(), magick.height);
  EXPECT_EQ(coloursOf(any.image), magick.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, OtherDepths,
    ::testing::Values(DepthCase{"MagickOneBit", "convert {png} -type Bilevel BMP3:{out}", 1},
                      DepthCase{"MagickOneBitOs2", "convert {png} -type Bilevel BMP2:{out}", 1},
                      DepthCase{"MagickFourBit", "convert {png16} -type Palette BMP3:{out}", 4},
                      DepthCase{"MagickSixteenBitFields",
                                "convert {png} -type TrueColor -define bmp:subtype=RGB565 BMP:{out}", 16},
                      DepthCase{"MagickTrueColour", "convert {png} -type TrueColor BMP3:{out}", 24},
                      DepthCase{"MagickTrueColourOs2", "convert {png} -type TrueColor BMP2:{out}", 24},
                      DepthCase{"MagickAlphaBitFields", "convert {png} -type TrueColorAlpha BMP:{out}", 32},
                      DepthCase{"PillowOneBit", "{make} {out} 1", 1},
                      DepthCase{"PillowTrueColour", "{make} {out} RGB", 24},
                      DepthCase{"PillowAlpha", "{make} {out} RGBA", 32}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Files built by hand ----

struct Layout {
  std::uint32_t headerSize = 40;
  std::int32_t width = 4, height = 2;
  std::uint16_t planes = 1, bits = 8;
  std::uint32_t compression = 0;
  std::uint32_t used = 0;  // biClrUsed as written
  int entries = 256;       // colour table entries stored, from distinctPalette
  Bytes pixels;            // pixel data as stored
};

Bytes build(const Layout& l) {
  const bool core = l.headerSize == 12;
  const std::size_t masks = l.headerSize == 40 && l.compression == 3 ? 12 : 0;
  const std::size_t off = 14 + l.headerSize + masks + std::size_t(l.entries) * (core ? 3 : 4);
  Bytes f(off, 0);
  f[0] = 'B';
  f[1] = 'M';
  put32(f, 2, std::uint32_t(off + l.pixels.size()));
  put32(f, 10, std::uint32_t(off));
  put32(f, 14, l.headerSize);
  if (core) {
    put16(f, 18, std::uint32_t(l.width));
    put16(f, 20, std::uint32_t(l.height));
    put16(f, 22, l.planes);
    put16(f, 24, l.bits);
  } else {  // the fields that a header of this size holds
    put32(f, 18, std::uint32_t(l.width));
    put32(f, 22, std::uint32_t(l.height));
    put16(f, 26, l.planes);
    put16(f, 28, l.bits);
    if (l.headerSize >= 20) put32(f, 30, l.compression);
    if (l.headerSize >= 24) put32(f, 34, std::uint32_t(l.pixels.size()));
    if (l.headerSize >= 36) put32(f, 46, l.used);
  }
  if (masks) {
    put32(f, 54, 0xF800);
    put32(f, 58, 0x07E0);
    put32(f, 62, 0x001F);
  }
  const Palette p = distinctPalette();
  for (int i = 0; i < l.entries; ++i) {
    const std::size_t at = 14 + l.headerSize + masks + std::size_t(i) * (core ? 3 : 4);
    f[at] = p[i].b;
    f[at + 1] = p[i].g;
    f[at + 2] = p[i].r;
  }
  f.insert(f.end(), l.pixels.begin(), l.pixels.end());
  return f;
}

Layout with(Layout l, const std::function<void(Layout&)>& change) {
  change(l);
  return l;
}

// Stored 8-bit rows, padded, in the order given.
Bytes rows8(int width, const std::vector<Bytes>& rows) {
  Bytes out;
  for (const Bytes& r : rows) {
    out.insert(out.end(), r.begin(), r.end());
    out.resize(out.size() + (4 - width % 4) % 4, 0);
  }
  return out;
}

Bytes patch32(Bytes f, std::size_t at, std::uint32_t v) {
  put32(f, at, v);
  return f;
}

Bytes rle(int width, int height, Bytes stream) {
  return build({.width = width, .height = height, .compression = 1, .pixels = std::move(stream)});
}

struct Crafted {
  const char* name;
  Bytes file;
  int bits;
  int width, height;  // of the pixels decoded: 8-bit, or indexed at any depth
  Bytes indices;      // top row first
  int entries = 256;  // of the colour table; the rest is black
};
void PrintTo(const Crafted& c, std::ostream* os) { *os << c.name; }


class CraftedFiles : public ::testing::TestWithParam<Crafted> {};

TEST_P(CraftedFiles, Decoded) {
  const Crafted& c = GetParam();
  const DecodedImage decoded = decodeBmp(c.file);
  ASSERT_EQ(decoded.bitsPerPixel, c.bits);
  if (c.bits != 8) {
    EXPECT_TRUE(decoded.image.empty());
    if (c.indices.empty()) return;
    const DecodedImage any = decodeBmp(c.file, PixelsOf::AnyDepth);
    EXPECT_EQ(any.image.width(), c.width);
    EXPECT_EQ(any.image.height(), c.height);
    EXPECT_EQ(indicesOf(any.image), c.indices);
    return;
  }
  EXPECT_EQ(decoded.image.width(), c.width);
  EXPECT_EQ(decoded.image.height(), c.height);
  EXPECT_EQ(indicesOf(decoded.image), c.indices);
  EXPECT_EQ(decoded.image.palette(), distinctPalette(c.entries));
}

// Cut where its first bytes say the image ends, a file decodes as it does
// whole, at every depth: an import reads no further. Only RLE images leave
// the end to their stream.
TEST_P(CraftedFiles, DecodedTheSameCutWhereItsHeadersSayItEnds) {
  const std::span<const std::uint8_t> file(GetParam().file);
  const std::optional<std::uint64_t> used = bmpBytesUsed(file.first(std::min(file.size(), kBmpHeadersBytes)));
  const bool rle =
      get32(GetParam().file, 14) != 12 && (get32(GetParam().file, 30) == 1 || get32(GetParam().file, 30) == 2);
  ASSERT_EQ(used.has_value(), !rle);
  if (rle) return;
  ASSERT_LE(*used, file.size());
  const DecodedImage whole = decodeBmp(file, PixelsOf::AnyDepth);
  const DecodedImage cut = decodeBmp(file.first(std::size_t(*used)), PixelsOf::AnyDepth);
  EXPECT_EQ(cut.bitsPerPixel, whole.bitsPerPixel);
  EXPECT_TRUE(testing::sameBitmap(cut.image, whole.image));
  if (*used > 0) {
    EXPECT_THROW(decodeBmp(file.first(std::size_t(*used) - 1), PixelsOf::AnyDepth), Error);
  }
}

const Layout kSmall{.width = 3, .height = 2, .pixels = rows8(3, {{4, 5, 6}, {1, 2, 3}})};  // bottom row first

INSTANTIATE_TEST_SUITE_P(
    Cases, CraftedFiles,
    ::testing::Values(
        Crafted{"Info40", build(kSmall), 8, 3, 2, {1, 2, 3, 4, 5, 6}},
        Crafted{"Info52", build(with(kSmall, [](Layout& l) { l.headerSize = 52; })), 8, 3, 2, {1, 2, 3, 4, 5, 6}},
        Crafted{"Info56", build(with(kSmall, [](Layout& l) { l.headerSize = 56; })), 8, 3, 2, {1, 2, 3, 4, 5, 6}},
        Crafted{"TopDown", build(with(kSmall, [](Layout& l) { l.height = -2; })), 8, 3, 2, {4, 5, 6, 1, 2, 3}},
        Crafted{"Os2v2", build(with(kSmall, [](Layout& l) { l.headerSize = 64; })), 8, 3, 2, {1, 2, 3, 4, 5, 6}},
        // The shortest OS/2 2.x header ends at the bit count: no compression,
        // a whole table.
        Crafted{"Os2v2Cut16", build(with(kSmall, [](Layout& l) { l.headerSize = 16; })), 8, 3, 2, {1, 2, 3, 4, 5, 6}},
        Crafted{"Os2v2Cut36ShortTable",
                build(with(kSmall, [](Layout& l) { l.headerSize = 36, l.used = l.entries = 7; })),
                8,
                3,
                2,
                {1, 2, 3, 4, 5, 6},
                7},
        Crafted{"Os2v2Cut20Rle",
                build({.headerSize = 20, .width = 3, .height = 1, .compression = 1, .pixels = {3, 9, 0, 1}}),
                8,
                3,
                1,
                {9, 9, 9}},
        Crafted{"PlanesZero", build(with(kSmall, [](Layout& l) { l.planes = 0; })), 8, 3, 2, {1, 2, 3, 4, 5, 6}},
        Crafted{"PlanesTwo", build(with(kSmall, [](Layout& l) { l.planes = 2; })), 8, 3, 2, {1, 2, 3, 4, 5, 6}},
        Crafted{"Os2PlanesTwo",
                build(with(kSmall, [](Layout& l) { l.headerSize = 12, l.planes = 2; })),
                8,
                3,
                2,
                {1, 2, 3, 4, 5, 6}},
        // Offsets that cannot be right: the pixels follow the whole table.
        Crafted{"PixelOffsetZero", patch32(build(kSmall), 10, 0), 8, 3, 2, {1, 2, 3, 4, 5, 6}},
        Crafted{"PixelOffsetInHeader", patch32(build(kSmall), 10, 20), 8, 3, 2, {1, 2, 3, 4, 5, 6}},
        Crafted{"PixelOffsetAtTable", patch32(build(kSmall), 10, 54), 8, 3, 2, {1, 2, 3, 4, 5, 6}},
        Crafted{"PixelOffsetInFirstEntry", patch32(build(kSmall), 10, 57), 8, 3, 2, {1, 2, 3, 4, 5, 6}},
        Crafted{"Os2PixelOffsetAtTable",
                patch32(build(with(kSmall, [](Layout& l) { l.headerSize = 12; })), 10, 26),
                8,
                3,
                2,
                {1, 2, 3, 4, 5, 6}},
        // An offset inside the table ends it there, whatever the count says:
        // here after 7 entries, so the pixels are the next entries' bytes.
        Crafted{"PixelOffsetInTable", patch32(build(kSmall), 10, 54 + 7 * 4), 8, 3, 2, {56, 247, 8, 49, 248, 7}, 7},
        Crafted{"TableCountMissing",
                build(with(kSmall, [](Layout& l) { l.used = 0, l.entries = 16; })),
                8,
                3,
                2,
                {1, 2, 3, 4, 5, 6},
                16},
        Crafted{"ShortTable",
                build(with(kSmall, [](Layout& l) { l.used = l.entries = 7; })),
                8,
                3,
                2,
                {1, 2, 3, 4, 5, 6},
                7},
        Crafted{"Os2ShortTable",
                build(with(kSmall, [](Layout& l) { l.headerSize = 12, l.entries = 7; })),
                8,
                3,
                2,
                {1, 2, 3, 4, 5, 6},
                7},
        // Rows bottom first: 5 5 then end of line; a delta right, 7, a delta up;
        // 9 9 and the end. What the stream skips is index 0.
        Crafted{"RleDeltaAndEarlyEnds",
                rle(4, 3, {2, 5, 0, 0, 0, 2, 1, 0, 1, 7, 0, 2, 0, 1, 2, 9, 0, 1}),
                8,
                4,
                3,
                {0, 0, 9, 9, 0, 7, 0, 0, 5, 5, 0, 0}},
        Crafted{"RleEarlyEndOfBitmap", rle(3, 3, {3, 4, 0, 1}), 8, 3, 3, {0, 0, 0, 0, 0, 0, 4, 4, 4}},
        Crafted{"RleAbsoluteRuns",
                rle(5, 2, {0, 3, 1, 2, 3, 0, 2, 9, 0, 0, 0, 4, 5, 6, 7, 8, 1, 1, 0, 1}),
                8,
                5,
                2,
                {5, 6, 7, 8, 1, 1, 2, 3, 9, 9}},
        // ImageMagick encodes the row padding too; what lies past the width is dropped.
        Crafted{"RleRunsIntoPadding",
                rle(3, 2, {4, 6, 0, 0, 0, 4, 1, 2, 3, 4, 0, 0, 0, 1}),
                8,
                3,
                2,
                {1, 2, 3, 6, 6, 6}},
        Crafted{"RleNoEndAfterLastEndOfLine", rle(2, 1, {2, 3, 0, 0}), 8, 2, 1, {3, 3}},
        Crafted{"RleNoEndAfterLastRun", rle(2, 2, {2, 3, 0, 0, 1, 4, 1, 5}), 8, 2, 2, {4, 5, 3, 3}},
        // Five pixels of an absolute run take three bytes and a pad byte; the
        // fifth lies past the width. A run repeats its two nibbles in turn.
        Crafted{"Rle4",
                build({.width = 4,
                       .height = 2,
                       .bits = 4,
                       .compression = 2,
                       .entries = 16,
                       .pixels = {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 8, 0x2A, 0, 1}}),
                4,
                4,
                2,
                {2, 10, 2, 10, 1, 2, 3, 4}},
        Crafted{"TrueColourTopDown",
                build({.height = -2, .bits = 24, .entries = 0, .pixels = Bytes(24)}),
                24,
                0,
                0,
                {}},
        Crafted{"SixteenBitFieldsAfterInfo40",
                build({.bits = 16, .compression = 3, .entries = 0, .pixels = Bytes(16)}),
                16,
                0,
                0,
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

void expectInvalid(const Bytes& file) {
  try {
    const DecodedImage decoded = decodeBmp(file);
    ADD_FAILURE() << "accepted as " << decoded.bitsPerPixel << " bits, " << decoded.image.width() << " x "
                  << decoded.image.height();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Bitmap image is not valid");
  }
}

struct Malformed {
  const char* name;
  Bytes file;
};
void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }


class MalformedFiles : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedFiles, NotValid) { expectInvalid(GetParam().file); }

Bytes small() { return build(kSmall); }
Bytes smallWith(const std::function<void(Layout&)>& change) { return build(with(kSmall, change)); }

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFiles,
    ::testing::Values(
        Malformed{"Empty", {}},
        Malformed{"NotBm", [] { Bytes f = small(); f[1] = 'A'; return f; }()},
        Malformed{"HeaderSizeZero", patch32(small(), 14, 0)},
        Malformed{"HeaderSizeUnknown", patch32(small(), 14, 41)},
        Malformed{"HeaderSizeHuge", patch32(small(), 14, 0xFFFFFFFF)},
        Malformed{"HeaderSizeBelowOs2v2", patch32(small(), 14, 14)},
        Malformed{"HeaderSizeInsideOs2v2Field", patch32(small(), 14, 18)},
        Malformed{"HeaderSizePastOs2v2", patch32(small(), 14, 68)},
        Malformed{"Os2v2HeaderLongerThanFile", patch32(build({.bits = 24, .entries = 0, .pixels = Bytes(12)}), 14, 64)},
        // In OS/2 2.x, 3 is Huffman coding and 4 RLE24, neither read here.
        Malformed{"Os2v2Huffman", build({.headerSize = 64, .bits = 1, .compression = 3, .entries = 2, .pixels = Bytes(8)})},
        Malformed{"Os2v2SixteenBitFields",
                  build({.headerSize = 64, .bits = 16, .compression = 3, .entries = 0, .pixels = Bytes(16)})},
        Malformed{"Os2v2Rle24", build({.headerSize = 64, .bits = 24, .compression = 4, .entries = 0, .pixels = {0, 1}})},
        Malformed{"HeaderLongerThanFile", patch32(build({.bits = 24, .entries = 0, .pixels = Bytes(24)}), 14, 124)},
        Malformed{"WidthZero", smallWith([](Layout& l) { l.width = 0; })},
        Malformed{"WidthNegative", smallWith([](Layout& l) { l.width = -3; })},
        Malformed{"HeightZero", smallWith([](Layout& l) { l.height = 0; })},
        Malformed{"Os2WidthZero", smallWith([](Layout& l) { l.headerSize = 12, l.width = 0; })},
        Malformed{"BitsZero", smallWith([](Layout& l) { l.bits = 0; })},
        Malformed{"BitsTwo", smallWith([](Layout& l) { l.bits = 2; })},
        Malformed{"BitsSeven", smallWith([](Layout& l) { l.bits = 7; })},
        Malformed{"BitsSixtyFour", smallWith([](Layout& l) { l.bits = 64; })},
        Malformed{"Os2SixteenBits", smallWith([](Layout& l) { l.headerSize = 12, l.bits = 16, l.entries = 0; })},
        Malformed{"Rle8OfFourBits", smallWith([](Layout& l) { l.bits = 4, l.compression = 1, l.entries = 16; })},
        Malformed{"Rle4OfEightBits", smallWith([](Layout& l) { l.compression = 2; })},
        Malformed{"BitfieldsOfEightBits", smallWith([](Layout& l) { l.compression = 3; })},
        Malformed{"CompressionJpeg", smallWith([](Layout& l) { l.compression = 4; })},
        Malformed{"CompressionUnknown", smallWith([](Layout& l) { l.compression = 0xFFFFFFFF; })},
        // 2^31 x 2^31 and its neighbours: refused before anything is allocated.
        Malformed{"HugeBothWays", smallWith([](Layout& l) { l.width = 0x7FFFFFFF, l.height = 0x7FFFFFFF; })},
        Malformed{"HeightMinimum", smallWith([](Layout& l) { l.height = INT32_MIN; })},
        Malformed{"HugeTopDown", smallWith([](Layout& l) { l.width = 0x7FFFFFFF, l.height = -0x7FFFFFFF; })},
        Malformed{"HugeOneBitRow", smallWith([](Layout& l) { l.width = 0x7FFFFFFF, l.height = 1, l.bits = 1, l.entries = 2; })},
        Malformed{"LargeUncompressed", smallWith([](Layout& l) { l.width = 30000, l.height = 30000; })},
        Malformed{"HugeRle", rle(65535, 65535, {0, 1})},
        Malformed{"LargeRleFromTwoBytes", rle(20000, 20000, {0, 1})},
        Malformed{"TrueColourRowsShort", build({.bits = 24, .entries = 0, .pixels = Bytes(23)})},
        Malformed{"TableCount257", smallWith([](Layout& l) { l.used = 257; })},
        Malformed{"TableCountHuge", smallWith([](Layout& l) { l.used = 0xFFFFFFFF; })},
        Malformed{"FourBitTableCount17", build({.bits = 4, .used = 17, .entries = 17, .pixels = Bytes(8)})},
        Malformed{"BitfieldMasksMissing",
                  [] {
                    Bytes f = build({.bits = 16, .compression = 3, .entries = 0, .pixels = Bytes(16)});
                    f.erase(f.begin() + 54, f.begin() + 66);
                    return patch32(f, 10, 54);
                  }()},
        Malformed{"PixelOffsetPastEnd", patch32(small(), 10, std::uint32_t(small().size() + 1))},
        Malformed{"PixelOffsetHuge", patch32(small(), 10, 0xFFFFFFFF)},
        // Pixels after the table would be one byte short.
        Malformed{"PixelOffsetZeroRowsShort", [] {
                    Bytes f = patch32(small(), 10, 0);
                    f.pop_back();
                    return f;
                  }()},
        Malformed{"RleTopDown", patch32(rle(2, 1, {2, 3, 0, 1}), 22, std::uint32_t(-1))},
        Malformed{"RleEmptyStream", rle(2, 1, {})},
        Malformed{"RleRunPastRow", rle(4, 1, {5, 1, 0, 1})},
        Malformed{"RleRunPastPadding", rle(3, 1, {5, 1, 0, 1})},
        Malformed{"RleAbsolutePastRow", rle(4, 1, {0, 5, 1, 2, 3, 4, 5, 0, 0, 1})},
        Malformed{"RleRunPastImage", rle(2, 1, {2, 1, 0, 0, 2, 1, 0, 1})},
        Malformed{"RleEndOfLinePastImage", rle(2, 1, {2, 1, 0, 0, 0, 0, 0, 1})},
        Malformed{"RleDeltaPastRight", rle(4, 2, {0, 2, 5, 0, 0, 1})},
        Malformed{"RleDeltaPastTop", rle(4, 2, {0, 2, 0, 2, 0, 1})},
        Malformed{"RleDeltaCut", rle(4, 2, {0, 2, 1})},
        Malformed{"RleAbsoluteCut", rle(4, 1, {0, 4, 1, 2})},
        Malformed{"RleAbsoluteWithoutPad", rle(3, 1, {0, 3, 1, 2, 3})},
        Malformed{"RleMissingEndOfBitmap", rle(2, 2, {2, 1, 0, 0})},
        Malformed{"RleStrayByteAfterLastRow", rle(2, 1, {2, 1, 0})},
        Malformed{"Rle4RunPastRow", build({.width = 4, .height = 1, .bits = 4, .compression = 2, .entries = 16,
                                           .pixels = {9, 0x11, 0, 1}})}),
    [](const auto& info) { return std::string(info.param.name); });

// Past the first 2^20 pixels, an RLE stream must set one pixel in 16 with its
// runs, whatever it skips with deltas and early ends. Here 4096 x 257 pixels,
// 4096 past 2^20, so 256 of them; the end of the stream pads it to the 32 bytes
// that the other rule, 128 pixels a byte, asks for that area.
TEST(RleBacking, PastTheFreeAreaOnePixelInSixteenIsSet) {
  const auto file = [](Bytes stream) {
    stream.insert(stream.end(), {0, 1});
    stream.resize(32, 0);
    return rle(4096, 257, stream);
  };
  const DecodedImage decoded = decodeBmp(file({255, 7, 1, 7}));
  ASSERT_EQ(decoded.image.height(), 257);
  const std::uint8_t* bottom = decoded.image.indexRow(256);
  EXPECT_EQ(std::count(bottom, bottom + 4096, 7), 256);
  expectInvalid(file({255, 7}));
}

// Every proper prefix of a valid file is refused; for RLE, every prefix that
// stops before the last row is complete.
struct Truncated {
  const char* name;
  Bytes file;
  std::size_t complete;  // shortest prefix that is still a whole picture
};
void PrintTo(const Truncated& c, std::ostream* os) { *os << c.name; }


class TruncatedFiles : public ::testing::TestWithParam<Truncated> {};

TEST_P(TruncatedFiles, EveryShorterPrefixIsNotValid) {
  const Truncated& c = GetParam();
  ASSERT_NO_THROW(decodeBmp(c.file));
  for (std::size_t n = 0; n < c.complete; ++n) {
    SCOPED_TRACE("first " + std::to_string(n) + " bytes");
    expectInvalid(Bytes(c.file.begin(), c.file.begin() + std::ptrdiff_t(n)));
  }
}

const Bytes kRleSmall = rle(3, 2, {3, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 1});

INSTANTIATE_TEST_SUITE_P(
    Cases, TruncatedFiles,
    ::testing::Values(Truncated{"Ours8", encodeBmp8(picture(3, 2)), encodeBmp8(picture(3, 2)).size()},
                      Truncated{"Ours24", encodeBmp24(truePicture(3, 2)), encodeBmp24(truePicture(3, 2)).size()},
                      Truncated{"Os2", build(with(kSmall, [](Layout& l) { l.headerSize = 12; })),
                                build(with(kSmall, [](Layout& l) { l.headerSize = 12; })).size()},
                      Truncated{"V5", build(with(kSmall, [](Layout& l) { l.headerSize = 124; })),
                                build(with(kSmall, [](Layout& l) { l.headerSize = 124; })).size()},
                      Truncated{"Os2v2", build(with(kSmall, [](Layout& l) { l.headerSize = 64; })),
                                build(with(kSmall, [](Layout& l) { l.headerSize = 64; })).size()},
                      Truncated{"Os2v2Cut16", build(with(kSmall, [](Layout& l) { l.headerSize = 16; })),
                                build(with(kSmall, [](Layout& l) { l.headerSize = 16; })).size()},
                      Truncated{"SixteenBitFields",
                                build({.bits = 16, .compression = 3, .entries = 0, .pixels = Bytes(16)}),
                                14 + 40 + 12 + 16},
                      Truncated{"Rle8", kRleSmall, kRleSmall.size() - 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lk
