/*
 * Paints the exposed part of a glyph strip and passes mouse, menu and tool tip events to callbacks
 * its owner sets. The strip is borrowed, never owned, so it must outlive its use here or be
 * replaced through setStrip. Painting reads the strip's pixels afresh but its palette from the
 * table in colours_, which only the changed() without arguments refills. Both forms of changed()
 * take the strip's size before they ask for a repaint.
 */
#include "app/stripview.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

StripView::StripView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  // A resize repaints only what it uncovers; whoever changes the strip says what changed.
  setAttribute(Qt::WA_StaticContents);
  resize(kEmptySize);
}

void StripView::setStrip(const lk::GlyphStrip* strip) {
  strip_ = strip;
  changed();
}

void StripColours::take(const lk::Palette& palette) {
  for (int i = 0; i < 256; ++i) table_[std::size_t(i)] = qRgb(palette[i].r, palette[i].g, palette[i].b);
}

// The part must lie inside the strip, since rows and columns are read unchecked; paintEvent clips
// to the strip's bounds first. Format_RGB32 stores each pixel as one QRgb, which lets the table's
// entries be written straight into the scan line.
QImage StripColours::image(const lk::GlyphStrip& strip, const QRect& part) const {
  QImage image(part.size(), QImage::Format_RGB32);
  for (int y = 0; y < part.height(); ++y) {
    const std::uint8_t* in = strip.row(part.top() + y) + part.left();
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < part.width(); ++x) out[x] = table_[in[x]];
  }
  return image;
}

void StripView::changed() {
  if (strip_) colours_.take(strip_->palette());
  if (stripSize() != size()) resize(stripSize());
  update();
}

QSize StripView::stripSize() const { return strip_ ? QSize(strip_->width(), strip_->height()) : kEmptySize; }

// The colour table is not taken again here, so a change of palette needs the form without
// arguments.
void StripView::changed(const QRect& part) {
  if (stripSize() != size()) resize(stripSize());
  update(part);
}

void StripView::paintEvent(QPaintEvent* event) {
  if (!strip_ || strip_->width() == 0 || strip_->height() == 0) return;
  const lk::GlyphStrip& strip = *strip_;
  QPainter painter(this);
  const QRect bounds(0, 0, strip.width(), strip.height());
  const QColor fuchsia(lk::kFuchsia.r, lk::kFuchsia.g, lk::kFuchsia.b);
  for (const QRect& exposed : event->region()) {
    const QRect r = exposed & bounds;
    if (r.isEmpty()) continue;
    // The exposed part only, in colours.
    painter.drawImage(r.topLeft(), colours_.image(strip, r));
    // In colour form the columns a widening filled are fuchsia, whatever
    // index they hold.
    for (int x = r.left(); x <= r.right(); ++x) {
      // Neighbouring fill columns are painted as one rectangle. With columns 12 to 14 filled in an
      // exposed part from 10 to 20, x stops at 12, end reaches 14, one rectangle 3 wide is drawn,
      // and the loop goes on at 15.
      if (!strip.isFillColumn(x)) continue;
      int end = x;
      while (end + 1 <= r.right() && strip.isFillColumn(end + 1)) ++end;
      painter.fillRect(QRect(x, r.top(), end - x + 1, r.height()), fuchsia);
      x = end;
    }
  }
}

void StripView::mousePressEvent(QMouseEvent* event) {
  if (OnMouseDown) {
    const QPoint p = event->position().toPoint();
    OnMouseDown(this, event->button(), vcl::shiftState(event->modifiers(), event->buttons()), p.x(), p.y());
  }
  QWidget::mousePressEvent(event);
}

void StripView::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove) {
    const QPoint p = event->position().toPoint();
    OnMouseMove(this, vcl::shiftState(event->modifiers(), event->buttons()), p.x(), p.y());
  }
  QWidget::mouseMoveEvent(event);
}

void StripView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (OnDoubleClick && event->button() == Qt::LeftButton) {
    const QPoint p = event->position().toPoint();
    OnDoubleClick(p.x(), p.y());
    // Returning here keeps the second press from OnMouseDown, which would otherwise pick again.
    return;
  }
  // Another button's second press picks as the first did, as Qt's own handling would.
  mousePressEvent(event);
}

bool StripView::event(QEvent* event) {
  // Without OnHint a tool tip event takes Qt's usual path, so a tip set with setToolTip would
  // still show.
  if (event->type() != QEvent::ToolTip || !OnHint) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QString text = OnHint(help->pos().x(), help->pos().y());
  if (text.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(help->globalPos(), text, this);
  return true;
}

void StripView::contextMenuEvent(QContextMenuEvent* event) {
  if (!OnContextMenu) {
    QWidget::contextMenuEvent(event);
    return;
  }
  // Both positions are passed: the first is in the widget's pixels, which are the strip's at 1:1,
  // the second is where a menu can be opened on the screen.
  OnContextMenu(event->pos(), event->globalPos());
  event->accept();
}
