#include "core/stripfile.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "core/errors.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/numbertext.h"

namespace lk {

bool exportAllowed(const ConversionState& state, Ui& ui) {
  if (!state.fontPalette) {
    ui.message(messages::nothingToExport);
    return false;
  }
  // A BMP of no pixels is a file that no program, this one included, can open.
  if (state.strip.width() == 0 || state.header.height == 0) {
    ui.message(messages::emptyStrip);
    return false;
  }
  return true;
}

SeparatorEntry separatorEntry(const Palette& palette, const std::array<bool, 256>& topRow) {
  std::array<bool, 256> free;
  free.fill(true);
  for (int e = 0; e < 256; ++e)
    if (topRow[e])
      for (int i = 0; i < 256; ++i)
        if (palette[i] == palette[e]) free[i] = false;
  if (const auto entry = nearestEntry(palette, kFuchsia, free)) return {*entry, false};
  return {nearestEntry(palette, kFuchsia), true};
}

SeparatorEntry exportSeparator(const ConversionState& state) {
  const Palette palette = state.fontPalette.value_or(Palette{});
  if (state.strip.isIndexed() || state.strip.height() == 0) return {nearestEntry(palette, kFuchsia), false};
  const auto table = remapTable(state.strip.palette(), palette);
  std::array<bool, 256> used{};
  const std::uint8_t* top = state.strip.row(0);
  for (int x = 0; x < state.strip.width(); ++x)
    if (!state.strip.isFillColumn(x)) used[table[top[x]]] = true;
  return separatorEntry(palette, used);
}

namespace {

// Row y of the exported image: the strip's row in entries of the font palette;
// rows the strip lacks (after importing a lower image) are index 0.
class ExportRows {
 public:
  explicit ExportRows(const ConversionState& state)
      : state_(state),
        palette_(state.fontPalette.value_or(Palette{})),
        separator_(exportSeparator(state)),
        indexer_(state.strip, palette_, separator_.entry) {}
  const Palette& palette() const { return palette_; }
  const SeparatorEntry& separator() const { return separator_; }
  int width() const { return state_.strip.width(); }
  int height() const { return state_.header.height; }
  void operator()(int y, std::uint8_t* out) const {
    if (y < state_.strip.height())
      indexer_.row(0, y, width(), out);
    else
      std::memset(out, 0, std::size_t(width()));
  }

 private:
  const ConversionState& state_;
  Palette palette_;
  SeparatorEntry separator_;
  GlyphStrip::Indexer indexer_;
};

}  // namespace

Bitmap exportImage(const ConversionState& state) {
  const ExportRows rows(state);
  Bitmap image = Bitmap::indexed(rows.width(), rows.height(), rows.palette(), 0);
  for (int y = 0; y < rows.height(); ++y) rows(y, image.indexRow(y));
  return image;
}

std::vector<std::uint8_t> exportBytes(const ConversionState& state, const StripFormat& format) {
  // Straight into the file's bytes: no image of the whole strip in between.
  const ExportRows rows(state);
  return format.encode(rows.width(), rows.height(), rows.palette(), std::cref(rows));
}

void exportStrip(const ConversionState& state, const StripFormat& format, const std::string& path, Ui& ui) {
  const ExportRows rows(state);
  format.write(path, rows.width(), rows.height(), rows.palette(), std::cref(rows));
  if (rows.separator().collides)
    ui.message(messages::separatorInTopRow(rgbText(rows.palette()[rows.separator().entry])));
}

namespace {

// Tells the user why a picture of this size can never become a font's strip.
bool fitsAFont(int width, int height, Ui& ui) {
  if (height > kMaxFontHeight) {
    ui.message(messages::tooHigh(height));
    return false;
  }
  if (width > kMaxStripWidth) {
    ui.message(messages::tooWide(width));
    return false;
  }
  return true;
}

// Tells the user why a picture cannot become the strip with its indices: the
// same from the file's header as from the decoded picture.
bool importable(const PictureHeader& header, Ui& ui) {
  if (header.bitsPerPixel != 8 || !header.indexed) {
    ui.message(messages::not8Bit);
    return false;
  }
  return fitsAFont(header.width, header.height, ui);
}

bool importable(const DecodedImage& picture, Ui& ui) {
  return importable(PictureHeader{picture.image.width(), picture.image.height(), picture.bitsPerPixel,
                                  picture.image.isIndexed()},
                    ui);
}

void takeSeparator(ConversionState& state) {
  if (auto topRight = state.strip.colourAt(state.strip.width() - 1, 0)) state.separator = *topRight;
}

}  // namespace

bool importStripFile(ConversionState& state, const std::string& path, Ui& ui) {
  std::optional<DecodedImage> picture =
      readStripFile(path, PixelsOf::EightBit, [&](const PictureHeader& header) { return importable(header, ui); });
  return picture && importImage(state, std::move(*picture), ui);
}

bool isStripFile(const std::string& path) {
  const StripFormat* format = stripFormatNamed(path);
  if (!format) return false;
  std::size_t sniffed = 0;
  for (const StripFormat& f : stripFormats()) sniffed = std::max(sniffed, f.sniffBytes);
  try {
    const FileBytes file(path, sniffed);
    return format->sniff(file.bytes());
  } catch (const Error&) {
    return false;
  }
}

bool importImage(ConversionState& state, const DecodedImage& picture, Ui& ui) {
  if (!importable(picture, ui)) return false;
  const Bitmap& image = picture.image;
  showPalette(state, image.palette());
  state.strip = GlyphStrip::indexedForm(image.width(), image.height(), image.palette(), 0);
  copyPixels(image, state.strip.pixels(), 0, 0, ui);
  takeSeparator(state);
  return true;
}

bool importImage(ConversionState& state, DecodedImage&& picture, Ui& ui) {
  if (!importable(picture, ui)) return false;
  showPalette(state, picture.image.palette());
  state.strip = GlyphStrip::indexedForm(std::move(picture.image));
  takeSeparator(state);
  return true;
}

namespace {

// The lowest entry of each colour of a palette, looked up by colour: a table
// of the colours seen last in front of the palette's own colours, sorted. A
// strip holds few colours, each in runs and again and again, so nearly every
// lookup ends in the table.
class ExactEntries {
 public:
  static constexpr int kNone = 256;

  explicit ExactEntries(const Palette& palette) {
    for (int i = 0; i < 256; ++i) sorted_[std::size_t(i)] = key(palette[std::size_t(i)]) << 8 | std::uint32_t(i);
    std::sort(sorted_.begin(), sorted_.end());  // of one colour, the lowest entry first
    for (Recent& r : recent_) r.key = kEmpty;
  }
  // The entry, or kNone when the palette lacks the colour.
  int operator()(Rgb c) {
    const std::uint32_t k = key(c);
    Recent& r = recent_[(k * 0x9E3779B1u) >> (32 - kRecentBits)];
    if (r.key != k) r = {k, find(k)};
    return r.entry;
  }

 private:
  static constexpr int kRecentBits = 12;
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;  // no colour has this key
  struct Recent {
    std::uint32_t key;
    int entry;
  };
  static std::uint32_t key(Rgb c) { return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b; }
  int find(std::uint32_t k) const {
    const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), k << 8);
    return it != sorted_.end() && *it >> 8 == k ? int(*it & 0xFF) : kNone;
  }
  std::array<std::uint32_t, 256> sorted_;
  std::array<Recent, std::size_t(1) << kRecentBits> recent_;
};

// The import into a palette a row at a time: each row's pixels become the
// entries of their colours as the row comes, and pixels of a colour the
// palette lacks are counted, the first few named.
class IntoPalette final : public PictureRows {
 public:
  IntoPalette(const Palette& palette, Ui& ui) : palette_(palette), ui_(ui), exact_(palette) {}

  bool begin(int width, int height, const Palette* palette) override {
    if (!fitsAFont(width, height, ui_)) return false;
    // An indexed picture maps through a table of its 256 entries.
    if (palette) {
      picturePalette_ = *palette;
      for (int i = 0; i < 256; ++i) table_[std::size_t(i)] = exact_(picturePalette_[std::size_t(i)]);
    }
    strip_ = GlyphStrip::indexedForm(width, height, palette_, 0);
    began_ = true;
    return true;
  }
  void indexRow(int y, const std::uint8_t* in) override {
    std::uint8_t* out = strip_.row(y);
    for (int x = 0; x < strip_.width(); ++x) {
      const int entry = table_[in[x]];
      if (entry != ExactEntries::kNone)
        out[x] = std::uint8_t(entry);
      else
        off(x, y, picturePalette_[in[x]]);
    }
  }
  void rgbRow(int y, const Rgb* in) override {
    // Every pixel through the table of recent colours: pixels that differ
    // from the one before come too irregularly for a branch on it to pay.
    std::uint8_t* out = strip_.row(y);
    for (int x = 0; x < strip_.width(); ++x) {
      const int entry = exact_(in[x]);
      if (entry != ExactEntries::kNone)
        out[x] = std::uint8_t(entry);
      else
        off(x, y, in[x]);
    }
  }

  // Takes the strip in, or tells the user of the pixels the palette lacks.
  bool finish(ConversionState& state) {
    if (!began_) return false;
    if (offPalette_ > 0) {
      ui_.message(messages::offPalette(offPalette_, first_));
      return false;
    }
    showPalette(state, palette_);
    state.strip = std::move(strip_);
    takeSeparator(state);
    return true;
  }

 private:
  void off(int x, int y, Rgb colour) {
    if (first_.size() < messages::kPixelsNamed) first_.push_back({x, y, rgbText(colour)});
    ++offPalette_;
  }

  const Palette& palette_;
  Ui& ui_;
  ExactEntries exact_;
  Palette picturePalette_{};
  std::array<int, 256> table_{};
  GlyphStrip strip_;
  bool began_ = false;
  std::size_t offPalette_ = 0;
  std::vector<messages::Pixel> first_;
};

}  // namespace

std::size_t exactEntries(const Bitmap& image, const Palette& palette, const std::function<std::uint8_t*(int)>& row,
                         const std::function<void(int, int)>& off) {
  const auto exact = std::make_unique<ExactEntries>(palette);
  // An indexed image maps through a table of its 256 entries.
  std::array<int, 256> table{};
  if (image.isIndexed())
    for (int i = 0; i < 256; ++i) table[std::size_t(i)] = (*exact)(image.palette()[std::size_t(i)]);
  std::size_t offPalette = 0;
  for (int y = 0; y < image.height(); ++y) {
    std::uint8_t* out = row(y);
    for (int x = 0; x < image.width(); ++x) {
      const int entry = image.isIndexed() ? table[image.indexRow(y)[x]] : (*exact)(image.rgbRow(y)[x]);
      if (entry != ExactEntries::kNone)
        out[x] = std::uint8_t(entry);
      else
        ++offPalette, off(x, y);
    }
  }
  return offPalette;
}

bool importIntoPalette(ConversionState& state, const Bitmap& image, const Palette& palette, Ui& ui) {
  const auto into = std::make_unique<IntoPalette>(palette, ui);
  giveRows(image, *into);
  return into->finish(state);
}

bool importIntoPaletteFile(ConversionState& state, const std::string& path, Ui& ui) {
  if (!state.fontPalette) {
    ui.message(messages::noFontPalette);
    return false;
  }
  const Palette palette = *state.fontPalette;
  // The picture's rows go into the strip as they are decoded: of a PNG, no
  // true-colour picture is ever whole in memory.
  const auto into = std::make_unique<IntoPalette>(palette, ui);
  return readStripRows(path, *into,
                       [&](const PictureHeader& header) { return fitsAFont(header.width, header.height, ui); }) &&
         into->finish(state);
}

void copyPixels(const Bitmap& source, Bitmap& target, int x, int y, Ui& ui) {
  if (!source.isIndexed()) {
    ui.message(messages::rawFromNot8Bit);
    return;
  }
  if (!target.isIndexed()) {
    ui.message(messages::rawToNot8Bit);
    return;
  }
  const int left = std::max(0, -x), right = std::min(source.width(), target.width() - x);
  const int top = std::max(0, -y), bottom = std::min(source.height(), target.height() - y);
  if (left >= right) return;
  for (int r = top; r < bottom; ++r)
    std::memcpy(target.indexRow(y + r) + x + left, source.indexRow(r) + left, std::size_t(right - left));
}

}  // namespace lk
