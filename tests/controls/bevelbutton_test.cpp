// BevelButton: its drawing checked pixel by pixel, its input rules as tables.
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QtTest>

#include <functional>

#include "controls/bevelbutton.h"
#include "controls/vcl.h"
#include "fontmaker/fonts.h"
#include "tests/support/qt_support.h"

using namespace vcl;

using Setter = std::function<void(BevelButton&)>;
// Lets a Setter travel through a QVariant, which addColumn and QFETCH need. It has to stand at
// global scope and before the first use of the type in a table.
Q_DECLARE_METATYPE(Setter)

namespace {

using lk::testing::saveArtifact;

// The alpha byte must be set, because framePixel returns 0 for "face shows". Opaque black is
// 0xFF000000 and so still counts as a frame colour.
QRgb rgbOf(TColor c) { return toQColor(c).rgb() | 0xFF000000; }

// Runs the widget's own paint code. The fixed format matters because QCOMPARE on two images also
// compares their formats.
QImage grabbed(BevelButton& b) { return b.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The frame colour expected at (x, y), or 0 where the face shows.
QRgb framePixel(int x, int y, int W, int H, bool flat, bool down, bool noBottomDownBorder, QRgb light, QRgb shadow,
                QRgb border) {
  // A pressed button swaps the two bevel colours, so the light seems to come from below; the rest
  // of the geometry is the same for both states.
  const QRgb tl = down ? shadow : light, br = down ? light : shadow;
  // The order of the tests decides who owns the corners. On an 83 x 23 button the right line takes
  // (82,0), the bottom line starts at x = 1 and takes (82,22), and the left line keeps (0,22).
  if (flat) {
    if (x == W - 1 && y <= H - 2) return br;
    if (y == H - 1 && x >= 1) return br;
    if (x == 0 || (y == 0 && x <= W - 2)) return tl;
    return 0;
  }
  // The outermost ring is one plain colour. The bevel lies on the ring inside it.
  if (x == 0 || y == 0 || x == W - 1 || y == H - 1) return border;
  // The top-left lines stop at W - 3 and H - 3, and the bottom-right ones begin at 2. At 83 x 23
  // this leaves (81,1) and (1,21) to neither, so the face shows there.
  if ((y == 1 && x <= W - 3) || (x == 1 && y <= H - 3)) return tl;
  // Applies to the pressed state only; a raised button has its bottom-right lines whatever this
  // property says.
  if (down && noBottomDownBorder) return 0;
  if ((x == W - 2 && y >= 2) || (y == H - 2 && x >= 2)) return br;
  return 0;
}

// Builds the picture from the button's current properties, without caption, glyph or focus
// outline, so it only suits a blank button without a drawn outline.
QImage expectedFace(const BevelButton& b) {
  const int W = b.width(), H = b.height();
  QImage img(W, H, QImage::Format_RGB32);
  img.fill(toQColor(b.Color()));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (QRgb c = framePixel(x, y, W, H, b.Flat(), b.Down(), b.NoBottomDownBorder(), rgbOf(b.Color_light()),
                              rgbOf(b.Color_shadow()), rgbOf(b.Bordercolor())))
        img.setPixel(x, y, c);
  // Done last, since the face colour has to replace frame pixels already set in the four corners.
  if (b.Roundededges())
    for (QPoint p : {QPoint(0, 0), QPoint(0, H - 1), QPoint(W - 1, 0), QPoint(W - 1, H - 1)})
      img.setPixel(p, rgbOf(b.Color()));
  return img;
}

// Lists the first differing pixel, so a failure says where.
QString firstDifference(const QImage& got, const QImage& want, const QRect& area) {
  // Has to come first: the loops read both images at the same coordinates, and these must exist in
  // both.
  if (got.size() != want.size()) return QStringLiteral("size differs");
  // The bounds are inclusive, as QRect::bottom() is y + height - 1. Alpha is masked off, and an
  // empty area compares nothing and reports no difference.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((got.pixel(x, y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF))
        return QStringLiteral("(%1,%2): got %3, want %4")
            .arg(x)
            .arg(y)
            .arg(got.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
            .arg(want.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
  return QString();
}

const QRgb kMagenta = qRgb(255, 0, 255);

// Where caption and glyph go, and how a disabled glyph greys, are checked
// against pictures of the buttons in tests/controls/reference/ (LK_REFERENCE),
// one a row of captionAndGlyphPositions, named after the row. They were drawn
// by the button itself and each looked at. After a change meant to move or
// recolour them, write them again and look at every one before committing:
//   LK_WRITE_REFERENCES=1 QT_QPA_PLATFORM=offscreen build/bin/test_bevelbutton captionAndGlyphPositions
QString referencePath(const QString& row) {
  // For example "caption, Spacer 0" becomes "caption--spacer-0" and then "caption-spacer-0".
  // Renaming a row therefore asks for another picture, and two names that differ only in case or
  // punctuation would share one.
  QString name = row.toLower();
  for (QChar& c : name)
    if (!c.isLetterOrNumber()) c = QLatin1Char('-');
  while (name.contains(QStringLiteral("--"))) name.replace(QStringLiteral("--"), QStringLiteral("-"));
  // LK_REFERENCE has to be defined as a string literal, because it is joined to the next literal
  // at compile time.
  return QStringLiteral(LK_REFERENCE "/bevelbutton-") + name + QStringLiteral(".png");
}

// 17 x 16 on magenta: a navy block with a red dot, like the font maker's.
QImage sampleGlyph(int width = 17) {
  QImage g(width, 16, QImage::Format_RGB32);
  // The top-left pixel stays magenta, and the button takes its key colour from there (see
  // glyphKeyColour).
  g.fill(kMagenta);
  for (int y = 3; y < 13; ++y)
    for (int x = 3; x < width - 3; ++x) g.setPixel(x, y, qRgb(0, 0, 128));
  // Needs a width of at least 9, or the dot would fall outside the image.
  g.setPixel(8, 8, qRgb(255, 0, 0));
  return g;
}

// A window holding the button and a second control to take focus from it.
struct Stage {
  // Both buttons are children of win and are deleted with it, so the two pointers are valid as
  // long as the Stage lives.
  QWidget win;
  BevelButton* b;
  BevelButton* other;
  Stage() {
    win.resize(240, 120);
    win.move(40, 30);
    b = new BevelButton(&win);
    b->move(20, 20);
    other = new BevelButton(&win);
    other->move(120, 20);
    // Showing is asynchronous, so a test has to call ready() before it relies on focus or
    // activation.
    win.show();
  }
  // Active, with the focus on the other control.
  bool ready() {
    if (!QTest::qWaitForWindowExposed(&win) || !QTest::qWaitForWindowActive(&win)) return false;
    // Starting on the other control means that a later focus on b is a real change. If the focus
    // does not arrive in time the result is false, and callers stop there through QVERIFY.
    other->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([this] { return other->hasFocus(); });
  }
};

// Installed as an event filter, it counts paint events as they are delivered. That tells a setter
// that repaints at once from one that only asks for a repaint.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    // False passes the event on, so the button is still painted.
    return false;
  }
};

void sendKey(QWidget* w, QEvent::Type type, int key, bool autoRepeat = false,
             Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // The text is filled in as a keyboard would send it: Key_A gives "a", Return and Enter give a
  // carriage return. Other keys get no text.
  QString text;
  if (key == Qt::Key_Space) text = QStringLiteral(" ");
  if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
  if (key >= Qt::Key_A && key <= Qt::Key_Z) text = QChar(key - Qt::Key_A + 'a');
  QKeyEvent ev(type, key, mods, text, autoRepeat);
  // Delivered directly to the widget and handled before this returns, whatever widget has the
  // focus.
  QCoreApplication::sendEvent(w, &ev);
}

}  // namespace

// Slots ending in _data fill the table for the slot of the same name, which runs once per row.
// Drawing tests compare the button with a picture computed here, with a picture of its own
// unfocused state or with stored references. Input tests work on a Stage, where a second button
// can hold the focus, and count the events the button raises.
class TestBevelButton : public QObject {
  Q_OBJECT
 public:
  // The order matters: input() treats the range from SpaceClick to KeypadEnter as the keyboard
  // actions and gives the button the focus for them. A new keyboard action belongs inside that
  // range, a mouse action before it.
  enum Action {
    LeftClick,
    LeftDragOut,
    LeftPressOutside,
    RightClick,
    DoubleClick,
    SpaceClick,
    SpaceHeld,
    SpaceWithOtherKeys,
    SpaceReleaseOnly,
    EnterPress,
    EnterRepeat,
    KeypadEnter,
    ClickCall
  };
  // Makes the enum usable as a column type in a test table.
  Q_ENUM(Action)

 private slots:
  // The face the button was designed with, as the program has it: Wine's
  // Tahoma, whose cell is taller than Qt's line height.
  void initTestCase() { QVERIFY(fonts::useTahoma()); }
  void creationValues();
  void frame_data();
  void frame();
  void roundedCorners_data();
  void roundedCorners();
  void focusOutline_data();
  void focusOutline();
  void invertingTwiceRestores();
  void captionAndGlyphPositions_data();
  void captionAndGlyphPositions();
  void glyphKeyColour_data();
  void glyphKeyColour();
  void spacerRules_data();
  void spacerRules();
  void showingAChange_data();
  void showingAChange();
  void input_data();
  void input();
  void spaceDownBetweenPressAndRelease();
  void redrawBeforeOrAfterClick_data();
  void redrawBeforeOrAfterClick();
  void repaintsRunBeforePopup_data();
  void repaintsRunBeforePopup();
  void enterBurstDoesNotRecurse();
  void keyDownHandlerChangesKey_data();
  void keyDownHandlerChangesKey();
  void popupAtLowerLeft();
  void enterExitAndWindowActivation();
  void disabledButtonTakesTabFocusButDrawsNoOutline();
};

void TestBevelButton::creationValues() {
  BevelButton b;
  // Other tests build on this size: the corner points in roundedCorners, the outline in
  // focusOutline and the glyph position in glyphKeyColour are worked out for 83 x 23.
  QCOMPARE(b.size(), QSize(83, 23));
  QCOMPARE(b.Align(), alNone);
  QCOMPARE(b.InflateFocusRect(), 0);
  QCOMPARE(b.NoBottomDownBorder(), true);
  QCOMPARE(b.Spacer(), 0);
  QCOMPARE(b.DrawFocusrect(), false);
  QCOMPARE(b.Down(), false);
  QCOMPARE(b.Checkbox(), false);
  QCOMPARE(b.Caption(), QString());
  QCOMPARE(b.Color(), clBtnFace);
  QCOMPARE(b.Color_light(), rgb(232, 232, 232));
  QCOMPARE(b.Color_shadow(), rgb(140, 140, 140));
  QCOMPARE(b.Bordercolor(), clBlack);
  QCOMPARE(b.ClickPopup(), nullptr);
  QCOMPARE(b.Enabled(), true);
  QCOMPARE(b.Roundededges(), false);
  QCOMPARE(b.Flat(), false);
  QCOMPARE(b.Font().family(), QStringLiteral("Tahoma"));
  QCOMPARE(b.Font().pointSize(), 8);
  QCOMPARE(b.FontColor(), clBlack);
  QVERIFY(b.Glyph().isNull());
  QCOMPARE(b.ShowHint(), true);
  QCOMPARE(b.TabStop(), true);
  // With this attribute Qt does not clear the widget before a paint, so the button has to cover
  // its whole area itself.
  QVERIFY(b.testAttribute(Qt::WA_OpaquePaintEvent));
  QCOMPARE(b.Focused(), false);
  QCOMPARE(b.SpaceHeld(), false);
  // Its own font, not the parent's.
  QWidget parent;
  QFont big(QStringLiteral("Arial"));
  big.setPointSize(20);
  parent.setFont(big);
  BevelButton child(&parent);
  QCOMPARE(child.Font().pointSize(), 8);
}

void TestBevelButton::frame_data() {
  QTest::addColumn<bool>("flat");
  QTest::addColumn<bool>("down");
  QTest::addColumn<bool>("noBottomDownBorder");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<TColor>("border");
  QTest::addColumn<QString>("png");
  const QSize std(83, 23);
  QTest::newRow("3d up") << false << false << true << std << clBlack << "braskbtn-3d-up.png";
  QTest::newRow("3d down") << false << true << true << std << clBlack << "braskbtn-3d-down.png";
  QTest::newRow("3d down with bottom border")
      << false << true << false << std << clBlack << "braskbtn-3d-down-bottomborder.png";
  // The flag is switched off on a raised button, where it must make no difference.
  QTest::newRow("3d up, NoBottomDownBorder false") << false << false << false << std << clBlack << "";
  QTest::newRow("3d coloured border") << false << false << true << std << rgb(0, 0, 200) << "";
  // Small sizes bring the lines close together. At 6 x 5 the two rings leave a middle of only 2 x
  // 1 face pixels.
  QTest::newRow("3d 6x5") << false << false << true << QSize(6, 5) << clBlack << "";
  QTest::newRow("3d down 6x5") << false << true << false << QSize(6, 5) << clBlack << "";
  // All four pixels lie on the outer ring, so the whole button is border colour and no bevel may
  // be drawn over it.
  QTest::newRow("3d 2x2") << false << false << true << QSize(2, 2) << clBlack << "";
  QTest::newRow("flat up") << true << false << true << std << clBlack << "braskbtn-flat-up.png";
  QTest::newRow("flat down") << true << true << true << std << clBlack << "braskbtn-flat-down.png";
  // Both properties are given unusual values, and the expected picture does not depend on either,
  // because the flat branch of framePixel returns before it looks at them.
  QTest::newRow("flat ignores Bordercolor and NoBottomDownBorder")
      << true << true << false << std << rgb(0, 0, 200) << "";
  // One ring only, so a 3 x 2 face remains.
  QTest::newRow("flat 5x4") << true << false << true << QSize(5, 4) << clBlack << "";
}

void TestBevelButton::frame() {
  QFETCH(bool, flat);
  QFETCH(bool, down);
  QFETCH(bool, noBottomDownBorder);
  QFETCH(QSize, size);
  QFETCH(TColor, border);
  QFETCH(QString, png);
  BevelButton b;
  b.resize(size);
  b.setFlat(flat);
  b.setDown(down);
  b.setNoBottomDownBorder(noBottomDownBorder);
  b.setBordercolor(border);
  b.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b));
  const QImage img = grabbed(b);
  saveArtifact(img, png);
  const QString diff = firstDifference(img, expectedFace(b), img.rect());
  QVERIFY2(diff.isEmpty(), qPrintable(diff));
  // The drawing path of the widget and the one for tests agree.
  QCOMPARE(img, b.render());
}

void TestBevelButton::roundedCorners_data() {
  QTest::addColumn<bool>("flat");
  QTest::addColumn<bool>("down");
  QTest::addColumn<QString>("png");
  QTest::newRow("3d up") << false << false << "braskbtn-rounded.png";
  QTest::newRow("3d down") << false << true << "";
  QTest::newRow("flat up") << true << false << "braskbtn-flat-rounded.png";
  QTest::newRow("flat down") << true << true << "";
}

void TestBevelButton::roundedCorners() {
  QFETCH(bool, flat);
  QFETCH(bool, down);
  QFETCH(QString, png);
  BevelButton b;
  b.setFlat(flat);
  b.setDown(down);
  b.setRoundededges(true);
  // No window is needed here, since render() draws the button without showing it.
  const QImage img = b.render();
  saveArtifact(img, png);
  const QRgb face = rgbOf(b.Color());
  // The corners are also checked at fixed points, so this does not depend on expectedFace having
  // painted them correctly. For the default size the last column is 82 and the last row 22.
  for (QPoint p : {QPoint(0, 0), QPoint(0, 22), QPoint(82, 0), QPoint(82, 22)})
    QCOMPARE(img.pixel(p) | 0xFF000000, face);
  const QString diff = firstDifference(img, expectedFace(b), img.rect());
  QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestBevelButton::focusOutline_data() {
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<bool>("drawFocusrect");
  QTest::addColumn<bool>("flat");
  QTest::addColumn<int>("inflate");
  QTest::addColumn<bool>("drawn");
  QTest::addColumn<QString>("png");
  QTest::newRow("3d, focused") << true << true << false << 0 << true << "braskbtn-focus.png";
  QTest::newRow("flat, focused") << true << true << true << 0 << true << "braskbtn-flat-focus.png";
  // The outline starts at 3 - 3 = 0 and ends at 83 - 3 + 3 = 83, which puts it on the border
  // pixels.
  QTest::newRow("inflate 3: on the outer ring") << true << true << false << 3 << true << "braskbtn-focus-inflate3.png";
  // Left and top become 6, right and bottom 77 and 17, both exclusive.
  QTest::newRow("inflate -3: 6 inside") << true << true << false << -3 << true << "";
  // The rectangle runs from -7 to 90 across and from -7 to 30 down, so none of its edges crosses
  // the button and the picture stays as it was.
  QTest::newRow("inflate 10: outside the button") << true << true << false << 10 << true << "";
  // Top becomes 23 and bottom 0, an empty rectangle, so nothing may be inverted.
  QTest::newRow("inflate -20: empty") << true << true << false << -20 << true << "";
  QTest::newRow("DrawFocusrect false") << true << false << false << 0 << false << "";
  QTest::newRow("Enabled false") << false << true << false << 0 << false << "";
}

void TestBevelButton::focusOutline() {
  QFETCH(bool, enabled);
  QFETCH(bool, drawFocusrect);
  QFETCH(bool, flat);
  QFETCH(int, inflate);
  QFETCH(bool, drawn);
  QFETCH(QString, png);
  Stage s;
  QVERIFY(s.ready());
  BevelButton& b = *s.b;
  b.setFlat(flat);
  b.setEnabled(enabled);
  b.setInflateFocusRect(inflate);
  b.setDrawFocusrect(drawFocusrect);
  QCoreApplication::processEvents();
  // The picture without focus is the base for the expected one. Only the outline has to be
  // computed, not the frame again.
  const QImage unfocused = grabbed(b);
  b.setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(b.Focused());
  QImage img = grabbed(b);
  saveArtifact(img, png);

  QImage want = unfocused;
  if (drawn) {
    // Right and bottom are exclusive: without inflation the outline covers x from 3 to 79 and y
    // from 3 to 19.
    const int l = 3 - inflate, t = 3 - inflate, r = 83 - 3 + inflate, bo = 23 - 3 + inflate;
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 83; ++x) {
        const bool onOutline = x >= l && x < r && y >= t && y < bo && (x == l || x == r - 1 || y == t || y == bo - 1);
        // Inverting flips the three colour bytes and leaves alpha alone. The pattern follows the
        // button's own coordinates, not the start of the rectangle: (3,3) has the even sum 6 and
        // is inverted, (4,3) has 7 and is not.
        if (onOutline && (x + y) % 2 == 0) want.setPixel(x, y, want.pixel(x, y) ^ 0xFFFFFF);
      }
  }
  const QString diff = firstDifference(img, want, img.rect());
  QVERIFY2(diff.isEmpty(), qPrintable(diff));
  if (drawn && inflate == 0) {
    // Every other pixel along the edges: the corner, not its neighbours.
    QVERIFY(img.pixel(3, 3) != unfocused.pixel(3, 3));
    QCOMPARE(img.pixel(4, 3), unfocused.pixel(4, 3));
    QCOMPARE(img.pixel(3, 4), unfocused.pixel(3, 4));
    QVERIFY(img.pixel(5, 3) != unfocused.pixel(5, 3));
  }

  // Losing the focus takes the outline away again.
  s.other->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(!b.Focused());
  // Taking the outline away must bring back the very same picture, so no inverted pixel may be
  // left behind.
  QCOMPARE(grabbed(b), unfocused);
}

void TestBevelButton::invertingTwiceRestores() {
  QImage img(20, 10, QImage::Format_RGB32);
  // The red value differs by column and the green one by row, so no two pixels are alike and a
  // misplaced write would show.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) img.setPixel(x, y, qRgb(x * 12, y * 25, (x * y) % 256));
  const QImage original = img;
  // One rectangle inside the image, one reaching past all its edges, one a single pixel wide and
  // one empty. The second must be clipped to the 20 x 10 image.
  for (QRect r : {QRect(3, 3, 14, 4), QRect(-2, -2, 30, 20), QRect(5, 2, 1, 6), QRect(0, 0, 0, 0)}) {
    BevelButton::invertFocusRect(img, r);
    BevelButton::invertFocusRect(img, r);
    QCOMPARE(img, original);
  }
  // A one-pixel-wide rectangle inverts each of its pixels once at most.
  BevelButton::invertFocusRect(img, QRect(4, 2, 1, 6));
  // Left and right edge are the same column here. Inverting it once for each edge would cancel out
  // and leave the even pixels unchanged; y = 2, 4 and 6 must differ, y = 3, 5 and 7 must not.
  for (int y = 2; y < 8; ++y) QCOMPARE(img.pixel(4, y) != original.pixel(4, y), (4 + y) % 2 == 0);
}

void TestBevelButton::captionAndGlyphPositions_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<bool>("glyph");
  QTest::addColumn<bool>("oddlyWider");  // glyph one pixel wider than the caption
  QTest::addColumn<int>("spacer");       // -100: leave as the glyph setter left it
  QTest::addColumn<bool>("down");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QString>("png");
  const QSize std(83, 23);
  QTest::newRow("caption, Spacer 0") << "OK" << false << false << 0 << false << true << std << "braskbtn-caption.png";
  QTest::newRow("caption, Spacer 2") << "scan color : " << false << false << 2 << false << true << QSize(90, 17)
                                     << "braskbtn-scan.png";
  QTest::newRow("caption, down") << "OK" << false << false << 0 << true << true << std << "";
  QTest::newRow("glyph and caption") << "make font!" << true << false << -100 << false << true << QSize(83, 21)
                                     << "braskbtn-glyph-caption.png";
  QTest::newRow("glyph and caption, down")
      << "make font!" << true << false << -100 << true << true << QSize(83, 21) << "";
  // A negative Spacer draws glyph and caption together until they overlap, so the reference also
  // fixes which of them lies on top.
  QTest::newRow("glyph covers caption") << "save..." << true << false << -12 << false << true << QSize(83, 21) << "";
  // Both the single and the double ampersand are to be drawn as typed, without turning into a
  // shortcut underline.
  QTest::newRow("ampersand is a character")
      << "&save && go" << false << false << 0 << false << true << std << "braskbtn-ampersand.png";
  QTest::newRow("wider than the button") << "a caption far wider than the button" << false << false << 0 << false
                                         << true << QSize(40, 23) << "";
  QTest::newRow("disabled caption") << "OK" << false << false << 0 << false << false << std
                                    << "braskbtn-disabled-caption.png";
  QTest::newRow("disabled glyph and caption")
      << "make font!" << true << false << -100 << false << false << QSize(83, 21) << "braskbtn-disabled-glyph.png";
  // With widths that differ by one, the halves used for centring do not come out even, so the
  // picture fixes which way they are rounded.
  QTest::newRow("glyph wider than caption by an odd count")
      << "OK" << true << true << -100 << false << true << std << "";
  QTest::newRow("glyph only") << "" << true << false << -100 << false << true << std << "";
}

void TestBevelButton::captionAndGlyphPositions() {
  QFETCH(QString, caption);
  QFETCH(bool, glyph);
  QFETCH(bool, oddlyWider);
  QFETCH(int, spacer);
  QFETCH(bool, down);
  QFETCH(bool, enabled);
  QFETCH(QSize, size);
  QFETCH(QString, png);
  BevelButton b;
  b.resize(size);
  b.setCaption(caption);
  // Measured in the button's own font, so the difference is exactly one pixel whatever the
  // caption's width turns out to be.
  const int glyphWidth = oddlyWider ? QFontMetrics(b.Font()).horizontalAdvance(caption) + 1 : 17;
  if (glyph) b.setGlyph(sampleGlyph(glyphWidth));
  // Has to follow setGlyph, which sets Spacer to 2 and would overwrite the value of the row. With
  // -100 a row with a glyph is drawn with that 2.
  if (spacer != -100) b.setSpacer(spacer);
  b.setDown(down);
  b.setEnabled(enabled);
  const QImage img = b.render();
  saveArtifact(img, png);

  // The whole button as it was drawn once and looked at (see referencePath).
  const QString reference = referencePath(QString::fromLatin1(QTest::currentDataTag()));
  // In this mode nothing is compared: the row writes its picture and is reported as skipped, not
  // as passed. A picture that cannot be saved fails the row.
  if (qEnvironmentVariableIsSet("LK_WRITE_REFERENCES")) {
    QVERIFY2(img.save(reference), qPrintable(reference));
    QSKIP("reference written");
  }
  // A missing or unreadable file gives a null image, and converting it gives a null image again,
  // so the next check names the absent reference.
  const QImage want = QImage(reference).convertToFormat(QImage::Format_RGB32);
  QVERIFY2(!want.isNull(), qPrintable(QStringLiteral("no reference ") + reference));
  const QString diff = firstDifference(img, want, img.rect());
  QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(reference, diff)));
  if (!caption.isEmpty()) {
    // Something of the caption shows.
    QImage blank = want;
    blank.fill(toQColor(b.Color()));
    // Two pixels are left out on each side because the frame is two rings deep; what differs from
    // the plain face inside must be drawn content.
    QVERIFY(!firstDifference(img, blank, QRect(2, 2, size.width() - 4, size.height() - 4)).isEmpty());
  }
}

void TestBevelButton::glyphKeyColour_data() {
  // 4 x 3 glyph: M magenta, R red, G grey 105, B blue, W near white; F = face.
  QTest::addColumn<QStringList>("glyph");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<QStringList>("shown");
  // The top-left M makes magenta the key. The grey G is there for the disabled row, where it falls
  // together with the key.
  const QStringList magentaKey{"MMRM", "MGBM", "MMMW"};
  QTest::newRow("key colour becomes Color") << magentaKey << true << QStringList{"FFRF", "FGBF", "FFFW"};
  // Grey values here weigh red by 0.30 and blue by 0.11, so magenta gives 76.5 + 28.05 = 104.55,
  // rounded to 105. The real grey 105 of G can then no longer be told from the key and becomes
  // face as well.
  QTest::newRow("disabled: grey, and grey 105 is the key")
      << magentaKey << false << QStringList{"FF7F", "FF2F", "FFFw"};
  // With red in the corner, the three red pixels turn into face and magenta is shown as an
  // ordinary colour.
  QTest::newRow("the key is the top-left pixel, whatever it is")
      << QStringList{"RMRM", "MGBR", "MMMW"} << true << QStringList{"FMFM", "MGBF", "MMMW"};
}

void TestBevelButton::glyphKeyColour() {
  QFETCH(QStringList, glyph);
  QFETCH(bool, enabled);
  QFETCH(QStringList, shown);
  // Not one of the glyph's colours, so a pixel showing the face cannot be mistaken for glyph.
  const TColor face = rgb(30, 60, 90);
  auto colour = [face](QChar c) -> QRgb {
    switch (c.toLatin1()) {
      case 'M': return kMagenta;
      case 'R': return qRgb(255, 0, 0);
      case 'G': return qRgb(105, 105, 105);
      case 'B': return qRgb(0, 0, 255);
      case 'W': return qRgb(250, 250, 250);
      case 'F': return rgbOf(face);
      case '7': return qRgb(77, 77, 77);     // red: 76.5 rounds up
      case '2': return qRgb(28, 28, 28);     // blue: 28.05
      case 'w': return qRgb(250, 250, 250);  // grey of near white
    }
    return 0;
  };
  QImage g(4, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) g.setPixel(x, y, colour(glyph[y][x]));
  BevelButton b;
  b.setColor(face);
  b.setGlyph(g);
  b.setEnabled(enabled);
  const QImage img = b.render();
  // Glyph alone: gx = 83/2 - 4/2 - 2 = 37, gy = 23/2 - 3/2 = 10.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) QCOMPARE(QColor(img.pixel(37 + x, 10 + y)), QColor(colour(shown[y][x])));
  // The glyph covers columns 37 to 40, so the pixels on either side, 36 and 41, must still be
  // face. A glyph that is shifted or stretched fails here.
  QCOMPARE(QColor(img.pixel(36, 10)), QColor(rgbOf(face)));
  QCOMPARE(QColor(img.pixel(41, 12)), QColor(rgbOf(face)));
  QCOMPARE(b.Glyph(), g);  // the picture itself is untouched
  b.setDown(true);
  // Pressing moves the glyph one pixel right and down, to (38, 11). Its last pixel, the near white
  // one, is then at (41, 13).
  QCOMPARE(QColor(b.render().pixel(38 + 3, 11 + 2)), QColor(colour(shown[2][3])));
}

void TestBevelButton::spacerRules_data() {
  QTest::addColumn<Setter>("steps");
  QTest::addColumn<int>("spacer");
  const QImage g = sampleGlyph();
  // Giving the button a picture sets Spacer to 2, even over a value set just before. The picture
  // is captured by copy, because the steps run after this function has returned.
  QTest::newRow("glyph after Spacer 0") << Setter([g](BevelButton& b) {
    b.setSpacer(0);
    b.setGlyph(g);
  }) << 2;
  // A Spacer set after the glyph stands, since the later call wins.
  QTest::newRow("Spacer after glyph") << Setter([g](BevelButton& b) {
    b.setGlyph(g);
    b.setSpacer(5);
  }) << 5;
  // A null picture is no glyph, so Spacer keeps its 5.
  QTest::newRow("empty glyph") << Setter([](BevelButton& b) {
    b.setSpacer(5);
    b.setGlyph(QImage());
  }) << 5;
  // The three colour setters follow one rule, so a table of member pointers makes two rows for
  // each: one with a glyph and one without.
  for (auto [name, set] : std::initializer_list<std::pair<const char*, void (BevelButton::*)(TColor)>>{
           {"Color", &BevelButton::setColor},
           {"Color_light", &BevelButton::setColor_light},
           {"Color_shadow", &BevelButton::setColor_shadow}}) {
    // Changing one of these colours on a button with a glyph puts Spacer back to 2. A caller that
    // wants another distance has to set it after the colours.
    QTest::newRow(qPrintable(QStringLiteral("%1 with a glyph").arg(name))) << Setter([g, set](BevelButton& b) {
      b.setGlyph(g);
      b.setSpacer(5);
      (b.*set)(rgb(1, 2, 3));
    }) << 2;
    // Without a glyph the same call leaves Spacer alone.
    QTest::newRow(qPrintable(QStringLiteral("%1 without a glyph").arg(name))) << Setter([set](BevelButton& b) {
      b.setSpacer(5);
      (b.*set)(rgb(1, 2, 3));
    }) << 5;
  }
  // The border colour is the exception: Spacer stays at 5 although there is a glyph.
  QTest::newRow("Bordercolor with a glyph") << Setter([g](BevelButton& b) {
    b.setGlyph(g);
    b.setSpacer(5);
    b.setBordercolor(clWhite);
  }) << 5;
}

void TestBevelButton::spacerRules() {
  QFETCH(Setter, steps);
  QFETCH(int, spacer);
  BevelButton b;
  steps(b);
  QCOMPARE(b.Spacer(), spacer);
}

void TestBevelButton::showingAChange_data() {
  QTest::addColumn<Setter>("change");
  QTest::addColumn<bool>("atOnce");  // false: only a request for the next paint cycle
  // Every row sets a value other than the one in creationValues, so a setter that ignores an
  // unchanged value still has something to show.
  QTest::newRow("InflateFocusRect") << Setter([](BevelButton& b) { b.setInflateFocusRect(2); }) << false;
  QTest::newRow("NoBottomDownBorder") << Setter([](BevelButton& b) { b.setNoBottomDownBorder(false); }) << false;
  QTest::newRow("Spacer") << Setter([](BevelButton& b) { b.setSpacer(3); }) << false;
  QTest::newRow("Glyph") << Setter([](BevelButton& b) { b.setGlyph(sampleGlyph()); }) << false;
  QTest::newRow("DrawFocusrect") << Setter([](BevelButton& b) { b.setDrawFocusrect(true); }) << true;
  QTest::newRow("Down") << Setter([](BevelButton& b) { b.setDown(true); }) << true;
  QTest::newRow("Checkbox") << Setter([](BevelButton& b) { b.setCheckbox(true); }) << true;
  QTest::newRow("Caption") << Setter([](BevelButton& b) { b.setCaption("x"); }) << true;
  QTest::newRow("Color") << Setter([](BevelButton& b) { b.setColor(clWhite); }) << true;
  QTest::newRow("Color_light") << Setter([](BevelButton& b) { b.setColor_light(clWhite); }) << true;
  QTest::newRow("Color_shadow") << Setter([](BevelButton& b) { b.setColor_shadow(clWhite); }) << true;
  QTest::newRow("Bordercolor") << Setter([](BevelButton& b) { b.setBordercolor(clWhite); }) << true;
  QTest::newRow("Enabled") << Setter([](BevelButton& b) { b.setEnabled(false); }) << true;
  QTest::newRow("Roundededges") << Setter([](BevelButton& b) { b.setRoundededges(true); }) << true;
  QTest::newRow("Flat") << Setter([](BevelButton& b) { b.setFlat(true); }) << true;
}

void TestBevelButton::showingAChange() {
  QFETCH(Setter, change);
  QFETCH(bool, atOnce);
  BevelButton b;
  b.show();
  QVERIFY(QTest::qWaitForWindowExposed(&b));
  // Lets the paints caused by showing the window run out before the counting starts; otherwise
  // they would be taken for the setter's.
  QCoreApplication::processEvents();
  PaintCounter counter;
  b.installEventFilter(&counter);
  counter.paints = 0;
  change(b);
  // No events are processed between the change and this line, so a paint counted here was made
  // inside the setter. One that was only requested is still waiting.
  QCOMPARE(counter.paints > 0, atOnce);
  // Either way the change has to reach the screen in the end.
  QTRY_VERIFY(counter.paints > 0);
}

void TestBevelButton::input_data() {
  QTest::addColumn<Action>("action");
  QTest::addColumn<bool>("checkbox");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<int>("clicks");
  QTest::addColumn<bool>("down");
  QTest::addColumn<int>("keyDowns");
  QTest::addColumn<int>("keyUps");
  QTest::addColumn<int>("mouseDowns");
  QTest::addColumn<int>("mouseUps");
  QTest::addColumn<bool>("focused");
  QTest::addColumn<bool>("popup");

  // A check button counts as clicked even when the pointer is dragged off, a push button does not.
  // Enter clicks without changing Down, while Space switches a check button. While Space is held,
  // the presses of A and Enter raise no OnKeyDown, yet their releases raise OnKeyUp, which makes 3
  // with the release of Space itself.
  struct Row {
    const char* name;
    Action action;
    bool checkbox;
    int clicks;
    bool down;
    int keyDowns, keyUps, mouseDowns, mouseUps;
    bool popup;
  };
  // Enabled outcomes; "focused" is true for all: a mouse press takes the
  // focus, and keys go to the focused button anyway.
  const Row rows[] = {
      {"push, left click", LeftClick, false, 1, false, 0, 0, 1, 1, true},
      {"check, left click", LeftClick, true, 1, true, 0, 0, 1, 1, true},
      {"push, dragged out", LeftDragOut, false, 0, false, 0, 0, 1, 1, true},
      {"check, dragged out", LeftDragOut, true, 1, true, 0, 0, 1, 1, true},
      {"push, pointer gone at press", LeftPressOutside, false, 0, false, 0, 0, 1, 1, true},
      {"check, pointer gone at press", LeftPressOutside, true, 1, false, 0, 0, 1, 1, true},
      {"push, right click", RightClick, false, 0, false, 0, 0, 1, 1, true},
      {"check, right click", RightClick, true, 0, false, 0, 0, 1, 1, true},
      {"push, double click", DoubleClick, false, 2, false, 0, 0, 2, 2, true},
      {"check, double click", DoubleClick, true, 2, false, 0, 0, 2, 2, true},
      {"push, space", SpaceClick, false, 1, false, 1, 1, 0, 0, true},
      {"check, space", SpaceClick, true, 1, true, 1, 1, 0, 0, true},
      {"push, space held", SpaceHeld, false, 1, false, 1, 1, 0, 0, true},
      {"check, space held", SpaceHeld, true, 1, true, 1, 1, 0, 0, true},
      {"push, keys while space held", SpaceWithOtherKeys, false, 2, false, 1, 3, 0, 0, true},
      {"check, keys while space held", SpaceWithOtherKeys, true, 2, true, 1, 3, 0, 0, true},
      {"push, space release only", SpaceReleaseOnly, false, 1, false, 0, 1, 0, 0, true},
      {"check, space release only", SpaceReleaseOnly, true, 1, false, 0, 1, 0, 0, true},
      {"push, enter", EnterPress, false, 1, false, 1, 1, 0, 0, true},
      {"check, enter", EnterPress, true, 1, false, 1, 1, 0, 0, true},
      {"push, enter repeating", EnterRepeat, false, 3, false, 3, 1, 0, 0, true},
      {"check, enter repeating", EnterRepeat, true, 3, false, 3, 1, 0, 0, true},
      {"push, keypad enter", KeypadEnter, false, 1, false, 1, 1, 0, 0, true},
      {"push, Click", ClickCall, false, 1, false, 0, 0, 0, 0, true},
      {"check, Click", ClickCall, true, 1, false, 0, 0, 0, 0, true},
  };
  // A row becomes two tests, one enabled and one disabled. The values must stay in the order of
  // the columns above, since they are matched by position.
  for (const Row& r : rows) {
    const bool mouse = r.mouseDowns > 0;
    QTest::newRow(r.name) << r.action << r.checkbox << true << r.clicks << r.down << r.keyDowns << r.keyUps
                          << r.mouseDowns << r.mouseUps << (r.action != ClickCall) << r.popup;
    // Disabled: no click, no Down, no OnKeyDown, no popup, no focus from the
    // mouse; the other events still come.
    QTest::newRow(qPrintable(QStringLiteral("disabled, ") + r.name))
        << r.action << r.checkbox << false << 0 << false << 0 << r.keyUps << r.mouseDowns << r.mouseUps
        << (!mouse && r.action != ClickCall) << false;
  }
}

void TestBevelButton::input() {
  QFETCH(Action, action);
  QFETCH(bool, checkbox);
  QFETCH(bool, enabled);
  Stage s;
  QVERIFY(s.ready());
  BevelButton& b = *s.b;
  QMenu menu;
  menu.addAction(QStringLiteral("item"));
  b.setClickPopup(&menu);
  b.setCheckbox(checkbox);
  b.setEnabled(enabled);
  int clicks = 0, keyDowns = 0, keyUps = 0, mouseDowns = 0, mouseUps = 0;
  QList<TShiftState> downShifts;
  b.OnClick = [&](QObject* sender) {
    QCOMPARE(sender, &b);
    ++clicks;
  };
  b.OnKeyDown = [&](QObject*, int&, TShiftState) { ++keyDowns; };
  b.OnKeyUp = [&](QObject*, int&, TShiftState) { ++keyUps; };
  b.OnMouseDown = [&](QObject*, Qt::MouseButton, TShiftState shift, int, int) {
    ++mouseDowns;
    downShifts << shift;
  };
  b.OnMouseUp = [&](QObject*, Qt::MouseButton, TShiftState, int, int) { ++mouseUps; };

  // Relies on the order of the Action enum.
  const bool keys = action >= SpaceClick && action <= KeypadEnter;
  // Mouse actions start with the focus elsewhere, so the "focused" column shows whether the press
  // took it. Click() moves no focus, so it stays on the other button.
  if (keys)
    b.setFocus(Qt::TabFocusReason);
  else
    s.other->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(keys ? b.hasFocus() : s.other->hasFocus());

  // The last pixel inside is (width - 1, height - 1), so this point is the nearest one past the
  // corner.
  const QPoint in(5, 5), out(b.width(), b.height());  // right and bottom edge: outside
  // The real pointer has to be moved as well as the event: LeftPressOutside has different results
  // from LeftClick although both send the same event position.
  QCursor::setPos(b.mapToGlobal(in));
  // If the platform did not move the pointer, the results below would mean nothing, so the test
  // stops here.
  QCOMPARE(QCursor::pos(), b.mapToGlobal(in));
  switch (action) {
    case LeftClick: QTest::mouseClick(&b, Qt::LeftButton, {}, in); break;
    case LeftDragOut:
      QTest::mousePress(&b, Qt::LeftButton, {}, in);
      QCursor::setPos(b.mapToGlobal(out));
      QTest::mouseRelease(&b, Qt::LeftButton, {}, out);
      break;
    case LeftPressOutside:
      // The press says (5,5) while the pointer is already one pixel left of the button. A push
      // button is then not clicked; a check button is clicked but ends up not down.
      QCursor::setPos(b.mapToGlobal(QPoint(-1, 5)));
      QTest::mousePress(&b, Qt::LeftButton, {}, in);
      QTest::mouseRelease(&b, Qt::LeftButton, {}, in);
      break;
    case RightClick: QTest::mouseClick(&b, Qt::RightButton, {}, in); break;
    case DoubleClick:
      // A double click arrives as press, release, double-click and release. The second OnMouseDown
      // has to carry ssDouble and the first must not.
      QTest::mousePress(&b, Qt::LeftButton, {}, in);
      QTest::mouseRelease(&b, Qt::LeftButton, {}, in);
      QTest::mouseDClick(&b, Qt::LeftButton, {}, in);
      QTest::mouseRelease(&b, Qt::LeftButton, {}, in);
      QCOMPARE(downShifts.size(), 2);
      QVERIFY(!(downShifts[0] & ssDouble));
      QVERIFY(downShifts[1] & ssDouble);
      break;
    case SpaceClick:
      sendKey(&b, QEvent::KeyPress, Qt::Key_Space);
      sendKey(&b, QEvent::KeyRelease, Qt::Key_Space);
      break;
    case SpaceHeld:
      sendKey(&b, QEvent::KeyPress, Qt::Key_Space);
      // Three repeats must add no click, OnKeyDown or OnKeyUp; the table expects the same counts
      // as for a single press and release.
      for (int i = 0; i < 3; ++i) {
        // As X11 delivers repeats: a release and a press, both flagged.
        sendKey(&b, QEvent::KeyRelease, Qt::Key_Space, true);
        sendKey(&b, QEvent::KeyPress, Qt::Key_Space, true);
      }
      sendKey(&b, QEvent::KeyRelease, Qt::Key_Space);
      break;
    case SpaceWithOtherKeys:
      sendKey(&b, QEvent::KeyPress, Qt::Key_Space);
      sendKey(&b, QEvent::KeyPress, Qt::Key_A);
      sendKey(&b, QEvent::KeyRelease, Qt::Key_A);
      sendKey(&b, QEvent::KeyPress, Qt::Key_Return);
      sendKey(&b, QEvent::KeyRelease, Qt::Key_Return);
      // The click before this opened the popup on an enabled button. It has to be closed and the
      // focus be back before Space is released.
      menu.hide();
      s.win.activateWindow();  // see below
      QTRY_VERIFY(QApplication::activeWindow() == &s.win && b.hasFocus());
      sendKey(&b, QEvent::KeyRelease, Qt::Key_Space);
      break;
    case SpaceReleaseOnly: sendKey(&b, QEvent::KeyRelease, Qt::Key_Space); break;
    case EnterPress: QTest::keyClick(&b, Qt::Key_Return); break;
    case EnterRepeat:
      // The repeats come without releases between them, so three presses give three clicks but a
      // single OnKeyUp.
      sendKey(&b, QEvent::KeyPress, Qt::Key_Return);
      sendKey(&b, QEvent::KeyPress, Qt::Key_Return, true);
      sendKey(&b, QEvent::KeyPress, Qt::Key_Return, true);
      sendKey(&b, QEvent::KeyRelease, Qt::Key_Return);
      break;
    case KeypadEnter:
      sendKey(&b, QEvent::KeyPress, Qt::Key_Enter, false, Qt::KeypadModifier);
      sendKey(&b, QEvent::KeyRelease, Qt::Key_Enter, false, Qt::KeypadModifier);
      break;
    case ClickCall: b.Click(); break;
  }
  QTEST(clicks, "clicks");
  QTEST(b.Down(), "down");
  QTEST(keyDowns, "keyDowns");
  QTEST(keyUps, "keyUps");
  QTEST(mouseDowns, "mouseDowns");
  QTEST(mouseUps, "mouseUps");
  // Read before the menu is hidden and before the window is activated again, both of which would
  // change the answer.
  QTEST(menu.isVisible(), "popup");
  menu.hide();
  // The offscreen platform lets a popup take the window activation and does
  // not always give it back; a real window manager does.
  s.win.activateWindow();
  QTRY_COMPARE(QApplication::activeWindow(), &s.win);
  QTEST(b.Focused() && b.hasFocus(), "focused");
  // Whatever the action was, no half-finished Space press may remain.
  QCOMPARE(b.SpaceHeld(), false);
  // What is shown is the state reached.
  QCOMPARE(grabbed(b), b.render());
}

void TestBevelButton::spaceDownBetweenPressAndRelease() {
  Stage s;
  QVERIFY(s.ready());
  BevelButton& b = *s.b;
  b.setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(b.hasFocus());
  sendKey(&b, QEvent::KeyPress, Qt::Key_Space);
  QVERIFY(b.Down());
  QVERIFY(b.SpaceHeld());
  saveArtifact(grabbed(b), QStringLiteral("braskbtn-space-held.png"));
  QCOMPARE(grabbed(b), b.render());
  sendKey(&b, QEvent::KeyRelease, Qt::Key_Space);
  QVERIFY(!b.Down());
  QVERIFY(!b.SpaceHeld());
}

void TestBevelButton::redrawBeforeOrAfterClick_data() {
  QTest::addColumn<bool>("mouse");
  QTest::addColumn<bool>("redrawnBeforeClick");
  QTest::newRow("mouse release redraws first") << true << true;
  QTest::newRow("space release redraws last") << false << false;
}

void TestBevelButton::redrawBeforeOrAfterClick() {
  QFETCH(bool, mouse);
  QFETCH(bool, redrawnBeforeClick);
  Stage s;
  QVERIFY(s.ready());
  BevelButton& b = *s.b;
  b.setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(b.hasFocus());
  // A mouse release clicks a push button only with the pointer over it, so the pointer is placed
  // there first.
  QCursor::setPos(b.mapToGlobal(QPoint(5, 5)));
  PaintCounter counter;
  b.installEventFilter(&counter);
  int paintsAtClick = -1;
  // Starts as true, so the check below also fails if OnClick does not run at all.
  bool downAtClick = true;
  b.OnClick = [&](QObject*) {
    paintsAtClick = counter.paints;
    downAtClick = b.Down();
  };
  if (mouse)
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
  else
    sendKey(&b, QEvent::KeyPress, Qt::Key_Space);
  QVERIFY(b.Down());
  // Drops the paints made by the press, so only those caused by the release are counted.
  counter.paints = 0;
  if (mouse)
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
  else
    sendKey(&b, QEvent::KeyRelease, Qt::Key_Space);
  QVERIFY(!downAtClick);
  // Called with the count inside OnClick: the mouse path has painted the raised button by then,
  // the Space path has not.
  QCOMPARE(paintsAtClick > 0, redrawnBeforeClick);
  // The Space path paints after the handler, but still before the release event has been fully
  // handled.
  if (!redrawnBeforeClick) QVERIFY(counter.paints > paintsAtClick);
}

void TestBevelButton::repaintsRunBeforePopup_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("enter") << int(Qt::Key_Return);
  QTest::newRow("space release") << int(Qt::Key_Space);
}

// After a click by keyboard the window is repainted before the popup opens;
// nothing else runs there (no input, no posted calls), so no other handler can
// run inside the click.
void TestBevelButton::repaintsRunBeforePopup() {
  QFETCH(int, key);
  Stage s;
  QVERIFY(s.ready());
  BevelButton& b = *s.b;
  b.setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(b.hasFocus());
  QMenu menu;
  menu.addAction(QStringLiteral("item"));
  b.setClickPopup(&menu);
  PaintCounter counter;
  b.installEventFilter(&counter);
  bool ran = false;
  int paintsAtClick = -1, paintsAtPopup = -1;
  // Starts as true, so a popup that is not opened cannot pass as one that opened before the posted
  // call.
  bool ranAtPopup = true;
  QObject::connect(&menu, &QMenu::aboutToShow, [&] {
    paintsAtPopup = counter.paints;
    ranAtPopup = ran;
  });
  b.OnClick = [&](QObject*) {
    // Queued, so it runs only when posted events are processed. If the click did that before
    // opening the popup, the flag would already be set there.
    QMetaObject::invokeMethod(
        &b, [&] { ran = true; }, Qt::QueuedConnection);
    // Only asks for a paint. The click itself has to carry it out before the popup opens, and the
    // count taken on the next line shows that it had not happened yet.
    b.update();
    paintsAtClick = counter.paints;
  };
  sendKey(&b, QEvent::KeyPress, key);
  // Enter clicks on the press, Space on the release, so only Space needs the second event.
  if (key == Qt::Key_Space) sendKey(&b, QEvent::KeyRelease, key);
  // The menu is open although sendKey has returned, so opening it does not hold up the click.
  QVERIFY(menu.isVisible());
  QVERIFY(paintsAtPopup > paintsAtClick);  // repainted before the popup ...
  QVERIFY(!ranAtPopup);                    // ... but the posted call waits
  QTRY_VERIFY(ran);
  menu.hide();
}

// A burst of Enter presses queued on the focused button: each click ends
// before the next press is handled.
void TestBevelButton::enterBurstDoesNotRecurse() {
  Stage s;
  QVERIFY(s.ready());
  BevelButton& b = *s.b;
  b.setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(b.hasFocus());
  int depth = 0, deepest = 0, clicks = 0;
  b.OnClick = [&](QObject*) {
    // Depth is above 1 only if a click starts while another handler is still running.
    deepest = std::max(deepest, ++depth);
    ++clicks;
    b.update();
    --depth;
  };
  for (int i = 0; i < 4000; ++i) {
    // The queue takes ownership of a posted event, which therefore has to be allocated with new.
    QCoreApplication::postEvent(&b,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    QCoreApplication::postEvent(&b, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier,
                                                  QStringLiteral("\r")));
  }
  sendKey(&b, QEvent::KeyPress, Qt::Key_Return);
  // The 4000 queued presses must still be waiting when the direct one returns. A click that
  // processed events would have run into them here, one inside the other.
  QCOMPARE(clicks, 1);
  // The event loop now works through the queue: 4000 posted presses and the direct one make 4001
  // clicks.
  QTRY_COMPARE(clicks, 4001);
  QCOMPARE(deepest, 1);
}

void TestBevelButton::keyDownHandlerChangesKey_data() {
  QTest::addColumn<int>("pressed");
  QTest::addColumn<int>("changedTo");
  QTest::addColumn<int>("clicks");
  QTest::newRow("enter cleared") << int(Qt::Key_Return) << 0 << 0;
  QTest::newRow("A made enter") << int(Qt::Key_A) << int(Qt::Key_Return) << 1;
  QTest::newRow("enter left alone") << int(Qt::Key_Return) << int(Qt::Key_Return) << 1;
}

void TestBevelButton::keyDownHandlerChangesKey() {
  QFETCH(int, pressed);
  QFETCH(int, changedTo);
  QFETCH(int, clicks);
  BevelButton b;
  int n = 0;
  b.OnClick = [&](QObject*) { ++n; };
  b.OnKeyDown = [&](QObject*, int& key, TShiftState) {
    QCOMPARE(key, pressed);
    // The key is passed by reference, and the button acts on the value the handler leaves: 0
    // cancels Enter, and A turned into Return clicks.
    key = changedTo;
  };
  // A press alone is enough, as Enter clicks on the press, and no window is needed because the
  // event goes straight to the button.
  sendKey(&b, QEvent::KeyPress, pressed);
  QCOMPARE(n, clicks);
}

void TestBevelButton::popupAtLowerLeft() {
  Stage s;
  QVERIFY(s.ready());
  BevelButton& b = *s.b;
  QMenu menu;
  menu.addAction(QStringLiteral("item"));
  b.setClickPopup(&menu);
  int clicks = 0;
  b.OnClick = [&](QObject*) { ++clicks; };
  b.Click();
  QCOMPARE(clicks, 1);
  QVERIFY(menu.isVisible());
  // The menu's top-left corner is put directly under the button's lower-left one, y being the
  // button's height.
  QCOMPARE(menu.pos(), b.mapToGlobal(QPoint(0, 23)));
  menu.hide();
  // Computed anew each time.
  const QPoint before = b.mapToGlobal(QPoint(0, 0));
  // Moving the window and changing the height makes both parts of the earlier position stale, so a
  // remembered one would fail.
  s.win.move(s.win.pos() + QPoint(20, 20));
  QTRY_VERIFY(b.mapToGlobal(QPoint(0, 0)) != before);
  b.resize(83, 30);
  b.Click();
  QCOMPARE(menu.pos(), b.mapToGlobal(QPoint(0, 30)));
  menu.hide();
  b.setEnabled(false);
  b.Click();
  // Still the two clicks from above: on a disabled button Click() neither raises OnClick nor opens
  // the popup.
  QCOMPARE(clicks, 2);
  QVERIFY(!menu.isVisible());
}

void TestBevelButton::enterExitAndWindowActivation() {
  Stage s;
  QVERIFY(s.ready());
  QStringList log;
  for (BevelButton* x : {s.b, s.other}) {
    const QString name = x == s.b ? "b" : "other";
    // The star records whether Focused() is already true inside OnEnter. The expected logs have
    // none, so the handler runs before that state changes. Name and pointer are captured by copy
    // because they are local to the loop.
    x->OnEnter = [&log, name, x](QObject*) { log << name + " enter" + (x->Focused() ? "*" : ""); };
    x->OnExit = [&log, name](QObject*) { log << name + " exit"; };
  }
  s.b->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(s.b->Focused());
  // The handlers were set after ready(), so giving the other button its first focus is not logged.
  // The control that loses the focus reports before the one that gains it.
  QCOMPARE(log, (QStringList{"other exit", "b enter"}));
  log.clear();
  QTest::keyClick(s.b, Qt::Key_Tab);  // Tab moves on
  QTRY_VERIFY(s.other->Focused());
  QVERIFY(!s.b->Focused());
  QCOMPARE(log, (QStringList{"b exit", "other enter"}));
  log.clear();

  // Another window takes the keyboard; the active control stays.
  QWidget elsewhere;
  elsewhere.setFocusPolicy(Qt::StrongFocus);
  elsewhere.show();
  elsewhere.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
  QTRY_VERIFY(!s.other->Focused());
  s.win.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&s.win));
  QTRY_VERIFY(s.other->Focused());
  // Leaving and returning to the window changed Focused() twice, but the log must stay empty:
  // OnEnter and OnExit are about moves between controls of one window.
  QCOMPARE(log, QStringList());
}

void TestBevelButton::disabledButtonTakesTabFocusButDrawsNoOutline() {
  Stage s;
  QVERIFY(s.ready());
  BevelButton& b = *s.b;
  // Switched on, so that a missing outline can only come from the button being disabled.
  b.setDrawFocusrect(true);
  b.setEnabled(false);
  const QImage unfocused = grabbed(b);
  s.other->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(s.other->hasFocus());
  // Shift+Tab goes back to b, which was created before the other button. Qt itself passes over
  // disabled widgets, so this works only while the button's Enabled leaves the QWidget enabled.
  QTest::keyClick(s.other, Qt::Key_Backtab, Qt::ShiftModifier);
  QTRY_VERIFY(b.hasFocus());
  QVERIFY(b.Focused());
  QCOMPARE(grabbed(b), unfocused);
  saveArtifact(unfocused, QStringLiteral("braskbtn-disabled-focused.png"));
}

int main(int argc, char** argv) {
  // Has to come before the test object runs, because its slots create widgets.
  vcl::Application app(argc, argv);
  TestBevelButton t;
  // The result counts the failed tests, so the program exits with 0 only if none failed.
  return QTest::qExec(&t, argc, argv);
}

#include "bevelbutton_test.moc"
