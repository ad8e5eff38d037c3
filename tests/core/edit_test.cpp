// The glyph editor's operations on a small hand-made font, in both forms of the
// strip. A picture shows a strip row by row: a hex digit per index, '|' for a
// separator (a fill column in colour form, entry 15, fuchsia, in indexed form).
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "core/bmp.h"
#include "core/conversion.h"
#include "core/edit.h"
#include "core/effects.h"
#include "core/fontfile.h"
#include "core/scan.h"
#include "core/stripfile.h"
#include "tests/core/testing.h"

namespace lk {
namespace {

using testing::expectIdentical;
using testing::fonBytes;
using testing::Glyph;
using testing::RecordingUi;
using testing::TempDir;

using Picture = std::vector<std::string>;

constexpr std::uint8_t kSeparator = 15;  // fuchsia in the fixture's palette
// kStart holds no 'e', so an 'e' in a picture made from it was put there by the operation under
// test.
constexpr std::uint8_t kFill = 14;       // 'e', the secondary entry of the table
constexpr std::uint8_t kInk = 5;

// Entry i is (i, 255 - i, i / 2), except entry 15: fuchsia.
Palette fixturePalette() {
  // The entries must stay distinct in colour, since separators are found by colour: a second
  // fuchsia entry would make a glyph's pixel look like a separator.
  Palette p = testing::distinctPalette();
  p[kSeparator] = kFuchsia;
  return p;
}

// Takes only 0 to 9 and lower-case a to f. A '|' would come out as 37, so callers have to deal
// with separators first.
int digit(char c) { return c >= 'a' ? c - 'a' + 10 : c - '0'; }

// The glyphs of a picture: the columns between its separators.
std::vector<Glyph> glyphsOf(const Picture& picture) {
  std::vector<Glyph> glyphs;
  if (picture.empty()) return glyphs;
  std::size_t start = 0;
  // Separators are looked for in the top row only, so the other rows must have theirs in the same
  // columns. In "12|7|" the bar at 2 closes a glyph of width 2 and the next glyph starts at 3. Two
  // bars side by side give a glyph of width 0, and columns after the last bar are dropped.
  for (std::size_t x = 0; x < picture[0].size(); ++x) {
    if (picture[0][x] != '|') continue;
    Glyph g{int(x - start), {}};
    for (const std::string& row : picture)
      for (std::size_t c = start; c < x; ++c) g.pixels.push_back(std::uint8_t(digit(row[c])));
    glyphs.push_back(g);
    start = x + 1;
  }
  return glyphs;
}

Picture pictureOf(const GlyphStrip& strip) {
  Picture rows;
  for (int y = 0; y < strip.height(); ++y) {
    std::string row;
    for (int x = 0; x < strip.width(); ++x) {
      const int v = strip.row(y)[x];
      // A fill column is a bar whatever index lies in it, as its index is not shown. In indexed
      // form only entry 15 is a bar, so a separator of another entry appears as its digit. An
      // index of 16 or more becomes '?', which no expected picture contains.
      row += strip.isFillColumn(x) || (strip.isIndexed() && v == kSeparator) ? '|'
             : v < 16                                                        ? "0123456789abcdef"[v]
                                                                             : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

// A scan with the separators' colour finds the width list as it stands.
void expectScanFindsTheWidths(const ConversionState& state) {
  // Works on a copy, because the scan rewrites the width list and the test still needs its own
  // state. The separator colour is set anew as a test may have changed it.
  ConversionState scanned = state;
  scanned.separator = kFuchsia;
  RecordingUi ui;
  scan(scanned, ui);
  EXPECT_EQ(scanned.widths, state.widths) << "scan of the edited strip";
}

// Operations take strip columns, not columns within a glyph. Here glyph 0 has columns 0 and 1,
// glyph 1 column 3 and glyph 2 columns 5 to 7; the separators are at 2, 4 and 8. The widths are
// therefore 2, 1 and 3.
const Picture kStart = {
    "12|7|aab|",
    "34|8|a0b|",
    "56|9|bba|",
};

enum class Form { Colour, Indexed };

// The fixture font loaded (colour form), or exported, imported and scanned as
// the converter window does it (indexed form: separators of entry 15).
ConversionState start(Form form, const Picture& picture = kStart) {
  ConversionState state;
  loadFont(state, fonBytes(int(picture.size()), glyphsOf(picture), fixturePalette()));
  if (form == Form::Indexed) testing::reimport(state);
  return state;
}

using Operation = std::function<std::vector<std::optional<Edit>>(ConversionState&, Ui&)>;

// One row of the table: the operation runs on the font drawn in from, and picture, widths and
// messages are what it must leave. An empty optional among the returned edits is a step that was
// refused or had nothing to change. The messages must match exactly, so a case without any also
// proves that the operation stayed silent.
struct Case {
  const char* name;
  Operation operation;
  Picture picture;
  std::vector<int> widths;
  std::vector<std::string> messages = {};
  Picture from = kStart;
};

// In braces, so that the operations run in their order.
using Edits = std::vector<std::optional<Edit>>;

// Paper 0 (the commonest entry), ink 1 and 2, for the effects.
const Picture kInked = {
    "0000|000|",
    "0110|020|",
    "0000|000|",
};
const Picture kInkOnTop = {
    "0000|020|",
    "0110|000|",
    "0000|000|",
};

Effects outline(std::uint8_t entry, int width) { return {.outline = Effects::Outline{entry, width}}; }
Effects shadow(std::uint8_t entry, int dx, int dy) { return {.shadow = Effects::Shadow{entry, dx, dy}}; }

// The last glyph of kStart, row by row. It serves as a mask of the wrong size for a one-pixel
// block.
const GlyphCopy kGlyph2 = {3, 3, {0xa, 0xa, 0xb, 0xa, 0, 0xb, 0xb, 0xb, 0xa}};

// The same cases run on both forms of the strip, so an expected picture must not depend on how the
// separators are stored.
std::vector<Case> cases() {
  return {
      {"line through a glyph, diagonal",
       [](ConversionState& s, Ui&) {
         return Edits{drawLine(s, 2, {5, 0}, {7, 2}, kInk)};
       },
       {"12|7|5ab|", "34|8|a5b|", "56|9|bb5|"},
       {2, 1, 3}},
      {"steep line has no gaps",
       [](ConversionState& s, Ui&) {
         // One pixel per row: (0,0), (1,1) and (1,2). The 5 at the left of the bottom row belongs
         // to the glyph and is not part of the line.
         return Edits{drawLine(s, 0, {0, 0}, {1, 2}, kInk)};
       },
       {"52|7|aab|", "35|8|a0b|", "55|9|bba|"},
       {2, 1, 3}},
      {"line stays inside its glyph",
       [](ConversionState& s, Ui&) {
         return Edits{drawLine(s, 1, {0, 1}, {8, 1}, kFill)};
       },
       {"12|7|aab|", "34|e|a0b|", "56|9|bba|"},
       {2, 1, 3}},
      {"flood fill takes the pixels joined by sides",
       [](ConversionState& s, Ui&) {
         // The fill starts at (5,0) and takes (6,0) and (5,1). The 'a' at (7,2) keeps its value
         // because its neighbours above and to the left are both 'b'.
         return Edits{floodFill(s, 2, {5, 0}, kFill)};
       },
       {"12|7|eeb|", "34|8|e0b|", "56|9|bba|"},
       {2, 1, 3}},
      {"flood fill of the same entry changes nothing",
       [](ConversionState& s, Ui&) {
         return Edits{floodFill(s, 2, {5, 0}, 0xa)};
       },
       kStart,
       {2, 1, 3}},
      {"rectangle clipped to its glyph",
       [](ConversionState& s, Ui&) {
         // The corners may come in either order and lie outside: columns 4 to 9 shrink to the
         // glyph's own 5 to 7, so both separators survive.
         return Edits{fillRectangle(s, 2, {9, 0}, {4, 1}, kFill)};
       },
       {"12|7|eee|", "34|8|eee|", "56|9|bba|"},
       {2, 1, 3}},
      {"first glyph wider at the left moves every glyph",
       [](ConversionState& s, Ui& ui) { return Edits{widenGlyph(s, 0, Side::Left, kFill, ui)}; },
       {"e12|7|aab|", "e34|8|a0b|", "e56|9|bba|"},
       {3, 1, 3}},
      {"wider at the right",
       [](ConversionState& s, Ui& ui) { return Edits{widenGlyph(s, 1, Side::Right, kFill, ui)}; },
       {"12|7e|aab|", "34|8e|a0b|", "56|9e|bba|"},
       {2, 2, 3}},
      {"narrower at the left",
       [](ConversionState& s, Ui& ui) { return Edits{narrowGlyph(s, 2, Side::Left, ui)}; },
       {"12|7|ab|", "34|8|0b|", "56|9|ba|"},
       {2, 1, 2}},
      {"narrower at the right",
       [](ConversionState& s, Ui& ui) { return Edits{narrowGlyph(s, 0, Side::Right, ui)}; },
       {"1|7|aab|", "3|8|a0b|", "5|9|bba|"},
       {1, 1, 3}},
      {"no narrower than 0",
       [](ConversionState& s, Ui& ui) {
         // Glyph 1 is one column wide. The first call brings it to 0 and the second is refused,
         // hence a single message and a single edit.
         return Edits{narrowGlyph(s, 1, Side::Right, ui), narrowGlyph(s, 1, Side::Left, ui)};
       },
       {"12||aab|", "34||a0b|", "56||bba|"},
       {2, 0, 3},
       {messages::noNarrower}},
      {"empty glyph inserted before a glyph",
       [](ConversionState& s, Ui& ui) { return Edits{insertGlyph(s, 1, 2, kFill, ui)}; },
       {"12|ee|7|aab|", "34|ee|8|a0b|", "56|ee|9|bba|"},
       {2, 2, 1, 3}},
      {"glyph of width 0 inserted at the end",
       [](ConversionState& s, Ui& ui) { return Edits{insertGlyph(s, 3, 0, kFill, ui)}; },
       {"12|7|aab||", "34|8|a0b||", "56|9|bba||"},
       {2, 1, 3, 0}},
      {"duplicate follows its glyph",
       [](ConversionState& s, Ui& ui) { return Edits{duplicateGlyph(s, 0, ui)}; },
       {"12|12|7|aab|", "34|34|8|a0b|", "56|56|9|bba|"},
       {2, 2, 1, 3}},
      {"delete",
       [](ConversionState& s, Ui&) { return Edits{deleteGlyph(s, 1)}; },
       {"12|aab|", "34|a0b|", "56|bba|"},
       {2, 3}},
      {"delete every glyph",
       [](ConversionState& s, Ui&) {
         // Deleting renumbers the glyphs behind: once glyph 2 is gone, taking glyph 0 twice
         // removes the former glyphs 0 and 1.
         return Edits{deleteGlyph(s, 2), deleteGlyph(s, 0), deleteGlyph(s, 0)};
       },
       {"", "", ""},
       {}},
      {"move left",
       [](ConversionState& s, Ui&) { return Edits{moveGlyph(s, 1, Side::Left)}; },
       {"7|12|aab|", "8|34|a0b|", "9|56|bba|"},
       {1, 2, 3}},
      {"move right",
       [](ConversionState& s, Ui&) { return Edits{moveGlyph(s, 1, Side::Right)}; },
       {"12|aab|7|", "34|a0b|8|", "56|bba|9|"},
       {2, 3, 1}},
      {"no move past either end",
       [](ConversionState& s, Ui&) {
         // The ends are no error: the call returns no edit, and it has no Ui through which to
         // report anything.
         return Edits{moveGlyph(s, 0, Side::Left), moveGlyph(s, 2, Side::Right)};
       },
       kStart,
       {2, 1, 3}},
      {"shift left",
       [](ConversionState& s, Ui&) { return Edits{shiftGlyph(s, 2, Direction::Left, kFill)}; },
       {"12|7|abe|", "34|8|0be|", "56|9|bae|"},
       {2, 1, 3}},
      {"shift right",
       [](ConversionState& s, Ui&) { return Edits{shiftGlyph(s, 2, Direction::Right, kFill)}; },
       {"12|7|eaa|", "34|8|ea0|", "56|9|ebb|"},
       {2, 1, 3}},
      {"shift up",
       [](ConversionState& s, Ui&) { return Edits{shiftGlyph(s, 2, Direction::Up, kFill)}; },
       {"12|7|a0b|", "34|8|bba|", "56|9|eee|"},
       {2, 1, 3}},
      {"shift down",
       [](ConversionState& s, Ui&) { return Edits{shiftGlyph(s, 2, Direction::Down, kFill)}; },
       {"12|7|eee|", "34|8|aab|", "56|9|a0b|"},
       {2, 1, 3}},
      {"clear",
       [](ConversionState& s, Ui&) { return Edits{clearGlyph(s, 0, kFill)}; },
       {"ee|7|aab|", "ee|8|a0b|", "ee|9|bba|"},
       {2, 1, 3}},
      {"paste replaces pixels and width",
       [](ConversionState& s, Ui& ui) { return Edits{pasteGlyph(s, 0, copyGlyph(s, 2), ui)}; },
       {"aab|7|aab|", "a0b|8|a0b|", "bba|9|bba|"},
       {3, 1, 3}},
      {"paste into a wider glyph",
       [](ConversionState& s, Ui& ui) { return Edits{pasteGlyph(s, 2, copyGlyph(s, 1), ui)}; },
       {"12|7|7|", "34|8|8|", "56|9|9|"},
       {2, 1, 1}},
      {"paste of another height refused",
       [](ConversionState& s, Ui& ui) {
         return Edits{pasteGlyph(s, 0, GlyphCopy{1, 2, {1, 2}}, ui)};
       },
       kStart,
       {2, 1, 3},
       {messages::pasteHeight(2, 3)}},
      {"selection moved: the place it left holds the fill, its pixels land over the glyph's",
       [](ConversionState& s, Ui&) {
         // The order matters where the old and new places overlap. The 2 x 2 block is lifted and
         // its place filled with 'e' first, then it lands one right and one down. Pixel (6,1) is
         // in both and must end as the block's 'a', not as the fill.
         return Edits{moveArea(s, 2, {5, 0, 2, 2}, 1, 1, kFill)};
       },
       {"12|7|eeb|", "34|8|eaa|", "56|9|ba0|"},
       {2, 1, 3}},
      {"selection moved out of its glyph: what leaves it is dropped, the separator kept",
       [](ConversionState& s, Ui&) {
         return Edits{moveArea(s, 0, {0, 0, 2, 3}, -1, 0, kFill)};
       },
       {"2e|7|aab|", "4e|8|a0b|", "6e|9|bba|"},
       {2, 1, 3}},
      {"selection cleared, clipped to its glyph",
       [](ConversionState& s, Ui&) {
         return Edits{clearArea(s, 2, {6, 1, 5, 5}, kFill)};
       },
       {"12|7|aab|", "34|8|aee|", "56|9|bee|"},
       {2, 1, 3}},
      {"block laid down clipped to its glyph, nothing lifted",
       [](ConversionState& s, Ui&) {
         // Glyph 1 has only column 3, so of the block's rows 1 2 and 3 4 only the left column
         // lands: 1 in row 1 and 3 in row 2. The 2 and the 4 would fall on the separator and are
         // dropped.
         return Edits{placeBlock(s, 1, GlyphCopy{2, 2, {1, 2, 3, 4}}, {3, 1}, std::nullopt, kFill)};
       },
       {"12|7|aab|", "34|1|a0b|", "56|3|bba|"},
       {2, 1, 3}},
      {"block laid down with its transparent pixels left out",
       [](ConversionState& s, Ui&) {
         // The mask has one value per pixel of the block and 0 leaves a pixel out. Only 1 at (5,1)
         // and 4 at (6,2) are laid down; the pixels under the other two stay.
         const GlyphCopy shown{2, 2, {1, 0, 0, 1}};
         // The second call passes a 3 x 3 mask for a 1 x 1 block. The sizes disagree, so nothing
         // is laid down and (5,0) keeps its 'a'.
         return Edits{placeBlock(s, 2, GlyphCopy{2, 2, {1, 2, 3, 4}}, {5, 1}, std::nullopt, kFill, &shown),
                      placeBlock(s, 2, GlyphCopy{1, 1, {5}}, {5, 0}, std::nullopt, kFill, &kGlyph2)};
       },
       {"12|7|aab|", "34|8|10b|", "56|9|b4a|"},
       {2, 1, 3}},
      {"block copied from one glyph laid into another",
       [](ConversionState& s, Ui&) {
         // Column 4 is a separator and the height runs past the font, so the copy shrinks to
         // columns 5 and 6 of rows 1 and 2: "a0" over "bb". Its top left pixel is the first one
         // inside the glyph, not the corner that was asked for.
         return Edits{placeBlock(s, 0, copyArea(s, 2, {4, 1, 3, 9}), {0, 0}, std::nullopt, kFill)};
       },
       {"a0|7|aab|", "bb|8|a0b|", "56|9|bba|"},
       {2, 1, 3}},
      {"flip of a rectangle horizontally",
       [](ConversionState& s, Ui&) {
         return Edits{flipArea(s, 2, {5, 0, 3, 2}, Flip::Horizontal)};
       },
       {"12|7|baa|", "34|8|b0a|", "56|9|bba|"},
       {2, 1, 3}},
      {"flip of a whole glyph vertically, the rectangle clipped to it",
       [](ConversionState& s, Ui&) {
         return Edits{flipArea(s, 2, {0, -5, 100, 100}, Flip::Vertical)};
       },
       {"12|7|bba|", "34|8|a0b|", "56|9|aab|"},
       {2, 1, 3}},
      {"selection operations outside their glyph or changing no pixel are no edit",
       [](ConversionState& s, Ui&) {
         // In turn: a rectangle beside glyph 0, a move by nothing, a mirrored single column that
         // equals itself, a block wholly right of its glyph, and a block that claims two pixels
         // but holds one. None may leave an edit, or undo would have a step with no visible
         // effect.
         return Edits{flipArea(s, 0, {5, 0, 2, 2}, Flip::Horizontal), moveArea(s, 2, {5, 0, 3, 3}, 0, 0, kFill),
                      flipArea(s, 1, {3, 0, 1, 3}, Flip::Horizontal),
                      placeBlock(s, 2, GlyphCopy{2, 1, {1, 2}}, {9, 0}, std::nullopt, kFill),
                      placeBlock(s, 2, GlyphCopy{2, 1, {1}}, {5, 0}, std::nullopt, kFill)};
       },
       kStart,
       {2, 1, 3}},
      {"rows at the top continue the separators",
       [](ConversionState& s, Ui& ui) { return Edits{addRows(s, Edge::Top, 2, kFill, ui)}; },
       {"ee|e|eee|", "ee|e|eee|", "12|7|aab|", "34|8|a0b|", "56|9|bba|"},
       {2, 1, 3}},
      {"row at the bottom",
       [](ConversionState& s, Ui& ui) { return Edits{addRows(s, Edge::Bottom, 1, kFill, ui)}; },
       {"12|7|aab|", "34|8|a0b|", "56|9|bba|", "ee|e|eee|"},
       {2, 1, 3}},
      {"rows removed at the top and at the bottom",
       [](ConversionState& s, Ui& ui) {
         return Edits{removeRows(s, Edge::Top, 1, ui), removeRows(s, Edge::Bottom, 1, ui)};
       },
       {"34|8|a0b|"},
       {2, 1, 3}},
      {"the last row stays",
       [](ConversionState& s, Ui& ui) { return Edits{removeRows(s, Edge::Top, 3, ui)}; },
       kStart,
       {2, 1, 3},
       {messages::lastRow}},
      {"outline of 1 around one glyph's ink: the glyph a column wider on each side",
       [](ConversionState& s, Ui& ui) { return Edits{applyEffects(s, {0}, outline(3, 1), ui)}; },
       {"033330|000|", "031130|020|", "033330|000|"},
       {6, 3},
       {},
       kInked},
      {"outline of 2: a 5 x 5 square without its corners, and a row above and below the font",
       [](ConversionState& s, Ui& ui) { return Edits{applyEffects(s, {0}, outline(3, 2), ui)}; },
       {"00333300|000|", "03333330|000|", "03311330|020|", "03333330|000|", "00333300|000|"},
       {8, 3},
       {},
       kInked},
      {"outline of ink on the top row adds a row above every glyph",
       [](ConversionState& s, Ui& ui) { return Edits{applyEffects(s, {1}, outline(3, 1), ui)}; },
       {"0000|03330|", "0000|03230|", "0110|03330|", "0000|00000|"},
       {4, 5},
       {},
       kInkOnTop},
      {"shadow at 1,1 of every glyph fits the rows it has",
       [](ConversionState& s, Ui& ui) {
         // Columns and rows grow by different rules. A glyph gains as many columns as the effect
         // reaches, even where its paper had room: the shadow ends in column 3 of glyph 0, yet the
         // width goes from 4 to 5. Rows belong to the whole font and are added only when the
         // effect would not fit. The order of the glyph list does not matter.
         return Edits{applyEffects(s, {1, 0}, shadow(4, 1, 1), ui)};
       },
       {"00000|0000|", "01100|0200|", "00440|0040|"},
       {5, 4},
       {},
       kInked},
      {"a glyph 0 wide stays so: the font lacks it",
       [](ConversionState& s, Ui& ui) {
         // The ink lies over the shadow: for 0110 the shadow one column to the right covers
         // columns 2 and 3, but only column 3 shows a 4. The glyph of width 0 is listed too and
         // must not gain the extra column.
         return Edits{applyEffects(s, {0, 1, 2}, shadow(4, 1, 0), ui)};
       },
       {"00000||0000|", "01140||0224|", "00000||0000|"},
       {5, 0, 4},
       {},
       {"0000||000|", "0110||022|", "0000||000|"}},
      {"shadow up-left of the outline: under it, the ink on top",
       [](ConversionState& s, Ui& ui) {
         // The shadow is cast by the outlined shape, not by the ink alone. The outline makes a 3 x
         // 3 square around the 2, and the shadow is that square moved up and left. The width
         // becomes 3 + 2 for the outline + 1 for the shadow = 6, and one row is added at the top
         // for the shadow.
         Effects both = outline(3, 1);
         both.shadow = Effects::Shadow{4, -1, -1};
         return Edits{applyEffects(s, {1}, both, ui)};
       },
       {"0000|044400|", "0000|043330|", "0110|043230|", "0000|003330|"},
       {4, 6},
       {},
       kInked},
      {"recolouring swaps two entries at once, widths kept",
       [](ConversionState& s, Ui& ui) {
         // Each pixel is mapped once from its old entry. Applied one after the other, 1 to 2 and
         // then 2 to 1 would leave both glyphs with ink 1.
         return Edits{applyEffects(s, {0, 1}, {.recolour = {{1, 2}, {2, 1}}}, ui)};
       },
       {"0000|000|", "0220|010|", "0000|000|"},
       {4, 3},
       {},
       kInked},
      {"recolouring an entry no glyph holds is no edit",
       [](ConversionState& s, Ui& ui) {
         return Edits{applyEffects(s, {0, 1}, {.recolour = {{9, 3}}}, ui)};
       },
       kInked,
       {4, 3},
       {},
       kInked},
      {"a sequence: duplicate, widen the copy, draw on it, add a row",
       [](ConversionState& s, Ui& ui) {
         // Each call sees the strip the one before it left. The copy of glyph 1 becomes glyph 2
         // and starts at column 5; once widened it has columns 5 and 6, which is exactly where the
         // line is drawn.
         return Edits{duplicateGlyph(s, 1, ui), widenGlyph(s, 2, Side::Right, kFill, ui),
                      drawLine(s, 2, {5, 0}, {6, 0}, kInk), addRows(s, Edge::Top, 1, 0, ui)};
       },
       {"00|0|00|000|", "12|7|55|aab|", "34|8|8e|a0b|", "56|9|9e|bba|"},
       {2, 1, 2, 3}},
  };
}

class Table : public ::testing::TestWithParam<Form> {};

TEST_P(Table, EachOperationGivesItsPictureAndUndoesByteForByte) {
  const Form form = GetParam();
  const Palette palette = fixturePalette();
  TempDir dir;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const ConversionState before = start(form, c.from);
    ConversionState state = before;
    RecordingUi ui;
    std::vector<Edit> edits;
    // Steps that gave no edit are skipped, so edits holds just what undo and redo have to replay.
    for (auto& e : c.operation(state, ui))
      if (e) edits.push_back(std::move(*e));

    EXPECT_EQ(pictureOf(state.strip), c.picture);
    EXPECT_EQ(state.widths, c.widths);
    EXPECT_EQ(ui.messages, c.messages);
    EXPECT_EQ(state.strip.isIndexed(), form == Form::Indexed);
    EXPECT_EQ(state.strip.palette(), palette);
    EXPECT_EQ(state.paletteStrip, palette);
    const int rows = int(c.picture.size());
    // An edit must keep the header and the caption in step with the strip, because an export or a
    // save can follow without a scan. Without an edit, the whole state has to be as it was, which
    // covers both.
    if (!edits.empty()) {
      EXPECT_EQ(state.header, (FontHeader{std::uint8_t(c.widths.size()), std::uint8_t(rows)}));
      EXPECT_EQ(state.caption, messages::statusCaption(int(c.widths.size()), rows));
    } else {
      expectIdentical(state, before, "an operation that made no edit changed nothing");
    }
    expectScanFindsTheWidths(state);

    // Undone in reverse order, the start state comes back; redone, the edited one.
    const ConversionState edited = state;
    // An edit is undone on the state it produced, so the last one goes first. In the forward order
    // an earlier edit would meet columns that a later one had moved.
    for (auto e = edits.rbegin(); e != edits.rend(); ++e) e->undo(state);
    expectIdentical(state, before, "after undo");
    for (const Edit& e : edits) e.redo(state);
    expectIdentical(state, edited, "after redo");

    // The save writes the edited font without a scan; opening it shows the edits.
    if (c.widths.empty()) continue;  // nothing to save
    const std::string path = dir.file("edited.fon");
    saveFont(state, path, ui);
    // The expected file is built from the picture alone, so both forms of the strip must save to
    // the same bytes. The font opened from it can be compared with the same picture, as pictureOf
    // draws the separators of both forms alike.
    EXPECT_EQ(testing::readBytes(path), fonBytes(rows, glyphsOf(c.picture), palette));
    ConversionState opened;
    loadFontFile(opened, path);
    EXPECT_EQ(pictureOf(opened.strip), c.picture);
    EXPECT_EQ(opened.widths, c.widths);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, Table, ::testing::Values(Form::Colour, Form::Indexed),
                         [](const auto& info) { return info.param == Form::Colour ? "Colour" : "Indexed"; });

// Random sequences of every operation: after each step the layout holds, and
// undo step by step gives back each earlier state byte for byte.
class Sequence : public ::testing::TestWithParam<std::tuple<Form, unsigned>> {};

// Three things grow together: state is the current font, edits the steps made so far, and states
// the font before each of them plus the current one. So states[i] is what undoing edits[i] must
// give, and states has one element more than edits.
TEST_P(Sequence, UndoGivesBackEveryEarlierState) {
  const auto [form, seed] = GetParam();
  // The generator's sequence is fixed by the C++ standard, so a seed that fails gives the same
  // numbers again.
  std::mt19937 random(seed);
  // Gives 0 to n - 1, and 0 for an n of 0, which would otherwise divide by zero. That happens when
  // the font has no glyphs left.
  auto pick = [&](int n) { return n > 0 ? int(random() % unsigned(n)) : 0; };
  ConversionState state = start(form);
  std::vector<ConversionState> states{state};
  std::vector<Edit> edits;
  RecordingUi ui;
  std::optional<GlyphCopy> copied;
  for (int step = 0; step < 400; ++step) {
    const std::size_t n = state.widths.size();
    // In a font without glyphs k is 0 and names no glyph, so the operations below must cope with
    // an index past the end.
    const std::size_t k = std::size_t(pick(int(n)));
    const int height = state.strip.height();
    const int x = n ? state.layout().start(k) : 0;
    const int w = n ? state.widths[k] : 0;
    // The column runs from x - 1 to x + w, that is from just left of the glyph to its separator,
    // and the row from -1 to the height. Both borders are thus crossed by one.
    const Point p{x + pick(w + 2) - 1, pick(height + 2) - 1};  // now and then outside the glyph
    const Point q{x + pick(w + 2) - 1, pick(height + 2) - 1};
    // In indexed form a pixel of entry 15 inside a glyph would be read as a separator and split
    // the glyph, so the checks after each step would fail.
    const auto entry = std::uint8_t(pick(15));  // never the separators' entry
    std::optional<Edit> e;
    switch (pick(17)) {
      case 0: e = drawLine(state, k, p, q, entry); break;
      case 1: e = floodFill(state, k, p, entry); break;
      case 2: e = fillRectangle(state, k, p, q, entry); break;
      case 3: e = widenGlyph(state, k, pick(2) ? Side::Left : Side::Right, entry, ui); break;
      case 4: e = narrowGlyph(state, k, pick(2) ? Side::Left : Side::Right, ui); break;
      // The position goes from 0 to n inclusive, n being the place after the last glyph. The width
      // is 0 to 4, so empty glyphs occur as well.
      case 5: e = insertGlyph(state, std::size_t(pick(int(n) + 1)), pick(5), entry, ui); break;
      case 6: e = duplicateGlyph(state, k, ui); break;
      case 7:
        // Carried out one time in three, which makes deleting rarer than inserting and duplicating
        // and keeps the font from shrinking away.
        if (pick(3) == 0) e = deleteGlyph(state, k);
        break;
      case 8: e = moveGlyph(state, k, pick(2) ? Side::Left : Side::Right); break;
      case 9: e = shiftGlyph(state, k, Direction(pick(4)), entry); break;
      case 10: e = clearGlyph(state, k, entry); break;
      case 11: copied = copyGlyph(state, k); break;
      case 12:
        if (copied) e = pasteGlyph(state, k, *copied, ui);
        break;
      case 13: e = addRows(state, Edge(pick(2)), 1 + pick(2), entry, ui); break;
      case 14: e = removeRows(state, Edge(pick(2)), 1 + pick(2), ui); break;
      case 15:
        // One stroke of several segments is one edit.
        if (auto first = drawLine(state, k, p, q, entry)) {
          // The second segment runs back over the first in another entry, so the two change the
          // same pixels. Once absorbed, undoing first must bring back the pixels from before both,
          // and second is not recorded on its own. The remainder by 15 keeps its entry off the
          // separators'.
          if (auto second = drawLine(state, k, q, p, std::uint8_t((entry + 1) % 15))) {
            EXPECT_TRUE(first->absorb(*second));
          }
          e = std::move(first);
        }
        break;
      case 16:
        // Now and then: the effects grow glyphs and rows.
        if (pick(3) == 0) {
          Effects effects;
          if (pick(2)) effects.outline = Effects::Outline{entry, 1 + pick(2)};
          // The offsets run from -2 to 2 in both directions, so a shadow may also fall straight
          // under the ink.
          if (pick(2)) effects.shadow = Effects::Shadow{std::uint8_t(pick(15)), pick(5) - 2, pick(5) - 2};
          if (pick(2)) effects.recolour = {{std::uint8_t(pick(15)), std::uint8_t(pick(15))}};
          // The second glyph can be k again, so the list may name a glyph twice.
          e = applyEffects(state, {k, std::size_t(pick(int(n)))}, effects, ui);
        }
        break;
    }
    // No state is recorded for a step without an edit. If such a step changed something after all,
    // a later undo would give a font that differs from the recorded one.
    if (!e) continue;
    edits.push_back(std::move(*e));
    states.push_back(state);
    // The layout: separators where the widths put them, the header in step.
    const std::span<const int> starts = state.layout().starts();
    // starts has one element more than there are glyphs, and the last is the column after the last
    // separator. In this test no columns follow the glyphs, so it equals the strip's width.
    ASSERT_EQ(starts.back(), state.strip.width());
    const Picture picture = pictureOf(state.strip);
    for (std::size_t g = 0; g < state.widths.size(); ++g)
      for (const std::string& row : picture) ASSERT_EQ(row[std::size_t(starts[g + 1] - 1)], '|') << "step " << step;
    // The loop above finds the expected separators; this count shows that there are no others,
    // which would split a glyph.
    ASSERT_EQ(glyphsOf(picture).size(), state.widths.size()) << "step " << step;
    ASSERT_EQ(state.header, (FontHeader{std::uint8_t(state.widths.size()), std::uint8_t(state.strip.height())}));
    if (state.strip.height() > 0) expectScanFindsTheWidths(state);
  }
  // Guards the test itself: if most operations were refused, the undo below would have little to
  // prove.
  ASSERT_GT(edits.size(), 100u);
  // The index is unsigned, so it is tested before it is lowered; a condition of i >= 0 would never
  // end the loop.
  for (std::size_t i = edits.size(); i-- > 0;) {
    edits[i].undo(state);
    expectIdentical(state, states[i], "undo of edit " + std::to_string(i));
    // Each undo starts from the state the last one left, so after one difference the following
    // steps would only repeat it.
    if (::testing::Test::HasFailure()) return;
  }
  for (std::size_t i = 0; i < edits.size(); ++i) edits[i].redo(state);
  expectIdentical(state, states.back(), "redo of every edit");
}

INSTANTIATE_TEST_SUITE_P(FormsAndSeeds, Sequence,
                         ::testing::Combine(::testing::Values(Form::Colour, Form::Indexed),
                                            ::testing::Values(1u, 2u, 3u)));

// Fonts at the limits: what would pass one is refused with its message, and
// nothing changes.
TEST(Limits, RefusedWithAMessageAndNothingChanged) {
  // Gives count glyphs of the same size with each pixel of entry 1. For the effects such a glyph
  // is ink up to its edges, so an outline needs new rows at once.
  const auto font = [](int count, int width, int height) {
    ConversionState s;
    std::vector<Glyph> glyphs(std::size_t(count),
                              Glyph{width, std::vector<std::uint8_t>(std::size_t(width * height), 1)});
    loadFont(s, fonBytes(height, glyphs, fixturePalette()));
    return s;
  };
  struct Limit {
    const char* name;
    ConversionState state;
    std::function<std::optional<Edit>(ConversionState&, Ui&)> operation;
    std::string message;
  };
  // A font holds at most 255 glyphs, 255 columns per glyph and 255 rows. The messages name the
  // size that was asked for, not the limit: two rows onto 254 report 256, and an outline of 1
  // around 255 rows needs one above and one below, hence 257.
  const std::vector<Limit> limits = {
      {"a 256th glyph inserted", font(255, 1, 1), [](auto& s, Ui& ui) { return insertGlyph(s, 0, 1, 0, ui); },
       messages::glyphLimit},
      {"a 256th glyph duplicated", font(255, 1, 1), [](auto& s, Ui& ui) { return duplicateGlyph(s, 254, ui); },
       messages::glyphLimit},
      {"a glyph widened to 256", font(2, 255, 1), [](auto& s, Ui& ui) { return widenGlyph(s, 1, Side::Left, 0, ui); },
       messages::widthLimit(256)},
      {"a glyph inserted 256 wide", font(2, 3, 1), [](auto& s, Ui& ui) { return insertGlyph(s, 1, 256, 0, ui); },
       messages::widthLimit(256)},
      {"a 256th row", font(2, 1, 255), [](auto& s, Ui& ui) { return addRows(s, Edge::Bottom, 1, 0, ui); },
       messages::heightLimit(256)},
      {"two rows onto 254", font(2, 1, 254), [](auto& s, Ui& ui) { return addRows(s, Edge::Top, 2, 0, ui); },
       messages::heightLimit(256)},
      {"an outline past 255 columns", font(2, 254, 1),
       [](auto& s, Ui& ui) {
         return applyEffects(s, {1}, {.outline = Effects::Outline{3, 1}}, ui);
       },
       messages::widthLimit(256)},
      {"an outline past 255 rows", font(3, 1, 255),
       [](auto& s, Ui& ui) {
         // The recolouring alone would be possible, as the glyphs hold entry 1. The outline is
         // refused, so the recolouring must not happen either; the comparison of the states below
         // would show a half-applied effect.
         return applyEffects(s, {0}, {.recolour = {{1, 2}}, .outline = Effects::Outline{3, 1}}, ui);
       },
       messages::heightLimit(257)},
      {"the last row removed", font(2, 1, 1), [](auto& s, Ui& ui) { return removeRows(s, Edge::Bottom, 1, ui); },
       messages::lastRow},
  };
  for (const Limit& l : limits) {
    SCOPED_TRACE(l.name);
    ConversionState state = l.state;
    RecordingUi ui;
    EXPECT_FALSE(l.operation(state, ui));
    EXPECT_EQ(ui.messages, std::vector<std::string>{l.message});
    // Compared with the untouched original in limits, as the operation ran on a copy.
    expectIdentical(state, l.state, l.name);
  }
  // Up to the limits, the same operations go through.
  ConversionState s = font(254, 254, 254);
  RecordingUi ui;
  // Exactly the limit: the 255th glyph, 255 wide. The next two lines bring a glyph from 254 to 255
  // columns and the font from 254 to 255 rows, and the save must accept the result.
  EXPECT_TRUE(insertGlyph(s, 0, 255, 0, ui));
  EXPECT_TRUE(widenGlyph(s, 1, Side::Right, 0, ui));
  EXPECT_TRUE(addRows(s, Edge::Top, 1, 0, ui));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(s.caption, "images : 255 height : 255 pixels");
  EXPECT_TRUE(saveAllowed(s, ui));
}

// In indexed form a separator is a pixel of the separator colour: a new one
// copies its neighbour's, whatever the separator colour was set to since (a
// double-click on the strip picks a glyph's colour); without a neighbour it is
// the entry of the separator colour.
TEST(IndexedSeparators, NewOnesLookLikeTheStripsOwn) {
  ConversionState state = start(Form::Indexed);
  state.separator = fixturePalette()[0xa];  // picked from a glyph pixel
  RecordingUi ui;
  ASSERT_TRUE(insertGlyph(state, 3, 1, kFill, ui));
  ASSERT_TRUE(duplicateGlyph(state, 0, ui));
  // The new separators are entry 15 like the others, although the separator colour is now that of
  // entry 10. Had they taken it, the picture would show an 'a' in place of a bar.
  EXPECT_EQ(pictureOf(state.strip), (Picture{"12|12|7|aab|e|", "34|34|8|a0b|e|", "56|56|9|bba|e|"}));

  // A font whose glyphs were all deleted.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(deleteGlyph(state, 0));
  // No glyph is left to copy from, so the separator takes the entry of the colour picked above. It
  // is shown as 'a' because pictureOf draws only entry 15 as a bar.
  ASSERT_TRUE(insertGlyph(state, 0, 1, kFill, ui));
  EXPECT_EQ(pictureOf(state.strip), (Picture{"ea", "ea", "ea"}));  // the separator colour's entry, 10
  state.separator = kFuchsia;
  ASSERT_TRUE(insertGlyph(state, 0, 1, kFill, ui));  // copies its neighbour's
  // What remains is the glyph that had itself copied its separator. Inserting behind it shows that
  // the entry is handed on and that fuchsia, set again above, is not used.
  ASSERT_TRUE(deleteGlyph(state, 1));
  ASSERT_TRUE(insertGlyph(state, 1, 1, kFill, ui));
  EXPECT_EQ(pictureOf(state.strip), (Picture{"eaea", "eaea", "eaea"}));
  ConversionState empty = start(Form::Indexed);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(deleteGlyph(empty, 0));
  ASSERT_TRUE(insertGlyph(empty, 0, 2, kFill, ui));
  ASSERT_TRUE(addRows(empty, Edge::Bottom, 1, 0, ui));
  // The added row has paper 0 in the glyph but continues the separator. A 0 in that column would
  // break the separator in the bottom row.
  EXPECT_EQ(pictureOf(empty.strip), (Picture{"ee|", "ee|", "ee|", "00|"}));
  expectScanFindsTheWidths(empty);
}

// After an import, columns right of the last separator belong to no glyph:
// they move along with the edits and keep their pixels.
TEST(IndexedSeparators, ColumnsAfterTheLastGlyphMoveAlong) {
  ConversionState state = start(Form::Indexed);
  // Nine columns of glyphs and separators, then two that no separator closes.
  Bitmap image = Bitmap::indexed(11, 3, fixturePalette());
  const Picture imported = {"12|7|aab|66", "34|8|a0b|77", "56|9|bba|88"};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 11; ++x)
      image.indexRow(y)[x] = imported[y][x] == '|' ? kSeparator : std::uint8_t(digit(imported[y][x]));
  RecordingUi ui;
  ASSERT_TRUE(importImage(state, {8, image}, ui));
  state.separator = kFuchsia;  // the top-right pixel is not a separator here
  scan(state, ui);
  // The two columns at the right add no width, so the widths end at column 9 of an 11-column
  // strip.
  ASSERT_EQ(state.widths, (std::vector<int>{2, 1, 3}));
  ASSERT_FALSE(editRefusal(state));
  const ConversionState before = state;
  auto wider = widenGlyph(state, 0, Side::Right, kFill, ui);
  auto row = addRows(state, Edge::Top, 1, kFill, ui);
  auto gone = deleteGlyph(state, 2);
  // The columns at the right have moved one to the right for the wider glyph and four to the left
  // for the deleted one, its separator included. The new row runs across them too, as the 'ee' at
  // its end shows.
  EXPECT_EQ(pictureOf(state.strip), (Picture{"eee|e|ee", "12e|7|66", "34e|8|77", "56e|9|88"}));
  expectScanFindsTheWidths(state);
  gone->undo(state);
  row->undo(state);
  wider->undo(state);
  expectIdentical(state, before, "after undo");
}

TEST(Selection, RectanglesBetweenCornersAndInsideGlyphs) {
  const ConversionState state = start(Form::Colour);
  // Both corners belong to the rectangle, in whatever order they are given: columns 5 to 7 are 3
  // wide, and a corner paired with itself makes one pixel.
  EXPECT_EQ(rectBetween({7, 2}, {5, 0}), (PixelRect{5, 0, 3, 3}));
  EXPECT_EQ(rectBetween({4, 1}, {4, 1}), (PixelRect{4, 1, 1, 1}));
  const struct {
    std::size_t glyph;
    PixelRect rect, inside;
  } rects[] = {
      {2, {4, -1, 3, 9}, {5, 0, 2, 3}},  // clipped at the separator and the rows
      {2, {5, 0, 3, 3}, {5, 0, 3, 3}},
      {0, {2, 0, 1, 1}, {}},  // the separator column
      {1, {3, 3, 1, 1}, {}},  // below the rows
      {3, {0, 0, 2, 2}, {}},  // no such glyph
  };
  // A rectangle with no pixel in the glyph comes back as the default PixelRect, so callers have
  // one value to test for instead of an odd position with no size.
  for (const auto& r : rects) EXPECT_EQ(insideGlyph(state, r.glyph, r.rect), r.inside);
  EXPECT_EQ(glyphArea(state, 2), (PixelRect{5, 0, 3, 3}));
  EXPECT_EQ(glyphArea(state, 3), PixelRect{});
  // Clipped to columns 5 to 7 and rows 1 and 2, that is "a0b" over "bba". Horizontal flipping
  // reverses each row, vertical flipping the order of the rows.
  const GlyphCopy copy = copyArea(state, 2, {4, 1, 9, 9});
  EXPECT_EQ(copy.width, 3);
  EXPECT_EQ(copy.height, 2);
  EXPECT_EQ(copy.pixels, (std::vector<std::uint8_t>{0xa, 0, 0xb, 0xb, 0xb, 0xa}));
  EXPECT_EQ(flipped(copy, Flip::Horizontal).pixels, (std::vector<std::uint8_t>{0xb, 0, 0xa, 0xa, 0xb, 0xb}));
  EXPECT_EQ(flipped(copy, Flip::Vertical).pixels, (std::vector<std::uint8_t>{0xb, 0xb, 0xa, 0xa, 0, 0xb}));
}

// A picture from another program in the font's palette: the lowest entry of
// exactly each colour, else counted, named and taken as the nearest.
TEST(Selection, PictureAsABlockInThePalette) {
  Palette palette = fixturePalette();
  palette[40] = palette[3];  // one colour twice: the lower entry is taken
  // By the sum of squared differences entry 4 is at 1 + 1 + 0 = 2, entry 5 at 4 and entry 3 at 5,
  // so the choice is clear.
  const Rgb off{3, 250, 2};  // nearest: entry 4 (4,251,2)
  const struct {
    const char* name;
    std::vector<Rgb> colours;
    std::vector<std::uint8_t> pixels;
    // Counts pixels, not colours: the same missing colour at columns 0 and 2 counts twice, and
    // both places are listed.
    std::size_t offPalette;
    std::vector<std::string> first;
  } cases[] = {
      {"exact colours", {palette[3], kFuchsia, palette[200]}, {3, 15, 200}, 0, {}},
      {"a colour the palette lacks", {off, palette[7], off}, {4, 7, 4}, 2, {"0,0 3,250,2", "2,0 3,250,2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap picture = Bitmap::rgb(int(c.colours.size()), 1, {});
    std::copy(c.colours.begin(), c.colours.end(), picture.rgbRow(0));
    const BlockInPalette got = blockInPalette(picture, palette);
    EXPECT_EQ(got.block.width, int(c.colours.size()));
    EXPECT_EQ(got.block.height, 1);
    EXPECT_EQ(got.block.pixels, c.pixels);
    EXPECT_EQ(got.offPalette, c.offPalette);
    std::vector<std::string> first;
    for (const messages::Pixel& p : got.first)
      first.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + " " + p.rgb);
    EXPECT_EQ(first, c.first);
  }
}

TEST(Refusal, TheEditorWorksOnStatesWhoseWidthsSplitTheStrip) {
  EXPECT_EQ(editRefusal(ConversionState{}), std::string(messages::nothingToEdit));
  ConversionState loaded = start(Form::Colour);
  EXPECT_FALSE(editRefusal(loaded));
  EXPECT_FALSE(editRefusal(start(Form::Indexed)));
  // A font without glyphs differs from an empty state: it has rows, so a glyph can be inserted,
  // and the editor accepts it.
  ConversionState noGlyphs;
  loadFont(noGlyphs, fonBytes(4, {}, fixturePalette()));
  EXPECT_FALSE(editRefusal(noGlyphs));

  // A scan with a glyph's colour splits a colour-form strip elsewhere.
  RecordingUi ui;
  ConversionState split = loaded;
  // The scan follows the colour of entry 10, which occurs inside glyph 2, while the strip's fill
  // columns stay where they were. The widths then no longer describe the strip, and an edit by
  // glyph number would hit the wrong columns.
  split.separator = fixturePalette()[0xa];
  scan(split, ui);
  EXPECT_EQ(editRefusal(split), std::string(messages::widthsDoNotMatch));

  // More separators than a font holds.
  ConversionState many;
  // Each of the 300 columns is a separator, so the scan finds 300 glyphs of width 0, more than the
  // 255 a font can hold.
  ASSERT_TRUE(importImage(many, {8, Bitmap::indexed(300, 1, fixturePalette(), kSeparator)}, ui));
  scan(many, ui);
  EXPECT_EQ(editRefusal(many), messages::tooManyEntriesToEdit(300));
}

TEST(Layout, GlyphsStartsAndEntries) {
  const ConversionState state = start(Form::Colour);
  const StripLayout& layout = state.layout();
  // A start is the previous one plus that glyph's width and 1 for its separator: 0, 0 + 3, 3 + 2
  // and 5 + 4. The last value is the strip's end.
  EXPECT_EQ(std::vector<int>(layout.starts().begin(), layout.starts().end()), (std::vector<int>{0, 3, 5, 9}));
  EXPECT_EQ(layout.separator(1), 4);
  // A separator counts as part of the glyph before it: column 2 belongs to glyph 0 and column 8 to
  // glyph 2. Column 9 is past the end.
  const std::vector<std::optional<std::size_t>> at = {0, 0, 0, 1, 1, 2, 2, 2, 2, std::nullopt};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(layout.glyphAt(x), at[std::size_t(x)]) << x;
  EXPECT_EQ(layout.glyphAt(-1), std::nullopt);
  // A glyph of width 0 is its separator column alone; no glyphs, no columns.
  const StripLayout narrow(std::vector<int>{0, 2});
  for (int x = 0; x < 5; ++x)
    EXPECT_EQ(narrow.glyphAt(x), (std::vector<std::optional<std::size_t>>{0, 1, 1, 1, std::nullopt}[std::size_t(x)]))
        << x;
  EXPECT_EQ(StripLayout().glyphAt(0), std::nullopt);
  EXPECT_EQ(StripLayout().end(), 0);
  // The state's layout follows its width list however that changes.
  ConversionState changed = state;
  // Written through an element, which changes neither the list's size nor its place, so a layout
  // kept from before must still be noticed as stale. The start of glyph 1 moves from 3 to 5 + 1 =
  // 6.
  changed.widths[0] = 5;
  EXPECT_EQ(changed.layout().start(1), 6);
  changed.widths.push_back(1);
  // The sum of the widths 5, 1, 3 and 1 and their four separators. The state it was copied from
  // keeps its own end of 9.
  EXPECT_EQ(changed.layout().end(), 14);
  EXPECT_EQ(state.layout().end(), 9);
  EXPECT_EQ(entryAt(state, {5, 1}), 0xa);
  EXPECT_EQ(entryAt(state, {2, 1}), kSeparator);  // a fill column: the entry of fuchsia
  EXPECT_EQ(entryAt(state, {9, 0}), std::nullopt);
  EXPECT_EQ(entryAt(state, {0, 3}), std::nullopt);
}

// What an edit tells the views to repaint, and what they may move instead.
TEST(Area, PixelsTheirBoundsLayoutFromTheColumnOn) {
  // The area is what has to be repainted, in the columns after the edit. shift tells by how many
  // columns everything to the right of it moved, so that a view can move those pixels. undone
  // gives the same for taking the edit back.
  struct AreaCase {
    const char* name;
    std::function<std::optional<Edit>(ConversionState&, Ui&)> operation;
    EditArea area;
    std::optional<EditArea> undone = std::nullopt;  // when it differs
  };
  // For the wider glyph, one new column at 4 is painted and the rest moves by 1. Undone, no column
  // is new, so the width is 0 and the rest moves by -1. An inserted glyph of width 2 counts 3
  // columns with its separator. Swapping glyphs 1 and 2 repaints their 2 + 4 columns and moves
  // nothing behind them.
  const std::vector<AreaCase> areas = {
      {"line",
       [](auto& s, Ui&) {
         // Drawn from right to left, the line still reports its bounds from the top left corner.
         return drawLine(s, 2, {7, 0}, {5, 2}, kInk);
       },
       {5, 0, 3, 3, false}},
      {"pixel",
       [](auto& s, Ui&) {
         return drawLine(s, 0, {1, 1}, {1, 1}, kInk);
       },
       {1, 1, 1, 1, false}},
      {"wider",
       [](auto& s, Ui& ui) { return widenGlyph(s, 1, Side::Right, kFill, ui); },
       {4, 0, 1, 3, true, 1},
       EditArea{4, 0, 0, 3, true, -1}},
      {"narrower",
       [](auto& s, Ui& ui) { return narrowGlyph(s, 0, Side::Left, ui); },
       {0, 0, 0, 3, true, -1},
       EditArea{0, 0, 1, 3, true, 1}},
      {"inserted",
       [](auto& s, Ui& ui) { return insertGlyph(s, 1, 2, kFill, ui); },
       {3, 0, 3, 3, true, 3},
       EditArea{3, 0, 0, 3, true, -3}},
      {"pasted wider",
       [](auto& s, Ui& ui) { return pasteGlyph(s, 1, copyGlyph(s, 2), ui); },
       {3, 0, 3, 3, true, 2},
       EditArea{3, 0, 1, 3, true, -2}},
      {"move", [](auto& s, Ui&) { return moveGlyph(s, 2, Side::Left); }, {3, 0, 6, 3, true, 0}},
      {"row", [](auto& s, Ui& ui) { return addRows(s, Edge::Top, 1, 0, ui); }, {0, 0, 9, 4, true, 0}},
  };
  for (const AreaCase& c : areas) {
    SCOPED_TRACE(c.name);
    ConversionState state = start(Form::Colour);
    RecordingUi ui;
    const auto e = c.operation(state, ui);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->area().x, c.area.x);
    EXPECT_EQ(e->area().y, c.area.y);
    EXPECT_EQ(e->area().width, c.area.width);
    EXPECT_EQ(e->area().height, c.area.height);
    EXPECT_EQ(e->area().layout, c.area.layout);
    EXPECT_EQ(e->area().shift, c.area.shift);
    const EditArea undone = c.undone.value_or(c.area);
    // For the undone area only the column, the width and the shift are compared, so a case without
    // its own value states just these three.
    EXPECT_EQ(e->undoneArea().x, undone.x);
    EXPECT_EQ(e->undoneArea().width, undone.width);
    EXPECT_EQ(e->undoneArea().shift, undone.shift);
  }
}

// The export right after rows were added has them: the header follows the edits.
// Whether an edit made on one strip can be undone on another: a fill
// column's index is never shown or written, every other one is.
TEST(Strips, TheSameForEditsUnlessAShownIndexOrAFillColumnDiffers) {
  const Palette greys = testing::greys();
  // Glyph columns 0 .. glyphColumns - 1 with indices 10 y + x, fill columns after them.
  const auto colourStrip = [&](int glyphColumns = 3) {
    GlyphStrip s = GlyphStrip::colourForm(4, 2, greys);
    // With 2 glyph columns, column 2 stays a fill column. The loop below still writes its indices,
    // so that strip differs from the usual one only in which columns are fill.
    s.markGlyphColumns(0, glyphColumns);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) s.row(y)[x] = std::uint8_t(10 * y + x);
    return s;
  };
  const auto changed = [&](int x, int y) {
    GlyphStrip s = colourStrip();
    // 99 occurs nowhere else in the strip. In column 3, a fill column, the difference must be
    // ignored; in column 2 it must count.
    s.row(y)[x] = 99;
    return s;
  };
  const auto indexedStrip = [&] { return GlyphStrip::indexedForm(4, 2, greys, 7); };
  const struct {
    const char* name;
    GlyphStrip other;
    bool same;
  } cases[] = {
      {"a copy", colourStrip(), true},
      {"another index in the fill column", changed(3, 1), true},
      {"another index in a glyph", changed(2, 1), false},
      {"a fill column more", colourStrip(2), false},
      {"the indexed form", indexedStrip(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(colourStrip().sameAs(c.other), c.same) << c.name;
  GlyphStrip separator = indexedStrip();
  separator.row(0)[3] = 8;  // in indexed form every index is shown
  EXPECT_TRUE(indexedStrip().sameAs(indexedStrip()));
  EXPECT_FALSE(indexedStrip().sameAs(separator));
}

TEST(Header, ExportAfterAddingRowsHasThem) {
  ConversionState state = start(Form::Colour);
  RecordingUi ui;
  ASSERT_TRUE(addRows(state, Edge::Top, 2, kFill, ui));
  const Bitmap image = exportImage(state);
  ASSERT_EQ(image.height(), 5);
  EXPECT_EQ(image.indexRow(0)[0], kFill);
  // The separator goes on through the added rows as entry 15; without it the scan after the import
  // below could not find the widths again.
  EXPECT_EQ(image.indexRow(0)[2], kSeparator);
  EXPECT_EQ(image.indexRow(4)[0], 5);
  // Imported again, it gives the edited font.
  ConversionState again = start(Form::Colour);
  // The import gives the indexed form and knows no widths, so the scan has to follow it. Pictures
  // are compared instead of states because the two strips differ in form.
  ASSERT_TRUE(importImage(again, decodeBmp(exportBytes(state, defaultStripFormat())), ui));
  scan(again, ui);
  EXPECT_EQ(again.widths, state.widths);
  EXPECT_EQ(pictureOf(again.strip), pictureOf(state.strip));
}

}  // namespace
}  // namespace lk
