// Which characters of a text a font can show: byte b of the code page is glyph
// b - 33; bytes below 33 (space, tab, line break) are no glyphs.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/codepage.h"
#include "core/conversion.h"

namespace lk {

inline constexpr int kFirstGlyphByte = 33;
inline constexpr std::uint8_t kSpaceByte = 32;

// What a font does with one character.
enum class Showing {
  Glyph,    // drawn by its glyph
  Space,    // byte 32
  Control,  // another byte below 33: tab, line break, ...
  NotInCodePage,
  PastLastGlyph,  // a glyph number past the font's count
  EmptyGlyph,     // a glyph of width 0
};

// Whether a character of this kind is one the font cannot show.
inline bool isMissing(Showing s) { return s != Showing::Glyph && s != Showing::Space && s != Showing::Control; }
// The user's words for a reason: "not in the code page", ...
std::string showingText(Showing s);

// The glyph widths a text is shown with: the width list's entries whose
// columns lie inside the strip (a width list the strip does not hold yet, as
// after an import before its scan, ends where the strip does).
std::vector<int> glyphWidths(const ConversionState& state);
// The same of a font file's layout as readFon finds it (a font loaded from it
// shows the text with these): one width per record the file holds.
std::vector<int> glyphWidths(const FonLayout& font);

// How a character with this byte (none: not in the code page) is shown, and
// its glyph number for Showing::Glyph.
struct GlyphOf {
  Showing showing;
  int glyph = -1;
};
GlyphOf glyphOf(std::optional<std::uint8_t> byte, std::span<const int> widths);

// One line of the coverage check: a character the font cannot show.
struct MissingCharacter {
  char32_t code;
  std::size_t count;  // how often the text has it
  Showing reason;
};

// Every distinct character of the UTF-8 text the font cannot show, in the
// order first seen. A byte-order mark at the very start is not part of the
// text. Throws InvalidUtf8.
std::vector<MissingCharacter> checkCoverage(std::string_view text, const CodePage& codePage,
                                            std::span<const int> widths);

// The same check of a text that comes in pieces, in order, cut anywhere (a
// character may span two pieces): what it holds does not grow with the text.
// Each character is looked up in a table of what the font does with every
// character below U+10000 (the code pages hold no other; a map's few beyond are
// looked up one by one), built once.
class CoverageCheck {
 public:
  CoverageCheck(const CodePage& codePage, std::span<const int> widths);
  // Throws InvalidUtf8, its offset in the whole text.
  void add(std::string_view piece);
  // The characters found; throws InvalidUtf8 for a character the end cuts off.
  std::vector<MissingCharacter> finish();

 private:
  static constexpr char32_t kTable = 0x10000;
  void count(char32_t code);
  // Decodes the piece from i, up to a character cut off at its end.
  std::size_t walk(std::string_view piece, std::size_t i);

  const CodePage& codePage_;
  std::vector<int> widths_;
  std::vector<std::uint8_t> reason_;  // by code point: 0 shown, else 1 + the Showing of one missing
  std::vector<std::uint32_t> where_;  // by code point: 1 + its place in missing_, 0 not yet seen
  std::unordered_map<char32_t, std::size_t> beyondTable_;  // place in missing_
  std::vector<MissingCharacter> missing_;
  std::size_t added_ = 0;  // bytes of the pieces before
  std::size_t base_ = 0;   // where the bytes walked begin in the whole text
  std::string carry_;      // the start of a character cut off at the end of the last piece
};

// "ř<TAB>U+0159<TAB>3<TAB>past the font's last glyph"
std::string coverageLine(const MissingCharacter& missing);

// A text as the bytes the game reads: each character as its byte in the code
// page, line breaks and tabs as they are; a byte-order mark at the very start
// is not part of the text. Each character that stops it is named once, where
// it first stands: one the code page lacks and, with a font's widths, one the
// font cannot show. The bytes are there only when none stops it.
struct UnwrittenCharacter {
  char32_t code;
  Showing reason;
  std::size_t line, column;  // from 1; the column counts characters
};
struct GameText {
  std::vector<std::uint8_t> bytes;
  std::vector<UnwrittenCharacter> unwritten;  // in the order first seen
};
// Throws InvalidUtf8.
GameText encodeText(std::string_view text, const CodePage& codePage,
                    std::optional<std::span<const int>> widths = std::nullopt);
// "ř<TAB>U+0159<TAB>line 3, column 14<TAB>not in the code page"
std::string unwrittenLine(const UnwrittenCharacter& unwritten);

}  // namespace lk
