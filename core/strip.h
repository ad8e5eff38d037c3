// The glyph strip: every glyph side by side, each followed by a separator column.
#pragma once

#include <optional>
#include <vector>

#include "core/image.h"

namespace lk {

// The strip has two forms. In colour form (from start-up until the first import)
// every pixel is a colour; in indexed form (after an import, for the rest of the
// run) every pixel is an index into the strip palette.
//
// Both are held as 8-bit indices with a palette, so that a load copies a font's
// rows as they are and an export or save writes them back as they are. A
// colour-form strip holds the font's own indices into the font palette and
// fuchsia separator columns: the columns a widening filled read as fuchsia
// whatever their index.
class GlyphStrip {
 public:
  GlyphStrip() = default;  // 0 x 0, colour form

  // A strip of fill columns only: fuchsia in colour form; the given index in
  // indexed form.
  static GlyphStrip colourForm(int width, int height, const Palette& fontPalette);
  static GlyphStrip indexedForm(int width, int height, const Palette& stripPalette, std::uint8_t fill);
  // An indexed image's pixels and palette, taken over without a copy.
  static GlyphStrip indexedForm(Bitmap&& indexed);

  int width() const { return pixels_.width(); }
  int height() const { return pixels_.height(); }
  bool isIndexed() const { return indexed_; }
  const Palette& palette() const { return pixels_.palette(); }

  const Bitmap& pixels() const { return pixels_; }
  Bitmap& pixels() { return pixels_; }
  std::uint8_t* row(int y) { return pixels_.indexRow(y); }
  const std::uint8_t* row(int y) const { return pixels_.indexRow(y); }

  // Colour form: whether column x still holds the widening's fuchsia.
  bool isFillColumn(int x) const { return !indexed_ && fill_[std::size_t(x)] != 0; }
  // Marks columns x .. x + n - 1 as holding glyph pixels.
  void markGlyphColumns(int x, int n);

  // Whole columns, every row, with their fill marks: what an edit takes out of
  // the strip or puts into it.
  struct Columns {
    int count = 0;
    std::vector<std::uint8_t> pixels;  // row by row, count indices each
    std::vector<std::uint8_t> fill;    // colour form: 1 for a fill column; empty in indexed form
  };
  Columns columns(int x, int n) const;
  // Columns x .. x + removed - 1 give way to `inserted` (as many rows as the
  // strip, fill marks in colour form); the columns after them move along.
  void spliceColumns(int x, int removed, const Columns& inserted);
  // Whole rows, width() indices each.
  struct Rows {
    int count = 0;
    std::vector<std::uint8_t> pixels;
  };
  Rows rows(int y, int n) const;
  // Rows y .. y + removed - 1 give way to `inserted`.
  void spliceRows(int y, int removed, const Rows& inserted);

  // Whether the other strip shows and holds the same: form, palette, size and
  // fill columns, and every index but those of fill columns, which read as
  // fuchsia whatever they hold. An edit made on one can be undone on the other.
  bool sameAs(const GlyphStrip& other) const;

  Rgb colour(int x, int y) const { return isFillColumn(x) ? kFuchsia : palette()[row(y)[x]]; }
  std::optional<Rgb> colourAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return std::nullopt;
    return colour(x, y);
  }

  // The entries of `target` for pixels x .. x + n - 1 of row y: each pixel's own
  // index when the strip's palette equals `target`, otherwise the nearest entry
  // of its colour. A colour-form strip's fill columns become `separator`, by
  // default the nearest entry of fuchsia.
  class Indexer {
   public:
    Indexer(const GlyphStrip& strip, const Palette& target, std::optional<std::uint8_t> separator = std::nullopt);
    void row(int x, int y, int n, std::uint8_t* out) const;

   private:
    const GlyphStrip& strip_;
    std::array<std::uint8_t, 256> table_{};
    bool identity_ = false;
    std::uint8_t fill_ = 0;
    std::vector<int> fillColumns_;  // colour form, in order
  };

 private:
  Bitmap pixels_ = Bitmap::indexed(0, 0, Palette{});
  bool indexed_ = false;
  std::vector<std::uint8_t> fill_;  // colour form: 1 for a fill column
};

}  // namespace lk
