#include "core/image.h"

namespace lk {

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
  std::array<bool, 256> all;
  all.fill(true);
  return *nearestEntry(palette, colour, all);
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
  b.colours_ = BigArray<Rgb>(std::size_t(width) * std::size_t(height), fill);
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

}  // namespace lk
