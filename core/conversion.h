// The converter's working state: the font read or written last, the glyph
// strip, the width list, the colours shown and the separator colour. The
// operations on it stand beside it: the font file (core/fontfile.h), the
// strip's picture files (core/stripfile.h), the scan (core/scan.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/fon.h"
#include "core/image.h"
#include "core/layout.h"
#include "core/messages.h"
#include "core/strip.h"

namespace lk {

inline constexpr std::size_t kMaxGlyphs = 255;
inline constexpr int kMaxGlyphWidth = 255;  // a width byte
inline constexpr int kMaxFontHeight = 255;  // the height byte
// The widest strip a font can be: every glyph at its widest, and its separator.
inline constexpr int kMaxStripWidth = int(kMaxGlyphs) * (kMaxGlyphWidth + 1);
inline constexpr std::size_t kWidthListLimit = kMaxGlyphs + 1;

struct ConversionState {
  FontHeader header;                   // of the last file read or written
  std::optional<Palette> fontPalette;  // none before the first load
  GlyphStrip strip;
  // The width list, one entry per glyph. A scan keeps at most kWidthListLimit
  // entries, one more than a font can hold, and counts the rest, so that a
  // strip of a million separator columns costs no million entries.
  std::vector<int> widths;
  std::size_t widthsNotKept = 0;
  Palette paletteStrip;  // the colours shown, and written by a save
  Rgb separator = kFuchsia;
  std::string caption = messages::noFileOpened;

  ConversionState();
  // The width list's layout, built again only once the widths have changed.
  const StripLayout& layout() const;

 private:
  mutable StripLayout layout_;
};

// The number of entries the width list stands for, kept or not.
inline std::size_t widthCount(const ConversionState& state) { return state.widths.size() + state.widthsNotKept; }

// The palette shown before anything is loaded: ramps of colours.
Palette startupPalette();

std::string statusCaption(FontHeader header);

// The colours shown become these.
void showPalette(ConversionState& state, const Palette& palette);

}  // namespace lk
