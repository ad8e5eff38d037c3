// The code pages against glibc's iconv program and Python's codecs, byte by
// byte; UTF-8 text in and out.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "tests/support/test_support.h"

namespace lk {
namespace {

// ---- The tables against glibc and Python ----

std::optional<char32_t> parseCode(const std::string& hex) {
  // A dash marks a byte with no character. Anything else must be hexadecimal, as stoul throws on
  // text it can't read.
  if (hex == "-") return std::nullopt;
  return char32_t(std::stoul(hex, nullptr, 16));
}

// What the reference script reports for one code page. An empty entry in the arrays is an
// undefined byte; a character absent from the map can't be encoded.
struct Reference {
  std::optional<char32_t> python[256], glibc[256];
  std::map<char32_t, std::uint8_t> bytes;  // Python's encoding of the BMP
};

// Runs the script for the code page and reads its output word by word. A "byte" record holds the
// byte, Python's character and glibc's; the other records hold a character and the byte Python
// encodes it as.
Reference reference(int number) {
  std::istringstream lines(
      testing::commandOutput("/usr/bin/python3 " LK_CODEPAGE_REFERENCE " " + std::to_string(number)));
  Reference r;
  int bytesSeen = 0;
  // Each turn reads the three words that all records share. The fourth word of a "byte" record has
  // to be taken inside the loop, or it would be read as the kind of the next record.
  for (std::string kind, a, b, c; lines >> kind >> a >> b;) {
    if (kind == "byte") {
      lines >> c;
      const int byte = std::stoi(a, nullptr, 16);
      r.python[byte] = parseCode(b);
      r.glibc[byte] = parseCode(c);
      ++bytesSeen;
    } else {
      // The character must not be a dash here, as the result is dereferenced unchecked.
      r.bytes[*parseCode(a)] = std::uint8_t(std::stoi(b, nullptr, 16));
    }
  }
  // If the script failed or stopped early, the bytes it left out would look undefined. The count
  // turns that into an error of its own instead of a misleading mismatch.
  if (bytesSeen != 256) throw std::runtime_error("the reference has " + std::to_string(bytesSeen) + " bytes");
  return r;
}

class CodePageTable : public ::testing::TestWithParam<int> {};

TEST_P(CodePageTable, EveryByteAsGlibcAndPythonHaveIt) {
  // Stands before the call of reference(), which needs Python to run.
  LK_SKIP_WITHOUT_THIRD_PARTY();
  const Reference r = reference(GetParam());
  const CodePage& page = CodePage::get(GetParam());
  EXPECT_EQ(page.number(), GetParam());
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE("byte " + std::to_string(b));
    // The two references agree on every byte of every supported code page
    // (undefined bytes included), so there is no choice between them to make.
    EXPECT_EQ(r.glibc[b], r.python[b]);
    EXPECT_EQ(page.character(std::uint8_t(b)), r.glibc[b]);
  }
}

TEST_P(CodePageTable, EveryCharacterEncodesAsPythonHasIt) {
  LK_SKIP_WITHOUT_THIRD_PARTY();
  const Reference r = reference(GetParam());
  const CodePage& page = CodePage::get(GetParam());
  // Covers the whole BMP, surrogates included: whatever the reference doesn't list must have no
  // byte.
  for (char32_t c = 0; c < 0x10000; ++c) {
    const auto expected = r.bytes.find(c);
    // An ASSERT, so that the first wrong character ends the test; a broken table could otherwise
    // report thousands of them.
    ASSERT_EQ(page.byte(c), expected == r.bytes.end() ? std::nullopt : std::optional(expected->second))
        << codePointText(c);
  }
  // The reference stops at the BMP, so the first code point past it, one in between and the last
  // of all are checked here.
  for (char32_t c : {0x10000u, 0x1F600u, 0x10FFFFu}) EXPECT_EQ(page.byte(c), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Supported, CodePageTable, ::testing::Values(1250, 1251, 1252, 1253, 1254, 1257),
                         [](const auto& info) { return "cp" + std::to_string(info.param); });

// ---- The list ----

TEST(CodePages, AreOfferedWithTheirNames) {
  std::vector<std::string> labels;
  for (const CodePageName& c : codePages()) labels.push_back(codePageLabel(c.number));
  // The order counts as well: it's the order in which the list is offered, and its first entry
  // must be the default.
  EXPECT_EQ(labels, (std::vector<std::string>{"1250 (Central European)", "1251 (Cyrillic)", "1252 (Western)",
                                              "1253 (Greek)", "1254 (Turkish)", "1257 (Baltic)"}));
  EXPECT_EQ(codePages().front().number, kDefaultCodePage);
}

TEST(CodePages, AnUnsupportedOneIsRefusedWithTheList) {
  // 1255 lies between supported numbers, so a mere check of the range from 1250 to 1257 would let
  // it through.
  for (int number : {0, 437, 1255, 65001}) {
    EXPECT_FALSE(isSupportedCodePage(number));
    try {
      CodePage::get(number);
      FAIL() << number;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()),
                "code page " + std::to_string(number) +
                    " is not supported; the supported ones are 1250 (Central European), "
                    "1251 (Cyrillic), 1252 (Western), 1253 (Greek), 1254 (Turkish), 1257 (Baltic)");
    }
  }
  // The label of an unsupported number is the bare number; unlike get(), it doesn't throw.
  EXPECT_EQ(codePageLabel(1255), "1255");
}

// ---- UTF-8 ----

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::vector<char32_t> codes;
  // Where each character starts, in bytes, one for each entry of codes.
  std::vector<std::size_t> offsets;
};

TEST(Utf8, DecodesEveryLengthAndEachBoundary) {
  // In the case of each length, the characters take 1, 2, 3 and 4 bytes and so start at 0, 1, 3
  // and 6. The single ones sit on both sides of each change of length, and on both sides of the
  // surrogates. The text with a NUL is given its length, as a plain literal would end at the NUL.
  const Utf8Case cases[] = {
      {"empty", "", {}, {}},
      {"ASCII with a NUL", std::string("a\0b", 3), {'a', 0, 'b'}, {0, 1, 2}},
      {"one of each length", "a\xC5\x99\xE2\x82\xAC\xF0\x9F\x98\x80", {'a', 0x159, 0x20AC, 0x1F600}, {0, 1, 3, 6}},
      {"U+007F", "\x7F", {0x7F}, {0}},
      {"U+0080", "\xC2\x80", {0x80}, {0}},
      {"U+07FF", "\xDF\xBF", {0x7FF}, {0}},
      {"U+0800", "\xE0\xA0\x80", {0x800}, {0}},
      {"U+D7FF", "\xED\x9F\xBF", {0xD7FF}, {0}},
      {"U+E000", "\xEE\x80\x80", {0xE000}, {0}},
      {"U+FFFF", "\xEF\xBF\xBF", {0xFFFF}, {0}},
      {"U+10000", "\xF0\x90\x80\x80", {0x10000}, {0}},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", {0x10FFFF}, {0}},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char32_t> codes;
    std::vector<std::size_t> offsets;
    std::string back;
    for (const TextCharacter& t : decodeUtf8(c.bytes)) {
      codes.push_back(t.code);
      offsets.push_back(t.offset);
      // Encoding each code again must give the input back byte for byte.
      back += utf8(t.code);
    }
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(offsets, c.offsets);
    EXPECT_EQ(back, c.bytes);
  }
}

TEST(Utf8, RefusesWhatIsNotAWholeCharacterAtItsOffset) {
  const struct {
    const char* name;
    std::string bytes;
    // Where the broken character begins, not where the fault shows: in "ab" followed by E2 82 the
    // third byte is missing, yet the offset is 2. An overlong form is refused although its bits
    // give a valid code, as C0 AF would give U+002F.
    std::size_t offset;
  } cases[] = {
      {"stray continuation", "ab\x80", 2},
      {"cp1250 text", "P\xF8\xED", 1},
      {"cut short at the end", "a\xC5", 1},
      {"cut short of three", "ab\xE2\x82", 2},
      {"no continuation", "\xC3(", 0},
      {"continuation missing inside",
       "\xE2\x82"
       "A",
       0},
      {"overlong of two", "\xC0\xAF", 0},
      {"overlong of three", "\xE0\x80\xAF", 0},
      {"overlong of four", "\xF0\x80\x80\xAF", 0},
      {"surrogate", "x\xED\xA0\x80", 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"lead past F4", "\xF5\x80\x80\x80", 0},
      {"FF", "\xFF", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      decodeUtf8(c.bytes);
      ADD_FAILURE() << "decoded";
    } catch (const InvalidUtf8& e) {
      EXPECT_EQ(e.offset(), c.offset);
      char hex[8];
      // The cast to uint8_t comes first because char may be signed: F8 would otherwise widen to
      // FFFFFFF8 and not fit the buffer.
      std::snprintf(hex, sizeof hex, "0x%02X", unsigned(std::uint8_t(c.bytes[c.offset])));
      EXPECT_EQ(std::string(e.what()), "the text is not UTF-8: the byte at offset " + std::to_string(c.offset) + " (" +
                                           hex +
                                           ") does not begin a whole UTF-8 character. save the text as UTF-8 "
                                           "and try again.");
    }
  }
}

TEST(Utf8, CodePointsAreWrittenUPlusAtLeastFourDigits) {
  EXPECT_EQ(codePointText(0x21), "U+0021");
  EXPECT_EQ(codePointText(0x159), "U+0159");
  EXPECT_EQ(codePointText(0xFEFF), "U+FEFF");
  EXPECT_EQ(codePointText(0x1F600), "U+1F600");
  EXPECT_EQ(codePointText(0x10FFFF), "U+10FFFF");
}

// A line of output that names a character stays one line, and a terminal
// gets no control sequence from it.
TEST(Utf8, PrintableNamesControlCharactersByTheirPictures) {
  // Controls below 32 get the picture at U+2400 plus their code, so 0x1B gives U+241B, and 0x7F
  // has U+2421. The controls from 0x80 on have no pictures and are written as code points; 0x9B
  // alone can open a terminal sequence.
  const struct {
    char32_t code;
    const char* printed;
  } cases[] = {{U'a', "a"},       {U'ř', "ř"},       {U' ', " "},      {0x00, "\u2400"},
               {U'\t', "\u2409"}, {U'\n', "\u240A"}, {0x1B, "\u241B"}, {0x7F, "\u2421"},
               {0x85, "U+0085"},  {0x9B, "U+009B"},  {0xA0, "\u00A0"}, {0x1F600, "\U0001F600"}};
  for (const auto& c : cases) EXPECT_EQ(printable(c.code), c.printed) << codePointText(c.code);
}

// ---- Encoding text ----

TEST(Encode, GivesEachCharacterItsByteOrNone) {
  const struct {
    int codePage;
    std::string text;
    // One entry for each character, not for each byte of the UTF-8 text; an empty one is a
    // character the code page lacks.
    std::vector<std::optional<std::uint8_t>> bytes;
  } cases[] = {
      {1250, "Ša€ř", {0x8A, 'a', 0x80, 0xF8}},
      {1252, "Ša€ř", {0x8A, 'a', 0x80, std::nullopt}},
      {1251, "Жa", {0xC6, 'a'}},
      {1254, "ğİ", {0xF0, 0xDD}},
      {1257, "ąž", {0xE0, 0xFE}},
      // U+0081 is not what 1250's undefined byte 0x81 stands for: it stands for nothing.
      {1250, "\xC2\x81", {std::nullopt}},
      {1250, "\t\n ", {'\t', '\n', ' '}},
      {1250, "\xF0\x9F\x98\x80", {std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.codePage) + " " + c.text);
    std::vector<std::optional<std::uint8_t>> bytes;
    // A character without a byte keeps its place and doesn't stop the rest: 1252 lacks ř, yet the
    // three characters before it are encoded.
    for (const EncodedCharacter& e : encode(CodePage::get(c.codePage), c.text)) bytes.push_back(e.byte);
    EXPECT_EQ(bytes, c.bytes);
  }
}

}  // namespace
}  // namespace lk
