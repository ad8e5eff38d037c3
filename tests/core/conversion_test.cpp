#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <fstream>

#include "core/bmp.h"
#include "core/conversion.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/fontfile.h"
#include "core/numbertext.h"
#include "core/scan.h"
#include "core/stripfile.h"
#include "core/stripformat.h"
#include "tests/core/testing.h"
#include "tests/support/png_builder.h"

namespace lk {
namespace {

using testing::distinctPalette;
using testing::fonBytes;
using testing::Glyph;
using testing::randomGlyphs;
using testing::RecordingUi;
using testing::sameBitmap;
using testing::sameState;
using testing::TempDir;
using testing::writeBytes;

// A strip one row high, in indexed form, whose pixels have these colours.
GlyphStrip topRow(const std::vector<Rgb>& colours) {
  // Builds the palette as it goes: a colour met for the first time takes the next free entry, a
  // repeated one reuses its entry. The colours F g g F give the indices 0 1 1 0. The palette has
  // room for 256 different colours, and nothing here checks that limit.
  Palette palette{};
  std::vector<std::uint8_t> indices;
  int used = 0;
  for (const Rgb& c : colours) {
    // The search stops at the used entries. The unused rest of the palette is black, so a wider
    // search would take a black pixel for an entry not yet handed out.
    const auto entry = std::find(palette.begin(), palette.begin() + used, c);
    // The new colour lands exactly where the iterator already points, so the index taken from it
    // below is right in both cases.
    if (entry == palette.begin() + used) palette[used++] = c;
    indices.push_back(std::uint8_t(entry - palette.begin()));
  }
  GlyphStrip strip = GlyphStrip::indexedForm(int(colours.size()), 1, palette, 0);
  std::copy(indices.begin(), indices.end(), strip.row(0));
  return strip;
}

TEST(StartUp, StateAsTheWindowFirstShowsIt) {
  // A state nobody has touched: no widths, an empty strip in colour form and no font palette, yet
  // a separator colour and a palette strip to show.
  const ConversionState s;
  EXPECT_EQ(s.caption, "no file opened !");
  EXPECT_EQ(s.separator, kFuchsia);
  EXPECT_TRUE(s.widths.empty());
  EXPECT_EQ(s.strip.width(), 0);
  EXPECT_EQ(s.strip.height(), 0);
  EXPECT_FALSE(s.strip.isIndexed());
  EXPECT_FALSE(s.fontPalette);
  EXPECT_EQ(s.header, FontHeader{});
  EXPECT_EQ(s.paletteStrip[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(s.paletteStrip[1], (Rgb{127, 0, 0}));
  EXPECT_EQ(s.paletteStrip[9], (Rgb{255, 255, 255}));
  EXPECT_EQ(s.paletteStrip[32], (Rgb{255, 255, 255}));  // reds start at white
  // The reds at 16 to 31 grow strictly brighter from entry to entry; the check starts at 17
  // because it compares with the entry before.
  for (int i = 17; i < 32; ++i) EXPECT_GT(s.paletteStrip[i].r, s.paletteStrip[i - 1].r) << i;
}

TEST(NearestEntry, ExactIsLowestElseClosestLowestOnTies) {
  Palette p;
  // White everywhere first, so that the last lookup has many equal candidates and must settle on
  // entry 0.
  p.fill({255, 255, 255});
  p[3] = {200, 200, 200};
  p[7] = {200, 200, 200};
  p[8] = {100, 0, 0};
  p[9] = {0, 100, 0};
  EXPECT_EQ(nearestEntry(p, {200, 200, 200}), 3);
  EXPECT_EQ(nearestEntry(p, {90, 0, 0}), 8);
  // The colour is 50 off in red and 50 off in green from either entry, so the tie falls to the
  // lower one.
  EXPECT_EQ(nearestEntry(p, {50, 50, 0}), 8);  // equally far from 8 and 9
  EXPECT_EQ(nearestEntry(p, {250, 250, 240}), 0);
  const std::array<std::uint8_t, 256> table = nearestTable(p, p);
  EXPECT_EQ(table[7], 3);  // a colour at two entries maps to the lower one
  // The two tables differ for repeated colours: nearestTable sends entry 7 to 3, its lowest twin,
  // while remapTable leaves 7 in place because the target has the same colour there. Pixels keep
  // their indices only by the second rule.
  EXPECT_EQ(remapTable(p, p)[7], 7);
}

// GoogleTest builds a new fixture object for each test, so state and messages start empty every
// time.
class Load : public ::testing::Test {
 protected:
  Palette palette = distinctPalette();
  ConversionState state;
  RecordingUi ui;
};

TEST_F(Load, LaysGlyphsSideBySideWithSeparatorColumns) {
  loadFont(state, fonBytes(2, {{2, {1, 2, 3, 4}}, {0, {}}, {1, {5, 6}}}, palette));
  EXPECT_EQ(state.caption, "images : 3 height : 2 pixels");
  EXPECT_EQ(state.widths, (std::vector<int>{2, 0, 1}));
  ASSERT_EQ(state.strip.width(), 6);
  ASSERT_EQ(state.strip.height(), 2);
  EXPECT_FALSE(state.strip.isIndexed());
  const std::vector<std::vector<Rgb>> expected = {{palette[1], palette[2], kFuchsia, kFuchsia, palette[5], kFuchsia},
                                                  {palette[3], palette[4], kFuchsia, kFuchsia, palette[6], kFuchsia}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(state.strip.colour(x, y), expected[y][x]) << x << "," << y;
  EXPECT_EQ(state.paletteStrip, palette);
  EXPECT_EQ(state.fontPalette, palette);
}

TEST_F(Load, CountZeroGivesAnEmptyStripOfTheHeight) {
  // The height comes from the header, so it survives even though no glyph record gives the strip a
  // column.
  loadFont(state, fonBytes(9, {}, palette));
  EXPECT_EQ(state.strip.width(), 0);
  EXPECT_EQ(state.strip.height(), 9);
  EXPECT_TRUE(state.widths.empty());
  EXPECT_EQ(state.caption, "images : 0 height : 9 pixels");
}

TEST_F(Load, CaptionShowsTheHeaderCountEvenWhenRecordsAreMissing) {
  // The bytes are count 5, height 1, width 2 and a single pixel. The cut glyph keeps its declared
  // width, giving a strip of 2 + 1 columns; the four records that never come add no widths, and
  // the caption still says 5.
  std::vector<std::uint8_t> file{5, 1, 2, 10};  // one glyph of 2 columns, cut short
  loadFont(state, file);
  EXPECT_EQ(state.caption, "images : 5 height : 1 pixels");
  EXPECT_EQ(state.widths, (std::vector<int>{2}));
  EXPECT_EQ(state.strip.width(), 3);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Load, KeepsTheSeparatorColour) {
  state.separator = {1, 2, 3};
  loadFont(state, fonBytes(1, {{1, {0}}}, palette));
  EXPECT_EQ(state.separator, (Rgb{1, 2, 3}));
}

TEST_F(Load, IntoAnIndexedStripKeepsItsPaletteAndIndices) {
  palette[200] = kFuchsia;
  // Importing an image with the font's own palette is what puts the strip into indexed form, and
  // the load after it stays there. The import also sets the separator to the colour of entry 0,
  // but the load still looks for fuchsia, found at entry 200.
  ASSERT_TRUE(importImage(state, {8, Bitmap::indexed(4, 1, palette, 0)}, ui));
  loadFont(state, fonBytes(1, {{2, {17, 3}}, {1, {4}}}, palette));
  ASSERT_TRUE(state.strip.isIndexed());
  EXPECT_EQ(state.strip.palette(), palette);
  EXPECT_EQ((std::vector<std::uint8_t>(state.strip.row(0), state.strip.row(0) + 5)),
            (std::vector<std::uint8_t>{17, 3, 200, 4, 200}));  // separators: the entry of fuchsia

  // With fuchsia in a glyph's top row, the separators take another colour, so
  // that a scan finds the glyphs again.
  loadFont(state, fonBytes(1, {{2, {17, 200}}, {1, {4}}}, palette));
  const std::uint8_t separator = state.strip.row(0)[2];
  EXPECT_EQ(state.strip.row(0)[4], separator);
  EXPECT_NE(palette[separator], kFuchsia);
  // A load leaves the separator colour alone, so the scan would still look for the earlier one. It
  // has to be set to the colour the load chose before the scan can find the widths 2 and 1.
  state.separator = palette[separator];
  scan(state, ui);
  EXPECT_EQ(state.widths, (std::vector<int>{2, 1}));
}

// After an import of another palette, a font loads as in a fresh run: it
// shows, exports and saves what a run without the import gives.
TEST_F(Load, AfterAnImportOfAnotherPaletteIsAsInAFreshRun) {
  TempDir dir;
  Palette solid{};  // seven solid glyphs: red, green, blue, ...
  const Rgb colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {128, 0, 0}, {0, 0, 0}};
  std::vector<Glyph> glyphs;
  for (int k = 0; k < 7; ++k) {
    solid[k + 1] = colours[k];
    glyphs.push_back({2, std::vector<std::uint8_t>(6, std::uint8_t(k + 1))});
  }
  const auto file = fonBytes(3, glyphs, solid);
  ConversionState fresh;
  loadFont(fresh, file);

  const Palette other = startupPalette();  // the one a paint program might use
  ASSERT_TRUE(importImage(state, {8, Bitmap::indexed(5, 2, other, 9)}, ui));
  state.separator = {1, 2, 3};
  loadFont(state, file);

  EXPECT_FALSE(state.strip.isIndexed());
  EXPECT_TRUE(testing::sameStrip(state.strip, fresh.strip));
  EXPECT_EQ(exportBytes(state, defaultStripFormat()), exportBytes(fresh, defaultStripFormat()));
  saveFont(state, dir.file("out.fon"), ui);
  EXPECT_EQ(readWholeFile(dir.file("out.fon")), file);
  EXPECT_EQ(state.separator, (Rgb{1, 2, 3}));  // a load never changes it
}

TEST(LoadFontFile, MissingFileOrFolderCannotBeOpenedAndChangesNothing) {
  TempDir dir;
  ConversionState state;
  for (const std::string& path : {dir.file("missing.fon"), dir.path().string()}) {
    try {
      loadFontFile(state, path);
      FAIL() << path;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
    }
  }
  EXPECT_EQ(state.caption, "no file opened !");
}

class Save : public ::testing::Test {
 protected:
  TempDir dir;
  Palette palette = distinctPalette();
  ConversionState state;
  RecordingUi ui;
  std::vector<std::uint8_t> roundTrip(const std::vector<std::uint8_t>& file) {
    loadFont(state, file);
    saveFont(state, dir.file("out.fon"), ui);
    return readWholeFile(dir.file("out.fon"));
  }
};

TEST_F(Save, AfterALoadWritesTheSameBytes) {
  // The widths include 0 and 1. The progress panel counts glyphs from 0, and the glyph without
  // pixels has its step like the others: five glyphs, steps 0 to 4.
  const auto file = fonBytes(5, randomGlyphs({3, 0, 7, 1, 12}, 5), palette);
  EXPECT_EQ(roundTrip(file), file);
  EXPECT_EQ(ui.progress, (std::vector<std::string>{"started 5", "0", "1", "2", "3", "4", "finished"}));
  EXPECT_TRUE(ui.messages.empty());
}

// Game palettes often repeat colours; each pixel keeps the index it was read
// with, on the plain road and through a BMP.
TEST_F(Save, ColourAtSeveralEntriesKeepsEachPixelsIndex) {
  palette[0] = palette[1] = palette[200] = {0, 0, 0};
  const auto file = fonBytes(2, {{3, {1, 200, 0, 200, 1, 0}}, {2, {0, 1, 200, 200}}}, palette);
  EXPECT_EQ(roundTrip(file), file);

  exportStrip(state, defaultStripFormat(), dir.file("strip.bmp"), ui);
  ASSERT_TRUE(importStripFile(state, dir.file("strip.bmp"), ui));
  scan(state, ui);
  saveFont(state, dir.file("again.fon"), ui);
  EXPECT_EQ(readWholeFile(dir.file("again.fon")), file);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Save, DropsBytesBetweenTheRecordsAndThePalette) {
  auto file = fonBytes(1, {{1, {4}}}, palette);
  const auto clean = file;
  // The palette is the last 768 bytes of the file, 256 entries of 3 bytes, so the extra bytes go
  // in just before it. A load finds the palette from the end, and the save writes none of what lay
  // between.
  file.insert(file.end() - 768, {1, 2, 3});
  EXPECT_EQ(roundTrip(file), clean);
}

TEST_F(Save, EmptyWidthListShowsTheNineLinesAndWritesNothing) {
  saveFont(state, dir.file("out.fon"), ui);
  ASSERT_EQ(ui.messages.size(), 1u);
  const std::string& m = ui.messages[0];
  EXPECT_EQ(std::count(m.begin(), m.end(), '\r'), 8);
  EXPECT_EQ(m.find('\n'), std::string::npos);
  EXPECT_EQ(m.substr(0, 41), "there is no width data for this font ! \rw");
  EXPECT_NE(m.find("\r\rwarning !\r"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.fon")));
  EXPECT_TRUE(ui.progress.empty());
}

TEST_F(Save, RefusesWhatTheFormatCannotHold) {
  state.strip = GlyphStrip::colourForm(70000, 1, palette);
  struct Case {
    std::vector<int> widths;
    std::string message;
  };
  const Case cases[] = {{std::vector<int>(256, 0), messages::tooManyGlyphs(256)},
                        {std::vector<int>{3, 256}, messages::glyphTooWide(1, 256)}};
  for (const Case& c : cases) {
    ui.messages.clear();
    state.widths = c.widths;
    saveFont(state, dir.file("out.fon"), ui);
    EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.fon")));
  }
  EXPECT_EQ(messages::glyphTooWide(1, 256),
            "entry 2 of the width data is 256 pixels wide, but an image can be at most 255 pixels wide ! nothing "
            "was saved.");
}

TEST_F(Save, FailedCreateHidesThePanelKeepsTheNewHeaderAndDoesNotReload) {
  loadFont(state, fonBytes(3, {{1, {1, 2, 3}}}, palette));
  state.widths = {0, 0};
  const std::string path = dir.file("no-such-folder/out.fon");
  try {
    saveFont(state, path, ui);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
  }
  EXPECT_EQ(ui.progress.back(), "finished");
  EXPECT_EQ(state.header, (FontHeader{2, 3}));
  EXPECT_EQ(state.caption, "images : 1 height : 3 pixels");
}

TEST_F(Save, WidthZeroEntryAndColumnsPastTheLastGlyph) {
  loadFont(state, fonBytes(1, {{2, {7, 8}}, {1, {9}}}, palette));
  state.widths = {0, 1};  // as a scan of a strip starting with a separator would give
  saveFont(state, dir.file("out.fon"), ui);
  // Glyph 0 is empty, glyph 1 is column 1 (x moved on by one), the rest is not written.
  EXPECT_EQ(readWholeFile(dir.file("out.fon")), fonBytes(1, {{0, {}}, {1, {8}}}, palette));
  EXPECT_EQ(state.separator, kFuchsia);
}

class Export : public ::testing::Test {
 protected:
  TempDir dir;
  Palette palette = distinctPalette();
  ConversionState state;
  RecordingUi ui;
};

TEST_F(Export, WritesTheFontPaletteAndIndicesWithNearestFuchsiaSeparators) {
  loadFont(state, fonBytes(2, {{1, {3, 4}}, {2, {5, 6, 7, 8}}}, palette));
  exportStrip(state, defaultStripFormat(), dir.file("strip.bmp"), ui);
  const DecodedImage bmp = decodeBmp(readWholeFile(dir.file("strip.bmp")));
  ASSERT_EQ(bmp.bitsPerPixel, 8);
  EXPECT_EQ(bmp.image.palette(), palette);
  const std::uint8_t sep = nearestEntry(palette, kFuchsia);
  const std::vector<std::uint8_t> rows[] = {{3, sep, 5, 6, sep}, {4, sep, 7, 8, sep}};
  for (int y = 0; y < 2; ++y)
    EXPECT_EQ(std::vector<std::uint8_t>(bmp.image.indexRow(y), bmp.image.indexRow(y) + 5), rows[y]) << y;
}

// Every format of the table takes its own export back: its files are known by
// their first bytes and by their names, in any case, and decode to the export.
TEST_F(Export, EachFormatKnowsItsFilesAndDecodesItsExport) {
  loadFont(state, fonBytes(2, {{1, {3, 4}}, {2, {5, 6, 7, 8}}}, palette));
  const Bitmap exported = exportImage(state);
  for (const StripFormat& format : stripFormats()) {
    const std::vector<std::uint8_t> file = exportBytes(state, format);
    EXPECT_EQ(&stripFormatOf(file), &format) << format.name;
    const DecodedImage back = decodeStripFile(file, PixelsOf::EightBit);
    EXPECT_EQ(back.bitsPerPixel, 8) << format.name;
    EXPECT_TRUE(sameBitmap(back.image, exported)) << format.name;
    std::string upper = "strip" + std::string(format.extension);
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(stripFormatNamed(upper), &format) << format.name;
    exportStrip(state, format, dir.file(upper), ui);
    EXPECT_EQ(readWholeFile(dir.file(upper)), file) << format.name;
    EXPECT_TRUE(isStripFile(dir.file(upper))) << format.name;
  }
  EXPECT_EQ(stripFormatNamed("strip.fon"), nullptr);
  // Bytes of no format are read as the default's, whose decoder refuses them.
  const std::vector<std::uint8_t> other = fonBytes(2, {{1, {3, 4}}}, palette);
  EXPECT_EQ(&stripFormatOf(other), &defaultStripFormat());
  EXPECT_THROW(decodeStripFile(other, PixelsOf::AnyDepth), Error);
}

// The dialogs' filter is built from the table: its text is the one the
// dialogs have always shown, and its entries are the formats in order.
TEST(StripFormats, FilterTextAndEntriesFollowTheTable) {
  EXPECT_EQ(stripFilter(), "*.bmp|*.bmp|*.png|*.png");
  EXPECT_EQ(defaultStripFormat().extension, ".bmp");
  for (std::size_t k = 0; k < stripFormats().size(); ++k)
    EXPECT_EQ(&stripFormatOfFilterEntry(int(k)), &stripFormats()[k]);
  EXPECT_EQ(&stripFormatOfFilterEntry(-1), &defaultStripFormat());
  EXPECT_EQ(&stripFormatOfFilterEntry(int(stripFormats().size())), &defaultStripFormat());
}

// The file goes out a few rows at a time: with every padding of its rows, in one
// piece of rows or in several, and from either form of the strip, it is the
// file encoded whole.
TEST_F(Export, TheFileWrittenInPiecesIsTheFileEncodedWhole) {
  for (const int height : {1, 255})
    for (const int extra : {0, 1, 2, 3})
      for (const bool indexed : {false, true}) {
        std::vector<int> widths(5, 250);
        widths.push_back(extra);
        ConversionState state;
        if (indexed) {
          ASSERT_TRUE(importImage(state, {8, Bitmap::indexed(1, 1, palette)}, ui));
        }
        loadFont(state, fonBytes(height, randomGlyphs(widths, height), palette));
        ASSERT_EQ(state.strip.isIndexed(), indexed);
        exportStrip(state, defaultStripFormat(), dir.file("strip.bmp"), ui);
        EXPECT_EQ(readWholeFile(dir.file("strip.bmp")), exportBytes(state, defaultStripFormat()))
            << height << " " << extra << " " << indexed;
      }
}

struct SeparatorCase {
  const char* name;
  std::vector<std::uint8_t> topRow;  // the glyph's top row (one glyph)
  int expected;                      // the entry of the separator columns
  bool collides;
};

// GoogleTest finds this overload by the type's namespace and prints the case's name in its reports
// in place of the raw bytes of the struct.
void PrintTo(const SeparatorCase& c, std::ostream* os) { *os << c.name; }

class ExportSeparator : public ::testing::TestWithParam<SeparatorCase> {};

// A grey ramp has no fuchsia: its nearest entry, 170 (170, 170, 170), is a grey
// glyphs may use, and a scan of the export would split them there.
TEST_P(ExportSeparator, AvoidsTheColoursOfTheTopRow) {
  const SeparatorCase& c = GetParam();
  Palette greys = testing::greys();
  greys[171] = greys[170];  // the same colour at a second entry
  std::vector<std::uint8_t> pixels = c.topRow;
  pixels.resize(2 * c.topRow.size(), 7);
  ConversionState state;
  RecordingUi ui;
  loadFont(state, fonBytes(2, {{int(c.topRow.size()), pixels}}, greys));
  const SeparatorEntry separator = exportSeparator(state);
  EXPECT_EQ(separator.entry, c.expected);
  EXPECT_EQ(separator.collides, c.collides);
  const Bitmap image = exportImage(state);
  EXPECT_EQ(image.indexRow(0)[c.topRow.size()], c.expected);
  EXPECT_EQ(image.indexRow(1)[c.topRow.size()], c.expected);

  // The road back splits where the load did, unless every colour is taken.
  TempDir dir;
  exportStrip(state, defaultStripFormat(), dir.file("strip.bmp"), ui);
  ASSERT_TRUE(importStripFile(state, dir.file("strip.bmp"), ui));
  scan(state, ui);
  if (c.collides) {
    EXPECT_EQ(ui.messages.front(), messages::separatorInTopRow("170,170,170"));
  } else {
    EXPECT_EQ(state.widths, std::vector<int>{int(c.topRow.size())});
    // Saved, the font loads into the indexed strip with the same separators,
    // and a second round trip splits where the first did.
    saveFont(state, dir.file("font.fon"), ui);
    ASSERT_TRUE(state.strip.isIndexed());
    EXPECT_EQ(state.strip.row(0)[c.topRow.size()], c.expected);
    exportStrip(state, defaultStripFormat(), dir.file("again.bmp"), ui);
    ASSERT_TRUE(importStripFile(state, dir.file("again.bmp"), ui));
    scan(state, ui);
    EXPECT_EQ(state.widths, std::vector<int>{int(c.topRow.size())});
    EXPECT_TRUE(ui.messages.empty());
  }
}

// Every colour once: all entries but 171, the twin of 170.
std::vector<std::uint8_t> everyColour() {
  // Leaving out 171 drops no colour, since 170 has the same one, and it brings the row to 255
  // columns, the widest glyph the format can hold.
  std::vector<std::uint8_t> row;
  for (int i = 0; i < 256; ++i)
    if (i != 171) row.push_back(std::uint8_t(i));
  return row;
}

INSTANTIATE_TEST_SUITE_P(TopRows, ExportSeparator,
                         // 169 and 171 are equally far from fuchsia, as are 168 and 172: the lower wins.
                         ::testing::Values(SeparatorCase{"NearestIsFree", {0, 255, 3}, 170, false},
                                           SeparatorCase{"NearestIsUsed", {3, 170, 4}, 169, false},
                                           SeparatorCase{"NearestColourIsUsedAtItsTwin", {171}, 169, false},
                                           SeparatorCase{"NeighboursUsedToo", {169, 170, 172, 3}, 168, false},
                                           SeparatorCase{"EveryColourIsUsed", everyColour(), 170, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Export, IsRefusedWithoutAFontOrWithoutPixels) {
  EXPECT_FALSE(exportAllowed(state, ui));
  // Three ways to have no pixels: a height but no glyphs, a glyph of height 0, and a file that
  // ends after its header. They get another message than the state before any font was loaded.
  const std::vector<std::uint8_t> emptyFonts[] = {fonBytes(9, {}, palette), fonBytes(0, {{3, {}}}, palette),
                                                  std::vector<std::uint8_t>{4, 9}};
  for (const auto& font : emptyFonts) {
    loadFont(state, font);
    EXPECT_FALSE(exportAllowed(state, ui));
  }
  EXPECT_EQ(ui.messages, (std::vector<std::string>{messages::nothingToExport, messages::emptyStrip,
                                                   messages::emptyStrip, messages::emptyStrip}));
  loadFont(state, fonBytes(1, {{1, {0}}}, palette));
  EXPECT_TRUE(exportAllowed(state, ui));
}

TEST_F(Export, AfterAnImportUsesTheHeaderHeightAndTheFontPalette) {
  loadFont(state, fonBytes(2, {{1, {3, 4}}}, palette));
  Palette other = palette;
  other[3] = {9, 9, 9};
  // One row taller than the font and with one changed colour. The export keeps to the header's 2
  // rows and the font's palette, so the third row is dropped and the pixel at entry 3 is looked up
  // by its new colour.
  Bitmap tall = Bitmap::indexed(2, 3, other, 3);
  ASSERT_TRUE(importImage(state, {8, tall}, ui));
  const Bitmap image = exportImage(state);
  EXPECT_EQ(image.height(), 2);
  EXPECT_EQ(image.palette(), palette);
  EXPECT_EQ(image.indexRow(0)[0], nearestEntry(palette, {9, 9, 9}));

  // Now the palette equals the font's, so index 3 passes unchanged, and the image is one row too
  // low instead of too tall.
  ASSERT_TRUE(importImage(state, {8, Bitmap::indexed(2, 1, palette, 3)}, ui));
  const Bitmap low = exportImage(state);
  EXPECT_EQ(low.height(), 2);
  EXPECT_EQ(low.indexRow(0)[0], 3);
  EXPECT_EQ(low.indexRow(1)[0], 0);  // a row the strip lacks
}

class Import : public ::testing::Test {
 protected:
  Palette palette = distinctPalette();
  ConversionState state;
  RecordingUi ui;
};

TEST_F(Import, RefusesOtherDepthsAndTallImagesChangingNothing) {
  loadFont(state, fonBytes(1, {{1, {3}}}, palette));
  const ConversionState before = state;
  struct Case {
    DecodedImage bmp;
    std::string message;
  };
  const Case cases[] = {{{24, {}}, messages::not8Bit},
                        {{4, {}}, messages::not8Bit},
                        {{8, Bitmap::indexed(3, 256, palette)}, messages::tooHigh(256)}};
  for (const Case& c : cases)
    for (const bool handedOver : {false, true}) {
      ui.messages.clear();
      EXPECT_FALSE(handedOver ? importImage(state, DecodedImage(c.bmp), ui) : importImage(state, c.bmp, ui));
      EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
      EXPECT_EQ(state.widths, before.widths);
      EXPECT_EQ(state.separator, before.separator);
      EXPECT_EQ(state.paletteStrip, before.paletteStrip);
      EXPECT_FALSE(state.strip.isIndexed());
    }
  EXPECT_EQ(messages::tooHigh(256), "please note that max height is 255 pixels, and your image is 256 pixels height.");
}

TEST_F(Import, TakesIndicesPaletteAndTheTopRightColour) {
  palette[5] = palette[6];  // one colour at two entries keeps both indices
  Bitmap image = Bitmap::indexed(3, 255, palette, 1);
  image.indexRow(0)[0] = 5;
  image.indexRow(0)[1] = 6;
  // The top-right pixel alone decides the separator colour; the rest of the image is in other
  // entries.
  image.indexRow(0)[2] = 42;
  loadFont(state, fonBytes(4, {{1, {1, 1, 1, 1}}}, distinctPalette()));
  const std::string caption = state.caption;
  ASSERT_TRUE(importImage(state, {8, image}, ui));
  ASSERT_TRUE(state.strip.isIndexed());
  EXPECT_EQ(state.strip.height(), 255);
  EXPECT_EQ(state.strip.row(0)[0], 5);
  EXPECT_EQ(state.strip.row(0)[1], 6);
  EXPECT_EQ(state.paletteStrip, palette);
  EXPECT_EQ(state.separator, palette[42]);
  EXPECT_EQ(state.caption, caption);
  // Caption and header still describe the loaded font, although the strip is now 255 rows high: an
  // import replaces pixels and palette, not what is known of the font.
  EXPECT_EQ(state.header, (FontHeader{1, 4}));
}

// A decoded image handed over becomes the strip; one the caller keeps is copied
// into a new one. Both end the same.
TEST_F(Import, TakingTheImageOverEndsAsCopyingIt) {
  loadFont(state, fonBytes(2, {{1, {3, 4}}}, palette));
  Bitmap image = Bitmap::indexed(7, 3, palette, 2);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) image.indexRow(y)[x] = std::uint8_t(x * 31 + y * 7);
  const DecodedImage kept{8, image};
  ConversionState copied = state, takenOver = state;
  ASSERT_TRUE(importImage(copied, kept, ui));
  ASSERT_TRUE(importImage(takenOver, DecodedImage{8, image}, ui));
  EXPECT_TRUE(sameState(copied, takenOver));
  EXPECT_TRUE(sameBitmap(takenOver.strip.pixels(), image));
}

TEST_F(Import, DuplicateColoursSurviveImportAndSave) {
  TempDir dir;
  palette[5] = palette[6];
  Bitmap image = Bitmap::indexed(5, 1, palette, 9);
  std::uint8_t row[] = {5, 6, 9, 6, 9};  // separator colour 9 after glyphs of 2 and 1
  std::copy(std::begin(row), std::end(row), image.indexRow(0));
  ASSERT_TRUE(importImage(state, {8, image}, ui));
  scan(state, ui);
  EXPECT_EQ(state.widths, (std::vector<int>{2, 1}));
  saveFont(state, dir.file("dup.fon"), ui);
  EXPECT_EQ(readWholeFile(dir.file("dup.fon")), fonBytes(1, {{2, {5, 6}}, {1, {6}}}, palette));
}

// Images whose palette a paint program reordered, trimmed or turned into true
// colour: each pixel takes the font's entry of exactly its colour, the lowest
// where the font has the colour twice.
TEST(ImportIntoPalette, TakesTheFontsEntriesByExactColour) {
  Palette font = distinctPalette();
  font[9] = font[3];  // a colour at two entries: 3 wins
  Palette reordered{};
  // The colour of font entry e now stands at index 255 - e, so indices copied without a lookup
  // would be wrong. The fill 255 - 5 must come out as 5, and 255 - 9 as 3, the lower of the two
  // entries with that colour.
  for (int i = 0; i < 256; ++i) reordered[i] = font[255 - i];
  Bitmap indexed = Bitmap::indexed(3, 2, reordered, 255 - 5);
  indexed.indexRow(0)[0] = 255 - 9;  // the colour of entries 3 and 9
  indexed.indexRow(1)[2] = 255 - 200;
  Bitmap rgb = Bitmap::rgb(3, 2, font[5]);
  rgb.rgbRow(0)[0] = font[9];
  rgb.rgbRow(1)[2] = font[200];
  for (const Bitmap* image : {&indexed, &rgb}) {
    ConversionState state;
    RecordingUi ui;
    ASSERT_TRUE(importIntoPalette(state, *image, font, ui));
    EXPECT_TRUE(state.strip.isIndexed());
    EXPECT_EQ(state.strip.palette(), font);
    EXPECT_EQ(state.paletteStrip, font);
    EXPECT_EQ((std::vector<std::uint8_t>(state.strip.row(0), state.strip.row(0) + 3)),
              (std::vector<std::uint8_t>{3, 5, 5}));
    EXPECT_EQ((std::vector<std::uint8_t>(state.strip.row(1), state.strip.row(1) + 3)),
              (std::vector<std::uint8_t>{5, 5, 200}));
    EXPECT_EQ(state.separator, font[5]);  // the top-right pixel's colour
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST(ImportIntoPalette, RefusesWhatItCannotTakeAndChangesNothing) {
  const Palette font = distinctPalette();
  Bitmap offPalette = Bitmap::rgb(8, 2, font[1]);
  for (int x : {1, 2, 3, 4, 5, 7}) offPalette.rgbRow(1)[x] = {255, 0, 255};  // no fuchsia in the font
  struct Case {
    const char* name;
    Bitmap image;
    std::string message;
  };
  const Case cases[] = {
      {"OffPalettePixels", offPalette,
       messages::offPalette(
           6,
           {{1, 1, "255,0,255"}, {2, 1, "255,0,255"}, {3, 1, "255,0,255"}, {4, 1, "255,0,255"}, {5, 1, "255,0,255"}})},
      {"TooHigh", Bitmap::rgb(2, 256, font[1]), messages::tooHigh(256)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversionState state;
    loadFont(state, fonBytes(2, {{1, {3, 4}}}, font));
    const ConversionState before = state;
    RecordingUi ui;
    EXPECT_FALSE(importIntoPalette(state, c.image, font, ui));
    EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
    EXPECT_TRUE(testing::sameState(state, before));
  }
  EXPECT_EQ(messages::offPalette(1, {{4, 0, "1,2,3"}}),
            "1 pixel has a color that the font's palette does not have, at 4,0 rgb(1,2,3) ! nothing was imported.");
  ConversionState none;
  RecordingUi ui;
  TempDir dir;
  EXPECT_FALSE(importIntoPaletteFile(none, dir.file("any.bmp"), ui));
  EXPECT_EQ(ui.messages, std::vector<std::string>{messages::noFontPalette});
}

// From a PNG file the rows go into the strip as they are decoded, with no
// whole picture in memory: the same strip, palette and messages as the import
// of the whole decoded picture, for every kind of file; a file found broken
// after its rows changes nothing.
TEST(ImportIntoPalette, PngFileRowByRowAsTheWholePicture) {
  using namespace testing::png;
  const auto font = [](const Bitmap& image, int leftOut) {
    // The picture's colours, one of them left out for leftOut >= 0.
    Palette p{};
    int used = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (const Rgb c = image.colour(x, y); std::find(p.begin(), p.begin() + used, c) == p.begin() + used)
          p[std::size_t(used++)] = c;
    if (leftOut >= 0) p[std::size_t(leftOut)] = {1, 2, 3};
    return p;
  };
  struct Case {
    const char* name;
    Picture picture;
    int leftOut = -1;
  };
  const Case cases[] = {
      {"Rgb", picture(9, 5, 8, PngColour::Rgb)},
      {"RgbOffPalette", picture(9, 5, 8, PngColour::Rgb), 4},
      {"RgbSixteenBitsInterlaced", picture(9, 5, 16, PngColour::Rgb, 1)},
      {"PaletteFourBits", picture(11, 3, 4, PngColour::Palette, 0, 16)},
      {"PaletteInterlacedOffPalette", picture(7, 9, 8, PngColour::Palette, 1, 16), 2},
      {"GreyAlpha", picture(6, 4, 8, PngColour::GreyAlpha)},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes png = file(chunksOf(c.picture));
    const Bitmap whole = decodePng(png).image;
    const Palette palette = font(whole, c.leftOut);
    ConversionState fromFile, fromImage;
    for (ConversionState* s : {&fromFile, &fromImage}) loadFont(*s, fonBytes(2, {{1, {3, 4}}}, palette));
    const ConversionState before = fromFile;
    writeBytes(dir.file("in.png"), png);
    RecordingUi fileUi, imageUi;
    EXPECT_EQ(importIntoPaletteFile(fromFile, dir.file("in.png"), fileUi),
              importIntoPalette(fromImage, whole, palette, imageUi));
    EXPECT_EQ(fileUi.messages, imageUi.messages);
    EXPECT_EQ(fileUi.messages.empty(), c.leftOut < 0);
    EXPECT_TRUE(sameState(fromFile, fromImage));
    if (c.leftOut < 0) {
      EXPECT_FALSE(sameState(fromFile, before));
    }

    // Its IEND lost: every row is there, but the file is not whole.
    Chunks cut = chunksOf(c.picture);
    cut.pop_back();
    writeBytes(dir.file("cut.png"), file(cut));
    ConversionState untouched = before;
    RecordingUi ui;
    EXPECT_THROW(importIntoPaletteFile(untouched, dir.file("cut.png"), ui), Error);
    EXPECT_TRUE(sameState(untouched, before));
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST(CopyPixels, ChecksSourceThenTargetAndClipsAtTheEdges) {
  RecordingUi ui;
  Bitmap colour = Bitmap::rgb(2, 2, {});
  Bitmap indexed = Bitmap::indexed(2, 2, Palette{});
  copyPixels(colour, colour, 0, 0, ui);
  copyPixels(indexed, colour, 0, 0, ui);
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"rawpixelcopy from error, not 8 bit image!",
                                                   "rawpixelcopy to error, not 8 bit image!"}));
  Bitmap source = Bitmap::indexed(2, 2, Palette{}, 7);
  Bitmap target = Bitmap::indexed(3, 3, Palette{}, 0);
  copyPixels(source, target, 2, 1, ui);
  EXPECT_EQ(target.indexRow(1)[2], 7);
  EXPECT_EQ(target.indexRow(2)[2], 7);
  EXPECT_EQ(target.indexRow(1)[1], 0);
  EXPECT_EQ(target.indexRow(0)[2], 0);
}

// One top row spelled out in letters, with the widths a scan must find; an empty list means that
// no separator was found.
struct ScanCase {
  const char* name;
  std::string row;  // S = separator, g = glyph pixel, s = separator off by one unit
  std::vector<int> widths;
};

class Scan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Scan, TakesTheDistancesBetweenSeparators) {
  const Rgb glyph{10, 20, 30}, offByOne{255, 1, 255};
  std::vector<Rgb> colours;
  for (char c : std::string(GetParam().row)) colours.push_back(c == 'S' ? kFuchsia : c == 's' ? offByOne : glyph);
  ConversionState state;
  state.strip = topRow(colours);
  state.widths = {99};
  RecordingUi ui;
  scan(state, ui);
  EXPECT_EQ(state.widths, GetParam().widths);
  EXPECT_EQ(ui.messages,
            GetParam().widths.empty() ? std::vector<std::string>{"color not found !"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(TopRows, Scan,
                         ::testing::Values(ScanCase{"SeparatorGlyphsSeparatorSeparator", "SgggSS", {0, 3, 0}},
                                           ScanCase{"OnlyTheLastColumn", "ggggS", {4}},
                                           ScanCase{"ColumnsAfterTheLastSeparatorAreLost", "ggSgg", {2}},
                                           ScanCase{"GlyphPixelOfTheColourSplitsIt", "gSgSggS", {1, 1, 2}},
                                           ScanCase{"OneUnitOffFindsNothing", "ggsgs", {}},
                                           ScanCase{"EmptyStrip", "", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Scan, ReadsOnlyTheTopRowAndComparesIndexedPixelsByColour) {
  Palette p{};
  // Two entries with the separator's colour, one used at column 1 and the other at column 3.
  // Comparing indices would miss one of them.
  p[1] = p[2] = kFuchsia;
  ConversionState state;
  state.strip = GlyphStrip::indexedForm(4, 2, p, 0);
  state.strip.row(0)[1] = 1;
  state.strip.row(0)[3] = 2;
  // A separator pixel below the top row: if the scan read this row, the widths would not be 1 and
  // 1.
  state.strip.row(1)[0] = 1;
  RecordingUi ui;
  scan(state, ui);
  EXPECT_EQ(state.widths, (std::vector<int>{1, 1}));
}

// A strip whose every column is a separator: the list keeps one entry more
// than a font can hold and counts the rest, for the save's message.
TEST(Scan, KeepsNoMoreEntriesThanTheSaveCanUse) {
  ConversionState state;
  state.strip = topRow(std::vector<Rgb>(100000, kFuchsia));
  RecordingUi ui;
  scan(state, ui);
  EXPECT_EQ(state.widths, std::vector<int>(kWidthListLimit, 0));
  // Entries past the limit are only counted, and the save's message adds them back to name all
  // 100000.
  EXPECT_EQ(state.widthsNotKept, 100000 - kWidthListLimit);
  EXPECT_FALSE(saveAllowed(state, ui));
  EXPECT_EQ(ui.messages, std::vector<std::string>{messages::tooManyGlyphs(100000)});
  // If the counter were not reset, the second scan would add its overflow to the first, and the
  // total would pass 100000.
  scan(state, ui);  // a second scan counts afresh
  EXPECT_EQ(widthCount(state), 100000u);
}

TEST(Scan, OnALoadedStripReproducesTheWidths) {
  ConversionState state;
  RecordingUi ui;
  const std::vector<int> widths{4, 0, 9, 1};
  // The palette holds no fuchsia, so no glyph pixel can be taken for a separator and split a
  // glyph.
  loadFont(state, fonBytes(6, randomGlyphs(widths, 6, -1), distinctPalette()));
  const auto loaded = state.widths;
  scan(state, ui);
  EXPECT_EQ(state.widths, loaded);
}

// The whole road through files on disk: load, export, import, scan, save.
TEST(Road, LoadExportImportSaveGivesTheFileBack) {
  TempDir dir;
  const Palette palette = distinctPalette();
  const int avoid = nearestEntry(palette, kFuchsia);
  const auto file = fonBytes(11, randomGlyphs({5, 0, 12, 3, 255, 1}, 11, avoid), palette);
  writeBytes(dir.file("in.fon"), file);

  ConversionState state;
  RecordingUi ui;
  loadFontFile(state, dir.file("in.fon"));
  exportStrip(state, defaultStripFormat(), dir.file("strip.bmp"), ui);
  ASSERT_TRUE(importStripFile(state, dir.file("strip.bmp"), ui));
  EXPECT_EQ(state.separator, palette[avoid]);
  scan(state, ui);
  saveFont(state, dir.file("out.fon"), ui);
  EXPECT_EQ(readWholeFile(dir.file("out.fon")), file);
  EXPECT_TRUE(ui.messages.empty());
}

// The colours and offsets typed in the windows and given on the command line.
TEST(NumberLists, AcceptExactlyCommaJoinedNumbersInTheirRange) {
  // The count must match exactly, and max bounds the size of a number without its sign: with 20,
  // -20 passes and 21 does not. Leading zeros pass in 001, but the four digits of 0255 are refused
  // although the value is in range. A minus is accepted where signs is set, and -0 reads as 0.
  const struct {
    const char* text;
    int count, max;
    bool signs;
    std::optional<std::vector<int>> parsed;
  } cases[] = {
      {"255,0,7", 3, 255, false, std::vector{255, 0, 7}},
      {"001,2,3", 3, 255, false, std::vector{1, 2, 3}},
      {"256,0,0", 3, 255, false, std::nullopt},
      {"0255,0,0", 3, 255, false, std::nullopt},
      {"1,2", 3, 255, false, std::nullopt},
      {"1,2,3,", 3, 255, false, std::nullopt},
      {"1,,3", 3, 255, false, std::nullopt},
      {" 1,2,3", 3, 255, false, std::nullopt},
      {"-1,2,3", 3, 255, false, std::nullopt},
      {"-3,4", 2, 20, true, std::vector{-3, 4}},
      {"-0,-20", 2, 20, true, std::vector{0, -20}},
      {"21,0", 2, 20, true, std::nullopt},
      {"--3,4", 2, 20, true, std::nullopt},
      {"-,4", 2, 20, true, std::nullopt},
      {"3", 2, 20, true, std::nullopt},
      {"", 2, 20, true, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseNumberList(c.text, c.count, c.max, c.signs), c.parsed) << c.text;
  EXPECT_EQ(parseRgbText("12,34,56"), (Rgb{12, 34, 56}));
  EXPECT_EQ(parseRgbText("12,34,567"), std::nullopt);
}

}  // namespace
}  // namespace lk
