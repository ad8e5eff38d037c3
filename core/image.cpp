#include "core/image.h"

namespace lk {

std::uint8_t nearestEntry(const Palette& palette, Rgb colour) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 256; ++i) {
    const Rgb p = palette[i];
    if (p == colour) return std::uint8_t(i);
    const long dr = long(p.r) - colour.r, dg = long(p.g) - colour.g, db = long(p.b) - colour.b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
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
  b.colours_.assign(std::size_t(width) * std::size_t(height), fill);
  return b;
}

Bitmap Bitmap::indexed(int width, int height, const Palette& palette, std::uint8_t fill) {
  Bitmap b;
  b.width_ = width;
  b.height_ = height;
  b.format_ = PixelFormat::Indexed8;
  b.palette_ = palette;
  b.indices_.assign(std::size_t(width) * std::size_t(height), fill);
  return b;
}

}  // namespace lk
