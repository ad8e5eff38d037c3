/*
 * Shows a font three ways: its glyph strip as a zoomable pixel canvas, its palette as a 16 by 16
 * grid, and its glyphs as the rows of a table model. The canvas and the grid edit nothing
 * themselves; they turn mouse input into signals that carry strip pixels or palette entries. The
 * canvas reads pixels from the conversion state but positions from its own copy of the layout, so
 * it must be told of an edit through changed() or reset() before it paints again. The model keeps
 * a copy of the widths and follows the document's signals.
 */
#include "app/glyphviews.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

#include "app/characters.h"
#include "app/fontdocument.h"
#include "app/glypheditortexts.h"
#include "core/conversion.h"
#include "core/numbertext.h"

namespace {

const QColor kBackground(96, 96, 96);
// Picked by the parity of the glyph number, so that neighbours differ.
const QColor kBandColours[2] = {QColor(224, 224, 224), QColor(200, 200, 200)};
const QColor kBandSeparator(120, 120, 120);
// The fourth number is the opacity out of 255, so the pixels show through the grid.
const QColor kGrid(128, 128, 128, 110);
const QColor kEdge(0, 90, 255);
const QColor kCurrent(255, 150, 0);
const QColor kHatch(255, 255, 255, 150);

// Rounds down for a positive b, where C++ division rounds toward zero. With b = 8, a = -1 gives
// -((1 + 7) / 8) = -1 and a = -9 gives -2; plain division would put a point just left of the strip
// in column 0.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

QColor qcolour(lk::Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace

// ---------------------------------------------------------------------------
// GlyphCanvas

GlyphCanvas::GlyphCanvas(const lk::ConversionState& state, QWidget* parent) : QWidget(parent), state_(state) {
  // Without tracking, moves would arrive only while a button is down, and hovered() would stay
  // silent otherwise.
  setMouseTracking(true);
  // Qt no longer clears the background, so paintPart has to fill all of the part it is given.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A resize repaints only what it uncovers: edits say what they changed.
  setAttribute(Qt::WA_StaticContents);
  setCursor(Qt::CrossCursor);
  // Only the interval is set here; updateMarching starts and stops the timer. Eight steps of 120
  // ms bring the dashes back to where they began.
  marching_.setInterval(120);
  connect(&marching_, &QTimer::timeout, this, &GlyphCanvas::march);
  reset();
}

// Keeps the canvas within Qt's largest widget size, with the band taken off the height first.
// Sizes count as at least 1, so an empty strip does not divide by zero.
int GlyphCanvas::maxZoom() const {
  const int w = std::max(1, state_.strip.width()), h = std::max(1, state_.strip.height());
  return std::clamp(std::min(QWIDGETSIZE_MAX / w, (QWIDGETSIZE_MAX - kBand) / h), kMinZoom, kMaxZoom);
}

// The band above the strip keeps its height at every zoom.
QSize GlyphCanvas::sizeFor(int zoom) const {
  return QSize(std::max(1, state_.strip.width() * zoom), kBand + state_.strip.height() * zoom);
}

void GlyphCanvas::setZoom(int zoom) {
  zoom = std::clamp(zoom, kMinZoom, maxZoom());
  if (zoom == zoom_) return;
  zoom_ = zoom;
  resize(sizeFor(zoom_));
  // The resize alone would repaint only the uncovered part and leave the rest at the old scale.
  update();
}

void GlyphCanvas::setCurrent(std::optional<std::size_t> glyph) {
  if (glyph == current_) return;
  if (current_) updateFrame(*current_);
  current_ = glyph;
  if (current_) updateFrame(*current_);
}

// Marks the band and four thin strips along the frame, not the glyph's inside, which a change of
// frame leaves as it is. A glyph past the end has a null rectangle and is skipped.
void GlyphCanvas::updateFrame(std::size_t glyph) {
  const QRect r = glyphRect(glyph);
  if (r.isNull()) return;
  // The frame's pen reaches two pixels beyond the glyph on each side.
  update(QRect(r.left(), 0, r.width(), kBand));
  update(QRect(r.left() - 2, kBand, 4, r.height() - kBand + 2));
  update(QRect(r.left() + r.width() - 2, kBand, 4, r.height() - kBand + 2));
  update(QRect(r.left() - 2, kBand - 2, r.width() + 4, 4));
  // QRect::bottom() is the last row inside, so this covers two rows within the glyph and two below
  // it.
  update(QRect(r.left() - 2, r.bottom() - 1, r.width() + 4, 4));
}

void GlyphCanvas::setPreview(std::optional<QRect> stripRect) {
  if (preview_) update(widgetRect(*preview_).adjusted(-1, -1, 1, 1));
  preview_ = stripRect;
  if (preview_) update(widgetRect(*preview_).adjusted(-1, -1, 1, 1));
}

// A selection changes no pixels, so repainting its old and new outlines is enough.
void GlyphCanvas::setSelection(std::optional<QRect> stripRect) {
  if (stripRect == selection_) return;
  if (selection_) updateOutline(*selection_);
  selection_ = stripRect;
  if (selection_) updateOutline(*selection_);
  updateMarching();
}

void GlyphCanvas::setFloating(std::optional<Floating> floating) {
  // What it covers, where it was and where it is.
  const auto covered = [this](const Floating& f) {
    // The pixels and the hole are painted inside the clip only, but the dashed outline is drawn
    // around the whole piece and needs its own update.
    QRect r = QRect(f.at, f.pixels.size()) & f.clip;
    if (f.hole) r |= *f.hole & f.clip;
    update(widgetRect(r));
    updateOutline(QRect(f.at, f.pixels.size()));
  };
  // Called before and after the assignment, or the piece would leave a trail where it was.
  if (floating_) covered(*floating_);
  floating_ = std::move(floating);
  if (floating_) covered(*floating_);
  updateMarching();
}

void GlyphCanvas::updateMarching() {
  if (selection_ || floating_)
    marching_.start();
  else
    marching_.stop();
}

void GlyphCanvas::march() {
  // 8 is one dash of 4 and one gap of 4 as set in paintPart, so the step from 7 to 0 shows no
  // jump.
  dashOffset_ = (dashOffset_ + 1) % 8;
  if (selection_) updateOutline(*selection_);
  if (floating_) updateOutline(QRect(floating_->at, floating_->pixels.size()));
}

// Only the edges: a selection at a high zoom covers much of the view.
void GlyphCanvas::updateOutline(const QRect& stripRect) {
  // Four bands, 3 pixels thick, around the edges. At zoom 8 a selection of 10 x 10 pixels marks 4
  // x 82 x 3 = 984 pixels instead of 6400.
  const QRect r = widgetRect(stripRect);
  update(QRect(r.left() - 1, r.top() - 1, r.width() + 2, 3));
  update(QRect(r.left() - 1, r.bottom() - 1, r.width() + 2, 3));
  update(QRect(r.left() - 1, r.top() - 1, 3, r.height() + 2));
  update(QRect(r.right() - 1, r.top() - 1, 3, r.height() + 2));
}

void GlyphCanvas::takeLayout() {
  layout_ = state_.layout();
  const QSize size = sizeFor(zoom_);
  if (size != this->size()) resize(size);
}

void GlyphCanvas::reset() {
  colours_.take(state_.strip.palette());
  // The zoom must come down before takeLayout, which sizes the widget by it; a larger strip may
  // allow less than the old one.
  zoom_ = std::min(zoom_, maxZoom());
  takeLayout();
  update();
}

// Call this after the strip has changed. Without a layout change the pixels stay in place and only
// their rectangle is painted; otherwise the later columns are moved along.
void GlyphCanvas::changed(const lk::EditArea& area) {
  if (!area.layout) {
    update(widgetRect(QRect(area.x, area.y, area.width, area.height)));
    return;
  }
  // Read before takeLayout replaces the layout and resizes the widget.
  const int z = zoom_, oldWidth = width();
  const std::size_t oldCount = layout_.count();
  // The current glyph's marks where they were: a part due for painting moves
  // along with what the scroll below moves.
  if (current_) updateFrame(*current_);
  takeLayout();
  if (area.shift != 0) {
    // The columns after the new ones are the old ones moved along: moved on
    // the screen too, not painted again. Qt moves what lies inside the
    // rectangle only, so it spans where they were and where they go.
    const int dx = area.shift * z, from = (area.x + area.width - area.shift) * z;
    // With zoom 8, x 10, width 3 and shift 2, the old columns from 11 on now start at 13: from is
    // 88, dx is 16 and left is 88. With a negative shift left is the target, which lies before
    // from.
    const int left = std::min(from, from + dx), right = std::max(oldWidth, width());
    if (from < oldWidth) scroll(dx, 0, QRect(left, 0, right - left, height()));
  }
  // The new columns with the edges beside them, and the number of the glyph
  // they belong to, which sits in the middle of its cell.
  update(QRect(area.x * z - 2, 0, area.width * z + 4, kBand + area.height * z));
  // No glyph is found past the end of the strip, and then there is no number to repaint.
  if (const auto glyph = layout_.glyphAt(area.x)) {
    const int left = layout_.start(*glyph) * z;
    // A glyph more or less renumbers every later one.
    const int right = layout_.count() != oldCount ? width() : (area.x + area.width) * z + 2;
    update(QRect(left, 0, right - left, kBand));
  }
  if (current_) updateFrame(*current_);
}

// The result may lie outside the strip: a point in the band gives a negative row. Receivers have
// to check the range.
lk::Point GlyphCanvas::pixelAt(QPoint p) const { return {floorDiv(p.x(), zoom_), floorDiv(p.y() - kBand, zoom_)}; }

QRect GlyphCanvas::widgetRect(const QRect& r) const {
  return QRect(r.x() * zoom_, kBand + r.y() * zoom_, r.width() * zoom_, r.height() * zoom_);
}

// Includes the band above the glyph but not the separator column after it.
QRect GlyphCanvas::glyphRect(std::size_t glyph) const {
  if (glyph >= layout_.count()) return {};
  return QRect(layout_.start(glyph) * zoom_, 0, layout_.width(glyph) * zoom_, kBand + state_.strip.height() * zoom_);
}

void GlyphCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Goes through the single rectangles of the region; their bounding box would paint all that lies
  // between two thin outlines.
  for (const QRect& part : event->region()) paintPart(painter, part);
}

// Later steps cover earlier ones: background, pixels, grid, bands and edges, the current frame,
// then preview and outlines. Shapes may be drawn whole, since the clip cuts them to the part.
void GlyphCanvas::paintPart(QPainter& painter, const QRect& part) {
  painter.setClipRect(part);
  painter.fillRect(part, kBackground);
  const lk::GlyphStrip& strip = state_.strip;
  const int z = zoom_, w = strip.width(), h = strip.height();
  // Half-open ranges, while QRect::right() is inclusive, hence the + 1. A part from x 20 to 43 at
  // zoom 8 gives columns 2 up to but not including 6.
  const int c0 = std::max(0, floorDiv(part.left(), z)), c1 = std::min(w, floorDiv(part.right(), z) + 1);
  const int r0 = std::max(0, floorDiv(part.top() - kBand, z)), r1 = std::min(h, floorDiv(part.bottom() - kBand, z) + 1);
  if (c0 < c1 && r0 < r1) {
    // The exposed pixels, scaled without smoothing.
    painter.drawImage(QRect(c0 * z, kBand + r0 * z, (c1 - c0) * z, (r1 - r0) * z),
                      colours_.image(strip, QRect(c0, r0, c1 - c0, r1 - r0)));
    if (floating_) {
      painter.save();
      painter.setClipRect(widgetRect(floating_->clip), Qt::IntersectClip);
      // The hole comes first, so a piece moved by less than its own size covers part of it.
      if (floating_->hole) painter.fillRect(widgetRect(*floating_->hole), floating_->holeColour);
      painter.drawImage(widgetRect(QRect(floating_->at, floating_->pixels.size())), floating_->pixels);
      painter.restore();
    }
    for (int x = c0; x < c1; ++x)
      if (strip.isFillColumn(x))
        painter.fillRect(QRect(x * z, kBand + r0 * z, z, (r1 - r0) * z), qcolour(lk::kFuchsia));
    if (z >= kGridZoom) {
      painter.setPen(kGrid);
      for (int x = c0; x <= c1; ++x) painter.drawLine(x * z, kBand + r0 * z, x * z, kBand + r1 * z - 1);
      for (int y = r0; y <= r1; ++y) painter.drawLine(c0 * z, kBand + y * z, c1 * z - 1, kBand + y * z);
    }
  }
  // The glyphs that meet the part: their numbers, edges and separators.
  const std::size_t from = layout_.glyphAt(c0).value_or(layout_.count());
  QFont small = font();
  small.setPixelSize(10);
  painter.setFont(small);
  const QFontMetrics metrics(small);
  // Starts at the glyph under the first exposed column; past the last glyph the loop does not run.
  for (std::size_t k = from; k < layout_.count() && layout_.start(k) <= c1; ++k) {
    const int left = layout_.start(k) * z, separator = layout_.separator(k) * z;
    const QRect band(left, 0, separator - left, kBand);
    const bool current = current_ == k;
    painter.fillRect(band, current ? kCurrent : kBandColours[k % 2]);
    painter.fillRect(QRect(separator, 0, z, kBand), kBandSeparator);
    const QString number = QString::number(k);
    // The number is left out where it would not fit with a pixel to spare on both sides, as over a
    // glyph of width 0.
    if (metrics.horizontalAdvance(number) + 2 <= band.width()) {
      painter.setPen(Qt::black);
      painter.drawText(band, Qt::AlignCenter, number);
    }
    if (h == 0) continue;
    const QRect column(separator, kBand, z, h * z);
    if (z >= kGridZoom) {
      // The hatch starts at its column, so that it moves with it.
      painter.setBrushOrigin(column.topLeft());
      painter.fillRect(column, QBrush(kHatch, Qt::BDiagPattern));
    }
    painter.setPen(kEdge);
    painter.drawLine(left, kBand, left, kBand + h * z - 1);
    painter.drawLine(separator, kBand, separator, kBand + h * z - 1);
  }
  // Drawn after the loop, so that a neighbour's band and edges do not cover the frame.
  if (current_ && *current_ < layout_.count() && h > 0) {
    const int left = layout_.start(*current_) * z, right = layout_.separator(*current_) * z;
    painter.setPen(QPen(kCurrent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(left - 1, kBand, right - left + 2, h * z + 1));
  }
  if (preview_) {
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(widgetRect(*preview_).adjusted(0, 0, -1, -1));
  }
  const auto marching = [&](const QRect& stripRect) {
    // drawRect with a thin pen reaches one pixel past the width and height, so both are cut by
    // one. White lies under the black dashes, which keeps the outline visible on light and dark
    // pixels.
    const QRect r = widgetRect(stripRect).adjusted(0, 0, -1, -1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(r);
    QPen dashes(Qt::black, 1);
    dashes.setDashPattern({4, 4});
    dashes.setDashOffset(-dashOffset_);
    painter.setPen(dashes);
    painter.drawRect(r);
  };
  if (selection_) marching(*selection_);
  if (floating_) marching(QRect(floating_->at, floating_->pixels.size()));
  painter.setClipping(false);
}

void GlyphCanvas::mousePressEvent(QMouseEvent* event) {
  // The first button owns the drag; a second one pressed meanwhile sends no signal.
  if (dragButton_ == Qt::NoButton && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
    dragButton_ = event->button();
    emit pressed(pixelAt(event->position().toPoint()), event->button(), event->modifiers());
  }
  event->accept();
}

void GlyphCanvas::mouseMoveEvent(QMouseEvent* event) {
  const lk::Point p = pixelAt(event->position().toPoint());
  if (dragButton_ != Qt::NoButton) emit dragged(p);
  emit hovered(p);
}

void GlyphCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != dragButton_) return;
  // Cleared before the signal, so a receiver that runs for long does not find the drag still open.
  dragButton_ = Qt::NoButton;
  emit released(pixelAt(event->position().toPoint()), event->button());
}

void GlyphCanvas::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    event->ignore();  // the scroll area scrolls
    return;
  }
  // Fine wheels send less than a step at a time, so the rest is kept. With 120 to a step, three
  // turns of 50 add up to 150: one step, and 30 stay for the next.
  wheelAngle_ += event->angleDelta().y();
  const int steps = wheelAngle_ / QWheelEvent::DefaultDeltasPerStep;
  wheelAngle_ -= steps * QWheelEvent::DefaultDeltasPerStep;
  if (steps != 0) emit zoomWheel(steps, event->position().toPoint());
  event->accept();
}

// ---------------------------------------------------------------------------
// PaletteGrid

PaletteGrid::PaletteGrid(QWidget* parent) : QWidget(parent) {
  setFixedSize(sizeHint());
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The extra pixel closes the grid with a last line on the right and at the bottom.
QSize PaletteGrid::sizeHint() const { return QSize(16 * kCell + 1, 16 * kCell + 1); }

void PaletteGrid::setPalette256(const lk::Palette& palette) {
  palette_ = palette;
  update();
}

void PaletteGrid::setEntries(std::uint8_t primary, std::uint8_t secondary) {
  // Marks the cells of the old entries as well as the new, so it runs before the assignment.
  for (int e : {int(primary_), int(secondary_), int(primary), int(secondary)})
    update(cellRect(e).adjusted(-1, -1, 1, 1));
  primary_ = primary;
  secondary_ = secondary;
}

// Entry 37 sits in column 5, row 2. Cells are one pixel larger than their spacing, so neighbours
// share a border line.
QRect PaletteGrid::cellRect(int entry) const {
  return QRect((entry % 16) * kCell, (entry / 16) * kCell, kCell + 1, kCell + 1);
}

int PaletteGrid::entryAt(QPoint p) const {
  // Negative points are tested first, because division would round them into cell 0. The closing
  // line belongs to no entry.
  if (p.x() < 0 || p.y() < 0 || p.x() >= 16 * kCell || p.y() >= 16 * kCell) return -1;
  return (p.y() / kCell) * 16 + p.x() / kCell;
}

void PaletteGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::black);
  QFont small = font();
  small.setPixelSize(10);
  small.setBold(true);
  painter.setFont(small);
  for (int e = 0; e < 256; ++e) {
    const QRect cell = cellRect(e);
    if (!cell.intersects(event->rect())) continue;
    const QColor c = qcolour(palette_[e]);
    painter.fillRect(cell.adjusted(1, 1, -1, -1), c);
    if (e != primary_ && e != secondary_) continue;
    // A mark that shows on any colour: white and black frames, the number in
    // the contrasting one.
    const bool light = c.lightness() > 127;
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(cell.adjusted(1, 1, -2, -2));
    painter.setPen(light ? Qt::black : Qt::white);
    // When one entry is both primary and secondary, it shows "1".
    painter.drawText(cell, Qt::AlignCenter, e == primary_ ? QStringLiteral("1") : QStringLiteral("2"));
  }
}

void PaletteGrid::mousePressEvent(QMouseEvent* event) {
  const int e = entryAt(event->position().toPoint());
  if (e >= 0 && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
    emit picked(std::uint8_t(e), event->button());
}

bool PaletteGrid::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int e = entryAt(help->pos());
    if (e >= 0)
      QToolTip::showText(help->globalPos(),
                         texts::editor::entryText(e, QString::fromStdString(lk::rgbText(palette_[e]))), this,
                         cellRect(e));
    else
      QToolTip::hideText();
    // Passing the cell's rectangle to showText makes Qt hide the tip once the pointer leaves that
    // cell.
    return true;
  }
  return QWidget::event(event);
}

// ---------------------------------------------------------------------------
// GlyphListModel

GlyphListModel::GlyphListModel(const FontDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document), state_(document.state()), shown_(state_.widths) {
  // Edits that keep the layout leave the widths alone, so the list ignores them.
  connect(&document, &FontDocument::edited, this, [this](const lk::EditArea& area) {
    if (area.layout) refresh();
  });
  connect(&document, &FontDocument::replaced, this, &GlyphListModel::refresh);
  connect(&document, &FontDocument::codePageChanged, this, &GlyphListModel::codePageChanged);
}

// Counts the model's own copy, so the number of rows changes only inside the reset that refresh
// announces.
int GlyphListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(shown_.size()); }

int GlyphListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(texts::editor::kListColumns.size());
}

QVariant GlyphListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || std::size_t(index.row()) >= shown_.size()) return {};
  const std::size_t k = std::size_t(index.row());
  if (index.column() == CharacterColumn) {
    // A glyph that stands for no character leaves its cell empty, tooltip included.
    const auto c = glyphCharacter(document_.characters(), k);
    if (!c) return {};
    if (role == Qt::DisplayRole) return characterText(*c);
    if (role == Qt::ToolTipRole) return characterName(*c);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
  }
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case NumberColumn: return index.row();
    case CodeColumn: return lk::kFirstGlyphByte + index.row();
    case WidthColumn: return shown_[k];
    default: return {};
  }
}

QVariant GlyphListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= texts::editor::kListColumns.size())
    return {};
  return texts::editor::kListColumns[section];
}

// Another number of glyphs resets the model, and attached views drop their selection. With the
// same number only the width column is reported.
void GlyphListModel::refresh() {
  const std::vector<int>& widths = state_.widths;
  if (widths.size() != shown_.size()) {
    beginResetModel();
    shown_ = widths;
    endResetModel();
    return;
  }
  // Only the widths that changed: a width change repaints one cell.
  std::size_t first = 0, last = widths.size();
  while (first < last && widths[first] == shown_[first]) ++first;
  while (last > first && widths[last - 1] == shown_[last - 1]) --last;
  // The range runs from the first change to the last: {5,6,7,8} becoming {5,9,7,4} gives first 1
  // and last 4, so rows 1 to 3 are reported though row 2 is the same.
  if (first == last) return;
  // Stored before the signal, since views answer it by asking data() for the new widths.
  shown_ = widths;
  emit dataChanged(index(int(first), WidthColumn), index(int(last - 1), WidthColumn));
}

void GlyphListModel::codePageChanged() {
  // An empty list has no last row to name, so nothing is sent.
  if (!shown_.empty()) emit dataChanged(index(0, CharacterColumn), index(int(shown_.size()) - 1, CharacterColumn));
}
