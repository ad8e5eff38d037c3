#pragma once
// The program's own push button: draws face, caption, glyph, frame and
// focus outline itself and handles mouse and keys itself. Works as a push
// button or, with Checkbox set, as a toggle.

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

#include "controls/vcl.h"

class QMenu;

class BevelButton : public QWidget {
  Q_OBJECT
 public:
  using TNotifyEvent = std::function<void(QObject* sender)>;
  using TMouseEvent =
      std::function<void(QObject* sender, Qt::MouseButton button, vcl::TShiftState shift, int x, int y)>;
  using TMouseMoveEvent = std::function<void(QObject* sender, vcl::TShiftState shift, int x, int y)>;
  // Key codes are Qt::Key values; a handler may change or clear (0) the key.
  using TKeyEvent = std::function<void(QObject* sender, int& key, vcl::TShiftState shift)>;
  using TKeyPressEvent = std::function<void(QObject* sender, QChar& key)>;

  // The light and shadow greys a new button starts with.
  static constexpr vcl::TColor kDefaultColor_light = vcl::rgb(232, 232, 232);
  static constexpr vcl::TColor kDefaultColor_shadow = vcl::rgb(140, 140, 140);

  explicit BevelButton(QWidget* parent = nullptr);
  ~BevelButton() override;

  vcl::TAlign Align() const;
  void setAlign(vcl::TAlign a);
  int InflateFocusRect() const { return inflateFocusRect_; }
  void setInflateFocusRect(int v);
  bool NoBottomDownBorder() const { return noBottomDownBorder_; }
  void setNoBottomDownBorder(bool v);
  int Spacer() const { return spacer_; }
  void setSpacer(int v);
  bool DrawFocusrect() const { return drawFocusrect_; }
  void setDrawFocusrect(bool v);
  bool Down() const { return down_; }
  void setDown(bool v);
  bool Checkbox() const { return checkbox_; }
  void setCheckbox(bool v);
  QString Caption() const { return caption_; }
  void setCaption(const QString& v);
  vcl::TColor Color() const { return color_; }
  void setColor(vcl::TColor v);
  vcl::TColor Color_light() const { return colorLight_; }
  void setColor_light(vcl::TColor v);
  vcl::TColor Color_shadow() const { return colorShadow_; }
  void setColor_shadow(vcl::TColor v);
  vcl::TColor Bordercolor() const { return borderColor_; }
  void setBordercolor(vcl::TColor v);
  // Not owned; whoever sets it keeps the menu alive while it is set.
  QMenu* ClickPopup() const { return clickPopup_; }
  void setClickPopup(QMenu* m) { clickPopup_ = m; }
  // The button's own enabled state; the widget itself stays enabled, so a
  // "disabled" button still takes Tab focus and receives input. Hides
  // QWidget::setEnabled on purpose.
  bool Enabled() const { return enabled_; }
  void setEnabled(bool v);
  bool Roundededges() const { return roundededges_; }
  void setRoundededges(bool v);
  bool Flat() const { return flat_; }
  void setFlat(bool v);
  QFont Font() const { return font(); }  // set with QWidget::setFont
  vcl::TColor FontColor() const { return fontColor_; }
  void setFontColor(vcl::TColor v);
  QImage Glyph() const { return glyph_; }
  void setGlyph(const QImage& img);
  bool ShowHint() const { return showHint_; }
  void setShowHint(bool v) { showHint_ = v; }
  bool TabStop() const;
  void setTabStop(bool v);

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // What a completed click does, without input.
  void Click();

  bool Focused() const { return focused_; }
  bool SpaceHeld() const { return spaceHeld_; }

  // Draws the whole button into img (resized to the button's size).
  void paintTo(QImage& img) const;
  QImage render() const;

  // The dotted focus outline: inverts every other pixel of the outline of r
  // (right and bottom exclusive), so a second call removes it.
  static void invertFocusRect(QImage& img, const QRect& r);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void handlePress(QMouseEvent* e, bool doubleClick);
  void redrawNow();  // paint at once over what is shown, when shown
  void openPopup();
  bool pointerInside() const;
  void drawFrame(QImage& img) const;
  void drawGlyph(QImage& img, int x, int y) const;

  int inflateFocusRect_ = 0;
  bool noBottomDownBorder_ = false;
  int spacer_ = 0;
  bool drawFocusrect_ = false;
  bool down_ = false;
  bool checkbox_ = false;
  QString caption_;
  vcl::TColor color_ = vcl::clBtnFace;
  vcl::TColor colorLight_ = 0;
  vcl::TColor colorShadow_ = 0;
  vcl::TColor borderColor_ = 0;
  QMenu* clickPopup_ = nullptr;
  bool enabled_ = true;
  bool roundededges_ = false;
  bool flat_ = false;
  vcl::TColor fontColor_ = vcl::clBlack;
  QImage glyph_;
  bool showHint_ = true;

  bool focused_ = false;
  bool spaceHeld_ = false;
  bool activeControl_ = false;  // its window's active control: between OnEnter and OnExit
};
