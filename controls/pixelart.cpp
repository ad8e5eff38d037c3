/*
 * Turns rows of characters into an image through the caller's colour map.
 */
#include "controls/pixelart.h"

#include <cstring>
#include <stdexcept>

namespace pixelart {

QImage draw(Art art, const Colours& colours) {
  const int height = int(art.size());
  const int width = height ? int(std::strlen(*art.begin())) : 0;
  QImage image(width, height, QImage::Format_RGB32);
  int y = 0;
  for (const char* row : art) {
    // Checked before the row's pixels, so a short row is never read past its end.
    if (int(std::strlen(row)) != width) throw std::logic_error("pixel art row of the wrong width");
    for (int x = 0; x < width; ++x) {
      const auto it = colours.find(row[x]);
      // '.' stays background even if the map gives it a colour.
      image.setPixel(x, y, row[x] == '.' || it == colours.end() ? kKey : it->second);
    }
    ++y;
  }
  return image;
}

}  // namespace pixelart
