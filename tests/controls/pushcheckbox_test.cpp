// The push-like check box: its switches, the checked state across them, the
// click and the looks, rendered offscreen and saved for viewing.

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "controls/pushcheckbox.h"
#include "tests/support/qt_support.h"

namespace {

using lk::testing::saveArtifact;

QImage render(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Bounding box of the dark (caption) pixels inside the given area.
QRect inkBox(const QImage& img, const QRect& area, int below = 100) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(img.pixel(x, y)) < below) box |= QRect(x, y, 1, 1);
  return box;
}

// The font maker's two toggles: 21 x 21, "B" bold and "U" underlined, all
// three switches on.
void makeToggle(PushCheckBox& box, const QString& caption) {
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(11);
  f.setBold(caption == "B");
  f.setUnderline(caption == "U");
  box.setFont(f);
  box.setText(caption);
  box.resize(21, 21);
  box.setwordwrap(true);
  box.setbutton(true);
  box.setFlat(true);
}

}  // namespace

class TestPushCheckBox : public QObject {
  Q_OBJECT
 private slots:
  void creationValues() {
    PushCheckBox box;
    QCOMPARE(box.wordwrap(), true);
    QCOMPARE(box.button(), false);
    QCOMPARE(box.Flat(), false);
    QCOMPARE(box.Align(), vcl::alNone);
    QCOMPARE(box.isChecked(), false);
    QCOMPARE(box.rebuildCount(), 0);
  }

  // An ordinary check box wraps its caption onto further lines; without
  // wordwrap it stays on one line.
  void captionWraps_data() {
    QTest::addColumn<bool>("wordwrap");
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<QString>("name");
    QTest::newRow("check box") << true << false << false << "checkbox-wrap";
    QTest::newRow("check box, no wrap") << false << false << false << "checkbox-nowrap";
    QTest::newRow("button") << true << true << false << "checkbox-button-wrap";
    QTest::newRow("button, no wrap") << false << true << false << "checkbox-button-nowrap";
    QTest::newRow("flat button") << true << true << true << "checkbox-flatbutton-wrap";
  }
  void captionWraps() {
    QFETCH(bool, wordwrap);
    QFETCH(bool, button);
    QFETCH(bool, flat);
    QFETCH(QString, name);
    PushCheckBox box("wrap this caption");
    box.resize(90, 48);
    box.setwordwrap(wordwrap);
    box.setbutton(button);
    box.setFlat(flat);
    const QImage img = render(&box);
    saveArtifact(img, name + ".png");
    const int line = box.fontMetrics().height();
    const QRect ink = inkBox(img, img.rect().adjusted(2, 2, -3, -3));
    QVERIFY(!ink.isNull());
    if (wordwrap)
      QVERIFY2(ink.height() > line, "the caption spans two lines");
    else
      QVERIFY2(ink.height() <= line, "the caption stays on one line");
  }

  void everySetterRebuilds_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("wordwrap") << 0;
    QTest::newRow("button") << 1;
    QTest::newRow("Flat") << 2;
  }
  // Also an unchanged value re-applies the look, and the checked state goes
  // through unchanged without a click event.
  void everySetterRebuilds() {
    QFETCH(int, which);
    PushCheckBox box("x");
    box.setChecked(true);
    int clicks = 0;
    box.OnClick = [&](QObject*) { ++clicks; };
    const auto set = [&](bool v) {
      if (which == 0) box.setwordwrap(v);
      if (which == 1) box.setbutton(v);
      if (which == 2) box.setFlat(v);
    };
    const bool current = which == 0;  // wordwrap starts true, the others false
    set(current);
    QCOMPARE(box.rebuildCount(), 1);
    set(!current);
    set(current);
    QCOMPARE(box.rebuildCount(), 3);
    QVERIFY(box.isChecked());
    QCOMPARE(clicks, 0);
  }

  void checkedStateKeptAcrossSwitches() {
    PushCheckBox box("B");
    box.resize(21, 21);
    box.setChecked(true);
    box.setbutton(true);
    box.setbutton(false);
    box.setbutton(true);
    box.setFlat(true);
    box.setwordwrap(false);
    box.setwordwrap(true);
    QVERIFY(box.isChecked());
    box.setChecked(false);
    box.setbutton(false);
    box.setbutton(true);
    QVERIFY(!box.isChecked());
  }

  void clickToggles_data() {
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("3D button, middle") << true << false << QPoint(10, 10);
    QTest::newRow("flat button, middle") << true << true << QPoint(10, 10);
    QTest::newRow("flat button, corner") << true << true << QPoint(19, 19);
    // the whole control takes the click, as the native one does
    QTest::newRow("check box, far from the caption") << false << false << QPoint(19, 19);
  }
  // The click event runs with the new state in place, the look follows it.
  void clickToggles() {
    QFETCH(bool, button);
    QFETCH(bool, flat);
    QFETCH(QPoint, at);
    PushCheckBox box("B");
    box.resize(21, 21);
    box.setbutton(button);
    box.setFlat(flat);
    const QImage unchecked = render(&box);
    QList<bool> seen;
    box.OnClick = [&](QObject* sender) {
      QCOMPARE(sender, &box);
      seen << box.isChecked();
    };
    QSignalSpy clicked(&box, &QAbstractButton::clicked);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(box.isChecked());
    QCOMPARE(seen, QList<bool>{true});
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toBool(), true);
    QVERIFY(render(&box) != unchecked);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(!box.isChecked());
    QCOMPARE(seen, (QList<bool>{true, false}));
    QCOMPARE(render(&box), unchecked);
  }

  // The state changed from the program runs the click event too, as the
  // font maker relies on (its bold and underline toggles).
  void setCheckedRunsClickEvent() {
    PushCheckBox box;
    QList<bool> seen;
    box.OnClick = [&](QObject*) { seen << box.isChecked(); };
    box.setChecked(true);
    box.setChecked(true);  // no change, no event
    box.setChecked(false);
    QCOMPARE(seen, (QList<bool>{true, false}));
  }

  void keyboardToggles() {
    PushCheckBox box("B");
    box.setbutton(true);
    QTest::keyClick(&box, Qt::Key_Space);
    QVERIFY(box.isChecked());
  }

  // The font maker's "B" and "U": caption centred, pressed while checked.
  void fontMakerToggles_data() {
    QTest::addColumn<QString>("caption");
    QTest::newRow("B") << "B";
    QTest::newRow("U") << "U";
  }
  void fontMakerToggles() {
    QFETCH(QString, caption);
    PushCheckBox box;
    makeToggle(box, caption);
    const QImage up = render(&box);
    box.setChecked(true);
    const QImage down = render(&box);
    saveArtifact(up, "checkbox-" + caption + "-up.png");
    saveArtifact(down, "checkbox-" + caption + "-down.png");

    // a frame all round in both states; pressed, the face inside it changes
    const QRgb frame = up.pixel(0, 10);
    for (const QPoint p : {QPoint(10, 0), QPoint(20, 10), QPoint(10, 20)}) {
      QCOMPARE(up.pixel(p), frame);
      QCOMPARE(down.pixel(p), frame);
    }
    QVERIFY(up.pixel(3, 17) != down.pixel(3, 17));
    QVERIFY(up.pixel(1, 10) != down.pixel(1, 10));  // the shadow inside the frame

    // the caption sits in the middle, one pixel down and right when pressed
    const QRect inner(2, 2, 17, 17);
    const QRect inkUp = inkBox(up, inner);
    const QRect inkDown = inkBox(down, inner);
    QVERIFY(!inkUp.isNull());
    QVERIFY2(qAbs(inkUp.center().x() - 10) <= 1, qPrintable(QString::number(inkUp.center().x())));
    QVERIFY2(qAbs(inkUp.center().y() - 10) <= 1, qPrintable(QString::number(inkUp.center().y())));
    QCOMPARE(inkDown, inkUp.translated(1, 1));
  }

  // The same toggles in 3D (Flat off): drawn by the style as a push button,
  // shown pressed while checked.
  void raisedToggles() {
    PushCheckBox box;
    makeToggle(box, "B");
    box.setFlat(false);
    const QImage up = render(&box);
    box.setChecked(true);
    const QImage down = render(&box);
    saveArtifact(up, "checkbox-B-3d-up.png");
    saveArtifact(down, "checkbox-B-3d-down.png");
    QVERIFY(up != down);
    const QRect inkUp = inkBox(up, QRect(3, 3, 15, 15));
    QVERIFY(!inkUp.isNull());
    QVERIFY(qAbs(inkUp.center().x() - 10) <= 1);
    QVERIFY(qAbs(inkUp.center().y() - 10) <= 1);
  }

  void checkBoxLooks_data() {
    QTest::addColumn<bool>("flat");
    QTest::newRow("3D") << false;
    QTest::newRow("flat") << true;
  }
  void checkBoxLooks() {
    QFETCH(bool, flat);
    PushCheckBox box("check");
    box.resize(80, 17);
    box.setFlat(flat);
    const QImage off = render(&box);
    box.setChecked(true);
    const QImage on = render(&box);
    const QString look = flat ? "flat" : "3d";
    saveArtifact(off, "checkbox-" + look + "-unchecked.png");
    saveArtifact(on, "checkbox-" + look + "-checked.png");
    QVERIFY(off != on);
  }
};

QTEST_MAIN(TestPushCheckBox)
#include "pushcheckbox_test.moc"
