// The PSF and BDF readers on fonts built byte by byte: what each part of the
// formats gives, and the message for each way a file can be wrong.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/messages.h"
#include "core/pixelfont.h"
#include "tests/support/address_limit.h"
#include "tests/support/test_support.h"

namespace lk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as PSF stores its numbers: 0x0104 becomes 04 01.
void put16(Bytes& b, std::uint16_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void put32(Bytes& b, std::uint32_t v) {
  b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}

// Glyph i's rows are all the byte i + 1.
Bytes psf1(std::uint8_t mode, int height, int count) {
  // The four-byte header holds no glyph count. The reader takes it from mode, where bit 0x01 means
  // 512 glyphs instead of 256, so count must agree with that bit unless a test wants a damaged
  // file.
  Bytes b{0x36, 0x04, mode, std::uint8_t(height)};
  // PSF 1 glyphs are 8 pixels wide, so a row is one byte and a glyph is height bytes. The fill
  // value wraps: glyph 300 holds 301 - 256 = 45.
  for (int i = 0; i < count; ++i) b.insert(b.end(), height, std::uint8_t(i + 1));
  return b;
}

Bytes psf2Header(std::uint32_t flags, std::uint32_t count, std::uint32_t bytesEach, std::uint32_t height,
                 std::uint32_t width) {
  Bytes b{0x72, 0xB5, 0x4A, 0x86};
  // Version 0 and header size 32 come first. The magic and these seven numbers make 4 + 7 * 4 = 32
  // bytes, so glyph data starts right behind them.
  for (std::uint32_t v : {0u, 32u, flags, count, bytesEach, height, width}) put32(b, v);
  return b;
}

Bytes gzip(const Bytes& data) {
  z_stream s{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
  EXPECT_EQ(deflateInit2(&s, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  Bytes out(deflateBound(&s, data.size()) + 64);
  s.next_in = const_cast<Bytef*>(data.data());
  s.avail_in = uInt(data.size());
  s.next_out = out.data();
  s.avail_out = uInt(out.size());
  // A single call must finish the stream, which is why the output was sized from deflateBound
  // beforehand.
  EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

Bytes text(const std::string& t) { return Bytes(t.begin(), t.end()); }

std::string bdf(const std::string& header, const std::string& glyphs) {
  return "STARTFONT 2.1\nFONT test\nSIZE 8 75 75\n" + header + "CHARS 1\n" + glyphs + "ENDFONT\n";
}

// Six rows starting 2 below the baseline: a descent of 2 and an ascent of 4.
const std::string kBox = "FONTBOUNDINGBOX 4 6 0 -2\n";
// A box 3 wide and 2 high, one pixel right of the origin and resting on the baseline. A0 is 1010
// 0000 and 40 is 0100 0000, of which the first three bits count: "#.#" and ".#.".
const std::string kGlyphA = "STARTCHAR A\nENCODING 65\nDWIDTH 5 0\nBBX 3 2 1 0\nBITMAP\nA0\n40\nENDCHAR\n";

// The pixels of a glyph as text, a line a row: '#' for ink.
std::string pixels(const PixelGlyph& g) {
  std::string out;
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) out += g.bit(x, y) ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST(PixelFontTest, Psf1TableTakesSingleCharactersAndSkipsSequences) {
  Bytes b = psf1(0x02 | 0x04, 3, 256);
  put16(b, 'A');  // glyph 0: A, then the sequence A + combining acute
  // 0xFFFE starts a sequence and 0xFFFF ends the glyph's list. What stands in a sequence is not
  // mapped by itself, so 0x0301 finds no glyph below.
  put16(b, 0xFFFE);
  put16(b, 'A');
  put16(b, 0x0301);
  put16(b, 0xFFFF);
  put16(b, 0x0104);  // glyph 1: Ą, and A again, which glyph 0 keeps
  put16(b, 'A');
  put16(b, 0xFFFF);
  // Each of the 256 glyphs needs its terminator, even with no characters; otherwise the table
  // would count as cut.
  for (int i = 2; i < 256; ++i) put16(b, 0xFFFF);
  const PixelFont font = readPixelFont(b);
  EXPECT_EQ(font.height, 3);
  ASSERT_NE(font.glyph('A'), nullptr);
  EXPECT_EQ(font.glyph('A')->rows, Bytes(3, 1));
  ASSERT_NE(font.glyph(0x0104), nullptr);
  EXPECT_EQ(font.glyph(0x0104)->rows, Bytes(3, 2));
  EXPECT_EQ(font.glyph(0x0301), nullptr);
  EXPECT_EQ(font.glyph(2), nullptr);  // with a table the order means nothing
  EXPECT_EQ(font.glyph('A')->width, 8);
  EXPECT_EQ(font.glyph('A')->advance, 8);
}

TEST(PixelFontTest, WithoutTableTheGlyphOrderIsTheCodePoints) {
  const PixelFont font = readPixelFont(psf1(0x01, 2, 512));  // 512 glyphs, no table
  ASSERT_NE(font.glyph(300), nullptr);
  EXPECT_EQ(font.glyph(300)->rows, Bytes(2, std::uint8_t(301)));
  // The order covers 0 to 511, so 512 is the first code point past the font.
  EXPECT_EQ(font.glyph(512), nullptr);
}

TEST(PixelFontTest, Psf2RowsOfTwoBytesAndItsUtf8TableGzippedOrNot) {
  Bytes b = psf2Header(1, 2, 4, 2, 10);
  // Ten pixels take two bytes a row, so each glyph has four. FF C0 sets all ten bits; 80 40 sets
  // the first and the tenth.
  b.insert(b.end(), {0xFF, 0xC0, 0x80, 0x40, 0x00, 0x00, 0x00, 0x00});
  // 0xFE starts a sequence and 0xFF ends a glyph's list. The literal is split because A and B are
  // hex digits and would otherwise be read as part of the escape before them.
  const std::string table =
      "\xC5\xA0\xFE"
      "A\xCC\x81\xFF"
      "B\xFF";  // Š, the sequence Á; B
  b.insert(b.end(), table.begin(), table.end());
  for (const Bytes& file : {b, gzip(b)}) {
    const PixelFont font = readPixelFont(file);
    ASSERT_NE(font.glyph(0x0160), nullptr);
    EXPECT_EQ(pixels(*font.glyph(0x0160)), "##########\n#........#\n");
    EXPECT_EQ(font.glyph('A'), nullptr);
    EXPECT_NE(font.glyph('B'), nullptr);
  }
}

TEST(PixelFontTest, BdfPlacesEachBitmapAtItsOffsetFromTheBaseline) {
  const PixelFont font = readPixelFont(text(bdf(kBox, kGlyphA)));
  EXPECT_EQ(font.height, 6);
  EXPECT_EQ(font.ascent, 4);
  const PixelGlyph& a = *font.glyph('A');
  EXPECT_EQ(a.advance, 5);
  EXPECT_EQ(a.left, 1);
  // Rows count down from the top of the cell: ascent 4, less height 2 and offset 0, gives 2.
  EXPECT_EQ(a.top, 2);  // rows 2 and 3, just above the baseline
  EXPECT_EQ(pixels(a), "#.#\n.#.\n");
}

// The box alone gives ascent 4 and descent 2, the properties 5 and 1. Taking the larger of each
// makes the height 5 + 2 = 7, and the glyph's top moves to 5 - 2 = 3.
TEST(PixelFontTest, BdfCellHoldsTheLargerOfPropertiesAndBoundingBox) {
  const std::string header = kBox + "STARTPROPERTIES 2\nFONT_ASCENT 5\nFONT_DESCENT 1\nENDPROPERTIES\n";
  const PixelFont font = readPixelFont(text(bdf(header, kGlyphA)));
  EXPECT_EQ(font.ascent, 5);
  EXPECT_EQ(font.height, 7);
  EXPECT_EQ(font.glyph('A')->top, 3);
}

TEST(PixelFontTest, BdfEncodingInTheRegistrysOwnTable) {
  struct Case {
    std::string charset;  // the properties, or the XLFD name
    int encoding;
    char32_t character;
  };
  // The same kind of number means different characters by character set: 0xC1 in KOI8-R is U+0430,
  // while ISO10646 encodings are code points already.
  const Case cases[] = {
      {"CHARSET_REGISTRY \"ISO8859\"\nCHARSET_ENCODING \"2\"\n", 0xA9, 0x0160},
      {"CHARSET_REGISTRY \"KOI8\"\nCHARSET_ENCODING \"R\"\n", 0xC1, 0x0430},
      {"CHARSET_REGISTRY \"microsoft\"\nCHARSET_ENCODING \"cp1251\"\n", 0xC0, 0x0410},
      {"CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n", 0x0160, 0x0160},
      {"FONT -misc-fixed-medium-r-normal--6-60-75-75-c-40-iso8859-5\n", 0xB0, 0x0410},
      {"", 0x0416, 0x0416},  // no character set named: Unicode
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charset);
    const std::string glyph =
        "STARTCHAR x\nENCODING " + std::to_string(c.encoding) + "\nDWIDTH 4 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n";
    // A case that starts with "FONT " goes in as a line of its own, after the "FONT test" that
    // bdf() writes, so the later name has to decide. The others are wrapped as properties.
    const std::string props =
        c.charset.starts_with("FONT ") ? c.charset : "STARTPROPERTIES 2\n" + c.charset + "ENDPROPERTIES\n";
    const PixelFont font = readPixelFont(text(bdf(kBox + props, glyph)));
    ASSERT_EQ(font.characters.size(), 1u);
    EXPECT_EQ(font.characters[0].first, c.character);
  }
}

// An encoding of -1 drops the glyph, also when a second number follows it. The glyph after them
// must still be read.
TEST(PixelFontTest, BdfGlyphOfNoEncodingIsLeftOut) {
  const std::string glyphs =
      "STARTCHAR none\nENCODING -1\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
      "STARTCHAR other\nENCODING -1 300\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n" +
      kGlyphA;
  const PixelFont font = readPixelFont(text(bdf(kBox, glyphs)));
  ASSERT_EQ(font.characters.size(), 1u);
  EXPECT_EQ(font.characters[0].first, U'A');
}

TEST(PixelFontTest, CodesOfTheCodePageFindTheirGlyphs) {
  const PixelFont font = readPixelFont(psf1(0, 1, 256));  // U+0000 to U+00FF by order
  const CodeGlyphs codes = glyphsForCodes(font, CodePage::get(1250));
  // The slots are the codes 33 to 255, so a code's slot is the code less 33.
  ASSERT_EQ(codes.glyph.size(), 223u);
  EXPECT_EQ(codes.glyph['A' - 33], font.glyph('A'));
  EXPECT_EQ(codes.glyph[0x81 - 33], nullptr);  // undefined in 1250: not asked for, not missing
  // Its code point, U+0160, lies beyond U+00FF, the last one this font has.
  EXPECT_EQ(codes.glyph[0x8A - 33], nullptr);  // Š, past the font
  ASSERT_FALSE(codes.missing.empty());
  EXPECT_EQ(codes.missing[0], U'\u20AC');  // byte 0x80, the first code the font lacks
  EXPECT_EQ(std::count(codes.missing.begin(), codes.missing.end(), U'\u0081'), 0);
}

TEST(PixelFontTest, CodesOfAMapFindTheirGlyphs) {
  // Polish letters in slots a Western game leaves free, one past the BMP.
  Bytes b = psf2Header(1, 3, 1, 1, 8);
  b.insert(b.end(), {0x01, 0x02, 0x03});
  const std::string table =
      "\xC4\x84\xFF"
      "\xC5\x81\xFF"
      "\xF0\x9F\x98\x80\xFF";  // Ą, Ł, U+1F600
  b.insert(b.end(), table.begin(), table.end());
  const PixelFont font = readPixelFont(b);
  // A map line gives the character itself or its U+ number. 0xA6 asks for U+0106, which the font
  // lacks, so it alone is reported as missing.
  const auto map = CodePage::fromMap("0xA5 \u0104\n0xA3 U+0141\n0xA4 U+1F600\n0xA6 \u0106\n", "polish.map");
  const CodeGlyphs codes = glyphsForCodes(font, *map);
  EXPECT_EQ(codes.glyph[0xA5 - 33]->rows, Bytes{0x01});
  EXPECT_EQ(codes.glyph[0xA3 - 33]->rows, Bytes{0x02});
  EXPECT_EQ(codes.glyph[0xA4 - 33]->rows, Bytes{0x03});
  EXPECT_EQ(codes.glyph['A' - 33], nullptr);  // not in the map: no character, not missing
  EXPECT_EQ(codes.missing, std::vector<char32_t>{U'\u0106'});
}

struct BadFont {
  const char* name;
  Bytes bytes;
  // Compared whole, so a change in a position or a number within the message fails too.
  std::string message;
};

std::vector<BadFont> badFonts() {
  std::vector<BadFont> cases;
  cases.push_back({"empty", {}, messages::notPixelFont});
  cases.push_back({"text", text("hello\n"), messages::notPixelFont});
  cases.push_back({"psf1 header cut", {0x36, 0x04, 0x00}, messages::psfHeaderCut});
  cases.push_back({"psf2 header cut", {0x72, 0xB5, 0x4A, 0x86, 0, 0}, messages::psfHeaderCut});
  Bytes cut = psf1(0, 16, 256);
  // Leaves the header and 100 of the 256 * 16 glyph bytes; the message reports the 100.
  cut.resize(4 + 100);
  cases.push_back({"psf1 glyphs cut", cut, messages::psfTruncated(256, 16, 100)});
  // A PSF 2 header and 32 bytes of glyphs: count, bytes each, height, width.
  const auto psf2 = [](std::uint32_t count, std::uint32_t bytesEach, std::uint32_t height, std::uint32_t width) {
    Bytes b = psf2Header(0, count, bytesEach, height, width);
    b.resize(64);
    return b;
  };
  cases.push_back(
      {"psf2 of a million glyphs in 64 bytes", psf2(1000000, 16, 16, 8), messages::psfTruncated(1000000, 16, 32)});
  cases.push_back({"psf2 0 wide", psf2(1, 16, 16, 0), messages::psfBadGlyphSize(0, 16, 16)});
  // Nine pixels need two bytes a row, so 16 rows need 32 bytes, not the 16 stated.
  cases.push_back({"psf2 glyph bytes too few", psf2(1, 16, 16, 9), messages::psfBadGlyphSize(9, 16, 16)});
  cases.push_back({"psf2 of 2^31 rows", psf2(1, 1, 0x7FFFFFFF, 8), messages::psfBadGlyphSize(8, 0x7FFFFFFF, 1)});
  Bytes tableCut = psf1(0x02, 1, 256);
  // The lists end after 200 of the 256 glyphs, numbered 0 to 199, so glyph 200 is the first
  // without one.
  for (int i = 0; i < 200; ++i) put16(tableCut, 0xFFFF);
  cases.push_back({"psf1 table cut", tableCut, messages::psfTableCut(200)});
  Bytes notUtf8 = psf2Header(1, 1, 1, 1, 8);
  // The first byte is the glyph's only row. In the table, 0xC5 must be followed by a continuation
  // byte, and 0x41 is not one.
  notUtf8.insert(notUtf8.end(), {0x00, 0xC5, 0x41, 0xFF});
  cases.push_back({"psf2 table not utf-8", notUtf8, messages::psfTableNotUtf8(0)});
  Bytes gz = gzip(psf1(0, 16, 256));
  gz.resize(gz.size() / 2);
  cases.push_back({"gzip cut", gz, messages::gzipDamaged});
  Bytes damaged = gzip(psf1(0, 16, 256));
  // A gzip file ends in four bytes of CRC and four of length, so the sixth byte from the end
  // belongs to the CRC.
  damaged[damaged.size() - 6] ^= 0xFF;  // its CRC
  cases.push_back({"gzip crc", damaged, messages::gzipDamaged});
  cases.push_back(
      {"gzip past the limit", gzip(Bytes(kMaxPixelFontBytes + 1, 0)), messages::pixelFontTooLarge(kMaxPixelFontBytes)});
  // Only one layer is unpacked, and what comes out is again gzip, not a font.
  cases.push_back({"gzip in gzip", gzip(gzip(psf1(0, 1, 256))), messages::notPixelFont});

  const auto bdfCase = [&](const char* name, const std::string& file, std::size_t line, const std::string& why) {
    cases.push_back({name, text(file), messages::bdfLine(line, why)});
  };
  bdfCase("bdf rows missing", bdf(kBox, "STARTCHAR A\nENCODING 65\nBBX 3 2 1 0\nBITMAP\nA0\nENDCHAR\n"), 11,
          messages::bdfRowsMissing("A", 1, 2));
  bdfCase("bdf a row too many", bdf(kBox, "STARTCHAR A\nENCODING 65\nBBX 3 1 1 0\nBITMAP\nA0\n40\nENDCHAR\n"), 11,
          messages::bdfRowsMissing("A", 2, 1));
  bdfCase("bdf a million rows claimed", bdf(kBox, "STARTCHAR A\nENCODING 65\nBBX 8 1000000 0 0\nBITMAP\n"), 8,
          messages::bdfExpects("BBX", "a width and a height of 0 or more and two offsets"));
  // Unlike a million rows, 60000 pass the BBX check, so the refusal comes at ENDCHAR with the rows
  // counted.
  bdfCase("bdf many rows claimed, one there",
          bdf(kBox, "STARTCHAR A\nENCODING 65\nBBX 8 60000 0 0\nBITMAP\nFF\nENDCHAR\n"), 11,
          messages::bdfRowsMissing("A", 1, 60000));
  bdfCase("bdf row not hex", bdf(kBox, "STARTCHAR A\nENCODING 65\nBBX 3 1 1 0\nBITMAP\nG0\nENDCHAR\n"), 10,
          messages::bdfBadRow("A", 3));
  // Twelve pixels need two bytes, four hex digits, and the row has two digits.
  bdfCase("bdf row too short", bdf(kBox, "STARTCHAR A\nENCODING 65\nBBX 12 1 1 0\nBITMAP\nFF\nENDCHAR\n"), 10,
          messages::bdfBadRow("A", 12));
  bdfCase("bdf no endchar", "STARTFONT 2.1\n" + kBox + "STARTCHAR A\nENCODING 65\nBBX 1 1 0 0\nBITMAP\n80\n", 7,
          messages::bdfEndsBefore("ENDCHAR"));
  bdfCase("bdf no endfont", "STARTFONT 2.1\n" + kBox + kGlyphA, 10, messages::bdfEndsBefore("ENDFONT"));
  bdfCase("bdf bad bbx", bdf(kBox, "STARTCHAR A\nENCODING 65\nBBX 3 x 1 0\nBITMAP\nENDCHAR\n"), 8,
          messages::bdfExpects("BBX", "a width and a height of 0 or more and two offsets"));
  bdfCase("bdf bad encoding", bdf(kBox, "STARTCHAR A\nENCODING A\nENDCHAR\n"), 7,
          messages::bdfExpects("ENCODING", "a whole number"));
  bdfCase("bdf no bounding box", bdf("", kGlyphA), 13, messages::bdfNoBoundingBox);
  bdfCase("bdf unknown charset",
          bdf(kBox + "STARTPROPERTIES 2\nCHARSET_REGISTRY \"FontSpecific\"\nCHARSET_ENCODING \"0\"\nENDPROPERTIES\n",
              kGlyphA),
          18, messages::bdfUnknownCharset("FontSpecific-0"));
  return cases;
}

// The message a read stops with; none when it reads.
template <class Read>
std::string messageOf(Read read) {
  // Only Error is caught. Another exception, such as a failed allocation, leaves this function and
  // cannot pass for a refusal.
  try {
    read();
  } catch (const Error& e) {
    return e.what();
  }
  // Unlike any expected message, so a bad font that reads without complaint fails the comparison.
  return "(read)";
}

TEST(PixelFontTest, BadFontsAreRefusedWithWhatIsWrong) {
  for (const BadFont& c : badFonts()) EXPECT_EQ(messageOf([&] { readPixelFont(c.bytes); }), c.message) << c.name;
}

// Files that claim far more than they hold are refused where the address
// space may grow by little more than the largest font the limit allows.
TEST(PixelFontTest, ClaimsBeyondTheFileAreRefusedWithinLittleMemory) {
  constexpr std::size_t kRoom = kMaxPixelFontBytes * 4;
  // A width of 8192 is 1024 bytes a row, and 1024 rows make exactly the 1 << 20 bytes stated. The
  // glyph size is thus consistent, and the refusal must come from comparing the claimed total with
  // the file.
  Bytes terabyte = psf2Header(1, 1000000, 1 << 20, 1 << 10, 1 << 13);
  terabyte.resize(4096, 0xFF);
  const std::string glyphs = "STARTCHAR big\nENCODING 65\nBBX 65536 65536 0 0\nBITMAP\nFF\nENDCHAR\n";
  std::string many = "STARTFONT 2.1\n" + kBox + "CHARS 100000000\n";
  for (int i = 0; i < 20000; ++i)
    many += "STARTCHAR x\nENCODING " + std::to_string(i) + "\nBBX 8 1 0 0\nBITMAP\nFF\nENDCHAR\n";
  const struct {
    const char* name;
    Bytes bytes;
    std::string message;
  } cases[] = {
      {"psf2 of a million glyphs of a megabyte", terabyte, messages::psfTruncated(1000000, 1 << 20, 4096 - 32)},
      {"bdf glyph of 65536 x 65536", text(bdf(kBox, glyphs)), messages::bdfLine(10, messages::bdfBadRow("big", 65536))},
      {"bdf of 10^8 glyphs, cut short", text(many), messages::bdfLine(120003, messages::bdfEndsBefore("ENDFONT"))},
      {"gzip of zeros past the limit", gzip(Bytes(kMaxPixelFontBytes * 2, 0)),
       messages::pixelFontTooLarge(kMaxPixelFontBytes)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(testing::withinAddressSpace(kRoom, [&] { return messageOf([&] { readPixelFont(c.bytes); }); }), c.message)
        << c.name;
}

TEST(PixelFontTest, FileMessagesBeginWithItsName) {
  testing::TempDir dir;
  const std::string path = dir.file("cut.psf");
  testing::writeBytes(path, {0x36, 0x04, 0x00});
  EXPECT_EQ(messageOf([&] { readPixelFontFile(path); }), messages::inFile(path, messages::psfHeaderCut));
  // A file that cannot be opened has a message that names it already, so inFile is not put around
  // it.
  EXPECT_EQ(messageOf([&] { readPixelFontFile(dir.file("none.psf")); }), messages::cannotOpen(dir.file("none.psf")));
  // A file past the limit is refused from its first bytes, whatever follows.
  const std::string large = dir.file("large.bdf");
  testing::writeBytes(large, text(bdf(kBox, kGlyphA)));
  // Extends a readable font to one byte over the limit, so the size is what gets it refused, not
  // its first lines.
  std::filesystem::resize_file(large, kMaxPixelFontBytes + 1);
  EXPECT_EQ(messageOf([&] { readPixelFontFile(large); }),
            messages::inFile(large, messages::pixelFontTooLarge(kMaxPixelFontBytes)));
}

}  // namespace
}  // namespace lk
