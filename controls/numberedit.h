#pragma once
// The program's single-line edit box: a QLineEdit with text alignment, a
// picture caret, a thin extra border and a numbers-only filter on typed
// characters that also refuses to leave the box empty.

#include <QImage>
#include <QLineEdit>

#include <cstdint>
#include <functional>
#include <memory>

#include "controls/vcl.h"

class NumberEdit : public QLineEdit {
  Q_OBJECT
 public:
  enum TAlignment : std::uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
  enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
  using TAnchors = unsigned;  // a set of TAnchorKind bits

  // Key codes are Qt::Key values; a handler may change the key or clear it
  // (0) to keep the box from handling it. A key-press handler gets the typed
  // character and may replace it; the null character refuses the keystroke.
  using TKeyEvent = std::function<void(QObject* sender, int& key, vcl::TShiftState shift)>;
  using TKeyPressEvent = std::function<void(QObject* sender, QChar& key)>;
  using TMouseEvent =
      std::function<void(QObject* sender, Qt::MouseButton button, vcl::TShiftState shift, int x, int y)>;

  explicit NumberEdit(QWidget* parent = nullptr);
  ~NumberEdit() override;

  TAlignment Alignment() const { return alignment_; }
  void setAlignment(TAlignment a);  // hides QLineEdit::setAlignment on purpose
  vcl::TAlign Align() const;
  void setAlign(vcl::TAlign a);
  QImage input_caret() const { return caret_; }
  void setinput_caret(const QImage& picture);
  bool flat() const { return flat_; }
  void setflat(bool v);
  bool numbersonly() const { return numbersonly_; }
  void setnumbersonly(bool v) { numbersonly_ = v; }
  // The old control's anchors, which no window sets; the box is placed by its parent.
  TAnchors anchors() const { return anchors_; }
  void setanchors(TAnchors a) { anchors_ = a; }

  TKeyEvent OnKeydown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeypress;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

  // How often alignment and border were re-applied: what the native control
  // does by re-creating its window.
  int rebuildCount() const { return rebuildCount_; }
  // True while the caret picture stands in for the text cursor.
  bool pictureCaretShown() const { return caretShown_; }
  // Where the caret picture's top-left corner goes, in widget coordinates.
  QPoint caretPosition() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void rebuild();
  void applyCaret();
  void hideCaret();
  void typeChar(QChar c);  // what the box does with a character it was given
  static bool passesNumbersOnly(QChar c);

  TAlignment alignment_ = taLeftJustify;
  QImage caret_;
  bool flat_ = false;
  bool numbersonly_ = false;
  TAnchors anchors_ = akLeft | akTop;

  int rebuildCount_ = 0;
  bool focused_ = false;
  bool caretShown_ = false;
  class CaretStyle;
  std::unique_ptr<CaretStyle> caretStyle_;
};
