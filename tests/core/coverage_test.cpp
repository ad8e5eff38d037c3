// Which characters of a text a font shows: a glyph per byte from 33, the
// reasons for the others, the coverage check's lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/coverage.h"
#include "core/fontfile.h"
#include "tests/core/testing.h"

namespace lk {
namespace {

using testing::distinctPalette;
using testing::fonBytes;
using testing::Glyph;

// A byte's glyph index is the byte minus 33, so 33 gives 0 and 35 gives 2. Three widths end at
// byte 35, which makes 36 the first byte past the last glyph. Byte 34 has a width of 0: its slot
// exists but counts as empty. A case that shows no glyph reports the index -1.
TEST(GlyphOf, EachByteIsAGlyphASpaceAControlOrWhyNot) {
  const std::vector<int> widths{2, 0, 3};  // bytes 33, 34 (empty) and 35
  const struct {
    std::optional<std::uint8_t> byte;
    Showing showing;
    int glyph;
  } cases[] = {
      {std::nullopt, Showing::NotInCodePage, -1},
      {32, Showing::Space, -1},
      {0, Showing::Control, -1},
      {9, Showing::Control, -1},
      {10, Showing::Control, -1},
      {31, Showing::Control, -1},
      {33, Showing::Glyph, 0},
      {34, Showing::EmptyGlyph, -1},
      {35, Showing::Glyph, 2},
      {36, Showing::PastLastGlyph, -1},
      {255, Showing::PastLastGlyph, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte ? int(*c.byte) : -1);
    const GlyphOf g = glyphOf(c.byte, widths);
    EXPECT_EQ(g.showing, c.showing);
    EXPECT_EQ(g.glyph, c.glyph);
  }
  // With 223 widths the list reaches byte 255, the highest a byte can hold: 33 + 222 = 255, so the
  // last index is 222.
  EXPECT_EQ(glyphOf(std::uint8_t(255), std::vector<int>(223, 1)).glyph, 222);
}

// Each glyph takes its width plus one separator column, so widths 2 and 1 fill a strip of 3 + 2 =
// 5 columns. A third width of 4 would need columns 5 to 9, which the strip lacks, and is left out.
// A first width of 6 needs 7 columns, so not even one glyph remains.
TEST(GlyphWidths, EndWhereTheStripDoes) {
  ConversionState state;
  loadFont(state, fonBytes(1, {{2, {1, 2}}, {1, {3}}}, distinctPalette()));
  EXPECT_EQ(glyphWidths(state), (std::vector<int>{2, 1}));
  // A width list the strip does not hold yet (an import before its scan).
  state.widths = {2, 1, 4};
  EXPECT_EQ(glyphWidths(state), (std::vector<int>{2, 1}));
  state.widths = {6};
  EXPECT_EQ(glyphWidths(state), std::vector<int>{});
}

struct CoverageCase {
  const char* name;
  int codePage;
  std::string text;
  std::vector<std::string> lines;
};

// A line holds the character, its code point, how often it occurs and the reason, separated by
// tabs. Repeats raise the count of the first line instead of adding another: "$ř$\"ř$" gives three
// lines with the counts 3, 2 and 1. With only three widths, ř in code page 1250 has a byte but no
// glyph, while 1252 has no byte for it at all, so the reason differs.
TEST(CheckCoverage, ListsEachMissingCharacterOnceInFirstSeenOrder) {
  const std::vector<int> widths{2, 0, 3};  // "!", '"' (empty), "#"
  const CoverageCase cases[] = {
      {"all shown", 1250, "!#!", {}},
      {"spaces, tabs and line breaks are no glyphs", 1250, "! \t\r\n\x01#", {}},
      {"empty text", 1250, "", {}},
      {"empty glyph", 1250, "!\"", {"\"\tU+0022\t1\tempty glyph"}},
      {"past the last glyph", 1250, "$", {"$\tU+0024\t1\tpast the font's last glyph"}},
      {"in 1250, past the glyphs", 1250, "ř", {"ř\tU+0159\t1\tpast the font's last glyph"}},
      {"not in 1252", 1252, "ř", {"ř\tU+0159\t1\tnot in the code page"}},
      {"counted, in first-seen order",
       1250,
       "$ř$\"ř$",
       {"$\tU+0024\t3\tpast the font's last glyph", "ř\tU+0159\t2\tpast the font's last glyph",
        "\"\tU+0022\t1\tempty glyph"}},
      {"outside the multilingual plane", 1250, "😀", {"😀\tU+1F600\t1\tnot in the code page"}},
      {"a byte-order mark at the start is not text", 1250, "\xEF\xBB\xBF!", {}},
      {"one further on is", 1250, "!\xEF\xBB\xBF", {"\xEF\xBB\xBF\tU+FEFF\t1\tnot in the code page"}},
  };
  for (const CoverageCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines;
    for (const MissingCharacter& m : checkCoverage(c.text, CodePage::get(c.codePage), widths))
      lines.push_back(coverageLine(m));
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(CheckCoverage, AMapsCharacterPastTheMultilingualPlaneIsShownByItsGlyph) {
  // The map gives U+1F600 the byte 0x21, hence glyph 0, and A the byte 0x23, hence glyph 2. Both
  // have a width above 0, so of the five characters checked below only U+1F601, which the map
  // lacks, is reported.
  const auto map = CodePage::fromMap("0x21 U+1F600\n0x23 A\n", "emoji.map");
  const std::vector<int> widths{2, 0, 3};
  std::vector<std::string> lines;
  // The literals are split before each A because A is a hex digit and would otherwise be read as
  // part of the escape in front of it.
  for (const MissingCharacter& m : checkCoverage("\xF0\x9F\x98\x80"
                                                 "A\xF0\x9F\x98\x81"
                                                 "A\xF0\x9F\x98\x80",
                                                 *map, widths))
    lines.push_back(coverageLine(m));
  EXPECT_EQ(lines, std::vector<std::string>{"\xF0\x9F\x98\x81\tU+1F601\t1\tnot in the code page"});
}

TEST(CheckCoverage, TextThatIsNotUtf8IsRefusedAtItsOffset) {
  const std::vector<int> widths{1};
  // Offsets count bytes from the very start, a byte-order mark included: 3 bytes of mark and one
  // "a" put the cut-off lead byte at 4. The offset is that of the broken character's first byte.
  for (const auto& [text, offset] : {std::pair<std::string, std::size_t>{"ab\xFF", 2},
                                     {"\xEF\xBB\xBF"
                                      "a\xC5",
                                      4}}) {
    try {
      checkCoverage(text, CodePage::get(1250), widths);
      ADD_FAILURE() << "checked";
    } catch (const InvalidUtf8& e) {
      EXPECT_EQ(e.offset(), offset);
    }
  }
}

// What a check gives: its lines, or where it found the text not UTF-8.
template <class Check>
std::vector<std::string> outcome(Check check) {
  std::vector<std::string> lines;
  try {
    for (const MissingCharacter& m : check()) lines.push_back(coverageLine(m));
  } catch (const InvalidUtf8& e) {
    // The message stands in for the lines, so two runs compare equal only if both refuse the text
    // at the same offset or both list the same characters.
    lines = {"not UTF-8 at " + std::to_string(e.offset())};
  }
  return lines;
}

TEST(CoverageCheck, PiecesCutAnywhereGiveWhatTheWholeTextGives) {
  const std::vector<int> widths{2, 0, 3};
  const std::string texts[] = {
      "\xEF\xBB\xBF$ř\xF0\x9F\x98\x80$\"ř!\xEF\xBB\xBF",  // a mark at the start, three- and four-byte characters
      "ab\xE2\x82",                                       // a character the end cuts off
      "a\xE2\x41\x82\xC5\x99",                            // a lead byte whose next byte continues nothing
      "ř\xED\xA0\x80",                                    // a surrogate
      "\xC5\x99\x80",                                     // a stray continuation byte
  };
  const CodePage& page = CodePage::get(1250);
  for (const std::string& text : texts) {
    const std::vector<std::string> whole = outcome([&] { return checkCoverage(text, page, widths); });
    // With i running up to j and both up to the text's size, the two cuts fall inside multi-byte
    // characters and inside the byte-order mark too. Where i is 0, i equals j or j is the size, a
    // piece is empty, which must change nothing.
    for (std::size_t i = 0; i <= text.size(); ++i)
      for (std::size_t j = i; j <= text.size(); ++j) {
        SCOPED_TRACE(::testing::PrintToString(text) + " cut at " + std::to_string(i) + ", " + std::to_string(j));
        EXPECT_EQ(outcome([&] {
                    CoverageCheck check(page, std::vector<int>(widths));  // the check keeps its own widths
                    check.add(std::string_view(text).substr(0, i));
                    check.add(std::string_view(text).substr(i, j - i));
                    check.add(std::string_view(text).substr(j));
                    // A character left incomplete by the last piece can be judged only here,
                    // because add() cannot know that no further piece will complete it.
                    return check.finish();
                  }),
                  whole);
      }
  }
}

}  // namespace
}  // namespace lk

namespace lk {
namespace {

TEST(EncodeText, WritesEachCharacterAsItsByteOrNamesWhatStopsIt) {
  const auto map = CodePage::fromMap("0xA5 \xC4\x84\n0x41 A\n", "pl.map");  // Ą and A
  const std::vector<int> widths{2, 0, 3};                                   // "!", '"' (empty), "#"
  const struct {
    const char* name;
    const CodePage& page;
    std::string text;
    bool withFont;
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"letters, line breaks and tabs as they are",
       CodePage::get(1250),
       "P\xC5\x99\r\n\xC5\xBE\tA",
       false,
       {0x50, 0xF8, 0x0D, 0x0A, 0x9E, 0x09, 0x41},
       {}},
      {"empty text", CodePage::get(1250), "", false, {}, {}},
      {"a byte-order mark at the start is not text", CodePage::get(1250), "\xEF\xBB\xBF!", false, {0x21}, {}},
      {"one further on is",
       CodePage::get(1250),
       "!\xEF\xBB\xBF",
       false,
       {},
       {"\xEF\xBB\xBF\tU+FEFF\tline 1, column 2\tnot in the code page"}},
      {"each once, where it first stands, columns counted in characters",
       CodePage::get(1250),
       "ab\n\xC4\x8F\xD0\xB6"
       "c\xD0\xB6\n\xD0\x96",
       false,
       {},
       {"\xD0\xB6\tU+0436\tline 2, column 2\tnot in the code page",
        "\xD0\x96\tU+0416\tline 3, column 1\tnot in the code page"}},
      {"a map, with its space and line breaks", *map, "\xC4\x84 A\n", false, {0xA5, 0x20, 0x41, 0x0A}, {}},
      {"what a map lacks", *map, "A\xC4\x85", false, {}, {"\xC4\x85\tU+0105\tline 1, column 2\tnot in the code page"}},
      {"with a font: its glyphs", CodePage::get(1250), "!# #\n", true, {0x21, 0x23, 0x20, 0x23, 0x0A}, {}},
      {"with a font: an empty glyph and one past its last",
       CodePage::get(1250),
       "!\"#$\xD0\xB6",
       true,
       {},
       {"\"\tU+0022\tline 1, column 2\tempty glyph", "$\tU+0024\tline 1, column 4\tpast the font's last glyph",
        "\xD0\xB6\tU+0436\tline 1, column 5\tnot in the code page"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without widths only the code page decides. With them, a character must also have a glyph
    // that is not empty, while spaces and line breaks pass without one.
    const GameText out =
        encodeText(c.text, c.page, c.withFont ? std::optional<std::span<const int>>(widths) : std::nullopt);
    EXPECT_EQ(out.bytes, c.bytes);
    std::vector<std::string> lines;
    for (const UnwrittenCharacter& u : out.unwritten) lines.push_back(unwrittenLine(u));
    EXPECT_EQ(lines, c.lines);
  }
  // Broken UTF-8 throws instead of being listed in unwritten, which holds only characters that
  // could be decoded.
  EXPECT_THROW(encodeText("ab\xFF", CodePage::get(1250)), InvalidUtf8);
}

}  // namespace
}  // namespace lk
