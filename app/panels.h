#pragma once
// The plain VCL controls the converter window is made of, on Qt Widgets: a
// panel with bevels and a centred caption, a filled shape, the sample gauge
// and an image control that shows a 256-colour palette stretched.

#include <QImage>
#include <QString>
#include <QWidget>

#include "controls/vcl.h"
#include "core/image.h"

class TPanel : public QWidget {
  Q_OBJECT
 public:
  enum TBevelCut { bvNone, bvLowered, bvRaised };

  explicit TPanel(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void setCaption(const QString& caption);
  vcl::TColor Color() const { return color_; }
  void setColor(vcl::TColor color);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void setBevelOuter(TBevelCut bevel);
  TBevelCut BevelInner() const { return bevelInner_; }
  void setBevelInner(TBevelCut bevel);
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
  TBevelCut bevelOuter_ = bvRaised;
  TBevelCut bevelInner_ = bvNone;
  int borderWidth_ = 0;
};

// A rectangle filled in one colour and outlined in another.
class TShape : public QWidget {
  Q_OBJECT
 public:
  explicit TShape(QWidget* parent = nullptr);
  void setBrushColor(vcl::TColor color);
  void setPenColor(vcl::TColor color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  vcl::TColor brush_ = vcl::clWhite;
  vcl::TColor pen_ = vcl::clBlack;
};

// A horizontal progress bar: the part done in ForeColor on BackColor inside a
// thin border, and the whole percentage of the maximum in the middle.
class TGauge : public QWidget {
  Q_OBJECT
 public:
  explicit TGauge(QWidget* parent = nullptr);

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
// control's size.
class TPaletteImage : public QWidget {
  Q_OBJECT
 public:
  explicit TPaletteImage(QWidget* parent = nullptr);
  void setPalette256(const lk::Palette& palette);
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};
