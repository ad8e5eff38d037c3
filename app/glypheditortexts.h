// The texts of the glyph editor window and its docks, the accent composer
// among them: the program's own words, odd spelling included, shown as they
// stand.
#pragma once

#include <QString>
#include <QStringList>

namespace texts {

// The glyph editor window.
namespace editor {
inline const QString kCaption = QStringLiteral("glyph editor");
inline const QString kOpenFromStrip = QStringLiteral("edit glyphs ...");
// Menus.
inline const QString kFileMenu = QStringLiteral("&file");
// An ampersand marks the letter that opens a menu together with Alt. The letters f, e, v, t, i and
// o are taken by these titles, so a further menu needs another one, or Alt with that letter no
// longer opens a single menu directly.
inline const QString kEditMenu = QStringLiteral("&edit");
inline const QString kViewMenu = QStringLiteral("&view");
inline const QString kToolsMenu = QStringLiteral("&tools");
inline const QString kGlyphMenu = QStringLiteral("&image");
// The o is marked and not the f, because "&file" already has the f.
inline const QString kFontMenu = QStringLiteral("f&ont");
inline const QString kSaveFont = QStringLiteral("save font ...");
inline const QString kClose = QStringLiteral("close");
inline const QString kUndo = QStringLiteral("undo");
inline const QString kRedo = QStringLiteral("redo");
inline const QString kCopy = QStringLiteral("copy image");
inline const QString kPaste = QStringLiteral("paste image");
inline const QString kCut = QStringLiteral("cut image");
inline const QString kSelectAll = QStringLiteral("select all");
inline const QString kDeselect = QStringLiteral("drop selection");
inline const QString kPlace = QStringLiteral("lay down the paste");
inline const QString kClearSelection = QStringLiteral("clear selection");
// The order is left, right, up, down. kNudgesFar and composer::kNudges keep to it as well, so one
// index means the same direction in all three lists; reorder them together or not at all.
inline const QStringList kNudges = {QStringLiteral("move selection left"), QStringLiteral("move selection right"),
                                    QStringLiteral("move selection up"), QStringLiteral("move selection down")};
// The distance of 4 is part of the words, so it has to change together with the step the moves
// really make.
inline const QStringList kNudgesFar = {QStringLiteral("move selection 4 left"),
                                       QStringLiteral("move selection 4 right"), QStringLiteral("move selection 4 up"),
                                       QStringLiteral("move selection 4 down")};
inline const QString kZoomIn = QStringLiteral("zoom in");
inline const QString kZoomOut = QStringLiteral("zoom out");
// Tools.
inline const QString kPencil = QStringLiteral("pencil");
inline const QString kEyedropper = QStringLiteral("eyedropper");
inline const QString kFloodFill = QStringLiteral("fill");
inline const QString kRectangle = QStringLiteral("rectangle");
inline const QString kSelect = QStringLiteral("select");
inline const QString kPencilHint =
    QStringLiteral("pencil : left button draws the primary color, right button the secondary");
// The hint promises Alt+click for all tools, so it has to be reworded if a tool gives Alt+click
// another meaning.
inline const QString kEyedropperHint = QStringLiteral(
    "eyedropper : left button picks the primary color, right button the secondary (or Alt+click with any tool)");
inline const QString kFloodFillHint = QStringLiteral("fill : fills the touching pixels of one color inside the image");
inline const QString kRectangleHint = QStringLiteral("rectangle : drag to fill a rectangle inside the image");
inline const QString kSelectHint = QStringLiteral(
    "select : drag to select a rectangle of the image, drag the selection to move its pixels, click to drop it");
// Image operations.
inline const QString kWiderLeft = QStringLiteral("wider at left");
inline const QString kWiderRight = QStringLiteral("wider at right");
inline const QString kNarrowerLeft = QStringLiteral("narrower at left");
inline const QString kNarrowerRight = QStringLiteral("narrower at right");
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
inline const QString kFlipHorizontally = QStringLiteral("flip horizontally");
inline const QString kFlipVertically = QStringLiteral("flip vertically");
inline const QString kEffects = QStringLiteral("outline, shadow, recolour ...");
// The effects dialog.
inline const QString kEffectsCaption = QStringLiteral("outline, shadow, recolour");
// The scopes run from the narrowest to the widest. Inserting one in the middle shifts the index of
// those after it.
inline const QStringList kEffectsScopes = {QStringLiteral("the current image"), QStringLiteral("the selected images"),
                                           QStringLiteral("the whole font")};
inline const QString kEffectsOn = QStringLiteral("on : ");
inline const QString kOutline = QStringLiteral("outline in color");
inline const QString kOutlineWidth = QStringLiteral("pixels wide");
inline const QString kShadow = QStringLiteral("shadow in color");
inline const QString kShadowOffset = QStringLiteral("moved right, down");
// A=B,C=D here and 1=2,3=4 in badRecolourText show the same form, pairs joined by commas. A change
// to the form has to reach both texts.
inline const QString kRecolour = QStringLiteral("recolour A=B,C=D : ");
inline const QString kEffectsHint = QStringLiteral(
    "ink is every pixel but the paper (the commonest color) ; the images grow by what outline and shadow need");
// Qt does not look for place markers inside the text an arg call has just inserted, and there is
// no second call here. A typed "5%1" therefore comes out unchanged between the quotes.
inline QString badRecolourText(const QString& text) {
  return QStringLiteral("\"%1\" is not a list of color pairs such as 1=2,3=4 ! nothing was changed.").arg(text);
}
// Font operations.
inline const QString kAddTop = QStringLiteral("add row at top");
inline const QString kAddBottom = QStringLiteral("add row at bottom");
inline const QString kRemoveTop = QStringLiteral("remove row at top");
inline const QString kRemoveBottom = QStringLiteral("remove row at bottom");
// Undo steps are named by what they did.
inline const QString kStroke = QStringLiteral("pencil");
inline const QString kMoveSelection = QStringLiteral("move selection");
// A picture pasted from another program.
inline QString pasteTooLarge(int width, int height, int maxWidth, int maxHeight) {
  // Each arg call fills the lowest numbered marker still left, so the calls must keep the order of
  // the markers. With 300, 40, 128 and 32 the text says "300 x 40 pixels, larger than an image can
  // be (128 x 32)".
  return QStringLiteral(
             "the picture to paste is %1 x %2 pixels, larger than an image can be (%3 x %4) ! nothing was pasted.")
      .arg(width)
      .arg(height)
      .arg(maxWidth)
      .arg(maxHeight);
}
inline const QString kPasteNearest = QStringLiteral("paste it with the nearest colors of the palette instead ?");
inline const QString kNearestAnswer = QStringLiteral("nearest colors");
// The glyph list and the palette.
inline const QString kImagesDock = QStringLiteral("images");
inline const QString kPaletteDock = QStringLiteral("palette");
// GlyphListModel takes its column count from the size of this list and its headings from the
// positions, so the order must match the model's column constants. A fifth string would add a
// column whose cells stay blank until GlyphListModel::data handles it.
inline const QStringList kListColumns = {QStringLiteral("number"), QStringLiteral("code"), QStringLiteral("character"),
                                         QStringLiteral("width")};
inline const QString kPrimary = QStringLiteral("primary : ");
inline const QString kSecondary = QStringLiteral("secondary : ");
// The number goes in before the color text, so no later arg call searches that text for markers.
// The palette grid shows the result as the tooltip of a cell.
inline QString entryText(int entry, const QString& rgb) { return QStringLiteral("%1 (%2)").arg(entry).arg(rgb); }
// The editor closed by itself: the font it showed went away, for this reason.
inline QString closedText(const QString& reason) {
  return QStringLiteral("the glyph editor was closed : %1").arg(reason);
}
// A marker ends after its digits, so the x stays as a letter: zoom 8 gives "zoom 8x".
inline QString zoomText(int zoom) { return QStringLiteral("zoom %1x").arg(zoom); }
// Five int parameters stand in a row, so the compiler does not notice two of them swapped. The
// color is written as in entryText, the entry and then its value in brackets.
inline QString pointText(int glyph, int code, int x, int y, int entry, const QString& rgb) {
  return QStringLiteral("image %1 (code %2)   x %3 y %4   color %5 (%6)")
      .arg(glyph)
      .arg(code)
      .arg(x)
      .arg(y)
      .arg(entry)
      .arg(rgb);
}
// Characters and the code page.
inline QString characterName(const QString& character, const QString& codePoint) {
  // Equal texts are shown once, so that the name is not doubled: "é" with "U+00E9" gives "é
  // (U+00E9)", while "U+0007" given twice gives just "U+0007". The arg call with two texts fills
  // both markers in one pass, so the first text is not searched for the second marker.
  return character == codePoint ? codePoint : QStringLiteral("%1 (%2)").arg(character, codePoint);
}
inline const QString kCodePage = QStringLiteral("code page : ");
inline const QString kCodePageHint =
    QStringLiteral("the code page of the game's text: which character each image stands for");
inline const QString kFind = QStringLiteral("find : ");
inline const QString kFindAction = QStringLiteral("find a character");
inline const QString kFindHint = QStringLiteral("type a character: its image becomes the current one");
// The image number comes before the code, and both are shown as given. Neither is worked out from
// the other, so the caller must pass a matching pair.
inline QString foundGlyph(const QString& name, int glyph, int code) {
  return QStringLiteral("%1 : image %2, code %3").arg(name).arg(glyph).arg(code);
}
// An image of width 0 has a number and a code but no columns to look at, so the find result says
// so. The parameters are in the order of foundGlyph.
inline QString foundEmptyGlyph(const QString& name, int glyph, int code) {
  return QStringLiteral("%1 : image %2, code %3, is empty (width 0)").arg(name).arg(glyph).arg(code);
}
// The code page comes as text here, while composer::noCharacter takes it as a number.
inline QString notInCodePage(const QString& name, const QString& codePage) {
  return QStringLiteral("no image for %1 : it is not in code page %2").arg(name, codePage);
}
// The font menu's re-encoding.
inline const QString kReencodeTo = QStringLiteral("re-encode to ...");
inline QString reencodeStep(const QString& target) { return QStringLiteral("re-encode to %1").arg(target); }
// `dropped`: the dropped glyphs' characters; `unnamed`: the dropped glyphs
// that stood for no character, as "0-31, 35"; `empty`: the characters of the
// bytes left empty.
inline QString reencoded(const QString& target, const QStringList& dropped, int unnamedCount, const QString& unnamed,
                         const QStringList& empty) {
  // The report grows by whole lines, each starting with "\r". For target "X" with é and ß dropped,
  // nothing unnamed and nothing left empty, the lines are "the glyphs moved to X.", "dropped,
  // their characters not there (2): é ß" and "no byte left empty."
  QString text = QStringLiteral("the glyphs moved to %1.").arg(target);
  // Said only when both kinds of drop are absent; otherwise one or both of the next two lines take
  // its place.
  if (dropped.isEmpty() && unnamedCount == 0) text += QStringLiteral("\rnone dropped.");
  // The count is filled in before the joined characters, so a percent sign among the dropped ones
  // is not searched for a marker.
  if (!dropped.isEmpty())
    text +=
        QStringLiteral("\rdropped, their characters not there (%1): %2").arg(dropped.size()).arg(dropped.join(u' '));
  // The count decides, not the text: a caller that passes a count above zero must pass the image
  // numbers too, or the line breaks off after "images".
  if (unnamedCount > 0)
    text += QStringLiteral("\rdropped, standing for no character (%1): images %2").arg(unnamedCount).arg(unnamed);
  // Unlike the drops, this part adds a line in both cases, so the report ends with a word on the
  // empty bytes even when there are none.
  text +=
      empty.isEmpty()
          ? QStringLiteral("\rno byte left empty.")
          : QStringLiteral("\rleft empty, for the composer to fill (%1): %2").arg(empty.size()).arg(empty.join(u' '));
  return text;
}
// The same form as notInCodePage, with a map named in place of the code page.
inline QString notInMap(const QString& name, const QString& map) {
  return QStringLiteral("no image for %1 : it is not in the map %2").arg(name, map);
}
// The code comes before the image number here, the other way round from foundGlyph, and the
// compiler cannot tell the two ints apart. Images are numbered from 0 in the glyph list, so in a
// font of 224 images the last is 223 and number 224 is already past it.
inline QString pastLastGlyph(const QString& name, int code, int glyph, int count) {
  return QStringLiteral("no image for %1 : it is code %2, image %3, and the font has %4 images")
      .arg(name)
      .arg(code)
      .arg(glyph)
      .arg(count);
}
// By kSpaceHint the columns of a space are a setting of the preview and not an image, which is why
// this reason differs from a character missing in the code page.
inline QString spaceIsNoGlyph(const QString& name) {
  return QStringLiteral("no image for %1 : a space is drawn as empty columns").arg(name);
}
inline QString controlIsNoGlyph(const QString& name) {
  return QStringLiteral("no image for %1 : a control character, not drawn").arg(name);
}
// The text preview.
inline const QString kPreviewDock = QStringLiteral("text preview");
inline const QString kPreviewText = QStringLiteral("text : ");
inline const QString kPreviewPlaceholder = QStringLiteral("type or paste a text to see it in the font");
inline const QString kSpace = QStringLiteral("space : ");
inline const QString kSpaceHint = QStringLiteral("columns of a space (the width of the font's i unless chosen)");
inline const QString kGround = QStringLiteral("ground : ");
inline const QString kGroundPaper = QStringLiteral("paper");
// Paper means the same here as in kEffectsHint, the commonest entry. If that rule changes, both
// texts have to follow.
inline const QString kGroundHint =
    QStringLiteral("the palette entry of spaces (the font's paper, its commonest entry, unless chosen)");
inline const QString kNotShown = QStringLiteral("not shown : ");
inline const QString kAllShown = QStringLiteral("every character is shown");
inline QString missingItem(const QString& name, const QString& why) { return QStringLiteral("%1 : %2").arg(name, why); }
// The coverage check of a text file.
inline const QString kCoverageDock = QStringLiteral("coverage");
inline const QString kCheckText = QStringLiteral("check a text file ...");
inline const QString kCheckTextHint = QStringLiteral("which characters of a UTF-8 text file the font cannot show");
// A label and a pattern with a bar between them, here the same words twice.
inline const QString kTextFilter = QStringLiteral("*.txt|*.txt");
// The position of a heading is its column, so the headings and the cells under them have to be
// reordered together.
inline const QStringList kCoverageColumns = {QStringLiteral("character"), QStringLiteral("code point"),
                                             QStringLiteral("count"), QStringLiteral("why")};
inline const QString kNoTextChecked = QStringLiteral("no text checked yet");
// Zero, one and more each have their own wording, so that the singular reads right: 0 gives "the
// font shows every character", 1 gives "1 character" and 5 gives "5 characters".
inline QString coverageSummary(const QString& file, std::size_t missing) {
  return missing == 0   ? QStringLiteral("%1 : the font shows every character").arg(file)
         : missing == 1 ? QStringLiteral("%1 : 1 character the font cannot show").arg(file)
                        : QStringLiteral("%1 : %2 characters the font cannot show").arg(file).arg(missing);
}
// The width of a new image.
inline const QString kNewWidthCaption = QStringLiteral("new image");
inline const QString kNewWidth = QStringLiteral("width of the new image : ");
inline const QString kOk = QStringLiteral("OK");
inline const QString kCancel = QStringLiteral("cancel");
// Edits not saved yet, when the converter is about to close or to load another font.
inline const QString kUnsaved =
    QStringLiteral("the images were edited and the font is not saved yet ! save it first ?");
// kUnsaved reads like a yes or no question but has three answers, since staying is neither saving
// nor discarding.
inline const QString kSaveAnswer = QStringLiteral("save");
inline const QString kDiscardAnswer = QStringLiteral("discard");
inline const QString kStayAnswer = QStringLiteral("stay");
}  // namespace editor

// The glyph editor's accent composer.
namespace composer {
// Some names of the editor namespace return here with other values, kCaption and kNudges among
// them. Qualify them: a using directive for both namespaces makes such a name ambiguous.
inline const QString kCaption = QStringLiteral("accent composer");
inline const QString kOpen = QStringLiteral("compose accents ...");
inline const QString kOpenHint =
    QStringLiteral("build the image's accented letter from the font's own letter and a mark of another image");
inline const QString kTextHint = QStringLiteral("a text (UTF-8) whose missing letters are composed one after another");
inline const QString kComposeAll = QStringLiteral("compose all missing from this text");
inline const QString kTake = QStringLiteral("take");
inline const QString kSkip = QStringLiteral("skip");
inline const QString kMarkFrom = QStringLiteral("mark from : ");
inline const QString kMyMark = QStringLiteral("my mark");
inline const QString kUseMyMark = QStringLiteral("use my mark");
// The letters Š, Č and Ž here and the arrows in kNudges stand in the source as they are, so the
// compiler must read this file as UTF-8 or they come out garbled.
inline const QString kUseMyMarkHint = QStringLiteral(
    "keep the ink of the current image as your mark of this letter's kind (a caron for Š, Č and Ž) for this "
    "run, and compose with it");
inline const QString kAddRowsTop = QStringLiteral("add rows at the top");
inline const QString kAddRowsBottom = QStringLiteral("add rows at the bottom");
// Left, right, up, down, the order of editor::kNudges.
inline const QStringList kNudges = {QStringLiteral("←"), QStringLiteral("→"), QStringLiteral("↑"), QStringLiteral("↓")};
inline const QString kNudgeHint = QStringLiteral("move the mark one pixel (or the arrow keys on the picture)");
inline const QString kNothing =
    QStringLiteral("pick an image and compose accents, or type a text and compose all missing from it");
inline const QString kDone = QStringLiteral("nothing more to compose");
inline const QString kNotComposed = QStringLiteral("not composed :");
inline const QString kReplaces = QStringLiteral("take replaces the pixels this image has");
// Three refusals of the user's own mark are kept apart: an image without ink, no letter proposed
// (kNothingProposed) and a character that has no mark (noKindOfMark). Each one names the step to
// take before trying again.
inline const QString kNoInk =
    QStringLiteral("the current image has no ink to take as your mark ! draw the mark in an image first, then use it.");
inline const QString kNothingProposed = QStringLiteral(
    "nothing is proposed, so your mark has no letter to be kept for ! pick the image of a letter with a mark, or "
    "compose all missing from a text, then use your mark.");
inline QString noKindOfMark(const QString& character) {
  return QStringLiteral(
             "%1 is not a letter with a mark, so your mark has no kind of mark to be kept for ! pick the "
             "image of a letter with a mark, then use your mark.")
      .arg(character);
}
// The first arg call fills %1 and %2 with the two texts at once, and the numbers then fill %3 and
// %4. This is not the characterText that GlyphListModel::data calls, which takes a single
// argument.
inline QString characterText(const QString& character, const QString& code, int glyph, int byte) {
  return QStringLiteral("%1   %2   image %3 (code %4)").arg(character, code).arg(glyph).arg(byte);
}
// With "e" and "acute" the result is "= e + acute".
inline QString partsText(const QString& base, const QString& mark) {
  return QStringLiteral("= %1 + %2").arg(base, mark);
}
// The article is already in the text, so the mark's name is passed without one: "caron" and "Š"
// give "the caron of Š". The same holds for myMarkText.
inline QString fromText(const QString& mark, const QString& letter) {
  return QStringLiteral("the %1 of %2").arg(mark, letter);
}
inline QString myMarkText(const QString& mark) { return QStringLiteral("your mark as the %1").arg(mark); }
// A negative offset keeps its sign: -1 and 2 give "offset -1, 2".
inline QString offsetText(int x, int y) { return QStringLiteral("offset %1, %2").arg(x).arg(y); }
// For a code page known by its number; noCharacterInMap is the same message for a map known by its
// name.
inline QString noCharacter(int glyph, int codePage) {
  return QStringLiteral("image %1 stands for no character in code page %2").arg(glyph).arg(codePage);
}
inline QString noCharacterInMap(int glyph, const QString& map) {
  return QStringLiteral("image %1 stands for no character in the map %2").arg(glyph).arg(map);
}
// The letters arrive as one string, so the caller has to put in what separates them.
inline QString nextText(const QString& letters) { return QStringLiteral("next : %1").arg(letters); }
inline QString notComposedItem(const QString& character, const QString& why) {
  return QStringLiteral("%1   %2").arg(character, why);
}
// Undo steps.
inline QString composeStep(const QString& character) { return QStringLiteral("compose %1").arg(character); }
}  // namespace composer

}  // namespace texts
