// The converter's working state and the operations on it: load a font into the
// glyph strip, save the strip as a font, export and import the strip as a BMP,
// and rebuild the width list by scanning for the separator colour.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/bmp.h"
#include "core/fon.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/strip.h"

namespace lk {

// What the caller provides for the conditions that are told to the user rather
// than raised as errors: the window shows message boxes, the CLI prints them.
class Ui {
 public:
  virtual ~Ui() = default;
  virtual void message(const std::string& text) = 0;
  // The save's progress panel: shown (with pending events processed once),
  // glyph k of count done, hidden.
  virtual void saveStarted(int /*count*/) {}
  virtual void saveProgress(int /*k*/) {}
  virtual void saveFinished() {}
};

inline constexpr std::size_t kMaxGlyphs = 255;
inline constexpr int kMaxGlyphWidth = 255;  // a width byte
inline constexpr int kMaxFontHeight = 255;  // the height byte
inline constexpr std::size_t kWidthListLimit = kMaxGlyphs + 1;

struct ConversionState {
  FontHeader header;                  // of the last file read or written
  std::optional<Palette> fontPalette; // none before the first load
  GlyphStrip strip;
  // The width list, one entry per glyph. A scan keeps at most kWidthListLimit
  // entries, one more than a font can hold, and counts the rest, so that a
  // strip of a million separator columns costs no million entries.
  std::vector<int> widths;
  std::size_t widthsNotKept = 0;
  Palette paletteStrip;               // the colours shown, and written by a save
  Rgb separator = kFuchsia;
  std::string caption = messages::noFileOpened;

  ConversionState();
};

// The number of entries the width list stands for, kept or not.
inline std::size_t widthCount(const ConversionState& state) { return state.widths.size() + state.widthsNotKept; }

// The palette shown before anything is loaded: ramps of colours.
Palette startupPalette();

std::string statusCaption(FontHeader header);
std::string rgbText(Rgb colour);  // "255,0,255"
// An RGB text back as a colour: three decimal numbers of 0 to 255 joined by
// single commas, nothing else; none for any other text.
std::optional<Rgb> parseRgbText(const std::string& text);
// `count` whole numbers of up to three digits, each at most `max` (and, with
// `signs`, at least -max, written with a minus), joined by single commas and
// nothing else; none for any other text.
std::optional<std::vector<int>> parseNumberList(const std::string& text, int count, int max, bool signs);

// Loading. openfon throws cannotOpen(path) and reads no more of the file than
// the format can use (see FonFile); loadFont is the same on bytes. A load into
// an indexed strip of the font's own palette writes the separator columns in
// the entry an export would (see exportSeparator).
void openfon(ConversionState& state, const std::string& path);
// A font file's header, records and palette, read as far as the format looks.
FonLayout readFonFile(const std::string& path);
void loadFont(ConversionState& state, std::span<const std::uint8_t> file);
void loadFont(ConversionState& state, const FonFile& file);
void showpalette(ConversionState& state, const Palette& palette);

// Saving. saveAllowed tells the user why the state cannot be saved (no width
// data, more than 255 glyphs, a glyph wider than 255); savefon, unless
// saveAllowed refuses (false then: nothing written, nothing changed), writes
// the file (throws cannotCreate(path)) and loads what it wrote again (throws
// SavedButError when that fails: the file is written). A caller that drops the
// state afterwards (the command line) only reads the written font's layout
// back, the same check without a second strip.
bool saveAllowed(const ConversionState& state, Ui& ui);
BigArray<std::uint8_t> encodeFont(ConversionState& state, Ui& ui);
enum class AfterSave { Load, Check };
bool savefon(ConversionState& state, const std::string& path, Ui& ui, AfterSave after = AfterSave::Load);

// A font made straight from an indexed strip laid out by `widths` (each glyph
// followed by one separator column), in the strip's own indices and palette,
// as a file's bytes. fontAllowed tells the user why a font cannot hold it (no
// glyphs, more than 255, a glyph wider than 255, a strip higher than 255).
bool fontAllowed(const Bitmap& strip, std::span<const int> widths, Ui& ui);
BigArray<std::uint8_t> fontFile(const Bitmap& strip, std::span<const int> widths);

// Export: the strip as an 8-bit image in the font palette, as high as the header.
// exportAllowed tells the user why there is nothing to export (no font loaded,
// or a font of no pixels); exportFile is the BMP file's bytes. exportBitmap
// writes them and tells the user when the separators share a colour with the
// glyphs' top row (see exportSeparator).
bool exportAllowed(const ConversionState& state, Ui& ui);
Bitmap exportImage(const ConversionState& state);
std::vector<std::uint8_t> exportFile(const ConversionState& state);
void exportBitmap(const ConversionState& state, const std::string& path, Ui& ui);
// The same as an 8-bit palette PNG: the same indices and palette.
std::vector<std::uint8_t> exportPngFile(const ConversionState& state);
void exportPng(const ConversionState& state, const std::string& path, Ui& ui);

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

// A strip's picture as a file holds it: a PNG by its signature, a BMP
// otherwise. A palette PNG of any depth counts as 8 bits a pixel (one index a
// pixel); another PNG as its channels times its depth. With EightBit, only
// 8-bit pictures come with their pixels.
DecodedBmp decodeStripFile(std::span<const std::uint8_t> file, BmpPixels pixels);

// Import: reads the BMP or PNG (throws cannotOpen or bitmapNotValid) and takes it
// in as the strip with its exact indices. Returns true when the image was taken; the
// caller then runs the scan, as the window does through the scan button. An
// image handed over as a temporary becomes the strip itself; otherwise its
// pixels are copied with rawpixelcopy. Both give the same strip.
bool importBitmap(ConversionState& state, const std::string& path, Ui& ui);
// Whether a file is one to import rather than open as a font: a name ending in
// .bmp or .png, in any case, of a regular file that starts as such a file
// does. Reads its first bytes only, and nothing of any other file (a FIFO
// would wait for a writer).
bool isBitmapFile(const std::string& path);
bool importImage(ConversionState& state, const DecodedBmp& bmp, Ui& ui);
bool importImage(ConversionState& state, DecodedBmp&& bmp, Ui& ui);

// The import into a font's palette, beside the one above: an image of any kind
// (indexed or true colour, of any palette) is taken in as the strip in indexed
// form with `palette` as its palette, every pixel as the lowest entry of exactly
// its colour. A pixel whose colour the palette lacks stops it: nothing changes,
// and the message counts such pixels and names the first few. The palette strip
// and the separator colour then are as after an import, and the caller scans.
bool importIntoPalette(ConversionState& state, const Bitmap& image, const Palette& palette, Ui& ui);
// The same for a file (a BMP of any depth), into the palette of the font loaded
// last; without one it tells the user so.
bool importIntoPaletteFile(ConversionState& state, const std::string& path, Ui& ui);

// Copies the raw indices of source into target with the source's top-left pixel
// at (x, y); the part that falls outside the target is left out.
void rawpixelcopy(const Bitmap& source, Bitmap& target, int x, int y, Ui& ui);

// Rebuilds the width list from the separator columns in the strip's top row.
void scan(ConversionState& state, Ui& ui);

}  // namespace lk
