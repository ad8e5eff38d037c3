/*
 * Holds the glyphs side by side as one 8-bit image, in one of two forms. The colour form also
 * keeps a flag for each column, set while it is fill and cleared by markGlyphColumns; the indexed
 * form has no flags, and its pixels stand as they are. Columns and rows can be copied out and
 * spliced back in, and an Indexer reads the pixels translated to another palette.
 */
#include "core/strip.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace lk {

// Every column starts as fill, until markGlyphColumns claims it for a glyph.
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

// What lies under a fill column does not count, so in colour form two strips may differ there and
// still be the same. The flags were found equal first, so looking at this strip's alone is enough.
bool GlyphStrip::sameAs(const GlyphStrip& other) const {
  if (indexed_ != other.indexed_ || width() != other.width() || height() != other.height() ||
      palette() != other.palette() || fill_ != other.fill_)
    return false;
  for (int y = 0; y < height(); ++y) {
    const std::uint8_t *a = row(y), *b = other.row(y);
    if (std::memcmp(a, b, std::size_t(width())) == 0) continue;
    if (indexed_) return false;
    for (int x = 0; x < width(); ++x)
      if (a[x] != b[x] && !fill_[std::size_t(x)]) return false;
  }
  return true;
}

void GlyphStrip::markGlyphColumns(int x, int n) {
  if (!indexed_) std::fill_n(fill_.begin() + x, n, 0);
}

GlyphStrip::Columns GlyphStrip::columns(int x, int n) const {
  Columns c;
  c.count = n;
  c.pixels.resize(std::size_t(n) * std::size_t(height()));
  for (int y = 0; y < height() && n > 0; ++y)
    std::memcpy(c.pixels.data() + std::size_t(y) * n, row(y) + x, std::size_t(n));
  if (!indexed_) c.fill.assign(fill_.begin() + x, fill_.begin() + x + n);
  return c;
}

// In colour form the inserted columns must bring one flag each, or fill_ would no longer match the
// width; columns copied from an indexed strip carry none.
void GlyphStrip::spliceColumns(int x, int removed, const Columns& inserted) {
  const int n = inserted.count;
  pixels_.spliceColumns(x, removed, n);
  for (int y = 0; y < height() && n > 0; ++y)
    std::memcpy(row(y) + x, inserted.pixels.data() + std::size_t(y) * n, std::size_t(n));
  if (!indexed_) {
    fill_.erase(fill_.begin() + x, fill_.begin() + x + removed);
    fill_.insert(fill_.begin() + x, inserted.fill.begin(), inserted.fill.end());
  }
}

GlyphStrip::Rows GlyphStrip::rows(int y, int n) const {
  Rows r{n, std::vector<std::uint8_t>(std::size_t(n) * std::size_t(width()))};
  if (!r.pixels.empty()) std::memcpy(r.pixels.data(), row(y), r.pixels.size());
  return r;
}

// Copied as one block, so the inserted rows must be exactly as wide as this strip. The flags
// belong to columns and stay as they are.
void GlyphStrip::spliceRows(int y, int removed, const Rows& inserted) {
  pixels_.spliceRows(y, removed, inserted.count);
  if (!inserted.pixels.empty()) std::memcpy(row(y), inserted.pixels.data(), inserted.pixels.size());
}

// The table and the list of fill columns are taken at construction, so columns marked or spliced
// later are not seen: build a new Indexer after changing the strip.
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
  // fillColumns_ was filled in ascending order, which the binary search needs. With fill columns
  // 4, 9 and 15, x = 5 and n = 6, the search lands on 9, sets out[4], and stops at 15, as it is
  // not below 11.
  for (auto c = std::lower_bound(fillColumns_.begin(), fillColumns_.end(), x); c != fillColumns_.end() && *c < x + n;
       ++c)
    out[*c - x] = fill_;
}

}  // namespace lk
