#include "fontmaker/reduce.h"

#include <QColor>

#include <array>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "core/fontfile.h"
#include "core/stripfile.h"

namespace lk::maker {

namespace {

// The nearest entry of each distinct colour, searched once, on its first
// appearance.
class NearestTable {
 public:
  explicit NearestTable(const Palette& palette) : palette_(palette) {}

  // Kept out of the pixel loop, which it would crowd out of registers.
  [[gnu::noinline]] std::uint8_t operator()(QRgb pixel) {
    const auto [at, added] = entries_.try_emplace(pixel, 0);
    if (added)
      at->second = nearestEntry(palette_, Rgb{std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)),
                                              std::uint8_t(qBlue(pixel))});
    return at->second;
  }

 private:
  const Palette& palette_;
  std::unordered_map<QRgb, std::uint8_t> entries_;
};

// In front of the table, the colours met lately: a small direct-mapped cache
// held by the reduction itself, so that the compiler keeps it apart from the
// image it writes.
constexpr std::size_t kCacheSize = 4096;
std::size_t cacheSlot(QRgb pixel) { return std::size_t(pixel * 0x9E3779B1u) >> 12 & (kCacheSize - 1); }

}  // namespace

Bitmap reduceStrip(const QImage& image, const StripLayout& layout, const Palette& palette) {
  const QImage strip = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  if (strip.width() != layout.width || strip.height() != layout.height)
    throw std::logic_error("the layout is not the strip's");
  const int width = strip.width(), height = strip.height();
  Bitmap reduced = Bitmap::indexed(width, height, palette, 0);
  NearestTable table(palette);
  std::array<QRgb, kCacheSize> cached{};  // 0: no pixel yet
  std::array<std::uint8_t, kCacheSize> cachedEntry{};
  // Whole rows, separators too, which are set afterwards. Most pixels are
  // like the one before them (paper, ink): those are told by one comparison.
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
    std::uint8_t* out = reduced.indexRow(y);
    QRgb last = 0;  // no pixel: those of Format_RGB32 are 0xffRRGGBB
    std::uint8_t entry = 0;
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = in[x];
      if (pixel != last) {
        const std::size_t slot = cacheSlot(pixel);
        if (cached[slot] != pixel) {
          cached[slot] = pixel;
          cachedEntry[slot] = table(pixel);
        }
        last = pixel;
        entry = cachedEntry[slot];
      }
      out[x] = entry;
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

std::optional<BigArray<std::uint8_t>> makeFont(const QImage& strip, const StripLayout& layout, const Palette& palette,
                                               Ui& ui) {
  const Bitmap reduced = reduceStrip(strip, layout, palette);
  if (!fontAllowed(reduced, layout.advance, ui)) return std::nullopt;
  return fontFile(reduced, layout.advance);
}

}  // namespace lk::maker
