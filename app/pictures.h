#pragma once
// The program's pictures, drawn as pixel art in code: toolbar glyphs (on a
// fuchsia background, which the buttons leave out), the about box picture and
// the application icon (16 colours each).

#include <QIcon>
#include <QImage>

namespace pictures {

QImage openGlyph();       // yellow folder, 16 x 13
QImage saveGlyph();       // green disc, 15 x 15
QImage importGlyph();     // red folder, 16 x 13
QImage exportGlyph();     // red disc, 15 x 15
QImage fontmakerGlyph();  // orange triangle, 20 x 16
QImage aboutGlyph();      // sheet of paper with a green exclamation mark, 16 x 16

QImage aboutPicture();  // cog wheel in flames, 32 x 32, 16 colours
QImage appIcon16();     // 16 x 16, 16 colours
QImage appIcon32();     // 32 x 32, 16 colours
QIcon appIcon();        // both sizes, fuchsia left out

// A copy in which the fuchsia background is fully transparent.
QImage withoutBackground(const QImage& image);

}  // namespace pictures
