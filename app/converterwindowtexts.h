// The texts of the converter window, the program's own words, odd spelling
// included, shown as they stand.
#pragma once

#include <QString>

namespace texts {

// File dialogs: one filter entry, described and matched by the same mask.
inline const QString kFonFilter = QStringLiteral("*.fon|*.fon");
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
// At start-up, for a copy of unsaved edits that a program left behind.
inline QString recoveryQuestion(const QString& file, const QString& made) {
  return QStringLiteral(
             "A recovery copy of unsaved edits was found.\rFile: %1\rMade: %2\r\r"
             "Restore it (as an unsaved font), keep it for later, or delete it?")
      .arg(file, made);
}
inline const QString kNoFile = QStringLiteral("(a font not saved to a file)");
inline const QString kRestoreAnswer = QStringLiteral("Restore");
inline const QString kKeepAnswer = QStringLiteral("Keep for later");
inline const QString kDeleteAnswer = QStringLiteral("Delete");
inline const QString kRecoveryUnreadable = QStringLiteral("The recovery copy could not be read; it is kept.");
// The open button's context menu when no font opened or saved before is there.
inline const QString kNoRecentFonts = QStringLiteral("no recent fonts");
// The tip over the strip: the glyph under the mouse, its character and the
// palette entry there.
inline const QString kNoCharacter = QStringLiteral("no character");
inline QString glyphHint(int glyph, const QString& character, int entry) {
  return QStringLiteral("image %1 : %2\ncolor %3").arg(glyph).arg(character).arg(entry);
}
inline QString separatorHint(int glyph, int entry) {
  return QStringLiteral("separator after image %1\ncolor %2").arg(glyph).arg(entry);
}
inline QString colourHint(int entry) { return QStringLiteral("color %1").arg(entry); }
// The last line of a width list that a scan could not keep whole.
inline QString moreWidths(std::size_t count) { return QStringLiteral("... %1 more").arg(count); }
}  // namespace converter

}  // namespace texts
