#include "core/coverage.h"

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
    if ((long long)layout.start(k) + layout.width(k) > state.strip.width()) break;
    widths.push_back(layout.width(k));
  }
  return widths;
}

GlyphOf glyphOf(std::optional<std::uint8_t> byte, std::span<const int> widths) {
  if (!byte) return {Showing::NotInCodePage};
  if (*byte == kSpaceByte) return {Showing::Space};
  if (*byte < kFirstGlyphByte) return {Showing::Control};
  const int glyph = *byte - kFirstGlyphByte;
  if (std::size_t(glyph) >= widths.size()) return {Showing::PastLastGlyph};
  if (widths[std::size_t(glyph)] == 0) return {Showing::EmptyGlyph};
  return {Showing::Glyph, glyph};
}

std::vector<MissingCharacter> checkCoverage(std::string_view text, const CodePage& codePage,
                                            std::span<const int> widths) {
  std::vector<MissingCharacter> missing;
  std::unordered_map<char32_t, std::size_t> seen;  // where in `missing`
  for (std::size_t i = 0; i < text.size();) {
    const TextCharacter c = nextCharacter(text, i);
    if (isByteOrderMark(c)) continue;
    const Showing showing = glyphOf(codePage.byte(c.code), widths).showing;
    if (!isMissing(showing)) continue;
    const auto [at, isNew] = seen.try_emplace(c.code, missing.size());
    if (isNew)
      missing.push_back({c.code, 1, showing});
    else
      ++missing[at->second].count;
  }
  return missing;
}

std::string coverageLine(const MissingCharacter& missing) {
  return printable(missing.code) + '\t' + codePointText(missing.code) + '\t' + std::to_string(missing.count) + '\t' +
         showingText(missing.reason);
}

}  // namespace lk
