// The accent composer on small hand-made fonts of code page 1250, in both
// forms of the strip. A picture shows a glyph row by row: '.' for entry 0 (the
// background), a digit for its entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/bmp.h"
#include "core/codepage.h"
#include "core/compose.h"
#include "core/conversion.h"
#include "core/edit.h"
#include "core/fontfile.h"
#include "core/messages.h"
#include "core/numbertext.h"
#include "tests/core/testing.h"

namespace lk {
namespace {

using testing::expectIdentical;
using testing::RecordingUi;
using Picture = std::vector<std::string>;

const CodePage& cp1250() { return CodePage::get(1250); }

// The letters of the fixture, ten rows high: capitals from row 3, small
// letters from row 4, rows 8 and 9 below the line. The marks are in entries
// of their own: the caron of š in 2 and 3 (a shadow), the ogonek of ą in 4,
// the stroke of ľ in 5, the acute of é in 6.
const std::map<char32_t, Picture> kLetters = {
    {U'S', {"....", "....", "....", ".111", "1...", ".11.", "...1", "111.", "....", "...."}},
    {U's', {"....", "....", "....", "....", ".111", "11..", "..11", "111.", "....", "...."}},
    {U'š', {"....", ".2.2", "..23", "....", ".111", "11..", "..11", "111.", "....", "...."}},
    {U'z', {"...", "...", "...", "...", "111", ".1.", "1..", "111", "...", "..."}},
    {U'a', {"....", "....", "....", "....", ".11.", "...1", "1111", ".111", "....", "...."}},
    {U'ą', {"....", "....", "....", "....", ".11.", "...1", "1111", ".111", "..4.", "...4"}},
    {U'E', {"....", "....", "....", "1111", "1...", "111.", "1...", "1111", "....", "...."}},
    {U'l', {"..", "..", "1.", "1.", "1.", "1.", "1.", "1.", "..", ".."}},
    {U'ľ', {"....", "....", "1.5.", "1.5.", "1...", "1...", "1...", "1...", "....", "...."}},
    {U't', {"...", "...", ".1.", "111", ".1.", ".1.", ".1.", ".1.", "...", "..."}},
    {U'i', {".", ".", "1", ".", "1", "1", "1", "1", ".", "."}},
    {U'e', {"...", "...", "...", "...", ".1.", "111", "1..", ".11", "...", "..."}},
    {U'é', {"...", "..6", ".6.", "...", ".1.", "111", "1..", ".11", "...", "..."}},
    {U'O', {"...", "...", "...", "111", "1.1", "1.1", "1.1", "111", "...", "..."}},
    // A mark the user drew, in the glyph of ~.
    {U'~', {"...", ".77", "...", "...", "...", "...", "...", "...", "...", "..."}},
};

constexpr std::uint8_t kSeparator = 15;

Palette fixturePalette() {
  Palette p = testing::distinctPalette();
  p[kSeparator] = kFuchsia;
  return p;
}

enum class Form { Colour, Indexed };

// A font of `count` glyphs holding the letters (cut to the rows from
// `firstRow` on), every other glyph 0 wide; in indexed form exported,
// imported and scanned as the converter window does it.
ConversionState fixture(Form form, int firstRow = 0, std::size_t count = 223,
                        const std::map<char32_t, Picture>& letters = kLetters) {
  std::vector<testing::Glyph> glyphs(count, testing::Glyph{0, {}});
  int height = 0;
  for (const auto& [code, picture] : letters) {
    const std::size_t k = *cp1250().byte(code) - 33u;
    if (k >= count) continue;
    testing::Glyph& g = glyphs[k];
    g.width = int(picture[0].size());
    for (std::size_t y = std::size_t(firstRow); y < picture.size(); ++y)
      for (char c : picture[y]) g.pixels.push_back(c == '.' ? 0 : std::uint8_t(c - '0'));
    height = int(picture.size()) - firstRow;
  }
  ConversionState state;
  loadFont(state, testing::fonBytes(height, glyphs, fixturePalette()));
  if (form == Form::Indexed) testing::reimport(state);
  return state;
}

Picture pictureOf(const ConversionState& state, std::size_t glyph) {
  const GlyphCopy copy = copyGlyph(state, glyph);
  Picture rows;
  for (int y = 0; y < copy.height; ++y) {
    std::string row;
    for (int x = 0; x < copy.width; ++x) {
      const int v = copy.pixels[std::size_t(y) * std::size_t(copy.width) + std::size_t(x)];
      row += v == 0 ? '.' : char('0' + v);
    }
    rows.push_back(row);
  }
  return rows;
}

std::size_t glyphOf(char32_t c) { return *cp1250().byte(c) - 33u; }

Proposal proposal(const ConversionState& state, char32_t code, const ComposeChoice& choice = {}) {
  auto p = propose(state, cp1250(), code, choice);
  if (const auto* why = std::get_if<std::string>(&p)) ADD_FAILURE() << utf8(code) << ": " << *why;
  return std::get_if<Proposal>(&p) ? std::get<Proposal>(p) : Proposal{};
}

ComposeChoice nudged(Point by) {
  ComposeChoice c;
  c.nudge = by;
  return c;
}
ComposeChoice markFrom(char32_t glyph) {
  ComposeChoice c;
  c.from = glyph;
  return c;
}
// The ink of the glyph of ~ as the user's mark.
ComposeChoice usersMark(bool replace = false) {
  ComposeChoice c;
  c.mark = markOfGlyph(fixture(Form::Colour), glyphOf(U'~'));
  c.replace = replace;
  return c;
}

class Compose : public ::testing::TestWithParam<Form> {};

struct Case {
  const char* name;
  char32_t code;
  ComposeChoice choice;
  Picture expected;
  std::optional<char32_t> from;  // none: the user's mark
};

std::vector<Case> cases() {
  return {
      {"Š: the bottom rows are S, the mark rows the caron of š, one row of air between",
       U'Š',
       {},
       {".2.2", "..23", "....", ".111", "1...", ".11.", "...1", "111.", "....", "...."},
       U'š'},
      {"nudged left past the edge and down: the glyph grows on the left",
       U'Š',
       nudged({-2, 1}),
       {".....", "2.2..", ".23..", "..111", ".1...", "..11.", "....1", ".111.", ".....", "....."},
       U'š'},
      {"Ę: the ogonek of ą below, at the right edge of the ink, touching it as in ą",
       U'Ę',
       {},
       {"....", "....", "....", "1111", "1...", "111.", "1...", "1111", "..4.", "...4"},
       U'ą'},
      {"ť: the caron of ľ beside the letter, a column of air, the glyph wider",
       U'ť',
       {},
       {".....", ".....", ".1..5", "111.5", ".1...", ".1...", ".1...", ".1...", ".....", "....."},
       U'ľ'},
      {"í: the acute of é on i without its dot",
       U'í',
       {},
       {"..", ".6", "6.", "..", "1.", "1.", "1.", "1.", "..", ".."},
       U'é'},
      {"Ó: the user's mark, centred, the odd column to the left",
       U'Ó',
       usersMark(),
       {"...", "77.", "...", "111", "1.1", "1.1", "1.1", "111", "...", "..."},
       std::nullopt},
  };
}

TEST_P(Compose, EachCaseGivesItsGlyphInOneStepAndUndoesByteForByte) {
  const ConversionState start = fixture(GetParam());
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    ConversionState state = start;
    const Proposal p = proposal(state, c.code, c.choice);
    EXPECT_EQ(p.from, c.from);
    EXPECT_EQ(p.rowsMissing, 0);
    RecordingUi ui;
    const auto edit = compose(state, p, ui);
    ASSERT_TRUE(edit);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(pictureOf(state, glyphOf(c.code)), c.expected);
    EXPECT_EQ(state.strip.isIndexed(), GetParam() == Form::Indexed);
    // The others stay as they were.
    for (const auto& [code, picture] : kLetters) EXPECT_EQ(pictureOf(state, glyphOf(code)), picture) << utf8(code);
    const ConversionState composed = state;
    edit->undo(state);
    expectIdentical(state, start, "after undo");
    edit->redo(state);
    expectIdentical(state, composed, "after redo");
  }
}

TEST_P(Compose, WithoutRoomTheMessageSaysTheRowsMissingAndNothingChanges) {
  // The same letters without their top row: S begins at row 2.
  ConversionState state = fixture(GetParam(), 1);
  const ConversionState before = state;
  const Proposal p = proposal(state, U'Š');
  EXPECT_EQ(p.rowsMissing, 1);
  EXPECT_EQ(p.missingAt, Edge::Top);
  EXPECT_EQ(doesNotFitMessage(p), "the caron of Š does not fit into the font's height: 1 row is missing at the top");
  RecordingUi ui;
  EXPECT_FALSE(compose(state, p, ui));
  EXPECT_EQ(ui.messages, std::vector<std::string>{
                             "the caron of Š does not fit into the font's height: 1 row is missing at the top ! "
                             "nothing was changed."});
  expectIdentical(state, before, "refused");
  // With the rows added at the top, it fits as in the font with room.
  ASSERT_TRUE(addRows(state, Edge::Top, p.rowsMissing, 0, ui));
  const Proposal fits = proposal(state, U'Š');
  EXPECT_EQ(fits.rowsMissing, 0);
  ASSERT_TRUE(compose(state, fits, ui));
  EXPECT_EQ(pictureOf(state, glyphOf(U'Š')),
            (Picture{".2.2", "..23", "....", ".111", "1...", ".11.", "...1", "111.", "....", "...."}));
}

TEST_P(Compose, AGlyphPastTheLastComesWithEmptyGlyphsBeforeIt) {
  // The font ends with š (glyph 121); ž is glyph 125.
  ConversionState state = fixture(GetParam(), 0, glyphOf(U'š') + 1);
  const ConversionState before = state;
  const Proposal p = proposal(state, U'ž');
  EXPECT_EQ(p.glyph, 125u);
  RecordingUi ui;
  const auto edit = compose(state, p, ui);
  ASSERT_TRUE(edit);
  ASSERT_EQ(state.widths.size(), 126u);
  EXPECT_EQ((std::vector<int>(state.widths.begin() + 122, state.widths.end())), (std::vector<int>{0, 0, 0, 3}));
  EXPECT_EQ(pictureOf(state, 125), (Picture{"...", "2.2", ".23", "...", "111", ".1.", "1..", "111", "...", "..."}));
  EXPECT_EQ(state.header.count, 126);
  edit->undo(state);
  expectIdentical(state, before, "after undo");
}

TEST_P(Compose, CharactersThatAreNotComposedSayWhy) {
  const ConversionState state = fixture(GetParam());
  const struct {
    char32_t code;
    ComposeChoice choice;
    std::string why;
  } refusals[] = {
      {U'S', {}, "the font has a glyph for it already"},
      {U'Ł', {}, "not a letter with a mark: there is nothing to compose it from"},
      {U'ñ', {}, "not in the code page"},
      {U' ', {}, "a space"},
      {U'Ř', {}, "the font has no glyph for its letter R"},
      {U'Ô', {}, "no glyph of the font carries its circumflex to take: Â Î â î ô are missing, empty or show none"},
      // The caron of ť is the stroke of ľ, not the caron of š.
      {U'ť', markFrom(U'š'), "the glyph of š shows no caron to take"},
      {U'Š', markFrom(U'ž'), "the glyph of ž shows no caron to take"},
  };
  for (const auto& r : refusals) {
    auto p = propose(state, cp1250(), r.code, r.choice);
    ASSERT_TRUE(std::holds_alternative<std::string>(p)) << utf8(r.code);
    EXPECT_EQ(std::get<std::string>(p), r.why) << utf8(r.code);
  }
  // Over a glyph with ink only when asked to.
  EXPECT_EQ(std::get<std::string>(propose(state, cp1250(), U'š', usersMark())), "the font has a glyph for it already");
  EXPECT_EQ(proposal(state, U'š', usersMark(true)).width, 4);
}

TEST_P(Compose, TheMissingCharactersOfATextAreThoseWithoutInk) {
  std::map<char32_t, Picture> letters = kLetters;
  letters[U'Ž'] = Picture(10, "...");  // 3 wide, no ink
  const ConversionState state = fixture(GetParam(), 0, 223, letters);
  EXPECT_EQ(missingCharacters(state, cp1250(), "\xEF\xBB\xBFŠaŽšŽ Ł\nñ"),
            (std::vector<char32_t>{U'Š', U'Ž', U'Ł', U'ñ'}));
  EXPECT_FALSE(markOfGlyph(state, glyphOf(U'Ž')));
}

// The window's session and the command line's on the same text: the window
// queues the missing characters only; the command line every one but spaces,
// and names those that have glyphs (and a byte-order mark) as not composed.
TEST_P(Compose, ASessionQueuesByItsRuleAndListsWhatWasNotComposed) {
  using NotComposed = std::vector<std::pair<char32_t, std::string>>;
  auto listed = [](const ComposeSession& s) {
    NotComposed list;
    for (const ComposeSession::NotComposed& n : s.notComposed()) list.push_back({n.code, n.why});
    return list;
  };
  const std::string text = "\xEF\xBB\xBFŠaŠ Łñ";
  const struct {
    ComposeSession::Rules rules;
    bool missingOnly;
    NotComposed before, after;
  } roads[] = {
      {{.overInk = true, .errorsAsReasons = true},
       true,
       {},
       {{U'Ł', "not a letter with a mark: there is nothing to compose it from"}, {U'ñ', "not in the code page"}}},
      {{},
       false,
       {{0xFEFF, "not in the code page"}},
       {{0xFEFF, "not in the code page"},
        {U'a', "the font has a glyph for it already"},
        {U'Ł', "not a letter with a mark: there is nothing to compose it from"},
        {U'ñ', "not in the code page"}}},
  };
  for (const auto& road : roads) {
    ConversionState state = fixture(GetParam());
    ComposeSession session(road.rules);
    if (road.missingOnly)
      session.queueMissing(state, cp1250(), text);
    else
      session.queueText(cp1250(), text);
    session.next(state, cp1250());
    ASSERT_EQ(session.current(), U'Š');
    ASSERT_TRUE(session.proposal());
    EXPECT_EQ(listed(session), road.before);
    RecordingUi ui;
    ASSERT_TRUE(compose(state, *session.proposal(), ui));
    session.next(state, cp1250());
    EXPECT_FALSE(session.current());
    EXPECT_FALSE(session.proposal());
    EXPECT_EQ(listed(session), road.after);
  }
}

// A character whose mark the font cannot give falls back on the user's own
// mark; a nudge moves it; a character passed over is listed with why.
TEST_P(Compose, ASessionFallsBackOnTheUsersMark) {
  const ConversionState state = fixture(GetParam());
  ComposeSession session({});
  session.startOnly(state, cp1250(), U'Ô');
  EXPECT_FALSE(session.proposal());
  EXPECT_EQ(session.why(),
            "no glyph of the font carries its circumflex to take: Â Î â î ô are missing, empty or show none");
  session.useMark(state, cp1250(), *markOfGlyph(state, glyphOf(U'~')));
  ASSERT_TRUE(session.proposal());
  const Point at = session.proposal()->markAt;
  // The mark is kept for the next character; one the font can give comes from the font.
  session.startOnly(state, cp1250(), U'Ó');
  ASSERT_TRUE(session.proposal());
  EXPECT_EQ(session.proposal()->from, U'é');
  session.startOnly(state, cp1250(), U'Ô');
  ASSERT_TRUE(session.proposal());
  EXPECT_EQ(session.proposal()->from, std::nullopt);
  session.nudge(state, cp1250(), Direction::Right);
  EXPECT_EQ(session.proposal()->markAt, (Point{at.x + 1, at.y}));
  session.passOver(state, cp1250(), "skipped");
  EXPECT_FALSE(session.current());
  ASSERT_EQ(session.notComposed().size(), 1u);
  EXPECT_EQ(session.notComposed()[0].code, U'Ô');
  EXPECT_EQ(session.notComposed()[0].why, "skipped");
}

// The user's mark is kept for the kind of mark of the letter it was taken
// at: without a caron, acute or stroke of the font's own, a caron of the
// user's serves Š and ž, not í (an acute) nor ť (a stroke beside).
TEST_P(Compose, TheUsersMarkServesTheLettersOfItsKindOnly) {
  std::map<char32_t, Picture> letters = kLetters;
  for (char32_t own : {U'š', U'é', U'ľ'}) letters.erase(own);
  const ConversionState state = fixture(GetParam(), 0, 223, letters);
  const Mark mark = *markOfGlyph(state, glyphOf(U'~'));
  ComposeSession session({});
  // Nothing at hand, or no letter with a mark: nothing is kept.
  EXPECT_FALSE(session.useMark(state, cp1250(), mark));
  session.startOnly(state, cp1250(), U'a');
  EXPECT_FALSE(session.useMark(state, cp1250(), mark));
  EXPECT_FALSE(session.currentKind());
  session.startOnly(state, cp1250(), U'Š');
  EXPECT_FALSE(session.proposal());
  EXPECT_TRUE(session.useMark(state, cp1250(), mark));
  ASSERT_TRUE(session.proposal());
  EXPECT_EQ(session.proposal()->from, std::nullopt);
  const struct {
    char32_t code;
    const char* why;  // empty: composed with the user's mark
  } roads[] = {
      {U'ž', ""},
      {U'í', "no glyph of the font carries its acute to take: "},
      {U'ť', "no glyph of the font carries its caron to take: "},
      {U'Ô', "no glyph of the font carries its circumflex to take: "},
  };
  for (const auto& road : roads) {
    session.startOnly(state, cp1250(), road.code);
    EXPECT_EQ(session.proposal().has_value(), *road.why == '\0') << utf8(road.code);
    EXPECT_EQ(session.why().substr(0, std::string_view(road.why).size()), road.why) << utf8(road.code);
    if (session.proposal()) EXPECT_EQ(session.proposal()->mark.pixels, mark.pixels);
  }
  // A mark kept for a kind without a letter at hand, as the command line does.
  session.keepMark(markKind(*decompose(U'í')), mark);
  session.startOnly(state, cp1250(), U'í');
  ASSERT_TRUE(session.proposal());
  EXPECT_EQ(session.proposal()->kind, (MarkKind{0x0301, MarkPlace::Above}));
  EXPECT_TRUE(session.ownMark(MarkKind{0x030C, MarkPlace::Above}));
  EXPECT_FALSE(session.ownMark(MarkKind{0x030C, MarkPlace::Right}));
}

INSTANTIATE_TEST_SUITE_P(Forms, Compose, ::testing::Values(Form::Colour, Form::Indexed),
                         [](const auto& info) { return info.param == Form::Colour ? "Colour" : "Indexed"; });

TEST(Decomposition, TheTableAnswersByCharacterWithTheMarksPlace) {
  const auto table = decompositions();
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), [](auto& a, auto& b) { return a.code < b.code; }));
  const struct {
    char32_t code, base, mark;
    MarkPlace place;
  } cases[] = {
      {U'Š', U'S', 0x030C, MarkPlace::Above}, {U'ą', U'a', 0x0328, MarkPlace::Below},
      {U'ď', U'd', 0x030C, MarkPlace::Right}, {U'Ľ', U'L', 0x030C, MarkPlace::Right},
      {U'Ď', U'D', 0x030C, MarkPlace::Above}, {U'Ά', U'Α', 0x0301, MarkPlace::Left},
      {U'ά', U'α', 0x0301, MarkPlace::Above}, {U'й', U'и', 0x0306, MarkPlace::Above},
      {U'ş', U's', 0x0327, MarkPlace::Below},
  };
  for (const auto& c : cases) {
    const auto d = decompose(c.code);
    ASSERT_TRUE(d) << utf8(c.code);
    EXPECT_EQ(d->base, c.base);
    EXPECT_EQ(d->mark, c.mark);
    EXPECT_EQ(markKind(*d).place, c.place) << utf8(c.code);
  }
  EXPECT_TRUE(decompose(U'Š')->capital);
  EXPECT_EQ(decompose(U'Š')->lowerBase, U's');
  // Latvian ģ wears its cedilla above, as a comma of its own kind.
  EXPECT_EQ(markKind(*decompose(U'ģ')), (MarkKind{0x0312, MarkPlace::Above}));
  for (char32_t none : {U'Ł', U'S', U'đ', U'€'}) EXPECT_FALSE(decompose(none)) << utf8(none);
}

TEST(MarkKinds, AreNamedAsTheMessagesNameTheMarks) {
  const struct {
    const char* name;
    MarkKind kind;
  } cases[] = {
      {"caron", {0x030C, MarkPlace::Above}},       {"caron-beside", {0x030C, MarkPlace::Right}},
      {"acute-before", {0x0301, MarkPlace::Left}}, {"dot-above", {0x0307, MarkPlace::Above}},
      {"ogonek", {0x0328, MarkPlace::Below}},      {"comma-above", {0x0312, MarkPlace::Above}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(markKindName(c.kind), c.name);
    EXPECT_EQ(markKindNamed(c.name), c.kind) << c.name;
  }
  EXPECT_EQ(markKindNamed("dot above"), (MarkKind{0x0307, MarkPlace::Above}));
  for (const char* none : {"hacek", "", "caron-below", "Caron"}) EXPECT_FALSE(markKindNamed(none)) << none;
  // Every kind a character has is among them, once.
  const std::vector<MarkKind> kinds = markKinds();
  for (const Decomposition& d : decompositions())
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), markKind(d)), 1) << utf8(d.code);
}

// A picture in the font's palette becomes a mark of the user's: its ink in
// the box around it; the others are refused with why.
TEST(MarkOfPicture, TakesTheInkOfAPictureInTheFontsPalette) {
  const ConversionState state = fixture(Form::Colour);
  const Palette palette = fixturePalette();
  auto picture = [&](int width, int height, std::vector<std::uint8_t> pixels, Palette p, int bits = 8) {
    DecodedImage d{bits, Bitmap::indexed(width, height, p, 0)};
    for (int y = 0; y < height; ++y) std::copy_n(pixels.begin() + y * width, width, d.image.indexRow(y));
    return d;
  };
  const auto mark = markOfPicture(state, picture(4, 3, {0, 0, 0, 0, 0, 7, 0, 7, 0, 0, 7, 0}, palette));
  ASSERT_TRUE(std::holds_alternative<Mark>(mark)) << std::get<std::string>(mark);
  EXPECT_EQ(std::get<Mark>(mark).width, 3);
  EXPECT_EQ(std::get<Mark>(mark).height, 2);
  EXPECT_EQ(std::get<Mark>(mark).pixels, (std::vector<std::uint8_t>{7, 0, 7, 0, 7, 0}));
  EXPECT_EQ(std::get<Mark>(mark).ink, (std::vector<std::uint8_t>{1, 0, 1, 0, 1, 0}));
  // An entry it does not use may differ from the font's.
  Palette unused = palette;
  unused[9] = {1, 2, 3};
  EXPECT_TRUE(std::holds_alternative<Mark>(markOfPicture(state, picture(1, 1, {7}, unused))));

  Palette other = palette;
  other[7] = {1, 2, 3};
  const struct {
    const char* name;
    DecodedImage picture;
    std::string why;
  } refused[] = {
      {"4-bit", picture(1, 1, {7}, palette, 4), messages::markNot8Bit},
      {"true colour", {24, Bitmap::rgb(1, 1, {1, 2, 3})}, messages::markNot8Bit},
      {"another colour", picture(1, 1, {7}, other), messages::markNotInPalette(7, "1,2,3", rgbText(palette[7]))},
      {"no ink", picture(2, 1, {0, 0}, palette), messages::markWithoutInk(0, rgbText(palette[0]))},
      {"255 rows", picture(1, 255, std::vector<std::uint8_t>(255, 7), palette),
       messages::markTooLarge(1, 255, 255, 254)},
  };
  for (const auto& r : refused) {
    const auto got = markOfPicture(state, r.picture);
    ASSERT_TRUE(std::holds_alternative<std::string>(got)) << r.name;
    EXPECT_EQ(std::get<std::string>(got), r.why) << r.name;
  }
}

TEST(AppendGlyphs, StaysWithin255Glyphs) {
  ConversionState state;
  loadFont(state, testing::fonBytes(2, std::vector<testing::Glyph>(254, testing::Glyph{1, {0, 0}}), fixturePalette()));
  const ConversionState before = state;
  RecordingUi ui;
  EXPECT_FALSE(appendGlyphs(state, {GlyphCopy{1, 2, {1, 1}}, GlyphCopy{1, 2, {1, 1}}}, ui));
  EXPECT_EQ(ui.messages, std::vector<std::string>{messages::glyphLimit});
  expectIdentical(state, before, "refused");
}

}  // namespace
}  // namespace lk
