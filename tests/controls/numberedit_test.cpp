// The numeric edit box driven as a user would: key events with the text the
// platform attaches, real focus on an offscreen window, renders by grab().

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

#include "controls/numberedit.h"
#include "tests/support/qt_support.h"

namespace {

using lk::testing::saveArtifact;

// Sends a key press with exactly the text given, where QTest::keyClick would work out the text by
// itself. The event goes straight to the widget, so no focus is needed, and no release follows:
// the step that fills an empty box with "0" stays out of the way.
void press(QWidget* w, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &e);
}

// The counterpart of press. With autoRepeat set, it stands for the releases a platform reports
// while a key is held down.
void release(QWidget* w, int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier,
             bool autoRepeat = false) {
  QKeyEvent e(QEvent::KeyRelease, key, mods, text, autoRepeat);
  QApplication::sendEvent(w, &e);
}

// The bounding box of the pixels of exactly this colour.
QRect pixelsOf(const QImage& img, QRgb colour) {
  // Starts as a null rectangle, and uniting a null rectangle with a pixel gives that pixel. With
  // no match it stays null, which pictureCaret tests with isNull(). The mask in the comparison
  // drops the alpha byte.
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
  return box;
}

// Columns in which two renders differ.
QList<int> differingColumns(const QImage& a, const QImage& b) {
  // Both images must have the same size, as b is read at the coordinates of a. The inner loop
  // stops at the first difference, so a column is listed once, and the list runs from left to
  // right.
  QList<int> cols;
  for (int x = 0; x < a.width(); ++x)
    for (int y = 0; y < a.height(); ++y)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        cols.append(x);
        break;
      }
  return cols;
}

// One fixed pixel format for all renders, so that whole images can be compared with each other and
// single pixels with opaque colours.
QImage render(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

// A test here builds its own box and drives it with events, then reads back text, cursor, handler
// records or rendered pixels. Slots ending in _data hold the rows for the slot of the same name,
// which runs once per row.
class TestQVREdit : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QApplication::setCursorFlashTime(0);  // Qt's own cursor stays on: renders are steady
  }

  void creationValues() {
    NumberEdit box;
    QCOMPARE(box.Alignment(), NumberEdit::taLeftJustify);
    QCOMPARE(box.Align(), vcl::alNone);
    QVERIFY(box.input_caret().isNull());
    QCOMPARE(box.flat(), false);
    QCOMPARE(box.numbersonly(), false);
    QCOMPARE(box.anchors(), NumberEdit::akLeft | NumberEdit::akTop);
    // Building the box counts no rebuild, so the counts in rebuildRules start from zero.
    QCOMPARE(box.rebuildCount(), 0);
  }

  // A row gives the text in the box, the cursor position in it, the key with its attached text,
  // and then the text and cursor expected. Checking the cursor as well shows where a character
  // went in, and that a refused key moved nothing.
  void typedCharacters_data() {
    QTest::addColumn<bool>("numbersonly");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("cursorAfter");
    // numbers only: digits, the minus sign anywhere, backspace
    QTest::newRow("digit") << true << "12" << 2 << int(Qt::Key_7) << "7"
                           << "127" << 3;
    QTest::newRow("minus after digits") << true << "12" << 2 << int(Qt::Key_Minus) << "-"
                                        << "12-" << 3;
    QTest::newRow("minus in front") << true << "12" << 0 << int(Qt::Key_Minus) << "-"
                                    << "-12" << 1;
    // The minus sign is filtered as a character, not as part of a number, so even "--" is let
    // through.
    QTest::newRow("minus next to minus") << true << "-" << 1 << int(Qt::Key_Minus) << "-"
                                         << "--" << 2;
    // Backspace arrives with the text "\b" and so passes the character filter like a typed letter.
    // The filter has to let it through, or nothing could be rubbed out.
    QTest::newRow("backspace") << true << "12" << 2 << int(Qt::Key_Backspace) << "\b"
                               << "1" << 1;
    // refused
    QTest::newRow("letter") << true << "12" << 2 << int(Qt::Key_A) << "a"
                            << "12" << 2;
    QTest::newRow("capital") << true << "12" << 2 << int(Qt::Key_A) << "A"
                             << "12" << 2;
    QTest::newRow("space") << true << "12" << 2 << int(Qt::Key_Space) << " "
                           << "12" << 2;
    QTest::newRow("plus") << true << "12" << 2 << int(Qt::Key_Plus) << "+"
                          << "12" << 2;
    QTest::newRow("point") << true << "12" << 2 << int(Qt::Key_Period) << "."
                           << "12" << 2;
    QTest::newRow("comma") << true << "12" << 2 << int(Qt::Key_Comma) << ","
                           << "12" << 2;
    // This character is a digit to Unicode, and QChar::isDigit would accept it. The row holds the
    // box to the ASCII digits.
    QTest::newRow("non-ASCII digit") << true << "12" << 2 << int(Qt::Key_unknown) << QString(QChar(0x0663)) << "12"
                                     << 2;
    // keys that type nothing are no characters: they edit as ever
    QTest::newRow("delete key") << true << "12" << 0 << int(Qt::Key_Delete) << "\x7f"
                                << "2" << 0;
    QTest::newRow("home key") << true << "12" << 1 << int(Qt::Key_Home) << ""
                              << "12" << 0;
    // without numbersonly everything passes
    QTest::newRow("off: letter") << false << "12" << 2 << int(Qt::Key_A) << "a"
                                 << "12a" << 3;
    QTest::newRow("off: space") << false << "12" << 2 << int(Qt::Key_Space) << " "
                                << "12 " << 3;
    QTest::newRow("off: plus") << false << "12" << 2 << int(Qt::Key_Plus) << "+"
                               << "12+" << 3;
    QTest::newRow("off: point") << false << "12" << 2 << int(Qt::Key_Period) << "."
                                << "12." << 3;
    QTest::newRow("off: comma") << false << "12" << 2 << int(Qt::Key_Comma) << ","
                                << "12," << 3;
    QTest::newRow("off: digit") << false << "12" << 0 << int(Qt::Key_5) << "5"
                                << "512" << 1;
  }
  void typedCharacters() {
    QFETCH(bool, numbersonly);
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, cursorAfter);
    NumberEdit box;
    box.setnumbersonly(numbersonly);
    box.setText(start);
    // Set after the text, because setText moves the cursor to the end.
    box.setCursorPosition(cursor);
    press(&box, key, text);
    QCOMPARE(box.text(), expected);
    QCOMPARE(box.cursorPosition(), cursorAfter);
  }

  void enterAndEscapeRefused_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("enter") << int(Qt::Key_Return) << "\r";
    QTest::newRow("escape") << int(Qt::Key_Escape) << "\x1b";
  }
  // The base takes enter as "editing finished"; refused, the box does
  // nothing with it and leaves the keystroke to its parent.
  void enterAndEscapeRefused() {
    QFETCH(int, key);
    QFETCH(QString, text);
    NumberEdit box;
    box.setnumbersonly(true);
    box.setText("12");
    QSignalSpy finished(&box, &QLineEdit::returnPressed);
    // Built here instead of through press, because the test needs the event afterwards to see
    // whether it was accepted.
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&box, &e);
    QCOMPARE(box.text(), QString("12"));
    QCOMPARE(finished.count(), 0);
    QVERIFY(!e.isAccepted());
  }

  // The rows share one starting point, "123" all selected with "99" on the clipboard, so text and
  // clipboard together tell which command ran. A copy changes the clipboard alone, a paste the
  // text alone, and a cut both.
  void clipboardShortcuts_data() {
    QTest::addColumn<bool>("numbersonly");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");  // as the platform attaches it
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedClipboard");
    // typed as "123" with the last digit typed, all selected, clipboard "99"
    QTest::newRow("copy refused") << true << int(Qt::Key_C) << "\x03"
                                  << "123"
                                  << "99";
    QTest::newRow("paste refused") << true << int(Qt::Key_V) << "\x16"
                                   << "123"
                                   << "99";
    QTest::newRow("cut refused") << true << int(Qt::Key_X) << "\x18"
                                 << "123"
                                 << "99";
    QTest::newRow("undo refused") << true << int(Qt::Key_Z) << "\x1a"
                                  << "123"
                                  << "99";
    // a platform that attaches the plain letter to Ctrl is refused the same
    QTest::newRow("paste refused, letter text") << true << int(Qt::Key_V) << "v"
                                                << "123"
                                                << "99";
    // With no text attached there is no character to filter, so this refusal has to come from the
    // key and its modifier.
    QTest::newRow("paste refused, no text") << true << int(Qt::Key_V) << ""
                                            << "123"
                                            << "99";
    // without numbersonly the shortcuts do their work
    QTest::newRow("off: copy") << false << int(Qt::Key_C) << "\x03"
                               << "123"
                               << "123";
    QTest::newRow("off: paste") << false << int(Qt::Key_V) << "\x16"
                                << "99"
                                << "99";
    QTest::newRow("off: cut") << false << int(Qt::Key_X) << "\x18"
                              << ""
                              << "123";
    // Undo takes back the typed "3" and leaves "12"; the clipboard keeps its "99".
    QTest::newRow("off: undo") << false << int(Qt::Key_Z) << "\x1a"
                               << "12"
                               << "99";
  }
  void clipboardShortcuts() {
    QFETCH(bool, numbersonly);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedClipboard);
    NumberEdit box;
    box.setnumbersonly(numbersonly);
    box.setText("12");
    // Typed as a key, not set with the rest, because setText clears the undo history and the undo
    // row would have nothing to take back.
    press(&box, Qt::Key_3, "3");
    box.selectAll();
    // Set anew for each row, so that what an earlier row copied or cut does not decide the
    // outcome.
    QApplication::clipboard()->setText("99");
    press(&box, key, text, Qt::ControlModifier);
    QCOMPARE(box.text(), expectedText);
    QCOMPARE(QApplication::clipboard()->text(), expectedClipboard);
  }

  void keypressHandlerReplaces_data() {
    QTest::addColumn<bool>("numbersonly");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("becomes");  // empty: the null character
    QTest::addColumn<QString>("expected");
    QTest::newRow("refused letter made a digit") << true << "a"
                                                 << "5"
                                                 << "125";
    // The filter judges what the handler made of the character, not what was typed: "5" turned
    // into "x" is refused, while in the row before "a" turned into "5" goes in.
    QTest::newRow("digit made a letter") << true << "5"
                                         << "x"
                                         << "12";
    QTest::newRow("off: digit made a letter") << false << "5"
                                              << "x"
                                              << "12x";
    // A null character swallows the keystroke, even without numbersonly.
    QTest::newRow("off: made null") << false << "a"
                                    << ""
                                    << "12";
    // A character turned into "\b" is carried out as a backspace although the key pressed was a
    // letter: "12" becomes "1".
    QTest::newRow("letter made backspace") << true << "a"
                                           << "\b"
                                           << "1";
    QTest::newRow("unchanged") << true << "7"
                               << "7"
                               << "127";
  }
  void keypressHandlerReplaces() {
    QFETCH(bool, numbersonly);
    QFETCH(QString, typed);
    QFETCH(QString, becomes);
    QFETCH(QString, expected);
    NumberEdit box;
    box.setnumbersonly(numbersonly);
    box.setText("12");
    QString seen;
    box.OnKeypress = [&](QObject* sender, QChar& key) {
      QCOMPARE(sender, &box);
      seen = key;
      // The character is passed by reference, so assigning it here is what replaces it. An empty
      // entry in the table becomes QChar(), the null character.
      key = becomes.isEmpty() ? QChar() : becomes.at(0);
    };
    // The key code says nothing useful here, so the box must go by the character the handler
    // leaves.
    press(&box, Qt::Key_unknown, typed);
    QCOMPARE(seen, typed);  // the handler gets the character as typed
    QCOMPARE(box.text(), expected);
  }

  void keydownHandlerRunsFirst() {
    NumberEdit box;
    box.setnumbersonly(true);
    QStringList order;
    box.OnKeydown = [&](QObject*, int& key, vcl::TShiftState) {
      order << QString("down %1").arg(key == Qt::Key_A ? "A" : "?");
    };
    box.OnKeypress = [&](QObject*, QChar& c) { order << QString("press ") + c; };
    // Recording the text shows more than the order: "up 0" proves that the empty box was filled
    // before this handler ran.
    box.OnKeyUp = [&](QObject*, int&, vcl::TShiftState) { order << "up " + box.text(); };
    // Sends a press and a release. The letter is refused, the box stays empty, and the release
    // puts in the "0".
    QTest::keyClick(&box, Qt::Key_A);
    QCOMPARE(order, (QStringList{"down A", "press a", "up 0"}));
  }

  // The last character deleted empties the box; the key's release puts in
  // "0", selected, so the next digit replaces it.
  void emptiedBoxGetsZeroOnRelease() {
    NumberEdit box;
    box.setnumbersonly(true);
    box.setText("5");
    // Created after setText, so the spy counts from the key press on: one change to empty, a
    // second one to "0".
    QSignalSpy changes(&box, &QLineEdit::textChanged);
    press(&box, Qt::Key_Backspace, "\b");
    QCOMPARE(box.text(), QString());
    QCOMPARE(changes.count(), 1);
    release(&box, Qt::Key_Backspace, "\b");
    QCOMPARE(box.text(), QString("0"));
    QCOMPARE(changes.count(), 2);
    QCOMPARE(box.selectedText(), QString("0"));
    saveArtifact(render(&box), "qvr_edit-zero-selected.png");
    QTest::keyClick(&box, Qt::Key_7);
    // The digit replaces the selected "0"; without the selection the result would have two digits.
    QCOMPARE(box.text(), QString("7"));
  }

  void deleteAllThenRelease() {
    NumberEdit box;
    box.setnumbersonly(true);
    box.setText("123");
    box.selectAll();
    press(&box, Qt::Key_Delete, "\x7f");
    QCOMPARE(box.text(), QString());
    release(&box, Qt::Key_Delete, "\x7f");
    QCOMPARE(box.text(), QString("0"));
    QCOMPARE(box.selectedText(), QString("0"));
  }

  // The release alone is sent, with no press before it. It fills the box whatever key it belongs
  // to, even one that types nothing, as long as numbersonly is on and the release is not a repeat.
  void releaseInEmptyBox_data() {
    QTest::addColumn<bool>("numbersonly");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cursor key") << true << int(Qt::Key_Left) << false << "0";
    QTest::newRow("shift") << true << int(Qt::Key_Shift) << false << "0";
    QTest::newRow("letter") << true << int(Qt::Key_A) << false << "0";
    QTest::newRow("delete") << true << int(Qt::Key_Delete) << false << "0";
    // a held key repeats; only its final release counts, as with Windows
    QTest::newRow("repeat of a held key") << true << int(Qt::Key_Backspace) << true << "";
    QTest::newRow("off: cursor key") << false << int(Qt::Key_Left) << false << "";
    QTest::newRow("off: letter") << false << int(Qt::Key_A) << false << "";
  }
  void releaseInEmptyBox() {
    QFETCH(bool, numbersonly);
    QFETCH(int, key);
    QFETCH(bool, autoRepeat);
    QFETCH(QString, expected);
    NumberEdit box;
    box.setnumbersonly(numbersonly);
    int ups = 0;
    box.OnKeyUp = [&](QObject*, int&, vcl::TShiftState) { ++ups; };
    release(&box, key, {}, Qt::NoModifier, autoRepeat);
    QCOMPARE(box.text(), expected);
    // A repeated release does not reach OnKeyUp either.
    QCOMPARE(ups, autoRepeat ? 0 : 1);
  }

  // A change handler that fails while "0" goes in does not stop the release.
  void releaseDiscardsErrorsOfTheZeroStep() {
    NumberEdit box;
    box.setnumbersonly(true);
    // The exception leaves the slot while the text is being set to "0". The checks below want the
    // "0" in place all the same and OnKeyUp still called.
    connect(&box, &QLineEdit::textChanged, &box,
            [](const QString&) { throw std::runtime_error("change handler failed"); });
    bool upRan = false;
    box.OnKeyUp = [&](QObject*, int&, vcl::TShiftState) { upRan = true; };
    release(&box, Qt::Key_Left);
    QCOMPARE(box.text(), QString("0"));
    QVERIFY(upRan);
  }

  // Follows the rebuild counter through the setters. Alignment rebuilds on a real change only,
  // setflat and setinput_caret on each call, setnumbersonly not at all: 0, 1, 2, then 3 and 5 for
  // the three setflat calls, still 5, and 6 for the caret.
  void rebuildRules() {
    NumberEdit box;
    box.setText("1234");
    box.setCursorPosition(2);
    box.setAlignment(NumberEdit::taLeftJustify);  // its current value: nothing
    QCOMPARE(box.rebuildCount(), 0);
    box.setAlignment(NumberEdit::taRightJustify);
    QCOMPARE(box.rebuildCount(), 1);
    // The mask leaves out the vertical flags, which are not the subject here.
    QCOMPARE(box.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    box.setAlignment(NumberEdit::taCenter);
    QCOMPARE(box.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(box.rebuildCount(), 2);
    box.setflat(false);  // unchanged, still rebuilds
    QCOMPARE(box.rebuildCount(), 3);
    box.setflat(true);
    box.setflat(true);
    QCOMPARE(box.rebuildCount(), 5);
    box.setnumbersonly(true);
    box.setnumbersonly(false);
    QCOMPARE(box.rebuildCount(), 5);
    // The picture was null already, so this too is a rebuild without a change of value.
    box.setinput_caret(QImage());
    QCOMPARE(box.rebuildCount(), 6);
    // a rebuild keeps what the user typed and where the cursor stands
    QCOMPARE(box.text(), QString("1234"));
    QCOMPARE(box.cursorPosition(), 2);
  }

  void alignmentRenders_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("name");
    QTest::newRow("left") << int(NumberEdit::taLeftJustify) << "left";
    QTest::newRow("right") << int(NumberEdit::taRightJustify) << "right";
    QTest::newRow("center") << int(NumberEdit::taCenter) << "center";
  }
  void alignmentRenders() {
    QFETCH(int, alignment);
    QFETCH(QString, name);
    NumberEdit box;
    box.resize(80, 21);
    box.setText("12");
    box.setAlignment(static_cast<NumberEdit::TAlignment>(alignment));
    const QImage img = render(&box);
    saveArtifact(img, "qvr_edit-align-" + name + ".png");
    // where the ink of the text lies across the box
    int left = img.width(), right = -1;
    // Four pixels are left out on each side, so that the frame is not taken for text.
    for (int y = 4; y < img.height() - 4; ++y)
      for (int x = 4; x < img.width() - 4; ++x)
        if (qGray(img.pixel(x, y)) < 128) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    QVERIFY(right > left);
    const int mid = (left + right) / 2;
    // With the width of 80 the middle of the text must lie below 26 for left, above 53 for right,
    // and from 37 to 43 for centred.
    if (alignment == NumberEdit::taLeftJustify) QVERIFY(mid < img.width() / 3);
    if (alignment == NumberEdit::taRightJustify) QVERIFY(mid > img.width() * 2 / 3);
    if (alignment == NumberEdit::taCenter) QVERIFY(qAbs(mid - img.width() / 2) <= 3);
  }

  // flat adds a static edge around the base's own frame: shadow on top and
  // left, highlight on bottom and right; switched off, the base looks as ever.
  void flatBorder() {
    NumberEdit box;
    box.resize(36, 21);
    box.setText("12");
    const QImage plain = render(&box);
    box.setflat(true);
    const QImage flat = render(&box);
    saveArtifact(plain, "qvr_edit-3d.png");
    saveArtifact(flat, "qvr_edit-flat.png");
    const QRgb shadow = vcl::toQColor(vcl::clBtnShadow).rgb();
    const QRgb highlight = vcl::toQColor(vcl::clBtnHighlight).rgb();
    QCOMPARE(flat.pixel(0, 0), shadow);
    // At 36 x 21 the last column is 35 and the last row 20. The shadow on the left is checked down
    // to row 19, the one above the bottom edge, which belongs to the highlight.
    QCOMPARE(flat.pixel(0, 19), shadow);
    QCOMPARE(flat.pixel(17, 0), shadow);
    QCOMPARE(flat.pixel(35, 20), highlight);
    QCOMPARE(flat.pixel(35, 10), highlight);
    QCOMPARE(flat.pixel(17, 20), highlight);
    // Guards the checks above: if the plain frame had the shadow colour here as well, they would
    // prove nothing.
    QVERIFY(plain.pixel(17, 0) != shadow);
    box.setflat(false);
    QCOMPARE(render(&box), plain);
  }

  // The picture stands at the insertion point while the box has the focus:
  // its left edge in the column where Qt draws its own cursor, its top at
  // the top of the cursor rectangle; Qt's cursor is hidden meanwhile.
  void pictureCaret() {
    QWidget window;
    window.resize(120, 60);
    auto* box = new NumberEdit(&window);
    box->setGeometry(10, 10, 80, 23);
    // A second widget that can take the focus, so that the box can lose it while the window stays
    // active.
    auto* other = new QLineEdit(&window);
    other->setGeometry(10, 35, 80, 21);
    box->setText("12");
    box->setCursorPosition(1);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QVERIFY(!box->hasFocus());
    const QImage unfocused = render(box);

    // Qt's own cursor column: inside the frame, focused against unfocused.
    box->setFocus();
    QVERIFY(box->hasFocus());
    const QImage withCursor = render(box);
    // For the box of 80 x 23 this keeps columns 3 to 76 and rows 3 to 19. The frame may look
    // different with the focus and must not count as a difference.
    const QRect inner = box->rect().adjusted(3, 3, -3, -3);
    const QList<int> cols = differingColumns(withCursor.copy(inner), unfocused.copy(inner));
    // Text and cursor position are the same in both renders, so the one column that differs is the
    // cursor.
    QCOMPARE(cols.size(), 1);
    // The columns are counted within the cut-out, so its left edge is added to get back to box
    // coordinates: a first difference at 5 would be column 8 of the box.
    const int cursorX = inner.left() + cols.first();

    // Pure red occurs nowhere else in the box, so pixelsOf finds the picture and nothing more. Its
    // height of 5 is less than that of the inner area, which leaves rows below it where a cursor
    // still drawn by Qt would show.
    QImage picture(3, 5, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    box->setinput_caret(picture);
    QVERIFY(box->pictureCaretShown());
    const QImage shown = render(box);
    saveArtifact(shown, "qvr_edit-caret-focused.png");
    const QRect red = pixelsOf(shown, qRgb(255, 0, 0));
    QCOMPARE(red, QRect(cursorX, box->inputMethodQuery(Qt::ImCursorRectangle).toRect().top(), 3, 5));
    QCOMPARE(red.topLeft(), box->caretPosition());
    // below the short picture no Qt cursor is drawn
    for (int y = red.bottom() + 1; y <= inner.bottom(); ++y)
      QCOMPARE(shown.pixel(cursorX, y), unfocused.pixel(cursorX, y));

    // it follows the cursor
    box->setCursorPosition(2);
    const QRect moved = pixelsOf(render(box), qRgb(255, 0, 0));
    QVERIFY(moved.left() > red.left());
    QCOMPARE(moved.topLeft(), box->caretPosition());

    other->setFocus();
    QVERIFY(!box->hasFocus());
    // Without the focus the picture must be gone both by the box's own account and from the
    // pixels, which the render below checks.
    QVERIFY(!box->pictureCaretShown());
    const QImage afterFocus = render(box);
    saveArtifact(afterFocus, "qvr_edit-caret-unfocused.png");
    QVERIFY(pixelsOf(afterFocus, qRgb(255, 0, 0)).isNull());

    // focus back: the picture again; taken away, Qt's cursor again
    box->setFocus();
    QVERIFY(box->pictureCaretShown());
    QVERIFY(!pixelsOf(render(box), qRgb(255, 0, 0)).isNull());
    box->setinput_caret(QImage());
    QVERIFY(!box->pictureCaretShown());
    // withCursor was rendered with the cursor at 1, and it stands at 2 by now. It has to go back
    // before the images can be equal.
    box->setCursorPosition(1);
    QCOMPARE(render(box), withCursor);
  }

  // With no picture, gaining the focus leaves Qt's ordinary cursor.
  void emptyPictureKeepsOrdinaryCursor() {
    QWidget window;
    auto* box = new NumberEdit(&window);
    auto* plain = new QLineEdit(&window);
    // Both boxes get the same size, as their renders are compared pixel by pixel.
    box->setGeometry(0, 0, 60, 21);
    plain->setGeometry(0, 30, 60, 21);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QVERIFY(!box->pictureCaretShown());
    // Rendered before the focus moves on, so that each of the two boxes is pictured while it has
    // the focus.
    const QImage ours = render(box);
    plain->setFocus();
    QCOMPARE(ours, render(plain));
  }

  void mouseEvents() {
    NumberEdit box;
    box.resize(80, 21);
    QStringList seen;
    box.OnMouseDown = [&](QObject* s, Qt::MouseButton b, vcl::TShiftState sh, int x, int y) {
      QCOMPARE(s, &box);
      seen << QString("down %1 %2 %3,%4").arg(int(b)).arg(sh).arg(x).arg(y);
    };
    box.OnMouseUp = [&](QObject*, Qt::MouseButton b, vcl::TShiftState sh, int x, int y) {
      seen << QString("up %1 %2 %3,%4").arg(int(b)).arg(sh).arg(x).arg(y);
    };
    QTest::mouseClick(&box, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
    // Qt::LeftButton has the value 1. The shift state holds ssLeft on the press but not on the
    // release, when the button is no longer down, while ssShift is in both. The position is the
    // point of the click in box coordinates.
    QCOMPARE(seen, (QStringList{QString("down 1 %1 5,6").arg(vcl::ssShift | vcl::ssLeft),
                                QString("up 1 %1 5,6").arg(vcl::ssShift)}));
  }
};

QTEST_MAIN(TestQVREdit)
#include "numberedit_test.moc"
