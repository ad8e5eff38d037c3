/*
 * Builds the sentences shown to the user. Fixed ones are constant pointers to literals; those that
 * carry numbers or names are functions that return a new string, keep no state and can be called
 * in any order. Nothing is checked here: a limit or a "nothing was changed" in a sentence is true
 * only if the caller has made it so. Many texts are fragments without a capital or full stop,
 * because another function puts a file, line or glyph and a colon before them, as inFile, badMap,
 * droppedGlyph and markInFile do.
 */
#include "core/messages.h"

#include <cstdio>

namespace lk::messages {

// A const pointer at namespace scope is private to its source file by default. The extern
// declaration in the included header is what lets other files link to it, so a new constant needs
// both.
const char* const noFileOpened = "no file opened !";

std::string statusCaption(int count, int height) {
  return "images : " + std::to_string(count) + " height : " + std::to_string(height) + " pixels";
}

std::string cannotOpen(const std::string& path) { return "Cannot open file " + path; }
std::string cannotCreate(const std::string& path) { return "Cannot create file " + path; }
const char* const bitmapNotValid = "Bitmap image is not valid";
const char* const outOfResources = "Out of system resources";

// The path comes before the failure because the file exists by then; the reason ends the sentence
// and should bring no lead-in of its own.
std::string savedBut(const std::string& path, const std::string& reason) {
  return "the font was saved as " + path + ", but it could not be opened again: " + reason;
}
const char* const outOfMemory = "Out of memory";

const char* const cannotWriteOutput = "Cannot write to standard output";
std::string unknownPaletteFormat(const std::string& name) {
  return name +
         " ends in no palette format, name it .gpl (GIMP), .pal (JASC-PAL) or .act (Adobe) ! nothing was written.";
}
std::string outputIsInput(const std::string& output) {
  return output + " is the file that is read, it would be overwritten ! nothing was written.";
}
const char* const commandMissing = "a command is needed";
std::string unknownCommand(const std::string& word) { return "unknown command " + word; }
// The first name follows a space and the later ones a comma, so {"info", "export"} gives
// "commands: info, export". An empty list still gives "commands:" and the line about --help.
std::string commandList(const std::vector<std::string>& names) {
  std::string text = "commands:";
  for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : " ") + names[i];
  return text + "\nRun with --help for more information.";
}
// An empty reason returns the message as it is, so that no colon is left hanging at its end.
std::string withReason(const std::string& message, const std::string& reason) {
  return reason.empty() ? message : message + ": " + reason;
}
std::string writtenButNoOutput(const std::string& path) {
  return "the file was written as " + path + ", but standard output cannot be written";
}
const char* const intoPaletteHint =
    "to take an image of any depth into a font's palette by its exact colours, add --into-palette FONT";
const char* const dashedTextHint = "a TEXT that begins with - goes after --: preview FONT -- TEXT OUT";
// The two sides are printed and not their product, so nothing is multiplied in int here, where a
// size past the limit might overflow.
std::string stripTooLarge(int width, int height, std::int64_t limit) {
  return "the strip would be " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
         std::to_string(limit) + " a strip may have; choose a smaller size";
}
std::string cannotStart(const std::string& program, const std::string& reason) {
  return "Cannot start " + program + ": " + reason;
}
std::string familyMissing(const std::string& asked, const std::string& drawnIn) {
  return "no font family " + asked + ", drawn in " + drawnIn;
}

// `count` is the number of all offending pixels, `first` only the ones to be named. `first` needs
// at least one entry, since the comma before the list is already written. Each Pixel's rgb is the
// bare numbers, such as "255,0,255", because the rgb( ) around them is added here.
std::string offPalette(std::size_t count, const std::vector<Pixel>& first) {
  std::string text = std::to_string(count) + (count == 1 ? " pixel has a color" : " pixels have colors") +
                     " that the font's palette does not have, ";
  // The lead-in is chosen for the first entry alone. With 7 pixels counted and 5 listed it is
  // "first at ", which tells the user that there are more; with 2 counted and 2 listed it is "at
  // ". Later entries get a comma.
  for (std::size_t i = 0; i < first.size(); ++i)
    text += (i                      ? ", "
             : count > first.size() ? "first at "
                                    : "at ") +
            std::to_string(first[i].x) + "," + std::to_string(first[i].y) + " rgb(" + first[i].rgb + ")";
  return text + " ! nothing was imported.";
}
const char* const noFontPalette = "there is no font palette yet to import into, open a font first !";

// Two carriage returns in a row leave an empty line before and after the first part. Do not pass
// this text as a printf format: the "% s" in "100 % same" would be read as a conversion.
const char* const noWidthData =
    "there is no width data for this font ! \r"
    "when you import image click on color you used to split different characters (usualy pink) \r"
    "then click scan color button and program will calculate widths for you :)\r"
    "this means you don't need to use 1000 different bitmaps becaue all bitmaps are in one !\r"
    "\r"
    "warning !\r"
    "color you want to use to separate bitmaps must be 100 % same as the one you selected \r"
    "if color you want to use is rgb(255,0,255) and selected color is rgb(255,1,255)\r"
    "then even if color is almost same program won't use it because it must be 100 % same !";
const char* const colourNotFound = "color not found !";
const char* const not8Bit =
    "what kind of joker are you ? did you realy think i won't notice that this is not 8-bit bitmap ?";
const char* const rawFromNot8Bit = "rawpixelcopy from error, not 8 bit image!";
const char* const rawToNot8Bit = "rawpixelcopy to error, not 8 bit image!";
const char* const nothingToExport = "there is no font to export yet, open a font first !";
const char* const emptyStrip = "this font has no pixels, there is nothing to export !";

std::string tooHigh(int height) {
  return "please note that max height is 255 pixels, and your image is " + std::to_string(height) + " pixels height.";
}
// No font holds more than 255 glyphs of 255 columns, each with its separator.
std::string tooWide(int width) {
  // 255 glyphs of 255 + 1 columns make 65280. The number is part of the literal, so a change of
  // the limit has to be made here as well.
  return "please note that max width is 65280 pixels, and your image is " + std::to_string(width) + " pixels wide.";
}
std::string tooManyGlyphs(std::size_t count) {
  return "the width data has " + std::to_string(count) +
         " entries, but a font can hold at most 255 images ! nothing was saved.";
}
// `glyph` counts from 0 and is shown from 1: glyph 0 is told as "entry 1".
std::string glyphTooWide(std::size_t glyph, int width) {
  return "entry " + std::to_string(glyph + 1) + " of the width data is " + std::to_string(width) +
         " pixels wide, but an image can be at most 255 pixels wide ! nothing was saved.";
}

// Takes the bare numbers of the colour, as "255,0,255"; the parentheses are added here. The
// wording says that the bitmap was saved, so it is a warning after a successful write and not a
// refusal.
std::string separatorInTopRow(const std::string& rgb) {
  return "the bitmap was saved, but every color of this palette is used in the top row of the images, so the "
         "separators are rgb(" +
         rgb +
         ") like some image pixels ! when you import this bitmap, images will be split "
         "where their top row has that color.";
}

const char* const nothingToEdit = "there is no font to edit yet, open a font first !";
// The same limit as in tooManyGlyphs, but with advice to scan again in place of the statement that
// nothing was saved.
std::string tooManyEntriesToEdit(std::size_t count) {
  return "the width data has " + std::to_string(count) +
         " entries, but a font can hold at most 255 images ! pick the separator color and scan again before you "
         "edit.";
}
const char* const widthsDoNotMatch =
    "the width data does not match the separators of the strip ! open the font again, or pick a separator and "
    "scan again before you edit.";
const char* const glyphLimit = "a font can hold at most 255 images, and this one has 255 ! nothing was changed.";
// `width` is what the edit would lead to, not the present width: widening a glyph of 255 columns
// by one reports 256. heightLimit takes its number in the same way.
std::string widthLimit(int width) {
  return "an image can be at most 255 pixels wide, and this one would be " + std::to_string(width) +
         " ! nothing was changed.";
}
std::string heightLimit(int height) {
  return "a font can be at most 255 pixels high, and this one would be " + std::to_string(height) +
         " ! nothing was changed.";
}
const char* const noNarrower = "this image is 0 pixels wide, it cannot be narrower ! nothing was changed.";
const char* const lastRow = "a font must keep at least one row of pixels ! nothing was changed.";
// Both arguments are int, so swapping them compiles and gives a wrong sentence: the copied glyph's
// height goes first, the font's present one second.
std::string pasteHeight(int copied, int height) {
  return "the copied image is " + std::to_string(copied) + " pixels high, but the font is " + std::to_string(height) +
         " pixels high now ! nothing was changed.";
}

// `difference` is the file's size less the size the images need: 12 gives "12 bytes more", -12
// gives "12 bytes short". `atLeast` matters only for a file that is too short.
std::string sizeLine(std::int64_t difference, bool atLeast) {
  if (difference == 0) return "file size : matches the images";
  if (difference > 0) return "file size : " + std::to_string(difference) + " bytes more than the images need";
  // The std::string around the choice is needed, because two plain C strings cannot be joined with
  // +. The minus sign turns the negative difference into a count.
  return "file size : " + std::string(atLeast ? "at least " : "") + std::to_string(-difference) +
         " bytes short of what the images need";
}

// The number comes as text, so it can repeat what was asked for even if that is not a number;
// codePageUnavailable takes an int.
std::string unsupportedCodePage(const std::string& number, const std::string& supported) {
  return "code page " + number + " is not supported; the supported ones are " + supported;
}
std::string codePageUnavailable(int number) {
  return "code page " + std::to_string(number) + " is not available: iconv cannot convert it";
}
// The byte is shown in hexadecimal with two digits, so 9 becomes 0x09. That is four characters and
// the terminator, which fit the buffer of 8. The offset is printed as given and counts bytes, not
// characters.
std::string notUtf8(std::size_t offset, std::uint8_t byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", unsigned(byte));
  return "the text is not UTF-8: the byte at offset " + std::to_string(offset) + " (" + hex +
         ") does not begin a whole UTF-8 character. save the text as UTF-8 and try again.";
}

// Both numbers are printed unchanged, so counting from 1 is up to the caller.
std::string placeInText(std::size_t line, std::size_t column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// "above" points at a list of characters already shown, so this line has to come after that list.
std::string textNotEncoded(const std::string& out, std::size_t characters) {
  return out + " is not written: " + std::to_string(characters) +
         (characters == 1 ? " character above cannot be" : " characters above cannot be") +
         " written in the game's bytes";
}

std::string targetHasNoCharacters(const std::string& target) {
  return target + " gives no byte from 33 to 255 a character: no glyph would be left";
}

// The glyph's number is printed as given, without the 1 that glyphTooWide adds. `why` is a
// fragment such as the three constants below, which therefore start in lower case and have no full
// stop.
std::string droppedGlyph(int glyph, const std::string& what, const std::string& why) {
  return "dropped glyph " + std::to_string(glyph) + " (" + what + "): " + why;
}

const char* const droppedNoCharacter = "its byte stands for no character";
const char* const droppedNotInTarget = "its character is not in the target";
const char* const droppedSameCharacter = "another glyph of its character moves in its place";

// Bytes 33 to 255 are 223 values while a font may hold 255 glyphs, so glyphs after the 223rd have
// no byte that a text could use.
std::string droppedPastLastByte(int glyph) {
  return "dropped glyph " + std::to_string(glyph) + ": past byte 255, no text reaches it";
}

std::string emptyTargetByte(const std::string& byte, const std::string& character) {
  return "empty " + byte + " (" + character + "): the font has no glyph of its character";
}

std::string badMap(const std::string& name, int line, const std::string& why) {
  return "the character map " + name + " is refused: line " + std::to_string(line) + ": " + why;
}

// Gives no offset, unlike notUtf8, since badMap names the line.
std::string mapNotUtf8(std::uint8_t byte) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", unsigned(byte));
  return std::string("the text is not UTF-8 (the byte ") + hex + " begins no whole character); save the map as UTF-8";
}

// \xC4\x84 are the two UTF-8 bytes of U+0104. A hex escape takes in all hex digits that follow it,
// so keep the space after \x84: a letter such as "a" right there would become part of the escape.
// 0xA5 and 165 are the same byte in both notations.
const char* const mapNoEntry =
    "this line is no byte and character: write the byte, white space and the character, as 0xA5 \xC4\x84 or 165 U+0104";

std::string mapNoCodePoint(const std::string& word) {
  return word + " is no character's code point: write U+ and 4 to 6 hexadecimal digits, up to U+10FFFF";
}

// A letter typed as a base letter and a combining mark looks like one character but is two code
// points. U+0104 names A with ogonek as a single one.
std::string mapMoreThanOneCharacter(const std::string& word) {
  return word + " is more than one character: give a letter made of several by its code point, as U+0104";
}

// The byte is passed as text, so it is shown in the notation the caller chooses, decimal or
// hexadecimal.
std::string mapByteOutOfRange(const std::string& byte) {
  return "the byte " + byte + " is below 33 or above 255: a font's glyphs stand for the bytes 33 to 255";
}

std::string mapByteTwice(const std::string& byte, int firstLine) {
  return "the byte " + byte + " is listed already on line " + std::to_string(firstLine);
}

std::string mapTooLarge(const std::string& path) {
  return path + " is too large to be a character map (more than 1 MiB)";
}

// Starts with a colon because it is appended directly to the words it explains.
const char* const mapFormatHint =
    ": a UTF-8 text with a line for each byte from 33 to 255 it gives a character, as 0xA5 \xC4\x84 or 165 U+0104; "
    "a byte not listed stands for no character";

// Each line starts with # and so is a comment by the map's own rule, and the last one ends in a
// line break, so that entries can follow directly. A line break inside `codePage` would end the
// first comment early.
std::string mapHeader(const std::string& codePage) {
  return "# Character map of code page " + codePage +
         ".\n"
         "# One line per byte: the byte, white space, then the character or its code point (U+0104).\n"
         "# A byte not listed stands for no character; a line starting with # is a comment.\n";
}

const char* const shownByGlyph = "shown by its glyph";
const char* const shownAsSpace = "a space";
const char* const controlCharacter = "a control character, not drawn";
const char* const notInCodePage = "not in the code page";
const char* const pastLastGlyph = "past the font's last glyph";
const char* const emptyGlyph = "empty glyph";

// The limit is 2 to the 28th, for example 16384 x 16384 pixels. It is written into the text and
// does not follow a constant.
const char* const previewTooLarge =
    "the preview would be larger than 268435456 pixels ! use a shorter text, a narrower space or a smaller scale.";
const char* const previewEmpty = "the text draws no column with this font ! nothing was written.";

// Takes the combining code point that a decomposed letter carries, not the letter or a
// free-standing accent: ž decomposes to z and U+030C, which gives "caron".
std::string markName(char32_t mark) {
  switch (mark) {
    case 0x0300: return "grave";
    case 0x0301: return "acute";
    case 0x0302: return "circumflex";
    case 0x0303: return "tilde";
    case 0x0304: return "macron";
    case 0x0306: return "breve";
    case 0x0307: return "dot above";
    case 0x0308: return "diaeresis";
    case 0x030A: return "ring";
    case 0x030B: return "double acute";
    case 0x030C: return "caron";
    case 0x0312: return "comma above";
    case 0x0326: return "comma below";
    case 0x0327: return "cedilla";
    case 0x0328: return "ogonek";
  }
  // A mark without a name of its own gets the general word, so sentences built around the name
  // still read well, as in "shows no mark to take".
  return "mark";
}
const char* const hasGlyph = "the font has a glyph for it already";
const char* const noDecomposition = "not a letter with a mark: there is nothing to compose it from";
std::string baseNotInCodePage(const std::string& base) { return "its letter " + base + " is not in the code page"; }
std::string noBaseGlyph(const std::string& base) { return "the font has no glyph for its letter " + base; }
// `letters` is a list separated by single spaces and decides the sentence: empty ends it before
// the colon, "š" gives "š is missing, empty or shows none", and "š ž č" gives "are missing, empty
// or show none".
std::string noMarkSource(const std::string& mark, const std::string& letters) {
  if (letters.empty()) return "no glyph of the font carries its " + mark + " to take";
  // A space is the sign of more than one letter, so the list must have none at its ends. Searching
  // by byte works for UTF-8, where the byte of a space does not occur inside a longer character.
  const bool one = letters.find(' ') == std::string::npos;
  return "no glyph of the font carries its " + mark + " to take: " + letters +
         (one ? " is missing, empty or shows none" : " are missing, empty or show none");
}
std::string noMarkIn(const std::string& letter, const std::string& mark) {
  return "the glyph of " + letter + " shows no " + mark + " to take";
}
const char* const nothingComposed = "no character was composed ! nothing was written.";
const char* const noEffectGiven = "give at least one of --outline, --shadow and --recolour";
// Like textNotEncoded, this refers to characters listed before it and makes sense only after them.
const char* const charactersWithoutGlyph = "the characters above have no glyph in this font ! nothing was written.";
// Gives a bare reason the ending that the edit refusals above carry in their literals. Passing one
// of those here would say it twice.
std::string nothingChanged(const std::string& why) { return why + " ! nothing was changed."; }

// `rows` is how many rows are lacking, not the mark's height: 2 with atTop set reads "2 rows are
// missing at the top".
std::string markDoesNotFit(const std::string& mark, const std::string& character, int rows, bool atTop) {
  return "the " + mark + " of " + character + " does not fit into the font's height: " + std::to_string(rows) +
         (rows == 1 ? " row is" : " rows are") + " missing at the " + (atTop ? "top" : "bottom");
}

// "it" and "its" in this and the next three texts mean the mark, which markInFile names in front
// of them.
const char* const markNot8Bit =
    "it is not an 8-bit picture: draw the mark in the font's palette, as an 8-bit BMP or PNG";
// `colour` is the entry's colour in the picture and `fontColour` the one in the font. Both are
// printed as they come, without the rgb( ) that offPalette adds.
std::string markNotInPalette(int entry, const std::string& colour, const std::string& fontColour) {
  return "its entry " + std::to_string(entry) + " is " + colour + ", in the font's palette it is " + fontColour +
         ": draw the mark in the font's palette";
}
std::string markWithoutInk(int paper, const std::string& colour) {
  return "it has no ink: every pixel is the font's paper, entry " + std::to_string(paper) + " (" + colour + ")";
}
// Four ints in a row: the ink's width and height, then the largest width and height allowed.
std::string markTooLarge(int width, int height, int maxWidth, int maxHeight) {
  return "its ink is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, a glyph takes a mark of " +
         std::to_string(maxWidth) + " x " + std::to_string(maxHeight) + " at most";
}
// The quotes keep an empty name or one with spaces visible in the sentence. `known` is a list
// already joined into one text.
std::string unknownMarkKind(const std::string& name, const std::string& known) {
  return "there is no mark named \"" + name + "\": the marks are " + known;
}
std::string markArgument(const std::string& argument) {
  return "--mark takes KIND=FILE, such as caron=caron.png, not \"" + argument + "\"";
}
std::string markInFile(const std::string& path, const std::string& why) {
  return "the mark in " + path + " cannot be used: " + why;
}

std::string inFile(const std::string& path, const std::string& why) { return path + ": " + why; }
const char* const notPixelFont = "this is no PSF or BDF font";
std::string pixelFontTooLarge(std::size_t limit) {
  return "the font is larger than the " + std::to_string(limit) + " bytes a pixel font may be";
}
const char* const gzipDamaged = "the gzip data is damaged or cut short";
const char* const psfHeaderCut = "the PSF font is cut short in its header";
const char* const bdfNoBoundingBox = "the BDF font has no FONTBOUNDINGBOX before its first glyph";
// `has` counts the bytes after the header only, to compare with the product: 256 glyphs of 16
// bytes need 4096. The product is taken in 64 bits, which hold it for any two 32-bit factors.
std::string psfTruncated(std::uint64_t glyphs, std::uint64_t bytesEach, std::uint64_t has) {
  return "the PSF font is cut short: its " + std::to_string(glyphs) + " glyphs of " + std::to_string(bytesEach) +
         " bytes need " + std::to_string(glyphs * bytesEach) + " bytes, the file has " + std::to_string(has) +
         " after its header";
}
// PSF pads each row of a glyph to whole bytes, so a glyph of 9 x 16 pixels takes 2 bytes a row and
// 32 in all, not 18.
std::string psfBadGlyphSize(std::uint64_t width, std::uint64_t height, std::uint64_t bytes) {
  return "the PSF font's glyphs of " + std::to_string(width) + " x " + std::to_string(height) + " pixels cannot be " +
         std::to_string(bytes) + " bytes each";
}
std::string psfTableCut(std::uint64_t glyph) {
  return "the PSF font's Unicode table ends before the entry of glyph " + std::to_string(glyph);
}
std::string psfTableNotUtf8(std::uint64_t glyph) {
  return "the PSF font's Unicode table is not UTF-8 in the entry of glyph " + std::to_string(glyph);
}
std::string bdfLine(std::size_t line, const std::string& why) { return "line " + std::to_string(line) + ": " + why; }
const char* const bdfNoStart = "a BDF font begins with STARTFONT";
// `what` completes the sentence after "expects", so it is a noun phrase such as "a number".
std::string bdfExpects(const std::string& keyword, const std::string& what) { return keyword + " expects " + what; }
// `rows` is the number found and `height` the one declared. Only the first is followed by a noun,
// so only it chooses between "row" and "rows".
std::string bdfRowsMissing(const std::string& glyph, int rows, int height) {
  return "the bitmap of glyph " + glyph + " has " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
         ", its BBX says " + std::to_string(height);
}
// The width is told in pixels, while the row is written in hex digits padded to whole bytes: 9
// pixels take 2 bytes, which are 4 digits.
std::string bdfBadRow(const std::string& glyph, int width) {
  return "a row of the bitmap of glyph " + glyph + " is not the hex digits of " + std::to_string(width) +
         (width == 1 ? " pixel" : " pixels");
}
std::string bdfEndsBefore(const std::string& keyword) { return "the BDF font ends before " + keyword; }
std::string bdfUnknownCharset(const std::string& charset) {
  return "the BDF font's characters are in " + charset + ", a character set without a known Unicode table";
}
// A fragment like the dropped-glyph reasons: it tells why a character has no picture and needs the
// character named beside it.
const char* const notInBitmapFont = "not in the bitmap font";

}  // namespace lk::messages
