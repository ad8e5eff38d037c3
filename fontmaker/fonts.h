#pragma once
// The faces the windows were designed with, and the height of a line of text
// as the original platform measures it. Where Tahoma is not installed, the
// Wine project's Tahoma is taken when it is there (Debian's fonts-wine keeps
// it outside the fontconfig path); otherwise the default sans face.

#include <QFont>

class QPaintDevice;

namespace fonts {

// Registers the Wine Tahoma once, if needed and present. Returns whether a
// face called Tahoma is available now.
bool useTahoma();

// Where the face is missing, the converter's windows fall back to a sans-serif
// face. The font maker's window asks for none: its preview label sets only the
// face, size and style of its own font and takes the rest from the window.
enum class Fallback { SansSerif, Default };

QFont tahoma(int pixels, bool bold = false, Fallback fallback = Fallback::SansSerif);
QFont arial(int pixels, bool bold = false);

// A character cell: the rows above the baseline and below it.
struct CellMetrics {
  int ascent = 0;
  int descent = 0;
  int height() const { return ascent + descent; }
};

// The cell of the face the font resolves to (a bold font may resolve to a
// file of its own), for text drawn on device (the screen when none): the
// usWinAscent and usWinDescent of the face's OS/2 table scaled to its pixel
// size, each rounded. Qt's own ascent and descent may be the smaller
// typographic ones, which cut the accents off capitals. Faces without that
// table, such as bitmap fonts, take Qt's.
CellMetrics cellMetrics(const QFont& font, const QPaintDevice* device = nullptr);

}  // namespace fonts
