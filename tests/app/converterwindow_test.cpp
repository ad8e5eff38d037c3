// The converter window and the about box, driven through their real controls
// on the offscreen platform, with real files in a temporary folder. The file
// dialogs and message boxes answer from a script.

#include <sys/stat.h>

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

#include "app/converterwindow.h"
#include "app/aboutbox.h"
#include "app/settings.h"
#include "app/stripview.h"
#include "controls/alignedtoolbutton.h"
#include "controls/bevelbutton.h"
#include "controls/exceptionreporter.h"
#include "controls/dialogs.h"
#include "controls/texts.h"
#include "controls/vcl.h"
#include "core/conversion.h"
#include "core/fon.h"
#include "core/stripfile.h"
#include "letterkiln/version.h"
#include "tests/support/qt_support.h"
#include "tests/support/test_support.h"

namespace {

using lk::testing::items;
using lk::testing::readAll;
using lk::testing::saveArtifact;
using lk::testing::ScriptedDialogs;

// The build has to define the macro as a string literal, since QStringLiteral takes nothing else.
// The tests expect this font to have 94 glyphs, 16 pixels high.
const QString kSample = QStringLiteral(LK_SAMPLE_FON);

// Compared as a whole, so spelling, the blanks before some line ends and the bare carriage returns
// all count. saveWithoutWidthData also counts its 8 carriage returns.
const QString kNoWidthData = QStringLiteral(
    "there is no width data for this font ! \r"
    "when you import image click on color you used to split different characters (usualy pink) \r"
    "then click scan color button and program will calculate widths for you :)\r"
    "this means you don't need to use 1000 different bitmaps becaue all bitmaps are in one !\r"
    "\r"
    "warning !\r"
    "color you want to use to separate bitmaps must be 100 % same as the one you selected \r"
    "if color you want to use is rgb(255,0,255) and selected color is rgb(255,1,255)\r"
    "then even if color is almost same program won't use it because it must be 100 % same !");

// Calls f for every event that reaches the watched object.
class Watch : public QObject {
 public:
  explicit Watch(std::function<void(QEvent*)> f) : f_(std::move(f)) {}
  // Returning false lets the event go on to the watched object, which therefore behaves as if
  // nobody looked.
  bool eventFilter(QObject*, QEvent* e) override {
    f_(e);
    return false;
  }

 private:
  std::function<void(QEvent*)> f_;
};

// The span only borrows the bytes for the call. The glyph records give each glyph's pixels as an
// offset into these same bytes, so a layout is of use only together with the array it was read
// from.
lk::FonLayout layoutOf(const QByteArray& bytes) {
  return lk::readFon(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
}

// The widths as decimal text, the form in which the window's width list shows them, so that the
// two can be compared directly.
QStringList widthsOf(const lk::FonLayout& font) {
  QStringList w;
  for (const lk::GlyphRecord& g : font.glyphs) w.append(QString::number(g.width));
  return w;
}

QColor colourOf(const BevelPanel* p) { return vcl::toQColor(p->Color()); }
QColor qcolour(lk::Rgb c) { return QColor(c.r, c.g, c.b); }

// A BevelButton clicks only with the pointer over it.
void click(BevelButton* b) {
  // The centre is in the button's own coordinates for the click and is mapped to the screen for
  // the pointer. The pointer has to be moved separately because the simulated click does not move
  // it.
  const QPoint centre = b->rect().center();
  QCursor::setPos(b->mapToGlobal(centre));
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, centre);
}

void click(AlignedToolButton* b) { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center()); }

// Sends the move straight to the widget with no button held. Delivery is synchronous, so whatever
// the widget shows for the point is there on return, and the real pointer stays where it was.
void moveOver(QWidget* w, QPoint p) {
  QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Runs action; when the exception reporter's dialog opens meanwhile, takes
// its text and closes it. Returns the text, or "(no dialog)".
QString reported(const std::function<void()>& action) {
  // This value stays if no dialog opens, so a comparison with an expected error text fails
  // readably instead of hanging.
  QString text = QStringLiteral("(no dialog)");
  QTimer poll;
  // The action does not return while the dialog is open, so the dialog has to be answered from
  // inside its own event loop. The timer keeps firing there, every 10 ms, which is why it is
  // started before the action.
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Before the dialog is up there is nothing to read, and the next tick tries again. The text is
    // taken before accept closes the dialog. If one action opened two dialogs in turn, the text of
    // the later one would be returned.
    if (!ExceptionReporter::DialogShowing() || !ExceptionReporter::openDialog()) return;
    text = ExceptionReporter::openMessageBox()->toPlainText();
    ExceptionReporter::openDialog()->accept();
  });
  poll.start();
  action();
  return text;
}

// A picture of the widget as it stands, under test-artifacts/app/.
bool python(const QString& script, const QStringList& args) {
  // The script is given inline, so its sys.argv[1] is the first of args.
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
  // waitForFinished is false both when the interpreter does not start and when 30 seconds pass. An
  // uncaught exception or a failed assert in the script shows as a nonzero exit code.
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    qWarning("python failed: %s", p.readAllStandardError().constData());
    return false;
  }
  return true;
}

}  // namespace

// The slots share one temporary folder and the sample font. initTestCase fills both before the
// others run, and several slots leave files in the folder, so a slot that needs a fresh file or
// fresh settings removes the old one first. Each slot makes its own window and its own script of
// answers.
class TestFonWnd : public QObject {
  Q_OBJECT

  QTemporaryDir tmp_;
  // The sample as read from disk, with its layout in sample_. Expected results are taken from this
  // pair; a test that needs a changed font edits a copy, so that the offsets in sample_ keep
  // matching these bytes.
  QByteArray sampleBytes_;
  lk::FonLayout sample_;

  QString file(const QString& name) const { return tmp_.filePath(name); }

  // Drops the files of the test folder named `names` on the strip, as a file
  // manager does: enter, move, drop.
  void dropFiles(ConverterWindow& w, const QStringList& names) const {
    // Names are taken relative to the test folder. The events go to the window itself, so the
    // point is the middle of the strip area in the window's coordinates.
    QList<QUrl> urls;
    for (const QString& n : names) urls.append(QUrl::fromLocalFile(file(n)));
    // May live on the stack because sendEvent returns only after the event is handled; events that
    // are posted need data that lives longer.
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at = w.stripArea->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
  }

  // The window answers its dialogs from the script, which must outlive it.
  std::unique_ptr<ConverterWindow> window(ScriptedDialogs&, const QStringList& args = {}) {
    // The script is a parameter, though not used here, so that a caller must have one before it
    // has a window. Declared in that order, the window is destroyed first.
    auto w = std::make_unique<ConverterWindow>();
    // Set before the window shows, so that a font named here is already open when the caller gets
    // the window.
    w->setArguments(args);
    w->show();
    // A window that is not exposed in time gives a warning and the test goes on with it; checks on
    // painting may then fail.
    if (!QTest::qWaitForWindowExposed(w.get())) qWarning("window not exposed");
    return w;
  }

  // The font is opened by way of the command-line argument, not through a dialog, so d.asked and
  // d.answers are untouched when the test begins.
  std::unique_ptr<ConverterWindow> loaded(ScriptedDialogs& dialogs) { return window(dialogs, {kSample}); }

  // The first pixel of the strip with this colour, below row `fromRow`.
  static QPoint find(const lk::GlyphStrip& strip, lk::Rgb colour, int fromRow = 0) {
    // Goes row by row from the top, left to right, and includes row fromRow itself: with 1 just
    // the top row is left out. No match gives (-1, -1), which callers rule out by checking that x
    // is not negative.
    for (int y = fromRow; y < strip.height(); ++y)
      for (int x = 0; x < strip.width(); ++x)
        if (strip.colour(x, y) == colour) return QPoint(x, y);
    return QPoint(-1, -1);
  }

  // The viewport of the strip area shows the strip at the scroll position.
  static void checkViewShowsStrip(ConverterWindow& w) {
    // A failed check here returns from this helper alone: the failure is recorded, but the calling
    // test runs on. The strip must be wider than the viewport, or there is nothing to scroll.
    QScrollBar* bar = w.stripArea->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    const lk::GlyphStrip& strip = w.state().strip;
    // Start, middle and end of the range. The bar is left at its end, so callers that save a
    // picture afterwards set it back to 0.
    for (int value : {0, bar->maximum() / 2, bar->maximum()}) {
      bar->setValue(value);
      QWidget* viewport = w.stripArea->viewport();
      QImage shot(viewport->size(), QImage::Format_RGB32);
      viewport->render(&shot);
      // The strip may be lower or higher than the viewport; rows present in just one of them are
      // not compared.
      const int rows = std::min(strip.height(), shot.height());
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < shot.width(); ++x) {
          // Column x of the viewport is column x + value of the strip. At the bar's maximum the
          // last viewport column falls on the last strip column, so the lookup stays inside the
          // strip.
          const lk::Rgb c = strip.colour(x + value, y);
          if (shot.pixel(x, y) != qRgb(c.r, c.g, c.b))
            QFAIL(qPrintable(QStringLiteral("scrolled to %1: pixel (%2, %3) differs").arg(value).arg(x).arg(y)));
        }
    }
  }

 private slots:
  // Runs before the other slots; if a check fails here, QtTest runs none of them. The environment
  // is changed before the first window is made, so that no window reads the settings of the user
  // who runs the tests.
  void initTestCase() {
    QVERIFY(tmp_.isValid());
    // What the windows keep between runs goes to this run's own folders.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(file(QStringLiteral("config"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(file(QStringLiteral("state"))));
    sampleBytes_ = readAll(kSample);
    QVERIFY(!sampleBytes_.isEmpty());
    sample_ = layoutOf(sampleBytes_);
    // One glyph for each character from 33 to 126, which is why a test finds the glyph of 'A' at
    // index 'A' - 33.
    QCOMPARE(int(sample_.glyphs.size()), 94);
    // Bitmaps written by Pillow: wrong depths, too high, exactly as high as allowed.
    QVERIFY(python(QStringLiteral(R"(
import sys
from PIL import Image
d = sys.argv[1]
grey = [v for i in range(256) for v in (i, i, i)]
Image.new("RGB", (8, 8), (255, 0, 255)).save(d + "/rgb24.bmp")
Image.new("1", (8, 8), 1).save(d + "/mono.bmp")
tall = Image.new("P", (10, 256), 0)
tall.putpalette(grey)
tall.save(d + "/tall256.bmp")
ok = Image.new("P", (10, 255), 0)
ok.putpalette([0, 0, 0, 255, 0, 0] + [0] * 762)
for y in range(255):
    ok.putpixel((4, y), 1)
    ok.putpixel((9, y), 1)
ok.save(d + "/tall255.bmp")
wide = ok.resize((2000, 255))
wide.save(d + "/wide255.bmp")
Image.new("P", (65280, 1), 0).save(d + "/allseparators.bmp")
Image.new("P", (65281, 1), 0).save(d + "/widerthanafont.bmp")
)"),
                   {tmp_.path()}));
    // Text under a bitmap's name. Read as a font its first two bytes are the count and the height:
    // 't' is 116 and 'h' is 104, the figures droppedFiles expects in the caption.
    QFile text(file(QStringLiteral("notabitmap.bmp")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("this is not a bitmap\n");
  }

  // Before any font is open the texts read 255,255,255 while the swatches show fuchsia. They come
  // to agree once a pixel is picked or probed, as probesOverStrip checks.
  void startupState() {
    ScriptedDialogs d;
    auto w = window(d);
    QCOMPARE(w->windowTitle(), QStringLiteral("Letterkiln"));
    QCOMPARE(w->captionLabel->text(), QStringLiteral("no file opened !"));
    QCOMPARE(w->scanColourText->Caption(), QStringLiteral("255,255,255"));
    QCOMPARE(w->probeText->Caption(), QStringLiteral("255,255,255"));
    QCOMPARE(colourOf(w->scanColourSwatch), QColor(255, 0, 255));
    QCOMPARE(colourOf(w->probeSwatch), QColor(255, 0, 255));
    QVERIFY(!w->saveProgressPanel->isVisible());
    QCOMPARE(w->widthList->count(), 0);
    QCOMPARE(w->stripView->size(), QSize(300, 88));
    // The built-in palette is shown.
    const QImage pal = w->paletteView->Picture();
    // The palette's picture has one pixel per entry, so x is the entry's number. The view
    // stretches it to 8 pixels high.
    QCOMPARE(pal.size(), QSize(256, 1));
    QCOMPARE(QColor(pal.pixel(0, 0)), QColor(0, 0, 0));
    QCOMPARE(QColor(pal.pixel(1, 0)), QColor(127, 0, 0));
    QCOMPARE(QColor(pal.pixel(9, 0)), QColor(255, 255, 255));
    QCOMPARE(w->savingLabel->text(), QStringLiteral("saving, pease wait ..."));
    QVERIFY(!d.unexpected);
    QVERIFY(d.messages.isEmpty());
    saveArtifact(w.get(), QStringLiteral("window-startup.png"));
  }

  // The expected places are written as sums of margins and widths, so that a changed part can be
  // traced. The size is first checked as the window opens, then after it is made wider, then after
  // a size beyond its limits is asked for.
  void layoutAndResize() {
    ScriptedDialogs d;
    auto w = window(d);
    // The client area of a 652 x 238 window.
    QCOMPARE(w->size(), QSize(644, 211));
    QCOMPARE(w->minimumSize(), QSize(562, 211));
    QCOMPARE(w->maximumHeight(), 211);
    QCOMPARE(w->toolBar->geometry(), QRect(0, 0, 644, 29));
    QCOMPARE(w->openButton->geometry(), QRect(2, 2, 58, 25));
    // A margin of 2, four buttons of 58 and a gap of 6 put the left edge at 240.
    QCOMPARE(w->fontMakerButton->geometry(), QRect(2 + 4 * 58 + 6, 2, 80, 25));
    QCOMPARE(w->aboutButton->geometry(), QRect(644 - 2 - 58, 2, 58, 25));
    QCOMPARE(w->paletteLabel->pos(), QPoint(323, 2));
    QCOMPARE(w->paletteView->geometry(), QRect(323, 18, 256, 8));
    QCOMPARE(w->captionLabel->geometry(), QRect(0, 29, 644, 13));
    // The column starts at 554 and is 169 high, which leaves 554 x 169 for the strip area beside
    // it. The rows inside the column are given in the column's own coordinates, so the probe row
    // at its foot is at 156.
    QCOMPARE(w->rightColumn->geometry(), QRect(644 - 90, 42, 90, 211 - 42));
    QCOMPARE(w->scanButton->geometry(), QRect(0, 14, 90, 17));
    QCOMPARE(w->scanColourText->geometry(), QRect(0, 0, 70, 13));
    QCOMPARE(w->probeRow->geometry(), QRect(0, 169 - 13, 90, 13));
    QCOMPARE(w->stripArea->geometry(), QRect(0, 42, 644 - 90, 211 - 42));

    // Wider: the strip area grows, the about button and the right column move.
    w->resize(800, 211);
    // The children are moved by a layout pass that may come later than resize, so this waits. Once
    // the first place is right, the others can be compared at once.
    QTRY_COMPARE(w->rightColumn->geometry(), QRect(800 - 90, 42, 90, 211 - 42));
    QCOMPARE(w->aboutButton->x(), 800 - 2 - 58);
    QCOMPARE(w->openButton->x(), 2);
    QCOMPARE(w->stripArea->width(), 800 - 90);
    // The height cannot change, nor the width go below the minimum.
    w->resize(400, 300);
    // 400 is raised to the minimum of 562 and 300 is cut to the fixed height of 211.
    QTRY_COMPARE(w->size(), QSize(562, 211));

    // The progress panel takes the bottom of the window when shown.
    w->saveProgressPanel->show();
    // The panel takes its 20 pixels at 191, over the window's full width. The bar starts where the
    // label ends, at 132, and stops 2 short of the edge, which makes it 428 wide.
    QTRY_COMPARE(w->saveProgressPanel->geometry(), QRect(0, 211 - 20, 562, 20));
    QCOMPARE(w->savingLabel->geometry(), QRect(2, 2, 130, 16));
    QCOMPARE(w->saveProgressBar->geometry(), QRect(132, 2, 562 - 2 - 132, 16));
  }

  // The first column is the button's object name, by which the test finds it; the row's title is
  // just for the report. The about button has an empty hint, so it is the one row that expects
  // hints to be off.
  void toolbarButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QSize>("glyph");
    QTest::newRow("open") << "btn_open"
                          << "open"
                          << "open font" << QSize(16, 13);
    QTest::newRow("save") << "btn_save"
                          << "save"
                          << "save font" << QSize(15, 15);
    QTest::newRow("import") << "btn_import"
                            << "import"
                            << "open bitmap" << QSize(16, 13);
    QTest::newRow("export") << "btn_export"
                            << "export"
                            << "save bitmap" << QSize(15, 15);
    QTest::newRow("font maker") << "btn_fontmaker"
                                << "font maker"
                                << "Font maker" << QSize(20, 16);
    QTest::newRow("about") << "btn_about"
                           << "about"
                           << "" << QSize(16, 16);
  }

  void toolbarButtons() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QSize, glyph);
    ScriptedDialogs d;
    auto w = window(d);
    // Looked up by object name, and null if that name is not there, so it is checked before use.
    auto* b = w->findChild<AlignedToolButton*>(name);
    QVERIFY(b);
    QCOMPARE(b->Caption(), caption);
    QCOMPARE(b->Hint(), hint);
    // Whether a hint is shown follows from its text: no text, no hint.
    QCOMPARE(b->ShowHint(), !hint.isEmpty());
    QVERIFY(b->Flat());
    QCOMPARE(b->height(), 25);
    QCOMPARE(b->Glyph().size(), glyph);
    // On fuchsia: both bottom corners are the background.
    QCOMPARE(QColor(b->Glyph().pixel(0, glyph.height() - 1)), QColor(255, 0, 255));
    QCOMPARE(QColor(b->Glyph().pixel(glyph.width() - 1, glyph.height() - 1)), QColor(255, 0, 255));
  }

  // Just the first argument counts: when it names no file, a font given after it is not tried. A
  // folder is treated like a file that does not exist, and neither brings up a message.
  void commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("caption");
    QTest::newRow("a font") << QStringList{kSample} << "images : 94 height : 16 pixels";
    QTest::newRow("only the first argument")
        << QStringList{kSample, QStringLiteral("/nonexistent")} << "images : 94 height : 16 pixels";
    QTest::newRow("missing file") << QStringList{QStringLiteral("/nonexistent/font.fon"), kSample}
                                  << "no file opened !";
    QTest::newRow("a folder") << QStringList{QDir::tempPath()} << "no file opened !";
    QTest::newRow("no argument") << QStringList{} << "no file opened !";
  }

  void commandLine() {
    QFETCH(QStringList, args);
    QFETCH(QString, caption);
    ScriptedDialogs d;
    // The arguments have been dealt with by the time the helper returns, so the caption can be
    // read without waiting.
    auto w = window(d, args);
    QCOMPARE(w->captionLabel->text(), caption);
    QVERIFY(d.messages.isEmpty());
    QVERIFY(d.asked.isEmpty());
  }

  void openFromButton() {
    ScriptedDialogs d;
    auto w = window(d);
    // An empty answer stands for the cancel button, and the caption must stay as it was.
    d.answers = {QString()};  // cancelled
    click(w->openButton);
    QCOMPARE(w->captionLabel->text(), QStringLiteral("no file opened !"));

    d.answers = {kSample};
    click(w->openButton);
    // Both questions are recorded, the cancelled one too.
    QCOMPARE(d.asked, (QStringList{"open *.fon|*.fon", "open *.fon|*.fon"}));
    QCOMPARE(w->captionLabel->text(), QStringLiteral("images : 94 height : 16 pixels"));
    QCOMPARE(items(w->widthList), widthsOf(sample_));
    int width = 0;
    // Each glyph takes its width plus one separator column, also the last, so the strip is 94
    // columns wider than the sum of the widths.
    for (const lk::GlyphRecord& g : sample_.glyphs) width += g.width + 1;
    QCOMPARE(w->stripView->size(), QSize(width, 16));
    const QImage pal = w->paletteView->Picture();
    for (int i = 0; i < 256; ++i) QCOMPARE(QColor(pal.pixel(i, 0)), qcolour(sample_.palette[i]));
    checkViewShowsStrip(*w);
    QVERIFY(d.messages.isEmpty());
    w->stripArea->horizontalScrollBar()->setValue(0);
    saveArtifact(w.get(), QStringLiteral("window-loaded.png"));
  }

  // The flag tells the two roads apart: an import leaves an indexed strip, an opened font a
  // true-colour one. An import alone gives widths but leaves the caption as it was, so the bitmap
  // rows still expect no file opened.
  void droppedFiles_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("widths");
    QTest::addColumn<bool>("imported");
    QTest::newRow("several files: the first") << QStringList{QStringLiteral("sample.fon"), QStringLiteral("two.dat")}
                                              << "images : 94 height : 16 pixels" << 94 << false;
    QTest::newRow("not a .fon file") << QStringList{QStringLiteral("two.dat"), QStringLiteral("sample.fon")}
                                     << "images : 2 height : 3 pixels" << 2 << false;
    // A dropped picture is imported, as the import button does.
    QTest::newRow("a bitmap") << QStringList{QStringLiteral("tall255.bmp")} << "no file opened !" << 2 << true;
    QTest::newRow("a bitmap in capitals") << QStringList{QStringLiteral("TALL.BMP")} << "no file opened !" << 2 << true;
    // By its name a bitmap, by its content not: opened as a font.
    QTest::newRow("text named .bmp") << QStringList{QStringLiteral("notabitmap.bmp")}
                                     << "images : 116 height : 104 pixels" << 1 << false;
  }

  void droppedFiles() {
    QFETCH(QStringList, names);
    QFETCH(QString, caption);
    QFETCH(int, widths);
    QFETCH(bool, imported);
    // QFile::copy does not overwrite, and this slot runs once per data row, so the copies of the
    // row before are removed first.
    QFile::remove(file(QStringLiteral("sample.fon")));
    QVERIFY(QFile::copy(kSample, file(QStringLiteral("sample.fon"))));
    QFile::remove(file(QStringLiteral("TALL.BMP")));
    QVERIFY(QFile::copy(file(QStringLiteral("tall255.bmp")), file(QStringLiteral("TALL.BMP"))));
    // Two glyphs 1 and 2 wide, 3 high, then a palette.
    QFile two(file(QStringLiteral("two.dat")));
    QVERIFY(two.open(QIODevice::WriteOnly));
    // Two glyphs, 3 high: width 1 with pixels 1, 2, 3, then width 2 with six pixels of 5, then 256
    // colours of 3 bytes each. The length is given so that just the seven bytes written out are
    // taken.
    two.write(QByteArray("\x02\x03\x01\x01\x02\x03\x02", 7) + QByteArray(6, '\x05') + QByteArray(768, '\x40'));
    // Closed here so that the bytes are on disk before the window reads them.
    two.close();

    ScriptedDialogs d;
    auto w = window(d);
    dropFiles(*w, names);
    QCOMPARE(w->captionLabel->text(), caption);
    QCOMPARE(w->widthList->count(), widths);
    QCOMPARE(w->state().strip.isIndexed(), imported);
    QVERIFY(d.messages.isEmpty());
  }

  // A dropped FIFO is neither read to see whether it is a picture nor opened:
  // either would wait for a writer and hang the window.
  void aDroppedFifoIsRefused_data() {
    // The three endings lead to different roads in the drop, by opening as a font or by looking
    // for a picture first; the refusal must be the same on each.
    QTest::addColumn<QString>("name");
    QTest::newRow("named as a font") << "pipe.fon";
    QTest::newRow("named as a bitmap") << "pipe.bmp";
    QTest::newRow("named as a PNG") << "pipe.png";
  }

  void aDroppedFifoIsRefused() {
    QFETCH(QString, name);
    const QString path = file(name);
    QFile::remove(path);
    // Nothing ever writes to this pipe, so a blocking open for reading would not return. That
    // makes a wrong road show as a test that hangs.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    ScriptedDialogs d;
    auto w = loaded(d);
    // The refusal comes through the exception reporter, and the font that was open before must
    // still be there afterwards.
    QCOMPARE(reported([&] { dropFiles(*w, {name}); }), "Cannot open file " + path);
    QCOMPARE(items(w->widthList), widthsOf(sample_));
    QCOMPARE(w->captionLabel->text(), QStringLiteral("images : 94 height : 16 pixels"));
    QFile::remove(path);
  }

  // At the smallest width the palette strip reaches under the about button,
  // which stays whole on top of it.
  void aboutButtonStaysWholeAtTheSmallestWidth() {
    ScriptedDialogs d;
    auto w = loaded(d);
    // At 562 the button starts at 502, while the palette strip runs from 323 to 579, so the two
    // overlap.
    w->resize(w->minimumWidth(), w->height());
    // Lets the new size reach the children before their places are compared.
    QCoreApplication::processEvents();
    QVERIFY(w->paletteView->geometry().intersects(w->aboutButton->geometry()));
    const QImage window = w->grab().toImage();
    const QImage button = w->aboutButton->grab().toImage();
    // The button's picture by itself is compared with the same area cut from the window's picture;
    // a palette strip painted over it would show as a difference. Both are brought to one format
    // because the two grabs need not have the same one.
    const QPoint at = w->aboutButton->mapTo(w.get(), QPoint(0, 0));
    QCOMPARE(window.copy(QRect(at, button.size())).convertToFormat(QImage::Format_RGB32),
             button.convertToFormat(QImage::Format_RGB32));
  }

  // Every column of this strip is a separator: the list shows what the scan
  // keeps, one entry more than a font can hold, and how many more there are.
  // A strip one column wider than any font's is refused from its header.
  void scanOfAHostileStrip() {
    // The widest strip is 65280 columns: 255 glyphs of 255 pixels, each with its separator. The
    // first file has one column more and is refused before anything changes.
    ScriptedDialogs d;
    auto w = window(d);
    d.answers = {file(QStringLiteral("widerthanafont.bmp"))};
    click(w->importButton);
    QCOMPARE(d.messages, QStringList{QString::fromStdString(lk::messages::tooWide(65281))});
    QCOMPARE(w->widthList->count(), 0);
    d.messages.clear();
    d.answers = {file(QStringLiteral("allseparators.bmp"))};
    click(w->importButton);
    // 256 entries and one line for the rest. The strip gives 65280 widths of 0, so the last line
    // stands for 65280 - 256 = 65024.
    QCOMPARE(w->widthList->count(), 257);
    QCOMPARE(w->widthList->item(255)->text(), QStringLiteral("0"));
    QCOMPARE(w->widthList->item(256)->text(), QStringLiteral("... 65024 more"));
    d.answers = {file(QStringLiteral("never.fon"))};
    click(w->saveButton);
    // The messages were cleared before the import, so this also shows that the import itself had
    // nothing to say. The save stops without writing the file.
    QCOMPARE(d.messages, QStringList{QString::fromStdString(lk::messages::tooManyGlyphs(65280))});
    QVERIFY(!QFile::exists(file(QStringLiteral("never.fon"))));
  }

  // A drop and key presses already queued when a save starts wait until it has
  // ended: the save lets the window repaint, nothing else.
  void eventsQueuedDuringASaveWaitForIt() {
    // The largest font the format holds: 255 glyphs of 255 x 255, which is 16581375 bytes of
    // pixels. A save of this size lasts long enough to repaint on the way.
    lk::FonWriter out(lk::FontHeader{255, 255}, std::size_t(255) * 255 * 255);
    for (int k = 0; k < 255; ++k) {
      std::uint8_t* pixels = out.addGlyph(255);
      // Values from 0 to 169, in a pattern shifted by one from glyph to glyph, so that pixels
      // written in the wrong place make the files differ.
      for (int i = 0; i < 255 * 255; ++i) pixels[i] = std::uint8_t((i * 7 + k) % 170);
    }
    const std::vector<std::uint8_t> bytes = std::move(out).finish(lk::testing::greys());
    const QByteArray maximal(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    // One glyph, 1 x 1: the file that is dropped. Its caption cannot be mistaken for that of the
    // large font.
    const QString one = writeFile(QStringLiteral("one.fon"), QByteArray("\x01\x01\x01\x07", 4) + QByteArray(768, 'x'));
    ScriptedDialogs d;
    auto w = window(d, {writeFile(QStringLiteral("maximal.fon"), maximal)});
    QCOMPARE(w->state().strip.width(), 65280);

    // On the heap because the posted events keep the pointer until they are delivered. It may be
    // deleted only after the drop has been handled, hence the wait for the caption before the
    // delete at the end.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(one)});
    const QPoint at = w->stripArea->geometry().center();
    // postEvent takes over the events and merely queues them. They are waiting when the click
    // below starts the save, which is the state this test is about.
    QCoreApplication::postEvent(w.get(), new QDragEnterEvent(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w.get(),
                                new QDropEvent(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier));
    for (int i = 0; i < 100; ++i)
      QCoreApplication::postEvent(w->scanButton, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    d.answers = {file(QStringLiteral("maximal-saved.fon"))};
    click(w->saveButton);
    // Compared with QVERIFY because the file has over 16 million bytes. It must be the large font,
    // untouched by the queued drop and key presses.
    QVERIFY(readAll(file(QStringLiteral("maximal-saved.fon"))) == maximal);
    // The save has returned and the drop has still not been taken: the strip is the large font's.
    QCOMPARE(w->state().strip.width(), 65280);
    QTRY_COMPARE(w->captionLabel->text(), QStringLiteral("images : 1 height : 1 pixels"));  // the drop, afterwards
    delete mime;
  }

  // While an operation shows a message, no other operation starts.
  void noOperationStartsInsideAnother() {
    ScriptedDialogs d;
    auto w = loaded(d);
    int tried = 0;
    // Called while a message box is up. The counter lets the attempts run once, so that a message
    // brought up by one of them could not start the round again.
    d.whileMessageShows = [&](const QString&) {
      if (tried++) return;
      w->openClicked();
      w->saveClicked();
      w->exportClicked();
      w->importClicked();
      w->filesDropped({kSample});
      w->stripPressed(0, 0);
    };
    d.answers = {file(QStringLiteral("rgb24.bmp"))};
    // The 24-bit bitmap is refused with a message, and that message is the moment at which the
    // other operations are tried.
    click(w->importButton);  // "what kind of joker are you ? ..."
    QCOMPARE(d.messages.size(), 1);
    // One question and one message, both from the import itself. Had the press on the strip been
    // taken, the text would show that pixel's colour instead of its starting value.
    QCOMPARE(d.asked, QStringList{QStringLiteral("open *.bmp|*.bmp|*.png|*.png")});
    QCOMPARE(w->scanColourText->Caption(), QStringLiteral("255,255,255"));
    QVERIFY(!w->state().strip.isIndexed());
    // Afterwards the window works as before.
    d.answers = {file(QStringLiteral("tall255.bmp"))};
    click(w->importButton);
    QVERIFY(w->state().strip.isIndexed());
  }

  // The import into the font's palette: from the import button's context menu;
  // a bitmap of the sample's palette reversed comes back as the sample.
  void importIntoTheFontsPalette() {
    ScriptedDialogs d;
    auto w = loaded(d);
    const QString strip = file(QStringLiteral("palette-strip.bmp")), reversed = file(QStringLiteral("reversed.bmp"));
    d.answers = {strip};
    click(w->exportButton);
    // Going through RGB makes the file's own palette, whose order need not be the font's. The
    // indices in the file then mean nothing to the font, and the import has to go by colour.
    QVERIFY(python(QStringLiteral(R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
p = im.quantize(colors=256, method=Image.Quantize.MAXCOVERAGE, dither=Image.Dither.NONE)
p.save(sys.argv[2])
)"),
                   {strip, reversed}));
    QMenu* menu = nullptr;
    // Set before the signal is sent, because the menu runs its own event loop and the handler does
    // not return until it closes. The shot fires inside that loop, picks the first entry and
    // closes the menu.
    QTimer::singleShot(0, [&] {
      menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu) menu->actions().first()->trigger(), menu->close();
    });
    d.answers = {reversed};
    emit w->importButton->customContextMenuRequested(QPoint(5, 5));
    // Tells that a menu was open when the shot fired. The menu is closed by now, so the pointer is
    // tested and not used.
    QVERIFY(menu);
    QCOMPARE(d.asked.last(), QStringLiteral("open *.bmp|*.bmp|*.png|*.png"));
    QVERIFY(d.messages.isEmpty());
    QVERIFY(w->state().strip.isIndexed());
    // The strip takes the font's palette and not the one in the file; that is what lets the save
    // below give the sample's bytes again.
    QCOMPARE(w->state().strip.palette(), sample_.palette);
    QCOMPARE(items(w->widthList), widthsOf(sample_));
    d.answers = {file(QStringLiteral("palette-saved.fon"))};
    click(w->saveButton);
    QCOMPARE(readAll(file(QStringLiteral("palette-saved.fon"))), sampleBytes_);
  }

  // The export's second type writes a palette PNG with the BMP's indices; a
  // dropped PNG is imported; the palette strip saves its colours for paint
  // programs.
  void pngAndPaletteFiles() {
    ScriptedDialogs d;
    auto w = loaded(d);
    // The names have no extension: entry 0 adds .bmp and entry 1 adds .png, and the files are then
    // read back under those names.
    d.answers = {file(QStringLiteral("as-bmp")), file(QStringLiteral("as-png"))};
    d.chosenEntries = {0, 1};
    click(w->exportButton);
    click(w->exportButton);
    QCOMPARE(d.asked, (QStringList{"save *.bmp|*.bmp|*.png|*.png", "save *.bmp|*.bmp|*.png|*.png"}));
    const QImage bmp(file(QStringLiteral("as-bmp.bmp"))), png(file(QStringLiteral("as-png.png")));
    QCOMPARE(png.format(), QImage::Format_Indexed8);
    QCOMPARE(png.colorTable(), bmp.colorTable());
    QCOMPARE(png.size(), bmp.size());
    // Compares as many bytes as there are pixels in a row. The rest of a scan line is padding and
    // may differ between the two images.
    for (int y = 0; y < png.height(); ++y)
      QVERIFY(std::memcmp(png.constScanLine(y), bmp.constScanLine(y), std::size_t(png.width())) == 0);

    dropFiles(*w, {QStringLiteral("as-png.png")});
    QVERIFY(w->state().strip.isIndexed());
    QCOMPARE(items(w->widthList), widthsOf(sample_));

    QMenu* menu = nullptr;
    // As in the import into the font's palette: the shot has to be waiting before the menu's event
    // loop starts. The answer and the chosen type may still be set after it, since it cannot fire
    // before then.
    QTimer::singleShot(0, [&] {
      menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu) menu->actions().first()->trigger(), menu->close();
    });
    d.answers = {file(QStringLiteral("colours"))};
    d.chosenEntries = {2};
    emit w->paletteView->customContextMenuRequested(QPoint(5, 5));
    QVERIFY(menu);
    QCOMPARE(d.asked.last(), QStringLiteral("save *.gpl|*.gpl|*.pal|*.pal|*.act|*.act"));
    const QByteArray act = readAll(file(QStringLiteral("colours.act")));
    QCOMPARE(act.size(), 768);
    // The file is 256 times red, green, blue and nothing else, so entry i starts at byte 3 * i.
    // The casts are needed because QByteArray holds char, which may be signed.
    for (int i = 0; i < 256; ++i)
      QCOMPARE((lk::Rgb{std::uint8_t(act[3 * i]), std::uint8_t(act[3 * i + 1]), std::uint8_t(act[3 * i + 2])}),
               sample_.palette[i]);
    QVERIFY(d.messages.isEmpty());
  }

  // The strip area scrolls sideways only, by the wheel too, whatever the strip's height.
  void wheelScrollsSideways() {
    ScriptedDialogs d;
    auto w = window(d);
    d.answers = {file(QStringLiteral("wide255.bmp"))};
    click(w->importButton);
    // The strip is higher than the strip area, 255 against 169, so a vertical range would be there
    // if the area did not suppress it.
    QCOMPARE(w->stripView->size(), QSize(2000, 255));
    QScrollBar* across = w->stripArea->horizontalScrollBar();
    QScrollBar* down = w->stripArea->verticalScrollBar();
    QWidget* viewport = w->stripArea->viewport();
    const QPointF at = viewport->rect().center();
    // Two steps forward come first because a step back from 0 could not move. The last delta is
    // sideways and must act like the vertical ones.
    for (const QPoint delta : {QPoint(0, -120), QPoint(0, -120), QPoint(0, 120), QPoint(-120, 0)}) {
      const int before = across->value();
      QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                        false);
      QApplication::sendEvent(viewport, &wheel);
      QCOMPARE(down->value(), 0);
      // A negative delta has to raise the value and a positive one to lower it; either way moved
      // is positive when the direction is right.
      const int moved = delta.x() + delta.y() < 0 ? across->value() - before : before - across->value();
      QVERIFY2(moved > 0, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(across->value())));
    }
    // Setting the bar directly does nothing either, so no road is left by which the strip moves up
    // or down.
    down->setValue(100);
    QCOMPARE(down->value(), 0);
  }

  // The empty view is 300 x 88, so (10, 10) lies on the widget although there is no strip below
  // it.
  void probesBeforeLoad() {
    ScriptedDialogs d;
    auto w = window(d);
    // No pixel under the pointer: nothing is picked or shown.
    moveOver(w->stripView, QPoint(10, 10));
    QTest::mouseClick(w->stripView, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(w->scanColourText->Caption(), QStringLiteral("255,255,255"));
    QCOMPARE(w->probeText->Caption(), QStringLiteral("255,255,255"));
    QCOMPARE(colourOf(w->scanColourSwatch), QColor(255, 0, 255));
    QCOMPARE(w->state().separator, lk::kFuchsia);
  }

  void probesOverStrip() {
    ScriptedDialogs d;
    auto w = loaded(d);
    const lk::GlyphStrip& strip = w->state().strip;
    const lk::Rgb grey{128, 128, 128};
    const QPoint greyAt = find(strip, grey);
    QVERIFY(greyAt.x() >= 0);
    // The first glyph fills the columns from 0 to its width less one, so the column numbered by
    // its width is the first separator.
    const QPoint separatorAt(sample_.glyphs[0].width, 5);

    // Moving shows the colour under the pointer and picks nothing.
    moveOver(w->stripView, greyAt);
    // The probe's swatch and text follow the pointer; the scan colour and the state's separator
    // change by a press alone.
    QCOMPARE(colourOf(w->probeSwatch), QColor(128, 128, 128));
    QCOMPARE(w->probeText->Caption(), QStringLiteral("128,128,128"));
    QCOMPARE(w->state().separator, lk::kFuchsia);
    QCOMPARE(w->scanColourText->Caption(), QStringLiteral("255,255,255"));

    // Any button picks the separator colour.
    QTest::mouseClick(w->stripView, Qt::RightButton, Qt::ShiftModifier, greyAt);
    QCOMPARE(w->state().separator, grey);
    QCOMPARE(colourOf(w->scanColourSwatch), QColor(128, 128, 128));
    QCOMPARE(w->scanColourText->Caption(), QStringLiteral("128,128,128"));

    // A separator column gives fuchsia back, whatever was shown before.
    QTest::mouseClick(w->stripView, Qt::LeftButton, Qt::NoModifier, separatorAt);
    // In a strip made from a font the separator columns are drawn in fuchsia, so picking one
    // restores the colour a scan needs.
    QCOMPARE(w->state().separator, lk::kFuchsia);
    QCOMPARE(colourOf(w->scanColourSwatch), QColor(255, 0, 255));
    QCOMPARE(w->scanColourText->Caption(), QStringLiteral("255,0,255"));
    moveOver(w->stripView, separatorAt);
    QCOMPARE(w->probeText->Caption(), QStringLiteral("255,0,255"));
  }

  void scanFromButton() {
    ScriptedDialogs d;
    auto w = loaded(d);
    // The colour is still the fuchsia of the freshly loaded strip, so the scan finds the very
    // separators the load has put there.
    click(w->scanButton);
    QCOMPARE(items(w->widthList), widthsOf(sample_));
    QVERIFY(d.messages.isEmpty());

    // White is in the glyphs but not in the blank top row.
    const QPoint whiteAt = find(w->state().strip, lk::Rgb{255, 255, 255}, 1);
    QVERIFY(whiteAt.x() >= 0);
    QTest::mouseClick(w->stripView, Qt::LeftButton, Qt::NoModifier, whiteAt);
    click(w->scanButton);
    // The scan looks for the separator in the top row. White is there in none of the columns, and
    // the old widths are cleared, not kept.
    QCOMPARE(d.messages, QStringList{QStringLiteral("color not found !")});
    QCOMPARE(w->widthList->count(), 0);
  }

  void saveFromButton() {
    ScriptedDialogs d;
    auto w = loaded(d);
    QStringList seen;  // what the gauge's paints saw
    // Sees the gauge being painted while the save runs, and notes for each paint whether the panel
    // was visible and what the label said. After the save the panel is hidden again, so this
    // cannot be observed from outside.
    Watch watch([&](QEvent* e) {
      if (e->type() == QEvent::Paint)
        seen.append(QStringLiteral("%1 %2").arg(w->saveProgressPanel->isVisible()).arg(w->savingLabel->text()));
    });
    w->saveProgressBar->installEventFilter(&watch);
    // The wrong extension is given on purpose: the chosen type's extension replaces it, so
    // saved.fon is written and saved.bmp is not.
    d.answers = {file(QStringLiteral("saved.bmp"))};
    click(w->saveButton);
    w->saveProgressBar->removeEventFilter(&watch);

    QCOMPARE(d.asked, QStringList{QStringLiteral("save *.fon|*.fon")});
    QVERIFY(!seen.isEmpty());
    // The leading 1 is the visible flag, so the very first paint already had the panel and its
    // text in place.
    QCOMPARE(seen.first(), QStringLiteral("1 saving, pease wait ..."));
    QVERIFY(!w->saveProgressPanel->isVisible());
    // The gauge's range is the number of glyphs.
    QCOMPARE(w->saveProgressBar->MaxValue(), 94);
    QVERIFY(!QFile::exists(file(QStringLiteral("saved.bmp"))));
    QCOMPARE(readAll(file(QStringLiteral("saved.fon"))), sampleBytes_);
    QCOMPARE(w->captionLabel->text(), QStringLiteral("images : 94 height : 16 pixels"));
    QVERIFY(d.messages.isEmpty());
  }

  // Every save dialog asks before it replaces a file, about the name written
  // (the type's extension added); a file not there yet is written unasked.
  void savesAskBeforeReplacing_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("reply");  // -1: the box closed, -2: no file there, no question
    const struct {
      const char* road;
      int entry;
      const char* written;
    } roads[] = {{"save", 0, "kept.fon"},
                 {"export", 0, "kept.bmp"},
                 {"export", 1, "kept.png"},
                 {"palette", 0, "kept.gpl"},
                 {"palette", 2, "kept.act"}};
    // Five kinds of file times four replies give 20 rows. A row's name holds the road, the file
    // and the reply, which keeps the two exports and the two palettes apart.
    for (const auto& r : roads)
      for (const auto& [reply, answer] : {std::pair{0, "replace"}, {1, "keep"}, {-1, "close"}, {-2, "new"}})
        QTest::addRow("%s %s %s", r.road, r.written, answer) << r.road << r.entry << r.written << reply;
  }
  void savesAskBeforeReplacing() {
    QFETCH(QString, road);
    QFETCH(int, entry);
    QFETCH(QString, written);
    QFETCH(int, reply);
    // A folder for this row alone, so that the listing at the end shows exactly what the save has
    // left there.
    QTemporaryDir dir;
    const QString target = dir.filePath(written);
    const QByteArray original("an original game font");
    if (reply != -2) {
      QFile f(target);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(original);
    }
    ScriptedDialogs d;
    auto w = loaded(d);
    // Given without extension. The file already there has one, so the question can come up only if
    // the extension is added before the check.
    d.answers = {dir.filePath(QStringLiteral("kept"))};
    d.chosenEntries = {entry};
    // For a file that is not there no reply is scripted, since no question may come.
    if (reply >= -1) d.replies = {reply};
    if (road == QLatin1String("save"))
      click(w->saveButton);
    else if (road == QLatin1String("export"))
      click(w->exportButton);
    else
      w->savePaletteClicked();
    QVERIFY(d.answers.isEmpty());
    QVERIFY(!d.unexpected);
    QCOMPARE(d.questions, reply == -2
                              ? QStringList()
                              : QStringList{written + QStringLiteral(" already exists.\rDo you want to replace it?")});
    // The old bytes survive when the user keeps the file or closes the box. With replace, and with
    // no file there before, the target holds new bytes.
    QCOMPARE(readAll(target) == original, reply == 1 || reply == -1);
    QVERIFY(QFileInfo(target).size() > 0);
    // One file with the expected name: neither a copy without extension nor a leftover of the
    // writing.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QVERIFY(d.messages.isEmpty());
  }

  void saveWithoutWidthData() {
    ScriptedDialogs d;
    auto w = window(d);
    click(w->saveButton);
    QCOMPARE(d.messages, QStringList{kNoWidthData});
    // The refusal comes before the file dialog, so nobody is asked for a name in vain.
    QVERIFY(d.asked.isEmpty());
    // Checks the expected text itself, where a carriage return lost in an edit would be hard to
    // see.
    QCOMPARE(kNoWidthData.count(QLatin1Char('\r')), 8);
  }

  void exportFromButton() {
    ScriptedDialogs d;
    auto w = loaded(d);
    d.answers = {file(QStringLiteral("strip"))};
    click(w->exportButton);
    QCOMPARE(d.asked, QStringList{QStringLiteral("save *.bmp|*.bmp|*.png|*.png")});
    const QImage bmp(file(QStringLiteral("strip.bmp")));
    QCOMPARE(bmp.format(), QImage::Format_Indexed8);
    QCOMPARE(bmp.size(), w->stripView->size());
    for (int i = 0; i < 256; ++i) QCOMPARE(QColor(bmp.color(i)), qcolour(sample_.palette[i]));
    // The first glyph's pixels keep their indices.
    const lk::GlyphRecord g = sample_.glyphs[0];
    // Row y of a glyph starts y times its width after its first pixel; the file has no padding and
    // no separators. The cast to an unsigned byte keeps an index such as 200 from turning
    // negative.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < g.width; ++x)
        QCOMPARE(int(bmp.pixelIndex(x, y)), int(std::uint8_t(sampleBytes_[qsizetype(g.pixels) + y * g.width + x])));
    QVERIFY(d.messages.isEmpty());
  }

  // The open button's context menu holds the fonts last opened or saved, the
  // latest first, each once, at most 8, those since removed left out; a new
  // window (the next run) has the same.
  void recentFonts() {
    // Earlier slots have opened fonts too, and their names are kept in this file; without the
    // removal the list would not start empty.
    QFile::remove(settings::file());
    QDir folder(file(QStringLiteral("recent")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    QStringList fonts;
    for (int k = 0; k < 10; ++k) {
      fonts.append(folder.filePath(QStringLiteral("font%1.fon").arg(k)));
      if (k < 9) QVERIFY(QFile::copy(kSample, fonts.last()));  // the last one is saved
    }
    // Fills the menu and returns its entries, a disabled one in brackets. The pick further down
    // goes by position and relies on the menu having been filled this way just before.
    const auto menu = [](ConverterWindow& w) {
      w.fillRecentMenu();
      QStringList names;
      for (QAction* a : w.recentMenu->actions()) names.append(a->isEnabled() ? a->text() : "(" + a->text() + ")");
      return names;
    };
    ScriptedDialogs d;
    {
      auto w = window(d);
      QCOMPARE(menu(*w), QStringList{QStringLiteral("(no recent fonts)")});
      // Fonts 0 to 8 leave 8 down to 1, since a list of 8 pushes out 0. Opening 3 again moves it
      // to the front, and saving 9 puts that ahead of it and pushes out 1: 9, 3, 8, 7, 6, 5, 4, 2.
      for (int k = 0; k < 9; ++k) w->openFile(fonts[k]);
      w->openFile(fonts[3]);  // again: to the top
      d.answers = {fonts[9]};
      click(w->saveButton);
      QCOMPARE(menu(*w), (QStringList{fonts[9], fonts[3], fonts[8], fonts[7], fonts[6], fonts[5], fonts[4], fonts[2]}));
    }
    // Removed between the two windows, so the second has to leave it out and shows seven names,
    // without filling the gap.
    QVERIFY(QFile::remove(fonts[8]));
    auto w = window(d);
    QCOMPARE(menu(*w), (QStringList{fonts[9], fonts[3], fonts[7], fonts[6], fonts[5], fonts[4], fonts[2]}));
    // A pick opens the font, as the open button does.
    QFile two(fonts[5]);  // two glyphs 1 and 2 wide, 3 high, then a palette
    // Rewritten with other content so that the caption proves which file was opened.
    QVERIFY(two.open(QIODevice::WriteOnly | QIODevice::Truncate));
    two.write(QByteArray("\x02\x03\x01\x01\x02\x03\x02", 7) + QByteArray(6, '\x05') + QByteArray(768, '\x40'));
    two.close();
    // Position 4 in 9, 3, 7, 6, 5, 4, 2 is font 5, the file rewritten above. Opening it moves it
    // to the top.
    w->recentMenu->actions()[4]->trigger();
    QCOMPARE(w->captionLabel->text(), QStringLiteral("images : 2 height : 3 pixels"));
    QCOMPARE(menu(*w).first(), fonts[5]);
    QVERIFY(d.unexpected == false && d.messages.isEmpty());
  }

  // Each file dialog starts in the folder a file of its kind was last chosen
  // in: fonts, pictures and palettes each their own; none before the first.
  void dialogsStartWhereTheUserWas() {
    QFile::remove(settings::file());
    QDir fonts(file(QStringLiteral("fonts"))), pictures(file(QStringLiteral("pictures")));
    QVERIFY(fonts.mkpath(QStringLiteral(".")) && pictures.mkpath(QStringLiteral(".")));
    QFile::remove(fonts.filePath(QStringLiteral("a.fon")));
    QVERIFY(QFile::copy(kSample, fonts.filePath(QStringLiteral("a.fon"))));
    ScriptedDialogs d;
    auto w = window(d);
    // One answer for each of the seven dialogs below, in their order: open, export, save, import,
    // import into the palette and the palette twice. The empty ones are cancelled, which must
    // leave the remembered folder alone.
    d.answers = {fonts.filePath(QStringLiteral("a.fon")),
                 pictures.filePath(QStringLiteral("strip")),
                 QString(),
                 QString(),
                 QString(),
                 tmp_.filePath(QStringLiteral("colours")),
                 QString()};
    click(w->openButton);
    click(w->exportButton);
    click(w->saveButton);
    click(w->importButton);
    w->importIntoPaletteClicked();
    w->savePaletteClicked();
    w->savePaletteClicked();
    // The first font, picture and palette dialogs have no folder yet. The save then starts where
    // the font was opened, both imports where the strip was exported, and the second palette
    // dialog where the first one saved.
    QCOMPARE(d.startFolders, (QStringList{QString(), QString(), fonts.path(), pictures.path(), pictures.path(),
                                          QString(), tmp_.path()}));
    // The next run's dialogs start there too; a folder since removed is none.
    QVERIFY(QDir(pictures).removeRecursively());
    // The first window is still open, so the folders must have been stored when they were chosen
    // and not when a window closes.
    auto next = window(d);
    d.answers = {QString(), QString()};
    click(next->openButton);
    click(next->importButton);
    // The script is shared by both windows, so the first seven entries belong to the one before.
    // The fonts folder is still there; the pictures folder was removed and gives an empty start.
    QCOMPARE(d.startFolders.mid(7), (QStringList{fonts.path(), QString()}));
  }

  void exportBeforeLoad() {
    ScriptedDialogs d;
    auto w = window(d);
    click(w->exportButton);
    QCOMPARE(d.messages, QStringList{QStringLiteral("there is no font to export yet, open a font first !")});
    QVERIFY(d.asked.isEmpty());
  }

  // Export, edit the bitmap in another program, import, scan, save.
  void editedBitmapRoundTrip() {
    ScriptedDialogs d;
    auto w = loaded(d);
    const QString bmp = file(QStringLiteral("edit.bmp"));
    d.answers = {bmp};
    click(w->exportButton);
    const lk::GlyphRecord g = sample_.glyphs[1];
    // The first glyph's width plus its separator is where the second glyph starts, and one more
    // makes it that glyph's second column.
    const int x = sample_.glyphs[0].width + 1 + 1, y = 7;
    QVERIFY(python(QStringLiteral(R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
assert im.mode in ("P", "L"), im.mode  # a grey ramp palette reads as L
im.load()
im.putpixel((int(sys.argv[2]), int(sys.argv[3])), 200)
im.save(sys.argv[1])
)"),
                   {bmp, QString::number(x), QString::number(y)}));

    d.answers = {bmp};
    click(w->importButton);
    QCOMPARE(d.asked.last(), QStringLiteral("open *.bmp|*.bmp|*.png|*.png"));
    QVERIFY(w->state().strip.isIndexed());
    // A grey ramp has no fuchsia, so the export draws its separators in the entry nearest to it,
    // and the import takes that colour over from the last column.
    const lk::Rgb separator = sample_.palette[lk::nearestEntry(sample_.palette, lk::kFuchsia)];
    QCOMPARE(w->state().separator, separator);
    QCOMPARE(colourOf(w->scanColourSwatch), qcolour(separator));
    QCOMPARE(w->scanColourText->Caption(), QStringLiteral("255,255,255"));  // an import leaves it
    QCOMPARE(items(w->widthList), widthsOf(sample_));
    QCOMPARE(w->captionLabel->text(), QStringLiteral("images : 94 height : 16 pixels"));
    checkViewShowsStrip(*w);
    w->stripArea->horizontalScrollBar()->setValue(0);
    saveArtifact(w.get(), QStringLiteral("window-imported.png"));

    d.answers = {file(QStringLiteral("edited.fon"))};
    click(w->saveButton);
    QByteArray expected = sampleBytes_;
    // The edited pixel in the font file: 7 full rows of the second glyph and then its column 1.
    // The strip's column cannot be used here, as the file has no separators. Every other byte must
    // be the sample's.
    expected[qsizetype(g.pixels) + y * g.width + 1] = char(200);
    QCOMPARE(readAll(file(QStringLiteral("edited.fon"))), expected);
    QVERIFY(d.messages.isEmpty());
  }

  // Returns the full path, so a call can stand where a file name is wanted.
  QString writeFile(const QString& name, const QByteArray& bytes) { return lk::testing::writeAll(file(name), bytes); }

  // Seven solid glyphs, red, green, blue, yellow, cyan, maroon and white, 2 x 3.
  QString sevenSolidGlyphs() {
    QByteArray font{"\x07\x03"};
    QByteArray palette(768, '\0');
    const int colours[7][3] = {{255, 0, 0},   {0, 255, 0}, {0, 0, 255},    {255, 255, 0},
                               {0, 255, 255}, {128, 0, 0}, {255, 255, 255}};
    for (int k = 0; k < 7; ++k) {
      // Each glyph is its width and then 2 x 3 = 6 pixels of one index. Glyph k uses entry k + 1;
      // entry 0 stays black and no glyph uses it.
      font.append(char(2)).append(6, char(k + 1));
      for (int c = 0; c < 3; ++c) palette[3 * (k + 1) + c] = char(colours[k][c]);
    }
    return writeFile(QStringLiteral("solid.fon"), font + palette);
  }

  // Export and import, then save: the font comes back byte for byte.
  void roundTripThroughTheButtons(ConverterWindow& w, ScriptedDialogs& d, const QString& name) {
    // Leaves the saved font as the name with -saved.fon and does not compare it; the callers do.
    // No scan is pressed in between, because the import finds the widths by itself.
    const QString bmp = file(name + QStringLiteral(".bmp")), saved = file(name + QStringLiteral("-saved.fon"));
    d.answers = {bmp};
    click(w.exportButton);
    d.answers = {bmp};
    click(w.importButton);
    d.answers = {saved};
    click(w.saveButton);
    QVERIFY(d.messages.isEmpty());
  }

  // A font opened after an import of another palette shows, exports and saves
  // as in a fresh run.
  void openAfterAnImport() {
    ScriptedDialogs d;
    auto w = loaded(d);
    // The import puts a palette of two colours into the window. If any of it stayed behind, the
    // seven colours below would come out wrong.
    d.answers = {file(QStringLiteral("tall255.bmp"))};  // black and red
    click(w->importButton);
    QVERIFY(w->state().strip.isIndexed());
    const QString solid = sevenSolidGlyphs();
    d.answers = {solid};
    click(w->openButton);
    const QColor expected[7] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, QColor(128, 0, 0), Qt::white};
    for (int k = 0; k < 7; ++k) {
      // A glyph and its separator take 3 columns, so glyph k starts at 3 * k.
      moveOver(w->stripView, QPoint(3 * k, 1));
      QCOMPARE(colourOf(w->probeSwatch), expected[k]);
    }
    d.answers = {file(QStringLiteral("solid-window.bmp"))};
    click(w->exportButton);
    // The command-line program starts without any earlier import, so its export is what a fresh
    // run gives. The window's file must have the same bytes.
    QProcess cli;
    cli.start(QStringLiteral(LK_CLI), {QStringLiteral("export"), solid, file(QStringLiteral("solid-cli.bmp"))});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(readAll(file(QStringLiteral("solid-window.bmp"))), readAll(file(QStringLiteral("solid-cli.bmp"))));
    d.answers = {file(QStringLiteral("solid-saved.fon"))};
    click(w->saveButton);
    QCOMPARE(readAll(file(QStringLiteral("solid-saved.fon"))), readAll(solid));
    QVERIFY(d.messages.isEmpty());
  }

  // The sample's palette is a grey ramp whose entry nearest to fuchsia, grey
  // 170, glyphs may use: with it in the top row of "A" the road must not split "A".
  void separatorGreyInTheTopRow() {
    QByteArray font = sampleBytes_;
    const lk::GlyphRecord a = sample_.glyphs['A' - 33];
    // The first two pixels of the top row of 'A'. Grey 170 is nearest because 2 * 85 * 85 + 170 *
    // 170 = 43350 is the least sum of squared differences from 255, 0, 255 that a grey can have.
    font[qsizetype(a.pixels)] = font[qsizetype(a.pixels) + 1] = char(170);
    ScriptedDialogs d;
    auto w = window(d, {writeFile(QStringLiteral("a170.fon"), font)});
    roundTripThroughTheButtons(*w, d, QStringLiteral("a170"));
    QCOMPARE(readAll(file(QStringLiteral("a170-saved.fon"))), font);
    // Still 94 glyphs: two columns wrongly taken for separators would have made it more.
    QCOMPARE(w->widthList->count(), 94);
  }

  // Black at entries 0, 1 and 200: open and save, and the road through a BMP,
  // keep every index.
  void repeatedColoursKeepTheirIndices() {
    QByteArray palette(768, '\0');
    palette[15] = palette[16] = palette[17] = char(255);  // entry 5 white
    // Lengths are given because the data holds zero bytes, at which a plain string would end.
    // After the count and the height come a glyph 3 wide and one 2 wide, both 2 high.
    const QByteArray font = QByteArray("\x02\x02\x03", 3) + QByteArray("\x00\x01\xc8\x05\xc8\x01", 6) +
                            QByteArray("\x02\xc8\x00\x05\x01", 5) + palette;
    ScriptedDialogs d;
    auto w = window(d, {writeFile(QStringLiteral("black.fon"), font)});
    d.answers = {file(QStringLiteral("black-plain.fon"))};
    click(w->saveButton);
    // Indices 0, 1 and 200 show the same black, so a step that went by colour would bring them
    // back as one index and change these bytes.
    QCOMPARE(readAll(file(QStringLiteral("black-plain.fon"))), font);
    roundTripThroughTheButtons(*w, d, QStringLiteral("black"));
    QCOMPARE(readAll(file(QStringLiteral("black-saved.fon"))), font);
  }

  void importMessages_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("widths");
    const QString joker = QStringLiteral(
        "what kind of joker are you ? did you realy think i won't notice that this is not 8-bit bitmap ?");
    QTest::newRow("24-bit") << "rgb24.bmp" << joker << QStringList{};
    QTest::newRow("1-bit") << "mono.bmp" << joker << QStringList{};
    QTest::newRow("256 high") << "tall256.bmp"
                              << "please note that max height is 255 pixels, and your image is 256 pixels height."
                              << QStringList{};
    // In this bitmap columns 4 and 9 are red from top to bottom, which leaves columns 0 to 3 and 5
    // to 8: two glyphs, each 4 wide.
    QTest::newRow("255 high") << "tall255.bmp"
                              << "" << QStringList{"4", "4"};
  }

  void importMessages() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QStringList, widths);
    ScriptedDialogs d;
    auto w = loaded(d);
    // The sample is open beforehand, so that a refused import can be seen to leave its widths,
    // colours and separator alone.
    d.answers = {file(name)};
    click(w->importButton);
    QCOMPARE(d.messages, message.isEmpty() ? QStringList{} : QStringList{message});
    if (message.isEmpty()) {
      QCOMPARE(items(w->widthList), widths);
      QCOMPARE(w->stripView->size(), QSize(10, 255));
      QCOMPARE(w->state().separator, (lk::Rgb{255, 0, 0}));
    } else {
      // Nothing has changed.
      QCOMPARE(items(w->widthList), widthsOf(sample_));
      QVERIFY(!w->state().strip.isIndexed());
      QCOMPARE(w->state().separator, lk::kFuchsia);
      QCOMPARE(QColor(w->paletteView->Picture().pixel(200, 0)), qcolour(sample_.palette[200]));
    }
  }

  // An answer with a leading slash is used as it is; any other is taken from the test folder. For
  // the export the error names the file with the extension added.
  void errorsReachReporter_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("error");
    const QString missing = QStringLiteral("/nonexistent/missing");
    QTest::newRow("open a missing font") << "btn_open" << missing + ".fon"
                                         << "Cannot open file " + missing + ".fon";
    QTest::newRow("import a missing bitmap") << "btn_import" << missing + ".bmp"
                                             << "Cannot open file " + missing + ".bmp";
    QTest::newRow("import no bitmap") << "btn_import"
                                      << "notabitmap.bmp"
                                      << "Bitmap image is not valid";
    QTest::newRow("save where no folder is") << "btn_save" << missing + ".fon"
                                             << "Cannot create file " + missing + ".fon";
    QTest::newRow("export where no folder is") << "btn_export" << missing << "Cannot create file " + missing + ".bmp";
  }

  void errorsReachReporter() {
    QFETCH(QString, button);
    QFETCH(QString, answer);
    QFETCH(QString, error);
    ScriptedDialogs d;
    auto w = loaded(d);
    d.answers = {answer.startsWith(QLatin1Char('/')) ? answer : file(answer)};
    const QString text = reported([&] { click(w->findChild<AlignedToolButton*>(button)); });
    QCOMPARE(text, error);
    // Matters for the failing save: the progress panel must not stay on screen when the save ends
    // by an error.
    QVERIFY(!w->saveProgressPanel->isVisible());
    QCOMPARE(items(w->widthList), widthsOf(sample_));
    QCOMPARE(w->captionLabel->text(), QStringLiteral("images : 94 height : 16 pixels"));
  }

  void rawpixelcopyChecks_data() {
    QTest::addColumn<bool>("sourceIndexed");
    QTest::addColumn<bool>("targetIndexed");
    QTest::addColumn<QString>("message");
    QTest::newRow("from true colour") << false << true << "rawpixelcopy from error, not 8 bit image!";
    QTest::newRow("to true colour") << true << false << "rawpixelcopy to error, not 8 bit image!";
    // With both sides wrong the message is about the source, so the source is checked first and
    // there is one message, not two.
    QTest::newRow("both true colour") << false << false << "rawpixelcopy from error, not 8 bit image!";
    QTest::newRow("both 8-bit") << true << true << "";
  }

  void rawpixelcopyChecks() {
    QFETCH(bool, sourceIndexed);
    QFETCH(bool, targetIndexed);
    QFETCH(QString, message);
    ScriptedDialogs d;
    auto w = window(d);
    const lk::Palette pal{};
    const lk::Bitmap source = sourceIndexed ? lk::Bitmap::indexed(2, 2, pal, 7) : lk::Bitmap::rgb(2, 2, lk::kFuchsia);
    lk::Bitmap target = targetIndexed ? lk::Bitmap::indexed(4, 4, pal, 0) : lk::Bitmap::rgb(4, 4, lk::kFuchsia);
    // The window keeps no copy of the core's operation: its refusals come up
    // as message boxes all the same.
    struct : lk::Ui {
      void message(const std::string& text) override { dialogs().message(nullptr, QString::fromStdString(text)); }
    } boxes;
    // Puts the 2 x 2 source at column 1, row 2 of the 4 x 4 target, covering columns 1 and 2 of
    // rows 2 and 3.
    lk::copyPixels(source, target, 1, 2, boxes);
    QCOMPARE(d.messages, message.isEmpty() ? QStringList{} : QStringList{message});
    if (message.isEmpty()) {
      // The first and the last pixel copied are 7, and the pixel just above the first is still 0,
      // so the source landed neither too early nor one row off.
      QCOMPARE(int(target.indexRow(2)[1]), 7);
      QCOMPARE(int(target.indexRow(3)[2]), 7);
      QCOMPARE(int(target.indexRow(1)[1]), 0);
    }
  }

  void aboutBox() {
    ScriptedDialogs d;
    auto w = window(d);
    AboutBox about;
    w->setAbout(&about);
    const QStringList lines = AboutBox::text().split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines[0], QStringLiteral("Letterkiln"));
    QVERIFY2(lines[1].contains(QStringLiteral(" " LETTERKILN_VERSION ",")), qPrintable(lines[1]));
    // From the second line on each line ends in a blank, and the three lines that look empty are a
    // single blank.
    for (int i = 1; i < 15; ++i) QVERIFY2(lines[i].endsWith(QLatin1Char(' ')), qPrintable(lines[i]));
    for (int i : {3, 6, 10}) QCOMPARE(lines[i], QStringLiteral(" "));
    QVERIFY(!AboutBox::text().contains(QLatin1Char('@')));
    QCOMPARE(about.windowTitle(), QStringLiteral("about"));
    QCOMPARE(about.size(), QSize(382, 233));
    QCOMPARE(about.okButton->geometry(), QRect(296, 207, 83, 23));
    QCOMPARE(about.okButton->Caption(), QStringLiteral("OK"));
    QCOMPARE(about.picture->geometry(), QRect(3, 3, 32, 32));
    QCOMPARE(about.textLabel->pos(), QPoint(42, 3));
    saveArtifact(&about, QStringLiteral("about.png"));

    // Opened twice: each time the same box, modal, focus on OK, closed by OK.
    for (int round = 0; round < 2; ++round) {
      bool wasShown = false;
      // The click below returns only when the box is closed, so the checks and the click on OK run
      // from inside the box's event loop. A failed check in here leaves just this function, with
      // the box still open.
      QTimer::singleShot(0, &about, [&] {
        wasShown = about.isVisible() && about.isModal() && QApplication::activeModalWidget() == &about;
        QTRY_VERIFY(about.okButton->hasFocus());
        click(about.okButton);
      });
      // Closes the box after 5 seconds if OK was never reached, so that the run goes on; the
      // result is then Rejected and the check below fails.
      QTimer failsafe;
      QObject::connect(&failsafe, &QTimer::timeout, &about, &QDialog::reject);
      failsafe.start(5000);
      click(w->aboutButton);
      QVERIFY(wasShown);
      QCOMPARE(about.result(), int(QDialog::Accepted));
      QVERIFY(!about.isVisible());
    }
  }

  void fontMakerButtonAndClose() {
    ScriptedDialogs d;
    auto w = window(d);
    // Any widget will do as the font maker: the button is just expected to show what it was given.
    QWidget maker;
    click(w->fontMakerButton);  // none registered yet: nothing happens
    w->setFontMaker(&maker);
    click(w->fontMakerButton);
    QVERIFY(maker.isVisible());
    QSignalSpy closed(w.get(), &ConverterWindow::closed);
    QVERIFY(w->close());
    // Counted, so that closing the window tells its listeners once and not twice.
    QCOMPARE(closed.count(), 1);
  }
};

// Written out because QTEST_MAIN would make a plain Qt application, while the windows here run
// under vcl::Application. It is made before the test object and outlives it.
int main(int argc, char** argv) {
  vcl::Application app(argc, argv);
  app.setTitle(texts::kTitle);  // as the program's start-up does
  TestFonWnd test;
  return QTest::qExec(&test, argc, argv);
}

#include "converterwindow_test.moc"
