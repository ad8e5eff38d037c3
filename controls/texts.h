// Every text the windows and the controls show the user, in one place; the
// core's messages are in core/messages.h. They are the program's own words,
// odd spelling included, and are shown as they stand.
#pragma once

#include <QString>
#include <QStringList>

#include "letterkiln/version.h"

namespace texts {

// The fallback of applicationTitle, used when there is no application object or its title is
// empty. It then captions the message boxes and begins the headline of the error dialog.
inline const QString kTitle = QStringLiteral("Letterkiln");

// File dialogs: one filter entry, described and matched by the same mask.
inline const QString kFonFilter = QStringLiteral("*.fon|*.fon");
inline const QString kBmpFilter = QStringLiteral("*.bmp|*.bmp");
// The strip's pictures: the BMP first and the default, then the palette PNG.
inline const QString kStripFilter = QStringLiteral("*.bmp|*.bmp|*.png|*.png");
// Three entries, counted in pairs: saveFileName reports 0 for gpl, 1 for pal and 2 for act through
// chosenEntry. Code that picks a format by that number depends on this order.
inline const QString kPaletteFilter = QStringLiteral("*.gpl|*.gpl|*.pal|*.pal|*.act|*.act");

// The converter window.
namespace converter {
// Names such as kOpen, kSave, kCaption and kClose recur in the namespaces below with texts of
// their own, so write them with their namespace. Opening two of these namespaces in one scope
// makes the shared names ambiguous.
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
// The space after the colon is part of the label and keeps a value that follows it apart.
inline const QString kPalette = QStringLiteral("palette : ");
inline const QString kWidthData = QStringLiteral("width data");
inline const QString kScanColour = QStringLiteral("scan color : ");
// White, written as red,green,blue in decimal, the same form that fontmaker::kColourHint describes
// to the user.
inline const QString kStartColour = QStringLiteral("255,255,255");
inline const QString kSaving = QStringLiteral("saving, pease wait ...");
inline const QString kImportIntoPalette = QStringLiteral("import into font palette...");
inline const QString kSavePalette = QStringLiteral("save palette...");
// The tip over the strip: the glyph under the mouse, its character and the
// palette entry there.
inline const QString kNoCharacter = QStringLiteral("no character");
// The line feed splits the tip in two: glyph 33, character A and entry 5 give "image 33 : A" with
// "color 5" below it. The two numbers are both plain ints, so swapping them compiles and merely
// shows a wrong tip.
inline QString glyphHint(int glyph, const QString& character, int entry) {
  return QStringLiteral("image %1 : %2\ncolor %3").arg(glyph).arg(character).arg(entry);
}
// Differs from glyphHint in naming the image before the separator and no character: 33 and 0 give
// "separator after image 33" above "color 0".
inline QString separatorHint(int glyph, int entry) {
  return QStringLiteral("separator after image %1\ncolor %2").arg(glyph).arg(entry);
}
inline QString colourHint(int entry) { return QStringLiteral("color %1").arg(entry); }
// The last line of a width list that a scan could not keep whole.
inline QString moreWidths(std::size_t count) { return QStringLiteral("... %1 more").arg(count); }
}  // namespace converter

// The glyph editor window.
namespace editor {
inline const QString kCaption = QStringLiteral("glyph editor");
inline const QString kOpenFromStrip = QStringLiteral("edit glyphs ...");
// Menus.
inline const QString kFileMenu = QStringLiteral("&file");
// In a Qt menu title the ampersand marks the letter that opens the menu with Alt and is not itself
// shown, so this one reads "edit" and answers to Alt+E.
inline const QString kEditMenu = QStringLiteral("&edit");
inline const QString kViewMenu = QStringLiteral("&view");
inline const QString kToolsMenu = QStringLiteral("&tools");
inline const QString kGlyphMenu = QStringLiteral("&image");
// The mark sits on the o because f already belongs to the file menu. The six menus use f, e, v, t,
// i and o; a new or renamed menu needs a letter outside that set, or the key no longer opens one
// menu directly.
inline const QString kFontMenu = QStringLiteral("f&ont");
inline const QString kSaveFont = QStringLiteral("save font ...");
inline const QString kClose = QStringLiteral("close");
inline const QString kUndo = QStringLiteral("undo");
inline const QString kRedo = QStringLiteral("redo");
inline const QString kCopy = QStringLiteral("copy image");
inline const QString kPaste = QStringLiteral("paste image");
inline const QString kZoomIn = QStringLiteral("zoom in");
inline const QString kZoomOut = QStringLiteral("zoom out");
// Tools.
inline const QString kPencil = QStringLiteral("pencil");
inline const QString kEyedropper = QStringLiteral("eyedropper");
inline const QString kFloodFill = QStringLiteral("fill");
inline const QString kRectangle = QStringLiteral("rectangle");
inline const QString kPencilHint = QStringLiteral("pencil : left button draws the primary color, right button the secondary");
// This tip describes two ways of picking a colour, by the tool itself and by Alt+click under
// another tool. If the mouse handling changes, the sentence has to change with it.
inline const QString kEyedropperHint = QStringLiteral("eyedropper : left button picks the primary color, right button the secondary (or Alt+click with any tool)");
inline const QString kFloodFillHint = QStringLiteral("fill : fills the touching pixels of one color inside the image");
inline const QString kRectangleHint = QStringLiteral("rectangle : drag to fill a rectangle inside the image");
// Image operations.
inline const QString kWiderLeft = QStringLiteral("wider at left");
inline const QString kWiderRight = QStringLiteral("wider at right");
inline const QString kNarrowerLeft = QStringLiteral("narrower at left");
inline const QString kNarrowerRight = QStringLiteral("narrower at right");
// Trailing dots are the usual menu sign that something is asked before the command acts;
// kDuplicate and kDelete go without them.
inline const QString kInsertBefore = QStringLiteral("insert before ...");
inline const QString kInsertAfter = QStringLiteral("insert after ...");
inline const QString kDuplicate = QStringLiteral("duplicate");
inline const QString kDelete = QStringLiteral("delete");
inline const QString kMoveLeft = QStringLiteral("move left");
inline const QString kMoveRight = QStringLiteral("move right");
inline const QString kShiftLeft = QStringLiteral("shift pixels left");
inline const QString kShiftRight = QStringLiteral("shift pixels right");
inline const QString kShiftUp = QStringLiteral("shift pixels up");
inline const QString kShiftDown = QStringLiteral("shift pixels down");
inline const QString kClear = QStringLiteral("clear");
// Font operations.
inline const QString kAddTop = QStringLiteral("add row at top");
inline const QString kAddBottom = QStringLiteral("add row at bottom");
inline const QString kRemoveTop = QStringLiteral("remove row at top");
inline const QString kRemoveBottom = QStringLiteral("remove row at bottom");
// Undo steps are named by what they did.
inline const QString kStroke = QStringLiteral("pencil");
// The glyph list and the palette.
inline const QString kImagesDock = QStringLiteral("images");
inline const QString kPaletteDock = QStringLiteral("palette");
// Headings are told apart by position alone: number is 0, code 1, character 2 and width 3. Moving
// one here does not move the cells that belong under it.
inline const QStringList kListColumns = {QStringLiteral("number"), QStringLiteral("code"), QStringLiteral("character"),
                                         QStringLiteral("width")};
inline const QString kPrimary = QStringLiteral("primary : ");
inline const QString kSecondary = QStringLiteral("secondary : ");
// Entry 5 with "255,0,0" gives "5 (255,0,0)". The colour arrives as finished text, so its form is
// settled by the caller.
inline QString entryText(int entry, const QString& rgb) { return QStringLiteral("%1 (%2)").arg(entry).arg(rgb); }
// The x directly after the marker is ordinary text: a zoom of 8 reads "zoom 8x".
inline QString zoomText(int zoom) { return QStringLiteral("zoom %1x").arg(zoom); }
// Five ints in a row, which the compiler cannot tell apart: image, code, x, y, entry. Passing 32,
// 65, 3, 4, 5 and "255,0,0" gives "image 32 (code 65)   x 3 y 4   color 5 (255,0,0)".
inline QString pointText(int glyph, int code, int x, int y, int entry, const QString& rgb) {
  return QStringLiteral("image %1 (code %2)   x %3 y %4   color %5 (%6)").arg(glyph).arg(code).arg(x).arg(y).arg(entry).arg(rgb);
}
// Characters and the code page.
inline QString characterName(const QString& character, const QString& codePoint) {
  // Equal arguments mean there is nothing to show but the code point, which then appears once
  // instead of twice: "A" and "U+0041" give "A (U+0041)", while "U+000A" passed twice gives
  // "U+000A". The two-argument form of arg fills both markers in one pass, so a percent sign in
  // the character is never read as a marker.
  return character == codePoint ? codePoint : QStringLiteral("%1 (%2)").arg(character, codePoint);
}
inline const QString kCodePage = QStringLiteral("code page : ");
inline const QString kCodePageHint = QStringLiteral("the code page of the game's text: which character each image stands for");
inline const QString kFind = QStringLiteral("find : ");
inline const QString kFindAction = QStringLiteral("find a character");
inline const QString kFindHint = QStringLiteral("type a character: its image becomes the current one");
// The name is ready-made text, such as characterName returns. Image comes before code here, while
// pastLastGlyph takes code before image; since both are ints, a mix-up compiles without a word.
inline QString foundGlyph(const QString& name, int glyph, int code) {
  return QStringLiteral("%1 : image %2, code %3").arg(name).arg(glyph).arg(code);
}
// Takes the same arguments in the same order as foundGlyph, so a caller can choose between the two
// by the image's width alone.
inline QString foundEmptyGlyph(const QString& name, int glyph, int code) {
  return QStringLiteral("%1 : image %2, code %3, is empty (width 0)").arg(name).arg(glyph).arg(code);
}
// The code page is text here, whereas composer::noCharacter takes it as a number.
inline QString notInCodePage(const QString& name, const QString& codePage) {
  return QStringLiteral("no image for %1 : it is not in code page %2").arg(name, codePage);
}
// The arguments run code, image, count, in the order the sentence uses them. For example 200, 167
// and 160 give "it is code 200, image 167, and the font has 160 images".
inline QString pastLastGlyph(const QString& name, int code, int glyph, int count) {
  return QStringLiteral("no image for %1 : it is code %2, image %3, and the font has %4 images")
      .arg(name).arg(code).arg(glyph).arg(count);
}
// Like controlIsNoGlyph below, this explains a character that has no image by its nature, as
// opposed to one the code page or the font lacks.
inline QString spaceIsNoGlyph(const QString& name) { return QStringLiteral("no image for %1 : a space is drawn as empty columns").arg(name); }
inline QString controlIsNoGlyph(const QString& name) { return QStringLiteral("no image for %1 : a control character, not drawn").arg(name); }
// The text preview.
inline const QString kPreviewDock = QStringLiteral("text preview");
inline const QString kPreviewText = QStringLiteral("text : ");
inline const QString kPreviewPlaceholder = QStringLiteral("type or paste a text to see it in the font");
inline const QString kSpace = QStringLiteral("space : ");
inline const QString kSpaceHint = QStringLiteral("columns of a space (the width of the font's i unless chosen)");
inline const QString kNotShown = QStringLiteral("not shown : ");
inline const QString kAllShown = QStringLiteral("every character is shown");
// Puts the name in front of the reason, so the reason should not begin with the name again, as the
// sentences of notInCodePage and pastLastGlyph would.
inline QString missingItem(const QString& name, const QString& why) { return QStringLiteral("%1 : %2").arg(name, why); }
// The coverage check of a text file.
inline const QString kCoverageDock = QStringLiteral("coverage");
inline const QString kCheckText = QStringLiteral("check a text file ...");
inline const QString kCheckTextHint = QStringLiteral("which characters of a UTF-8 text file the font cannot show");
inline const QString kTextFilter = QStringLiteral("*.txt|*.txt");
// Four headings told apart by position, as in kListColumns: character 0, code point 1, count 2,
// why 3.
inline const QStringList kCoverageColumns = {QStringLiteral("character"), QStringLiteral("code point"),
                                             QStringLiteral("count"), QStringLiteral("why")};
inline const QString kNoTextChecked = QStringLiteral("no text checked yet");
// Zero gets a sentence of its own instead of a count of 0. For 12 the text is the file, then "12
// characters the font cannot show".
inline QString coverageSummary(const QString& file, std::size_t missing) {
  return missing == 0 ? QStringLiteral("%1 : the font shows every character").arg(file)
                      : QStringLiteral("%1 : %2 characters the font cannot show").arg(file).arg(missing);
}
// The width of a new image.
inline const QString kNewWidthCaption = QStringLiteral("new image");
inline const QString kNewWidth = QStringLiteral("width of the new image : ");
inline const QString kOk = QStringLiteral("OK");
inline const QString kCancel = QStringLiteral("cancel");
// Edits not saved yet, when the converter is about to close or to load another font.
inline const QString kUnsaved = QStringLiteral("the images were edited and the font is not saved yet ! save it first ?");
// If these three captions are handed to Dialogs::question, the answer is the position in the list
// passed, not the word, and the first caption becomes the default button. The caller's order
// therefore decides what Enter does; -1 stands for no button.
inline const QString kSaveAnswer = QStringLiteral("save");
inline const QString kDiscardAnswer = QStringLiteral("discard");
inline const QString kStayAnswer = QStringLiteral("stay");
}  // namespace editor

// The glyph editor's accent composer.
namespace composer {
inline const QString kCaption = QStringLiteral("accent composer");
inline const QString kOpen = QStringLiteral("compose accents ...");
inline const QString kOpenHint = QStringLiteral("build the image's accented letter from the font's own letter and a mark of another image");
inline const QString kTextHint = QStringLiteral("a text (UTF-8) whose missing letters are composed one after another");
inline const QString kComposeAll = QStringLiteral("compose all missing from this text");
inline const QString kTake = QStringLiteral("take");
inline const QString kSkip = QStringLiteral("skip");
inline const QString kMarkFrom = QStringLiteral("mark from : ");
inline const QString kMyMark = QStringLiteral("my mark");
inline const QString kUseMyMark = QStringLiteral("use my mark");
inline const QString kUseMyMarkHint = QStringLiteral("keep the ink of the current image as your mark for this run, and compose with it");
inline const QString kAddRowsTop = QStringLiteral("add rows at the top");
inline const QString kAddRowsBottom = QStringLiteral("add rows at the bottom");
// Left, right, up, down. Code that goes by position has to keep to this order, since the arrows
// themselves carry no offset.
inline const QStringList kNudges = {QStringLiteral("←"), QStringLiteral("→"), QStringLiteral("↑"), QStringLiteral("↓")};
inline const QString kNudgeHint = QStringLiteral("move the mark one pixel (or the arrow keys on the picture)");
inline const QString kNothing = QStringLiteral("pick an image and compose accents, or type a text and compose all missing from it");
inline const QString kDone = QStringLiteral("nothing more to compose");
inline const QString kNotComposed = QStringLiteral("not composed :");
inline const QString kReplaces = QStringLiteral("take replaces the pixels this image has");
inline const QString kNoInk = QStringLiteral("the current image has no ink to take as your mark ! draw the mark in an image first, then use it.");
// The character and its code are filled in together, then the two numbers: "é", "U+00E9", 200 and
// 233 give "é   U+00E9   image 200 (code 233)". The last number is the byte in the code page, not
// the code point, though here both are 233.
inline QString characterText(const QString& character, const QString& code, int glyph, int byte) {
  return QStringLiteral("%1   %2   image %3 (code %4)").arg(character, code).arg(glyph).arg(byte);
}
// The mark may itself be a phrase from fromText or myMarkText: "e" with the result of
// fromText("acute", "á") reads "= e + the acute of á".
inline QString partsText(const QString& base, const QString& mark) { return QStringLiteral("= %1 + %2").arg(base, mark); }
inline QString fromText(const QString& mark, const QString& letter) { return QStringLiteral("the %1 of %2").arg(mark, letter); }
inline QString myMarkText(const QString& mark) { return QStringLiteral("your mark as the %1").arg(mark); }
// Negative numbers keep their sign, so -1 and 2 read "offset -1, 2".
inline QString offsetText(int x, int y) { return QStringLiteral("offset %1, %2").arg(x).arg(y); }
// The number is written without digit grouping, so 1252 stays "1252" and does not become "1,252".
inline QString noCharacter(int glyph, int codePage) {
  return QStringLiteral("image %1 stands for no character in code page %2").arg(glyph).arg(codePage);
}
inline QString nextText(const QString& letters) { return QStringLiteral("next : %1").arg(letters); }
// Set apart by three spaces where editor::missingItem uses a colon; the character comes first in
// both.
inline QString notComposedItem(const QString& character, const QString& why) { return QStringLiteral("%1   %2").arg(character, why); }
// Undo steps.
inline QString composeStep(const QString& character) { return QStringLiteral("compose %1").arg(character); }
}  // namespace composer

// The about box.
namespace about {
inline const QString kCaption = QStringLiteral("about");
inline const QString kOk = QStringLiteral("OK");
// Each item is one line, and the items holding a single space are the blank lines between
// paragraphs. The name is written out again here, so changing kTitle leaves the about box as it
// is. The version is joined to the text around it at compile time, which works only while
// LETTERKILN_VERSION is a string literal.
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
// A number kept as text, like the colours and the offset below, so it has to be parsed before it
// can be used as a size.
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
// The position is one less than the width it names: entry 0 is 1 px and entry 1 is 2 px.
inline const QStringList kOutlineWidths = {QStringLiteral("1 px"), QStringLiteral("2 px")};
inline const QString kShadow = QStringLiteral("shadow");
inline const QString kShadowHint = QStringLiteral("a drop shadow under the ink, in this colour");
inline const QString kShadowAt = QStringLiteral("at");
inline const QString kShadowOffsetHint = QStringLiteral("the shadow's offset, right,down");
inline const QString kColourHint = QStringLiteral("color as red,green,blue from 0 to 255");
// The starting colours are all red,green,blue text in the range kColourHint states: black ink on
// white paper, a blue gradient end, a mid-grey outline and a lighter grey shadow.
inline const QString kStartInk = QStringLiteral("0,0,0");
inline const QString kStartPaper = QStringLiteral("255,255,255");
inline const QString kStartGradient = QStringLiteral("0,0,255");
inline const QString kStartOutline = QStringLiteral("128,128,128");
inline const QString kStartShadow = QStringLiteral("192,192,192");
// Two numbers, not three: right first, then down, as kShadowOffsetHint tells the user. "1,1" puts
// the shadow one pixel to the right and one below.
inline const QString kStartShadowOffset = QStringLiteral("1,1");
// Both ends count, which makes 223 codes. The space, code 32, lies just below the range, in
// keeping with editor::spaceIsNoGlyph.
inline const QString kCodePageHint = QStringLiteral("the code page: which character each code from 33 to 255 stands for");
inline const QString kToConverter = QStringLiteral("to converter");
inline const QString kToConverterHint =
    QStringLiteral("the strip in the converter's palette, as a font in the converter");
inline const QString kNothingToHand =
    QStringLiteral("there is nothing to give to the converter yet, click make font! first !");
}  // namespace fontmaker

// The exception reporter and the application object.
namespace reporter {
// ShowErrorDialog appends this straight to the application title, so the leading space is needed:
// "Letterkiln reported Error : ".
inline const QString kReported = QStringLiteral(" reported Error : ");
inline const QString kClose = QStringLiteral("close");
// The error dialog gives this button a fixed width of 110 pixels, against 79 for kClose. A longer
// caption may call for a new geometry there.
inline const QString kTerminate = QStringLiteral("terminate program");
inline const QString kOutOfMemory = QStringLiteral("Out of memory");
inline const QString kUnknownError = QStringLiteral("unknown error");
}  // namespace reporter

}  // namespace texts
