#include "fontmaker/reduce.h"

#include <QColor>

#include <array>
#include <cstring>
#include <stdexcept>

namespace lk::maker {

namespace {

// The nearest entry of each distinct colour, searched on its first
// appearance and kept in an open-addressed table keyed by the pixel value.
// Pixels are 0xffRRGGBB, so 0 marks a free slot.
class NearestTable {
 public:
  explicit NearestTable(const Palette& palette) : palette_(palette) { resize(1024); }

  // Kept out of the pixel loop, which it would crowd out of registers.
  [[gnu::noinline]] std::uint8_t operator()(std::uint32_t pixel) {
    std::size_t slot = slotOf(pixel);
    for (; keys_[slot] != 0; slot = (slot + 1) & mask_)
      if (keys_[slot] == pixel) return entries_[slot];
    const std::uint8_t entry = nearestEntry(palette_, Rgb{std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)),
                                                          std::uint8_t(qBlue(pixel))});
    keys_[slot] = pixel;
    entries_[slot] = entry;
    if (++count_ * 2 > keys_.size()) resize(keys_.size() * 2);
    return entry;
  }

  static std::size_t hash(std::uint32_t pixel) { return std::size_t(pixel * 0x9E3779B1u) >> 12; }

 private:
  void resize(std::size_t size) {
    std::vector<std::uint32_t> keys(size, 0);
    std::vector<std::uint8_t> entries(size, 0);
    keys.swap(keys_);
    entries.swap(entries_);
    mask_ = size - 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == 0) continue;
      std::size_t slot = hash(keys[i]) & mask_;
      while (keys_[slot] != 0) slot = (slot + 1) & mask_;
      keys_[slot] = keys[i];
      entries_[slot] = entries[i];
    }
  }
  std::size_t slotOf(std::uint32_t pixel) const { return hash(pixel) & mask_; }

  const Palette& palette_;
  std::vector<std::uint32_t> keys_;
  std::vector<std::uint8_t> entries_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

// In front of the table, the colours met lately: a small direct-mapped cache
// held by the reduction itself, so that the compiler keeps it apart from the
// image it writes.
constexpr std::size_t kCacheSize = 4096;

}  // namespace

Bitmap reduceStrip(const QImage& image, const StripLayout& layout, const Palette& palette) {
  const QImage strip = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  if (strip.width() != layout.width || strip.height() != layout.height)
    throw std::logic_error("the layout is not the strip's");
  const int width = strip.width(), height = strip.height();
  Bitmap reduced = Bitmap::indexed(width, height, palette, 0);
  NearestTable table(palette);
  std::array<std::uint32_t, kCacheSize> cached{};  // 0: nothing yet
  std::array<std::uint8_t, kCacheSize> cachedEntry{};
  // Whole rows, separators too, which are set afterwards.
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(strip.constScanLine(y));
    std::uint8_t* out = reduced.indexRow(y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = in[x] | 0xff000000u;
      const std::size_t slot = NearestTable::hash(pixel) & (kCacheSize - 1);
      if (cached[slot] != pixel) {
        cached[slot] = pixel;
        cachedEntry[slot] = table(pixel);
      }
      out[x] = cachedEntry[slot];
    }
  }

  const std::size_t cells = layout.x.size();
  std::array<bool, 256> topRow{};
  if (height > 0)
    for (std::size_t i = 0; i < cells; ++i)
      for (int x = layout.x[i]; x < layout.x[i] + layout.advance[i]; ++x) topRow[reduced.indexRow(0)[x]] = true;
  const std::uint8_t separator = separatorEntry(palette, topRow).entry;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* out = reduced.indexRow(y);
    for (std::size_t i = 0; i < cells; ++i) out[layout.x[i] + layout.advance[i]] = separator;
  }
  return reduced;
}

std::optional<std::vector<std::uint8_t>> makeFont(const QImage& strip, const StripLayout& layout,
                                                  const Palette& palette, Ui& ui) {
  const Bitmap reduced = reduceStrip(strip, layout, palette);
  if (!fontAllowed(reduced, layout.advance, ui)) return std::nullopt;
  return fontFile(reduced, layout.advance);
}

}  // namespace lk::maker
