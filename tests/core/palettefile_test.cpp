// Palette files: the format a name asks for, the exact bytes of each format,
// and readers as strict as the format definitions, which must give back every
// colour. GIMP itself reads our .gpl in gimp_test.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/palettefile.h"

namespace lk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps each byte as one char, so a line that is not valid UTF-8 reaches the comparisons
// unchanged.
std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// ---- Which format ----

struct Name {
  const char* name;
  // Empty when the name asks for none of the formats.
  std::optional<PaletteFormat> format;
};

// Only the last extension of the last path component counts: "font.fon.act" is Adobe, while
// "dir.gpl/font" and "font.gpl.bak" give nothing. A bare ".gpl" is a name without an extension.
TEST(FormatByName, ExtensionInAnyCaseOrNone) {
  const std::vector<Name> names{
      {"font.gpl", PaletteFormat::Gimp},
      {"FONT.GPL", PaletteFormat::Gimp},
      {"/a/b.c/font.Gpl", PaletteFormat::Gimp},
      {"font.pal", PaletteFormat::Jasc},
      {"font.PaL", PaletteFormat::Jasc},
      {"font.act", PaletteFormat::Adobe},
      {"font.ACT", PaletteFormat::Adobe},
      {"font.fon.act", PaletteFormat::Adobe},
      {"font.bmp", std::nullopt},
      {"font.png", std::nullopt},
      {"font", std::nullopt},
      {"gpl", std::nullopt},
      {"font.gpl.bak", std::nullopt},
      {"font.gp", std::nullopt},
      {"font.", std::nullopt},
      {"dir.gpl/font", std::nullopt},
      {".gpl", std::nullopt},
      {"", std::nullopt},
  };
  for (const Name& n : names) EXPECT_EQ(paletteFormatFor(n.name), n.format) << n.name;
}

// ---- Exact bytes ----

// Entry i = (i, 255 - i, i * 7 mod 256): one-, two- and three-digit values.
Palette ramp() {
  Palette p;
  // The product wraps at 256, so entry 100 is (100, 155, 188), since 700 - 512 = 188, and entry
  // 255 ends in 249. The exact-bytes tests quote these values.
  for (int i = 0; i < 256; ++i) p[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7 % 256)};
  return p;
}

// Cuts at each terminator and drops it. Text that ends with the terminator yields no empty last
// piece, so the tests can compare exact line counts.
std::vector<std::string> split(const std::string& s, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t next; (next = s.find(end, at)) != std::string::npos; at = next + end.size())
    lines.push_back(s.substr(at, next - at));
  // An unterminated tail is kept but marked: "a\nb" gives "a" and "b<no line end>". The mark makes
  // a comparison with the expected last line fail.
  if (at != s.size()) lines.push_back(s.substr(at) + "<no line end>");
  return lines;
}

TEST(ExactBytes, GimpAsGimpWritesIt) {
  const std::vector<std::string> lines = split(text(paletteFile(ramp(), PaletteFormat::Gimp, "Pricedown")), "\n");
  ASSERT_EQ(lines.size(), 4u + 256);
  EXPECT_EQ(lines[0], "GIMP Palette");
  EXPECT_EQ(lines[1], "Name: Pricedown");
  EXPECT_EQ(lines[2], "Columns: 16");
  EXPECT_EQ(lines[3], "#");
  // Each number is right-aligned in three columns, and a tab separates the colour from the entry's
  // name.
  EXPECT_EQ(lines[4 + 0], "  0 255   0\tIndex 0");
  EXPECT_EQ(lines[4 + 2], "  2 253  14\tIndex 2");
  EXPECT_EQ(lines[4 + 15], " 15 240 105\tIndex 15");
  EXPECT_EQ(lines[4 + 100], "100 155 188\tIndex 100");
  EXPECT_EQ(lines[4 + 255], "255   0 249\tIndex 255");
}

// Each control character becomes one space, so "\r\n" at the end leaves two. A line feed let
// through would add a line and shift every entry after it.
TEST(ExactBytes, GimpNameStaysOnItsLine) {
  const std::string file = text(paletteFile(ramp(), PaletteFormat::Gimp, "two\nlines\r\n"));
  EXPECT_EQ(split(file, "\n")[1], "Name: two lines  ");
  EXPECT_EQ(split(file, "\n").size(), 4u + 256);
  // A file name that is not UTF-8 (Latin-1 "café", a cut "š"): the line is.
  EXPECT_EQ(split(text(paletteFile(ramp(), PaletteFormat::Gimp, "caf\xE9 \xC5\xA1 \xC5")), "\n")[1],
            "Name: caf\uFFFD \u0161 \uFFFD");
}

TEST(ExactBytes, JascWithCrlf) {
  const std::string file = text(paletteFile(ramp(), PaletteFormat::Jasc, "ignored"));
  const std::vector<std::string> lines = split(file, "\r\n");
  ASSERT_EQ(lines.size(), 3u + 256);
  EXPECT_EQ(lines[0], "JASC-PAL");
  EXPECT_EQ(lines[1], "0100");
  EXPECT_EQ(lines[2], "256");
  EXPECT_EQ(lines[3 + 0], "0 255 0");
  EXPECT_EQ(lines[3 + 15], "15 240 105");
  EXPECT_EQ(lines[3 + 255], "255 0 249");
  // The first line feed must directly follow the first carriage return. The next check covers the
  // rest: a lone line feed further on would make the split at "\n" longer than the split at
  // "\r\n".
  EXPECT_EQ(file.find('\n'), file.find("\r\n") + 1);  // no bare line feeds
  EXPECT_EQ(split(file, "\n").size(), lines.size());
}

TEST(ExactBytes, AdobeIs768BytesOfRgb) {
  const Bytes file = paletteFile(ramp(), PaletteFormat::Adobe, "ignored");
  ASSERT_EQ(file.size(), 768u);
  // Entries 0 and 1 in order, (0, 255, 0) and (1, 254, 7), with nothing in front of them.
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{0, 255, 0, 1, 254, 7}));
  EXPECT_EQ(Bytes(file.end() - 3, file.end()), (Bytes{255, 0, 249}));
}

// ---- Strict readers ----

// Each throws on anything its format does not allow and returns the colours.
struct Unreadable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Three decimal numbers 0..255, split by single spaces, or by the padding of
// GIMP's three columns.
Rgb colourIn(const std::string& line, bool columns) {
  // Stream extraction accepts any run of white space, so it only finds the values. The spacing is
  // judged below by printing them again and comparing.
  std::istringstream in(line);
  int v[3];
  std::string rest;
  if (!(in >> v[0] >> v[1] >> v[2])) throw Unreadable("no colour in " + line);
  // Whatever follows the third number. In a GIMP line that is the entry name, which readGimp
  // checks; in a JASC line it must be empty.
  std::getline(in, rest);
  for (int x : v)
    if (x < 0 || x > 255) throw Unreadable("value out of range in " + line);
  // With the values held to 0..255, the text is at most 11 characters long.
  char expected[32];
  std::snprintf(expected, sizeof expected, columns ? "%3d %3d %3d" : "%d %d %d", v[0], v[1], v[2]);
  // This also refuses leading zeros: "01 2 3" parses as 1, 2, 3 but prints as "1 2 3".
  if (line.compare(0, std::strlen(expected), expected) != 0) throw Unreadable("spacing in " + line);
  if (!columns && !rest.empty()) throw Unreadable("more after the colour in " + line);
  return {std::uint8_t(v[0]), std::uint8_t(v[1]), std::uint8_t(v[2])};
}

Palette readGimp(const std::string& file, std::string& name) {
  const std::vector<std::string> lines = split(file, "\n");
  // The size is tested first so that the four header lines exist before they are indexed.
  if (lines.size() < 4 || lines[0] != "GIMP Palette" || lines[1].rfind("Name: ", 0) != 0 || lines[2] != "Columns: 16" ||
      lines[3] != "#")
    throw Unreadable("header");
  name = lines[1].substr(6);
  if (lines.size() != 4 + 256) throw Unreadable("not 256 entries");
  Palette p;
  for (std::size_t i = 0; i < 256; ++i) {
    const std::string& line = lines[4 + i];
    p[i] = colourIn(line, true);
    // Three columns of three and two spaces make 11 characters. colourIn has already matched them,
    // so the line is long enough for substr. An unterminated last line fails here through split's
    // mark.
    if (line.substr(11) != "\tIndex " + std::to_string(i)) throw Unreadable("entry name in " + line);
  }
  return p;
}

Palette readJasc(const std::string& file) {
  if (file.size() < 2 || file.substr(file.size() - 2) != "\r\n") throw Unreadable("last line open");
  const std::vector<std::string> lines = split(file, "\r\n");
  if (lines.size() < 3 || lines[0] != "JASC-PAL" || lines[1] != "0100" || lines[2] != "256") throw Unreadable("header");
  if (lines.size() != 3 + 256) throw Unreadable("not 256 entries");
  Palette p;
  for (std::size_t i = 0; i < 256; ++i) {
    // colourIn would miss this: its getline stops at a line feed, so "1 2 3\n" leaves an empty
    // rest and looks complete.
    if (lines[3 + i].find('\n') != std::string::npos) throw Unreadable("bare line feed");
    p[i] = colourIn(lines[3 + i], false);
  }
  return p;
}

Palette readAdobe(const Bytes& file) {
  // The format as read here has no header or marker, so the length is the one thing that can be
  // wrong.
  if (file.size() != 768) throw Unreadable("not 768 bytes");
  Palette p;
  for (std::size_t i = 0; i < 256; ++i) p[i] = {file[3 * i], file[3 * i + 1], file[3 * i + 2]};
  return p;
}

// Seeded colours, the extremes among them.
Palette randomPalette(unsigned seed) {
  // A fixed seed gives the same colours on each run, so a failure can be repeated from the seed in
  // the trace.
  std::mt19937 random(seed);
  Palette p;
  for (Rgb& c : p) c = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())};
  // Set after the loop, which would otherwise overwrite them. Entry 7 mixes one- and three-digit
  // values, where padded and unpadded spacing differ.
  p[0] = {0, 0, 0};
  p[255] = {255, 255, 255};
  p[7] = {255, 0, 9};
  return p;
}

TEST(StrictReaders, GiveBackEveryColour) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Palette palette = randomPalette(seed);
    std::string name;
    // The colon inside the name checks that only the first "Name: " is taken as the prefix.
    EXPECT_EQ(readGimp(text(paletteFile(palette, PaletteFormat::Gimp, "Font: bank")), name), palette);
    EXPECT_EQ(name, "Font: bank");
    EXPECT_EQ(readJasc(text(paletteFile(palette, PaletteFormat::Jasc, "x"))), palette);
    EXPECT_EQ(readAdobe(paletteFile(palette, PaletteFormat::Adobe, "x")), palette);
  }
}

}  // namespace
}  // namespace lk
