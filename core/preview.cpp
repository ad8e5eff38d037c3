/*
 * Draws a line of text in two passes. The first finds what each character shows and adds up the
 * widths in font columns, so that the size can be checked before the image is allocated. The
 * second turns those widths into image positions, copies the glyphs' pixels in, enlarged, and
 * collects the characters that are neither glyph nor space for missingLines to put into words.
 */
#include "core/preview.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "core/edit.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/png.h"
#include "core/strip.h"

namespace lk {

namespace {

constexpr std::int64_t kMaxPreviewPixels = std::int64_t(1) << 28;

// The quarter is rounded to the nearest column: a strip 10 rows high gives (10 + 2) / 4 = 3, and
// one of 1 row gives 0, raised to 1.
int spaceWidth(const ConversionState& state, const CodePage& codePage, std::span<const int> widths) {
  const GlyphOf i = glyphOf(codePage.byte(U'i'), widths);
  if (i.showing == Showing::Glyph) return widths[std::size_t(i.glyph)];
  return std::max(1, (state.strip.height() + 2) / 4);
}

}  // namespace

int defaultSpaceWidth(const ConversionState& state, const CodePage& codePage) {
  return spaceWidth(state, codePage, glyphWidths(state));
}

Preview drawPreview(const ConversionState& state, const CodePage& codePage, std::string_view text,
                    const PreviewOptions& options) {
  const std::vector<int> widths = glyphWidths(state);
  const int space = options.space ? *options.space : spaceWidth(state, codePage, widths);
  if (options.scale < 1) throw std::invalid_argument("the preview's scale is below 1");
  if (space < 0) throw std::invalid_argument("the preview's space is negative");
  const std::int64_t scale = options.scale;

  // Where each character goes, in columns of the font first.
  Preview preview;
  std::int64_t columns = 0;
  for (const EncodedCharacter& c : encode(codePage, text)) {
    const GlyphOf shown = glyphOf(c.byte, widths);
    const int w = shown.showing == Showing::Glyph   ? widths[std::size_t(shown.glyph)]
                  : shown.showing == Showing::Space ? space
                                                    : 0;
    // The x of 0 is only a placeholder and w is still in font columns; the second pass sets both
    // in image pixels.
    preview.characters.push_back({c.code, c.offset, shown.showing, shown.glyph, 0, w});
    columns += w;
  }
  const std::int64_t rows = std::int64_t(state.strip.height()) * scale;
  // The limit is divided instead of the sizes multiplied, so nothing overflows and the casts to
  // int below hold. At scale 4, 1,000,000 columns pass (the limit is 67,108,864) and become
  // 4,000,000, which leaves room for 67 rows: a strip 16 high, 64 rows, still fits.
  if (columns > kMaxPreviewPixels / scale || rows > INT_MAX) throw Error(messages::previewTooLarge);
  columns *= scale;
  if (columns > 0 && rows > kMaxPreviewPixels / columns) throw Error(messages::previewTooLarge);

  // paperEntry is an index in the strip's own palette, so it goes through the remap table to
  // become one in paletteStrip.
  const std::uint8_t background = options.background
                                      ? nearestEntry(state.paletteStrip, *options.background)
                                      : remapTable(state.strip.palette(), state.paletteStrip)[paperEntry(state)];
  preview.image = Bitmap::indexed(int(columns), int(rows), state.paletteStrip, background);

  // The shown glyphs are the first of the layout.
  const StripLayout& layout = state.layout();
  // The strip's own indices when its palette is the one shown, as after every
  // load and import; the nearest entries otherwise.
  const GlyphStrip::Indexer indexer(state.strip, state.paletteStrip);
  std::vector<std::uint8_t> glyphRow;
  int x = 0;
  for (PreviewCharacter& c : preview.characters) {
    c.x = x;
    c.width *= options.scale;
    x += c.width;
    if (c.showing == Showing::Glyph) {
      const int w = widths[std::size_t(c.glyph)];
      glyphRow.resize(std::size_t(w));
      for (int y = 0; y < state.strip.height(); ++y) {
        indexer.row(layout.start(std::size_t(c.glyph)), y, w, glyphRow.data());
        // One font row is drawn once and then copied down. At scale 3, row 2 of a glyph 5 wide
        // fills 15 bytes of image row 6, and rows 7 and 8 are copies of it.
        std::uint8_t* out = preview.image.indexRow(y * options.scale) + c.x;
        for (int i = 0; i < w; ++i)
          std::memset(out + i * options.scale, glyphRow[std::size_t(i)], std::size_t(options.scale));
        for (int r = 1; r < options.scale; ++r)
          std::memcpy(preview.image.indexRow(y * options.scale + r) + c.x, out, std::size_t(c.width));
      }
    }
    // Copied only now, when x is final; the width is 0, so the next character starts at the same
    // x.
    if (c.showing != Showing::Glyph && c.showing != Showing::Space) preview.missing.push_back(c);
  }
  return preview;
}

void savePreviewPng(const Preview& preview, const std::string& path) {
  writeWholeFile(path, encodePng8(preview.image));
}

std::vector<std::string> missingLines(const Preview& preview) {
  std::vector<std::string> lines;
  std::vector<char32_t> named;
  for (const PreviewCharacter& c : preview.missing) {
    // A linear search keeps the order of first appearance; a repeated character gets no second
    // line.
    if (std::find(named.begin(), named.end(), c.code) != named.end()) continue;
    named.push_back(c.code);
    lines.push_back(printable(c.code) + "\t" + codePointText(c.code) + "\t" + showingText(c.showing));
  }
  return lines;
}

}  // namespace lk
