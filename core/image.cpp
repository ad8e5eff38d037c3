#include "image.h"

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

NearestMap::NearestMap(const Palette& palette) : palette_(palette) {
  known_.reserve(512);
  for (int i = 255; i >= 0; --i) known_[key(palette[i])] = std::uint8_t(i);  // lowest entry wins
}

std::uint8_t NearestMap::operator()(Rgb colour) {
  const auto [it, added] = known_.try_emplace(key(colour), 0);
  if (added) it->second = nearestEntry(palette_, colour);
  return it->second;
}

std::array<std::uint8_t, 256> remapTable(const Palette& from, const Palette& to) {
  std::array<std::uint8_t, 256> table{};
  if (from == to) {
    for (int i = 0; i < 256; ++i) table[i] = std::uint8_t(i);
  } else {
    NearestMap nearest(to);
    for (int i = 0; i < 256; ++i) table[i] = nearest(from[i]);
  }
  return table;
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
