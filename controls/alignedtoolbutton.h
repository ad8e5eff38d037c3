#pragma once
// A flat-capable tool button with glyph and caption, a hint and OnClick,
// which can be aligned in its parent like any VCL control.

#include <QImage>
#include <QPixmap>
#include <QToolButton>

#include <functional>

#include "controls/vcl.h"

class AlignedToolButton : public QToolButton {
  Q_OBJECT
  // Children with ParentShowHint read this through the property system.
  Q_PROPERTY(bool ShowHint READ ShowHint WRITE setShowHint)
 public:
  explicit AlignedToolButton(QWidget* parent = nullptr);
  ~AlignedToolButton() override;

  vcl::TAlign Align() const;
  void setAlign(vcl::TAlign a);
  QString Caption() const { return text(); }
  void setCaption(const QString& c);
  QString Hint() const { return toolTip(); }
  void setHint(const QString& h) { setToolTip(h); }
  bool ShowHint() const { return showHint_; }
  void setShowHint(bool v);  // also clears ParentShowHint
  bool ParentShowHint() const { return parentShowHint_; }
  void setParentShowHint(bool v) { parentShowHint_ = v; }
  bool Flat() const { return autoRaise(); }
  void setFlat(bool v) { setAutoRaise(v); }
  // The colour of the glyph's bottom-left pixel is drawn transparent.
  QImage Glyph() const { return glyph_; }
  void setGlyph(const QImage& img);

  std::function<void(QObject* sender)> OnClick;

  // Whether a hint would show now: the own setting or the parent's.
  bool hintsShown() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool event(QEvent* e) override;

 private:
  QImage glyph_;
  QPixmap pixmap_;  // the glyph with its transparent colour cut out
  bool showHint_ = false;
  bool parentShowHint_ = true;
};
