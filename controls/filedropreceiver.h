#pragma once
// Lets the widget that owns it take files dropped on it: while active, every
// drop of local files anywhere on the owner reaches onfilesdropped once, with
// the full paths in the drop's order.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class FileDropReceiver : public QObject {
  Q_OBJECT
 public:
  // list is droppedfiles(): read it during the call; the next drop replaces it.
  using tfilesdropped = std::function<void(int numitems, const QStringList& list)>;

  // Attaches to owner at once (without an owner it stays inert); the owner
  // also becomes the QObject parent, so the receiver goes with its window.
  explicit FileDropReceiver(QWidget* owner);
  ~FileDropReceiver() override;

  bool active() const { return active_; }
  void setactive(bool v);

  tfilesdropped onfilesdropped;

  // The names of the last drop, one list for the whole program.
  static const QStringList& droppedfiles();

  QWidget* owner() const { return owner_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watch(QWidget* w);  // w and every widget below it
  bool inOwnerTree(const QObject* o) const;
  void deliver(const QStringList& paths);

  QPointer<QWidget> owner_;
  bool active_ = false;
};
