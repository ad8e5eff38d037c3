/*
 * Writes colours as comma-joined decimals and reads them back through one strict list parser, so a
 * colour is simply a list of three numbers capped at 255.
 */
#include "core/numbertext.h"

namespace lk {

std::string rgbText(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

std::optional<std::vector<int>> parseNumberList(const std::string& text, int count, int max, bool signs) {
  std::vector<int> parts(std::size_t(count), 0);
  std::size_t at = 0;
  for (int& part : parts) {
    // The first number has no comma before it; each later one uses up exactly one, so "1,,2" then
    // fails for want of a digit.
    if (&part != &parts.front() && (at >= text.size() || text[at++] != ',')) return std::nullopt;
    const bool negative = signs && at < text.size() && text[at] == '-';
    if (negative) ++at;
    const std::size_t start = at;
    // Three digits keep part within 999, so it cannot overflow; in "1234" the 4 stays unread and
    // fails as a missing comma or as leftover text.
    while (at < text.size() && at - start < 3 && text[at] >= '0' && text[at] <= '9')
      part = part * 10 + (text[at++] - '0');
    if (at == start || part > max) return std::nullopt;
    if (negative) part = -part;
  }
  if (at != text.size()) return std::nullopt;
  return parts;
}

std::optional<Rgb> parseRgbText(const std::string& text) {
  const auto parts = parseNumberList(text, 3, 255, false);
  if (!parts) return std::nullopt;
  return Rgb{std::uint8_t((*parts)[0]), std::uint8_t((*parts)[1]), std::uint8_t((*parts)[2])};
}

}  // namespace lk
