// Fonts re-encoded from one code page or map to another: where each glyph
// goes, what is dropped and what is left empty, and the one edit it makes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/charmap.h"
#include "core/edit.h"
#include "core/fontfile.h"
#include "core/reencode.h"
#include "tests/core/testing.h"

namespace lk {
namespace {

using testing::distinctPalette;
using testing::fonBytes;
using testing::Glyph;

std::vector<std::uint8_t> fileOf(ConversionState& state) {
  testing::RecordingUi ui;
  const BigArray<std::uint8_t> file = encodeFont(state, ui);
  return std::vector<std::uint8_t>(file.begin(), file.end());
}

ConversionState loaded(const std::vector<Glyph>& glyphs, int height) {
  ConversionState state;
  loadFont(state, fonBytes(height, glyphs, distinctPalette()));
  return state;
}

TEST(Reencode, ACzechFontToAMapAndBackIsTheSameFont) {
  // Every glyph of 1250, its five undefined bytes 0 wide as in real fonts.
  const CodePage& cp1250 = CodePage::get(1250);
  std::vector<int> widths;
  for (int b = 33; b < 256; ++b) widths.push_back(cp1250.character(std::uint8_t(b)) ? 1 + b % 7 : 0);
  ConversionState state = loaded(testing::randomGlyphs(widths, 5), 5);
  const std::vector<std::uint8_t> before = fileOf(state);

  // The same letters where a map wants them: the order of the bytes reversed.
  std::string text = "# reversed 1250\n";
  for (int b = 33; b < 256; ++b)
    if (const auto c = cp1250.character(std::uint8_t(b))) {
      char line[32];
      std::snprintf(line, sizeof line, "0x%02X U+%04X\n", 255 + 33 - b, unsigned(*c));
      text += line;
    }
  const auto map = CodePage::fromMap(text, "reversed.map");

  testing::RecordingUi ui;
  const Reencoding there = reencode(state, cp1250, *map);
  EXPECT_EQ(there.dropped.size(), 5u);  // the undefined bytes' glyphs
  for (const DroppedGlyph& d : there.dropped) EXPECT_EQ(d.why, DroppedGlyph::Why::NoCharacter);
  ASSERT_EQ(there.glyphs.size(), 223u);
  // Pixels untouched: ř's glyph is where the map has ř.
  const std::size_t from = *cp1250.byte(U'ř') - 33u, to = *map->byte(U'ř') - 33u;
  EXPECT_EQ(there.glyphs[to].pixels, copyGlyph(state, from).pixels);
  ASSERT_TRUE(applyReencoding(state, there, ui));
  EXPECT_EQ(state.strip.height(), 5);
  EXPECT_NE(fileOf(state), before);

  const Reencoding back = reencode(state, *map, cp1250);
  // Dropped again: the empty glyphs of the bytes the map leaves without a character.
  EXPECT_EQ(back.dropped.size(), 5u);
  for (const DroppedGlyph& d : back.dropped) EXPECT_EQ(state.widths[d.glyph], 0);
  ASSERT_TRUE(applyReencoding(state, back, ui));
  EXPECT_EQ(fileOf(state), before);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(Reencode, NamesWhatIsDroppedAndWhatIsLeftEmpty) {
  // Glyphs for 0x21 a, 0x22 b, 0x23 c, 0x24 (no character), 0x25 c again.
  const auto from = CodePage::fromMap("0x21 a\n0x22 b\n0x23 c\n0x25 c\n", "from.map");
  const auto to = CodePage::fromMap("0x21 c\n0x23 a\n0x24 d\n", "to.map");
  ConversionState state = loaded(testing::randomGlyphs({1, 2, 3, 4, 5}, 2), 2);
  const Reencoding r = reencode(state, *from, *to);

  std::vector<int> widths;
  for (const GlyphCopy& g : r.glyphs) widths.push_back(g.width);
  EXPECT_EQ(widths, (std::vector<int>{3, 0, 1, 0}));  // c, nothing, a, d (empty), up to the last byte listed
  EXPECT_EQ(r.glyphs[0].pixels, copyGlyph(state, 2).pixels);
  for (const GlyphCopy& g : r.glyphs) EXPECT_EQ(g.height, 2);
  EXPECT_EQ(reencodingLines(r),
            (std::vector<std::string>{
                "dropped glyph 1 (byte 0x22, b U+0062): its character is not in the target",
                "dropped glyph 3 (byte 0x24): its byte stands for no character",
                "dropped glyph 4 (byte 0x25, c U+0063): another glyph of its character moves in its place",
                "empty byte 0x24 (d U+0064): the font has no glyph of its character",
            }));
}

TEST(Reencode, ACharacterPastTheFontsGlyphsOrInAnEmptyOneIsAnEmptyByte) {
  ConversionState state = loaded({{2, {1, 2}}, {0, {}}}, 1);  // "!", and '"' 0 wide
  const auto to = CodePage::fromMap("0x30 \"\n0x31 !\n0x32 #\n", "to.map");
  const Reencoding r = reencode(state, CodePage::get(1250), *to);
  ASSERT_EQ(r.glyphs.size(), 18u);
  EXPECT_EQ(r.glyphs[0x31 - 33].width, 2);
  ASSERT_EQ(r.empty.size(), 2u);
  EXPECT_EQ(r.empty[0].byte, 0x30);
  EXPECT_EQ(r.empty[1].byte, 0x32);
}

TEST(Reencode, AGlyphPastByte255IsDroppedAsSuch) {
  ConversionState state = loaded(testing::randomGlyphs(std::vector<int>(225, 1), 1), 1);
  const Reencoding r = reencode(state, CodePage::get(1250), CodePage::get(1250));
  ASSERT_EQ(r.dropped.size(), 7u);  // 1250's five gaps, then glyphs 223 and 224
  EXPECT_EQ(r.dropped[5].why, DroppedGlyph::Why::PastLastByte);
  EXPECT_EQ(r.dropped[5].character, std::nullopt);
  const std::vector<std::string> lines = reencodingLines(r);
  EXPECT_EQ(lines.back(), "dropped glyph 224: past byte 255, no text reaches it");
  EXPECT_EQ(r.glyphs.size(), 223u);
}

TEST(Reencode, IsRefusedForATargetWithoutCharactersOrAStateWithoutAFont) {
  ConversionState state = loaded({{1, {1}}}, 1);
  const auto empty = CodePage::fromMap("# nothing\n", "empty.map");
  EXPECT_THROW(reencode(state, CodePage::get(1250), *empty), Error);
  EXPECT_THROW(reencode(ConversionState(), CodePage::get(1250), CodePage::get(1251)), Error);
}

TEST(Reencode, IsOneEditThatUndoesAndRedoes) {
  ConversionState state = loaded(testing::randomGlyphs({3, 1, 4, 1, 5}, 3), 3);
  const ConversionState before = state;
  const auto to = CodePage::fromMap("0x21 #\n0x22 !\n0x40 $\n", "to.map");
  testing::RecordingUi ui;
  const std::optional<Edit> edit = applyReencoding(state, reencode(state, CodePage::get(1250), *to), ui);
  ASSERT_TRUE(edit);
  EXPECT_TRUE(edit->area().layout);
  EXPECT_EQ(state.widths.size(), std::size_t(0x40 - 32));
  EXPECT_EQ(state.header.count, 0x40 - 32);
  const ConversionState after = state;
  edit->undo(state);
  testing::expectIdentical(state, before, "undone");
  edit->redo(state);
  testing::expectIdentical(state, after, "redone");
  // A re-encoding that moves nothing makes no edit.
  EXPECT_FALSE(applyReencoding(state, reencode(state, *to, *to), ui));
}

}  // namespace
}  // namespace lk
