#pragma once
// Pixel art drawn in code, for the toolbar and button glyphs and the pictures
// of the windows: one character a pixel, one string a row. Qt Gui alone, so
// the icon maker draws the same pictures without a window.

#include <QImage>

#include <initializer_list>
#include <map>

namespace pixelart {

using Art = std::initializer_list<const char*>;
using Colours = std::map<char, QRgb>;

// Fuchsia: the background that the buttons leave out.
inline constexpr QRgb kKey = qRgb(255, 0, 255);

// A true-colour picture as wide as the first row. '.' and every character
// without a colour are the fuchsia background. Rows of another width are a
// slip of the art's author and throw std::logic_error.
QImage draw(Art art, const Colours& colours);

}  // namespace pixelart
