/*
 * Finds out which characters of a UTF-8 text a font can show, and turns such a text into code page
 * bytes. glyphOf sorts a byte into a Showing by the glyph widths. CoverageCheck asks it for the
 * code page's characters when built, so that add() mostly looks up a table as it walks the pieces;
 * finish() comes last and hands the list over. encodeText makes its own table of bytes and
 * reasons, and gives either all the bytes or the list of what stops them.
 */
#include "core/coverage.h"

#include <algorithm>
#include <unordered_map>

#include "core/messages.h"

namespace lk {

std::string showingText(Showing s) {
  switch (s) {
    case Showing::Glyph: return messages::shownByGlyph;
    case Showing::Space: return messages::shownAsSpace;
    case Showing::Control: return messages::controlCharacter;
    case Showing::NotInCodePage: return messages::notInCodePage;
    case Showing::PastLastGlyph: return messages::pastLastGlyph;
    case Showing::EmptyGlyph: return messages::emptyGlyph;
  }
  return {};
}

std::vector<int> glyphWidths(const ConversionState& state) {
  std::vector<int> widths;
  const StripLayout& layout = state.layout();
  for (std::size_t k = 0; k < layout.count(); ++k) {
    // The glyph's own columns must fit, not its separator: in a strip of 20 columns, a glyph at 15
    // of width 5 still counts.
    if ((long long)layout.start(k) + layout.width(k) > state.strip.width()) break;
    widths.push_back(layout.width(k));
  }
  return widths;
}

std::vector<int> glyphWidths(const FonLayout& font) {
  std::vector<int> widths;
  widths.reserve(font.glyphs.size());
  for (const GlyphRecord& g : font.glyphs) widths.push_back(g.width);
  return widths;
}

GlyphOf glyphOf(std::optional<std::uint8_t> byte, std::span<const int> widths) {
  if (!byte) return {Showing::NotInCodePage};
  if (*byte == kSpaceByte) return {Showing::Space};
  if (*byte < kFirstGlyphByte) return {Showing::Control};
  // Byte 65 is glyph 32, so a font needs at least 33 widths to draw it.
  const int glyph = *byte - kFirstGlyphByte;
  if (std::size_t(glyph) >= widths.size()) return {Showing::PastLastGlyph};
  if (widths[std::size_t(glyph)] == 0) return {Showing::EmptyGlyph};
  return {Showing::Glyph, glyph};
}

std::vector<MissingCharacter> checkCoverage(std::string_view text, const CodePage& codePage,
                                            std::span<const int> widths) {
  CoverageCheck check(codePage, widths);
  check.add(text);
  return check.finish();
}

namespace {

// The bytes of the UTF-8 sequence a lead byte begins (1 for one that begins none).
std::size_t sequenceLength(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // A stray continuation byte, or one such as 0xC0 that begins no valid sequence, counts as
  // complete, so walk decodes it at once instead of waiting for more bytes.
  return 1;
}

}  // namespace

// Keeps a reference to the code page, which must outlive the check, but a copy of the widths.
CoverageCheck::CoverageCheck(const CodePage& codePage, std::span<const int> widths)
    : codePage_(codePage), widths_(widths.begin(), widths.end()), reason_(kTable), where_(kTable) {
  const auto reasonOf = [&](char32_t code) {
    // Goes from the character back to its byte, so that two bytes standing for one character give
    // the same answer.
    const Showing s = glyphOf(codePage.byte(code), widths).showing;
    return std::uint8_t(isMissing(s) ? 1 + int(s) : 0);
  };
  // Every character starts as not in the code page, 1 + 3 = 4; the loop then overwrites those the
  // page holds.
  std::fill(reason_.begin(), reason_.end(), std::uint8_t(1 + int(Showing::NotInCodePage)));
  for (int b = 0; b < 256; ++b)
    if (const auto code = codePage.character(std::uint8_t(b)); code && *code < kTable) reason_[*code] = reasonOf(*code);
}

// Below kTable the caller must have found a reason other than 0, since reason_[code] - 1 is turned
// back into a Showing.
void CoverageCheck::count(char32_t code) {
  if (code >= kTable) {
    // Past the table: only a map holds such a character.
    const Showing s = glyphOf(codePage_.byte(code), widths_).showing;
    if (!isMissing(s)) return;
    const auto [at, isNew] = beyondTable_.try_emplace(code, missing_.size());
    if (isNew) missing_.push_back({code, 0, s});
    ++missing_[at->second].count;
    return;
  }
  std::uint32_t& at = where_[code];
  // The place is stored plus 1: the first character found gets 1 and stands at missing_[0].
  if (at == 0) {
    missing_.push_back({code, 0, Showing(reason_[code] - 1)});
    at = std::uint32_t(missing_.size());
  }
  ++missing_[at - 1].count;
}

// Returns where it stopped: the piece's size, or the start of a sequence that needs more bytes
// than are left. i counts within the piece, and base_ turns it into an offset in the whole text.
std::size_t CoverageCheck::walk(std::string_view piece, std::size_t i) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
  const std::uint8_t* reason = reason_.data();
  const std::size_t n = piece.size();
  while (i < n) {
    const std::uint8_t lead = bytes[i];
    if (lead < 0x80) {
      if (reason[lead]) count(lead);
      ++i;
      continue;
    }
    if (n - i < sequenceLength(lead)) return i;  // the rest comes with the next piece
    const std::size_t at = i;
    char32_t code;
    try {
      code = nextCharacter(piece, i).code;
    } catch (const InvalidUtf8&) {
      throw InvalidUtf8(base_ + at, lead);
    }
    if (base_ + at == 0 && code == 0xFEFF) continue;  // a byte-order mark
    if (code >= kTable || reason[code]) count(code);
  }
  return i;
}

void CoverageCheck::add(std::string_view piece) {
  std::size_t i = 0;
  if (!carry_.empty()) {
    // The character cut off at the end of the last piece, completed from this one.
    const std::size_t wanted = sequenceLength(std::uint8_t(carry_[0]));
    const std::size_t taken = std::min(wanted - carry_.size(), piece.size());
    carry_.append(piece.substr(0, taken));
    if (carry_.size() < wanted) {
      added_ += piece.size();
      return;
    }
    // After 10 bytes that end in the first half of a two-byte character, taken is 1 and the
    // character began at 10 + 1 - 2 = 9.
    base_ = added_ + taken - carry_.size();
    const std::string whole = std::move(carry_);
    carry_.clear();
    walk(whole, 0);  // a whole sequence: taken, or thrown
    i = taken;
  }
  base_ = added_;
  carry_.assign(piece.substr(walk(piece, i)));
  added_ += piece.size();
}

// The last call to make: the list is moved out, while where_ still holds places in it.
std::vector<MissingCharacter> CoverageCheck::finish() {
  // A character the end of the text cuts off is not a whole one.
  if (!carry_.empty()) throw InvalidUtf8(added_ - carry_.size(), std::uint8_t(carry_[0]));
  return std::move(missing_);
}

namespace {

std::string characterLine(char32_t code, const std::string& what, Showing reason) {
  return printable(code) + '\t' + codePointText(code) + '\t' + what + '\t' + showingText(reason);
}

}  // namespace

std::string coverageLine(const MissingCharacter& missing) {
  return characterLine(missing.code, std::to_string(missing.count), missing.reason);
}

GameText encodeText(std::string_view text, const CodePage& codePage, std::optional<std::span<const int>> widths) {
  const auto showingOf = [&](std::optional<std::uint8_t> byte) {
    return widths ? glyphOf(byte, *widths).showing : byte ? Showing::Glyph : Showing::NotInCodePage;
  };
  // What each character below U+10000 becomes, looked up directly as the
  // coverage check does: its byte (0 to 255), or 256 + why it stops the text.
  constexpr char32_t kTable = 0x10000;
  std::vector<std::uint16_t> written(kTable, std::uint16_t(256 + int(Showing::NotInCodePage)));
  for (int b = 0; b < 256; ++b)
    if (const auto c = codePage.character(std::uint8_t(b)); c && *c < kTable) {
      const std::optional<std::uint8_t> byte = codePage.byte(*c);  // the first of two bytes
      const Showing s = showingOf(byte);
      // A byte is there whenever s is not missing, because no byte gives NotInCodePage. A is
      // stored as 65, a character outside the page as 256 + 3 = 259.
      written[*c] = std::uint16_t(isMissing(s) ? 256 + int(s) : *byte);
    }
  GameText out;
  out.bytes.reserve(text.size());
  std::unordered_map<char32_t, bool> seen;
  std::size_t line = 1, column = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::uint8_t lead = std::uint8_t(text[i]);
    const TextCharacter c = lead < 0x80 ? TextCharacter{lead, i++} : nextCharacter(text, i);
    if (isByteOrderMark(c)) continue;
    ++column;
    std::uint16_t w;
    if (c.code < kTable) {
      w = written[c.code];
    } else {
      const std::optional<std::uint8_t> byte = codePage.byte(c.code);
      const Showing s = showingOf(byte);
      w = std::uint16_t(isMissing(s) ? 256 + int(s) : *byte);
    }
    if (w >= 256) {
      // The bytes stop growing at the first character refused, but the walk goes on so that the
      // list names the others too.
      if (seen.emplace(c.code, true).second) out.unwritten.push_back({c.code, Showing(w - 256), line, column});
    } else if (out.unwritten.empty()) {
      out.bytes.push_back(std::uint8_t(w));
    }
    if (c.code == U'\n') ++line, column = 0;
  }
  if (!out.unwritten.empty()) out.bytes.clear();
  return out;
}

std::string unwrittenLine(const UnwrittenCharacter& unwritten) {
  return characterLine(unwritten.code, messages::placeInText(unwritten.line, unwritten.column), unwritten.reason);
}

}  // namespace lk
