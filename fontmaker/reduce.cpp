#include "fontmaker/reduce.h"

#include <QColor>

#include <array>
#include <stdexcept>

namespace lk::maker {

namespace {

// The nearest entry of each distinct colour, searched on its first
// appearance and kept in an open-addressed table keyed by the pixel value.
// Pixels are 0xffRRGGBB, so 0 marks a free slot.
class NearestTable {
 public:
  explicit NearestTable(const Palette& palette) : palette_(palette) { resize(1024); }

  std::uint8_t operator()(std::uint32_t pixel) {
    pixel |= 0xff000000u;
    std::size_t slot = hash(pixel);
    for (; keys_[slot] != 0; slot = (slot + 1) & mask_)
      if (keys_[slot] == pixel) return entries_[slot];
    const std::uint8_t entry = nearestEntry(palette_, Rgb{std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)),
                                                          std::uint8_t(qBlue(pixel))});
    keys_[slot] = pixel;
    entries_[slot] = entry;
    if (++count_ * 2 > keys_.size()) resize(keys_.size() * 2);
    return entry;
  }

 private:
  std::size_t hash(std::uint32_t pixel) const { return std::size_t((pixel * 0x9E3779B1u) >> 8) & mask_; }

  void resize(std::size_t size) {
    std::vector<std::uint32_t> keys(size, 0);
    std::vector<std::uint8_t> entries(size, 0);
    keys.swap(keys_);
    entries.swap(entries_);
    mask_ = size - 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == 0) continue;
      std::size_t slot = hash(keys[i]);
      while (keys_[slot] != 0) slot = (slot + 1) & mask_;
      keys_[slot] = keys[i];
      entries_[slot] = entries[i];
    }
  }

  const Palette& palette_;
  std::vector<std::uint32_t> keys_;
  std::vector<std::uint8_t> entries_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace

Bitmap reduceStrip(const QImage& image, const StripLayout& layout, const Palette& palette) {
  const QImage strip = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  if (strip.width() != layout.width || strip.height() != layout.height)
    throw std::logic_error("the layout is not the strip's");
  Bitmap reduced = Bitmap::indexed(strip.width(), strip.height(), palette, 0);
  NearestTable nearest(palette);
  // Whole rows, separators too, which are set afterwards: text is mostly runs
  // of one colour, so a pixel like the one before it costs one comparison.
  for (int y = 0; y < strip.height() && strip.width() > 0; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(strip.constScanLine(y));
    std::uint8_t* out = reduced.indexRow(y);
    std::uint32_t last = in[0];
    std::uint8_t entry = nearest(last);
    for (int x = 0; x < strip.width(); ++x) {
      if (in[x] != last) {
        last = in[x];
        entry = nearest(last);
      }
      out[x] = entry;
    }
  }

  const std::size_t cells = layout.x.size();
  std::array<bool, 256> topRow{};
  if (strip.height() > 0)
    for (std::size_t i = 0; i < cells; ++i)
      for (int x = layout.x[i]; x < layout.x[i] + layout.advance[i]; ++x) topRow[reduced.indexRow(0)[x]] = true;
  const std::uint8_t separator = separatorEntry(palette, topRow).entry;
  for (int y = 0; y < strip.height(); ++y)
    for (std::size_t i = 0; i < cells; ++i) reduced.indexRow(y)[layout.x[i] + layout.advance[i]] = separator;
  return reduced;
}

std::optional<std::vector<std::uint8_t>> makeFont(const QImage& strip, const StripLayout& layout,
                                                  const Palette& palette, Ui& ui) {
  const Bitmap reduced = reduceStrip(strip, layout, palette);
  if (!fontAllowed(reduced, layout.advance, ui)) return std::nullopt;
  return fontFile(reduced, layout.advance);
}

}  // namespace lk::maker
