#pragma once
// The faces the windows were designed with. Where Tahoma is not installed,
// the Wine project's Tahoma is taken when it is there (Debian's fonts-wine
// keeps it outside the fontconfig path); otherwise the default sans face.

#include <QFont>

namespace fonts {

// Registers the Wine Tahoma once, if needed and present. Returns whether a
// face called Tahoma is available now.
bool useTahoma();

QFont tahoma(int pixels, bool bold = false);
QFont arial(int pixels, bool bold = false);

}  // namespace fonts
