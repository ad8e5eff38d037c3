#include "controls/filedropreceiver.h"

#include <QChildEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

// How drops anywhere on the owner reach the receiver: the owner accepts
// drops, so Qt hands a drag over a child that does not accept drops on to
// the owner. A child that accepts drops of its own (a line edit takes text)
// would keep a file drag for itself; the shell never gives such a child the
// files, so the receiver filters the owner's whole widget tree, children
// created later included, and takes drags of local files away from them.
// Everything else passes untouched, and the drop itself still reaches the
// owner after the handler ran.

namespace {

QStringList& programDroppedFiles() {
  static QStringList list;
  return list;
}

// The local files a drag carries, in its order; empty when it carries none.
QStringList localFiles(const QMimeData* mime) {
  QStringList paths;
  if (!mime || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();  // whole, however long
    if (!path.isEmpty()) paths.append(path);
  }
  return paths;
}

}  // namespace

FileDropReceiver::FileDropReceiver(QWidget* owner) : QObject(owner), owner_(owner) {
  programDroppedFiles().clear();
  if (owner_) watch(owner_);
  setactive(active_);
}

FileDropReceiver::~FileDropReceiver() {
  programDroppedFiles().clear();
  // Destroyed together with its owner, the owner is already past its own
  // destruction of children: only a receiver deleted while the owner lives
  // (still among its children) gives the owner back as it was.
  if (!owner_ || !owner_->children().contains(this)) return;
  if (active_) owner_->setAcceptDrops(false);
  owner_->removeEventFilter(this);
  const auto children = owner_->findChildren<QWidget*>();
  for (QWidget* w : children) w->removeEventFilter(this);
}

const QStringList& FileDropReceiver::droppedfiles() { return programDroppedFiles(); }

void FileDropReceiver::setactive(bool v) {
  active_ = v;
  if (owner_) owner_->setAcceptDrops(v);
}

void FileDropReceiver::watch(QWidget* w) {
  w->installEventFilter(this);
  const auto children = w->findChildren<QWidget*>();
  for (QWidget* c : children) c->installEventFilter(this);
}

bool FileDropReceiver::inOwnerTree(const QObject* o) const {
  if (!owner_ || !o || !o->isWidgetType()) return false;
  const auto* w = static_cast<const QWidget*>(o);
  return w == owner_ || owner_->isAncestorOf(w);
}

void FileDropReceiver::deliver(const QStringList& paths) {
  QStringList& list = programDroppedFiles();
  list = paths;
  if (!list.isEmpty() && onfilesdropped) onfilesdropped(static_cast<int>(list.size()), list);
}

bool FileDropReceiver::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::ChildAdded) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (child && child->isWidgetType() && inOwnerTree(watched)) watch(static_cast<QWidget*>(child));
    return false;
  }
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  if (!active_ || !inOwnerTree(watched)) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  const QStringList paths = localFiles(drop->mimeData());
  if (paths.isEmpty()) return false;  // not a drop of files: the widgets decide

  drop->acceptProposedAction();
  const bool atOwner = watched == owner_;
  if (type == QEvent::Drop) deliver(paths);
  // At the owner the event goes on to the owner's own handling; a child
  // never sees a file drag, as under the shell.
  return !atOwner;
}
