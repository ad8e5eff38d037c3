#include "controls/numberedit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// QLineEdit's cursorRect() starts this many pixels left of the insertion
// point (Qt 6 line control); the test that draws the picture caret checks it
// against the column where Qt draws its own cursor.
constexpr int kCursorRectLead = 5;

// The characters a keystroke types, as the Windows edit box would receive
// them: Ctrl with a letter types that letter's control character (Ctrl+C 3,
// Ctrl+V 22, Ctrl+X 24, Ctrl+Z 26) whatever text the platform attached; Alt
// combinations are menu keys and the Delete key edits, neither types.
QString typedChars(const QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers();
  const bool ctrl = mods.testFlag(Qt::ControlModifier);
  const bool alt = mods.testFlag(Qt::AltModifier);
  const int key = e->key();
  if (ctrl && !alt && key >= Qt::Key_A && key <= Qt::Key_Z)
    return QString(QChar(static_cast<char16_t>(key - Qt::Key_A + 1)));
  if (alt && !ctrl) return {};
  QString t = e->text();
  t.remove(QChar(0x7F));
  return t;
}

vcl::TShiftState mouseShift(const QMouseEvent* e, bool doubleClick = false) {
  return vcl::shiftState(e->modifiers(), e->buttons(), doubleClick);
}

}  // namespace

// The box's style: the application's, except that it can make Qt's own text
// cursor zero pixels wide (QLineEdit asks for the width at every paint)
// while the picture stands in for it.
class NumberEdit::CaretStyle : public QProxyStyle {
 public:
  CaretStyle() : QProxyStyle(QApplication::style()->name()) {}
  bool hideCursor = false;
  int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override {
    if (m == PM_TextCursorWidth && hideCursor) return 0;
    return QProxyStyle::pixelMetric(m, opt, w);
  }
};

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent) {
  QLineEdit::setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A repaint follows the text cursor while the picture stands in for it;
  // the picture may be wider than the area Qt refreshes around its cursor.
  const auto follow = [this] {
    if (caretShown_) update();
  };
  connect(this, &QLineEdit::cursorPositionChanged, this, follow);
  connect(this, &QLineEdit::textChanged, this, follow);
  connect(this, &QLineEdit::selectionChanged, this, follow);
}

NumberEdit::~NumberEdit() {
  if (caretStyle_) setStyle(nullptr);  // the base must not outlive its style in use
}

// ---------------------------------------------------------------------------
// Properties

void NumberEdit::setAlignment(TAlignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  rebuild();
}

vcl::TAlign NumberEdit::Align() const { return vcl::align(this); }
void NumberEdit::setAlign(vcl::TAlign a) { vcl::setAlign(this, a); }

void NumberEdit::setinput_caret(const QImage& picture) {
  caret_ = picture.copy();
  applyCaret();
  rebuild();
}

void NumberEdit::setflat(bool v) {
  flat_ = v;
  rebuild();
}

// The native box re-creates its window with the new styles; here the same
// settings are put on the living widget, so text, cursor, selection and
// focus stay as they are.
void NumberEdit::rebuild() {
  ++rebuildCount_;
  Qt::Alignment h = Qt::AlignLeft;
  if (alignment_ == taRightJustify) h = Qt::AlignRight;
  if (alignment_ == taCenter) h = Qt::AlignHCenter;
  QLineEdit::setAlignment(h | Qt::AlignVCenter);
  // The static edge lies outside the base's own frame: the base draws its
  // panel inside the contents rectangle, paintEvent fills the ring.
  setContentsMargins(flat_ ? QMargins(1, 1, 1, 1) : QMargins());
  update();
}

// ---------------------------------------------------------------------------
// Keys

bool NumberEdit::passesNumbersOnly(QChar c) {
  const char16_t u = c.unicode();
  return u == u'-' || u == 8 || (u >= u'0' && u <= u'9');
}

void NumberEdit::keyPressEvent(QKeyEvent* e) {
  int key = e->key();
  if (OnKeydown) OnKeydown(this, key, vcl::shiftState(e->modifiers()));

  const QString typed = typedChars(e);
  if (typed.isEmpty()) {  // cursor keys, Delete, Shift: no character to filter
    if (key != 0)
      QLineEdit::keyPressEvent(e);
    else
      e->accept();
    return;
  }

  QString result;
  bool asTyped = key != 0;  // the base may then take the keystroke as it came
  for (const QChar c : typed) {
    QChar ch = c;
    if (OnKeypress) OnKeypress(this, ch);
    if (numbersonly_ && !passesNumbersOnly(ch)) ch = QChar();
    if (ch != c) asTyped = false;
    if (!ch.isNull()) result += ch;
  }
  if (asTyped) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  if (result.isEmpty()) {  // refused: the box does nothing with the keystroke
    e->ignore();
    return;
  }
  for (const QChar ch : result) typeChar(ch);
  e->accept();
}

// A character the box types itself, after a handler changed it: control
// characters do what they do in the Windows edit box.
void NumberEdit::typeChar(QChar c) {
  const char16_t u = c.unicode();
  if (u == 3) {
    copy();
    return;
  }
  if (isReadOnly()) return;
  switch (u) {
    case 8: backspace(); return;
    case 22: paste(); return;
    case 24: cut(); return;
    case 26: undo(); return;
    default: break;
  }
  if (u < 32 || u == 0x7F) return;
  insert(QString(c));
}

void NumberEdit::keyReleaseEvent(QKeyEvent* e) {
  // Windows sends one key-up at the end of a held key, Qt one per repeat.
  if (e->isAutoRepeat()) {
    QLineEdit::keyReleaseEvent(e);
    return;
  }
  if (numbersonly_ && text().isEmpty()) {
    try {
      setText(QStringLiteral("0"));
      selectAll();
    } catch (...) {
      // the box must not refuse a key release over a failing change handler
    }
  }
  int key = e->key();
  if (OnKeyUp) OnKeyUp(this, key, vcl::shiftState(e->modifiers()));
  QLineEdit::keyReleaseEvent(e);
}

// ---------------------------------------------------------------------------
// Focus and the picture caret

void NumberEdit::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  focused_ = true;
  applyCaret();
}

void NumberEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  focused_ = false;
  hideCaret();
}

void NumberEdit::applyCaret() {
  if (focused_ && !caret_.isNull()) {
    if (!caretShown_) {
      if (!caretStyle_) {
        caretStyle_ = std::make_unique<CaretStyle>();
        setStyle(caretStyle_.get());
      }
      caretStyle_->hideCursor = true;
      caretShown_ = true;
    }
  } else if (caretShown_) {
    hideCaret();
  }
  update();
}

void NumberEdit::hideCaret() {
  if (caretShown_) {
    caretStyle_->hideCursor = false;
    caretShown_ = false;
  }
  update();
}

QPoint NumberEdit::caretPosition() const {
  const QRect r = cursorRect();
  return QPoint(r.left() + kCursorRectLead, r.top());
}

void NumberEdit::paintEvent(QPaintEvent* e) {
  QLineEdit::paintEvent(e);
  if (!flat_ && !caretShown_) return;
  QPainter p(this);
  if (flat_) {
    // WS_EX_STATICEDGE: shadow on top and left, highlight on bottom and right.
    QRect r = rect();
    vcl::frame3D(p, r, vcl::toQColor(vcl::clBtnShadow), vcl::toQColor(vcl::clBtnHighlight));
  }
  if (caretShown_) {
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    p.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &opt, this));
    p.drawImage(caretPosition(), caret_);
  }
}

// ---------------------------------------------------------------------------
// Mouse

void NumberEdit::mousePressEvent(QMouseEvent* e) {
  QLineEdit::mousePressEvent(e);
  if (OnMouseDown) {
    const QPoint pos = e->position().toPoint();
    OnMouseDown(this, e->button(), mouseShift(e), pos.x(), pos.y());
  }
}

void NumberEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  QLineEdit::mouseDoubleClickEvent(e);
  if (OnMouseDown) {
    const QPoint pos = e->position().toPoint();
    OnMouseDown(this, e->button(), mouseShift(e, true), pos.x(), pos.y());
  }
}

void NumberEdit::mouseReleaseEvent(QMouseEvent* e) {
  QLineEdit::mouseReleaseEvent(e);
  if (OnMouseUp) {
    const QPoint pos = e->position().toPoint();
    OnMouseUp(this, e->button(), mouseShift(e), pos.x(), pos.y());
  }
}
