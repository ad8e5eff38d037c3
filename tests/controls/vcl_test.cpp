// The VCL layer: colour values, side alignment, the application object, the
// strip scroll area.
#include <QEventLoop>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <stdexcept>

#include "controls/vcl.h"

using namespace vcl;

// One child widget of a layout case. The alignment is applied to a widget that already has its
// start geometry, so the side it keeps (the height for alTop, the width for alLeft) comes from
// start, while its position and other extent are overwritten.
struct Child {
  TAlign align;
  QRect start;  // geometry before aligning
  bool hidden;
  QRect expect;  // geometry after the layout ran
};
// Lets the test table carry the list in a QVariant. The macro has to stand at global scope, so
// Child can't move into the unnamed namespace below without moving this too.
Q_DECLARE_METATYPE(QList<Child>)

namespace {
// Runs whatever onPress holds inside Qt's event delivery, so a throwing callback makes the
// exception leave through an event handler. Set onPress before the first press: calling an empty
// std::function throws by itself.
struct ThrowingWidget : QWidget {
  std::function<void()> onPress;
  void mousePressEvent(QMouseEvent*) override { onPress(); }
};
}  // namespace

// QtTest runs the slots in the order declared here. terminateEndsEveryLoop stands last because it
// ends with the one shared Application object terminated.
class TestVcl : public QObject {
  Q_OBJECT
 private slots:
  void colours();
  void systemColoursFollowThePalette();
  void alignLayout_data();
  void alignLayout();
  void alignFollowsResizes();
  void alignNoneKeepsGeometry();
  void alignBeforeParent();
  // Before the exception test: a window shown after its mouse presses leaves
  // Qt holding a pointer the leak check reports.
  void stripScrollAreaHeight_data();
  void stripScrollAreaHeight();
  void exceptionsReachOnException();
  void processMessagesRunsPendingEvents();
  void terminateEndsEveryLoop();
};

void TestVcl::colours() {
  // Red is the lowest byte and blue the third: 1, 2, 3 gives 0x030201, the reverse of the usual
  // 0xRRGGBB.
  QCOMPARE(rgb(1, 2, 3), TColor(0x030201));
  QCOMPARE(clBlue, rgb(0, 0, 255));
  QCOMPARE(clFuchsia, rgb(255, 0, 255));
  QCOMPARE(toQColor(rgb(10, 20, 30)), QColor(10, 20, 30));
  QCOMPARE(fromQColor(QColor(10, 20, 30)), rgb(10, 20, 30));
  QVERIFY(isSystemColor(clBtnFace));
  QVERIFY(!isSystemColor(clWhite));
}

void TestVcl::systemColoursFollowThePalette() {
  // The palette belongs to the whole application, so it is put back for the tests that follow. The
  // final compare also shows that the system colours follow the change back.
  const QPalette saved = QApplication::palette();
  QPalette pal = saved;
  pal.setColor(QPalette::Button, QColor(1, 2, 3));
  pal.setColor(QPalette::Dark, QColor(4, 5, 6));
  pal.setColor(QPalette::Light, QColor(7, 8, 9));
  pal.setColor(QPalette::WindowText, QColor(10, 11, 12));
  QApplication::setPalette(pal);
  QCOMPARE(toQColor(clBtnFace), QColor(1, 2, 3));
  QCOMPARE(toQColor(clBtnShadow), QColor(4, 5, 6));
  QCOMPARE(toQColor(clBtnHighlight), QColor(7, 8, 9));
  QCOMPARE(toQColor(clWindowText), QColor(10, 11, 12));
  QApplication::setPalette(saved);
  QCOMPARE(toQColor(clBtnFace), saved.color(QPalette::Button));
}

void TestVcl::alignLayout_data() {
  QTest::addColumn<QList<Child>>("children");
  // Fills the expected geometry of a hidden child, which alignLayout doesn't compare.
  const QRect none;
  // Parent 200 x 100 in every case; children are aligned in list order.
  QTest::newRow("every side, then client")
      << QList<Child>{{alTop, QRect(0, 0, 5, 10), false, QRect(0, 0, 200, 10)},
                      {alBottom, QRect(0, 0, 5, 20), false, QRect(0, 80, 200, 20)},
                      {alLeft, QRect(0, 0, 30, 5), false, QRect(0, 10, 30, 70)},
                      {alRight, QRect(0, 0, 40, 5), false, QRect(160, 10, 40, 70)},
                      {alClient, QRect(0, 0, 1, 1), false, QRect(30, 10, 130, 70)}};
  // The first child aligned gets the outer edge and the next one stacks inward: on the left at 0,
  // then 20; on the right at 200 - 10 = 190, then 190 - 15 = 175. The start x of 50 has no
  // influence.
  QTest::newRow("same side in order of aligning")
      << QList<Child>{{alLeft, QRect(50, 0, 20, 5), false, QRect(0, 0, 20, 100)},
                      {alLeft, QRect(0, 0, 30, 5), false, QRect(20, 0, 30, 100)},
                      {alRight, QRect(0, 0, 10, 5), false, QRect(190, 0, 10, 100)},
                      {alRight, QRect(0, 0, 15, 5), false, QRect(175, 0, 15, 100)}};
  // The left child comes first in the list, yet it still gets only what top and bottom leave: y
  // 10, height 100 - 10 - 20 = 70.
  QTest::newRow("top and bottom before the sides, whatever the order")
      << QList<Child>{{alLeft, QRect(0, 0, 30, 5), false, QRect(0, 10, 30, 70)},
                      {alBottom, QRect(0, 0, 5, 20), false, QRect(0, 80, 200, 20)},
                      {alTop, QRect(0, 0, 5, 10), false, QRect(0, 0, 200, 10)}};
  QTest::newRow("hidden takes no room") << QList<Child>{{alTop, QRect(0, 0, 5, 10), true, none},
                                                        {alTop, QRect(0, 0, 5, 7), false, QRect(0, 0, 200, 7)}};
  QTest::newRow("none keeps its place") << QList<Child>{{alNone, QRect(5, 6, 7, 8), false, QRect(5, 6, 7, 8)},
                                                        {alClient, QRect(0, 0, 1, 1), false, QRect(0, 0, 200, 100)}};
  // Two tops of 60 use 120 of the 100 available. The client starts at 120 with height 0, not a
  // negative one.
  QTest::newRow("sides larger than the parent")
      << QList<Child>{{alTop, QRect(0, 0, 5, 60), false, QRect(0, 0, 200, 60)},
                      {alTop, QRect(0, 0, 5, 60), false, QRect(0, 60, 200, 60)},
                      {alClient, QRect(0, 0, 1, 1), false, QRect(0, 120, 200, 0)}};
}

void TestVcl::alignLayout() {
  QFETCH(QList<Child>, children);
  QWidget parent;
  parent.resize(200, 100);
  QList<QWidget*> widgets;
  for (const Child& c : children) {
    auto* w = new QWidget(&parent);
    w->setGeometry(c.start);
    if (c.hidden) w->hide();
    setAlign(w, c.align);
    widgets << w;
  }
  // The geometries are checked only once the parent is shown and exposed, by which time the layout
  // must have run. The children belong to the parent and go with it.
  parent.show();
  QVERIFY(QTest::qWaitForWindowExposed(&parent));
  for (int i = 0; i < children.size(); ++i) {
    QCOMPARE(align(widgets[i]), children[i].align);
    if (!children[i].hidden) QCOMPARE(widgets[i]->geometry(), children[i].expect);
  }
}

void TestVcl::alignFollowsResizes() {
  QWidget parent;
  parent.resize(200, 100);
  auto* a = new QWidget(&parent);
  a->resize(30, 5);
  setAlign(a, alLeft);
  auto* b = new QWidget(&parent);
  b->resize(30, 5);
  setAlign(b, alLeft);
  auto* r = new QWidget(&parent);
  r->resize(40, 5);
  setAlign(r, alRight);
  auto* hiddenTop = new QWidget(&parent);
  hiddenTop->resize(5, 10);
  hiddenTop->hide();
  setAlign(hiddenTop, alTop);
  parent.show();
  QVERIFY(QTest::qWaitForWindowExposed(&parent));
  QCOMPARE(r->geometry(), QRect(160, 0, 40, 100));

  // The checks follow without waiting, so a parent resize has to lay the children out before it
  // returns. The right child moves to 300 - 40 = 260.
  parent.resize(300, 120);
  QCOMPARE(a->geometry(), QRect(0, 0, 30, 120));
  QCOMPARE(b->geometry(), QRect(30, 0, 30, 120));
  QCOMPARE(r->geometry(), QRect(260, 0, 40, 120));

  // The height of 1 is overridden by the alignment. Here the neighbour may move only after events
  // have run, hence the retrying compare.
  a->resize(50, 1);  // keeps its new width, the rest moves along
  QTRY_COMPARE(b->geometry(), QRect(50, 0, 30, 120));
  QCOMPARE(a->geometry(), QRect(0, 0, 50, 120));

  hiddenTop->show();  // now takes its room on top
  QTRY_COMPARE(a->geometry(), QRect(0, 10, 50, 110));
  QCOMPARE(hiddenTop->geometry(), QRect(0, 0, 300, 10));
}

void TestVcl::alignNoneKeepsGeometry() {
  QWidget parent;
  parent.resize(200, 100);
  auto* w = new QWidget(&parent);
  w->resize(30, 5);
  setAlign(w, alLeft);
  parent.show();
  QVERIFY(QTest::qWaitForWindowExposed(&parent));
  QCOMPARE(w->geometry(), QRect(0, 0, 30, 100));
  // The widget stays at its last aligned size, 30 x 100, and doesn't return to its earlier 30 x 5.
  setAlign(w, alNone);
  parent.resize(250, 150);
  // Gives a layout still waiting in the event queue the chance to run, so that an unwanted move
  // would show.
  QCoreApplication::processEvents();
  QCOMPARE(w->geometry(), QRect(0, 0, 30, 100));
  QCOMPARE(align(w), alNone);
}

void TestVcl::alignBeforeParent() {
  QWidget parent;
  parent.resize(200, 100);
  auto* w = new QWidget;
  w->resize(5, 12);
  // The alignment is set while there is no parent and has to take effect once there is one: y =
  // 100 - 12 = 88.
  setAlign(w, alBottom);
  w->setParent(&parent);
  parent.show();
  QVERIFY(QTest::qWaitForWindowExposed(&parent));
  QCOMPARE(w->geometry(), QRect(0, 88, 200, 12));
}

void TestVcl::exceptionsReachOnException() {
  auto* app = Application::instance();
  QVERIFY(app);
  QList<QPair<QObject*, QString>> seen;
  app->OnException = [&](QObject* sender, const QString& msg) { seen.append({sender, msg}); };
  ThrowingWidget w;
  w.resize(50, 50);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));

  w.onPress = [] { throw std::runtime_error("file not found"); };
  QTest::mousePress(&w, Qt::LeftButton);
  w.onPress = [] { throw 42; };
  QTest::mousePress(&w, Qt::LeftButton);
  // Thrown from the event loop, which the retrying compare below runs while it waits for the third
  // entry.
  QTimer::singleShot(0, &w, [] { throw std::logic_error("from a timer"); });
  QTRY_COMPARE(seen.size(), 3);
  w.onPress = [] { throw std::bad_alloc(); };
  QTest::mousePress(&w, Qt::LeftButton);
  QTRY_COMPARE(seen.size(), 4);
  QCOMPARE(seen[0].first, &w);
  QCOMPARE(seen[0].second, QStringLiteral("file not found"));
  QCOMPARE(seen[1].second, QStringLiteral("unknown error"));
  QCOMPARE(seen[2].second, QStringLiteral("from a timer"));
  QCOMPARE(seen[3].second, QStringLiteral("Out of memory"));

  // A handler that fails itself, or none at all: the program goes on.
  app->OnException = [](QObject*, const QString&) { throw std::runtime_error("again"); };
  w.onPress = [] { throw std::runtime_error("x"); };
  QTest::mousePress(&w, Qt::LeftButton);
  // onPress still throws here, so this press covers the case without a handler. Clearing it also
  // leaves no handler behind for later tests.
  app->OnException = nullptr;
  QTest::mousePress(&w, Qt::LeftButton);
  QVERIFY(w.isVisible());
}

void TestVcl::processMessagesRunsPendingEvents() {
  bool ran = false;
  // Queued, so the call is posted even though it is made from the same thread, and it can't run
  // before events are processed.
  QMetaObject::invokeMethod(
      qApp, [&] { ran = true; }, Qt::QueuedConnection);
  QVERIFY(!ran);
  Application::instance()->ProcessMessages();
  QVERIFY(ran);
}

void TestVcl::terminateEndsEveryLoop() {
  auto* app = Application::instance();
  bool nestedReturned = false;
  QTimer::singleShot(0, [&] {
    QEventLoop nested;
    // Started before the nested loop, so it fires inside it, with the outer exec() still on the
    // stack. One Terminate() must end both.
    QTimer::singleShot(0, [app] { app->Terminate(); });
    nested.exec();
    nestedReturned = true;
  });
  QTimer failsafe;
  failsafe.setSingleShot(true);
  // If a loop fails to end, exit code 1 fails the compare below after five seconds instead of
  // letting the test hang.
  connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  failsafe.start(5000);
  QCOMPARE(Application::exec(), 0);
  QVERIFY(nestedReturned);
  QVERIFY(app->Terminated());
}

void TestVcl::stripScrollAreaHeight_data() {
  QTest::addColumn<bool>("keep");
  QTest::newRow("content keeps its own height") << false;
  QTest::newRow("content as high as the view") << true;
}

// The converter's strip stays as high as the strip, rows below the view out of
// reach; the font maker's follows the view as it grows.
void TestVcl::stripScrollAreaHeight() {
  QFETCH(bool, keep);
  StripScrollArea area;
  area.resize(200, 100);
  auto* content = new QWidget;
  content->resize(500, 300);
  area.setWidget(content);
  area.setKeepContentHeight(keep);
  area.show();
  QVERIFY(QTest::qWaitForWindowExposed(&area));
  // Measured, not taken as 100, since a frame or a horizontal scroll bar can take part of the
  // height. Only the growth of 40 is fixed.
  const int before = area.viewport()->height();
  area.resize(200, 140);
  QTRY_COMPARE(area.viewport()->height(), before + 40);
  QCOMPARE(content->height(), keep ? before + 40 : 300);
  QCOMPARE(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Without keep, the content of 300 is higher than the view, yet the strip must not scroll down
  // even when asked from code.
  area.verticalScrollBar()->setValue(50);
  QCOMPARE(area.verticalScrollBar()->value(), 0);
}

int main(int argc, char** argv) {
  // Takes the place of QTEST_MAIN, which would create a plain QApplication, while the tests need
  // Application::instance(). It has to exist before any widget and outlive the test run.
  vcl::Application app(argc, argv);
  TestVcl t;
  return QTest::qExec(&t, argc, argv);
}

#include "vcl_test.moc"
