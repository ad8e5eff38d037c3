// The texts of the font maker window, the program's own words, odd spelling
// included, shown as they stand.
#pragma once

#include <QString>
#include <QStringList>

namespace texts {

// The save dialog's filter entry, described and matched by the same mask.
inline const QString kBmpFilter = QStringLiteral("*.bmp|*.bmp");

// The font maker window.
namespace fontmaker {
inline const QString kCaption = QStringLiteral("Font to image");
inline const QString kNoFont = QStringLiteral("no font");
inline const QString kStartSize = QStringLiteral("12");
inline const QString kBold = QStringLiteral("B");
inline const QString kUnderline = QStringLiteral("U");
inline const QString kMakeFont = QStringLiteral("make font!");
inline const QString kSave = QStringLiteral("save...");
inline const QString kNothingToSave = QStringLiteral("there is nothing to save yet, click make font! first !");
// The choices of how the strip is drawn, and the hand-over to the converter.
inline const QString kSmooth = QStringLiteral("smooth");
inline const QString kSmoothHint = QStringLiteral("smooth edges; off: only ink and paper colors");
inline const QString kInk = QStringLiteral("ink");
inline const QString kPaper = QStringLiteral("paper");
inline const QString kGradient = QStringLiteral("gradient to");
inline const QString kGradientHint = QStringLiteral("ink from its colour at the top to this one at the bottom");
inline const QString kOutline = QStringLiteral("outline");
inline const QString kOutlineHint = QStringLiteral("an outline around the ink, in this colour");
inline const QStringList kOutlineWidths = {QStringLiteral("1 px"), QStringLiteral("2 px")};
inline const QString kShadow = QStringLiteral("shadow");
inline const QString kShadowHint = QStringLiteral("a drop shadow under the ink, in this colour");
inline const QString kShadowAt = QStringLiteral("at");
inline const QString kShadowOffsetHint = QStringLiteral("the shadow's offset, right,down");
inline const QString kColourHint = QStringLiteral("color as red,green,blue from 0 to 255");
inline const QString kStartInk = QStringLiteral("0,0,0");
inline const QString kStartPaper = QStringLiteral("255,255,255");
inline const QString kStartGradient = QStringLiteral("0,0,255");
inline const QString kStartOutline = QStringLiteral("128,128,128");
inline const QString kStartShadow = QStringLiteral("192,192,192");
inline const QString kStartShadowOffset = QStringLiteral("1,1");
inline const QString kCodePageHint =
    QStringLiteral("the code page: which character each code from 33 to 255 stands for");
inline const QString kToConverter = QStringLiteral("to converter");
inline const QString kToConverterHint =
    QStringLiteral("the strip in the converter's palette, as a font in the converter");
// A pixel font in place of the face.
inline const QString kBitmapFont = QStringLiteral("bitmap font ...");
inline const QString kBitmapFontHint =
    QStringLiteral("draw the glyphs of a PSF or BDF pixel font file; picking a face, a size, B or U goes back to it");
inline const QString kBitmapFontFilter = QStringLiteral("PSF and BDF fonts|*.psf *.psf.gz *.bdf *.bdf.gz|all files|*");
// The folder the first choice starts in, where the system keeps its console fonts.
inline const QString kConsoleFonts = QStringLiteral("/usr/share/consolefonts");
// After "make font!": the characters the pixel font has no glyph for, each an empty glyph.
inline const QString kNotInBitmapFont = QStringLiteral("the bitmap font has no glyph for %1, its image is empty");
inline const QString kNoneInBitmapFont = QStringLiteral("the bitmap font has no glyph for %1, their images are empty");
inline const QString kNothingToHand =
    QStringLiteral("there is nothing to give to the converter yet, click make font! first !");
}  // namespace fontmaker

}  // namespace texts
