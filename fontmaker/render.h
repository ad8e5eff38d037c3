// Rendering the maker strip: the characters 33 to 255 of a font side by side,
// each followed by a one-pixel fuchsia separator column, on white. The window's
// "make font!" and the CLI's render and make commands all come through here.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/image.h"
#include "core/pixelfont.h"
#include "core/style.h"

namespace lk::maker {

inline constexpr int kFirstCode = 33;
inline constexpr int kLastCode = 255;
inline constexpr int kCodeCount = kLastCode - kFirstCode + 1;  // 223

// The window is laid out for 96 pixels per inch and never scaled, so sizes in
// points become pixels at that resolution, whatever the screen reports.
inline constexpr int kDpi = 96;

// The largest em height the font engine renders as asked; bigger requests would
// silently come back as a 32-pixel stand-in.
inline constexpr int kMaxPixels = 0xFFFF;

// The preview font as the window keeps it: the em height in pixels is what is
// stored, a size in points is converted on the way in and out.
struct MakerFont {
  QString face = QStringLiteral("Tahoma");
  int height = 11;  // pixels, signed as it came from a size in points
  bool bold = false;
  bool underline = false;

  int size() const;  // points
  void setSize(int points);
  friend bool operator==(const MakerFont&, const MakerFont&) = default;
};

// round(points * 96 / 72), halves away from zero, clamped to the int range.
int pixelsForPoints(int points);

// The font the strip is drawn in. A height of 0 or below draws at its magnitude
// (at least 1 pixel); an empty face draws in the application's default face.
QFont toQFont(const MakerFont& font);

// The character of code k: the single byte k read in the code page (one of
// lk::codePages()). A byte the code page leaves undefined stands for the C1
// control of its number below 0xA0, as Windows and Qt's decoders read the
// gaps of 1250, and for the replacement character U+FFFD above: either way the
// face's sign for a character it lacks, in a cell no text reaches.
QString characterOf(int code, int codePage = lk::kDefaultCodePage);
// The same in any code page or map; a byte a map does not list is read as a
// code page's gap, below 0x80 as U+FFFD.
QString characterOf(int code, const CodePage& codePage);

// A size text as a 32-bit signed decimal number: an optional leading minus and
// at least one digit, nothing else.
std::optional<int> parseSize(const QString& text);

struct StripLayout {
  int height = 0;            // H: the full cell height, fonts::cellMetrics
  int ascent = 0;            // the baseline's row
  std::vector<int> advance;  // w(k) for k = 33 .. 255: the cell widths, the font's widths
  std::vector<int> x;        // x(k): the first column of each cell
  std::vector<int> left;     // the cell's columns left of the glyph's origin
  int width = 0;             // 223 + the sum of the advances
};

// Places cells and separators for given advances: x(33) = 0,
// x(k + 1) = x(k) + w(k) + 1. Throws when the strip would be too wide to exist.
// Without `left` every glyph starts at its cell's first column.
StripLayout layoutStrip(int height, int ascent, std::vector<int> advances, std::vector<int> left = {});

// Measures each character by its own glyph in the face the font resolves to,
// as it is drawn: no shaping, no other face standing in for a missing glyph.
// An outline or a shadow widens every cell by what it reaches beyond the ink
// on the left and on the right (more where the glyph's own ink already stood
// outside its cell), and adds the rows it needs above and below, so that
// nothing of it is cut off; the baseline moves down by the rows added above.
StripLayout measureStrip(const QFont& font, const Style& style = {}, int codePage = lk::kDefaultCodePage);
StripLayout measureStrip(const QFont& font, const Style& style, const CodePage& codePage);

// A strip beyond this many pixels (1 GiB at 4 bytes each) is refused as the
// image facility refuses one it cannot allocate, before memory runs out.
inline constexpr std::int64_t kMaxStripPixels = std::int64_t(1) << 28;

struct RenderedStrip {
  QImage image;
  StripLayout layout;
};

// The strip in true colour, drawn as the style says: per cell first the
// shadow, then the outline, then the ink. Throws lk::Error when the image
// cannot be made.
RenderedStrip drawStrip(const QFont& font, const Style& style = {}, int codePage = lk::kDefaultCodePage);
RenderedStrip drawStrip(const QFont& font, const Style& style, const CodePage& codePage);
QImage renderStrip(const QFont& font, const Style& style = {}, int codePage = lk::kDefaultCodePage);
QImage renderStrip(const QFont& font, const Style& style, const CodePage& codePage);

// The same from a pixel font: each code's glyph found by its character, its
// set bits drawn as ink at full coverage, paper elsewhere. A cell is the
// glyph's advance wide and the font's cell high, as the style widens it; a
// character the font lacks (lk::glyphsForCodes names them) is a cell 0 wide.
RenderedStrip drawStrip(const PixelFont& font, const Style& style = {},
                        const CodePage& codePage = CodePage::get(lk::kDefaultCodePage));
StripLayout measureStrip(const PixelFont& font, const Style& style = {},
                         const CodePage& codePage = CodePage::get(lk::kDefaultCodePage));

// The strip's pixels for the core's BMP codec.
Bitmap toBitmap(const QImage& strip);

// Writes the strip as a 24-bit BMP under the chosen name with ".bmp" forced,
// replacing any file there; returns the name written.
std::string saveStrip(const QImage& strip, const std::string& chosenName);

}  // namespace lk::maker
