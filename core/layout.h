// Where the glyphs lie in the strip, as a width list lays them out: glyph k at
// columns start(k) .. start(k) + width(k) - 1, its separator column right
// after them, and the next glyph right after that.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace lk {

class StripLayout {
 public:
  StripLayout() = default;  // no glyphs
  explicit StripLayout(std::span<const int> widths);

  std::size_t count() const { return widths_.size(); }
  // Glyph k's first column; start(count()) is the column after the last separator.
  int start(std::size_t k) const { return starts_[k]; }
  int width(std::size_t k) const { return widths_[k]; }
  int separator(std::size_t k) const { return starts_[k + 1] - 1; }
  // The column after the last separator: the columns the glyphs take.
  int end() const { return starts_.back(); }
  // Every glyph's first column, and end() after them: count() + 1 entries.
  std::span<const int> starts() const { return starts_; }
  // The glyph whose columns or separator column hold column x.
  std::optional<std::size_t> glyphAt(int x) const;
  // Whether this is the layout of exactly these widths.
  bool of(std::span<const int> widths) const;

 private:
  std::vector<int> widths_;
  std::vector<int> starts_{0};
};

}  // namespace lk
