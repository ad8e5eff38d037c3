// The "Font to image" window driven as a user drives it, on the offscreen
// platform with real installed fonts: its layout, the face list, the preview
// update, "make font!" and "save...", and the CLI's render against it.
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "controls/bevelbutton.h"
#include "controls/codepagebox.h"
#include "controls/numberedit.h"
#include "controls/pushcheckbox.h"
#include "controls/vcl.h"
#include "fontmaker/fontmakerwindow.h"
#include "core/pixelfont.h"
#include "fontmaker/render.h"
#include "tests/support/qt_support.h"

namespace {

using lk::testing::saveArtifact;
using lk::testing::ScriptedDialogs;
using lk::testing::readAll;
using lk::testing::writeAll;

// qRgb sets alpha to 255, so the value can be compared directly with what QImage::pixel returns
// for an opaque picture.
const QRgb kFuchsia = qRgb(255, 0, 255);

// Draws the expected strip straight through renderStrip, without a window, so that it can be held
// against w->strip(). The height is in pixels, not the points of the size box, and every field not
// set here keeps MakerFont's default.
QImage rendered(const QString& face, int pixels, bool bold = false, bool underline = false) {
  lk::maker::MakerFont f;
  f.face = face;
  f.height = pixels;
  f.bold = bold;
  f.underline = underline;
  return lk::maker::renderStrip(lk::maker::toQFont(f));
}

// Picks a face in the list as the user does, which raises the change.
void pickFace(FontMakerWindow& w, const QString& face) {
  // findText gives -1 for a face that is not installed. The QVERIFY below then returns from this
  // helper only: the test is marked as failed, but its caller runs on with the old face.
  const int i = w.faceBox->findText(face);
  QVERIFY(i >= 0);
  w.faceBox->setCurrentIndex(i);
  // QComboBox raises activated for a user's choice and not for setCurrentIndex, so it is raised by
  // hand. Without it the list would move but the preview would stay as it was, which some tests
  // below make use of.
  emit w.faceBox->activated(i);
}

// Lays the picture out as Pillow's tobytes() does: rows from top to bottom, three bytes a pixel in
// the order red, green, blue, with nothing between the rows.
QByteArray rgbBytes(const QImage& img) {
  const QImage rgb = img.convertToFormat(QImage::Format_RGB888);
  QByteArray bytes;
  // QImage pads each row to a multiple of four bytes, so rows are copied one by one and cut at
  // width * 3. A row 5 pixels wide takes 16 bytes in memory, of which 15 are kept.
  for (int y = 0; y < rgb.height(); ++y)
    bytes.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
  return bytes;
}

}  // namespace

// Each slot is a test of its own, and a slot with a _data partner runs once for each row. All work
// on the one window in w, which init makes anew and cleanup destroys, so no choice made in one
// test or row reaches the next.
class WindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<FontMakerWindow> w;
  QStringList reported;  // what reached the application's exception event

 private slots:
  // Runs once, before the first test. The application object must exist by then, which main sees
  // to; the handler stays in place for the whole run and adds to the list that init empties.
  void initTestCase() {
    vcl::Application::instance()->setTitle(QStringLiteral("Letterkiln"));
    vcl::Application::instance()->OnException = [this](QObject*, const QString& message) { reported.append(message); };
  }

  // Qt Test calls this before every test and every data row. The window is made but not shown,
  // since some checks are about its state before the first show.
  void init() {
    w = std::make_unique<FontMakerWindow>();
    reported.clear();
  }
  // Called after a failed test too, so a check that returns early still leaves no window behind.
  void cleanup() { w.reset(); }

  // The first checks need the window as constructed, the later ones need it shown and active. No
  // control is changed in between, so the values at the end are the starting values.
  void createdHiddenAsLaidOut() {
    QVERIFY(w->isHidden());
    QCOMPARE(w->objectName(), QStringLiteral("wnd_fontmaker"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Font to image"));
    QCOMPARE(w->pos(), QPoint(251, 260));
    QCOMPARE(w->size(), QSize(555, 192));  // the strip's view as high as without the second panel
    const Qt::WindowFlags flags = w->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // With the attribute off, closing this window does not count as closing the application's last
    // one, so it cannot end the program.
    QVERIFY(!w->testAttribute(Qt::WA_QuitOnClose));
    // The window has a member named font, the widget that shows the strip, which hides QWidget's
    // method. The qualified call reaches the method.
    QCOMPARE(w->QWidget::font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(w->QWidget::font().pixelSize(), 11);

    w->show();
    w->activateWindow();
    // Qt gives out keyboard focus only in an active window. Without the wait, focusWidget() could
    // still be null when the Tab walk below starts.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    struct Place {
      QWidget* widget;
      QRect geometry;
    };
    // Each rectangle is relative to the widget's parent, so the controls of both panels count from
    // their own panel's corner. The three bands stack without a gap: 25 for the first panel, 25 +
    // 48 = 73 for the top of the strip, and 73 + 119 = 192, the height of the window.
    const Place places[] = {
        {w->facePanel, {0, 0, 555, 25}},
        {w->stripArea, {0, 73, 555, 119}},
        {w->faceBox, {3, 2, 145, 21}},
        {w->sizeEdit, {152, 2, 36, 21}},
        {w->boldBox, {195, 2, 21, 21}},
        {w->underlineBox, {217, 2, 21, 21}},
        {w->sampleLabel, {239, 2, 71, 21}},
        {w->createButton, {321, 2, 83, 21}},
        {w->saveButton, {406, 2, 83, 21}},
        {w->font, {-1, 0, 180, 61}},
        {w->stylePanel, {0, 25, 555, 48}},
        {w->smoothBox, {3, 2, 50, 21}},
        {w->inkEdit, {77, 2, 68, 21}},
        {w->paperEdit, {200, 2, 68, 21}},
        {w->gradientBox, {293, 2, 62, 21}},
        {w->gradientEdit, {357, 2, 68, 21}},
        {w->toConverterButton, {466, 2, 83, 21}},
        {w->outlineBox, {3, 25, 50, 21}},
        {w->outlineEdit, {77, 25, 68, 21}},
        {w->outlineWidthBox, {166, 25, 50, 21}},
        {w->shadowBox, {222, 25, 50, 21}},
        {w->shadowEdit, {274, 25, 68, 21}},
        {w->shadowOffsetEdit, {379, 25, 40, 21}},
        {w->codePageBox, {425, 25, 124, 21}},
    };
    for (const Place& p : places) QCOMPARE(p.widget->geometry(), p.geometry);
    // Every control of the second panel lies inside it.
    for (QWidget* child : w->stylePanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      QVERIFY2(QRect(1, 1, 553, 46).contains(child->geometry()), qPrintable(child->objectName()));

    // Tab order: the face list, the size, the two buttons, B, U, then the
    // second panel row by row.
    QWidget* expected[] = {w->faceBox,    w->sizeEdit,         w->createButton,    w->saveButton,
                           w->boldBox,    w->underlineBox,     w->smoothBox,       w->inkEdit,
                           w->paperEdit,  w->gradientBox,      w->gradientEdit,    w->toConverterButton,
                           w->outlineBox, w->outlineEdit,      w->outlineWidthBox, w->shadowBox,
                           w->shadowEdit, w->shadowOffsetEdit, w->codePageBox};
    // The walk needs a known start; from here on only the Tab key moves the focus.
    w->faceBox->setFocus();
    // Focus is checked before each Tab, so the last key press leaves the code page list and the
    // check after the loop shows that the circle closes. A control missing from the array that
    // took Tab focus would break the walk, so a new one must be added at its place.
    for (QWidget* next : expected) {
      QCOMPARE(QApplication::focusWidget(), next);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), w->faceBox);

    QCOMPARE(w->sampleLabel->text(), QStringLiteral("no font"));
    QCOMPARE(w->sampleLabel->alignment(), Qt::AlignCenter);
    QCOMPARE(w->sizeEdit->text(), QStringLiteral("12"));
    QVERIFY(w->sizeEdit->numbersonly());
    QVERIFY(!w->sizeEdit->flat());
    for (PushCheckBox* box : {w->boldBox, w->underlineBox}) {
      QVERIFY(box->wordwrap() && box->button() && box->Flat());
      QVERIFY(!box->isChecked());
    }
    QCOMPARE(w->boldBox->text(), QStringLiteral("B"));
    QVERIFY(w->boldBox->font().bold());
    QCOMPARE(w->underlineBox->text(), QStringLiteral("U"));
    QVERIFY(w->underlineBox->font().underline());
    QCOMPARE(w->createButton->Caption(), QStringLiteral("make font!"));
    QCOMPARE(w->saveButton->Caption(), QStringLiteral("save..."));
    QCOMPARE(w->toConverterButton->Caption(), QStringLiteral("to converter"));
    // The choices start as the plain strip: smooth black ink on white.
    QVERIFY(w->smoothBox->isChecked());
    for (PushCheckBox* box : {w->gradientBox, w->outlineBox, w->shadowBox}) QVERIFY(!box->isChecked());
    // The style is read back from the controls, so their starting states and the defaults of
    // lk::maker::Style have to agree. A change to one side alone fails here.
    QCOMPARE(w->style(), lk::maker::Style{});
    QCOMPARE(w->codePage(), 1250);
    QCOMPARE(w->codePageBox->currentText(), QStringLiteral("1250 (Central European)"));
    QCOMPARE(w->createButton->Glyph().size(), QSize(17, 16));
    QCOMPARE(w->saveButton->Glyph().size(), QSize(15, 15));
    for (BevelButton* b : {w->createButton, w->saveButton}) {
      QCOMPARE(b->Glyph().pixel(0, 0), kFuchsia);
      QCOMPARE(b->Spacer(), 2);
      QCOMPARE(b->Color_light(), vcl::rgb(232, 232, 232));
      QCOMPARE(b->Color_shadow(), vcl::rgb(140, 140, 140));
      QVERIFY(!b->DrawFocusrect() && b->NoBottomDownBorder());
    }
    QCOMPARE(w->saveDialog.filter, QStringLiteral("*.bmp|*.bmp"));
    // The strip scrolls only sideways; the wheel checks in the next rendering test rely on that.
    QCOMPARE(w->stripArea->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    saveArtifact(w.get(), QStringLiteral("window-first-show.png"));
  }

  // Covers the filling of the list at show, and the rule that a selection made by the window
  // itself does not touch the preview.
  void showFillsTheFaceList() {
    w->show();
    QStringList families = QFontDatabase::families();
    // The list is expected in an order that ignores case, while a plain comparison would put every
    // capital letter before the small ones.
    std::sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList listed;
    for (int i = 0; i < w->faceBox->count(); ++i) listed.append(w->faceBox->itemText(i));
    QCOMPARE(listed, families);
    QCOMPARE(w->faceBox->currentText(), QStringLiteral("Tahoma"));
    // Selecting from code raises no change: the preview is as it was.
    QCOMPARE(w->sampleLabel->text(), QStringLiteral("no font"));
    // The list already says Tahoma, but no change has been raised, so the preview font still
    // equals a default MakerFont.
    QCOMPARE(w->previewFont(), lk::maker::MakerFont{});

    // Closing only hides; a second show reselects Tahoma but leaves the preview.
    pickFace(*w, QStringLiteral("DejaVu Sans"));
    QCOMPARE(w->sampleLabel->text(), QStringLiteral("DejaVu Sans"));
    // The window object outlives the close, so the show that follows meets the state left behind,
    // here a preview set to DejaVu Sans.
    w->close();
    QVERIFY(w->isHidden());
    w->show();
    QCOMPARE(w->faceBox->currentText(), QStringLiteral("Tahoma"));
    QCOMPARE(w->sampleLabel->text(), QStringLiteral("DejaVu Sans"));
    // List and preview now name different faces. That is the expected state until the next change
    // is raised, which takes the face from the list again.
    QCOMPARE(w->previewFont().face, QStringLiteral("DejaVu Sans"));
  }

  void firstRenderIsTheWindowFont() {
    w->show();
    w->createButton->Click();
    // Tahoma with 11-pixel characters, not the 12 points the size box shows.
    const QImage strip = w->strip();
    // Nothing was picked or typed, so the rendering uses the default MakerFont, and the 12 in the
    // size box has not been taken yet.
    QCOMPARE(strip, rendered(QStringLiteral("Tahoma"), 11));
    QCOMPARE(strip.height(), 13);  // Tahoma's Windows metrics: ascent 11 + descent 2
    // 16 is what 12 points come to at 96 dots an inch: 12 * 96 / 72. A strip equal to this one
    // would mean that the size box had been read too early.
    QVERIFY(strip != rendered(QStringLiteral("Tahoma"), 16));
    // The top pixel of the last column is fuchsia in a finished strip; the test without a face
    // checks the same mark.
    QCOMPARE(strip.pixel(strip.width() - 1, 0), kFuchsia);
    QCOMPARE(w->font->size(), strip.size());
    // Lets the posted layout events run, so that the scroll bars have their new range before they
    // are read.
    QApplication::processEvents();
    QVERIFY(w->stripArea->horizontalScrollBar()->isVisible());
    // The strip's widget sits at x = -1, so the width to scroll over is one less than the strip's.
    // For a strip of 1000 pixels in a viewport of 555 the maximum would be 1000 - 1 - 555 = 444.
    QCOMPARE(w->stripArea->horizontalScrollBar()->maximum(), strip.width() - 1 - w->stripArea->viewport()->width());
    QCOMPARE(w->stripArea->verticalScrollBar()->maximum(), 0);
    // Either wheel direction moves along the strip.
    QScrollBar* across = w->stripArea->horizontalScrollBar();
    QWidget* viewport = w->stripArea->viewport();
    const QPointF at = viewport->rect().center();
    // The order counts. The bar starts at its left end, where a turn to the left could not move
    // it, so the first step goes right and gives the second one room to come back.
    for (const QPoint delta : {QPoint(0, -120), QPoint(0, 120), QPoint(-120, 0)}) {
      const int before = across->value();
      // The delta goes in as the angle, with the pixel delta left empty. Angles are in eighths of
      // a degree, so 120 is 15 degrees, one notch of a common wheel.
      QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                        false);
      QApplication::sendEvent(viewport, &wheel);
      // A negative delta must raise the value, a positive one lower it. For the positive one this
      // would also hold if nothing had moved, which is why the next check asks for a change.
      QCOMPARE(across->value() > before, delta.x() + delta.y() < 0);
      QVERIFY(across->value() != before);
    }

    // Pressing again starts from an empty strip: the same strip, not a wider one.
    w->createButton->Click();
    QCOMPARE(w->strip(), strip);
    saveArtifact(w.get(), QStringLiteral("window-rendered.png"));
  }

  // The size box with a valid start (20 points, bold), then one text.
  void sizeText_data() {
    // The height column is read only for rows where taken is true; in the others the 0 just fills
    // the place.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("height");
    // Points become pixels by 96 / 72, and the sign is kept: -12 * 96 / 72 = -16.
    QTest::newRow("-12") << "-12" << true << -16;
    QTest::newRow("0") << "0" << true << 0;
    QTest::newRow("72") << "72" << true << 96;
    // The text still fits an int, but four thirds of it do not; the height expected is then
    // INT_MIN itself.
    QTest::newRow("min") << "-2147483648" << true << INT_MIN;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("minus alone") << "-" << false << 0;
    QTest::newRow("minus after a digit") << "5-" << false << 0;
    // One more than the largest int, so it counts as no number, like the empty text.
    QTest::newRow("beyond 32 bits") << "2147483648" << false << 0;
  }
  // An update takes the caption and face first, then the size, then the style, and stops at a size
  // that is no number. The setup makes the preview differ from the controls at each of these
  // steps, so that the one setText further down shows how far the update ran.
  void sizeText() {
    QFETCH(QString, text);
    QFETCH(bool, taken);
    QFETCH(int, height);
    w->show();
    w->sizeEdit->setText(QStringLiteral("20"));
    w->boldBox->setChecked(true);
    // 20 * 96 / 72 is 26.67, rounded to 27. This is the height that the rows with a refused text
    // must keep.
    QCOMPARE(w->previewFont().height, 27);
    QVERIFY(w->previewFont().bold);
    // U checked while the size is no number: the style steps have something to take.
    w->sizeEdit->setText(QStringLiteral("x"));
    w->underlineBox->setChecked(true);
    // The box is checked but the preview is not underlined, because the update stopped at the
    // size. The underline is left waiting for the next valid number.
    QVERIFY(!w->previewFont().underline);
    // The preview is set to DejaVu Serif, then the list moves to DejaVu Sans in silence. A caption
    // that reads DejaVu Sans later can therefore only come from the update under test.
    pickFace(*w, QStringLiteral("DejaVu Serif"));
    w->faceBox->setCurrentIndex(w->faceBox->findText(QStringLiteral("DejaVu Sans")));  // no change raised
    const lk::maker::MakerFont before = w->previewFont();

    w->sizeEdit->setText(text);
    // Caption and face follow the list in every case.
    QCOMPARE(w->sampleLabel->text(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(w->previewFont().face, QStringLiteral("DejaVu Sans"));
    QCOMPARE(w->previewFont().height, taken ? height : before.height);
    // The waiting underline arrives with a valid size and stays away otherwise, so it has the same
    // value as taken.
    QCOMPARE(w->previewFont().underline, taken);
    // Bold was taken while the size was 20, so it holds in every row, whether or not the new text
    // is a number.
    QVERIFY(w->previewFont().bold);
    QCOMPARE(w->sampleLabel->font(), lk::maker::toQFont(w->previewFont()));
  }

  // A sample wider than its label is not cut under the U button: it starts at
  // the label's left, its whole name in the tip; one that fits stays centred.
  void wideSampleStartsBesideTheStyleButtons() {
    w->show();
    pickFace(*w, QStringLiteral("DejaVu Sans"));
    // 4 points are 5 pixels and 40 points are 53, one on each side of the label's width of 71 for
    // this name.
    for (const int size : {4, 40}) {
      w->sizeEdit->setText(QString::number(size));
      QLabel* sample = w->sampleLabel;
      const bool fits = sample->fontMetrics().horizontalAdvance(sample->text()) <= sample->width();
      // Makes sure that the two sizes really reach both cases; with other font metrics the checks
      // below might test the same case twice.
      QCOMPARE(fits, size == 4);
      QCOMPARE(sample->alignment(), fits ? Qt::Alignment(Qt::AlignCenter) : Qt::AlignLeft | Qt::AlignVCenter);
      QCOMPARE(sample->toolTip(), fits ? QString() : QStringLiteral("DejaVu Sans"));
      QVERIFY(sample->x() >= w->underlineBox->x() + w->underlineBox->width());
    }
  }

  // Press and release are sent apart because they do different work: the press empties the box,
  // and the release puts a 0 into it.
  void emptiedSizeBoxBecomesZero() {
    w->show();
    w->sizeEdit->setFocus();
    w->sizeEdit->selectAll();
    QTest::keyPress(w->sizeEdit, Qt::Key_Backspace);
    QCOMPARE(w->sizeEdit->text(), QString());
    QCOMPARE(w->sampleLabel->text(), QStringLiteral("Tahoma"));  // the change ran up to the size
    // The empty text stopped the update before the size, so the height is still the starting 11
    // pixels.
    QCOMPARE(w->previewFont().height, 11);
    QTest::keyRelease(w->sizeEdit, Qt::Key_Backspace);
    QCOMPARE(w->sizeEdit->text(), QStringLiteral("0"));
    QCOMPARE(w->previewFont().height, 0);
    QCOMPARE(w->previewFont().size(), 0);
    // Typing a digit replaces the selected "0".
    QTest::keyClicks(w->sizeEdit, QStringLiteral("9"));
    QCOMPARE(w->sizeEdit->text(), QStringLiteral("9"));
    // 9 * 96 / 72 = 12 pixels. Had the 0 not been selected, the digit would have been added to it
    // and the text would not be a plain 9.
    QCOMPARE(w->previewFont().height, 12);
    // A minus after a digit, typed: the size stays.
    QTest::keyClicks(w->sizeEdit, QStringLiteral("-"));
    QCOMPARE(w->sizeEdit->text(), QStringLiteral("9-"));
    QCOMPARE(w->previewFont().height, 12);
  }

  void styleToggleWithoutANumber() {
    w->show();
    w->sizeEdit->setText(QStringLiteral("-"));
    pickFace(*w, QStringLiteral("DejaVu Sans"));
    // Moves the list without raising a change, so that the click on B has a new face to fetch and
    // can be seen to run the update.
    w->faceBox->setCurrentIndex(w->faceBox->findText(QStringLiteral("DejaVu Serif")));
    QTest::mouseClick(w->boldBox, Qt::LeftButton);
    QVERIFY(w->boldBox->isChecked());
    QTest::mouseClick(w->underlineBox, Qt::LeftButton);
    QVERIFY(w->underlineBox->isChecked());
    // Caption and face come again from the list; size and style stay.
    QCOMPARE(w->sampleLabel->text(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(w->previewFont().face, QStringLiteral("DejaVu Serif"));
    // No valid size has been taken since the window was made, so this is the starting height and
    // not the 12 points first shown.
    QCOMPARE(w->previewFont().height, 11);
    QVERIFY(!w->previewFont().bold);
    QVERIFY(!w->previewFont().underline);
    // With a number the toggles take.
    w->sizeEdit->setText(QStringLiteral("12"));
    // One valid size brings in both toggles at once, as the update reads the state of the boxes
    // and not their clicks.
    QVERIFY(w->previewFont().bold && w->previewFont().underline);
    QTest::mouseClick(w->boldBox, Qt::LeftButton);
    QVERIFY(!w->previewFont().bold && w->previewFont().underline);
  }

  void noFaceSelected() {
    w->show();
    // Index -1 makes currentText() empty, so caption and face become empty too, while the size
    // must still be taken: 14 * 96 / 72 is 18.67, rounded to 19.
    w->faceBox->setCurrentIndex(-1);  // as on a system without Tahoma
    w->sizeEdit->setText(QStringLiteral("14"));
    QCOMPARE(w->sampleLabel->text(), QString());
    QCOMPARE(w->previewFont().face, QString());
    QCOMPARE(w->previewFont().height, 19);
    w->createButton->Click();
    QCOMPARE(w->strip().pixel(w->strip().width() - 1, 0), kFuchsia);
  }

  // "bitmap font ..." draws a pixel font in place of the face until a face
  // is picked again; a file that is no font changes nothing and says why.
  void bitmapFontInPlaceOfTheFace() {
    const QString terminus = QStringLiteral("/usr/share/consolefonts/Lat2-Terminus16.psf.gz");
    QTemporaryDir dir;
    const QString notes = writeAll(dir.filePath(QStringLiteral("notes.txt")), "no font\n");
    ScriptedDialogs dialogs;
    w->show();
    // The dialogs use up the answers in order, one for each click: the empty text stands for a
    // cancelled dialog, then comes a text file, then a real font.
    dialogs.answers = QStringList{QString(), notes, terminus};
    w->bitmapFontButton->Click();  // cancelled
    w->bitmapFontButton->Click();
    // One message after two clicks: the refused file is named with its reason, and the cancelled
    // dialog says nothing.
    QCOMPARE(dialogs.messages, QStringList{notes + QStringLiteral(": this is no PSF or BDF font")});
    QVERIFY(!w->bitmapFont());
    QCOMPARE(w->sampleLabel->text(), QStringLiteral("no font"));
    w->bitmapFontButton->Click();
    QCOMPARE(dialogs.asked,
             QStringList(3, QStringLiteral("open PSF and BDF fonts|*.psf *.psf.gz *.bdf *.bdf.gz|all files|*")));
    // The console fonts' folder first, then the folder of the last choice.
    QCOMPARE(dialogs.startFolders,
             (QStringList{QStringLiteral("/usr/share/consolefonts"), QStringLiteral("/usr/share/consolefonts"),
                          QDir(dir.path()).absolutePath()}));
    QVERIFY(w->bitmapFont());
    QCOMPARE(w->sampleLabel->text(), QStringLiteral("Lat2-Terminus16.psf.gz"));

    // An outline is switched on to show that the choices of the second panel apply to a bitmap
    // font as well.
    w->outlineBox->setChecked(true);
    w->createButton->Click();
    // The expected strip is made apart from the window: the file is read again and drawn with the
    // window's own style and code page 1250, its starting choice. The advances are compared along
    // with the picture.
    const lk::PixelFont font = lk::readPixelFontFile(terminus.toStdString());
    const lk::maker::RenderedStrip drawn = lk::maker::drawStrip(font, w->style(), lk::CodePage::get(1250));
    QCOMPARE(w->strip(), drawn.image);
    QCOMPARE(w->stripLayout().advance, drawn.layout.advance);
    QCOMPARE(dialogs.messages.last(),
             QStringLiteral("the bitmap font has no glyph for \u2421 (U+007F), its image is empty"));

    pickFace(*w, QStringLiteral("DejaVu Sans"));
    QVERIFY(!w->bitmapFont());
    QCOMPARE(w->sampleLabel->text(), QStringLiteral("DejaVu Sans"));
    // rendered() draws the plain style, so the outline must be off again before the two strips can
    // match.
    w->outlineBox->setChecked(false);
    w->createButton->Click();
    // Picking the face also took the 12 points of the size box, which gives 12 * 96 / 72 = 16
    // pixels.
    QCOMPARE(w->strip(), rendered(QStringLiteral("DejaVu Sans"), 16));
    // Still the refused file and the empty glyph; rendering with the face added no message.
    QCOMPARE(dialogs.messages.size(), 2);
    QVERIFY(!dialogs.unexpected);
    QVERIFY(reported.isEmpty());
  }

  // A name typed with .png is written as .bmp. The older file under the .bmp name shows that the
  // question comes for the name written, and that a refusal leaves the file alone.
  void savePngAsBmp() {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const QString bmp = dir.filePath(QStringLiteral("out.bmp"));
    QFile old(bmp);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older file");
    old.close();
    ScriptedDialogs dialogs;
    w->show();
    pickFace(*w, QStringLiteral("DejaVu Sans"));
    w->boldBox->setChecked(true);
    w->createButton->Click();
    // The name written is asked about, not the name typed: kept first, then replaced.
    dialogs.answers = QStringList{png, png};
    // The first question is answered with 1, which keeps the old file, and the second with 0,
    // which replaces it.
    dialogs.replies = {1, 0};
    w->saveButton->Click();
    QCOMPARE(readAll(bmp), QByteArray("an older file"));
    w->saveButton->setFocus();
    // Return on the focused button has to do the same as Click() did above, down to the question.
    QTest::keyClick(w->saveButton, Qt::Key_Return);
    QCOMPARE(dialogs.asked, (QStringList{QStringLiteral("save *.bmp|*.bmp"), QStringLiteral("save *.bmp|*.bmp")}));
    QCOMPARE(dialogs.questions, QStringList(2, QStringLiteral("out.bmp already exists.\rDo you want to replace it?")));
    QVERIFY(!dialogs.unexpected);
    QVERIFY(reported.isEmpty());
    QVERIFY(!QFile::exists(png));
    QVERIFY(QFile::exists(bmp));
    QVERIFY(readAll(bmp) != QByteArray("an older file"));
    // The next save starts at the name chosen, as typed.
    dialogs.answers = QStringList{QString()};
    // The dialog is cancelled at once; it is opened only to record the name it starts with.
    w->saveButton->Click();
    QCOMPARE(dialogs.startNames.last(), png);

    // Pillow reads what Pillow reads: a 24-bit RGB picture, pixel for pixel the strip.
    const QString raw = dir.filePath(QStringLiteral("pixels.raw"));
    // A reader independent of Qt checks the file, so that an error shared by Qt's writing and
    // reading of BMP cannot hide. The script prints format, mode and size and writes the bare
    // pixels to a second file.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys; from PIL import Image\n"
                                 "im = Image.open(sys.argv[1]); print(im.format, im.mode, im.width, im.height)\n"
                                 "open(sys.argv[2], 'wb').write(im.tobytes())"),
                  bmp, raw});
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(python.exitCode(), 0);
    const QImage& strip = w->strip();
    QCOMPARE(QString::fromLatin1(python.readAllStandardOutput()).trimmed(),
             QStringLiteral("BMP RGB %1 %2").arg(strip.width()).arg(strip.height()));
    QFile pixels(raw);
    QVERIFY(pixels.open(QIODevice::ReadOnly));
    QVERIFY(pixels.readAll() == rgbBytes(strip));
  }

  void saveBeforeRenderingWritesNothing() {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    // An answer is ready although no dialog should ask for one. If the dialog did open, out.bmp
    // could be written, and the empty folder at the end would show it.
    dialogs.answers = QStringList{dir.filePath(QStringLiteral("out.bmp"))};
    w->show();
    w->saveButton->setFocus();
    QTest::keyClick(w->saveButton, Qt::Key_Return);
    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("there is nothing to save yet, click make font! first !")});
    QVERIFY(dialogs.asked.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
  }

  void cancelWritesNothing() {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    dialogs.answers = QStringList{QString()};
    w->show();
    w->createButton->Click();
    w->saveButton->Click();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    QVERIFY(reported.isEmpty());
  }

  // The name lies in a folder that does not exist and has no extension. The failure travels as an
  // exception to the application's handler, which puts it in reported, and the message names the
  // file with .bmp added.
  void saveErrorReachesTheReporter() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("no/such/folder/out"));
    ScriptedDialogs dialogs;
    dialogs.answers = QStringList{name};
    w->show();
    w->createButton->Click();
    w->saveButton->setFocus();
    QTest::keyClick(w->saveButton, Qt::Key_Return);
    QCOMPARE(reported, QStringList{QStringLiteral("Cannot create file ") + name + QStringLiteral(".bmp")});
  }

  // The CLI draws what the window draws: its default is the window's first
  // rendering, and family, size and style match the same choices in the window.
  void cliMatchesTheWindow_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("face");
    // The size is kept as text because it is typed into the size box. An empty face or size means
    // that the control is left alone, as in the default row.
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");
    QTest::newRow("default") << QStringList{} << QString() << QString() << false << false;
    QTest::newRow("DejaVu Sans 12 bold") << QStringList{"--family", "DejaVu Sans", "--size", "12", "--bold"}
                                         << "DejaVu Sans"
                                         << "12" << true << false;
    // Neither side names a face: the command line falls back to its default, and the window takes
    // Tahoma from its list when the size changes.
    QTest::newRow("Tahoma 9 underline") << QStringList{"--size", "9", "--underline"} << ""
                                        << "9" << false << true;
  }
  void cliMatchesTheWindow() {
    QFETCH(QStringList, args);
    QFETCH(QString, face);
    QFETCH(QString, size);
    QFETCH(bool, bold);
    QFETCH(bool, underline);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("cli.bmp"));
    QProcess cli;
    cli.start(QStringLiteral(LK_CLI), QStringList{QStringLiteral("render")} + args + QStringList{out});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);

    w->show();
    if (!face.isEmpty()) pickFace(*w, face);
    if (!size.isEmpty()) w->sizeEdit->setText(size);
    if (bold) QTest::mouseClick(w->boldBox, Qt::LeftButton);
    if (underline) QTest::mouseClick(w->underlineBox, Qt::LeftButton);
    w->createButton->Click();

    const QImage fromCli(out);
    QVERIFY(!fromCli.isNull());
    // QImage finds pictures of different formats unequal, whatever their pixels, so the file read
    // back is first brought to RGB32, the strip's format.
    QCOMPARE(fromCli.convertToFormat(QImage::Format_RGB32), w->strip());
  }

  // The choices of the second panel draw what the same options of the CLI
  // draw. A choice is made as a user makes it: "name" toggles that box,
  // "name=text" types the text into that box or picks that entry of a list.
  void choicesMatchTheCli_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("choices");
    // The smooth box starts checked, so the one click turns smoothing off.
    QTest::newRow("crisp") << QStringList{"--mono"} << QStringList{"box_smooth"};
    QTest::newRow("ink and paper") << QStringList{"--ink", "200,30,30", "--paper", "10,10,60"}
                                   << QStringList{"edit_ink=200,30,30", "edit_paper=10,10,60"};
    QTest::newRow("crisp, outline 2, shadow up right")
        << QStringList{"--mono", "--outline", "255,255,0:2", "--shadow", "0,0,255:3,-2"}
        << QStringList{"box_smooth", "box_outline",         "edit_outline=255,255,0", "box_outlinewidth=2 px",
                       "box_shadow", "edit_shadow=0,0,255", "edit_shadowoffset=3,-2"};
    // Only the boxes are toggled, so the command line spells out the window's starting values: a
    // grey outline 1 pixel wide and a light grey shadow at 1,1.
    QTest::newRow("smooth outline and shadow")
        << QStringList{"--outline", "128,128,128:1", "--shadow", "192,192,192:1,1"}
        << QStringList{"box_outline", "box_shadow"};
    // The window has one box for the gradient, its end colour; the start colour is the ink. The
    // command line gives both in one option.
    QTest::newRow("gradient from the ink")
        << QStringList{"--gradient", "255,255,0:255,0,0"}
        << QStringList{"edit_ink=255,255,0", "box_gradient", "edit_gradient=255,0,0"};
    // Each full text is followed by one cut short, such as \"0,128,\", which is no colour. The
    // strip must still use the 0,128,0 before it, and the same goes for the shadow's offset.
    QTest::newRow("a text that does not read keeps the last colour")
        << QStringList{"--outline", "0,128,0", "--shadow", "0,0,0:2,2"}
        << QStringList{"box_outline",       "edit_outline=0,128,0",  "edit_outline=0,128,", "box_shadow",
                       "edit_shadow=0,0,0", "edit_shadowoffset=2,2", "edit_shadowoffset=2,"};
    QTest::newRow("Cyrillic") << QStringList{"--codepage", "1251"} << QStringList{"box_codepage=1251 (Cyrillic)"};
    QTest::newRow("Baltic, crisp") << QStringList{"--codepage", "1257", "--mono"}
                                   << QStringList{"box_codepage=1257 (Baltic)", "box_smooth"};
  }
  // Both sides start from DejaVu Sans at 14 points, so any difference in the strips comes from the
  // choices of the row.
  void choicesMatchTheCli() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, choices);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("cli.bmp"));
    const QStringList font{"--family", "DejaVu Sans", "--size", "14"};
    QProcess cli;
    cli.start(QStringLiteral(LK_CLI), QStringList{QStringLiteral("render")} + font + args + QStringList{out});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);

    w->show();
    pickFace(*w, QStringLiteral("DejaVu Sans"));
    w->sizeEdit->setText(QStringLiteral("14"));
    for (const QString& choice : choices) {
      // The part before the first equals sign is the control's object name, and all that follows
      // is its text. A choice without the sign has an empty text, which a check box does not read.
      const QString name = choice.section(u'=', 0, 0), text = choice.section(u'=', 1);
      // Controls are found by object name, so renaming one in the window breaks the rows that use
      // it.
      QWidget* control = w->findChild<QWidget*>(name);
      QVERIFY2(control, qPrintable(name));
      if (auto* box = qobject_cast<PushCheckBox*>(control)) {
        QTest::mouseClick(box, Qt::LeftButton);
      } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        // Here the change of index is enough and activated is not raised, unlike for the map entry
        // in the next test.
        list->setCurrentIndex(list->findText(text));
      } else if (auto* edit = qobject_cast<NumberEdit*>(control)) {
        // Key presses go in where the cursor is, so the old text is selected first and the first
        // key replaces it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // The keys pass through the box's own handling, which may drop some. The comparison shows
        // that each character arrived before the strip is judged.
        QCOMPARE(edit->text(), text);
      }
    }
    w->createButton->Click();

    const QImage fromCli(out);
    QVERIFY(!fromCli.isNull());
    QCOMPARE(fromCli.convertToFormat(QImage::Format_RGB32), w->strip());
    // Each colour's swatch shows the colour drawn in.
    const lk::maker::Style style = w->style();
    for (auto [swatch, colour] : {std::pair{w->inkSwatch, style.ink}, std::pair{w->paperSwatch, style.paper}})
      QCOMPARE(swatch->palette().color(QPalette::Window), QColor(colour.r, colour.g, colour.b));
    // The outline is optional and set only in the rows that check its box; reading its colour
    // without this test would be undefined.
    if (style.outline)
      QCOMPARE(w->outlineSwatch->palette().color(QPalette::Window),
               QColor(style.outline->colour.r, style.outline->colour.g, style.outline->colour.b));
  }

  // "map from file ..." ends the code page list: a map written from a code
  // page draws that code page's strip, as the command line's render --map
  // does; a bad map is refused with its line and the code page stays; a
  // cancelled dialog leaves the choice as it was.
  void mapFromFileInTheCodePageList() {
    QTemporaryDir dir;
    const QString map = dir.filePath(QStringLiteral("cyrillic.map"));
    QProcess cli;
    cli.start(QStringLiteral(LK_CLI),
              {QStringLiteral("map"), QStringLiteral("--codepage"), QStringLiteral("1251"), map});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    const QString bad = dir.filePath(QStringLiteral("bad.map"));
    QFile badFile(bad);
    QVERIFY(badFile.open(QIODevice::WriteOnly));
    // The same byte on two lines is what makes the map bad, and the message must name both lines.
    badFile.write("0x41 A\n0x41 B\n");
    badFile.close();

    ScriptedDialogs d;
    d.answers = {QString(), bad, map};
    w->show();
    pickFace(*w, QStringLiteral("DejaVu Sans"));
    CodePageBox* box = w->codePageBox;
    // The entry is the last one only until a map is loaded, because the map gets an entry of its
    // own. Later choices are therefore looked up by text or data, not by this index.
    const int fromFile = box->count() - 1;
    QCOMPARE(box->itemText(fromFile), QStringLiteral("map from file ..."));
    for (int i = 0; i < 2; ++i) {  // cancelled, then refused
      // Selecting the entry and raising activated together stand for the user's choice. Afterwards
      // the list must have gone back to the code page, or it would show an entry that is not in
      // use.
      box->setCurrentIndex(fromFile);
      emit box->activated(fromFile);
      QCOMPARE(box->currentText(), QStringLiteral("1250 (Central European)"));
      QCOMPARE(w->codePage(), 1250);
    }
    // Two rounds have left a single message, so the cancelled dialog was silent.
    QCOMPARE(d.messages,
             QStringList{QStringLiteral(
                 "the character map bad.map is refused: line 2: the byte 0x41 is listed already on line 1")});
    QCOMPARE(d.asked.first(), QStringLiteral("open character maps|*.map *.txt|all files|*"));
    box->setCurrentIndex(fromFile);
    emit box->activated(fromFile);
    QCOMPARE(box->currentText(), QStringLiteral("map cyrillic.map"));
    // While a map is in use, codePage() gives 0 in place of a number.
    QCOMPARE(w->codePage(), 0);
    w->createButton->Click();
    const QImage fromMap = w->strip();

    // The code page entries carry their number as item data, so they can be found without their
    // full text.
    box->setCurrentIndex(box->findData(1251));
    emit box->activated(box->currentIndex());
    QCOMPARE(w->codePage(), 1251);
    w->createButton->Click();
    // The map was written from code page 1251, so both ways must give the same strip, pixel for
    // pixel.
    QCOMPARE(fromMap, w->strip());
    // The map stays in the list, to be chosen again without a dialog.
    box->setCurrentIndex(box->findText(QStringLiteral("map cyrillic.map")));
    emit box->activated(box->currentIndex());
    QCOMPARE(w->codePage(), 0);
    QVERIFY(!d.unexpected);
  }
};

// The application object comes first because widgets cannot be made without one and initTestCase
// asks for its instance. The exit code is the number of failed tests, so 0 means that all passed.
int main(int argc, char** argv) {
  vcl::Application app(argc, argv);
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "fontmakerwindow_test.moc"
