/*
 * Matches colours to palette entries, builds bitmaps in colour or indexed form, hands their rows
 * to a receiver, and inserts or removes columns and rows of an indexed image in place. The table
 * functions rest on the unrestricted nearestEntry, and give one target index for each source
 * index. Pixels lie row after row without padding, so a change of width moves nearly every row,
 * while a change of height moves one block.
 */
#include "core/image.h"

#include <cstring>
#include <climits>
#include <stdexcept>
#include <utility>

namespace lk {

// Squared distance decides, and a tie keeps the lower index because only a smaller distance
// replaces the best. With no entry allowed the result is empty.
std::optional<std::uint8_t> nearestEntry(const Palette& palette, Rgb colour, const std::array<bool, 256>& allowed) {
  std::optional<std::uint8_t> best;
  long bestDistance = -1;
  for (int i = 0; i < 256; ++i) {
    if (!allowed[i]) continue;
    const Rgb p = palette[i];
    if (p == colour) return std::uint8_t(i);
    const long dr = long(p.r) - colour.r, dg = long(p.g) - colour.g, db = long(p.b) - colour.b;
    const long d = dr * dr + dg * dg + db * db;
    if (!best || d < bestDistance) {
      bestDistance = d;
      best = std::uint8_t(i);
    }
  }
  return best;
}

std::uint8_t nearestEntry(const Palette& palette, Rgb colour) {
  // The same search over all entries, kept apart as the reductions of whole
  // images make it for every colour they meet.
  int best = 0, bestDistance = INT_MAX;
  // The largest distance, 3 * 255 * 255 = 195075, fits an int and is below INT_MAX, so entry 0
  // always becomes the first best.
  for (int i = 0; i < 256; ++i) {
    const Rgb p = palette[i];
    const int dr = p.r - colour.r, dg = p.g - colour.g, db = p.b - colour.b;
    const int d = dr * dr + dg * dg + db * db;
    if (d == 0) return std::uint8_t(i);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return std::uint8_t(best);
}

std::array<std::uint8_t, 256> nearestTable(const Palette& from, const Palette& to) {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = nearestEntry(to, from[i]);
  return table;
}

std::array<std::uint8_t, 256> remapTable(const Palette& from, const Palette& to) {
  // Equal palettes need the identity: if entries 5 and 9 hold the same colour, the nearest search
  // would turn 9 into 5 or a lower index.
  if (from != to) return nearestTable(from, to);
  std::array<std::uint8_t, 256> identity{};
  for (int i = 0; i < 256; ++i) identity[i] = std::uint8_t(i);
  return identity;
}

Bitmap Bitmap::rgb(int width, int height, Rgb fill) {
  Bitmap b;
  b.width_ = width;
  b.height_ = height;
  b.format_ = PixelFormat::Rgb24;
  b.colours_ = BigArray<Rgb>(std::size_t(width) * std::size_t(height), fill);
  return b;
}

Bitmap Bitmap::rgbOf(int width, int height, BigArray<Rgb>&& colours) {
  // Checked before the move, so a throw leaves the caller's array untouched. Widening each factor
  // first keeps the product out of int arithmetic.
  if (colours.size() != std::size_t(width) * std::size_t(height)) throw std::invalid_argument("not width x height");
  Bitmap b;
  b.width_ = width;
  b.height_ = height;
  b.format_ = PixelFormat::Rgb24;
  b.colours_ = std::move(colours);
  return b;
}

Bitmap Bitmap::indexedOf(int width, int height, const Palette& palette, BigArray<std::uint8_t>&& indices) {
  if (indices.size() != std::size_t(width) * std::size_t(height)) throw std::invalid_argument("not width x height");
  Bitmap b;
  b.width_ = width;
  b.height_ = height;
  b.format_ = PixelFormat::Indexed8;
  b.palette_ = palette;
  b.indices_ = std::move(indices);
  return b;
}

Bitmap Bitmap::indexed(int width, int height, const Palette& palette, std::uint8_t fill) {
  Bitmap b;
  b.width_ = width;
  b.height_ = height;
  b.format_ = PixelFormat::Indexed8;
  b.palette_ = palette;
  b.indices_ = BigArray<std::uint8_t>(std::size_t(width) * std::size_t(height), fill);
  return b;
}

void giveRows(const Bitmap& image, PictureRows& rows) {
  // A null palette tells the receiver that colour rows follow; when begin returns false, no row is
  // sent.
  if (!rows.begin(image.width(), image.height(), image.isIndexed() ? &image.palette() : nullptr)) return;
  for (int y = 0; y < image.height(); ++y)
    if (image.isIndexed())
      rows.indexRow(y, image.indexRow(y));
    else
      rows.rgbRow(y, image.rgbRow(y));
}

namespace {

// memmove and memset for spans that may be empty, where the pointers may be null.
void moveBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  if (n > 0) std::memmove(to, from, n);
}
void zeroBytes(std::uint8_t* to, std::size_t n) {
  if (n > 0) std::memset(to, 0, n);
}

}  // namespace

// Replaces `removed` columns at x with `inserted` columns of index 0. x + removed must not exceed
// the width, or the unsigned tail wraps. Width 5, x 2, removed 1, inserted 3 gives width 7:
// columns 3 and 4 move to 5 and 6, and 2 to 4 become 0.
void Bitmap::spliceColumns(int x, int removed, int inserted) {
  const std::size_t oldWidth = std::size_t(width_), newWidth = oldWidth - std::size_t(removed) + std::size_t(inserted);
  const std::size_t head = std::size_t(x), tail = oldWidth - head - std::size_t(removed);
  if (newWidth > oldWidth) indices_.resize(newWidth * std::size_t(height_));
  std::uint8_t* const base = indices_.data();
  // Row y moves from y * oldWidth to y * newWidth: a wider image is worked from
  // the bottom row up, a narrower one from the top down, so that no row is
  // written over before it has moved.
  auto move = [&](std::size_t y) {
    std::uint8_t* const from = base + y * oldWidth;
    std::uint8_t* const to = base + y * newWidth;
    if (newWidth > oldWidth) {
      // The tail goes first when widening: in row 1 of that example the head moves from bytes 5-6
      // to 7-8, and byte 8 still holds the tail's first pixel.
      moveBytes(to + head + std::size_t(inserted), from + head + std::size_t(removed), tail);
      moveBytes(to, from, head);
    } else {
      moveBytes(to, from, head);
      moveBytes(to + head + std::size_t(inserted), from + head + std::size_t(removed), tail);
    }
    // Cleared last, since the gap can overlap pixels that had not yet moved.
    zeroBytes(to + head, std::size_t(inserted));
  };
  if (newWidth > oldWidth) {
    for (std::size_t y = std::size_t(height_); y-- > 0;) move(y);
  } else {
    for (std::size_t y = 0; y < std::size_t(height_); ++y) move(y);
    // Shrinks only after the moves, as the last rows lie beyond the new size until then.
    indices_.resize(newWidth * std::size_t(height_));
  }
  width_ = int(newWidth);
}

void Bitmap::spliceRows(int y, int removed, int inserted) {
  const std::size_t w = std::size_t(width_);
  const std::size_t oldRows = std::size_t(height_), newRows = oldRows - std::size_t(removed) + std::size_t(inserted);
  const std::size_t tail = (oldRows - std::size_t(y) - std::size_t(removed)) * w;
  if (newRows > oldRows) indices_.resize(newRows * w);
  std::uint8_t* const at = indices_.data() + std::size_t(y) * w;
  // One move carries all rows below the cut. Width 4, 5 rows, y 1, removed 2, inserted 1: 8 bytes
  // go from offset 12 to 8, then bytes 4 to 7 are cleared, leaving 4 rows.
  moveBytes(at + std::size_t(inserted) * w, at + std::size_t(removed) * w, tail);
  zeroBytes(at, std::size_t(inserted) * w);
  if (newRows < oldRows) indices_.resize(newRows * w);
  height_ = int(newRows);
}

}  // namespace lk
