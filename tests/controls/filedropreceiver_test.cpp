// The file-drop receiver under real drop events: QMimeData with file URLs of
// real files, a drag enter, a move and the drop sent to the owner window or
// to a widget on it, as Qt delivers them.

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "controls/filedropreceiver.h"

namespace {

// An owner window that records what reaches its own handlers.
class Owner : public QWidget {
 public:
  QStringList seen;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    seen << "mouse press";
    QWidget::mousePressEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    seen << "key " + e->text();
    QWidget::keyPressEvent(e);
  }
  void dragEnterEvent(QDragEnterEvent*) override { seen << "drag enter"; }
  void dropEvent(QDropEvent* e) override { seen << QString("drop %1").arg(e->mimeData()->urls().size()); }
};

struct Fixture {
  Owner owner;
  QLabel* label;
  QLineEdit* edit;  // accepts drops of text itself
  FileDropReceiver* receiver;
  QList<QStringList> calls;

  Fixture() {
    owner.resize(200, 100);
    label = new QLabel("label", &owner);
    label->setGeometry(0, 0, 100, 20);
    edit = new QLineEdit(&owner);
    edit->setGeometry(0, 30, 100, 20);
    receiver = new FileDropReceiver(&owner);
    receiver->onfilesdropped = [this](int numitems, const QStringList& list) {
      QCOMPARE(numitems, list.size());
      calls << list;
    };
    receiver->setactive(true);
  }
};

// Sends enter, move and drop to target as Qt does; whether the drop was taken.
bool dropOn(QWidget* target, QMimeData* mime, QPoint at = {5, 5}) {
  QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

QMimeData* filesMime(const QStringList& paths, bool withText = false) {
  auto* mime = new QMimeData;
  QList<QUrl> urls;
  for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
  mime->setUrls(urls);
  if (withText) mime->setText(paths.join('\n'));  // what a file manager may add
  return mime;
}

QStringList makeFiles(const QTemporaryDir& dir, const QStringList& names) {
  QStringList paths;
  for (const QString& n : names) {
    const QString p = dir.filePath(n);
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write("x");
    paths << p;
  }
  return paths;
}

}  // namespace

class TestQVRDragdrop : public QObject {
  Q_OBJECT
 private slots:
  void construction() {
    Owner owner;
    FileDropReceiver receiver(&owner);
    QCOMPARE(receiver.active(), false);
    QVERIFY(!owner.acceptDrops());
    QVERIFY(!receiver.onfilesdropped);
    QVERIFY(FileDropReceiver::droppedfiles().isEmpty());
    receiver.setactive(true);
    QVERIFY(owner.acceptDrops());
  }

  void dropAnywhere_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("owner") << "owner";
    QTest::newRow("a label on it") << "label";
    QTest::newRow("a line edit on it") << "edit";
    QTest::newRow("a widget made later, inside another") << "later";
  }
  // Three files at once: one call, all three full paths in the drop's order.
  void dropAnywhere() {
    QFETCH(QString, where);
    QTemporaryDir dir;
    const QStringList paths = makeFiles(dir, {"c.fon", "a.fon", "b.bmp"});
    Fixture f;
    QWidget* target = &f.owner;
    if (where == "label") target = f.label;
    if (where == "edit") target = f.edit;
    if (where == "later") {
      auto* panel = new QWidget(&f.owner);
      target = new QLineEdit(panel);
    }
    std::unique_ptr<QMimeData> mime(filesMime(paths, true));
    QVERIFY(dropOn(target, mime.get()));
    QCOMPARE(f.calls.size(), 1);
    QCOMPARE(f.calls.first(), paths);
    QCOMPARE(FileDropReceiver::droppedfiles(), paths);
    QCOMPARE(f.edit->text(), QString());  // the file names went to the receiver only
  }

  void secondDropReplacesTheList() {
    QTemporaryDir dir;
    const QStringList first = makeFiles(dir, {"1.fon", "2.fon", "3.fon"});
    const QStringList second = makeFiles(dir, {"4.fon"});
    Fixture f;
    std::unique_ptr<QMimeData> m1(filesMime(first)), m2(filesMime(second));
    dropOn(&f.owner, m1.get());
    dropOn(f.label, m2.get());
    QCOMPARE(f.calls, (QList<QStringList>{first, second}));
    QCOMPARE(FileDropReceiver::droppedfiles(), second);
  }

  void unassignedHandler() {
    QTemporaryDir dir;
    const QStringList paths = makeFiles(dir, {"a.fon", "b.fon"});
    Fixture f;
    f.receiver->onfilesdropped = nullptr;
    std::unique_ptr<QMimeData> mime(filesMime(paths));
    QVERIFY(dropOn(&f.owner, mime.get()));
    QCOMPARE(FileDropReceiver::droppedfiles(), paths);
  }

  // Switched off the window takes no drops at all; on again it does.
  void inactive() {
    QTemporaryDir dir;
    const QStringList paths = makeFiles(dir, {"a.fon"});
    Fixture f;
    std::unique_ptr<QMimeData> mime(filesMime(paths));
    f.receiver->setactive(false);
    QVERIFY(!f.owner.acceptDrops());
    QVERIFY(!dropOn(&f.owner, mime.get()));
    QVERIFY(!dropOn(f.label, mime.get()));
    QVERIFY(f.calls.isEmpty());
    f.receiver->setactive(true);
    QVERIFY(f.owner.acceptDrops());
    QVERIFY(dropOn(f.label, mime.get()));
    QCOMPARE(f.calls, QList<QStringList>{paths});
  }

  // A long path arrives whole: cut, it would name another file or none.
  void longPathWhole() {
    QTemporaryDir dir;
    QString path = dir.path();
    while (path.size() < 300 - 60) path += "/" + QString(50, QChar('d'));
    QVERIFY(QDir().mkpath(path));
    path += "/" + QString(300 - path.size() - 6, QChar('f')) + ".font";
    QCOMPARE(path.size(), 300);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Fixture f;
    std::unique_ptr<QMimeData> mime(filesMime({path}));
    QVERIFY(dropOn(&f.owner, mime.get()));
    QCOMPARE(f.calls.size(), 1);
    QCOMPARE(f.calls.first().first(), path);
    QVERIFY(QFile::exists(f.calls.first().first()));
  }

  // Drags that carry no local files are none of the receiver's business: no
  // call, the list as it was, and the widgets handle them as ever.
  void noLocalFiles() {
    QTemporaryDir dir;
    const QStringList before = makeFiles(dir, {"a.fon"});
    Fixture f;
    std::unique_ptr<QMimeData> files(filesMime(before));
    dropOn(&f.owner, files.get());
    f.calls.clear();

    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/a.fon")});
    QVERIFY(!dropOn(&f.owner, &remote));
    QMimeData text;
    text.setText("dropped text");
    QVERIFY(dropOn(f.edit, &text));  // the line edit takes text drops itself
    QCOMPARE(f.edit->text(), QString("dropped text"));
    QVERIFY(f.calls.isEmpty());
    QCOMPARE(FileDropReceiver::droppedfiles(), before);
  }

  // The owner's own handlers see their events as without the receiver; the
  // drop reaches the owner too, after the handler ran.
  void ownerHandlingUnchanged() {
    QTemporaryDir dir;
    const QStringList paths = makeFiles(dir, {"a.fon", "b.fon"});
    Fixture f;
    f.receiver->onfilesdropped = [&](int, const QStringList&) { f.owner.seen << "handler"; };
    QTest::mousePress(&f.owner, Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
    QTest::keyClick(&f.owner, Qt::Key_Q);
    QTest::keyClick(f.edit, Qt::Key_Z);
    QCOMPARE(f.edit->text(), QString("z"));
    std::unique_ptr<QMimeData> mime(filesMime(paths));
    QVERIFY(dropOn(&f.owner, mime.get()));
    QCOMPARE(f.owner.seen, (QStringList{"mouse press", "key q", "drag enter", "handler", "drop 2"}));
  }

  // Deleted while its window lives, the receiver leaves the window as it
  // found it; deleted with its window, it goes quietly.
  void lifetime() {
    QTemporaryDir dir;
    const QStringList paths = makeFiles(dir, {"a.fon"});
    {
      Fixture f;
      delete f.receiver;
      QVERIFY(!f.owner.acceptDrops());
      std::unique_ptr<QMimeData> mime(filesMime(paths));
      QVERIFY(!dropOn(f.label, mime.get()));
      QVERIFY(f.calls.isEmpty());
    }
    auto* owner = new QWidget;
    new QLineEdit(owner);
    QPointer<FileDropReceiver> receiver = new FileDropReceiver(owner);
    receiver->setactive(true);
    delete owner;
    QVERIFY(receiver.isNull());
  }

  void withoutOwner() {
    FileDropReceiver receiver(nullptr);
    receiver.setactive(true);
    QVERIFY(receiver.active());
    QVERIFY(!receiver.owner());
  }
};

QTEST_MAIN(TestQVRDragdrop)
#include "filedropreceiver_test.moc"
