#pragma once
// A check box with three switches: a caption that wraps, a push-button look
// that stays pressed while checked, and a flat look.

#include <QCheckBox>

#include <functional>

#include "controls/vcl.h"

class QStyleOptionButton;

class PushCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  using TNotifyEvent = std::function<void(QObject* sender)>;

  explicit PushCheckBox(QWidget* parent = nullptr);
  PushCheckBox(const QString& caption, QWidget* parent = nullptr);
  ~PushCheckBox() override;

  bool wordwrap() const { return wordwrap_; }
  void setwordwrap(bool v);
  bool button() const { return button_; }
  void setbutton(bool v);
  bool Flat() const { return flat_; }
  void setFlat(bool v);
  vcl::TAlign Align() const;
  void setAlign(vcl::TAlign a);

  // Runs whenever the checked state changed, by the user or by setChecked,
  // with the new state already in place.
  TNotifyEvent OnClick;

  // How often the switches were re-applied: what the native control does by
  // re-creating its window.
  int rebuildCount() const { return rebuildCount_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  void rebuild();
  int textFlags() const;
  void initPushOption(QStyleOptionButton* opt) const;
  void paintPush(QPainter& p);
  void paintFlatPush(QPainter& p);
  void paintCheck(QPainter& p);

  bool wordwrap_ = true;
  bool button_ = false;
  bool flat_ = false;
  int rebuildCount_ = 0;
};
