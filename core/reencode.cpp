/*
 * Works out a new glyph list for a target code page without touching the state, then applies it as
 * a separate step. reencode walks the target's bytes to pick a source glyph for each, then walks
 * the source glyphs to explain those nobody picked. Its result can be shown through
 * reencodingLines before applyReencoding hands the glyphs to setGlyphs.
 */
#include "core/reencode.h"

#include <cstdio>

#include "core/coverage.h"
#include "core/errors.h"
#include "core/messages.h"

namespace lk {

namespace {

std::string byteText(std::uint8_t byte) {
  char text[16];
  std::snprintf(text, sizeof text, "byte 0x%02X", unsigned(byte));
  return text;
}

std::string characterText(char32_t c) { return printable(c) + ' ' + codePointText(c); }

}  // namespace

Reencoding reencode(const ConversionState& state, const CodePage& from, const CodePage& to) {
  if (const auto why = editRefusal(state)) throw Error(*why);
  // 0 can mean "none" because the search starts at kFirstGlyphByte, which is above it.
  int last = 0;  // the target's last byte with a character
  for (int b = kFirstGlyphByte; b < 256; ++b)
    if (to.character(std::uint8_t(b))) last = b;
  if (last == 0) throw Error(messages::targetHasNoCharacters(to.name()));

  const std::size_t count = state.widths.size();
  const int height = state.strip.height();
  std::vector<bool> moved(count, false);
  Reencoding out;
  for (int b = kFirstGlyphByte; b <= last; ++b) {
    const std::optional<char32_t> c = to.character(std::uint8_t(b));
    const std::optional<std::uint8_t> source = c ? from.byte(*c) : std::nullopt;
    // count stands for "no glyph": the byte has no character, the source lacks it, or its source
    // byte lies below the first glyph's. A source byte past the font's end gives a number of count
    // or more, so the one test below covers them all.
    const std::size_t glyph = source && *source >= kFirstGlyphByte ? *source - kFirstGlyphByte : count;
    if (glyph < count) {
      out.glyphs.push_back(copyGlyph(state, glyph));
      moved[glyph] = true;
    } else {
      // Bytes without a character also get an empty glyph, as a glyph's place in the list decides
      // its byte.
      out.glyphs.push_back({0, height, {}});
    }
    // A glyph that was moved but is itself 0 wide is listed too; a byte with no character is not.
    if (c && out.glyphs.back().width == 0) out.empty.push_back({std::uint8_t(b), *c});
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (moved[k]) continue;
    if (kFirstGlyphByte + k > 255) {
      out.dropped.push_back({k, std::nullopt, DroppedGlyph::Why::PastLastByte});
      continue;
    }
    const std::optional<char32_t> c = from.character(std::uint8_t(kFirstGlyphByte + k));
    // from.byte gives one byte for a character, so of two source glyphs with the same character
    // one is left over. If 0x61 and 0xE1 are both "a" and byte gives 0x61, glyph 64 moves and
    // glyph 192 ends here as SameCharacter.
    const DroppedGlyph::Why why = !c             ? DroppedGlyph::Why::NoCharacter
                                  : !to.byte(*c) ? DroppedGlyph::Why::NotInTarget
                                                 : DroppedGlyph::Why::SameCharacter;
    out.dropped.push_back({k, c, why});
  }
  return out;
}

std::optional<Edit> applyReencoding(ConversionState& state, const Reencoding& reencoding, Ui& ui) {
  return setGlyphs(state, reencoding.glyphs, ui);
}

std::vector<std::string> reencodingLines(const Reencoding& reencoding) {
  std::vector<std::string> lines;
  for (const DroppedGlyph& d : reencoding.dropped) {
    if (d.why == DroppedGlyph::Why::PastLastByte) {
      lines.push_back(messages::droppedPastLastByte(int(d.glyph)));
      continue;
    }
    // Fits in a byte, since glyphs past byte 255 were dealt with above.
    const std::uint8_t byte = std::uint8_t(kFirstGlyphByte + d.glyph);
    const std::string what = d.character ? byteText(byte) + ", " + characterText(*d.character) : byteText(byte);
    const char* why = d.why == DroppedGlyph::Why::NoCharacter   ? messages::droppedNoCharacter
                      : d.why == DroppedGlyph::Why::NotInTarget ? messages::droppedNotInTarget
                                                                : messages::droppedSameCharacter;
    lines.push_back(messages::droppedGlyph(int(d.glyph), what, why));
  }
  for (const EmptyTargetByte& e : reencoding.empty)
    lines.push_back(messages::emptyTargetByte(byteText(e.byte), characterText(e.character)));
  return lines;
}

}  // namespace lk
