#pragma once
// The image control that shows the glyph strip at 1:1. It paints straight from
// the strip's own pixels, only the part that is exposed, so a strip of any
// width the format allows scrolls without being converted or copied whole.

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

#include "controls/vcl.h"
#include "core/strip.h"

// The strip's palette as Qt colours, and parts of the strip as true-colour
// images made through it: one table lookup a pixel, and nothing for Qt to
// convert (which it would spread over threads, costing more than the work).
class StripColours {
 public:
  void take(const lk::Palette& palette);
  QImage image(const lk::GlyphStrip& strip, const QRect& part) const;

 private:
  std::array<QRgb, 256> table_{};
};

class StripView : public QWidget {
  Q_OBJECT
 public:
  using TMouseEvent =
      std::function<void(QObject* sender, Qt::MouseButton button, vcl::TShiftState shift, int x, int y)>;
  using TMouseMoveEvent = std::function<void(QObject* sender, vcl::TShiftState shift, int x, int y)>;

  explicit StripView(QWidget* parent = nullptr);

  // Shows this strip (kept by the caller, which calls changed() whenever it
  // changes); null shows the empty area.
  void setStrip(const lk::GlyphStrip* strip);
  const lk::GlyphStrip* strip() const { return strip_; }
  // Takes the strip's size (or the empty area's) and repaints it all.
  void changed();

  static constexpr QSize kEmptySize{300, 88};

  // Repaints this part of the strip only, after taking the strip's size.
  void changed(const QRect& part);

  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  // A double-click of the left button, after its first press (OnMouseDown had
  // that one, not the second).
  std::function<void(int x, int y)> OnDoubleClick;
  std::function<void(QPoint at, QPoint global)> OnContextMenu;
  // The tool tip at a point of the strip, asked for when Qt shows tips (the
  // mouse at rest, and again after each move while one shows); an empty text
  // shows none.
  std::function<QString(int x, int y)> OnHint;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QSize stripSize() const;

  const lk::GlyphStrip* strip_ = nullptr;
  StripColours colours_;
};
