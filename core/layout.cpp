/*
 * Sums the widths into first columns, one more for each separator, and finds a column's glyph by
 * binary search there.
 */
#include "core/layout.h"

#include <algorithm>

namespace lk {

StripLayout::StripLayout(std::span<const int> widths) : widths_(widths.begin(), widths.end()) {
  starts_.reserve(widths.size() + 1);
  for (int w : widths) starts_.push_back(starts_.back() + w + 1);
}

std::optional<std::size_t> StripLayout::glyphAt(int x) const {
  // The first glyph whose next start lies past x.
  const auto next = std::upper_bound(starts_.begin() + 1, starts_.end(), x);
  // Widths 3, 2 give starts 0, 4, 7: x = 3 is glyph 0, x = 7 none.
  if (x < 0 || next == starts_.end()) return std::nullopt;
  return std::size_t(next - starts_.begin() - 1);
}

bool StripLayout::of(std::span<const int> widths) const {
  return std::equal(widths_.begin(), widths_.end(), widths.begin(), widths.end());
}

}  // namespace lk
