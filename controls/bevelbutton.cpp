/*
 * Paints a push button into an image and turns mouse, keyboard and focus events into callbacks.
 * Setters store a value and ask for a redraw; paintEvent then has paintTo compose the whole button
 * in an image and copies that to the widget. The input handlers change down_ and focused_, which
 * paintTo reads, so a press shows as soon as the state is redrawn. A callback may delete the
 * button, which is why handlers keep a QPointer to it and test that before going on.
 */
#include "controls/bevelbutton.h"

#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "fontmaker/fonts.h"

using vcl::TColor;

BevelButton::BevelButton(QWidget* parent) : QWidget(parent) {
  // paintEvent covers the whole widget with its image, so Qt need not clear the background first,
  // which could flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(83, 23);
  color_ = vcl::clBtnFace;
  colorLight_ = kDefaultColor_light;
  colorShadow_ = kDefaultColor_shadow;
  borderColor_ = vcl::clBlack;
  QFont f(QStringLiteral("Tahoma"));
  f.setPointSize(8);
  setFont(f);
  fontColor_ = vcl::clBlack;
  // The header initialises this to false; a new button starts with it on.
  setNoBottomDownBorder(true);
  enabled_ = true;
  showHint_ = true;
  setTabStop(true);
}

BevelButton::~BevelButton() = default;

// ---------------------------------------------------------------------------
// Properties

vcl::TAlign BevelButton::Align() const { return vcl::align(this); }
void BevelButton::setAlign(vcl::TAlign a) { vcl::setAlign(this, a); }

void BevelButton::setInflateFocusRect(int v) {
  inflateFocusRect_ = v;
  update();
}

void BevelButton::setNoBottomDownBorder(bool v) {
  noBottomDownBorder_ = v;
  update();
}

void BevelButton::setSpacer(int v) {
  spacer_ = v;
  update();
}

void BevelButton::setDrawFocusrect(bool v) {
  drawFocusrect_ = v;
  redrawNow();
}

// Changes the look only: OnClick is not called, not even for a checkbox.
void BevelButton::setDown(bool v) {
  down_ = v;
  redrawNow();
}

void BevelButton::setCheckbox(bool v) {
  checkbox_ = v;
  redrawNow();
}

void BevelButton::setCaption(const QString& v) {
  caption_ = v;
  redrawNow();
}

// The colour setters run the glyph setter again: a button with a glyph gets
// Spacer 2 from it, just as assigning the glyph does.
void BevelButton::setColor(TColor v) {
  color_ = v;
  // A Spacer set earlier is replaced by 2 here when there is a glyph, so a different Spacer has to
  // be set after the colours.
  setGlyph(glyph_);
  redrawNow();
}

void BevelButton::setColor_light(TColor v) {
  colorLight_ = v;
  setGlyph(glyph_);
  redrawNow();
}

void BevelButton::setColor_shadow(TColor v) {
  colorShadow_ = v;
  setGlyph(glyph_);
  redrawNow();
}

void BevelButton::setBordercolor(TColor v) {
  borderColor_ = v;
  redrawNow();
}

// QWidget::setEnabled is not called, so Qt goes on delivering events and the handlers have to test
// enabled_ themselves.
void BevelButton::setEnabled(bool v) {
  enabled_ = v;
  repaint();
}

void BevelButton::setRoundededges(bool v) {
  roundededges_ = v;
  redrawNow();
}

void BevelButton::setFlat(bool v) {
  flat_ = v;
  redrawNow();
}

void BevelButton::setFontColor(TColor v) {
  fontColor_ = v;
  update();
}

void BevelButton::setGlyph(const QImage& img) {
  glyph_ = img;
  // A null image removes the glyph but leaves the spacer as it was, and the spacer then shifts the
  // caption alone.
  if (!glyph_.isNull()) setSpacer(2);
  update();
}

// Read back from Qt's focus policy, so there is no second flag to keep in step.
bool BevelButton::TabStop() const { return focusPolicy() & Qt::TabFocus; }

// Tab focus only: a mouse press takes the focus through the button's own
// rules, so that a button whose Enabled is false does not take it.
void BevelButton::setTabStop(bool v) { setFocusPolicy(v ? Qt::TabFocus : Qt::NoFocus); }

// repaint() paints before it returns, where update() waits for the event loop. The new state is
// thus visible before a callback that may take long. A hidden button needs nothing, as it is
// painted when shown.
void BevelButton::redrawNow() {
  if (isVisible()) repaint();
}

// ---------------------------------------------------------------------------
// Drawing

QImage BevelButton::render() const {
  QImage img;
  paintTo(img);
  return img;
}

// Works from back to front: face, caption, glyph, frame, corners, focus outline. The frame covers
// a glyph that reaches the edge, and the outline comes last because it inverts the pixels it
// finds.
void BevelButton::paintTo(QImage& img) const {
  const int W = width(), H = height();
  if (img.size() != size() || img.format() != QImage::Format_RGB32) img = QImage(size(), QImage::Format_RGB32);
  // Text metrics follow the image's resolution: give it the widget's.
  img.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
  // An inch is 0.0254 m, so 96 dpi becomes 3780 dots per metre after rounding.
  img.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
  // QPainter cannot begin on an image without pixels.
  if (W <= 0 || H <= 0) return;

  img.fill(vcl::toQColor(color_));

  QPainter p(&img);
  p.setFont(font());
  const QFontMetrics fm = p.fontMetrics();
  const fonts::CellMetrics cell = fonts::cellMetrics(font(), &img);
  const int tw = fm.horizontalAdvance(caption_), th = cell.height();
  const bool hasGlyph = !glyph_.isNull();
  const int gw = hasGlyph ? glyph_.width() : 0, gh = hasGlyph ? glyph_.height() : 0;
  int tx, gx = 0;
  // Glyph and text are centred as one block, then pushed apart by the spacer on both sides. With W
  // 83, a glyph 16 wide, text 30 wide and spacer 2, gx is 41 - 23 - 2 = 16 and tx is 41 - 7 + 2 =
  // 36: the glyph ends at column 31 and four pixels stay free.
  if (hasGlyph) {
    gx = W / 2 - (gw + tw) / 2 - spacer_;
    tx = W / 2 + (gw - tw) / 2 + spacer_;
  } else {
    tx = W / 2 - tw / 2 + spacer_;
  }
  int ty = H / 2 - th / 2, gy = H / 2 - gh / 2;
  // While down, the content moves one pixel right and down; the frame stays in place and only
  // swaps its colours.
  if (down_) {
    ++tx;
    ++ty;
    ++gx;
    ++gy;
  }

  if (!caption_.isEmpty()) {
    // (tx, ty) is the top-left of the text cell; QPainter wants the baseline.
    const int base = ty + cell.ascent;
    if (enabled_) {
      p.setPen(vcl::toQColor(fontColor_));
      p.drawText(tx, base, caption_);
    } else {
      // Disabled text looks engraved: the shadow copy goes first, then the highlight copy one
      // pixel right and down, which wins where they overlap.
      p.setPen(vcl::toQColor(vcl::clBtnShadow));
      p.drawText(tx, base, caption_);
      p.setPen(vcl::toQColor(vcl::clBtnHighlight));
      p.drawText(tx + 1, base + 1, caption_);
    }
  }
  // The steps below write the pixels of the image directly, so the painter has to be finished with
  // it.
  p.end();

  if (hasGlyph) drawGlyph(img, gx, gy);
  drawFrame(img);
  if (roundededges_) {
    // Must follow drawFrame, which would otherwise colour the four corner pixels again.
    const QRgb c = vcl::toQColor(color_).rgb();
    img.setPixel(0, 0, c);
    img.setPixel(0, H - 1, c);
    img.setPixel(W - 1, 0, c);
    img.setPixel(W - 1, H - 1, c);
  }
  if (enabled_ && focused_ && drawFocusrect_) {
    const int n = inflateFocusRect_;
    // A QRect made from two points includes both, hence the - 1. With W 83 and n 0 it spans
    // columns 3 to 79, leaving three pixels free on either side; a larger n moves the outline
    // outwards.
    invertFocusRect(img, QRect(QPoint(3 - n, 3 - n), QPoint(W - 3 + n - 1, H - 3 + n - 1)));
  }
}

// Needs a glyph that is not null, since its top-left pixel is read as the transparent colour.
void BevelButton::drawGlyph(QImage& img, int x, int y) const {
  QImage copy = glyph_.convertToFormat(QImage::Format_RGB32);
  // Works on the copy, so glyph_ keeps its colours for when the button is enabled again. Pure red
  // becomes (30 * 255 + 50) / 100 = 77; the 50 makes the division round.
  if (!enabled_) {
    for (int j = 0; j < copy.height(); ++j) {
      auto* row = reinterpret_cast<QRgb*>(copy.scanLine(j));
      for (int i = 0; i < copy.width(); ++i) {
        // round(0.3 r + 0.59 g + 0.11 b) in whole numbers
        const int v = (30 * qRed(row[i]) + 59 * qGreen(row[i]) + 11 * qBlue(row[i]) + 50) / 100;
        row[i] = qRgb(v, v, v);
      }
    }
  }
  // Read after the greying, so that key and pixels are compared in the same colours. The mask
  // drops the top byte, which carries no colour.
  const QRgb key = copy.pixel(0, 0) & 0xFFFFFF;
  const QRgb face = vcl::toQColor(color_).rgb();
  for (int j = 0; j < copy.height(); ++j) {
    const int dy = y + j;
    // A glyph larger than the button starts at a negative position; rows and columns outside the
    // image are skipped, since the raw row pointers check no bounds.
    if (dy < 0 || dy >= img.height()) continue;
    const auto* src = reinterpret_cast<const QRgb*>(copy.constScanLine(j));
    auto* dst = reinterpret_cast<QRgb*>(img.scanLine(dy));
    for (int i = 0; i < copy.width(); ++i) {
      const int dx = x + i;
      if (dx < 0 || dx >= img.width()) continue;
      dst[dx] = (src[i] & 0xFFFFFF) == key ? face : (src[i] | 0xFF000000);
    }
  }
}

// Unless flat, a border ring lies on the outermost pixels with the bevel just inside it. A flat
// button has no border and its bevel takes the outermost pixels.
void BevelButton::drawFrame(QImage& img) const {
  const int W = img.width(), H = img.height();
  // The bounds test lets the loops below run unchanged on tiny buttons: with W 1, W - 2 is -1 and
  // nothing is drawn there.
  auto set = [&img, W, H](int x, int y, QRgb c) {
    if (x >= 0 && y >= 0 && x < W && y < H) img.setPixel(x, y, c);
  };
  const QRgb light = vcl::toQColor(colorLight_).rgb();
  const QRgb shadow = vcl::toQColor(colorShadow_).rgb();
  if (!flat_) {
    const QRgb border = vcl::toQColor(borderColor_).rgb();
    for (int x = 0; x < W; ++x) {
      set(x, 0, border);
      set(x, H - 1, border);
    }
    for (int y = 0; y < H; ++y) {
      set(0, y, border);
      set(W - 1, y, border);
    }
    const QRgb topLeft = down_ ? shadow : light;
    // With W 83 the top edge ends at column 80, and the right edge, in column 81, starts at row 2.
    // Pixel (81, 1) and its counterpart at the bottom left belong to neither edge and keep what
    // lies beneath.
    for (int x = 1; x <= W - 3; ++x) set(x, 1, topLeft);
    for (int y = 1; y <= H - 3; ++y) set(1, y, topLeft);
    if (!(down_ && noBottomDownBorder_)) {
      const QRgb bottomRight = down_ ? light : shadow;
      for (int y = 2; y <= H - 2; ++y) set(W - 2, y, bottomRight);
      for (int x = 2; x <= W - 2; ++x) set(x, H - 2, bottomRight);
    }
  } else {
    const QRgb topLeft = down_ ? shadow : light;
    const QRgb bottomRight = down_ ? light : shadow;
    // Here the edges meet without a gap: the top right corner takes the right edge's colour and
    // the bottom left corner the left edge's.
    for (int x = 0; x <= W - 2; ++x) set(x, 0, topLeft);
    for (int y = 0; y <= H - 1; ++y) set(0, y, topLeft);
    for (int y = 0; y <= H - 2; ++y) set(W - 1, y, bottomRight);
    for (int x = 1; x <= W - 1; ++x) set(x, H - 1, bottomRight);
  }
}

void BevelButton::invertFocusRect(QImage& img, const QRect& r) {
  const int left = r.left(), top = r.top();
  // QRect::right() and bottom() name the last pixel inside, so the exclusive ends are computed
  // from the size.
  const int right = r.left() + r.width(), bottom = r.top() + r.height();  // exclusive
  if (right <= left || bottom <= top) return;
  // A checkerboard anchored at the image origin, as a pattern brush would
  // be: neighbouring outline pixels always alternate, corners included.
  auto flip = [&img](int x, int y) {
    if (((x + y) & 1) != 0) return;
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    // The XOR flips the three colour bytes and leaves the top byte alone; applied twice, it gives
    // back the old pixel.
    img.setPixel(x, y, img.pixel(x, y) ^ 0x00FFFFFF);
  };
  for (int x = left; x < right; ++x) {
    flip(x, top);
    // In an outline one pixel high both rows are the same, and a second flip would undo the first.
    if (bottom - 1 > top) flip(x, bottom - 1);
  }
  // The corners were done with the rows, so the columns leave them out; flipping them again would
  // erase them.
  for (int y = top + 1; y < bottom - 1; ++y) {
    flip(left, y);
    if (right - 1 > left) flip(right - 1, y);
  }
}

void BevelButton::paintEvent(QPaintEvent*) {
  QImage img;
  paintTo(img);
  QPainter p(this);
  p.drawImage(0, 0, img);
}

// ---------------------------------------------------------------------------
// Input

bool BevelButton::pointerInside() const { return QRect(mapToGlobal(QPoint(0, 0)), size()).contains(QCursor::pos()); }

void BevelButton::openPopup() {
  if (clickPopup_) clickPopup_->popup(mapToGlobal(QPoint(0, height())));
}

// OnClick runs before the menu opens, and a handler that deletes the button also keeps the menu
// from opening.
void BevelButton::Click() {
  if (!enabled_) return;
  QPointer<BevelButton> self(this);
  if (OnClick) OnClick(this);
  if (self && clickPopup_) openPopup();
}

void BevelButton::mousePressEvent(QMouseEvent* e) { handlePress(e, false); }

// The second press of a double click is a press like any other, flagged.
void BevelButton::mouseDoubleClickEvent(QMouseEvent* e) { handlePress(e, true); }

void BevelButton::handlePress(QMouseEvent* e, bool doubleClick) {
  e->accept();
  QPointer<BevelButton> self(this);
  if (enabled_) {
    setFocus(Qt::MouseFocusReason);
    // In a window that is not active, setFocus() brings no focus event yet, so the flag is set
    // here as well.
    focused_ = true;
    if (e->button() == Qt::LeftButton) {
      // A checkbox changes state at the press already; its OnClick follows on release.
      if (pointerInside()) down_ = checkbox_ ? !down_ : true;
      redrawNow();
    }
  }
  if (self && OnMouseDown) {
    const QPoint pos = e->position().toPoint();
    OnMouseDown(this, e->button(), vcl::shiftState(e->modifiers(), e->buttons(), doubleClick), pos.x(), pos.y());
  }
}

void BevelButton::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  QPointer<BevelButton> self(this);
  if (enabled_) {
    const bool left = e->button() == Qt::LeftButton;
    // Raised and painted before OnClick, so the button does not look pressed while a slow handler
    // runs.
    if (!checkbox_ && left) {
      down_ = false;
      redrawNow();
    }
    // The checkbox has already toggled, so the click is reported wherever the pointer is now. A
    // push button below requires it to be still inside: dragging off before the release cancels
    // the click.
    if (checkbox_ && left && OnClick) OnClick(this);
    if (!self) return;
    if (!checkbox_ && left && pointerInside() && OnClick) OnClick(this);
    if (!self) return;
    if (clickPopup_) openPopup();
  }
  if (OnMouseUp) {
    const QPoint pos = e->position().toPoint();
    OnMouseUp(this, e->button(), vcl::shiftState(e->modifiers(), e->buttons()), pos.x(), pos.y());
  }
}

void BevelButton::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  if (OnMouseMove) {
    const QPoint pos = e->position().toPoint();
    OnMouseMove(this, vcl::shiftState(e->modifiers(), e->buttons()), pos.x(), pos.y());
  }
}

// Qt tells the main Return key from Enter on the keypad.
static bool isEnterKey(int k) { return k == Qt::Key_Return || k == Qt::Key_Enter; }

void BevelButton::keyPressEvent(QKeyEvent* e) {
  e->accept();
  QPointer<BevelButton> self(this);
  int k = e->key();
  // While Space is held its automatic repeats stop here; otherwise a checkbox would toggle with
  // each repeat.
  if (enabled_ && !spaceHeld_) {
    if (k == Qt::Key_Space) {
      spaceHeld_ = true;
      down_ = checkbox_ ? !down_ : true;
      redrawNow();
    }
    // The handler gets k by reference: setting it to 0 keeps Enter from clicking below, but Space
    // has already put the button down by now.
    if (OnKeyDown) OnKeyDown(this, k, vcl::shiftState(e->modifiers()));
    if (!self) return;
  }
  if (isEnterKey(k)) {
    if (enabled_ && OnClick) OnClick(this);
    if (!self) return;
    vcl::repaintPending();
    if (!self) return;
    if (enabled_ && clickPopup_) openPopup();
  }
  // The character the key types follows its key press.
  if (OnKeyPress && !e->text().isEmpty()) {
    QChar c = e->text().at(0);
    OnKeyPress(this, c);
  }
}

void BevelButton::keyReleaseEvent(QKeyEvent* e) {
  e->accept();
  // Some platforms send a release before every automatic repeat; a held key
  // is released once.
  if (e->isAutoRepeat()) return;
  QPointer<BevelButton> self(this);
  int k = e->key();
  if (OnKeyUp) OnKeyUp(this, k, vcl::shiftState(e->modifiers()));
  if (!self || !enabled_) return;
  // Space clicks on release, while Enter clicked at its press. A checkbox keeps the state that the
  // press gave it.
  if (k == Qt::Key_Space) {
    if (!checkbox_) down_ = false;
    spaceHeld_ = false;
    if (OnClick) OnClick(this);
    if (!self) return;
    vcl::repaintPending();
    if (!self) return;
    if (clickPopup_) openPopup();
  }
  redrawNow();
}

// Keyboard focus and being the window's active control are two things: a
// window losing activation takes the keyboard focus but leaves its active
// control, and our own popup menus take neither.
void BevelButton::focusInEvent(QFocusEvent* e) {
  if (e->reason() == Qt::PopupFocusReason) return;
  QPointer<BevelButton> self(this);
  if (!activeControl_) {
    activeControl_ = true;
    if (OnEnter) OnEnter(this);
    if (!self) return;
    repaint();
  }
  focused_ = true;
  repaint();
}

void BevelButton::focusOutEvent(QFocusEvent* e) {
  if (e->reason() == Qt::PopupFocusReason) return;
  focused_ = false;
  repaint();
  // When only the window lost activation, activeControl_ stays set, so neither OnExit now nor
  // OnEnter on return is called.
  if (e->reason() != Qt::ActiveWindowFocusReason) {
    activeControl_ = false;
    repaint();
    if (OnExit) OnExit(this);
  }
}

bool BevelButton::event(QEvent* e) {
  // Returning true keeps QWidget from showing this button's hint; as the event is ignored, Qt may
  // still offer it to the parent.
  if (e->type() == QEvent::ToolTip && !showHint_) {
    e->ignore();
    return true;
  }
  return QWidget::event(e);
}
