#pragma once
// The old toolkit's notions on Qt Widgets, all in this one place, so that the
// windows can be built as they were designed: colour values, side alignment of
// child controls, an application object with an exception event, the scroll
// box that scrolls a one-row strip sideways, list items of a fixed height, and
// the plain controls the windows are made of (a bevelled panel with a centred
// caption, a filled rectangle, the progress gauge and an image of a palette).

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLayout>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QStyledItemDelegate>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "core/image.h"

class QAbstractScrollArea;
class QPainter;
class QWheelEvent;

namespace vcl {

// RGB with red in the lowest byte, or a system colour: top bit set, its
// number in the low byte.
using TColor = std::uint32_t;

constexpr TColor rgb(int r, int g, int b) {
  return static_cast<TColor>(r & 0xFF) | (static_cast<TColor>(g & 0xFF) << 8) | (static_cast<TColor>(b & 0xFF) << 16);
}
constexpr int getRValue(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int getGValue(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int getBValue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr bool isSystemColor(TColor c) { return (c & 0x80000000u) != 0; }

constexpr TColor clBlack = 0x000000, clWhite = 0xFFFFFF, clGray = 0x808080, clFuchsia = 0xFF00FF, clBlue = 0xFF0000;
constexpr TColor clWindow = 0x80000005, clWindowText = 0x80000008, clHighlight = 0x8000000D,
                 clHighlightText = 0x8000000E, clBtnFace = 0x8000000F, clBtnShadow = 0x80000010,
                 clGrayText = 0x80000011, clBtnText = 0x80000012, clBtnHighlight = 0x80000014;

// A window's outer size is its client area plus this frame, as the forms were
// designed.
constexpr int kFrameWidth = 8, kFrameHeight = 27;

// Lets the windows lay out and paint what is pending, and nothing else: no
// input, no posted events of the program's own, no timers. Where the program
// lets its windows catch up inside an operation, this is what it runs, so that
// no other handler can run inside that operation.
void repaintPending();

// A one-row strip's scroll area: either wheel direction moves along it, as
// its horizontal scroll bar would move.
void scrollAlong(QAbstractScrollArea* area, QWheelEvent* event);

// System colours are looked up in QApplication::palette() at the moment of
// the call, so call this when drawing, not when storing.
QColor toQColor(TColor c);
TColor fromQColor(const QColor& c);  // always a plain RGB value

// One ring of a bevel: the top and left edge in one colour, the bottom and
// right in the other, then `r` moves in by one.
void frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight);

// Mouse and key shift state, as the VCL event handlers receive it.
enum TShiftFlag : unsigned {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64
};
using TShiftState = unsigned;
TShiftState shiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton, bool doubleClick = false);

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Places w against that side of its parent, stretched along it. The parent
// gets an AlignLayout on first use; children are honoured in the order they
// were first aligned. alNone takes w out of the layout, keeping its geometry.
void setAlign(QWidget* w, TAlign a);
TAlign align(const QWidget* w);

// VCL-style alignment: alTop/alBottom take the full remaining width and keep
// their height, alLeft/alRight the full remaining height and keep their
// width, alClient fills what is left. Hidden children take no room.
class AlignLayout : public QLayout {
  Q_OBJECT
 public:
  explicit AlignLayout(QWidget* parent = nullptr);
  ~AlignLayout() override;

  // Adds w (a child of the parent) at the end of the order, or only re-lays
  // out when it is already there.
  void addAligned(QWidget* w);
  void removeAligned(QWidget* w);

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& r) override;
  Qt::Orientations expandingDirections() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<QLayoutItem*> items_;
  bool placing_ = false;
};

class Application : public QApplication {
  Q_OBJECT
 public:
  Application(int& argc, char** argv);
  ~Application() override;
  static Application* instance();  // null when the application object is no vcl::Application

  QString Title() const { return title_; }
  void setTitle(const QString& t) { title_ = t; }

  // Every exception escaping an event handler, on the GUI thread.
  std::function<void(QObject* sender, const QString& message)> OnException;

  void ProcessMessages();
  // Ends every running event loop (nested modal loops included); the main
  // loop then returns.
  void Terminate();
  bool Terminated() const { return terminated_; }

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void handleException(QObject* receiver, const QString& message);
  QString title_;
  bool terminated_ = false;
};

}  // namespace vcl

// A one-row strip's scroll area (the converter's and the font maker's): it
// scrolls sideways only, and the mouse wheel moves it sideways too. Rows of a
// strip taller than the view stay out of view; with keepContentHeight on, the
// content is made as high as the view whenever the view's size changes.
class StripScrollArea : public QScrollArea {
  Q_OBJECT
 public:
  explicit StripScrollArea(QWidget* parent = nullptr);
  void setKeepContentHeight(bool keep);
  // Makes the content as high as the view now.
  void fitHeight();

 protected:
  bool viewportEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  bool keepContentHeight_ = false;
};

// List items of one height in pixels, as a list's ItemHeight sets it.
class ItemHeightDelegate : public QStyledItemDelegate {
 public:
  ItemHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
  }

 private:
  int height_;
};

// A panel with an outer and an inner bevel, a border between them and a
// centred caption (VCL's TPanel); aligned children go inside.
class BevelPanel : public QWidget {
  Q_OBJECT
 public:
  enum BevelCut { bvNone, bvLowered, bvRaised };

  explicit BevelPanel(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void setCaption(const QString& caption);
  vcl::TColor Color() const { return color_; }
  void setColor(vcl::TColor color);
  BevelCut BevelOuter() const { return bevelOuter_; }
  void setBevelOuter(BevelCut bevel);
  BevelCut BevelInner() const { return bevelInner_; }
  void setBevelInner(BevelCut bevel);
  int BorderWidth() const { return borderWidth_; }
  void setBorderWidth(int width);
  vcl::TColor FontColor() const { return fontColor_; }
  void setFontColor(vcl::TColor color);

  // Where aligned children go: inside the bevels and the border.
  QMargins clientMargins() const;
  // Gives the alignment layout those margins (also done whenever it asks to
  // be laid out).
  void fitLayout();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  vcl::TColor color_ = vcl::clBtnFace;
  vcl::TColor fontColor_ = vcl::clBlack;
  BevelCut bevelOuter_ = bvRaised;
  BevelCut bevelInner_ = bvNone;
  int borderWidth_ = 0;
};

// A rectangle filled in one colour and outlined in another (VCL's TShape).
class FilledRect : public QWidget {
  Q_OBJECT
 public:
  explicit FilledRect(QWidget* parent = nullptr);
  void setBrushColor(vcl::TColor color);
  void setPenColor(vcl::TColor color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  vcl::TColor brush_ = vcl::clWhite;
  vcl::TColor pen_ = vcl::clBlack;
};

// A horizontal progress bar (VCL's TGauge): the part done in ForeColor on
// BackColor inside a thin border, and the whole percentage of the maximum in
// the middle.
class Gauge : public QWidget {
  Q_OBJECT
 public:
  explicit Gauge(QWidget* parent = nullptr);

  int MinValue() const { return min_; }
  void setMinValue(int value);
  int MaxValue() const { return max_; }
  void setMaxValue(int value);
  int Progress() const { return progress_; }
  // Repaints at once when the percentage shown changes.
  void setProgress(int value);
  int PercentDone() const;
  vcl::TColor ForeColor() const { return foreColor_; }
  void setForeColor(vcl::TColor color);
  vcl::TColor BackColor() const { return backColor_; }
  void setBackColor(vcl::TColor color);
  vcl::TColor Color() const { return color_; }
  void setColor(vcl::TColor color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void changed(int percentBefore);

  int min_ = 0;
  int max_ = 100;
  int progress_ = 0;
  vcl::TColor foreColor_ = vcl::clBlack;
  vcl::TColor backColor_ = vcl::clWhite;
  vcl::TColor color_ = vcl::clWhite;
};

// An image control showing a palette as a 256 x 1 picture stretched to the
// control's size (a TImage holding the palette).
class PaletteImage : public QWidget {
  Q_OBJECT
 public:
  explicit PaletteImage(QWidget* parent = nullptr);
  void setPalette256(const lk::Palette& palette);
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};
