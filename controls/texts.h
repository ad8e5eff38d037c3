// Every text the windows and the controls show the user, in one place; the
// core's messages are in core/messages.h. They are the program's own words,
// odd spelling included, and are shown as they stand.
#pragma once

#include <QString>
#include <QStringList>

#include "letterkiln/version.h"

namespace texts {

inline const QString kTitle = QStringLiteral("Letterkiln");

// File dialogs: one filter entry, described and matched by the same mask.
inline const QString kFonFilter = QStringLiteral("*.fon|*.fon");
inline const QString kBmpFilter = QStringLiteral("*.bmp|*.bmp");
// The strip's pictures: the BMP first and the default, then the palette PNG.
inline const QString kStripFilter = QStringLiteral("*.bmp|*.bmp|*.png|*.png");
inline const QString kPaletteFilter = QStringLiteral("*.gpl|*.gpl|*.pal|*.pal|*.act|*.act");

// The converter window.
namespace converter {
inline const QString kOpen = QStringLiteral("open");
inline const QString kOpenHint = QStringLiteral("open font");
inline const QString kSave = QStringLiteral("save");
inline const QString kSaveHint = QStringLiteral("save font");
inline const QString kImport = QStringLiteral("import");
inline const QString kImportHint = QStringLiteral("open bitmap");
inline const QString kExport = QStringLiteral("export");
inline const QString kExportHint = QStringLiteral("save bitmap");
inline const QString kFontMaker = QStringLiteral("font maker");
inline const QString kFontMakerHint = QStringLiteral("Font maker");
inline const QString kAbout = QStringLiteral("about");
inline const QString kPalette = QStringLiteral("palette : ");
inline const QString kWidthData = QStringLiteral("width data");
inline const QString kScanColour = QStringLiteral("scan color : ");
inline const QString kStartColour = QStringLiteral("255,255,255");
inline const QString kSaving = QStringLiteral("saving, pease wait ...");
inline const QString kImportIntoPalette = QStringLiteral("import into font palette...");
inline const QString kSavePalette = QStringLiteral("save palette...");
// The last line of a width list that a scan could not keep whole.
inline QString moreWidths(std::size_t count) { return QStringLiteral("... %1 more").arg(count); }
}  // namespace converter

// The about box.
namespace about {
inline const QString kCaption = QStringLiteral("about");
inline const QString kOk = QStringLiteral("OK");
inline const QStringList kLines = {
    QStringLiteral("Letterkiln"),
    // The program's version, beside the year: line 1 stays the program's name.
    QStringLiteral("Letterkiln " LETTERKILN_VERSION ", 2026 "),
    QStringLiteral("made by the Letterkiln developers "),
    QStringLiteral(" "),
    QStringLiteral("thanks to those who first worked out and described "),
    QStringLiteral("the layout of the GTA .fon files "),
    QStringLiteral(" "),
    QStringLiteral("open a .fon file, export it as an 8-bit bitmap, "),
    QStringLiteral("edit it in a paint program that keeps 256 colours, "),
    QStringLiteral("import it again and save it as a new font "),
    QStringLiteral(" "),
    QStringLiteral("usage : "),
    QStringLiteral("this program is free for non-commercial use "),
    QStringLiteral("you use it at your own risk "),
    QStringLiteral("if you don't agree with this, delete it "),
};
}  // namespace about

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
inline const QString kToConverter = QStringLiteral("to converter");
inline const QString kToConverterHint =
    QStringLiteral("the strip in the converter's palette, as a font in the converter");
inline const QString kNothingToHand =
    QStringLiteral("there is nothing to give to the converter yet, click make font! first !");
}  // namespace fontmaker

// The exception reporter and the application object.
namespace reporter {
inline const QString kReported = QStringLiteral(" reported Error : ");
inline const QString kClose = QStringLiteral("close");
inline const QString kTerminate = QStringLiteral("terminate program");
inline const QString kOutOfMemory = QStringLiteral("Out of memory");
inline const QString kUnknownError = QStringLiteral("unknown error");
}  // namespace reporter

}  // namespace texts
