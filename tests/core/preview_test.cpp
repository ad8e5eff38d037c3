// The text preview, pixel by pixel, on a small font whose every pixel has an
// index of its own.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/fontfile.h"
#include "core/preview.h"
#include "tests/core/testing.h"

namespace lk {
namespace {

using testing::distinctPalette;
using testing::fonBytes;
using testing::Glyph;
using Rows = std::vector<std::vector<int>>;

// Height 2: "!" two columns, '"' empty, "#" one column, "$" three columns.
const std::vector<Glyph> kGlyphs = {{2, {1, 2, 3, 4}}, {0, {}}, {1, {5, 6}}, {3, {7, 8, 9, 10, 11, 12}}};

ConversionState loaded(const std::vector<Glyph>& glyphs = kGlyphs, int height = 2) {
  ConversionState state;
  loadFont(state, fonBytes(height, glyphs, distinctPalette()));
  return state;
}

Rows rowsOf(const Bitmap& image) {
  Rows rows;
  for (int y = 0; y < image.height(); ++y) rows.emplace_back(image.indexRow(y), image.indexRow(y) + image.width());
  return rows;
}

struct Placed {
  std::size_t offset;
  Showing showing;
  int x, width;
  friend bool operator==(const Placed&, const Placed&) = default;
};
std::vector<Placed> placed(const std::vector<PreviewCharacter>& characters) {
  std::vector<Placed> out;
  for (const PreviewCharacter& c : characters) out.push_back({c.offset, c.showing, c.x, c.width});
  return out;
}

struct PreviewCase {
  const char* name;
  std::string text;
  PreviewOptions options;
  Rows rows;
};

TEST(DrawPreview, GlyphsSideBySideSpacesAndScale) {
  const Rgb entry200 = distinctPalette()[200];
  const PreviewCase cases[] = {
      {"glyphs with no gap", "!#$", {}, {{1, 2, 5, 7, 8, 9}, {3, 4, 6, 10, 11, 12}}},
      // Every entry of kGlyphs stands once: the paper is the lowest, 1.
      {"a space of two columns of the paper", "! #", {2, 1, {}}, {{1, 2, 1, 1, 5}, {3, 4, 1, 1, 6}}},
      {"a space of none", "! #", {0, 1, {}}, {{1, 2, 5}, {3, 4, 6}}},
      {"spaces in the background's entry", " # ", {1, 1, entry200}, {{200, 5, 200}, {200, 6, 200}}},
      {"the background's nearest entry", " #", {1, 1, Rgb{201, 53, 99}}, {{201, 5}, {201, 6}}},
      {"every pixel scale x scale",
       "#! ",
       {1, 2, {}},
       {{5, 5, 1, 1, 2, 2, 1, 1}, {5, 5, 1, 1, 2, 2, 1, 1}, {6, 6, 3, 3, 4, 4, 1, 1}, {6, 6, 3, 3, 4, 4, 1, 1}}},
      {"the same glyph twice", "##", {}, {{5, 5}, {6, 6}}},
      {"nothing drawn for what the font cannot show", "!\"%\tř#", {}, {{1, 2, 5}, {3, 4, 6}}},
      {"no text", "", {}, {{}, {}}},
  };
  for (const PreviewCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Preview p = drawPreview(loaded(), CodePage::get(1250), c.text, c.options);
    ASSERT_TRUE(p.image.isIndexed());
    EXPECT_EQ(p.image.palette(), distinctPalette());
    EXPECT_EQ(p.image.height(), int(c.rows.size()));
    EXPECT_EQ(rowsOf(p.image), c.rows);
  }
}

TEST(DrawPreview, SpacesAreTheFontsPaper) {
  // Black ink (entry 0) on white paper (entry 15), as the font maker draws:
  // a space is white, not a black bar.
  const std::vector<Glyph> inkOnPaper = {{2, {15, 0, 15, 15}}, {1, {0, 15}}};
  const Preview p = drawPreview(loaded(inkOnPaper), CodePage::get(1250), "! \"", {1, 1, {}});
  EXPECT_EQ(rowsOf(p.image), (Rows{{15, 0, 15, 0}, {15, 15, 15, 15}}));
  // In a palette shown other than the strip's (reversed): the paper's colour.
  ConversionState reversed = loaded(inkOnPaper);
  for (int i = 0; i < 256; ++i) reversed.paletteStrip[i] = distinctPalette()[255 - i];
  EXPECT_EQ(rowsOf(drawPreview(reversed, CodePage::get(1250), " ", {1, 1, {}}).image), (Rows{{240}, {240}}));
  // Widths that reach past the strip, as after an import before its scan:
  // the paper of the glyphs the strip holds.
  ConversionState past = loaded(inkOnPaper);
  past.widths.push_back(200);
  EXPECT_EQ(rowsOf(drawPreview(past, CodePage::get(1250), " ", {1, 1, {}}).image), (Rows{{15}, {15}}));
}

TEST(DrawPreview, TellsWhereEachCharacterIsAndWhyTheMissingAreNot) {
  // In 1251: "!", an empty glyph, a space, "%" past the last glyph, a tab, "ř"
  // not in the code page, "€" (0x88) past the last glyph, "$".
  const Preview p = drawPreview(loaded(), CodePage::get(1251), "!\" %\tř€$", {3, 2, {}});
  EXPECT_EQ(placed(p.characters), (std::vector<Placed>{{0, Showing::Glyph, 0, 4},
                                                       {1, Showing::EmptyGlyph, 4, 0},
                                                       {2, Showing::Space, 4, 6},
                                                       {3, Showing::PastLastGlyph, 10, 0},
                                                       {4, Showing::Control, 10, 0},
                                                       {5, Showing::NotInCodePage, 10, 0},
                                                       {7, Showing::PastLastGlyph, 10, 0},
                                                       {10, Showing::Glyph, 10, 6}}));
  EXPECT_EQ(placed(p.missing), (std::vector<Placed>{{1, Showing::EmptyGlyph, 4, 0},
                                                    {3, Showing::PastLastGlyph, 10, 0},
                                                    {4, Showing::Control, 10, 0},
                                                    {5, Showing::NotInCodePage, 10, 0},
                                                    {7, Showing::PastLastGlyph, 10, 0}}));
  EXPECT_EQ(p.characters[0].glyph, 0);
  EXPECT_EQ(p.characters[7].glyph, 3);
  EXPECT_EQ(p.characters[5].code, U'ř');
  EXPECT_EQ(p.image.width(), 16);
}

TEST(DrawPreview, TheDefaultSpaceIsTheWidthOfI) {
  // Glyph 72 is "i" (byte 105) in every supported code page.
  std::vector<Glyph> glyphs(73, Glyph{1, {9, 9}});
  glyphs[72] = {4, {1, 2, 3, 4, 5, 6, 7, 8}};
  const ConversionState withI = loaded(glyphs);
  EXPECT_EQ(defaultSpaceWidth(withI, CodePage::get(1250)), 4);
  EXPECT_EQ(drawPreview(withI, CodePage::get(1250), " ").image.width(), 4);
  // Without a glyph for "i", or an empty one: a quarter of the height.
  glyphs[72] = {0, {}};
  EXPECT_EQ(defaultSpaceWidth(loaded(glyphs, 2), CodePage::get(1250)), 1);
  EXPECT_EQ(defaultSpaceWidth(loaded(kGlyphs, 2), CodePage::get(1250)), 1);
  EXPECT_EQ(defaultSpaceWidth(loaded({{1, std::vector<std::uint8_t>(16)}}, 16), CodePage::get(1250)), 4);
  EXPECT_EQ(defaultSpaceWidth(loaded({{1, std::vector<std::uint8_t>(18)}}, 18), CodePage::get(1250)), 5);
}

TEST(DrawPreview, ThePaletteShownIsTheOneWrittenIn) {
  // A shown palette other than the strip's (not what a load or an import
  // leaves, but the preview must not read one palette's indices in the
  // other): each pixel takes the entry of its colour. Reversed, index i's
  // colour is at 255 - i.
  ConversionState state = loaded();
  for (int i = 0; i < 256; ++i) state.paletteStrip[i] = distinctPalette()[255 - i];
  const Preview p = drawPreview(state, CodePage::get(1250), "!#");
  EXPECT_EQ(p.image.palette(), state.paletteStrip);
  EXPECT_EQ(rowsOf(p.image), (Rows{{254, 253, 250}, {252, 251, 249}}));
}

TEST(DrawPreview, SeparatorColumnsInsideAGlyphShowAsFuchsia) {
  // A colour-form strip scanned for another colour: "!" now takes in the
  // separator columns after it and after the empty glyph, which read as fuchsia.
  ConversionState state = loaded();
  state.widths = {4, 3};
  const std::uint8_t fuchsia = nearestEntry(distinctPalette(), kFuchsia);
  const Preview p = drawPreview(state, CodePage::get(1250), "!");
  EXPECT_EQ(rowsOf(p.image), (Rows{{1, 2, fuchsia, fuchsia}, {3, 4, fuchsia, fuchsia}}));
}

TEST(DrawPreview, RefusesWhatCannotBeDrawn) {
  const ConversionState state = loaded();
  const CodePage& page = CodePage::get(1250);
  EXPECT_THROW(drawPreview(state, page, "!", {1, 0, {}}), std::invalid_argument);
  EXPECT_THROW(drawPreview(state, page, "!", {-1, 1, {}}), std::invalid_argument);
  EXPECT_THROW(drawPreview(state, page, "ab\xC5"), InvalidUtf8);
  const struct {
    const char* name;
    std::string text;
    PreviewOptions options;
  } tooLarge[] = {
      {"scale", "$", {1, 20000, {}}},
      {"rows alone", "", {1, INT_MAX, {}}},
      {"spaces", std::string(1000, ' '), {INT_MAX, 1, {}}},
  };
  for (const auto& c : tooLarge) {
    SCOPED_TRACE(c.name);
    try {
      drawPreview(state, page, c.text, c.options);
      ADD_FAILURE() << "drawn";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), messages::previewTooLarge);
    }
  }
}

}  // namespace
}  // namespace lk
