#include "core/fontfile.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "core/errors.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/stripfile.h"

namespace lk {

void loadFontFile(ConversionState& state, const std::string& path) {
  const FileBytes file(path, kRecordsLimit, kPaletteBytes);
  loadFont(state, FonFile{file.bytes(), file.tail(), file.size()});
}

FonLayout readFonFile(const std::string& path, std::uint64_t* size) {
  const FileAt file(path);
  // A file that claims no size (as those in /proc) is read as the load reads it.
  if (file.size() == 0) {
    const FileBytes whole(path, kRecordsLimit, kPaletteBytes);
    if (size) *size = whole.size();
    return readFon(FonFile{whole.bytes(), whole.tail(), whole.size()});
  }
  if (size) *size = file.size();
  // The header, the palette and each record's width byte, read where they
  // lie: the pixels between are never read.
  const std::uint64_t head = std::min<std::uint64_t>(file.size(), kRecordsLimit);
  std::uint8_t start[2] = {0, 0};
  file.read(0, start);
  std::array<std::uint8_t, kPaletteBytes> palette{};
  FonLayout font;
  font.header = {start[0], start[1]};
  if (file.size() >= kPaletteBytes && file.read(file.size() - kPaletteBytes, palette) == kPaletteBytes) {
    ByteSource tail{palette};
    font.palette = readPalette(tail);
  }
  std::size_t at = 2;
  font.glyphs.reserve(font.header.count);
  for (int k = 0; k < font.header.count && at < head; ++k) {
    std::uint8_t width = 0;
    if (file.read(at, std::span(&width, 1)) != 1) break;  // cut short meanwhile
    font.glyphs.push_back({width, at + 1});
    at += 1 + std::size_t(width) * font.header.height;
  }
  return font;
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
  std::vector<int> widths;
  widths.reserve(font.glyphs.size());
  for (const GlyphRecord& g : font.glyphs) widths.push_back(g.width);
  const StripLayout layout(widths);

  // The glyphs keep their own indices. An indexed strip stays indexed for a
  // font of exactly its palette, its separator columns in the entry an export
  // would write them in; a font of any other palette returns it to colour
  // form, as at start-up, so that the font shows, exports and saves as in a
  // fresh run.
  const bool indexed = state.strip.isIndexed() && state.strip.palette() == font.palette;
  // Every column is a glyph's or the separator after it, so each is written once.
  const std::uint8_t separator = indexed ? topRowSeparator(font, file) : 0;
  GlyphStrip strip = indexed ? GlyphStrip::indexedForm(layout.end(), height, font.palette, 0)
                             : GlyphStrip::colourForm(layout.end(), height, font.palette);
  for (std::size_t k = 0; k < layout.count(); ++k) {
    const GlyphRecord& g = font.glyphs[k];
    const int x = layout.start(k);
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
  }
  std::string caption = statusCaption(font.header);

  state.header = font.header;
  state.caption = std::move(caption);
  state.fontPalette = font.palette;
  showPalette(state, font.palette);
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
  for (int w : widths) pixelBytes += std::size_t(w) * std::size_t(height);
  const StripLayout layout(widths);
  // Only a load, the scan and the font maker's layout fill the widths, each
  // from the strip itself, and a save is allowed first.
  if (widths.size() > kMaxGlyphs || layout.end() - 1 > stripWidth)
    throw std::logic_error("the widths do not fit the strip");
  FonWriter out(FontHeader{std::uint8_t(widths.size()), std::uint8_t(height)}, pixelBytes);
  for (std::size_t k = 0; k < layout.count(); ++k) {
    if (ui) ui->saveProgress(int(k));
    const int x = layout.start(k), w = layout.width(k);
    std::uint8_t* glyph = out.addGlyph(std::uint8_t(w));
    for (int r = 0; r < height; ++r) row(x, r, w, glyph + std::size_t(r) * std::size_t(w));
  }
  return std::move(out).finish(palette);
}

}  // namespace

BigArray<std::uint8_t> fontFile(const Bitmap& strip, std::span<const int> widths) {
  if (!strip.isIndexed()) throw std::logic_error("the strip is not indexed");
  return writeFont(
      widths, strip.height(), strip.width(), strip.palette(),
      [&](int x, int r, int w, std::uint8_t* out) { std::copy_n(strip.indexRow(r) + x, w, out); }, nullptr);
}

BigArray<std::uint8_t> encodeFont(ConversionState& state, Ui& ui) {
  state.header = FontHeader{std::uint8_t(state.widths.size()), std::uint8_t(state.strip.height())};
  ui.saveStarted(state.header.count);
  const GlyphStrip::Indexer indexer(state.strip, state.paletteStrip);
  return writeFont(
      state.widths, state.strip.height(), state.strip.width(), state.paletteStrip,
      [&](int x, int r, int w, std::uint8_t* out) { indexer.row(x, r, w, out); }, &ui);
}

bool saveFont(ConversionState& state, const std::string& path, Ui& ui, AfterSave after) {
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

}  // namespace lk
