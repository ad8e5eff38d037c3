// ExceptionReporter: errors thrown from real event handlers reach its
// dialog; the modal dialogs are driven from timers running in their loops.
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <stdexcept>

#include "controls/bevelbutton.h"
#include "controls/exceptionreporter.h"
#include "controls/vcl.h"
#include "tests/support/qt_support.h"

namespace {

using lk::testing::saveArtifact;

// The active modal widget counts only when it is a QDialog that is already visible. In all other
// cases the result is null, which the polling timers take as nothing to act on yet.
QDialog* visibleDialog() {
  auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  return d && d->isVisible() ? d : nullptr;
}

// Goes through the top-level widgets instead of asking for the modal one, so that a second dialog
// is counted beside the first. Each match adds 1 through the bool to int conversion.
int visibleDialogs() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) n += qobject_cast<QDialog*>(w) && w->isVisible();
  return n;
}

// Splitting an empty string would give a list with one empty entry, so an empty document is
// answered with an empty list. The "empty" row of messageLines depends on that. A dialog without a
// text box gives the same answer.
QStringList boxLines(QDialog* d) {
  auto* box = d->findChild<QPlainTextEdit*>();
  if (!box || box->document()->isEmpty()) return {};
  return box->toPlainText().split(QLatin1Char('\n'));
}

// Once the reporter's dialog is up and its close button has the focus,
// runs act on it from inside the modal loop. A failed check closes the
// dialog so that the test does not hang.
void whenDialogOpens(std::function<void(QDialog*)> act) {
  // This function returns before any dialog exists, so the timer lives on the heap and disposes of
  // itself once it has found its dialog. One call therefore serves one dialog.
  auto* poll = new QTimer;
  poll->setInterval(5);
  auto waited = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, act, waited] {
    QDialog* d = visibleDialog();
    if (!d) return;
    auto* close = d->findChild<BevelButton*>(QStringLiteral("close"));
    // The wait for the focus is bounded: 400 ticks of 5 ms, about two seconds. After that act runs
    // anyway and its own checks report the missing focus. A dialog with no button named "close" is
    // acted on at once.
    if (close && !close->hasFocus() && ++*waited < 400) return;
    // Stopped before act runs, because act may wait in a nested event loop, where a running timer
    // would fire again and start act a second time.
    poll->stop();
    poll->deleteLater();
    act(d);
    // A failed QVERIFY or QCOMPARE merely returns from act. The modal loop would go on running, so
    // the dialog is rejected here to let the blocked caller return.
    if (QTest::currentTestFailed() && d->isVisible()) d->reject();
  });
  poll->start();
}

// A click needs the pointer over the button.
void clickOn(BevelButton* b) {
  QCursor::setPos(b->mapToGlobal(QPoint(5, 5)));
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
}

void clickClose(QDialog* d) { clickOn(d->findChild<BevelButton*>(QStringLiteral("close"))); }

// A window whose button fails in its OnClick.
struct FailingWindow {
  QWidget win;
  // A child of win, which deletes it.
  BevelButton* btn;
  QString message = QStringLiteral("cannot open \"font.fon\"");
  FailingWindow() {
    win.resize(200, 80);
    btn = new BevelButton(&win);
    btn->move(10, 10);
    // The message is read when the click happens, not when the handler is set, so a test can
    // change it between two clicks.
    btn->OnClick = [this](QObject*) { throw std::runtime_error(message.toStdString()); };
    win.show();
  }
  // When the error opens a dialog, this returns only after that dialog has closed. whenDialogOpens
  // must therefore be called first.
  void click() { clickOn(btn); }
};

}  // namespace

// QtTest runs the private slots in the order they are declared here, which is what keeps
// terminateEndsTheEventLoop last. A slot with the suffix _data supplies the rows for the slot of
// the same name. Apart from the one application object, the tests build their own reporter and
// window, so each starts with no dialog open.
class TestExceptionReporter : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void errorOpensTheDialog();
  void glyph();
  void errorsWhileOpenAreAppended();
  void nextErrorOpensAFreshDialog();
  void ignoreExceptions();
  void terminateButton_data();
  void terminateButton();
  void enterOrSpaceCloses_data();
  void enterOrSpaceCloses();
  void messageLines_data();
  void messageLines();
  void restoresTheHandlerItReplaced();
  void terminateEndsTheEventLoop();  // last: the application is terminated
};

// The title shows up again in the dialog: errorOpensTheDialog compares both the window title and
// the start of the headline with it.
void TestExceptionReporter::initTestCase() { vcl::Application::instance()->setTitle(QStringLiteral("Letterkiln")); }

void TestExceptionReporter::errorOpensTheDialog() {
  ExceptionReporter reporter;
  QCOMPARE(reporter.IgnoreExceptions(), false);
  QCOMPARE(reporter.TerminateButton(), false);
  FailingWindow fw;
  QVERIFY(QTest::qWaitForWindowExposed(&fw.win));
  QStringList log;
  whenDialogOpens([&](QDialog* d) {
    log << "open";
    QVERIFY(ExceptionReporter::DialogShowing());
    QCOMPARE(ExceptionReporter::openDialog(), d);
    QCOMPARE(d->windowTitle(), QStringLiteral("Letterkiln"));
    // 379 x 193 outside, less the frame of 8 across and 27 down.
    QCOMPARE(d->size(), QSize(371, 166));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred by the outer size, with integer division: a screen of 800 x 800 would give (421 / 2,
    // 607 / 2) = (210, 303).
    QCOMPARE(d->pos(), QPoint((screen.width() - 379) / 2, (screen.height() - 193) / 2));
    // The mask strips the hint bits, so this compares the window type alone; the hints are checked
    // on the next line.
    QCOMPARE(d->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!(d->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint)));
    QVERIFY(d->isModal());

    auto* headline = d->findChild<QLabel*>(QStringLiteral("headline"));
    QVERIFY(headline);
    QCOMPARE(headline->text(), QStringLiteral("Letterkiln reported Error : "));
    QCOMPARE(headline->pos(), QPoint(35, 8));
    auto* box = d->findChild<QPlainTextEdit*>();
    QVERIFY(box);
    QCOMPARE(box->geometry(), QRect(8, 35, 358, 100));
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(box->frameShadow(), QFrame::Plain);
    QCOMPARE(boxLines(d), QStringList{fw.message});

    auto* close = d->findChild<BevelButton*>(QStringLiteral("close"));
    QVERIFY(close);
    // The right edge is 287 + 79 = 366, the same as that of the text box at 8 + 358.
    QCOMPARE(close->geometry(), QRect(287, 142, 79, 22));
    QCOMPARE(close->Caption(), QStringLiteral("close"));
    QVERIFY(close->hasFocus());
    QVERIFY(!d->findChild<BevelButton*>(QStringLiteral("terminate")));
    saveArtifact(d->grab().toImage(), QStringLiteral("friendlyexception-dialog.png"));
    log << "closing";
    clickClose(d);
  });
  fw.click();
  log << "returned";
  // The report returns only once the dialog has been closed.
  QCOMPARE(log, (QStringList{"open", "closing", "returned"}));
  QVERIFY(!ExceptionReporter::DialogShowing());
  QVERIFY(!ExceptionReporter::openDialog());
  QCOMPARE(visibleDialogs(), 0);
}

void TestExceptionReporter::glyph() {
  const QImage g = ExceptionReporter::ExceptionGlyph();
  QCOMPARE(g.size(), QSize(16, 16));
  const QRgb fuchsia = qRgb(255, 0, 255), maroon = qRgb(128, 0, 0), red = qRgb(255, 0, 0), white = qRgb(255, 255, 255),
             grey = qRgb(128, 128, 128);
  QCOMPARE(g.pixel(0, 0), fuchsia);
  QCOMPARE(g.pixel(5, 0), maroon);
  QCOMPARE(g.pixel(4, 3), white);
  QCOMPARE(g.pixel(7, 7), white);
  QCOMPARE(g.pixel(2, 2), maroon);
  QCOMPARE(g.pixel(3, 2), red);
  QCOMPARE(g.pixel(14, 4), grey);
  QCOMPARE(g.pixel(15, 10), grey);
  QCOMPARE(g.pixel(0, 15), fuchsia);

  // In the dialog, fuchsia is left out.
  ExceptionReporter reporter;
  whenDialogOpens([&](QDialog* d) {
    auto* label = d->findChild<QLabel*>(QStringLiteral("glyph"));
    QVERIFY(label);
    QCOMPARE(label->geometry(), QRect(8, 8, 16, 16));
    // ARGB32 holds plain, not premultiplied, colour with its alpha, so the pixels can be compared
    // with qRgba values directly.
    const QImage shown = label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    // Only the alpha is compared, since the colour stored under a fully transparent pixel does not
    // matter.
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
    QCOMPARE(shown.pixel(5, 0), qRgba(128, 0, 0, 255));
    QCOMPARE(shown.pixel(7, 7), qRgba(255, 255, 255, 255));
    clickClose(d);
  });
  // Reports without a failing handler; the call blocks until the lambda above has clicked close.
  reporter.DisplayException(QStringLiteral("x"));
}

void TestExceptionReporter::errorsWhileOpenAreAppended() {
  ExceptionReporter reporter;
  FailingWindow fw;
  QVERIFY(QTest::qWaitForWindowExposed(&fw.win));
  fw.message = QStringLiteral("first");
  // A second dialog would be a fault: close it at once, so nothing hangs.
  bool secondDialog = false;
  QTimer guard;
  connect(&guard, &QTimer::timeout, [&] {
    // The timer keeps firing inside the modal loop, so a second dialog is noticed while the first
    // still blocks fw.click(). The flag carries the finding out to the check at the end.
    if (visibleDialogs() > 1) {
      secondDialog = true;
      visibleDialog()->reject();
    }
  });
  guard.start(5);
  whenDialogOpens([&](QDialog* d) {
    // Handlers running inside the modal loop fail too.
    QTimer::singleShot(0, [] { throw std::runtime_error("second"); });
    // The wait runs an event loop of its own inside the modal one, and in it the zero timer fires
    // and throws. Two lines means "second" has joined "first".
    QVERIFY(QTest::qWaitFor([d] { return boxLines(d).size() == 2; }));
    QTimer::singleShot(0, [] { throw std::runtime_error("third\nin two lines"); });
    // The third message holds a line break and adds two lines, so the box goes from 2 to 4.
    QVERIFY(QTest::qWaitFor([d] { return boxLines(d).size() == 4; }));
    QCOMPARE(boxLines(d), (QStringList{"first", "second", "third", "in two lines"}));
    QCOMPARE(visibleDialogs(), 1);
    saveArtifact(d->grab().toImage(), QStringLiteral("friendlyexception-appended.png"));
    clickClose(d);
  });
  fw.click();
  QVERIFY(!secondDialog);
  QVERIFY(!ExceptionReporter::DialogShowing());
}

void TestExceptionReporter::nextErrorOpensAFreshDialog() {
  ExceptionReporter reporter;
  FailingWindow fw;
  QVERIFY(QTest::qWaitForWindowExposed(&fw.win));
  QStringList seen;
  auto look = [&](QDialog* d) {
    // Joined with a bar, a box that still held the earlier message would show up as "one|two" and
    // fail the comparison below.
    seen << boxLines(d).join(QLatin1Char('|'));
    clickClose(d);
  };
  fw.message = QStringLiteral("one");
  whenDialogOpens(look);
  fw.click();
  fw.message = QStringLiteral("two");
  whenDialogOpens(look);
  fw.click();
  QCOMPARE(seen, (QStringList{"one", "two"}));
}

void TestExceptionReporter::ignoreExceptions() {
  ExceptionReporter reporter;
  reporter.setIgnoreExceptions(true);
  FailingWindow fw;
  QVERIFY(QTest::qWaitForWindowExposed(&fw.win));
  bool opened = false;
  QTimer watch;
  connect(&watch, &QTimer::timeout, [&] {
    // An unwanted dialog would block fw.click() for good, so it is noted and rejected from the
    // timer.
    if (visibleDialog()) {
      opened = true;
      visibleDialog()->reject();
    }
  });
  watch.start(5);
  fw.click();
  // About ten ticks of the watch timer, so that a dialog opened late, after the click has
  // returned, is caught as well.
  QTest::qWait(50);
  QVERIFY(!opened);
  QVERIFY(!ExceptionReporter::DialogShowing());
  QVERIFY(fw.win.isVisible());
}

void TestExceptionReporter::terminateButton_data() {
  QTest::addColumn<bool>("terminateButton");
  QTest::newRow("only close") << false;
  QTest::newRow("close and terminate") << true;
}

void TestExceptionReporter::terminateButton() {
  QFETCH(bool, terminateButton);
  ExceptionReporter reporter;
  reporter.setTerminateButton(terminateButton);
  whenDialogOpens([&](QDialog* d) {
    auto* close = d->findChild<BevelButton*>(QStringLiteral("close"));
    QCOMPARE(close->geometry(), QRect(287, 142, 79, 22));
    auto* terminate = d->findChild<BevelButton*>(QStringLiteral("terminate"));
    // The button must be absent when the property is off, not just hidden: findChild would find a
    // hidden one too.
    QCOMPARE(terminate != nullptr, terminateButton);
    if (terminate) {
      // It ends at 170 + 110 = 280, which leaves 7 pixels before the close button at 287.
      QCOMPARE(terminate->geometry(), QRect(170, 142, 110, 22));
      QCOMPARE(terminate->Caption(), QStringLiteral("terminate program"));
      saveArtifact(d->grab().toImage(), QStringLiteral("friendlyexception-terminate.png"));
    }
    clickClose(d);
  });
  reporter.DisplayException(QStringLiteral("shown by DisplayException"));
  QVERIFY(!ExceptionReporter::DialogShowing());
}

void TestExceptionReporter::enterOrSpaceCloses_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("enter") << int(Qt::Key_Return);
  QTest::newRow("space") << int(Qt::Key_Space);
}

void TestExceptionReporter::enterOrSpaceCloses() {
  QFETCH(int, key);
  ExceptionReporter reporter;
  // Neither Accepted (1) nor Rejected (0), so a finished signal that never came cannot pass for a
  // result.
  int result = -1;
  whenDialogOpens([&](QDialog* d) {
    connect(d, &QDialog::finished, [&](int r) { result = r; });
    QWidget* focus = QApplication::focusWidget();
    QCOMPARE(focus, d->findChild<BevelButton*>(QStringLiteral("close")));
    QTest::keyClick(focus, Qt::Key(key));
  });
  reporter.DisplayException(QStringLiteral("press a key"));
  QCOMPARE(result, int(QDialog::Accepted));
}

void TestExceptionReporter::messageLines_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<bool>("wraps");
  QTest::newRow("one line") << "division by zero" << QStringList{"division by zero"} << false;
  // "\r\n" counts as one break: this text gives four lines, not five.
  QTest::newRow("line breaks of every kind") << "a\nb\r\nc\rd" << QStringList{"a", "b", "c", "d"} << false;
  QTest::newRow("final break opens no line") << "done\n" << QStringList{"done"} << false;
  QTest::newRow("empty") << "" << QStringList{} << false;
  QTest::newRow("long line wraps") << QString(QStringLiteral("word ")).repeated(120).trimmed()
                                   << QStringList{QString(QStringLiteral("word ")).repeated(120).trimmed()} << true;
}

void TestExceptionReporter::messageLines() {
  QFETCH(QString, message);
  QFETCH(QStringList, lines);
  QFETCH(bool, wraps);
  ExceptionReporter reporter;
  whenDialogOpens([&](QDialog* d) {
    QCOMPARE(boxLines(d), lines);
    auto* box = d->findChild<QPlainTextEdit*>();
    int visualLines = 0;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) visualLines += b.layout()->lineCount();
    // An empty document still lays out one visual line while lines.size() is 0. Without the floor
    // of 1 the "empty" row would count as wrapped.
    QCOMPARE(visualLines > qMax<qsizetype>(1, lines.size()), wraps);
    if (wraps) QVERIFY(box->verticalScrollBar()->maximum() > 0);
    clickClose(d);
  });
  reporter.DisplayException(message);
}

void TestExceptionReporter::restoresTheHandlerItReplaced() {
  auto* app = vcl::Application::instance();
  QStringList before;
  // The lambda refers to the local list, so it is taken out of the application again at the end of
  // this test.
  app->OnException = [&](QObject*, const QString& m) { before << m; };
  FailingWindow fw;
  QVERIFY(QTest::qWaitForWindowExposed(&fw.win));
  {
    ExceptionReporter reporter;
    reporter.setIgnoreExceptions(true);
    fw.click();
    QCOMPARE(before, QStringList());  // the replaced handler is never called
  }
  fw.click();
  // Exactly one entry: the click made while the reporter lived left nothing here, the one after
  // its destruction did.
  QCOMPARE(before, QStringList{fw.message});
  app->OnException = nullptr;
}

void TestExceptionReporter::terminateEndsTheEventLoop() {
  auto* reporter = new ExceptionReporter;
  reporter->setTerminateButton(true);
  FailingWindow fw;
  QVERIFY(QTest::qWaitForWindowExposed(&fw.win));
  bool reportReturned = false;
  whenDialogOpens([&](QDialog* d) { clickOn(d->findChild<BevelButton*>(QStringLiteral("terminate"))); });
  // The click has to happen inside exec(), since that is the loop the terminate button must end.
  // The zero timer fires once the loop is running.
  QTimer::singleShot(0, [&] {
    fw.click();
    reportReturned = true;
  });
  QTimer failsafe;
  failsafe.setSingleShot(true);
  // If terminating does not work, the dialog is closed after five seconds and the loop left with
  // code 1, so the comparison with 0 fails instead of the test hanging.
  connect(&failsafe, &QTimer::timeout, [] {
    if (visibleDialog()) visibleDialog()->reject();
    QCoreApplication::exit(1);
  });
  failsafe.start(5000);
  QCOMPARE(vcl::Application::exec(), 0);
  // Ending the loop must not cut the report short: the click handler has run to its end before
  // exec() returned.
  QVERIFY(reportReturned);
  QVERIFY(!ExceptionReporter::DialogShowing());
  QCOMPARE(visibleDialogs(), 0);
  QVERIFY(vcl::Application::instance()->Terminated());
  delete reporter;
}

int main(int argc, char** argv) {
  // The application object is built by hand instead of by QTEST_MAIN, because the tests reach it
  // through vcl::Application::instance().
  vcl::Application app(argc, argv);
  TestExceptionReporter t;
  return QTest::qExec(&t, argc, argv);
}

#include "exceptionreporter_test.moc"
