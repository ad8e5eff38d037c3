/*
 * Paints four small controls from their stored fields with QPainter. A setter stores its value and
 * asks for a repaint; the panel's frame setters also hand new margins to the layout, and the
 * gauge's number setters repaint at once, but only if the whole percentage moved. The panel's
 * clientMargins and paintEvent must agree on the frame's thickness, since one places the children
 * and the other paints around them.
 */
#include "app/panels.h"

#include <QEvent>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// One ring of a bevel: top and left edge in one colour, bottom and right in
// the other, then the rectangle moves in by one.
void frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  p.setPen(topLeft);
  // Both light-side lines stop one pixel short, so the top right and bottom left corners belong to
  // the second colour.
  p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
  p.setPen(bottomRight);
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  // The caller's rectangle shrinks, so whatever it draws next nests inside this ring.
  r.adjust(1, 1, -1, -1);
}

void bevel(QPainter& p, QRect& r, TPanel::TBevelCut cut) {
  // No bevel leaves the rectangle alone, matching the 0 that clientMargins counts for it.
  if (cut == TPanel::bvNone) return;
  const QColor light = vcl::toQColor(vcl::clBtnHighlight), shadow = vcl::toQColor(vcl::clBtnShadow);
  if (cut == TPanel::bvLowered)
    frame3D(p, r, shadow, light);
  else
    frame3D(p, r, light, shadow);
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QWidget(parent) {}

void TPanel::setCaption(const QString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  update();
}

void TPanel::setColor(vcl::TColor color) {
  if (color_ == color) return;
  color_ = color;
  update();
}

void TPanel::setFontColor(vcl::TColor color) {
  fontColor_ = color;
  update();
}

void TPanel::setBevelOuter(TBevelCut bevel) {
  bevelOuter_ = bevel;
  fitLayout();
  update();
}

void TPanel::setBevelInner(TBevelCut bevel) {
  bevelInner_ = bevel;
  fitLayout();
  update();
}

void TPanel::setBorderWidth(int width) {
  borderWidth_ = width;
  fitLayout();
  update();
}

QMargins TPanel::clientMargins() const {
  // A bevel that is present counts as 1 pixel. A raised outer bevel, no inner one and a border of
  // 4 give 1 + 0 + 4 = 5.
  const int m = (bevelOuter_ != bvNone) + (bevelInner_ != bvNone) + borderWidth_;
  return QMargins(m, m, m, m);
}

void TPanel::fitLayout() {
  if (layout()) layout()->setContentsMargins(clientMargins());
}

bool TPanel::event(QEvent* event) {
  // The alignment layout comes with the first aligned child.
  if (event->type() == QEvent::LayoutRequest) fitLayout();
  return QWidget::event(event);
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), vcl::toQColor(color_));
  QRect r = rect();
  // The order is outer bevel, border, inner bevel, each working on what the last one left of r.
  // The caption is then centred in the remainder.
  bevel(p, r, bevelOuter_);
  r.adjust(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_);
  bevel(p, r, bevelInner_);
  if (!caption_.isEmpty()) {
    p.setPen(vcl::toQColor(fontColor_));
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption_);
  }
}

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::setBrushColor(vcl::TColor color) {
  brush_ = color;
  update();
}

void TShape::setPenColor(vcl::TColor color) {
  pen_ = color;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), vcl::toQColor(brush_));
  p.setPen(vcl::toQColor(pen_));
  // A one pixel outline is drawn one pixel beyond the rectangle's width and height, so without the
  // -1 its right and bottom edges would fall outside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

TGauge::TGauge(QWidget* parent) : QWidget(parent) {}

int TGauge::PercentDone() const {
  // Widened before subtracting, so extreme int limits can't overflow here or in the multiplication
  // by 100.
  const long long span = (long long)max_ - min_;
  // An empty or reversed range reads as 0 and never reaches the division.
  if (span <= 0) return 0;
  return int(((long long)progress_ - min_) * 100 / span);
}

// Callers take the percentage before they write the field. With a range of 0 to 1000, going from
// 10 to 19 stays at 1 percent and paints nothing. repaint() draws immediately, without waiting for
// the event loop.
void TGauge::changed(int percentBefore) {
  if (PercentDone() != percentBefore) repaint();
}

void TGauge::setMinValue(int value) {
  const int before = PercentDone();
  min_ = value;
  changed(before);
}

void TGauge::setMaxValue(int value) {
  const int before = PercentDone();
  max_ = value;
  changed(before);
}

void TGauge::setProgress(int value) {
  const int before = PercentDone();
  progress_ = value;
  changed(before);
}

void TGauge::setForeColor(vcl::TColor color) {
  foreColor_ = color;
  update();
}

void TGauge::setBackColor(vcl::TColor color) {
  backColor_ = color;
  update();
}

void TGauge::setColor(vcl::TColor color) {
  color_ = color;
  update();
}

void TGauge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect outer = rect();
  p.setPen(vcl::toQColor(vcl::clBlack));
  p.drawRect(outer.adjusted(0, 0, -1, -1));
  const QRect inner = outer.adjusted(1, 1, -1, -1);
  const QColor fore = vcl::toQColor(foreColor_), back = vcl::toQColor(backColor_);
  // PercentDone doesn't limit its result, and progress may lie outside the range.
  const int percent = std::clamp(PercentDone(), 0, 100);
  // At 33 percent of 198 pixels, 6534 / 100 gives 65 filled and 133 left over.
  const int done = inner.width() * percent / 100;
  const QRect filled(inner.left(), inner.top(), done, inner.height());
  const QRect rest(inner.left() + done, inner.top(), inner.width() - done, inner.height());
  p.fillRect(rest, back);
  p.fillRect(filled, fore);
  // The percentage reads in the other colour where the bar runs under it.
  const QString text = QString::number(percent) + QLatin1Char('%');
  p.setFont(font());
  // The same text is drawn twice at the same place under complementary clips, so a digit lying
  // across the bar's end changes colour in the middle.
  p.setClipRect(rest);
  p.setPen(fore);
  p.drawText(inner, Qt::AlignCenter, text);
  p.setClipRect(filled);
  p.setPen(back);
  p.drawText(inner, Qt::AlignCenter, text);
}

TPaletteImage::TPaletteImage(QWidget* parent) : QWidget(parent), picture_(256, 1, QImage::Format_RGB32) {
  // A new QImage holds undefined pixels until it is filled.
  picture_.fill(Qt::black);
}

void TPaletteImage::setPalette256(const lk::Palette& palette) {
  auto* line = reinterpret_cast<QRgb*>(picture_.scanLine(0));
  for (int i = 0; i < 256; ++i) line[i] = qRgb(palette[i].r, palette[i].g, palette[i].b);
  update();
}

void TPaletteImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(rect(), picture_);
}
