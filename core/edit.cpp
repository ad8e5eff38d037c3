/*
 * Changes the glyph strip and the width list together, as edits that can be undone. A tool finds
 * its glyph's columns with boxOf, checks its limits, copies what goes and builds what comes;
 * EditMaker::make then applies the change and notes the header, the caption and the area touched.
 * Until make runs the state is unchanged, so a refused or empty edit leaves it as it was. Undo and
 * redo run the same stored change backwards or forwards. Column positions come from
 * state.layout(), which has to match the strip; editRefusal tells whether it does.
 */
#include "core/edit.h"

#include <algorithm>
#include <cstdlib>

#include "core/coverage.h"
#include "core/messages.h"
#include "core/numbertext.h"
#include "core/stripfile.h"

namespace lk {

namespace {

using Columns = GlyphStrip::Columns;
using Rows = GlyphStrip::Rows;

// n new glyph columns of `fill`.
Columns blankColumns(const GlyphStrip& strip, int n, std::uint8_t fill) {
  // Pixels lie row by row, n to a row. Only colour form carries fill flags, one per column: 0 for
  // a glyph column, 1 for a separator.
  Columns c;
  c.count = n;
  c.pixels.assign(std::size_t(n) * std::size_t(strip.height()), fill);
  if (!strip.isIndexed()) c.fill.assign(std::size_t(n), 0);
  return c;
}

// Two blocks side by side.
Columns join(const Columns& a, const Columns& b, int height) {
  Columns c;
  c.count = a.count + b.count;
  c.pixels.reserve(a.pixels.size() + b.pixels.size());
  // The rows are interleaved, not appended: with counts 3 and 2, row 1 takes entries 3 to 5 of a
  // and 2 to 3 of b. An empty block adds nothing, which lets glyphColumns start from one.
  // Otherwise both blocks must have this height and the same form.
  for (int y = 0; y < height; ++y) {
    c.pixels.insert(c.pixels.end(), a.pixels.begin() + std::ptrdiff_t(y) * a.count,
                    a.pixels.begin() + std::ptrdiff_t(y + 1) * a.count);
    c.pixels.insert(c.pixels.end(), b.pixels.begin() + std::ptrdiff_t(y) * b.count,
                    b.pixels.begin() + std::ptrdiff_t(y + 1) * b.count);
  }
  c.fill = a.fill;
  c.fill.insert(c.fill.end(), b.fill.begin(), b.fill.end());
  return c;
}

// The entry a separator column without a neighbour to copy is made of: the
// fill columns of colour form read as fuchsia whatever their index, and in
// indexed form a separator is a pixel of the separator colour.
std::uint8_t loneSeparatorEntry(const ConversionState& state) {
  return state.strip.isIndexed() ? nearestEntry(state.strip.palette(), state.separator) : 0;
}

// A new separator column: a copy of the separator of the glyph nearest to
// position `at`, so that it has the colour of the strip's other separators
// whatever the separator colour was set to since the scan.
Columns separatorFor(const ConversionState& state, std::size_t at) {
  const GlyphStrip& strip = state.strip;
  if (!state.widths.empty()) {
    // With 5 glyphs, position 5, as when appending, copies the separator of glyph 4.
    const std::size_t k = std::min(at, state.widths.size() - 1);
    return strip.columns(state.layout().separator(k), 1);
  }
  Columns c;
  c.count = 1;
  c.pixels.assign(std::size_t(strip.height()), loneSeparatorEntry(state));
  if (!strip.isIndexed()) c.fill.assign(1, 1);
  return c;
}

// One flag per column of the strip. The flags are set by position without a check, so each
// separator in the layout must lie inside the strip.
std::vector<bool> separatorColumns(const ConversionState& state) {
  std::vector<bool> separator(std::size_t(state.strip.width()), false);
  const StripLayout& layout = state.layout();
  for (std::size_t k = 0; k < layout.count(); ++k) separator[std::size_t(layout.separator(k))] = true;
  return separator;
}

// A row to add at that edge: `fill` in the glyphs, and each separator column
// going on as its pixel next to the new rows shows.
std::vector<std::uint8_t> newRow(const ConversionState& state, Edge edge, std::uint8_t fill) {
  const GlyphStrip& strip = state.strip;
  const int next = edge == Edge::Top ? 0 : strip.height() - 1;
  const std::vector<bool> separator = separatorColumns(state);
  std::vector<std::uint8_t> row(std::size_t(strip.width()), fill);
  for (int x = 0; x < strip.width(); ++x)
    if (separator[std::size_t(x)])
      row[std::size_t(x)] = strip.height() > 0 ? strip.row(next)[x] : loneSeparatorEntry(state);
  return row;
}

// Repeats one row, so that several rows added at once are alike and each separator runs through
// them unbroken.
Rows rowsOf(const std::vector<std::uint8_t>& row, int count) {
  Rows rows{count, {}};
  rows.pixels.reserve(row.size() * std::size_t(count));
  for (int i = 0; i < count; ++i) rows.pixels.insert(rows.pixels.end(), row.begin(), row.end());
  return rows;
}

// Whether a pixel lies inside the glyph's columns and the strip's rows.
struct GlyphBox {
  // Column right is the glyph's separator, so a glyph of width 0 has left equal to right and
  // contains no pixel.
  int left = 0, right = 0, height = 0;  // columns left .. right - 1
  bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= 0 && p.y < height; }
};

std::optional<GlyphBox> boxOf(const ConversionState& state, std::size_t glyph) {
  // The tools share this check of the glyph number: past the end of the list there is no box, and
  // they do nothing.
  if (glyph >= state.widths.size()) return std::nullopt;
  const int left = state.layout().start(glyph);
  return GlyphBox{left, left + state.widths[glyph], state.strip.height()};
}

}  // namespace

// Builds edits: takes the change, applies it, and brings the header and the
// caption to the edited font.
struct EditMaker {
  using Pixel = Edit::Pixel;
  using RowChange = Edit::RowChange;
  using ColumnChange = Edit::ColumnChange;
  using Step = Edit::Step;

  // Takes the old header and caption first and the new ones after the change, since the new header
  // is read from the changed state. The tools that add glyphs or rows refuse to go past 255, so
  // that both numbers fit their byte.
  static Edit make(ConversionState& state, Edit::Change change) {
    Edit e;
    e.change_ = std::move(change);
    e.headerBefore_ = state.header;
    e.captionBefore_ = state.caption;
    const int widthBefore = state.strip.width(), heightBefore = state.strip.height();
    Edit::apply(state, e.change_, true);
    state.header = FontHeader{std::uint8_t(state.widths.size()), std::uint8_t(state.strip.height())};
    state.caption = statusCaption(state.header);
    e.headerAfter_ = state.header;
    e.captionAfter_ = state.caption;
    // The taller of the two heights, so that the area covers removed rows as well as added ones.
    const int height = std::max(heightBefore, state.strip.height());
    if (const auto* pixels = std::get_if<std::vector<Edit::Pixel>>(&e.change_)) {
      e.area_ = boundsOf(*pixels);
    } else if (const auto* columns = std::get_if<Edit::ColumnChange>(&e.change_)) {
      const int inserted = columns->inserted.count;
      // The width is what now stands at x, and the shift is how far the columns right of it moved:
      // 3 columns replaced by 5 give width 5 and shift 2.
      e.area_ = {columns->x, 0, inserted, height, true, inserted - columns->removed.count};
    } else {
      e.area_ = {0, 0, std::max(widthBefore, state.strip.width()), height, true};
    }
    return e;
  }

  static std::optional<Edit> pixels(ConversionState& state, std::vector<Edit::Pixel> changes) {
    // A tool that changed no pixel yields no edit, so there is nothing to undo. boundsOf relies on
    // this, as it reads the first pixel of the list.
    if (changes.empty()) return std::nullopt;
    return make(state, std::move(changes));
  }

  static EditArea boundsOf(const std::vector<Edit::Pixel>& pixels) {
    int left = pixels.front().x, right = left, top = pixels.front().y, bottom = top;
    for (const Edit::Pixel& p : pixels) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, int(p.y));
      bottom = std::max(bottom, int(p.y));
    }
    return {left, top, right - left + 1, bottom - top + 1, false};
  }

  // The change of one glyph's pixels to `after` (its width x height, row by row).
  static std::optional<Edit> glyphPixels(ConversionState& state, const GlyphBox& box,
                                         const std::vector<std::uint8_t>& after) {
    // Only pixels that differ go into the edit, so callers can hand over the whole glyph. The row
    // number fits its byte: with at most 255 rows, the last is 254.
    std::vector<Edit::Pixel> changes;
    const int w = box.right - box.left;
    for (int y = 0; y < box.height; ++y) {
      const std::uint8_t* row = state.strip.row(y) + box.left;
      for (int c = 0; c < w; ++c) {
        const std::uint8_t v = after[std::size_t(y) * std::size_t(w) + std::size_t(c)];
        if (row[c] != v) changes.push_back({box.left + c, std::uint8_t(y), row[c], v});
      }
    }
    return pixels(state, std::move(changes));
  }

  // The blocks and the width lists must agree: inserted less removed columns equal the change in
  // the sum of the widths, plus one for each glyph gained or less one for each lost. A new glyph
  // of width 8 therefore brings 9 columns.
  static Edit columns(ConversionState& state, int x, Columns removed, Columns inserted, std::size_t widthAt,
                      std::vector<int> widthsRemoved, std::vector<int> widthsInserted) {
    return make(state, Edit::ColumnChange{x, std::move(removed), std::move(inserted), widthAt, std::move(widthsRemoved),
                                          std::move(widthsInserted)});
  }
};

// Undo swaps the two sides: what came in goes out at the same x, and the old columns and widths
// return.
void Edit::applyColumns(ConversionState& state, const ColumnChange& c, bool forward) {
  const Columns& out = forward ? c.removed : c.inserted;
  const Columns& in = forward ? c.inserted : c.removed;
  const std::vector<int>& widthsOut = forward ? c.widthsRemoved : c.widthsInserted;
  const std::vector<int>& widthsIn = forward ? c.widthsInserted : c.widthsRemoved;
  // From here until the widths are replaced, layout() would describe the old columns, so nothing
  // may ask for it in between.
  state.strip.spliceColumns(c.x, out.count, in);
  const auto at = state.widths.begin() + std::ptrdiff_t(c.widthAt);
  state.widths.erase(at, at + std::ptrdiff_t(widthsOut.size()));
  // The erase makes the iterator above invalid, so the place is worked out again from begin().
  state.widths.insert(state.widths.begin() + std::ptrdiff_t(c.widthAt), widthsIn.begin(), widthsIn.end());
}

// The widths stay as they are, since rows change only the strip's height.
void Edit::applyRows(ConversionState& state, const RowChange& r, bool forward) {
  state.strip.spliceRows(r.y, (forward ? r.removed : r.inserted).count, forward ? r.inserted : r.removed);
}

void Edit::apply(ConversionState& state, const Change& change, bool forward) {
  GlyphStrip& strip = state.strip;
  // Say a pixel goes from 5 to 7 and, in an absorbed later edit, from 7 to 9. Backwards, undo
  // writes 7 and then 5; forwards, it would end at 7.
  if (const auto* pixels = std::get_if<std::vector<Pixel>>(&change)) {
    // Backwards on undo, so that a pixel a stroke met twice gets its first value.
    if (forward)
      for (const Pixel& p : *pixels) strip.row(p.y)[p.x] = p.after;
    else
      for (auto p = pixels->rbegin(); p != pixels->rend(); ++p) strip.row(p->y)[p->x] = p->before;
  } else if (const auto* c = std::get_if<ColumnChange>(&change)) {
    applyColumns(state, *c, forward);
  } else if (const auto* r = std::get_if<RowChange>(&change)) {
    applyRows(state, *r, forward);
  } else {
    const auto& steps = std::get<std::vector<Step>>(change);
    auto one = [&](const Step& step) {
      if (const auto* c = std::get_if<ColumnChange>(&step))
        applyColumns(state, *c, forward);
      else
        applyRows(state, std::get<RowChange>(step), forward);
    };
    // The positions in a step hold for the strip as the steps before it left it, so undo has to
    // run from the last step to the first.
    if (forward)
      std::for_each(steps.begin(), steps.end(), one);
    else
      std::for_each(steps.rbegin(), steps.rend(), one);
  }
}

// The strip must stand as this edit left it, so later edits are undone first. Header and caption
// come back from the stored copies, because the old caption need not be one that statusCaption
// makes, such as the one shown before a file is opened.
void Edit::undo(ConversionState& state) const {
  apply(state, change_, false);
  state.header = headerBefore_;
  state.caption = captionBefore_;
}

void Edit::redo(ConversionState& state) const {
  apply(state, change_, true);
  state.header = headerAfter_;
  state.caption = captionAfter_;
}

// For pixels and rows the same area serves both ways. For columns, 3 replaced by 5 had width 5 and
// shift 2; undone, the width is 3 and the shift -2.
EditArea Edit::undoneArea() const {
  EditArea undone = area_;
  if (const auto* columns = std::get_if<ColumnChange>(&change_)) {
    undone.width = columns->removed.count;
    undone.shift = -area_.shift;
  }
  return undone;
}

// Joins two pixel edits, as for the parts of one stroke. The later one must have been made
// straight after this one, so that the joined list keeps the order of the changes. The header and
// caption from before stay this edit's own. When it returns false, neither edit has changed.
bool Edit::absorb(const Edit& later) {
  auto* mine = std::get_if<std::vector<Pixel>>(&change_);
  const auto* theirs = std::get_if<std::vector<Pixel>>(&later.change_);
  if (!mine || !theirs) return false;
  mine->insert(mine->end(), theirs->begin(), theirs->end());
  headerAfter_ = later.headerAfter_;
  captionAfter_ = later.captionAfter_;
  // The union of the two boxes, without a walk over the pixels gathered so far.
  const int left = std::min(area_.x, later.area_.x), top = std::min(area_.y, later.area_.y);
  const int right = std::max(area_.x + area_.width, later.area_.x + later.area_.width);
  const int bottom = std::max(area_.y + area_.height, later.area_.y + later.area_.height);
  area_ = {left, top, right - left, bottom - top};
  return true;
}

// ---------------------------------------------------------------------------
// The layout

std::optional<std::string> editRefusal(const ConversionState& state) {
  if (!state.fontPalette && !state.strip.isIndexed()) return messages::nothingToEdit;
  // Counts the entries a scan did not keep as well, since the list itself stops at 256.
  if (widthCount(state) > kMaxGlyphs) return messages::tooManyEntriesToEdit(widthCount(state));
  const int end = state.layout().end();
  // Has to come before separatorColumns, which needs the separators inside the strip. Indexed form
  // may have further columns after the last separator, so there only a layout that is too wide is
  // refused.
  if (end > state.strip.width()) return messages::widthsDoNotMatch;
  if (!state.strip.isIndexed()) {
    // In colour form the separators are the fill columns, and nothing follows the last.
    if (end != state.strip.width()) return messages::widthsDoNotMatch;
    const std::vector<bool> separator = separatorColumns(state);
    for (int x = 0; x < state.strip.width(); ++x)
      if (state.strip.isFillColumn(x) != separator[std::size_t(x)]) return messages::widthsDoNotMatch;
  }
  return std::nullopt;
}

// Counts from glyph first up to, but not including, glyph last. Separator columns are left out,
// and the glyphs must lie inside the strip.
std::array<int, 256> entryCounts(const ConversionState& state, std::size_t first, std::size_t last) {
  std::array<int, 256> count{};
  const StripLayout& layout = state.layout();
  for (std::size_t k = first; k < last; ++k)
    for (int y = 0; y < state.strip.height(); ++y) {
      const std::uint8_t* row = state.strip.row(y) + layout.start(k);
      for (int x = 0; x < layout.width(k); ++x) ++count[row[x]];
    }
  return count;
}

std::uint8_t paperEntry(const ConversionState& state) {
  // Only the glyphs the strip holds: after an import, before its scan, the
  // width list may reach past the strip.
  const std::array<int, 256> count = entryCounts(state, 0, glyphWidths(state).size());
  // max_element gives the first of equal counts, so a tie goes to the lower entry, and a strip
  // without glyph pixels gives 0.
  return std::uint8_t(std::max_element(count.begin(), count.end()) - count.begin());
}

std::optional<std::uint8_t> entryAt(const ConversionState& state, Point p) {
  const GlyphStrip& strip = state.strip;
  if (p.x < 0 || p.y < 0 || p.x >= strip.width() || p.y >= strip.height()) return std::nullopt;
  // The pixel stored in a fill column does not tell the colour it is read as, so it is not what
  // the caller gets.
  if (strip.isFillColumn(p.x)) return nearestEntry(strip.palette(), kFuchsia);
  return strip.row(p.y)[p.x];
}

// ---------------------------------------------------------------------------
// Pixel tools

std::optional<Edit> drawLine(ConversionState& state, std::size_t glyph, Point from, Point to, std::uint8_t entry) {
  const auto box = boxOf(state, glyph);
  if (!box) return std::nullopt;
  // Bresenham's line: every step moves to a pixel that touches the last one,
  // and no pixel comes twice.
  std::vector<EditMaker::Pixel> changes;
  // dy is kept negative, so that one error term serves both axes. From (0, 0) to (3, 1), error
  // starts at 2 and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1).
  const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  int error = dx + dy;
  for (Point p = from;;) {
    // The ends may lie outside the glyph. Testing pixel by pixel, rather than moving the ends,
    // keeps the slope of the whole line for the part inside.
    if (box->contains(p)) {
      const std::uint8_t before = state.strip.row(p.y)[p.x];
      if (before != entry) changes.push_back({p.x, std::uint8_t(p.y), before, entry});
    }
    if (p == to) break;
    // Taken once for both tests, because the first step changes error before the second test is
    // made.
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      p.x += sx;
    }
    if (e2 <= dx) {
      error += dx;
      p.y += sy;
    }
  }
  return EditMaker::pixels(state, std::move(changes));
}

std::optional<Edit> floodFill(ConversionState& state, std::size_t glyph, Point at, std::uint8_t entry) {
  const auto box = boxOf(state, glyph);
  if (!box || !box->contains(at)) return std::nullopt;
  const std::uint8_t target = state.strip.row(at.y)[at.x];
  // The area already has this entry, so going on would list pixels that do not change.
  if (target == entry) return std::nullopt;
  const int w = box->right - box->left;
  // The strip keeps its old entries until the edit is made, so it cannot show which pixels were
  // met; these flags do. A pixel is marked when it joins the list of those to do, not when it
  // leaves, so that two neighbours cannot both add it.
  std::vector<bool> seen(std::size_t(w) * std::size_t(box->height), false);
  auto mark = [&](Point p) { seen[std::size_t(p.y) * std::size_t(w) + std::size_t(p.x - box->left)] = true; };
  auto wasSeen = [&](Point p) { return seen[std::size_t(p.y) * std::size_t(w) + std::size_t(p.x - box->left)]; };
  std::vector<Point> todo{at};
  mark(at);
  std::vector<EditMaker::Pixel> changes;
  while (!todo.empty()) {
    const Point p = todo.back();
    todo.pop_back();
    changes.push_back({p.x, std::uint8_t(p.y), target, entry});
    for (const Point n : {Point{p.x - 1, p.y}, Point{p.x + 1, p.y}, Point{p.x, p.y - 1}, Point{p.x, p.y + 1}}) {
      // The test of the box comes first, since outside it the index into the flags and the strip's
      // row would not be valid.
      if (!box->contains(n) || wasSeen(n) || state.strip.row(n.y)[n.x] != target) continue;
      mark(n);
      todo.push_back(n);
    }
  }
  return EditMaker::pixels(state, std::move(changes));
}

std::optional<Edit> fillRectangle(ConversionState& state, std::size_t glyph, Point corner, Point opposite,
                                  std::uint8_t entry) {
  const auto box = boxOf(state, glyph);
  if (!box) return std::nullopt;
  // Both corners belong to the rectangle and may come in either order. A rectangle wholly outside
  // the glyph ends with left > right or top > bottom, so the loops do not run and no edit is made.
  const int left = std::max(box->left, std::min(corner.x, opposite.x));
  const int right = std::min(box->right - 1, std::max(corner.x, opposite.x));
  const int top = std::max(0, std::min(corner.y, opposite.y));
  const int bottom = std::min(box->height - 1, std::max(corner.y, opposite.y));
  std::vector<EditMaker::Pixel> changes;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      const std::uint8_t before = state.strip.row(y)[x];
      if (before != entry) changes.push_back({x, std::uint8_t(y), before, entry});
    }
  return EditMaker::pixels(state, std::move(changes));
}

// ---------------------------------------------------------------------------
// Glyph operations

std::optional<Edit> widenGlyph(ConversionState& state, std::size_t glyph, Side side, std::uint8_t fill, Ui& ui) {
  const auto box = boxOf(state, glyph);
  if (!box) return std::nullopt;
  const int width = state.widths[glyph];
  if (width + 1 > kMaxGlyphWidth) {
    ui.message(messages::widthLimit(width + 1));
    return std::nullopt;
  }
  // On the right, the new column goes in where the separator stands and pushes it along: a glyph
  // at 10 of width 4 gets its new column at 14, and the separator moves to 15.
  return EditMaker::columns(state, side == Side::Left ? box->left : box->right, {}, blankColumns(state.strip, 1, fill),
                            glyph, {width}, {width + 1});
}

std::optional<Edit> narrowGlyph(ConversionState& state, std::size_t glyph, Side side, Ui& ui) {
  const auto box = boxOf(state, glyph);
  if (!box) return std::nullopt;
  const int width = state.widths[glyph];
  if (width == 0) {
    ui.message(messages::noNarrower);
    return std::nullopt;
  }
  // The column right of the glyph is its separator, so the last one to take is right - 1. Width 1
  // may still become 0: the separator stays, and with it the glyph's place in the list.
  const int x = side == Side::Left ? box->left : box->right - 1;
  return EditMaker::columns(state, x, state.strip.columns(x, 1), {}, glyph, {width}, {width - 1});
}

std::optional<Edit> insertGlyph(ConversionState& state, std::size_t at, int width, std::uint8_t fill, Ui& ui) {
  // A place past the end or a negative width is refused without a message, the limits with one. A
  // place equal to the count appends, and width 0 inserts just a separator.
  if (at > state.widths.size() || width < 0) return std::nullopt;
  if (state.widths.size() >= kMaxGlyphs) {
    ui.message(messages::glyphLimit);
    return std::nullopt;
  }
  if (width > kMaxGlyphWidth) {
    ui.message(messages::widthLimit(width));
    return std::nullopt;
  }
  Columns inserted = join(blankColumns(state.strip, width, fill), separatorFor(state, at), state.strip.height());
  // start also takes a place equal to the count, and then has to give the column after the last
  // separator.
  return EditMaker::columns(state, state.layout().start(at), {}, std::move(inserted), at, {}, {width});
}

std::optional<Edit> duplicateGlyph(ConversionState& state, std::size_t glyph, Ui& ui) {
  const auto box = boxOf(state, glyph);
  if (!box) return std::nullopt;
  if (state.widths.size() >= kMaxGlyphs) {
    ui.message(messages::glyphLimit);
    return std::nullopt;
  }
  // The glyph with its own separator column.
  const int width = state.widths[glyph];
  // A glyph at 10 of width 4 has its separator at 14: columns 10 to 14 are copied and go in at 15,
  // right behind the original.
  return EditMaker::columns(state, box->right + 1, {}, state.strip.columns(box->left, width + 1), glyph + 1, {},
                            {width});
}

std::optional<Edit> deleteGlyph(ConversionState& state, std::size_t glyph) {
  const auto box = boxOf(state, glyph);
  if (!box) return std::nullopt;
  const int width = state.widths[glyph];
  // The separator goes with the glyph, so the neighbours stay one separator apart. The only glyph
  // left can be deleted too; separatorFor then has none to copy and makes one itself.
  return EditMaker::columns(state, box->left, state.strip.columns(box->left, width + 1), {}, glyph, {width}, {});
}

std::optional<Edit> moveGlyph(ConversionState& state, std::size_t glyph, Side side) {
  if (glyph >= state.widths.size()) return std::nullopt;
  if (side == Side::Left ? glyph == 0 : glyph + 1 >= state.widths.size()) return std::nullopt;
  // Either side comes down to swapping glyphs first and first + 1. With widths 4 and 6, a is 5 and
  // b is 7: the 7 columns from x + 5 go before the 5 from x, and each glyph takes its separator
  // along.
  const std::size_t first = side == Side::Left ? glyph - 1 : glyph;
  const int x = state.layout().start(first);
  const int a = state.widths[first] + 1, b = state.widths[first + 1] + 1;
  Columns inserted = join(state.strip.columns(x + a, b), state.strip.columns(x, a), state.strip.height());
  return EditMaker::columns(state, x, state.strip.columns(x, a + b), std::move(inserted), first, {a - 1, b - 1},
                            {b - 1, a - 1});
}

std::optional<Edit> shiftGlyph(ConversionState& state, std::size_t glyph, Direction direction, std::uint8_t fill) {
  const auto box = boxOf(state, glyph);
  if (!box) return std::nullopt;
  const int dx = direction == Direction::Left ? -1 : direction == Direction::Right ? 1 : 0;
  const int dy = direction == Direction::Up ? -1 : direction == Direction::Down ? 1 : 0;
  const int w = box->right - box->left;
  std::vector<std::uint8_t> after(std::size_t(w) * std::size_t(box->height), fill);
  for (int y = 0; y < box->height; ++y)
    for (int c = 0; c < w; ++c) {
      // Each pixel fetches its entry from where that entry was: on a move right, column 3 takes
      // column 2. Column 0 then has no source and keeps the fill, and what was in the last column
      // is lost.
      const int fromX = c - dx, fromY = y - dy;
      if (fromX >= 0 && fromX < w && fromY >= 0 && fromY < box->height)
        after[std::size_t(y) * std::size_t(w) + std::size_t(c)] = state.strip.row(fromY)[box->left + fromX];
    }
  return EditMaker::glyphPixels(state, *box, after);
}

std::optional<Edit> clearGlyph(ConversionState& state, std::size_t glyph, std::uint8_t fill) {
  const auto box = boxOf(state, glyph);
  if (!box) return std::nullopt;
  return EditMaker::glyphPixels(
      state, *box, std::vector<std::uint8_t>(std::size_t(box->right - box->left) * std::size_t(box->height), fill));
}

GlyphCopy copyGlyph(const ConversionState& state, std::size_t glyph) {
  const auto box = boxOf(state, glyph);
  if (!box) return {};
  // A copy holds palette entries without the separator or the fill flags, so pasting goes by entry
  // number, not by colour.
  const Columns c = state.strip.columns(box->left, box->right - box->left);
  return {c.count, box->height, c.pixels};
}

std::optional<Edit> pasteGlyph(ConversionState& state, std::size_t glyph, const GlyphCopy& copy, Ui& ui) {
  const auto box = boxOf(state, glyph);
  if (!box) return std::nullopt;
  if (copy.height != box->height) {
    ui.message(messages::pasteHeight(copy.height, box->height));
    return std::nullopt;
  }
  if (copy.width > kMaxGlyphWidth) {
    ui.message(messages::widthLimit(copy.width));
    return std::nullopt;
  }
  const int width = state.widths[glyph];
  // blankColumns gives the count and the fill flags. Its pixels are replaced whole, so the copy
  // must hold width x height of them.
  Columns inserted = blankColumns(state.strip, copy.width, 0);
  inserted.pixels = copy.pixels;
  // The glyph takes on the copy's width, and its own separator stays where it is, moved only by
  // the difference in width.
  return EditMaker::columns(state, box->left, state.strip.columns(box->left, width), std::move(inserted), glyph,
                            {width}, {copy.width});
}

namespace {

// The copies as glyph columns, copy i with a separator like glyph at + i's
// (the last one's past them), and their widths; none when one is refused.
std::optional<std::pair<Columns, std::vector<int>>> glyphColumns(const ConversionState& state,
                                                                 const std::vector<GlyphCopy>& copies, std::size_t at,
                                                                 Ui& ui) {
  const int height = state.strip.height();
  Columns inserted;
  std::vector<int> widths;
  for (const GlyphCopy& copy : copies) {
    // A refusal at one copy drops them all; since the strip has not been touched yet, there is
    // nothing to take back.
    if (copy.height != height) {
      ui.message(messages::pasteHeight(copy.height, height));
      return std::nullopt;
    }
    if (copy.width > kMaxGlyphWidth) {
      ui.message(messages::widthLimit(copy.width));
      return std::nullopt;
    }
    Columns glyph = blankColumns(state.strip, copy.width, 0);
    glyph.pixels = copy.pixels;
    // Here widths.size() is the number of this copy, because its width is added only afterwards.
    inserted = join(inserted, join(glyph, separatorFor(state, at + widths.size()), height), height);
    widths.push_back(copy.width);
  }
  return std::pair{std::move(inserted), std::move(widths)};
}

}  // namespace

std::optional<Edit> appendGlyphs(ConversionState& state, const std::vector<GlyphCopy>& copies, Ui& ui) {
  if (copies.empty()) return std::nullopt;
  if (state.widths.size() + copies.size() > kMaxGlyphs) {
    ui.message(messages::glyphLimit);
    return std::nullopt;
  }
  const std::size_t at = state.widths.size();
  auto made = glyphColumns(state, copies, at, ui);
  if (!made) return std::nullopt;
  // Past the last glyph, each new separator is a copy of the last glyph's, or one made afresh when
  // the strip has no glyphs.
  return EditMaker::columns(state, state.layout().start(at), {}, std::move(made->first), at, {},
                            std::move(made->second));
}

std::optional<Edit> setGlyphs(ConversionState& state, const std::vector<GlyphCopy>& copies, Ui& ui) {
  // An empty list is allowed and takes all the glyphs out.
  if (copies.size() > kMaxGlyphs) {
    ui.message(messages::glyphLimit);
    return std::nullopt;
  }
  auto made = glyphColumns(state, copies, 0, ui);
  if (!made) return std::nullopt;
  // The columns up to and including the last separator are replaced. Those beyond it, which
  // indexed form may have, stay.
  const int n = state.layout().start(state.widths.size());
  Columns removed = state.strip.columns(0, n);
  // The new separators were copied from the glyphs with the same numbers, so setting the strip's
  // own glyphs again compares equal and makes no edit.
  if (made->second == state.widths && made->first.pixels == removed.pixels) return std::nullopt;
  return EditMaker::columns(state, 0, std::move(removed), std::move(made->first), 0, state.widths,
                            std::move(made->second));
}

// Puts the copies in place of as many glyphs, from first on, while the whole strip grows by the
// rows above and below, in a single edit. The number of glyphs stays the same. The copies must
// already have the new height: with 8 rows, 1 above and 2 below, that is 11.
std::optional<Edit> replaceGlyphs(ConversionState& state, std::size_t first, const std::vector<GlyphCopy>& copies,
                                  int above, int below, std::uint8_t fill, Ui& ui) {
  const GlyphStrip& strip = state.strip;
  const std::size_t end = first + copies.size();
  if (copies.empty() || end > state.widths.size() || above < 0 || below < 0) return std::nullopt;
  const int height = strip.height(), newHeight = height + above + below;
  if (newHeight > kMaxFontHeight) {
    ui.message(messages::heightLimit(newHeight));
    return std::nullopt;
  }
  for (const GlyphCopy& copy : copies) {
    if (copy.width > kMaxGlyphWidth) {
      ui.message(messages::widthLimit(copy.width));
      return std::nullopt;
    }
    if (copy.height != newHeight || copy.pixels.size() != std::size_t(copy.width) * std::size_t(newHeight))
      return std::nullopt;
  }
  const StripLayout& layout = state.layout();
  const int x = layout.start(first), n = layout.start(end) - x;
  const std::vector<std::uint8_t> top = newRow(state, Edge::Top, fill), bottom = newRow(state, Edge::Bottom, fill);
  // The columns as they stand once the rows are added, and as they become.
  Columns removed = strip.columns(x, n);
  // The rows are added before the columns are exchanged, and undo goes the other way round. The
  // removed block is therefore put back into a strip of the new height and needs the added rows
  // too.
  if (above > 0 || below > 0) {
    std::vector<std::uint8_t> taller;
    taller.reserve(std::size_t(n) * std::size_t(newHeight));
    for (int y = 0; y < newHeight; ++y) {
      // With 1 row above and a height of 8, row 0 comes from top, rows 1 to 8 from the old rows 0
      // to 7, and later ones from bottom. top and bottom span the whole strip, hence the + x,
      // while the removed block already starts at x.
      const std::uint8_t* row = y < above            ? top.data() + x
                                : y < above + height ? removed.pixels.data() + std::size_t(y - above) * std::size_t(n)
                                                     : bottom.data() + x;
      taller.insert(taller.end(), row, row + n);
    }
    removed.pixels = std::move(taller);
  }
  Columns inserted;
  for (const GlyphCopy& copy : copies) inserted.count += copy.width + 1;
  inserted.pixels.reserve(std::size_t(inserted.count) * std::size_t(newHeight));
  for (int y = 0; y < newHeight; ++y)
    for (std::size_t k = first; k < end; ++k) {
      const GlyphCopy& copy = copies[k - first];
      const auto row = copy.pixels.begin() + std::ptrdiff_t(y) * copy.width;
      inserted.pixels.insert(inserted.pixels.end(), row, row + copy.width);
      // The separator is carried over row by row, added rows included. With x = 10 and a first
      // glyph of width 4, it is column 14 of the strip and entry 4 of the row.
      inserted.pixels.push_back(removed.pixels[std::size_t(y) * std::size_t(n) + std::size_t(layout.separator(k) - x)]);
    }
  std::vector<int> widthsRemoved(state.widths.begin() + std::ptrdiff_t(first),
                                 state.widths.begin() + std::ptrdiff_t(end));
  std::vector<int> widthsInserted;
  for (const GlyphCopy& copy : copies) widthsInserted.push_back(copy.width);
  if (!strip.isIndexed())
    for (std::size_t k = first; k < end; ++k) {
      inserted.fill.insert(inserted.fill.end(), std::size_t(copies[k - first].width), 0);
      inserted.fill.push_back(1);
    }
  // The widths are compared as well, since equal pixels alone do not tell where one glyph ends and
  // the next begins.
  if (above == 0 && below == 0 && widthsRemoved == widthsInserted && removed.pixels == inserted.pixels)
    return std::nullopt;
  std::vector<EditMaker::Step> steps;
  if (above > 0) steps.emplace_back(EditMaker::RowChange{0, {}, rowsOf(top, above)});
  // The place counts the rows the step before has put on top: with 1 above and a height of 8, the
  // bottom rows go in at 9.
  if (below > 0) steps.emplace_back(EditMaker::RowChange{above + height, {}, rowsOf(bottom, below)});
  steps.emplace_back(EditMaker::ColumnChange{x, std::move(removed), std::move(inserted), first,
                                             std::move(widthsRemoved), std::move(widthsInserted)});
  return EditMaker::make(state, std::move(steps));
}

// ---------------------------------------------------------------------------
// The selection

PixelRect rectBetween(Point corner, Point opposite) {
  const int left = std::min(corner.x, opposite.x), top = std::min(corner.y, opposite.y);
  // Both corners lie inside the rectangle, hence the + 1: columns 3 and 7 give a width of 5.
  return {left, top, std::abs(corner.x - opposite.x) + 1, std::abs(corner.y - opposite.y) + 1};
}

PixelRect insideGlyph(const ConversionState& state, std::size_t glyph, PixelRect rect) {
  const auto box = boxOf(state, glyph);
  if (!box) return {};
  const int left = std::max(box->left, rect.x), right = std::min(box->right, rect.x + rect.width);
  const int top = std::max(0, rect.y), bottom = std::min(box->height, rect.y + rect.height);
  // right and bottom are exclusive, so equal edges mean no overlap, and the caller gets an empty
  // rectangle.
  if (left >= right || top >= bottom) return {};
  return {left, top, right - left, bottom - top};
}

PixelRect glyphArea(const ConversionState& state, std::size_t glyph) {
  const auto box = boxOf(state, glyph);
  if (!box) return {};
  return {box->left, 0, box->right - box->left, box->height};
}

std::optional<Edit> clearArea(ConversionState& state, std::size_t glyph, PixelRect rect, std::uint8_t fill) {
  // An empty rectangle has to stop here: at x = 5 with width 0 the corners would be 5 and 4, which
  // fillRectangle would put in order and fill as two columns.
  if (rect.empty()) return std::nullopt;
  return fillRectangle(state, glyph, {rect.x, rect.y}, {rect.x + rect.width - 1, rect.y + rect.height - 1}, fill);
}

namespace {

// A glyph's pixels row by row, to be changed and handed to glyphPixels.
struct GlyphPixels {
  GlyphBox box;
  std::vector<std::uint8_t> pixels;
  GlyphPixels(const ConversionState& state, const GlyphBox& b) : box(b) {
    const int w = box.right - box.left;
    pixels.reserve(std::size_t(w) * std::size_t(box.height));
    for (int y = 0; y < box.height; ++y)
      pixels.insert(pixels.end(), state.strip.row(y) + box.left, state.strip.row(y) + box.right);
  }
  // A pixel of the strip; none outside the glyph.
  std::uint8_t* at(int x, int y) {
    if (!box.contains({x, y})) return nullptr;
    return &pixels[std::size_t(y) * std::size_t(box.right - box.left) + std::size_t(x - box.left)];
  }
};

}  // namespace

GlyphCopy copyArea(const ConversionState& state, std::size_t glyph, PixelRect rect) {
  // Clipping comes first, so the loops read only the glyph's own pixels; a rectangle that misses
  // the glyph gives a copy of 0 x 0.
  const PixelRect r = insideGlyph(state, glyph, rect);
  GlyphCopy copy{r.width, r.height, {}};
  copy.pixels.reserve(std::size_t(r.width) * std::size_t(r.height));
  for (int y = r.y; y < r.y + r.height; ++y)
    copy.pixels.insert(copy.pixels.end(), state.strip.row(y) + r.x, state.strip.row(y) + r.x + r.width);
  return copy;
}

std::optional<Edit> placeBlock(ConversionState& state, std::size_t glyph, const GlyphCopy& block, Point at,
                               std::optional<PixelRect> lifted, std::uint8_t fill, const GlyphCopy* shown) {
  const auto box = boxOf(state, glyph);
  if (!box || block.pixels.size() != std::size_t(block.width) * std::size_t(block.height)) return std::nullopt;
  // shown works as a mask, pixel for pixel: where it is 0, what lies under the block stays.
  // Without it, the whole block is drawn.
  if (shown && shown->pixels.size() != block.pixels.size()) return std::nullopt;
  GlyphPixels glyphPixels(state, *box);
  // The lifted area is filled before the block is drawn, so that a block overlapping its old place
  // wins there. r lies inside the glyph, so at gives no null pointer in this loop.
  if (lifted) {
    const PixelRect r = insideGlyph(state, glyph, *lifted);
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) *glyphPixels.at(x, y) = fill;
  }
  for (int y = 0; y < block.height; ++y)
    for (int x = 0; x < block.width; ++x)
      if (std::uint8_t* p = glyphPixels.at(at.x + x, at.y + y)) {
        // Only pixels that fall inside the glyph get here; the rest of the block is dropped, not
        // refused.
        const std::size_t i = std::size_t(y) * std::size_t(block.width) + std::size_t(x);
        if (!shown || shown->pixels[i] != 0) *p = block.pixels[i];
      }
  return EditMaker::glyphPixels(state, *box, glyphPixels.pixels);
}

std::optional<Edit> moveArea(ConversionState& state, std::size_t glyph, PixelRect rect, int dx, int dy,
                             std::uint8_t fill) {
  const PixelRect r = insideGlyph(state, glyph, rect);
  if (r.empty()) return std::nullopt;
  // The block is copied out before anything is filled. Moving 4 columns right by 1 fills all 4 and
  // then covers 3 of them again, which leaves one column of fill.
  return placeBlock(state, glyph, copyArea(state, glyph, r), {r.x + dx, r.y + dy}, r, fill);
}

GlyphCopy flipped(const GlyphCopy& block, Flip flip) {
  GlyphCopy out = block;
  const std::size_t w = std::size_t(block.width), h = std::size_t(block.height);
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; ++x) {
      // In a row of 4, column 0 comes from column 3. Reading from block and writing to out keeps
      // the sources unchanged while the loop runs.
      const std::size_t from = flip == Flip::Horizontal ? y * w + (w - 1 - x) : (h - 1 - y) * w + x;
      out.pixels[y * w + x] = block.pixels[from];
    }
  return out;
}

std::optional<Edit> flipArea(ConversionState& state, std::size_t glyph, PixelRect rect, Flip flip) {
  const PixelRect r = insideGlyph(state, glyph, rect);
  if (r.empty()) return std::nullopt;
  // Nothing is lifted, since the flipped block covers the same rectangle in full; the fill of 0 is
  // therefore not used.
  return placeBlock(state, glyph, flipped(copyArea(state, glyph, r), flip), {r.x, r.y}, std::nullopt, 0);
}

BlockInPalette blockInPalette(const Bitmap& picture, const Palette& palette) {
  BlockInPalette out;
  out.block = {picture.width(), picture.height(), {}};
  out.block.pixels.resize(std::size_t(picture.width()) * std::size_t(picture.height()));
  // The first callback gives the place row y is written to. The second gets a single pixel by its
  // position: it notes the first kPixelsNamed of them with their colours, and stores the palette's
  // nearest entry for each.
  out.offPalette = exactEntries(
      picture, palette, [&](int y) { return out.block.pixels.data() + std::size_t(y) * std::size_t(picture.width()); },
      [&](int x, int y) {
        const Rgb colour = picture.colour(x, y);
        if (out.first.size() < messages::kPixelsNamed) out.first.push_back({x, y, rgbText(colour)});
        out.block.pixels[std::size_t(y) * std::size_t(picture.width()) + std::size_t(x)] =
            nearestEntry(palette, colour);
      });
  return out;
}

// ---------------------------------------------------------------------------
// Font operations

std::optional<Edit> addRows(ConversionState& state, Edge edge, int count, std::uint8_t fill, Ui& ui) {
  const GlyphStrip& strip = state.strip;
  if (count <= 0) return std::nullopt;
  if (strip.height() + count > kMaxFontHeight) {
    ui.message(messages::heightLimit(strip.height() + count));
    return std::nullopt;
  }
  // Rows for the bottom go in after the last one: with 8 rows, at 8.
  const int y = edge == Edge::Top ? 0 : strip.height();
  return EditMaker::make(state, EditMaker::RowChange{y, {}, rowsOf(newRow(state, edge, fill), count)});
}

std::optional<Edit> removeRows(ConversionState& state, Edge edge, int count, Ui& ui) {
  const GlyphStrip& strip = state.strip;
  if (count <= 0) return std::nullopt;
  // At least one row has to stay: of 8 rows, 7 can go, but not 8.
  if (strip.height() - count < 1) {
    ui.message(messages::lastRow);
    return std::nullopt;
  }
  const int y = edge == Edge::Top ? 0 : strip.height() - count;
  // The rows are copied out of the strip before make removes them, so that undo can put them back
  // with their pixels.
  return EditMaker::make(state, EditMaker::RowChange{y, strip.rows(y, count), {}});
}

}  // namespace lk
