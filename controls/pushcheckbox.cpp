#include "controls/pushcheckbox.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

PushCheckBox::PushCheckBox(QWidget* parent) : PushCheckBox(QString(), parent) {}

PushCheckBox::PushCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
  connect(this, &QAbstractButton::toggled, this, [this] {
    if (OnClick) OnClick(this);
  });
}

PushCheckBox::~PushCheckBox() = default;

// ---------------------------------------------------------------------------
// Properties: each switch re-applies the look, also when unchanged; the
// checked state and the caption live in the base and are never touched.

void PushCheckBox::setwordwrap(bool v) {
  wordwrap_ = v;
  rebuild();
}

void PushCheckBox::setbutton(bool v) {
  button_ = v;
  rebuild();
}

void PushCheckBox::setFlat(bool v) {
  flat_ = v;
  rebuild();
}

vcl::TAlign PushCheckBox::Align() const { return vcl::align(this); }
void PushCheckBox::setAlign(vcl::TAlign a) { vcl::setAlign(this, a); }

void PushCheckBox::rebuild() {
  ++rebuildCount_;
  updateGeometry();
  update();
}

// ---------------------------------------------------------------------------
// Looks

int PushCheckBox::textFlags() const {
  return Qt::TextShowMnemonic | (wordwrap_ ? Qt::TextWordWrap : Qt::TextSingleLine);
}

void PushCheckBox::initPushOption(QStyleOptionButton* opt) const {
  opt->initFrom(this);
  opt->text = text();
  opt->features = flat_ ? QStyleOptionButton::Flat : QStyleOptionButton::None;
  if (isDown()) opt->state |= QStyle::State_Sunken;
  if (isChecked()) opt->state |= QStyle::State_On;
  if (!flat_ && !isDown()) opt->state |= QStyle::State_Raised;
}

QSize PushCheckBox::sizeHint() const {
  if (!button_) return QCheckBox::sizeHint();
  QStyleOptionButton opt;
  initPushOption(&opt);
  const QSize text = fontMetrics().size(Qt::TextShowMnemonic, opt.text);
  return style()->sizeFromContents(QStyle::CT_PushButton, &opt, text, this);
}

// The whole control takes the click, as the native button does, not only
// the indicator and the first line of the caption.
bool PushCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void PushCheckBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!button_)
    paintCheck(p);
  else if (flat_)
    paintFlatPush(p);
  else
    paintPush(p);
}

// A push button drawn by the style: raised, pressed while held down and while
// checked, the caption centred and wrapped within the button.
void PushCheckBox::paintPush(QPainter& p) {
  QStyleOptionButton opt;
  initPushOption(&opt);
  QStyle* s = style();
  s->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
  QRect r = s->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
  if (opt.state & (QStyle::State_Sunken | QStyle::State_On))
    r.translate(s->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                s->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));
  s->drawItemText(&p, r, textFlags() | Qt::AlignCenter, opt.palette, isEnabled(), opt.text, QPalette::ButtonText);
  if (opt.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect fr;
    fr.QStyleOption::operator=(opt);
    fr.rect = s->subElementRect(QStyle::SE_PushButtonFocusRect, &opt, this);
    s->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
  }
}

// The flat push button (BS_FLAT): a one-pixel frame and no 3D shading. Held
// down or checked it shows pressed: a darker face with a shadow line inside
// the frame on top and left, the caption one pixel down and right.
void PushCheckBox::paintFlatPush(QPainter& p) {
  const QPalette& pal = palette();
  const QRect r = rect();
  const bool pressed = isDown() || isChecked();
  p.fillRect(r, pressed ? pal.color(QPalette::Midlight).darker(112) : pal.color(QPalette::Button));
  p.setPen(pal.color(QPalette::Shadow));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  QRect textRect = r.adjusted(2, 2, -2, -2);
  if (pressed) {
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
    textRect.translate(1, 1);
  }
  style()->drawItemText(&p, textRect, textFlags() | Qt::AlignCenter, pal, isEnabled(), text(), QPalette::ButtonText);
  if (hasFocus()) {
    QStyleOptionFocusRect fr;
    fr.initFrom(this);
    fr.rect = r.adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
  }
}

// The check box: the style's indicator (flat: a plain framed box), the
// caption beside it, vertically centred and wrapped within the control.
void PushCheckBox::paintCheck(QPainter& p) {
  QStyleOptionButton opt;
  initStyleOption(&opt);
  QStyle* s = style();
  const QRect ind = s->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
  if (flat_) {
    const QPalette& pal = palette();
    p.fillRect(ind, pal.color(isEnabled() ? QPalette::Base : QPalette::Window));
    p.setPen(pal.color(QPalette::Shadow));
    p.drawRect(ind.adjusted(0, 0, -1, -1));
    if (isChecked()) {
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(pal.color(QPalette::Text), 1.5));
      const QRectF b = QRectF(ind).adjusted(3, 3, -3, -3);
      const QPointF tick[] = {{b.left(), b.center().y()},
                              {b.left() + b.width() * 0.4, b.bottom()},
                              {b.right(), b.top()}};
      p.drawPolyline(tick, 3);
      p.setRenderHint(QPainter::Antialiasing, false);
    }
  } else {
    QStyleOptionButton io = opt;
    io.rect = ind;
    s->drawPrimitive(QStyle::PE_IndicatorCheckBox, &io, &p, this);
  }
  const QRect contents = s->subElementRect(QStyle::SE_CheckBoxContents, &opt, this);
  const int flags = textFlags() | Qt::AlignLeft | Qt::AlignVCenter;
  s->drawItemText(&p, contents, flags, opt.palette, isEnabled(), opt.text, QPalette::WindowText);
  if ((opt.state & QStyle::State_HasFocus) && !opt.text.isEmpty()) {
    QStyleOptionFocusRect fr;
    fr.initFrom(this);
    fr.rect = p.fontMetrics().boundingRect(contents, flags, opt.text).adjusted(-1, 0, 1, 0) & rect();
    s->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
  }
}
