/*
 * A tool button that lays out and paints its glyph and caption itself and leaves the panel to the
 * style. setGlyph prepares the cut-out pixmap once, and paintEvent draws from it. Hints pass
 * through event(), which holds them back unless the button's own setting or, until that is set,
 * the parent's ShowHint property allows them.
 */
#include "controls/alignedtoolbutton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>

AlignedToolButton::AlignedToolButton(QWidget* parent) : QToolButton(parent) {
  resize(23, 22);
  setFocusPolicy(Qt::NoFocus);  // a speed button has no window to focus
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (OnClick) OnClick(this);
  });
}

AlignedToolButton::~AlignedToolButton() = default;

vcl::TAlign AlignedToolButton::Align() const { return vcl::align(this); }
void AlignedToolButton::setAlign(vcl::TAlign a) { vcl::setAlign(this, a); }

void AlignedToolButton::setCaption(const QString& c) {
  setText(c);
  update();
}

void AlignedToolButton::setShowHint(bool v) {
  showHint_ = v;
  parentShowHint_ = false;
}

bool AlignedToolButton::hintsShown() const {
  if (!parentShowHint_) return showHint_;
  const QWidget* p = parentWidget();
  // A parent without the property gives an invalid QVariant, which toBool() reads as false, so no
  // hint shows.
  return p && p->property("ShowHint").toBool();
}

void AlignedToolButton::setGlyph(const QImage& img) {
  glyph_ = img;
  if (img.isNull()) {
    pixmap_ = QPixmap();
  } else {
    QImage cut = img.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = cut.pixel(0, cut.height() - 1) & 0xFFFFFF;
    for (int y = 0; y < cut.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(cut.scanLine(y));
      // Colours are compared without their alpha. A match becomes fully transparent, also inside
      // the drawing, and any other pixel becomes opaque whatever alpha it had.
      for (int x = 0; x < cut.width(); ++x) row[x] = (row[x] & 0xFFFFFF) == key ? 0 : (row[x] | 0xFF000000);
    }
    pixmap_ = QPixmap::fromImage(cut);
  }
  // The icon only feeds the style's size hint; painting is ours.
  setIcon(pixmap_.isNull() ? QIcon() : QIcon(pixmap_));
  setIconSize(pixmap_.isNull() ? QSize() : pixmap_.size());
  update();
}

void AlignedToolButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionToolButton opt;
  initStyleOption(&opt);
  const bool sunken = opt.state & QStyle::State_Sunken;
  // The style draws the panel (flat: only under the pointer or pressed);
  // glyph and caption are laid out as one centred group.
  opt.text.clear();
  opt.icon = QIcon();
  p.drawComplexControl(QStyle::CC_ToolButton, opt);

  const QString caption = text();
  const QFontMetrics fm = fontMetrics();
  const int tw = caption.isEmpty() ? 0 : fm.horizontalAdvance(caption);
  const int gw = pixmap_.isNull() ? 0 : pixmap_.width();
  const int gh = pixmap_.isNull() ? 0 : pixmap_.height();
  const int spacing = (gw > 0 && tw > 0) ? 4 : 0;
  // The added 1 rounds an odd remainder up. With a width of 60, a glyph of 16 and a caption of 30,
  // the group is 50 wide, x is 5 and the caption starts at 25.
  int x = (width() - (gw + spacing + tw) + 1) / 2;
  const int shift = sunken ? 1 : 0;
  if (gw > 0) {
    QPixmap pm = pixmap_;
    if (!isEnabled()) pm = style()->generatedIconPixmap(QIcon::Disabled, pixmap_, &opt);
    p.drawPixmap(x + shift, (height() - gh + 1) / 2 + shift, pm);
    x += gw + spacing;
  }
  if (tw > 0) {
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    const int ty = (height() - fm.height() + 1) / 2;
    // drawText takes the baseline, so the ascent is added to the top of the text.
    p.drawText(x + shift, ty + fm.ascent() + shift, caption);
  }
}

bool AlignedToolButton::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip && !hintsShown()) {
    // Returning true keeps QToolButton from showing the tip, while ignore() lets Qt offer the
    // event to the parent.
    e->ignore();
    return true;
  }
  return QToolButton::event(e);
}
