/*
 * Turns grids of characters into the program's images, one character a pixel. There are two ways:
 * the toolbar glyphs give their own letter-to-colour pairs to pixelart::draw, while the about
 * picture and the icon art go through draw16, which looks letters up in one shared table of
 * sixteen colours. A letter therefore means a colour only together with its table. The images from
 * draw16 keep an opaque fuchsia background; withoutBackground clears it in a copy, and appIcon
 * builds the window icon from two such copies.
 */
#include "app/pictures.h"

#include <QColor>
#include <QPixmap>

#include <cstring>

#include <initializer_list>
#include <map>
#include <vector>

#include "controls/pixelart.h"
#include "core/image.h"

// The pictures are drawn one string a row; the layout is the drawing.
// clang-format off
namespace pictures {

namespace {

// Serves both as the colour of '.' in the sixteen and as the colour withoutBackground looks for,
// so the two cannot drift apart. qRgb sets the alpha to 255.
const QRgb kFuchsia = qRgb(lk::kFuchsia.r, lk::kFuchsia.g, lk::kFuchsia.b);

using pixelart::Art;

// The sixteen colours of the 16-colour pictures, in the usual order.
const std::vector<std::pair<char, QRgb>>& vga() {
  // The position in this list becomes the pixel value: 'k' is 0, 'm' is 1, '.' is 13 and 'w' is
  // 15. Built once, on the first call, so the reference handed out stays good.
  static const std::vector<std::pair<char, QRgb>> colours = {
      {'k', qRgb(0, 0, 0)},       {'m', qRgb(128, 0, 0)},     {'g', qRgb(0, 128, 0)},
      {'o', qRgb(128, 128, 0)},   {'n', qRgb(0, 0, 128)},     {'p', qRgb(128, 0, 128)},
      {'t', qRgb(0, 128, 128)},   {'s', qRgb(192, 192, 192)}, {'d', qRgb(128, 128, 128)},
      {'r', qRgb(255, 0, 0)},     {'l', qRgb(0, 255, 0)},     {'y', qRgb(255, 255, 0)},
      {'b', qRgb(0, 0, 255)},     {'.', kFuchsia},            {'a', qRgb(0, 255, 255)},
      {'w', qRgb(255, 255, 255)}};
  return colours;
}

// A 16-colour picture: 8-bit indices into the sixteen colours above.
QImage draw16(Art art) {
  QList<QRgb> table;
  std::map<char, int> index;
  for (const auto& [c, rgb] : vga()) {
    // The size is taken before the append, so it is the slot the colour is about to get; the other
    // way round each letter would point one colour too far.
    index[c] = int(table.size());
    table.append(rgb);
  }
  const int height = int(art.size());
  // The first row sets the width for the whole picture, so the art needs at least one row, and
  // each further row must be as long as the first.
  const int width = int(std::strlen(*art.begin()));
  // The new image's pixels start out undefined; the loops below write each one.
  QImage image(width, height, QImage::Format_Indexed8);
  image.setColorTable(table);
  int y = 0;
  for (const char* row : art) {
    uchar* line = image.scanLine(y++);
    for (int x = 0; x < width; ++x) {
      const auto it = index.find(row[x]);
      // A letter outside the sixteen becomes background instead of an error, so a typing slip
      // shows up as a fuchsia pixel. The row "..kwwk.mm." gives 13, 13, 0, 15, 15, 0, 13, 1, 1,
      // 13.
      line[x] = uchar(it == index.end() ? index['.'] : it->second);
    }
  }
  return image;
}

// Shared by openGlyph and importGlyph, which differ only in the colours they give to o, h, f and
// s. A change of shape here alters both buttons.
const Art kFolder = {
    "..ooooo.........",
    ".ohhhhho........",
    "ohsssssho.......",
    "ohsssssshoooooo.",
    "ohhhhhhhhhhhhhho",
    "ohffffffffffffso",
    "ohffffffffffffso",
    "ohffffffffffffso",
    "ohffffffffffffso",
    "ohffffffffffffso",
    "ohffffffffffffso",
    "osssssssssssssso",
    ".oooooooooooooo.",
};

// Shared by saveGlyph and exportGlyph. Case counts: 'm' and 'M' are separate letters, here a light
// and a dark grey, so both need a colour in each caller's list.
const Art kDisc = {
    "ooooooooooooo..",
    "ohwwwwwwwwwwfo.",
    "ohwllllllllwwfo",
    "ohwwwwwwwwwwwfo",
    "ohwllllllllwwfo",
    "ohwwwwwwwwwwwfo",
    "ohfffffffffffso",
    "ohffmmmmmmmffso",
    "ohffmMMmmmmffso",
    "ohffmMMmmmmffso",
    "ohffmMMmmmmffso",
    "ohffmmmmmmmffso",
    "ohfffffffffffso",
    "ossssssssssssso",
    ".ooooooooooooo.",
};

}  // namespace

QImage openGlyph() {
  // These letters have nothing to do with the sixteen colours: 'o' is brown here and olive there,
  // 's' a dark yellow here and light grey there.
  return pixelart::draw(kFolder, {{'o', qRgb(128, 88, 0)}, {'h', qRgb(255, 248, 176)},
                                  {'f', qRgb(255, 216, 0)}, {'s', qRgb(200, 150, 0)}});
}

QImage importGlyph() {
  return pixelart::draw(kFolder, {{'o', qRgb(112, 0, 0)}, {'h', qRgb(255, 168, 168)},
                                  {'f', qRgb(232, 32, 32)}, {'s', qRgb(160, 0, 0)}});
}

QImage saveGlyph() {
  return pixelart::draw(kDisc, {{'o', qRgb(0, 64, 0)}, {'h', qRgb(112, 216, 112)},
                                {'f', qRgb(0, 168, 0)}, {'s', qRgb(0, 108, 0)},
                                {'w', qRgb(255, 255, 255)}, {'l', qRgb(160, 160, 160)},
                                {'m', qRgb(208, 208, 208)}, {'M', qRgb(64, 64, 64)}});
}

QImage exportGlyph() {
  return pixelart::draw(kDisc, {{'o', qRgb(96, 0, 0)}, {'h', qRgb(255, 136, 136)},
                                {'f', qRgb(224, 16, 16)}, {'s', qRgb(150, 0, 0)},
                                {'w', qRgb(255, 255, 255)}, {'l', qRgb(160, 160, 160)},
                                {'m', qRgb(208, 208, 208)}, {'M', qRgb(64, 64, 64)}});
}

QImage fontmakerGlyph() {
  // The last row is all background but still counts, making the picture 16 high.
  return pixelart::draw(
      {
          ".........oo.........",
          "........ohho........",
          "........ohso........",
          ".......ohffso.......",
          "......ohffffso......",
          "......ohffffso......",
          ".....ohffffffso.....",
          "....ohffffffffso....",
          "....ohffffffffso....",
          "...ohffffffffffso...",
          "..ohffffffffffffso..",
          "..ohffffffffffffso..",
          ".ohffffffffffffffso.",
          "ohssssssssssssssssso",
          "oooooooooooooooooooo",
          "....................",
      },
      {{'o', qRgb(160, 72, 0)}, {'h', qRgb(255, 208, 128)}, {'f', qRgb(255, 144, 0)},
       {'s', qRgb(216, 104, 0)}});
}

QImage aboutGlyph() {
  return pixelart::draw(
      {
          "..kkkkkkkkk.....",
          "..kwwwwwwwkk....",
          "..kwwwwwwwkek...",
          "..kwwwwwwwkeek..",
          "..kwwwwwwwkkkkk.",
          "..kwwwwGGwwwwk..",
          "..kwwwGllGwwwk..",
          "..kwwwGllGwwwk..",
          "..kwwwGllGwwwk..",
          "..kwwwwGlGwwwk..",
          "..kwwwwGGwwwwk..",
          "..kwwwwwwwwwwk..",
          "..kwwwwGGwwwwk..",
          "..kwwwwGGwwwwk..",
          "..kwwwwwwwwwwk..",
          "..kkkkkkkkkkkk..",
      },
      {{'k', qRgb(0, 0, 0)}, {'w', qRgb(255, 255, 255)}, {'e', qRgb(208, 208, 208)},
       {'G', qRgb(0, 112, 0)}, {'l', qRgb(32, 208, 32)}});
}

QImage aboutPicture() {
  // The dots in the middle of the wheel are background like those around it. The two empty rows at
  // the bottom bring the height to 32.
  return draw16({
      "...............mm...............",
      "...............rr...............",
      "...............rr...............",
      "..............myym..............",
      "..............myym..............",
      ".....mm.......ryyr.......mm.....",
      ".....mrr.....mryyrm.....rrm.....",
      "......ryrm.mmrryyrrmm.mryr......",
      "......ryyymrrrryyrrrrmyyyr......",
      ".......ryyyrryyyyyyrryyyr.......",
      ".......myyyykkkyykkkyyyym.......",
      ".......mryykwwkyyksskyyrm.......",
      "......mrryyykwwkksskyyyrrm......",
      "......mrrkyykwssssskyykrrm......",
      "....mmmrkwkkwssssssskkdkrmmm....",
      "..mrryyykwwwssskkssssddkyyyrrm..",
      "...mryyykkwsssk..kssddkkyyyrm...",
      ".....mryyykssk....kddkyyyrm.....",
      ".....mrryykssk....kddkyyrrm.....",
      "......rrkkssssk..kddddkkrr......",
      "......mrksssssskkddddddkrm......",
      "......mrkskksssdddddkkdkrm......",
      "......ryykyyksdddddkyykyyr......",
      ".....mrrrryykddkkddkyyrrrrm.....",
      ".....mmmmrrkddkyykddkrrmmmm.....",
      ".........mrrkkkyykkkrrm.........",
      "..........mryyrrrryyrm..........",
      "...........ryrrrrrryr...........",
      "...........rrm.mm.mrr...........",
      "...........mm......mm...........",
      "................................",
      "................................",
  });
}

QImage appIcon16() {
  // Drawn by hand for this size, not shrunk from the larger art. Keep it 16 x 16: make_icons
  // enlarges it by whole factors, 48 being three times 16.
  return draw16({
      "......kkkk......",
      ".....kkwwkk.....",
      ".....kwwwwk.....",
      "....kkwkkwkk....",
      "....kwwkkwwk....",
      "...kkwwkkwwkk...",
      "...kwwwwwwwwk...",
      "..kkwwkkkkwwkk..",
      "..kwwk.mm.kwwk..",
      "m.kssk.ry.kssk.m",
      "rmkkkkmyymkkkkmr",
      "ryrmmryyyyrmmryr",
      "yyrrryyyyyyrrryy",
      "yyyyyyyyyyyyyyyy",
      "yyyyyyyyyyyyyyyy",
      ".yyyyyyyyyyyyyy.",
  });
}

QImage appIcon32() {
  // make_icons takes this art for multiples of 32, so 64 makes each pixel a 2 x 2 block; another
  // width or height here would break the square blocks.
  return draw16({
      "................................",
      "............kkkkkkkkk...........",
      "............kwwwwwwwk...........",
      "...........kkwwwwwwwk...........",
      "...........kwwwwwwwwkk..........",
      "...........kwwwwwwwwwk..........",
      "..........kkwwwwwwwwwkk.........",
      "..........kwwwwwwwwwwwk.........",
      "..........kwwwwwkwwwwwk.........",
      ".........kkwwwwwkwwwwwkk........",
      ".........kwwwwwkkkwwwwwk........",
      ".........kwwwwwk.kwwwwwk........",
      "........kkwwwwwkmkwwwwwkk.......",
      "........kwwwwwkkrkkwwwwwk.......",
      ".......kkwwwwwkkkkkwwwwwk.......",
      ".......kwwwwwwwwwwwwwwwwkk......",
      "...mm..kwwwwwwwwwwwwwwwwwk.mm...",
      "..mrm.kkwwwwwwwwwwwwwwwwwkkmrm..",
      "..mrr.kssssskkkkkkkkkssssskrrm..",
      "..rrrmksssssk.ryyr..kssssskrrr..",
      "..rrrkkssssskmyyyym.kssssskkrr..",
      ".mryrkssssskkryyyyr.ksssssskyrm.",
      ".rryykkkkkkk.ryyyyr.kkkkkkkkyrr.",
      "mryyyrm.....mryyyyrm.....mryyyrm",
      "mryyyyrm....mryyyyrm....mryyyyrm",
      "rryyyyrmmmmmryyyyyyrmmmmmryyyyrr",
      "ryyyyyrrmmmmryyyyyyrmmmmrryyyyyr",
      "ryyyyyyrrrrrryyyyyyrrrrrryyyyyyr",
      "yyyyyyyrrrrrryyyyyyrrrrrryyyyyyy",
      "yyyyyyyrrrrryyyyyyyyrrrrryyyyyyy",
      ".yyyyyyyyrryyyyyyyyyyrryyyyyyyy.",
      "..yyyyyyyyyyyyyyyyyyyyyyyyyyyy..",
  });
}

QImage withoutBackground(const QImage& image) {
  // Four bytes a pixel are needed for the QRgb access below, and an indexed picture has one. If
  // the image is in this format already, the copy shares its data until scanLine detaches it, so
  // the caller's image stays as it was.
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    // The mask leaves alpha out of the comparison. Matching goes by colour, not position, so
    // background enclosed by the drawing, as inside the letter of the icon, is cleared too. Zero
    // is transparent black.
    for (int x = 0; x < out.width(); ++x)
      if ((line[x] & 0xFFFFFF) == (kFuchsia & 0xFFFFFF)) line[x] = 0;
  }
  return out;
}

QIcon appIcon() {
  QIcon icon;
  // QPixmap needs the GUI application object, so main calls this only after creating it;
  // make_icons has none and keeps to the QImage functions. With both sizes in the icon, Qt can
  // pick the one that fits instead of scaling a single drawing.
  icon.addPixmap(QPixmap::fromImage(withoutBackground(appIcon16())));
  icon.addPixmap(QPixmap::fromImage(withoutBackground(appIcon32())));
  return icon;
}

}  // namespace pictures
// clang-format on
