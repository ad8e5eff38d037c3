#include "core/strip.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace lk {

GlyphStrip GlyphStrip::colourForm(int width, int height, const Palette& fontPalette) {
  GlyphStrip s;
  s.pixels_ = Bitmap::indexed(width, height, fontPalette, 0);
  s.fill_.assign(std::size_t(width), 1);
  return s;
}

GlyphStrip GlyphStrip::indexedForm(int width, int height, const Palette& stripPalette, std::uint8_t fill) {
  GlyphStrip s;
  s.pixels_ = Bitmap::indexed(width, height, stripPalette, fill);
  s.indexed_ = true;
  return s;
}

GlyphStrip GlyphStrip::indexedForm(Bitmap&& indexed) {
  if (!indexed.isIndexed()) throw std::invalid_argument("a strip in indexed form needs an indexed image");
  GlyphStrip s;
  s.pixels_ = std::move(indexed);
  s.indexed_ = true;
  return s;
}

void GlyphStrip::markGlyphColumns(int x, int n) {
  if (!indexed_) std::fill_n(fill_.begin() + x, n, 0);
}

GlyphStrip::Indexer::Indexer(const GlyphStrip& strip, const Palette& target, std::optional<std::uint8_t> separator)
    : strip_(strip) {
  table_ = remapTable(strip.palette(), target);
  if (!strip.isIndexed()) {
    fill_ = separator.value_or(nearestEntry(target, kFuchsia));
    for (int x = 0; x < strip.width(); ++x)
      if (strip.isFillColumn(x)) fillColumns_.push_back(x);
  }
  identity_ = true;
  for (int i = 0; i < 256; ++i) identity_ = identity_ && table_[i] == i;
}

void GlyphStrip::Indexer::row(int x, int y, int n, std::uint8_t* out) const {
  const std::uint8_t* in = strip_.row(y) + x;
  if (identity_) {
    if (n > 0) std::memcpy(out, in, std::size_t(n));  // a strip of no columns has no rows to copy
  } else {
    // A local table, so that the compiler need not assume the stores change it.
    const std::array<std::uint8_t, 256> table = table_;
    for (int i = 0; i < n; ++i) out[i] = table[in[i]];
  }
  for (auto c = std::lower_bound(fillColumns_.begin(), fillColumns_.end(), x); c != fillColumns_.end() && *c < x + n; ++c)
    out[*c - x] = fill_;
}

}  // namespace lk
