// Every text the core shows the user, in one place. They are the program's
// own words and are shown as they stand; a carriage return starts a new line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lk::messages {

// The status caption.
extern const char* const noFileOpened;
std::string statusCaption(int count, int height);

// Errors that stop an operation (see errors.h).
std::string cannotOpen(const std::string& path);
std::string cannotCreate(const std::string& path);
extern const char* const bitmapNotValid;
// A picture larger than the drawing facility can make.
extern const char* const outOfResources;

// What a failure after the file was written is told as.
std::string savedBut(const std::string& path, const std::string& reason);
extern const char* const outOfMemory;

// The command line's own.
extern const char* const cannotWriteOutput;
std::string unknownPaletteFormat(const std::string& name);
std::string outputIsInput(const std::string& output);
extern const char* const commandMissing;
std::string unknownCommand(const std::string& word);
// "commands: info, export, ...", then where to read more.
std::string commandList(const std::vector<std::string>& names);
std::string cannotStart(const std::string& program, const std::string& reason);
std::string familyMissing(const std::string& asked, const std::string& drawnIn);
// "Cannot create file X" with the system's reason, where it gave one.
std::string withReason(const std::string& message, const std::string& reason);
// The file was written, then printing its name failed.
std::string writtenButNoOutput(const std::string& path);
// After not8Bit: the import that takes an image of any depth.
extern const char* const intoPaletteHint;
// After a preview whose text was taken for options.
extern const char* const dashedTextHint;
std::string stripTooLarge(int width, int height, std::int64_t limit);

// An import into a font's palette that found colours the palette lacks.
struct Pixel {
  int x, y;
  std::string rgb;
};
inline constexpr std::size_t kPixelsNamed = 5;
std::string offPalette(std::size_t count, const std::vector<Pixel>& first);
extern const char* const noFontPalette;

// Conditions told to the user.
extern const char* const noWidthData;
extern const char* const colourNotFound;
extern const char* const not8Bit;
extern const char* const rawFromNot8Bit;
extern const char* const rawToNot8Bit;
extern const char* const nothingToExport;
extern const char* const emptyStrip;
std::string tooHigh(int height);
std::string tooWide(int width);
std::string tooManyGlyphs(std::size_t count);
std::string glyphTooWide(std::size_t glyph, int width);
std::string separatorInTopRow(const std::string& rgb);

// The glyph editor's: why it cannot edit the state, and the limits of its edits.
extern const char* const nothingToEdit;
std::string tooManyEntriesToEdit(std::size_t count);
extern const char* const widthsDoNotMatch;
extern const char* const glyphLimit;
std::string widthLimit(int width);
std::string heightLimit(int height);
extern const char* const noNarrower;
extern const char* const lastRow;
std::string pasteHeight(int copied, int height);

// The command line's word on a font file's size (see checkSize in fon.h).
std::string sizeLine(std::int64_t difference, bool atLeast);

// Code pages and text (codepage.h, coverage.h, preview.h).
std::string unsupportedCodePage(const std::string& number, const std::string& supported);
std::string codePageUnavailable(int number);
std::string notUtf8(std::size_t offset, std::uint8_t byte);
// Character maps (charmap.h): a map refused at its line, and why.
std::string badMap(const std::string& name, int line, const std::string& why);
std::string mapNotUtf8(std::uint8_t byte);
extern const char* const mapNoEntry;
std::string mapNoCodePoint(const std::string& word);
std::string mapMoreThanOneCharacter(const std::string& word);
std::string mapByteOutOfRange(const std::string& byte);
std::string mapByteTwice(const std::string& byte, int firstLine);
std::string mapTooLarge(const std::string& path);
// A font re-encoded (reencode.h).
std::string targetHasNoCharacters(const std::string& target);
std::string droppedGlyph(int glyph, const std::string& what, const std::string& why);
extern const char* const droppedNoCharacter;
extern const char* const droppedNotInTarget;
extern const char* const droppedSameCharacter;
std::string droppedPastLastByte(int glyph);
std::string emptyTargetByte(const std::string& byte, const std::string& character);
// How a map is written, for the command line's help.
extern const char* const mapFormatHint;
// The comment a map written from a code page starts with.
std::string mapHeader(const std::string& codePage);
// How a character is shown, the last three being why it is not.
extern const char* const shownByGlyph;
extern const char* const shownAsSpace;
extern const char* const controlCharacter;
extern const char* const notInCodePage;
extern const char* const pastLastGlyph;
extern const char* const emptyGlyph;
extern const char* const previewTooLarge;
std::string placeInText(std::size_t line, std::size_t column);  // "line 3, column 14"
// The encode command wrote nothing: so many characters stopped it.
std::string textNotEncoded(const std::string& out, std::size_t characters);
extern const char* const previewEmpty;  // a text that draws nothing, which no PNG can hold

// The accent composer (compose.h): the marks' names and why a character is
// not composed.
std::string markName(char32_t mark);
extern const char* const hasGlyph;
extern const char* const noDecomposition;
std::string baseNotInCodePage(const std::string& base);
std::string noBaseGlyph(const std::string& base);
// `letters`: the code page's letters with that mark, "š ž č".
std::string noMarkSource(const std::string& mark, const std::string& letters);
std::string noMarkIn(const std::string& letter, const std::string& mark);
extern const char* const nothingComposed;
// The effect command's.
extern const char* const noEffectGiven;
extern const char* const charactersWithoutGlyph;
std::string markDoesNotFit(const std::string& mark, const std::string& character, int rows, bool atTop);
// A mark of the user's from a picture file (compose --mark KIND=FILE).
extern const char* const markNot8Bit;
std::string markNotInPalette(int entry, const std::string& colour, const std::string& fontColour);
std::string markWithoutInk(int paper, const std::string& colour);
std::string markTooLarge(int width, int height, int maxWidth, int maxHeight);
std::string unknownMarkKind(const std::string& name, const std::string& known);
std::string markArgument(const std::string& argument);
std::string markInFile(const std::string& path, const std::string& why);
// A refusal of an edit: "... ! nothing was changed."
std::string nothingChanged(const std::string& why);

// Pixel fonts (pixelfont.h): what is wrong with a PSF or BDF file, after its
// name (inFile), and a character the strip draws as an empty cell.
std::string inFile(const std::string& path, const std::string& why);
extern const char* const notPixelFont;
std::string pixelFontTooLarge(std::size_t limit);
extern const char* const gzipDamaged;
extern const char* const psfHeaderCut;
extern const char* const bdfNoBoundingBox;
std::string psfTruncated(std::uint64_t glyphs, std::uint64_t bytesEach, std::uint64_t has);
std::string psfBadGlyphSize(std::uint64_t width, std::uint64_t height, std::uint64_t bytes);
std::string psfTableCut(std::uint64_t glyph);
std::string psfTableNotUtf8(std::uint64_t glyph);
std::string bdfLine(std::size_t line, const std::string& why);
extern const char* const bdfNoStart;
std::string bdfExpects(const std::string& keyword, const std::string& what);
std::string bdfRowsMissing(const std::string& glyph, int rows, int height);
std::string bdfBadRow(const std::string& glyph, int width);
std::string bdfEndsBefore(const std::string& keyword);
std::string bdfUnknownCharset(const std::string& charset);
extern const char* const notInBitmapFont;

}  // namespace lk::messages
