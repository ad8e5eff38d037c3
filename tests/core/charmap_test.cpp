// Character maps read from their text, refused with their line and why, and
// written from a code page to read back as the same table.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/charmap.h"
#include "core/codepage.h"
#include "tests/support/test_support.h"

namespace lk {
namespace {

// The cast keeps only the low eight bits, so 256 would silently ask for byte 0: callers keep to 0
// to 255. The int lets a loop count up to 256 and end.
std::optional<char32_t> at(const CodePage& page, int byte) { return page.character(std::uint8_t(byte)); }

TEST(CharacterMap, ReadsEveryWayOfWritingALine) {
  // The text opens with a UTF-8 byte-order mark right before the first #. It has to be dropped
  // before the line is read, or that line would be neither a comment nor an entry.
  const auto map = CodePage::fromMap(
      "\xEF\xBB\xBF# Polish letters in Western slots\r\n"
      "0xA5 \xC4\x84\r\n"  // Ą, the byte in hexadecimal, a Windows line end
      "\n"                 // a blank line
      "  # an indented comment\n"
      "0xe0\tu+0105   # ą by its code point, a comment after it\n"
      "200 U+1F600\n"  // a byte in decimal, a character past the BMP
      "0x23 #\n"       // the character # itself
      "0x24 #  # and a comment\n"
      "0xFF \xC5\x9B",  // ś, no line end at the end
      "pl.map");
  EXPECT_TRUE(map->isMap());
  // A map has no code page number and answers 0; its name is the second argument as given.
  EXPECT_EQ(map->number(), 0);
  EXPECT_EQ(map->name(), "pl.map");
  EXPECT_EQ(at(*map, 0xA5), U'Ą');
  EXPECT_EQ(at(*map, 0xE0), U'ą');
  EXPECT_EQ(at(*map, 200), U'\U0001F600');
  EXPECT_EQ(at(*map, 0x23), U'#');
  EXPECT_EQ(at(*map, 0x24), U'#');
  EXPECT_EQ(at(*map, 0xFF), U'ś');
  // A byte the map doesn't list has no character, not even a plain ASCII one: 0x41 isn't taken for
  // A.
  for (int b : {0x21, 0x41, 0xA6, 0xFE}) EXPECT_EQ(at(*map, b), std::nullopt) << b;
  for (int b : {0, 9, 10, 13, 32}) EXPECT_EQ(at(*map, b), char32_t(b)) << b;  // as in every code page
  EXPECT_EQ(map->byte(U'\n'), 10);
  EXPECT_EQ(map->byte(U'ą'), 0xE0);
  // Encoding has no fallback on ASCII either, as no line lists A.
  EXPECT_EQ(map->byte(U'A'), std::nullopt);
}

TEST(CharacterMap, ACharacterOfTwoBytesIsEncodedAsTheFirstListed) {
  // The order of the lines decides, not the value of the byte: x is listed at 0xE0 and then at
  // 0x41, so it encodes as 0xE0, while y encodes as 0x42, its first line.
  const auto map = CodePage::fromMap("0xE0 x\n0x41 x\n0x42 y\n0xF0 y\n0x43 U+0020\n", "twice.map");
  EXPECT_EQ(at(*map, 0xE0), U'x');
  EXPECT_EQ(at(*map, 0x41), U'x');
  EXPECT_EQ(map->byte(U'x'), 0xE0);
  EXPECT_EQ(map->byte(U'y'), 0x42);
  EXPECT_EQ(map->byte(U' '), 32);  // a space is byte 32 first
  // Losing the encoding to byte 32 doesn't cost byte 0x43 its meaning when read.
  EXPECT_EQ(at(*map, 0x43), U' ');
}

TEST(CharacterMap, AnEmptyOneStandsForNoCharacter) {
  for (const char* text : {"", "# nothing yet\n", "\n\n"}) {
    const auto map = CodePage::fromMap(text, "empty.map");
    // Starts at 33 because a map can't list the bytes below it, and some of them, such as 10 and
    // 32, have a character in every map.
    for (int b = 33; b < 256; ++b) EXPECT_EQ(at(*map, b), std::nullopt) << text << b;
  }
}

TEST(CharacterMap, ABadOneIsRefusedWithItsLineAndWhy) {
  struct Case {
    std::string text;
    // Counted from 1, with comments and blank lines included.
    int line;
    // A part of the reason, looked for anywhere in it.
    std::string why;
  };
  // Bytes are compared by value but quoted as written: 65 and 0x41 are the same byte, so the
  // second is refused under the name 0x41. The number of twenty nines is past 64 bits and must
  // still count as too large, not wrap into range. U+0000001 is refused for its seven digits
  // although its value is small. The last case shows that comments have to be UTF-8 too.
  const Case cases[] = {
      {"0x20 A", 1, "the byte 0x20 is below 33 or above 255"},
      {"# c\n32 A", 2, "the byte 32 is below 33"},
      {"256 A", 1, "the byte 256 is below 33 or above 255"},
      {"0x100 A", 1, "the byte 0x100 is below"},
      {"99999999999999999999 A", 1, "is below 33 or above 255"},
      {"0xA5 \xC4\x84\n# c\n0xa5 B", 3, "the byte 0xa5 is listed already on line 1"},
      {"65 A\n\n0x41 B", 3, "the byte 0x41 is listed already on line 1"},
      {"0xA5", 1, "this line is no byte and character"},
      {"0xA5   ", 1, "this line is no byte and character"},
      {"A5 \xC4\x84", 1, "this line is no byte and character"},
      {"0x \xC4\x84", 1, "this line is no byte and character"},
      {"-5 A", 1, "this line is no byte and character"},
      {"0xA5 \xC4\x84 \xC4\x85", 1, "this line is no byte and character"},
      {"0xA5 AB", 1, "AB is more than one character"},
      {"0xA5 e\xCC\x81", 1, "is more than one character"},  // é as e and a combining accent
      {"0xA5 U+D800", 1, "U+D800 is no character's code point"},
      {"0xA5 U+110000", 1, "U+110000 is no character's code point"},
      {"0xA5 U+12G", 1, "U+12G is no character's code point"},
      {"0xA5 U+0000001", 1, "is no character's code point"},
      {"65 A\n\n66 \xFF", 3, "the text is not UTF-8 (the byte 0xFF"},
      {"65 A\n# \xC4\n", 2, "the text is not UTF-8 (the byte 0xC4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      CodePage::fromMap(c.text, "bad.map");
      ADD_FAILURE() << "accepted";
    } catch (const MapError& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(e.why().find(c.why), std::string::npos) << e.why();
      // Rebuilds the whole message from the line and the reason, so the text shown and the two
      // accessors can't drift apart.
      EXPECT_EQ(std::string(e.what()),
                "the character map bad.map is refused: line " + std::to_string(c.line) + ": " + e.why());
    }
  }
}

class MapOfCodePage : public ::testing::TestWithParam<int> {};

TEST_P(MapOfCodePage, ReadsBackAsTheSameTable) {
  const CodePage& page = CodePage::get(GetParam());
  const std::string text = mapText(page);
  ASSERT_EQ(text.front(), '#');
  const auto map = CodePage::fromMap(text, "written.map");
  // Compares empty answers too, so a byte the code page leaves undefined must stay undefined in
  // the map.
  for (int b = 0; b < 256; ++b) EXPECT_EQ(at(*map, b), at(page, b)) << b;
  // The way back is asked only for bytes that have a character, since an empty one can't be
  // dereferenced.
  for (int b = 0; b < 256; ++b)
    if (const auto c = at(page, b)) EXPECT_EQ(map->byte(*c), page.byte(*c)) << b;
}

INSTANTIATE_TEST_SUITE_P(Supported, MapOfCodePage, ::testing::Values(1250, 1251, 1252, 1253, 1254, 1257),
                         [](const auto& info) { return std::to_string(info.param); });

TEST(CharacterMap, IsWrittenWithLettersAndTheCodePointsOfWhatCannotStandAlone) {
  const std::string text = mapText(CodePage::get(1250));
  // The line ends on both sides make each search match a whole line. The no-break space and the
  // soft hyphen, 0xA0 and 0xAD, can't be seen on their own, so they're written as code points.
  for (const char* line : {"\n0x21 !\n", "\n0xA5 \xC4\x84\n", "\n0xA0 U+00A0\n", "\n0xAD U+00AD\n", "\n0x23 #\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_EQ(text.find("\n0x81 "), std::string::npos);  // a gap of 1250
  EXPECT_NE(text.find("1250 (Central European)"), std::string::npos);
}

TEST(CharacterMap, IsLoadedFromAFileNamedByItsName) {
  const testing::TempDir dir;
  const std::string path = dir.file("cz.map");
  testing::writeBytes(path, {'0', 'x', '4', '1', ' ', 'Z', '\n', '3', '2', ' ', 'A'});
  try {
    CodePage::loadMap(path);
    ADD_FAILURE() << "accepted";
  } catch (const MapError& e) {
    EXPECT_EQ(e.line(), 2);
    // Position 0 means the message begins with this text, which names the file without its folder.
    EXPECT_EQ(std::string(e.what()).find("the character map cz.map is refused: line 2: "), 0u) << e.what();
  }
  testing::writeBytes(path, {'0', 'x', '4', '1', ' ', 'Z', '\n'});
  const auto map = CodePage::loadMap(path);
  EXPECT_EQ(map->name(), "cz.map");
  // Only a map loaded from disk knows its path; one made from text and a built-in code page both
  // answer with an empty one.
  EXPECT_EQ(map->file(), path);
  EXPECT_EQ(CodePage::fromMap("0x41 Z\n", "cz.map")->file(), "");
  EXPECT_EQ(CodePage::get(1250).file(), "");
  EXPECT_EQ(at(*map, 0x41), U'Z');

  EXPECT_THROW(CodePage::loadMap(dir.file("missing.map")), Error);
  EXPECT_THROW(CodePage::loadMap(dir.path().string()), Error);  // a folder
  // One byte over the limit, and all of it a single valid comment, so nothing but the size can be
  // the reason to refuse it.
  std::string large(kMaxMapBytes + 1, '#');
  testing::writeBytes(path, testing::Bytes(large.begin(), large.end()));
  // A MapError here would mean that the text had been read and parsed; the size has to be refused
  // with a plain Error.
  try {
    CodePage::loadMap(path);
    ADD_FAILURE() << "accepted";
  } catch (const MapError&) {
    ADD_FAILURE() << "read";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace lk
