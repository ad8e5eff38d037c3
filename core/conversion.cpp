#include "core/conversion.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <stdexcept>

#include "core/errors.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/png.h"

namespace lk {

namespace {

struct Ramp {
  int first;
  Rgb from, to;
};

// Sixteen entries from one colour to another.
void fillRamp(Palette& p, const Ramp& ramp) {
  for (int i = 0; i < 16; ++i) {
    auto mix = [i](int a, int b) { return std::uint8_t(a + (b - a) * i / 15); };
    p[ramp.first + i] = {mix(ramp.from.r, ramp.to.r), mix(ramp.from.g, ramp.to.g), mix(ramp.from.b, ramp.to.b)};
  }
}

}  // namespace

Palette startupPalette() {
  Palette p{};
  const Rgb base[16] = {{0, 0, 0},       {127, 0, 0},   {0, 127, 0},   {127, 127, 0},
                        {0, 0, 127},     {127, 0, 127}, {0, 127, 127}, {192, 192, 192},
                        {127, 127, 127}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0},
                        {255, 255, 0},   {0, 0, 255},   {255, 0, 255}, {0, 255, 255}};
  std::copy(std::begin(base), std::end(base), p.begin());
  const Ramp ramps[] = {
      {16, {16, 16, 16}, {240, 240, 240}},   // greys, dark to light
      {32, {255, 255, 255}, {128, 0, 0}},    // reds, white to dark red
      {48, {255, 224, 192}, {128, 64, 0}},   // oranges
      {64, {255, 255, 192}, {128, 128, 0}},  // yellows, light to dark
      {80, {224, 255, 192}, {64, 128, 0}},   // yellow-greens
      {96, {192, 255, 192}, {0, 96, 0}},     // greens
      {112, {192, 255, 255}, {0, 96, 96}},   // cyans
      {128, {192, 224, 255}, {0, 64, 128}},  // sky blues
      {144, {192, 192, 255}, {0, 0, 128}},   // blues
      {160, {224, 192, 255}, {64, 0, 128}},  // violets
      {176, {255, 192, 255}, {128, 0, 128}}, // magentas
      {192, {255, 192, 224}, {128, 0, 64}},  // pinks
      {208, {224, 208, 192}, {96, 64, 32}},  // browns
      {224, {208, 224, 208}, {64, 80, 64}},  // olives
      {240, {0, 0, 0}, {255, 255, 255}},     // greys
  };
  for (const Ramp& r : ramps) fillRamp(p, r);
  return p;
}

ConversionState::ConversionState() : paletteStrip(startupPalette()) {}

std::string statusCaption(FontHeader header) { return messages::statusCaption(header.count, header.height); }

std::string rgbText(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

std::optional<std::vector<int>> parseNumberList(const std::string& text, int count, int max, bool signs) {
  std::vector<int> parts(std::size_t(count), 0);
  std::size_t at = 0;
  for (int& part : parts) {
    if (&part != &parts.front() && (at >= text.size() || text[at++] != ',')) return std::nullopt;
    const bool negative = signs && at < text.size() && text[at] == '-';
    if (negative) ++at;
    const std::size_t start = at;
    while (at < text.size() && at - start < 3 && text[at] >= '0' && text[at] <= '9') part = part * 10 + (text[at++] - '0');
    if (at == start || part > max) return std::nullopt;
    if (negative) part = -part;
  }
  if (at != text.size()) return std::nullopt;
  return parts;
}

std::optional<Rgb> parseRgbText(const std::string& text) {
  const auto parts = parseNumberList(text, 3, 255, false);
  if (!parts) return std::nullopt;
  return Rgb{std::uint8_t((*parts)[0]), std::uint8_t((*parts)[1]), std::uint8_t((*parts)[2])};
}

void showpalette(ConversionState& state, const Palette& palette) { state.paletteStrip = palette; }

void openfon(ConversionState& state, const std::string& path) {
  const FileBytes file(path, kRecordsLimit, kPaletteBytes);
  loadFont(state, FonFile{file.bytes(), file.tail(), file.size()});
}

FonLayout readFonFile(const std::string& path) {
  const FileBytes file(path, kRecordsLimit, kPaletteBytes);
  return readFon(FonFile{file.bytes(), file.tail(), file.size()});
}

namespace {

// The separator entry for a font's glyphs as a file holds them.
std::uint8_t topRowSeparator(const FonLayout& font, std::span<const std::uint8_t> file) {
  std::array<bool, 256> used{};
  if (font.header.height > 0)
    for (const GlyphRecord& g : font.glyphs) {
      const std::size_t end = std::min(file.size(), g.pixels + std::size_t(g.width));
      for (std::size_t at = g.pixels; at < end; ++at) used[file[at]] = true;
      if (end < g.pixels + std::size_t(g.width)) used[0] = true;  // bytes past the end read as 0
    }
  return separatorEntry(font.palette, used).entry;
}

}  // namespace

void loadFont(ConversionState& state, std::span<const std::uint8_t> file) { loadFont(state, FonFile::whole(file)); }

void loadFont(ConversionState& state, const FonFile& fon) {
  // Everything is built first and taken in at the end, so that a load that
  // runs out of memory leaves the state as it was.
  const FonLayout font = readFon(fon);
  const std::span<const std::uint8_t> file = fon.head;
  const int height = font.header.height;
  int width = 0;
  for (const GlyphRecord& g : font.glyphs) width += g.width + 1;

  // The glyphs keep their own indices. An indexed strip stays indexed for a
  // font of exactly its palette, its separator columns in the entry an export
  // would write them in; a font of any other palette returns it to colour
  // form, as at start-up, so that the font shows, exports and saves as in a
  // fresh run.
  const bool indexed = state.strip.isIndexed() && state.strip.palette() == font.palette;
  // Every column is a glyph's or the separator after it, so each is written once.
  const std::uint8_t separator = indexed ? topRowSeparator(font, file) : 0;
  GlyphStrip strip = indexed ? GlyphStrip::indexedForm(width, height, font.palette, 0)
                             : GlyphStrip::colourForm(width, height, font.palette);
  int x = 0;
  for (const GlyphRecord& g : font.glyphs) {
    strip.markGlyphColumns(x, g.width);
    for (int r = 0; r < height; ++r) {
      // Pixels past the end of a truncated file are index 0.
      const std::size_t start = g.pixels + std::size_t(r) * std::size_t(g.width);
      const std::size_t present = start < file.size() ? std::min<std::size_t>(g.width, file.size() - start) : 0;
      std::uint8_t* out = strip.row(r) + x;
      std::copy_n(file.data() + start, present, out);
      std::fill(out + present, out + g.width, std::uint8_t(0));
      out[g.width] = separator;
    }
    x += g.width + 1;
  }
  std::vector<int> widths;
  widths.reserve(font.glyphs.size());
  for (const GlyphRecord& g : font.glyphs) widths.push_back(g.width);
  std::string caption = statusCaption(font.header);

  state.header = font.header;
  state.caption = std::move(caption);
  state.fontPalette = font.palette;
  showpalette(state, font.palette);
  state.strip = std::move(strip);
  state.widths = std::move(widths);
  state.widthsNotKept = 0;
}

namespace {

// Whether a font can hold glyphs of these widths (`count` of them, the ones
// not kept included); tells the user why not.
bool widthsAllowed(std::span<const int> widths, std::size_t count, Ui& ui) {
  if (widths.empty()) {
    ui.message(messages::noWidthData);
    return false;
  }
  if (count > kMaxGlyphs) {
    ui.message(messages::tooManyGlyphs(count));
    return false;
  }
  for (std::size_t k = 0; k < widths.size(); ++k) {
    const int w = widths[k];
    if (w > kMaxGlyphWidth) {
      ui.message(messages::glyphTooWide(k, w));
      return false;
    }
  }
  return true;
}

}  // namespace

bool saveAllowed(const ConversionState& state, Ui& ui) { return widthsAllowed(state.widths, widthCount(state), ui); }

bool fontAllowed(const Bitmap& strip, std::span<const int> widths, Ui& ui) {
  if (strip.height() > kMaxFontHeight) {
    ui.message(messages::tooHigh(strip.height()));
    return false;
  }
  return widthsAllowed(widths, widths.size(), ui);
}

namespace {

// The font of the glyphs of `widths` (one separator column after each) whose
// rows `row(x, r, w, out)` gives, x the glyph's first column; each glyph is
// told to `ui` as it is written.
template <class Rows>
BigArray<std::uint8_t> writeFont(std::span<const int> widths, int height, int stripWidth, const Palette& palette,
                                 const Rows& row, Ui* ui) {
  std::size_t pixelBytes = 0;
  int columns = 0;
  for (int w : widths) {
    pixelBytes += std::size_t(w) * std::size_t(height);
    columns += w + 1;
  }
  // Only a load, the scan and the font maker's layout fill the widths, each
  // from the strip itself, and a save is allowed first.
  if (widths.size() > kMaxGlyphs || columns - 1 > stripWidth) throw std::logic_error("the widths do not fit the strip");
  FonWriter out(FontHeader{std::uint8_t(widths.size()), std::uint8_t(height)}, pixelBytes);
  int x = 0;
  for (std::size_t k = 0; k < widths.size(); ++k) {
    if (ui) ui->saveProgress(int(k));
    const int w = widths[k];
    std::uint8_t* glyph = out.addGlyph(std::uint8_t(w));
    for (int r = 0; r < height; ++r) row(x, r, w, glyph + std::size_t(r) * std::size_t(w));
    x += w + 1;
  }
  return std::move(out).finish(palette);
}

}  // namespace

BigArray<std::uint8_t> fontFile(const Bitmap& strip, std::span<const int> widths) {
  if (!strip.isIndexed()) throw std::logic_error("the strip is not indexed");
  return writeFont(widths, strip.height(), strip.width(), strip.palette(),
                   [&](int x, int r, int w, std::uint8_t* out) { std::copy_n(strip.indexRow(r) + x, w, out); }, nullptr);
}

BigArray<std::uint8_t> encodeFont(ConversionState& state, Ui& ui) {
  state.header = FontHeader{std::uint8_t(state.widths.size()), std::uint8_t(state.strip.height())};
  ui.saveStarted(state.header.count);
  const GlyphStrip::Indexer indexer(state.strip, state.paletteStrip);
  return writeFont(state.widths, state.strip.height(), state.strip.width(), state.paletteStrip,
                   [&](int x, int r, int w, std::uint8_t* out) { indexer.row(x, r, w, out); }, &ui);
}

bool savefon(ConversionState& state, const std::string& path, Ui& ui, AfterSave after) {
  if (!saveAllowed(state, ui)) return false;
  struct HidePanel {
    Ui& ui;
    ~HidePanel() { ui.saveFinished(); }
  };
  BigArray<std::uint8_t> file;
  {
    HidePanel hide{ui};
    file = encodeFont(state, ui);
    writeWholeFile(path, file);
  }
  // The load of what was just written, from the bytes in hand. Once the file
  // is on disk a failure is no longer "nothing was written".
  try {
    if (after == AfterSave::Load)
      loadFont(state, file);
    else
      readFon(FonFile::whole(file));
  } catch (const std::bad_alloc&) {
    throw SavedButError(messages::savedBut(path, messages::outOfMemory));
  } catch (const std::exception& e) {
    throw SavedButError(messages::savedBut(path, e.what()));
  }
  return true;
}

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

std::vector<std::uint8_t> exportFile(const ConversionState& state) {
  // Straight into the file's bytes: no image of the whole strip in between.
  const ExportRows rows(state);
  return encodeBmp8(rows.width(), rows.height(), rows.palette(), rows);
}

std::vector<std::uint8_t> exportPngFile(const ConversionState& state) {
  const ExportRows rows(state);
  return encodePng8(rows.width(), rows.height(), rows.palette(), rows);
}

namespace {

void warnOfSeparatorColour(const ExportRows& rows, Ui& ui) {
  if (rows.separator().collides) ui.message(messages::separatorInTopRow(rgbText(rows.palette()[rows.separator().entry])));
}

}  // namespace

void exportBitmap(const ConversionState& state, const std::string& path, Ui& ui) {
  // Rows go from the strip to the file a few at a time: no file in memory.
  const ExportRows rows(state);
  writeWholeFile(path, bmp8Size(rows.width(), rows.height()),
                 [&](const PieceSink& put) { writeBmp8(rows.width(), rows.height(), rows.palette(), rows, put); });
  warnOfSeparatorColour(rows, ui);
}

void exportPng(const ConversionState& state, const std::string& path, Ui& ui) {
  const ExportRows rows(state);
  writeWholeFile(path, encodePng8(rows.width(), rows.height(), rows.palette(), rows));
  warnOfSeparatorColour(rows, ui);
}

DecodedBmp decodeStripFile(std::span<const std::uint8_t> file, BmpPixels pixels) {
  if (!looksLikePng(file)) return decodeBmp(file, pixels);
  DecodedPng png = decodePng(file);
  // Palette PNGs of every depth hold one index a pixel, as an 8-bit BMP does.
  if (png.palette()) return {8, std::move(png.image)};
  const int channels = png.colour == PngColour::Grey ? 1 : png.colour == PngColour::GreyAlpha ? 2
                       : png.colour == PngColour::Rgb ? 3 : 4;
  return {channels * png.bitDepth, pixels == BmpPixels::AnyDepth ? std::move(png.image) : Bitmap()};
}

namespace {

// The file is let go as soon as the pixels are decoded. Of a BMP without
// compression only what its headers say the image takes is read, however
// long the file is.
DecodedBmp readStripFile(const std::string& path, BmpPixels pixels) {
  std::uint64_t used = std::numeric_limits<std::uint64_t>::max();
  {
    const FileBytes start(path, kBmpHeadersBytes);
    if (!looksLikePng(start.bytes())) used = bmpBytesUsed(start.bytes()).value_or(used);
  }
  const FileBytes file(path, used);
  return decodeStripFile(file.bytes(), pixels);
}

// Tells the user why an image cannot become the strip.
bool importable(const DecodedBmp& bmp, Ui& ui) {
  if (bmp.bitsPerPixel != 8 || !bmp.image.isIndexed()) {
    ui.message(messages::not8Bit);
    return false;
  }
  if (bmp.image.height() > kMaxFontHeight) {
    ui.message(messages::tooHigh(bmp.image.height()));
    return false;
  }
  return true;
}

void takeSeparator(ConversionState& state) {
  if (auto topRight = state.strip.colourAt(state.strip.width() - 1, 0)) state.separator = *topRight;
}

}  // namespace

bool importBitmap(ConversionState& state, const std::string& path, Ui& ui) {
  return importImage(state, readStripFile(path, BmpPixels::EightBit), ui);
}

bool isBitmapFile(const std::string& path) {
  const bool bmp = hasExtension(path, ".bmp");
  if (!bmp && !hasExtension(path, ".png")) return false;
  try {
    const FileBytes file(path, 8);
    const std::span<const std::uint8_t> start = file.bytes();
    return bmp ? start.size() >= 2 && start[0] == 'B' && start[1] == 'M' : looksLikePng(start);
  } catch (const Error&) {
    return false;
  }
}

bool importImage(ConversionState& state, const DecodedBmp& bmp, Ui& ui) {
  if (!importable(bmp, ui)) return false;
  const Bitmap& image = bmp.image;
  showpalette(state, image.palette());
  state.strip = GlyphStrip::indexedForm(image.width(), image.height(), image.palette(), 0);
  rawpixelcopy(image, state.strip.pixels(), 0, 0, ui);
  takeSeparator(state);
  return true;
}

bool importImage(ConversionState& state, DecodedBmp&& bmp, Ui& ui) {
  if (!importable(bmp, ui)) return false;
  showpalette(state, bmp.image.palette());
  state.strip = GlyphStrip::indexedForm(std::move(bmp.image));
  takeSeparator(state);
  return true;
}

namespace {

// The lowest entry of each colour of a palette, looked up by colour.
class ExactEntries {
 public:
  explicit ExactEntries(const Palette& palette) {
    for (int i = 255; i >= 0; --i) byKey_[key(palette[i])] = std::uint8_t(i);  // lower entries win
  }
  std::optional<std::uint8_t> operator()(Rgb c) const {
    const auto it = byKey_.find(key(c));
    if (it == byKey_.end()) return std::nullopt;
    return it->second;
  }

 private:
  static std::uint32_t key(Rgb c) { return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b; }
  std::map<std::uint32_t, std::uint8_t> byKey_;
};

}  // namespace

bool importIntoPalette(ConversionState& state, const Bitmap& image, const Palette& palette, Ui& ui) {
  if (image.height() > kMaxFontHeight) {
    ui.message(messages::tooHigh(image.height()));
    return false;
  }
  const ExactEntries exact(palette);
  // An indexed image maps through a table of its 256 entries; a true-colour
  // one looks each new colour up once, since pixels come in runs.
  std::array<std::optional<std::uint8_t>, 256> table;
  if (image.isIndexed())
    for (int i = 0; i < 256; ++i) table[i] = exact(image.palette()[i]);
  GlyphStrip strip = GlyphStrip::indexedForm(image.width(), image.height(), palette, 0);
  std::size_t offPalette = 0;
  std::vector<messages::Pixel> first;
  std::optional<Rgb> lastColour;
  std::optional<std::uint8_t> lastEntry;
  for (int y = 0; y < image.height(); ++y) {
    std::uint8_t* out = strip.row(y);
    for (int x = 0; x < image.width(); ++x) {
      std::optional<std::uint8_t> entry;
      if (image.isIndexed()) {
        entry = table[image.indexRow(y)[x]];
      } else {
        const Rgb c = image.rgbRow(y)[x];
        if (c != lastColour) lastColour = c, lastEntry = exact(c);
        entry = lastEntry;
      }
      if (entry) {
        out[x] = *entry;
      } else {
        if (first.size() < messages::kPixelsNamed) first.push_back({x, y, rgbText(image.colour(x, y))});
        ++offPalette;
      }
    }
  }
  if (offPalette > 0) {
    ui.message(messages::offPalette(offPalette, first));
    return false;
  }
  showpalette(state, palette);
  state.strip = std::move(strip);
  takeSeparator(state);
  return true;
}

bool importIntoPaletteFile(ConversionState& state, const std::string& path, Ui& ui) {
  if (!state.fontPalette) {
    ui.message(messages::noFontPalette);
    return false;
  }
  const Palette palette = *state.fontPalette;
  return importIntoPalette(state, readStripFile(path, BmpPixels::AnyDepth).image, palette, ui);
}

void rawpixelcopy(const Bitmap& source, Bitmap& target, int x, int y, Ui& ui) {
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

void scan(ConversionState& state, Ui& ui) {
  state.widths.clear();
  state.widthsNotKept = 0;
  std::optional<int> previous;  // the column after the last separator met
  for (int x = 0; x < state.strip.width(); ++x) {
    if (state.strip.colourAt(x, 0) != state.separator) continue;
    if (state.widths.size() < kWidthListLimit)
      state.widths.push_back(previous ? x - *previous : x);
    else
      ++state.widthsNotKept;
    previous = x + 1;
  }
  if (state.widths.empty()) ui.message(messages::colourNotFound);
}

}  // namespace lk
