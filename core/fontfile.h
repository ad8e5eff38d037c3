// The font file: a .fon loaded into the glyph strip, and the strip saved as one.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/buffer.h"
#include "core/conversion.h"
#include "core/fon.h"
#include "core/ui.h"

namespace lk {

// Loading. loadFontFile throws cannotOpen(path) and reads no more of the file
// than the format can use (see FonFile); loadFont is the same on bytes. A load
// into an indexed strip of the font's own palette writes the separator columns
// in the entry an export would (see exportSeparator).
void loadFontFile(ConversionState& state, const std::string& path);
// A font file's header, records and palette, as readFon finds them: only the
// header, the palette and the records' width bytes are read, none of their
// pixels. With `size`, the file's size too.
FonLayout readFonFile(const std::string& path, std::uint64_t* size = nullptr);
void loadFont(ConversionState& state, std::span<const std::uint8_t> file);
void loadFont(ConversionState& state, const FonFile& file);

// Saving. saveAllowed tells the user why the state cannot be saved (no width
// data, more than 255 glyphs, a glyph wider than 255); saveFont, unless
// saveAllowed refuses (false then: nothing written, nothing changed), writes
// the file (throws cannotCreate(path)) and loads what it wrote again (throws
// SavedButError when that fails: the file is written). A caller that drops the
// state afterwards (the command line) only reads the written font's layout
// back, the same check without a second strip.
bool saveAllowed(const ConversionState& state, Ui& ui);
BigArray<std::uint8_t> encodeFont(ConversionState& state, Ui& ui);
enum class AfterSave { Load, Check };
bool saveFont(ConversionState& state, const std::string& path, Ui& ui, AfterSave after = AfterSave::Load);

// A font made straight from an indexed strip laid out by `widths` (each glyph
// followed by one separator column), in the strip's own indices and palette,
// as a file's bytes. fontAllowed tells the user why a font cannot hold it (no
// glyphs, more than 255, a glyph wider than 255, a strip higher than 255).
bool fontAllowed(const Bitmap& strip, std::span<const int> widths, Ui& ui);
BigArray<std::uint8_t> fontFile(const Bitmap& strip, std::span<const int> widths);

}  // namespace lk
