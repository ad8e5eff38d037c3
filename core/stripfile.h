// The strip's picture files: the strip exported as an 8-bit picture in the
// font palette, and a picture imported as the strip, in any format of the
// table in core/stripformat.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/conversion.h"
#include "core/image.h"
#include "core/stripformat.h"
#include "core/ui.h"

namespace lk {

// Export: the strip as an 8-bit image in the font palette, as high as the header.
// exportAllowed tells the user why there is nothing to export (no font loaded,
// or a font of no pixels); exportBytes is the file's bytes in a format.
// exportStrip writes them and tells the user when the separators share a
// colour with the glyphs' top row (see exportSeparator).
bool exportAllowed(const ConversionState& state, Ui& ui);
Bitmap exportImage(const ConversionState& state);
std::vector<std::uint8_t> exportBytes(const ConversionState& state, const StripFormat& format);
void exportStrip(const ConversionState& state, const StripFormat& format, const std::string& path, Ui& ui);

// The entry the export writes a colour-form strip's separator columns in: the
// nearest to fuchsia among the entries whose colour no glyph pixel of the top
// row has, so that the import's scan splits the strip where the load did. When
// the top row has every colour of the palette it is the nearest to fuchsia of
// all, and `collides` is set.
struct SeparatorEntry {
  std::uint8_t entry = 0;
  bool collides = false;
};
SeparatorEntry exportSeparator(const ConversionState& state);
// The same choice for the entries a top row uses.
SeparatorEntry separatorEntry(const Palette& palette, const std::array<bool, 256>& topRow);

// Import: reads the picture file (throws cannotOpen or bitmapNotValid) and
// takes it in as the strip with its exact indices. Returns true when the image
// was taken; the caller then runs the scan, as the window does through the
// scan button. An image handed over as a temporary becomes the strip itself;
// otherwise its pixels are copied with copyPixels. Both give the same strip.
bool importStripFile(ConversionState& state, const std::string& path, Ui& ui);
// Whether a file is one to import rather than open as a font: a name ending in
// a format's extension, in any case, of a regular file that starts as such a
// file does. Reads its first bytes only, and nothing of any other file (a FIFO
// would wait for a writer).
bool isStripFile(const std::string& path);
bool importImage(ConversionState& state, const DecodedImage& picture, Ui& ui);
bool importImage(ConversionState& state, DecodedImage&& picture, Ui& ui);

// The import into a font's palette, beside the one above: an image of any kind
// (indexed or true colour, of any palette) is taken in as the strip in indexed
// form with `palette` as its palette, every pixel as the lowest entry of exactly
// its colour. A pixel whose colour the palette lacks stops it: nothing changes,
// and the message counts such pixels and names the first few. The palette strip
// and the separator colour then are as after an import, and the caller scans.
bool importIntoPalette(ConversionState& state, const Bitmap& image, const Palette& palette, Ui& ui);
// The rule of that import: each pixel of the image written to row(y)[x] as
// the lowest entry of exactly its colour in the palette. A pixel whose colour
// the palette lacks is left as it was and handed to `off`; returns how many were.
std::size_t exactEntries(const Bitmap& image, const Palette& palette, const std::function<std::uint8_t*(int)>& row,
                         const std::function<void(int, int)>& off);
// The same for a file (a picture of any depth), into the palette of the font
// loaded last; without one it tells the user so.
bool importIntoPaletteFile(ConversionState& state, const std::string& path, Ui& ui);

// Copies the raw indices of source into target with the source's top-left pixel
// at (x, y); the part that falls outside the target is left out.
void copyPixels(const Bitmap& source, Bitmap& target, int x, int y, Ui& ui);

}  // namespace lk
