// AlignedToolButton: transparent glyph colour, click, hint, alignment.
#include <QDir>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

#include "controls/alignedtoolbutton.h"
#include "controls/vcl.h"
#include "tests/support/qt_support.h"

using namespace vcl;

namespace {

using lk::testing::saveArtifact;

const QRgb kMagenta = qRgb(255, 0, 255), kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0);
// Differs from the three glyph colours, so panel showing through the glyph is not counted as
// glyph.
const QColor kBackground(10, 200, 30);

// 16 x 13 on a background colour, with a 6 x 5 red block and a green
// pixel in the top-left corner.
QImage toolGlyph(QRgb background) {
  QImage g(16, 13, QImage::Format_RGB32);
  g.fill(background);
  for (int y = 4; y < 9; ++y)
    for (int x = 5; x < 11; ++x) g.setPixel(x, y, kRed);
  // Set after the fill, so on magenta the top-left pixel differs from the bottom-left one, and a
  // key taken from the wrong corner would show. On a green background the dot merges into it.
  g.setPixel(0, 0, kGreen);
  return g;
}

int countOf(const QImage& img, QRgb c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) | 0xFF000000) == (c | 0xFF000000);
  return n;
}

// A panel with a known background to look through the glyph at.
struct Panel : QWidget {
  Panel() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
  }
};

}  // namespace

// QtTest runs initTestCase first and calls a slot that has a _data partner once per row of its
// table. The tests build their own widgets, while the pointer position and the tooltip belong to
// the whole application.
class TestAlignedToolButton : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void bottomLeftColourIsTransparent_data();
  void bottomLeftColourIsTransparent();
  void clickRaisesOnClick();
  void hint_data();
  void hint();
  void alignment();
};

void TestAlignedToolButton::initTestCase() {
  QCursor::setPos(QPoint(790, 590));  // nowhere near: the flat look stays flat
}

void TestAlignedToolButton::bottomLeftColourIsTransparent_data() {
  QTest::addColumn<QRgb>("background");
  QTest::addColumn<QString>("caption");
  QTest::newRow("magenta background") << kMagenta << "open";
  QTest::newRow("magenta background, no caption") << kMagenta << "";
  QTest::newRow("bottom-left decides, not magenta") << kGreen << "open";
}

void TestAlignedToolButton::bottomLeftColourIsTransparent() {
  QFETCH(QRgb, background);
  QFETCH(QString, caption);
  Panel panel;
  panel.resize(100, 25);
  auto* b = new AlignedToolButton(&panel);
  b->setGeometry(0, 0, 58, 25);
  b->setFlat(true);
  b->setCaption(caption);
  const QImage glyph = toolGlyph(background);
  b->setGlyph(glyph);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  // The panel is grabbed rather than the button, so its background is drawn under the transparent
  // pixels.
  const QImage shot = panel.grab(b->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
  if (background == kMagenta && caption == QLatin1String("open"))
    saveArtifact(shot, QStringLiteral("alignspeedbutton-glyph.png"));
  // On magenta the glyph has 208 - 30 - 1 = 177 background pixels, and none of them may reach the
  // screen.
  QCOMPARE(countOf(shot, background), 0);
  // Every other glyph pixel is shown as it is.
  QCOMPARE(countOf(shot, kRed), 30);
  // With a green key the dot is transparent as well, so it is counted for the other key only.
  if (background != kGreen) QCOMPARE(countOf(shot, kGreen), 1);
  if (background == kGreen) QCOMPARE(countOf(shot, kMagenta), countOf(glyph, kMagenta));
  // Transparency belongs to the drawing: the stored picture keeps its background colour.
  QCOMPARE(b->Glyph(), glyph);
  QCOMPARE(b->Caption(), caption);
}

void TestAlignedToolButton::clickRaisesOnClick() {
  AlignedToolButton b;
  b.resize(58, 25);
  b.setCaption(QStringLiteral("save"));
  int clicks = 0;
  b.OnClick = [&](QObject* sender) {
    // A failed QCOMPARE leaves only the lambda, so the count stays 0 and the check after the click
    // fails too.
    QCOMPARE(sender, &b);
    ++clicks;
  };
  b.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b));
  QTest::mouseClick(&b, Qt::LeftButton);
  QCOMPARE(clicks, 1);
  QTest::mouseClick(&b, Qt::RightButton);
  QCOMPARE(clicks, 1);
  QCOMPARE(b.focusPolicy(), Qt::NoFocus);
}

void TestAlignedToolButton::hint_data() {
  QTest::addColumn<bool>("parentShowHint");
  QTest::addColumn<bool>("showHint");    // own setting, used unless parentShowHint
  QTest::addColumn<bool>("panelShows");  // the parent's ShowHint
  QTest::addColumn<bool>("shown");
  // In each row the setting that should be ignored is the opposite of the expected result, so
  // reading the wrong one fails.
  QTest::newRow("ShowHint true") << false << true << false << true;
  QTest::newRow("ShowHint false") << false << false << true << false;
  QTest::newRow("from the parent: shows") << true << false << true << true;
  QTest::newRow("from the parent: does not") << true << true << false << false;
}

void TestAlignedToolButton::hint() {
  QFETCH(bool, parentShowHint);
  QFETCH(bool, showHint);
  QFETCH(bool, panelShows);
  QFETCH(bool, shown);
  QWidget panel;
  panel.setProperty("ShowHint", panelShows);
  panel.resize(100, 25);
  auto* b = new AlignedToolButton(&panel);
  b->setGeometry(0, 0, 58, 25);
  b->setHint(QStringLiteral("open font"));
  b->setShowHint(showHint);
  b->setParentShowHint(parentShowHint);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  // The tooltip is shared by the whole application and may hide with a delay; one left from an
  // earlier row would be taken for this row's.
  QToolTip::hideText();
  QTRY_VERIFY(!QToolTip::isVisible());
  // Sent directly, so no hover delay is involved; the event needs the position in both button and
  // screen coordinates.
  QHelpEvent ev(QEvent::ToolTip, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(b, &ev);
  QCOMPARE(QToolTip::isVisible(), shown);
  if (shown) QCOMPARE(QToolTip::text(), QStringLiteral("open font"));
  QToolTip::hideText();
}

void TestAlignedToolButton::alignment() {
  // The converter's toolbar in small: two buttons, a gap, two more, and
  // "about" on the right; one button with no alignment.
  QWidget bar;
  bar.resize(320, 25);
  QStringList names{"open", "save", "", "import", "export"};
  QList<QWidget*> left;
  for (const QString& n : names) {
    QWidget* w;
    if (n.isEmpty()) {
      w = new QWidget(&bar);  // the 3-pixel gap
      w->resize(3, 25);
    } else {
      auto* b = new AlignedToolButton(&bar);
      b->setCaption(n);
      b->setFlat(true);
      b->setGlyph(toolGlyph(kMagenta));
      b->resize(58, 25);
      w = b;
    }
    // The free function is used because the gap is a plain QWidget without a setAlign of its own.
    vcl::setAlign(w, alLeft);
    left << w;
  }
  auto* about = new AlignedToolButton(&bar);
  about->setCaption(QStringLiteral("about"));
  about->resize(58, 25);
  about->setAlign(alRight);
  auto* loose = new AlignedToolButton(&bar);
  loose->setGeometry(250, 2, 20, 20);
  bar.show();
  QVERIFY(QTest::qWaitForWindowExposed(&bar));
  saveArtifact(bar.grab().toImage(), QStringLiteral("alignspeedbutton-toolbar.png"));

  // Running sums of the widths: 58, 116, then the gap's 3 gives 119, and 119 + 58 = 177.
  const QList<int> lefts{0, 58, 116, 119, 177};
  for (int i = 0; i < left.size(); ++i) QCOMPARE(left[i]->x(), lefts[i]);
  QCOMPARE(about->geometry(), QRect(262, 0, 58, 25));
  QCOMPARE(about->Align(), alRight);
  QCOMPARE(loose->Align(), alNone);

  // Widening moves only the right-aligned button, to 500 - 58 = 442. There is no wait, so the
  // alignment has to be done by the time resize returns.
  bar.resize(500, 25);
  for (int i = 0; i < left.size(); ++i) QCOMPARE(left[i]->x(), lefts[i]);
  QCOMPARE(about->geometry(), QRect(442, 0, 58, 25));
  QCOMPARE(loose->geometry(), QRect(250, 2, 20, 20));
}

int main(int argc, char** argv) {
  // The application object has to exist before a test makes a widget.
  vcl::Application app(argc, argv);
  TestAlignedToolButton t;
  return QTest::qExec(&t, argc, argv);
}

#include "alignedtoolbutton_test.moc"
