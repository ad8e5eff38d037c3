#pragma once
// The glyph editor's views: the strip magnified, the palette as a grid of
// swatches, and the list of glyphs. They show the font document's state and
// never change it; the editor does, through the document.

#include <QAbstractTableModel>
#include <QImage>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

#include "app/stripview.h"
#include "core/codepage.h"
#include "core/edit.h"
#include "core/layout.h"

class FontDocument;

// The strip at 1x to 32x, under a band that numbers the glyphs. From 4x up a
// grid parts the pixels; separator columns are hatched, glyph edges drawn in
// blue, the current glyph framed in orange. It paints only the exposed part,
// straight from the strip's rows.
class GlyphCanvas : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kBand = 18;  // the height of the numbers above the strip
  static constexpr int kMinZoom = 1, kMaxZoom = 32, kGridZoom = 4;

  explicit GlyphCanvas(const lk::ConversionState& state, QWidget* parent = nullptr);

  int zoom() const { return zoom_; }
  // The highest zoom at which the widget still fits Qt's largest size.
  int maxZoom() const;
  void setZoom(int zoom);
  void setCurrent(std::optional<std::size_t> glyph);
  // A rectangle outlined while it is dragged; none hides it.
  void setPreview(std::optional<QRect> stripRect);
  // The selection, outlined in dashes that march, white and black so that
  // they show on any colour; none hides it.
  void setSelection(std::optional<QRect> stripRect);
  std::optional<QRect> selection() const { return selection_; }
  // Pixels floating over the strip until they are laid down: `pixels` with
  // its top-left at `at`, shown inside `clip` (its glyph) only, over `hole`
  // (where they were lifted from, shown in `holeColour`), outlined as the
  // selection is.
  struct Floating {
    QImage pixels;
    QPoint at;
    QRect clip;
    std::optional<QRect> hole;
    QColor holeColour;
  };
  void setFloating(std::optional<Floating> floating);

  // Takes the strip's layout and palette again and repaints it all.
  void reset();
  // Repaints what an edit changed (and takes the new layout when it moved glyphs).
  void changed(const lk::EditArea& area);

  // Strip pixel under a point of the widget (possibly outside the strip), and back.
  lk::Point pixelAt(QPoint widgetPoint) const;
  QRect widgetRect(const QRect& stripRect) const;
  QRect glyphRect(std::size_t glyph) const;  // with its number above it

 signals:
  void pressed(lk::Point pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void dragged(lk::Point pixel);
  void released(lk::Point pixel, Qt::MouseButton button);
  void hovered(lk::Point pixel);
  // Ctrl and the wheel: steps in (positive) or out, about a point of the widget.
  void zoomWheel(int steps, QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void paintPart(QPainter& painter, const QRect& part);
  void takeLayout();
  // The current glyph's marks: its frame and its number's cell.
  void updateFrame(std::size_t glyph);
  QSize sizeFor(int zoom) const;
  // The outlines' dashes one step on, and their edges repainted.
  void march();
  void updateOutline(const QRect& stripRect);
  void updateMarching();

  const lk::ConversionState& state_;
  int zoom_ = 1;
  lk::StripLayout layout_;  // the state's layout as last taken, which changed() compares
  std::optional<std::size_t> current_;
  std::optional<QRect> preview_;
  std::optional<QRect> selection_;
  std::optional<Floating> floating_;
  QTimer marching_;
  int dashOffset_ = 0;
  StripColours colours_;
  Qt::MouseButton dragButton_ = Qt::NoButton;
  int wheelAngle_ = 0;  // the part of a wheel step not yet turned into a zoom step
};

// The 256 entries as 16 x 16 swatches: a left click picks the primary entry, a
// right click the secondary. The primary swatch is marked 1, the secondary 2.
class PaletteGrid : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCell = 17;

  explicit PaletteGrid(QWidget* parent = nullptr);
  void setPalette256(const lk::Palette& palette);
  void setEntries(std::uint8_t primary, std::uint8_t secondary);
  QRect cellRect(int entry) const;
  QSize sizeHint() const override;

 signals:
  void picked(std::uint8_t entry, Qt::MouseButton button);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;  // tool tips: the entry and its colour

 private:
  int entryAt(QPoint p) const;
  lk::Palette palette_{};
  std::uint8_t primary_ = 0, secondary_ = 0;
};

// One row per glyph: its number, its code (33 + number), the character that
// code is in the code page, and its width.
class GlyphListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { NumberColumn, CodeColumn, CharacterColumn, WidthColumn };

  explicit GlyphListModel(const FontDocument& document, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The glyphs changed in number or width.
  void refresh();
  // The characters stand for others: the document's code page changed.
  void codePageChanged();

 private:
  const FontDocument& document_;
  const lk::ConversionState& state_;
  std::vector<int> shown_;  // the widths the view shows
};
