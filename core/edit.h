// The glyph editor's operations on the conversion state. Each one changes the
// state and returns the Edit it made, a value that can revert and reapply
// itself, so that undo never needs a copy of the strip.
//
// Every operation keeps the strip's layout as a load makes it: glyph k at
// columns x(k) .. x(k) + w(k) - 1, its separator column at x(k) + w(k), and
// x(k + 1) = x(k) + w(k) + 1, the width list in step; columns right of the last
// glyph (after an import) move along untouched. So a save writes the edited font
// as it stands, and a scan of the edited strip finds the same widths. Pixels are
// written as indices of the strip's palette, never as colours, and only inside
// glyphs: separator columns keep their colour. The strip keeps its form.
//
// After every edit the font header and the status caption describe the edited
// font, as a save would write it: count = the glyphs, height = the strip's rows;
// so an export right after an edit has the edited height.
//
// The operations work on a state the editor can edit (editRefusal gives none).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/conversion.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/ui.h"

namespace lk {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(Point, Point) = default;
};

// What an edit changed, in strip pixels: columns x .. x + width - 1 of rows
// y .. y + height - 1 hold new pixels (rows as many as the higher of the strip
// before and after). When `shift` is not 0, every column after them is a
// column of before, moved that many columns along (to the left when
// negative): a view may move what it shows instead of painting it again.
// `layout` is set when glyphs moved or changed size, or the strip did.
struct EditArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool layout = false;
  int shift = 0;
};

class Edit {
 public:
  // Each expects the state as the edit left it (undo) or found it (redo).
  void undo(ConversionState& state) const;
  void redo(ConversionState& state) const;
  // What redo changes, and what undo changes: the same place, with the
  // columns as they were.
  const EditArea& area() const { return area_; }
  EditArea undoneArea() const;
  // Takes in a later pixel edit as part of this one: the segments of one
  // stroke become one step. False, and nothing taken, unless both are pixel edits.
  bool absorb(const Edit& later);

 private:
  friend struct EditMaker;
  struct Pixel {
    int x;
    std::uint8_t y, before, after;
  };
  struct ColumnChange {
    int x = 0;
    GlyphStrip::Columns removed, inserted;
    std::size_t widthAt = 0;
    std::vector<int> widthsRemoved, widthsInserted;
  };
  struct RowChange {
    int y = 0;
    GlyphStrip::Rows removed, inserted;
  };
  // Changes of rows and columns made one after the other in one step.
  using Step = std::variant<ColumnChange, RowChange>;
  using Change = std::variant<std::vector<Pixel>, ColumnChange, RowChange, std::vector<Step>>;

  static void apply(ConversionState& state, const Change& change, bool forward);
  static void applyColumns(ConversionState& state, const ColumnChange& change, bool forward);
  static void applyRows(ConversionState& state, const RowChange& change, bool forward);

  Change change_;
  FontHeader headerBefore_, headerAfter_;
  std::string captionBefore_, captionAfter_;
  EditArea area_;
};

// Why the editor cannot work on this state, or none when it can: nothing loaded
// or imported yet, more width entries than a font holds, or (in colour form) a
// width list that does not split the strip at its separators.
std::optional<std::string> editRefusal(const ConversionState& state);

// Where the glyphs lie is state.layout() (core/layout.h).
// How often each entry stands in the pixels of glyphs first .. last - 1.
std::array<int, 256> entryCounts(const ConversionState& state, std::size_t first, std::size_t last);
// The paper: the entry the font's glyphs hold most (the lowest on a tie).
std::uint8_t paperEntry(const ConversionState& state);
// The entry of a strip pixel, as the eyedropper reads it: a colour-form fill
// column gives the entry nearest to fuchsia. None outside the strip.
std::optional<std::uint8_t> entryAt(const ConversionState& state, Point p);

// Pixel tools. They write `entry` into pixels of the given glyph only, and give
// no edit when no pixel changes.
// A line without gaps from one pixel to another (one pixel when they are the same).
std::optional<Edit> drawLine(ConversionState& state, std::size_t glyph, Point from, Point to, std::uint8_t entry);
// The pixels of the glyph joined to `at` through sides of pixels of its entry.
std::optional<Edit> floodFill(ConversionState& state, std::size_t glyph, Point at, std::uint8_t entry);
// The rectangle between two corners, both inclusive.
std::optional<Edit> fillRectangle(ConversionState& state, std::size_t glyph, Point corner, Point opposite,
                                  std::uint8_t entry);

// A rectangle of strip pixels: columns x .. x + width - 1 of rows y .. y + height - 1.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool contains(Point p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
// The rectangle between two corners, both inclusive.
PixelRect rectBetween(Point corner, Point opposite);
// The part of a rectangle inside the glyph's pixels: empty when nothing of it is.
PixelRect insideGlyph(const ConversionState& state, std::size_t glyph, PixelRect rect);
// All of the glyph's pixels: empty when there is no such glyph.
PixelRect glyphArea(const ConversionState& state, std::size_t glyph);

enum class Side { Left, Right };
enum class Direction { Left, Right, Up, Down };
enum class Edge { Top, Bottom };

// Glyph operations. Those that would pass a limit (255 glyphs, 255 pixels
// wide, 255 rows, at least one row) tell the user why and change nothing.
// New columns and rows of glyph pixels hold `fill`; a new separator column is
// a copy of the nearest glyph's, or, in a font without glyphs, fuchsia in
// colour form and the entry of the separator colour in indexed form.
std::optional<Edit> widenGlyph(ConversionState& state, std::size_t glyph, Side side, std::uint8_t fill, Ui& ui);
std::optional<Edit> narrowGlyph(ConversionState& state, std::size_t glyph, Side side, Ui& ui);
// A glyph of `width` columns of `fill`, as glyph `at` (0 .. count).
std::optional<Edit> insertGlyph(ConversionState& state, std::size_t at, int width, std::uint8_t fill, Ui& ui);
// A copy of the glyph right after it.
std::optional<Edit> duplicateGlyph(ConversionState& state, std::size_t glyph, Ui& ui);
std::optional<Edit> deleteGlyph(ConversionState& state, std::size_t glyph);
// Swaps the glyph with its neighbour on that side.
std::optional<Edit> moveGlyph(ConversionState& state, std::size_t glyph, Side side);
// Moves the glyph's pixels one step; the one moved out is dropped, the new
// ones hold `fill`.
std::optional<Edit> shiftGlyph(ConversionState& state, std::size_t glyph, Direction direction, std::uint8_t fill);
std::optional<Edit> clearGlyph(ConversionState& state, std::size_t glyph, std::uint8_t fill);

// A glyph's pixels, for a paste into the same font.
struct GlyphCopy {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row
};
GlyphCopy copyGlyph(const ConversionState& state, std::size_t glyph);
// Replaces the glyph's pixels and width by the copy's; a copy of another
// height is refused.
std::optional<Edit> pasteGlyph(ConversionState& state, std::size_t glyph, const GlyphCopy& copy, Ui& ui);
// The copies as new glyphs after the last, in one step; copies of another
// height are refused. Each gets a separator like the last glyph's.
std::optional<Edit> appendGlyphs(ConversionState& state, const std::vector<GlyphCopy>& copies, Ui& ui);
// The font's glyphs become the copies, as many as they are, in one step: copy
// k gets glyph k's separator (the last glyph's past them). Copies of another
// height or more than a font holds are refused; no edit when nothing changes.
std::optional<Edit> setGlyphs(ConversionState& state, const std::vector<GlyphCopy>& copies, Ui& ui);

// The selection's operations, on a rectangle of one glyph's pixels. What
// would fall outside the glyph is left out; no edit when no pixel changes.
// The pixels of the rectangle's part inside the glyph.
GlyphCopy copyArea(const ConversionState& state, std::size_t glyph, PixelRect rect);
// The rectangle's pixels become `fill`.
std::optional<Edit> clearArea(ConversionState& state, std::size_t glyph, PixelRect rect, std::uint8_t fill);
// Lays a block down with its top-left pixel at `at`. A block lifted from a
// place of the glyph leaves `fill` there: `lifted` is cleared first, in the
// same step. With `shown` (as large as the block, 0 or 1 a pixel: the
// transparent pixels of a picture) only the pixels it marks 1 are laid.
std::optional<Edit> placeBlock(ConversionState& state, std::size_t glyph, const GlyphCopy& block, Point at,
                               std::optional<PixelRect> lifted, std::uint8_t fill, const GlyphCopy* shown = nullptr);
// The rectangle's pixels moved by dx, dy, leaving `fill` behind.
std::optional<Edit> moveArea(ConversionState& state, std::size_t glyph, PixelRect rect, int dx, int dy,
                             std::uint8_t fill);
enum class Flip { Horizontal, Vertical };  // horizontally: left and right change places
std::optional<Edit> flipArea(ConversionState& state, std::size_t glyph, PixelRect rect, Flip flip);
GlyphCopy flipped(const GlyphCopy& block, Flip flip);
// A picture as a block in a palette: each pixel the lowest entry of exactly
// its colour, as the import into a palette takes it. The pixels whose colour
// the palette lacks get the nearest entry and are counted, the first few
// named, so that the caller can refuse them or take them so.
struct BlockInPalette {
  GlyphCopy block;
  std::size_t offPalette = 0;
  std::vector<messages::Pixel> first;
};
BlockInPalette blockInPalette(const Bitmap& picture, const Palette& palette);

// Glyphs first .. first + copies.size() - 1 become the copies, in one step,
// after `above` rows at the top and `below` at the bottom of the strip (of
// `fill`, the separators continued, as addRows makes them); so the copies
// have the new height. Past the limits, refused as the other operations are;
// no edit when nothing changes.
std::optional<Edit> replaceGlyphs(ConversionState& state, std::size_t first, const std::vector<GlyphCopy>& copies,
                                  int above, int below, std::uint8_t fill, Ui& ui);

// Font operations: rows added to or removed from every glyph. New rows hold
// `fill` in the glyphs and continue each separator column.
std::optional<Edit> addRows(ConversionState& state, Edge edge, int count, std::uint8_t fill, Ui& ui);
std::optional<Edit> removeRows(ConversionState& state, Edge edge, int count, Ui& ui);

}  // namespace lk
