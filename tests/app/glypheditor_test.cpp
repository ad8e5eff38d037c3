// The glyph editor, driven through its real controls and the converter
// window's on the offscreen platform, with real files in a temporary folder.
// The converter's dialogs answer from a script.

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QScrollArea>
#include <QStatusBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "app/converterwindow.h"
#include "app/glypheditor.h"
#include "app/composer.h"
#include "app/glypheditortexts.h"
#include "app/stripview.h"
#include "controls/alignedtoolbutton.h"
#include "controls/bevelbutton.h"
#include "controls/texts.h"
#include "controls/vcl.h"
#include "core/bmp.h"
#include "core/conversion.h"
#include "core/edit.h"
#include "core/fon.h"
#include "core/fontfile.h"
#include "core/messages.h"
#include "core/stripfile.h"
#include "tests/support/qt_support.h"
#include "tests/support/test_support.h"

namespace {

using lk::testing::items;
using lk::testing::numbers;
using lk::testing::readAll;
using lk::testing::saveArtifact;
using lk::testing::ScriptedDialogs;

const QString kSample = QStringLiteral(LK_SAMPLE_FON);

// Three glyphs 3, 2 and 4 wide, 4 high, in greys: pixel i of glyph k is
// entry 10 + 20 k + i. The strip: glyphs at columns 0, 4 and 7, separators at 3, 6 and 11.
const std::vector<int> kWidths = {3, 2, 4};
constexpr int kHeight = 4;
QByteArray smallFont(const std::vector<int>& widths = kWidths, int height = kHeight) {
  std::size_t bytes = 0;
  for (int w : widths) bytes += std::size_t(w * height);
  lk::FonWriter out(lk::FontHeader{std::uint8_t(widths.size()), std::uint8_t(height)}, bytes);
  for (std::size_t k = 0; k < widths.size(); ++k) {
    std::uint8_t* p = out.addGlyph(std::uint8_t(widths[k]));
    for (int i = 0; i < widths[k] * height; ++i) p[i] = std::uint8_t(10 + 20 * k + std::size_t(i));
  }
  const std::vector<std::uint8_t> file = std::move(out).finish(lk::testing::greys());
  return QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
}

int index(const ConverterWindow& w, int x, int y) { return w.state().strip.row(y)[x]; }

// Collects the rectangles painted in a widget.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* w) { w->installEventFilter(this); }
  QRegion painted;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }
};

void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, modifiers);
  QApplication::sendEvent(w, &e);
}

// Runs action; meanwhile answers the first modal dialog that opens by f.
void whileModal(const std::function<void()>& action, const std::function<void(QWidget*)>& f) {
  bool answered = false;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) modal = QApplication::activePopupWidget();
    if (!modal || answered) return;
    answered = true;
    f(modal);
  });
  poll.start();
  action();
  QVERIFY(answered);
}

// The new glyph's width, as a user types it.
void answerWidth(int width, const std::function<void()>& action, int* shown = nullptr) {
  whileModal(action, [&](QWidget* modal) {
    auto* box = modal->findChild<QSpinBox*>(QStringLiteral("widthBox"));
    QVERIFY(box);
    if (shown) *shown = box->value();
    box->setValue(width);
    static_cast<QDialog*>(modal)->accept();
  });
}

}  // namespace

class TestGlyphEditor : public QObject {
  Q_OBJECT

  QTemporaryDir tmp_;

  QString file(const QString& name) const { return tmp_.filePath(name); }
  QString writeFile(const QString& name, const QByteArray& bytes) { return lk::testing::writeAll(file(name), bytes); }

  std::unique_ptr<ConverterWindow> window(ScriptedDialogs&, const QString& font) {
    auto w = std::make_unique<ConverterWindow>();
    w->setArguments(font.isEmpty() ? QStringList{} : QStringList{font});
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) qWarning("window not exposed");
    return w;
  }
  std::unique_ptr<ConverterWindow> small(ScriptedDialogs& d) {
    return window(d, writeFile(QStringLiteral("small.fon"), smallFont()));
  }

  // The editor opened by a double-click on glyph `glyph` of the small font.
  static GlyphEditor* open(ConverterWindow& w, int x = 5) {
    QTest::mouseDClick(w.stripView, Qt::LeftButton, Qt::NoModifier, QPoint(x, 1));
    GlyphEditor* e = w.editor();
    // The offscreen platform may give the converter its activation back after
    // the double-click's last events; the keys go to the active window.
    for (int i = 0; e && i < 100 && QApplication::activeWindow() != e; ++i) {
      e->activateWindow();
      QTest::qWait(5);
    }
    if (e && QApplication::activeWindow() != e) qWarning("editor not active");
    return e;
  }

  // An action of the editor, as a table names it.
  using Action = QAction* GlyphEditor::Actions::*;
  static QAction* act(GlyphEditor* e, Action action) { return e->actions().*action; }
  static QPoint at(GlyphEditor* e, int x, int y) { return e->canvas()->widgetRect(QRect(x, y, 1, 1)).center(); }
  static void press(GlyphEditor* e, int x, int y, Qt::MouseButton b = Qt::LeftButton,
                    Qt::KeyboardModifiers m = Qt::NoModifier) {
    mouse(e->canvas(), QEvent::MouseButtonPress, at(e, x, y), b, b, m);
  }
  static void drag(GlyphEditor* e, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    mouse(e->canvas(), QEvent::MouseMove, at(e, x, y), Qt::NoButton, b);
  }
  static void release(GlyphEditor* e, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    mouse(e->canvas(), QEvent::MouseButtonRelease, at(e, x, y), b, Qt::NoButton);
  }
  static void key(QWidget* w, const char* sequence) {
    const QKeySequence k = QKeySequence::fromString(QLatin1String(sequence));
    QTest::keyClick(w, k[0].key(), k[0].keyboardModifiers());
  }
  // What the converter's window shows on the screen at a pixel of its strip.
  static QRgb shown(ConverterWindow& w, int x, int y) {
    QCoreApplication::processEvents();
    const QPoint at = w.stripView->mapTo(&w, QPoint(x, y));
    return w.windowHandle()->screen()->grabWindow(w.winId(), at.x(), at.y(), 1, 1).toImage().pixel(0, 0);
  }
  static QRgb grey(int v) { return qRgb(v, v, v); }

 private slots:
  void initTestCase() { QVERIFY(tmp_.isValid()); }

  // A double-click on a glyph, the strip's context menu and Ctrl+E open the
  // editor; the double-click leaves the separator colour as it was, so a scan
  // after it finds the same widths.
  void opensFromTheConverter() {
    ScriptedDialogs d;
    auto w = small(d);
    const lk::Rgb separator = w->state().separator;
    const QString caption = w->scanColourText->Caption();
    GlyphEditor* e = open(*w, 5);
    QVERIFY(e && e->isVisible());
    QCOMPARE(e->currentGlyph(), std::optional<std::size_t>(1));
    QVERIFY(w->state().separator == separator);
    QCOMPARE(w->scanColourText->Caption(), caption);
    click(w->scanButton);
    QCOMPARE(w->state().widths, kWidths);
    QVERIFY(e->isVisible());
    // The font's height fills the view.
    const int room = e->canvasArea()->viewport()->height() - GlyphCanvas::kBand;
    QVERIFY2(e->zoom() * kHeight <= room && (e->zoom() == 32 || (e->zoom() + 1) * kHeight > room - 20),
             qPrintable(QString::number(e->zoom())));
    QCOMPARE(e->glyphList()->currentIndex().row(), 1);
    QCOMPARE(e->glyphList()->model()->data(e->glyphList()->model()->index(2, 1)).toInt(), 35);
    QCOMPARE(e->glyphList()->model()->data(e->glyphList()->model()->index(2, 3)).toInt(), 4);
    e->close();

    // The context menu, at the glyph under the pointer.
    whileModal(
        [&] {
          QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(8, 2), w->stripView->mapToGlobal(QPoint(8, 2)));
          QApplication::sendEvent(w->stripView, &menu);
        },
        [](QWidget* popup) {
          QVERIFY(qobject_cast<QMenu*>(popup));
          QCOMPARE(static_cast<QMenu*>(popup)->actions().first()->text(), QStringLiteral("edit glyphs ..."));
          QTest::keyClick(popup, Qt::Key_Down);
          QTest::keyClick(popup, Qt::Key_Return);
        });
    QVERIFY(e->isVisible());
    QCOMPARE(e->currentGlyph(), std::optional<std::size_t>(2));
    e->close();

    // Ctrl+E: at the glyph picked in the width list.
    w->widthList->setCurrentRow(0);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(e->isVisible());
    QCOMPARE(e->currentGlyph(), std::optional<std::size_t>(0));
    QVERIFY(d.messages.isEmpty());
    QVERIFY(d.questions.isEmpty());
    saveArtifact(e, QStringLiteral("editor-opened.png"));
  }

  // The image menu's effects: on the images selected in the list (a
  // Ctrl+click adds one), an outline grows them and the font, one undo step;
  // a recolouring of the whole font keeps every width; a recolouring that is
  // no list of pairs is told and changes nothing.
  void effectsOnTheSelectedImagesOrTheWholeFont() {
    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 5);
    QVERIFY(e);
    QTableView* list = e->glyphList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualRect(list->model()->index(2, 0)).center());
    QCOMPARE(list->selectionModel()->selectedRows().size(), 2);
    auto answer = [&](int scope, bool outline, const QString& recolour) {
      whileModal([&] { act(e, &GlyphEditor::Actions::effects)->trigger(); },
                 [&](QWidget* modal) {
                   QCOMPARE(modal->findChild<QComboBox*>(QStringLiteral("effectsScope"))->currentIndex(), 1);
                   modal->findChild<QComboBox*>(QStringLiteral("effectsScope"))->setCurrentIndex(scope);
                   modal->findChild<QCheckBox*>(QStringLiteral("outlineCheck"))->setChecked(outline);
                   modal->findChild<QSpinBox*>(QStringLiteral("outlineEntry"))->setValue(200);
                   modal->findChild<QLineEdit*>(QStringLiteral("recolourBox"))->setText(recolour);
                   static_cast<QDialog*>(modal)->accept();
                 });
    };
    answer(1, true, QString());
    QCOMPARE(w->state().widths, (std::vector<int>{3, 4, 6}));
    QCOMPARE(w->state().strip.height(), kHeight + 2);  // the ink reaches the top and bottom rows
    QCOMPARE(e->document().undoStack().count(), 1);
    for (int x = 4; x < 8; ++x) QCOMPARE(index(*w, x, 0), 200);
    QCOMPARE(index(*w, 4, 1), 200);
    QCOMPARE(index(*w, 5, 1), 30);  // glyph 1's first pixel
    QCOMPARE(index(*w, 0, 0), 10);  // a new row of paper, the commonest (lowest) entry
    QCOMPARE(index(*w, 0, 1), 10);
    QCOMPARE(shown(*w, 4, 0), grey(200));
    act(e, &GlyphEditor::Actions::undo)->trigger();
    QCOMPARE(w->state().widths, kWidths);
    QCOMPARE(w->state().strip.height(), kHeight);

    answer(2, false, QStringLiteral("30=31, 10=12"));
    QCOMPARE(w->state().widths, kWidths);
    QCOMPARE(index(*w, 4, 0), 31);
    QCOMPARE(index(*w, 0, 0), 12);
    QCOMPARE(e->document().undoStack().count(), 1);  // the undone step is gone

    answer(2, false, QStringLiteral("30=x"));
    QCOMPARE(d.messages.size(), 1);
    QVERIFY2(d.messages.first().contains(QStringLiteral("\"30=x\" is not a list of color pairs")),
             qPrintable(d.messages.first()));
    QCOMPARE(e->document().undoStack().count(), 1);
  }

  void refusesWhatItCannotEdit() {
    ScriptedDialogs d;
    auto w = window(d, QString());
    w->openEditor();
    QCOMPARE(d.messages, QStringList{QString::fromUtf8(lk::messages::nothingToEdit)});
    QVERIFY(!w->editor());
  }

  // A drag draws a line without gaps, left in the primary entry, right in the
  // secondary; a stroke is one undo step; the converter shows it at once.
  void pencilStrokes() {
    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 8);
    e->setEntries(200, 100);
    press(e, 7, 0);

    drag(e, 10, 3);  // one move across the glyph: the line fills the gap
    drag(e, 10, 0);
    release(e, 10, 0);
    for (auto [x, y] : {std::pair{7, 0}, {8, 1}, {9, 2}, {10, 3}, {10, 2}, {10, 1}, {10, 0}}) {
      QCOMPARE(index(*w, x, y), 200);
      QCOMPARE(shown(*w, x, y), grey(200));
    }
    QCOMPARE(index(*w, 8, 0), 51);  // untouched
    QCOMPARE(e->document().undoStack().count(), 1);
    // The right button, over the separator column and into the next glyph:
    // only the glyph where the stroke began is painted.
    press(e, 5, 2, Qt::RightButton);
    drag(e, 8, 2, Qt::RightButton);
    release(e, 8, 2, Qt::RightButton);
    QCOMPARE(index(*w, 4, 2), 34);
    QCOMPARE(index(*w, 5, 2), 100);
    QCOMPARE(w->state().strip.isFillColumn(6), true);
    QCOMPARE(index(*w, 7, 2), 58);
    QCOMPARE(e->document().undoStack().count(), 2);
    saveArtifact(e, QStringLiteral("editor-strokes.png"));

    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y.
    key(e, "Ctrl+Z");
    QCOMPARE(index(*w, 5, 2), 35);
    key(e, "Ctrl+Z");
    QCOMPARE(index(*w, 9, 2), 60);
    QCOMPARE(shown(*w, 9, 2), grey(60));
    key(e, "Ctrl+Shift+Z");
    QCOMPARE(index(*w, 9, 2), 200);
    key(e, "Ctrl+Y");
    QCOMPARE(index(*w, 5, 2), 100);
    QVERIFY(!e->actions().redo->isEnabled());
  }

  void paletteAndPickers() {
    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 1);
    PaletteGrid* grid = e->paletteGrid();
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->cellRect(37).center());
    QTest::mouseClick(grid, Qt::RightButton, Qt::NoModifier, grid->cellRect(250).center());
    QCOMPARE(e->primary(), 37);
    QCOMPARE(e->secondary(), 250);
    QVERIFY2(e->primaryLabel()->text().endsWith(QStringLiteral("primary : 37 (37,37,37)")),
             qPrintable(e->primaryLabel()->text()));
    QVERIFY(e->secondaryLabel()->text().endsWith(QStringLiteral("secondary : 250 (250,250,250)")));
    // A swatch of the window's own grey keeps a frame that stands out from the window.
    const QColor window = e->palette().color(QPalette::Window);
    QCOMPARE(window.red(), window.blue());
    QTest::mouseClick(grid, Qt::RightButton, Qt::NoModifier, grid->cellRect(window.red()).center());
    for (QLabel* swatch : {e->primarySwatch(), e->secondarySwatch()}) {
      const QImage shown = swatch->pixmap().toImage();
      QVERIFY(!shown.isNull());
      QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)),
               swatch == e->primarySwatch() ? QColor(37, 37, 37) : window);
      for (const QPoint edge :
           {QPoint(0, 0), QPoint(shown.width() - 1, shown.height() / 2), QPoint(shown.width() / 2, shown.height() - 1)})
        QVERIFY(std::abs(qGray(shown.pixel(edge)) - qGray(window.rgb())) > 64);
    }
    QTest::mouseClick(grid, Qt::RightButton, Qt::NoModifier, grid->cellRect(250).center());
    // Alt+click picks with any tool; the eyedropper's right button the secondary.
    press(e, 2, 3, Qt::LeftButton, Qt::AltModifier);
    release(e, 2, 3);
    QCOMPARE(e->primary(), 21);
    e->setTool(GlyphEditor::Tool::Eyedropper);
    press(e, 4, 0, Qt::RightButton);
    release(e, 4, 0, Qt::RightButton);
    QCOMPARE(e->secondary(), 30);
    press(e, 3, 0);  // a separator: the entry nearest to fuchsia
    release(e, 3, 0);
    QCOMPARE(e->primary(), lk::nearestEntry(lk::testing::greys(), lk::kFuchsia));
    QCOMPARE(e->document().undoStack().count(), 0);
    // The pickers set; the fill and the rectangle write their entries.
    e->setEntries(1, 2);
    e->toolAction(GlyphEditor::Tool::FloodFill)->trigger();
    press(e, 0, 0);
    release(e, 0, 0);
    QCOMPARE(index(*w, 0, 0), 1);
    QCOMPARE(index(*w, 1, 0), 11);  // every pixel of the sample differs: a region of one
    e->toolAction(GlyphEditor::Tool::Rectangle)->trigger();
    press(e, 8, 1, Qt::RightButton);
    drag(e, 12, 2, Qt::RightButton);
    release(e, 12, 2, Qt::RightButton);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 7; x <= 10; ++x)
        QCOMPARE(index(*w, x, y), (y == 1 || y == 2) && x >= 8 ? 2 : 50 + (y * 4) + (x - 7));
    QCOMPARE(e->document().undoStack().count(), 2);
  }

  // The glyph operations: the converter's width list, caption and strip follow
  // each one, its undo and its redo.
  void glyphOperationsFollowedByTheConverter() {
    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 5);
    e->setEntries(200, 100);
    using A = GlyphEditor::Actions;
    struct Step {
      Action action;
      int width;  // for the dialog of an insertion
      QStringList widths;
      QString caption;
    };
    const QString three = QStringLiteral("images : 3 height : 4 pixels");
    const QList<Step> steps = {
        {&A::widerRight, 0, {"3", "3", "4"}, three},
        {&A::insertAfter, 2, {"3", "3", "2", "4"}, QStringLiteral("images : 4 height : 4 pixels")},
        {&A::duplicate, 0, {"3", "3", "2", "2", "4"}, QStringLiteral("images : 5 height : 4 pixels")},
        {&A::moveLeft, 0, {"3", "3", "2", "2", "4"}, QStringLiteral("images : 5 height : 4 pixels")},
        {&A::remove, 0, {"3", "3", "2", "4"}, QStringLiteral("images : 4 height : 4 pixels")},
        {&A::addTop, 0, {"3", "3", "2", "4"}, QStringLiteral("images : 4 height : 5 pixels")},
        {&A::narrowerLeft, 0, {"3", "3", "1", "4"}, QStringLiteral("images : 4 height : 5 pixels")},
    };
    QList<lk::ConversionState> states{w->state()};
    for (const Step& s : steps) {
      if (s.action == &A::insertAfter) {
        int shown = -1;
        answerWidth(
            s.width, [&] { act(e, s.action)->trigger(); }, &shown);
        QCOMPARE(shown, 3);  // the current glyph's width
      } else {
        act(e, s.action)->trigger();
      }
      QCOMPARE(items(w->widthList), s.widths);
      QCOMPARE(w->captionLabel->text(), s.caption);
      QCOMPARE(w->stripView->size(), QSize(w->state().strip.width(), w->state().strip.height()));
      states.append(w->state());
    }
    QCOMPARE(e->document().undoStack().count(), steps.size());
    QCOMPARE(e->currentGlyph(), std::optional<std::size_t>(2));
    // The new rows are in the strip view, in the secondary entry; the separators go on.
    QCOMPARE(shown(*w, 0, 0), grey(100));
    QCOMPARE(shown(*w, 3, 0), qRgb(255, 0, 255));
    saveArtifact(e, QStringLiteral("editor-operations.png"));
    saveArtifact(w.get(), QStringLiteral("editor-operations-converter.png"));
    for (qsizetype i = steps.size(); i-- > 0;) {
      e->actions().undo->trigger();
      QCOMPARE(items(w->widthList), numbers(states[i].widths));
      QCOMPARE(w->captionLabel->text(), QString::fromStdString(states[i].caption));
      QVERIFY(lk::testing::sameState(w->state(), states[i]));
    }
    QVERIFY(!e->document().hasUnsavedEdits());
    for (qsizetype i = 0; i < steps.size(); ++i) e->actions().redo->trigger();
    QVERIFY(lk::testing::sameState(w->state(), states.last()));
    QVERIFY(d.messages.isEmpty());
  }

  // Copy, paste and the pixel shifts, each one step.
  void copyPasteShiftAndClear() {
    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 8);
    e->setEntries(200, 100);
    QVERIFY(!e->actions().paste->isEnabled());
    e->actions().copy->trigger();
    e->setCurrentGlyph(0);
    e->actions().paste->trigger();
    QCOMPARE(items(w->widthList), (QStringList{"4", "2", "4"}));
    QCOMPARE(index(*w, 0, 0), 50);
    QCOMPARE(index(*w, 8, 0), 50);
    e->actions().shiftRight->trigger();
    QCOMPARE(index(*w, 0, 0), 100);
    QCOMPARE(index(*w, 1, 0), 50);
    e->actions().clear->trigger();
    QCOMPARE(index(*w, 1, 3), 100);
    QCOMPARE(e->document().undoStack().count(), 3);
  }

  // The select tool (M) on glyph 2 (columns 7 to 10, pixel x,y entry
  // 50 + 4 y + x - 7): each use of the selection is one undo step, undone and
  // redone whole with the selection, the secondary entry (100) left where the
  // pixels went from.
  void selectionEdits() {
    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 8);
    e->setEntries(200, 100);
    key(e, "M");
    QCOMPARE(e->tool(), GlyphEditor::Tool::Select);
    using Pixels = std::vector<std::tuple<int, int, int>>;
    const struct {
      const char* name;
      bool selected;  // columns 8, 9 of rows 1, 2 first
      std::function<void()> use;
      Pixels pixels;
      std::optional<lk::PixelRect> after;
    } cases[] = {
        {"right arrow",
         true,
         [&] { key(e, "Right"); },
         {{8, 1, 100}, {9, 1, 55}, {10, 1, 56}, {10, 2, 60}},
         lk::PixelRect{9, 1, 2, 2}},
        {"Shift+Up: 4 pixels, all out of the glyph",
         true,
         [&] { key(e, "Shift+Up"); },
         {{8, 1, 100}, {9, 2, 100}, {8, 0, 51}},
         std::nullopt},
        {"drag from inside, up and left",
         true,
         [&] {
           press(e, 9, 2);
           drag(e, 8, 2);
           drag(e, 8, 1);
           QVERIFY(e->floating());
           QCOMPARE(index(*w, 8, 1), 55);  // nothing changes before the release
           release(e, 8, 1);
         },
         {{7, 0, 55}, {8, 0, 56}, {7, 1, 59}, {8, 1, 60}, {9, 1, 100}, {8, 2, 100}, {9, 2, 100}},
         lk::PixelRect{7, 0, 2, 2}},
        {"Delete", true, [&] { key(e, "Delete"); }, {{8, 1, 100}, {9, 2, 100}, {10, 1, 57}}, lk::PixelRect{8, 1, 2, 2}},
        {"flip horizontally",
         true,
         [&] { key(e, "Shift+H"); },
         {{8, 1, 56}, {9, 1, 55}, {8, 2, 60}},
         lk::PixelRect{8, 1, 2, 2}},
        {"flip vertically",
         true,
         [&] { key(e, "Shift+V"); },
         {{8, 1, 59}, {8, 2, 55}, {8, 0, 51}},
         lk::PixelRect{8, 1, 2, 2}},
        {"flip without a selection: the whole glyph",
         false,
         [&] { key(e, "Shift+H"); },
         {{7, 0, 53}, {10, 0, 50}, {8, 3, 64}},
         std::nullopt},
        {"cut", true, [&] { key(e, "Ctrl+X"); }, {{8, 1, 100}, {9, 2, 100}}, lk::PixelRect{8, 1, 2, 2}},
    };
    QUndoStack& undo = e->document().undoStack();
    const lk::GlyphStrip start = w->state().strip;
    for (const auto& c : cases) {
      qInfo("%s", c.name);
      if (c.selected) {
        press(e, 8, 1);
        drag(e, 9, 2);
        release(e, 9, 2);
        QCOMPARE(e->selection(), (lk::PixelRect{8, 1, 2, 2}));
      }
      const int steps = undo.index();
      c.use();
      QCOMPARE(undo.index(), steps + 1);
      for (auto [x, y, entry] : c.pixels) QCOMPARE(index(*w, x, y), entry);
      QCOMPARE(e->selection(), c.after);
      QVERIFY(!e->floating());
      const lk::GlyphStrip edited = w->state().strip;
      // The selection comes back with the pixels.
      key(e, "Ctrl+Z");
      QVERIFY(w->state().strip.sameAs(start));
      QCOMPARE(e->selection(), c.selected ? std::optional(lk::PixelRect{8, 1, 2, 2}) : std::nullopt);
      key(e, "Ctrl+Y");
      QVERIFY(w->state().strip.sameAs(edited));
      QCOMPARE(e->selection(), c.after);
      key(e, "Ctrl+Z");
      key(e, "Esc");
      QVERIFY(!e->selection());
    }
    // With a selection the glyph's own keys of the same keys wait: Delete
    // deleted no glyph, Shift+arrows shifted none.
    QCOMPARE(w->state().widths, (std::vector<int>{3, 2, 4}));
    // Without one they are back.
    key(e, "Shift+Left");
    QCOMPARE(index(*w, 7, 0), 51);
    key(e, "Delete");
    QCOMPARE(w->state().widths, (std::vector<int>{3, 2}));
  }

  // Ctrl+A, the outline at every zoom, a click that drops the selection, and
  // a selection that stays inside its glyph and goes with another glyph.
  void selectionShownAndDropped() {
    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 8);
    key(e, "Ctrl+A");
    QCOMPARE(e->selection(), (lk::PixelRect{7, 0, 4, 4}));
    for (int zoom : {1, 8, 32}) {
      e->setZoom(zoom);
      const QImage shot = e->canvas()->grab().toImage();
      // The outline's first pixel is white or black, never the glyph's grey 50.
      const QPoint corner = e->canvas()->widgetRect(QRect(7, 0, 1, 1)).topLeft();
      const QRgb c = shot.pixel(corner);
      QVERIFY2(c == qRgb(255, 255, 255) || c == qRgb(0, 0, 0), qPrintable(QString::number(zoom)));
      // The dashes march.
      QTRY_VERIFY(e->canvas()->grab().toImage() != shot);
    }
    e->setZoom(8);
    saveArtifact(e, QStringLiteral("editor-selection.png"));
    key(e, "Esc");
    QVERIFY(!e->selection());
    key(e, "M");
    press(e, 9, 3);
    drag(e, 13, -3);  // past glyph 2's edges: clipped to it
    release(e, 13, -3);
    QCOMPARE(e->selection(), (lk::PixelRect{9, 0, 2, 4}));
    // The arrows move it while the canvas has the focus only.
    e->findBox()->setFocus();
    key(e->findBox(), "Up");
    QCOMPARE(e->selection(), (lk::PixelRect{9, 0, 2, 4}));
    press(e, 7, 1);  // a click beside it drops it
    release(e, 7, 1);
    QVERIFY(!e->selection());
    key(e, "Ctrl+A");
    e->setCurrentGlyph(0);
    QVERIFY(!e->selection());
    // In the glyph list Ctrl+A selects its rows, and the arrows go along it
    // (the other glyph current, the selection goes).
    e->glyphList()->setFocus();
    key(e->glyphList(), "Ctrl+A");
    QCOMPARE(e->glyphList()->selectionModel()->selectedRows().size(), 3);
    QVERIFY(!e->selection());
    e->actions().selectAll->trigger();
    QVERIFY(e->selection());
    e->glyphList()->setFocus();
    key(e->glyphList(), "Down");
    QCOMPARE(e->currentGlyph(), std::optional<std::size_t>(1));
    QVERIFY(!e->selection());
    QCOMPARE(e->document().undoStack().count(), 0);
  }

  // Copy and paste inside the program keep the exact entries; the paste
  // floats where the mouse is, moves by the keys and the mouse without an
  // edit, and Enter (or a press beside it) lays it down as one step; Esc
  // drops it.
  void floatingPaste() {
    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 8);
    e->setEntries(200, 100);
    key(e, "M");
    press(e, 7, 0);
    drag(e, 8, 1);
    release(e, 8, 1);
    key(e, "Ctrl+C");
    QUndoStack& undo = e->document().undoStack();
    QCOMPARE(undo.count(), 0);
    e->setCurrentGlyph(0);
    drag(e, 1, 2, Qt::NoButton);  // the mouse over glyph 0
    key(e, "Ctrl+V");
    QCOMPARE(e->floating(), (lk::PixelRect{1, 2, 2, 2}));
    QCOMPARE(undo.count(), 0);
    key(e, "Left");
    key(e, "Shift+Up");
    QCOMPARE(e->floating(), (lk::PixelRect{0, -2, 2, 2}));
    press(e, 0, -1);  // dragged by a pixel of it
    drag(e, 0, 0);
    release(e, 0, 0);
    QCOMPARE(e->floating(), (lk::PixelRect{0, -1, 2, 2}));
    QCOMPARE(undo.count(), 0);
    key(e, "Return");
    QVERIFY(!e->floating());
    QCOMPARE(undo.count(), 1);
    // Its lower row landed, its upper one fell outside the glyph.
    QCOMPARE(index(*w, 0, 0), 54);
    QCOMPARE(index(*w, 1, 0), 55);
    QCOMPARE(index(*w, 0, 1), 13);
    QCOMPARE(e->selection(), (lk::PixelRect{0, 0, 2, 1}));
    key(e, "Ctrl+Z");
    QCOMPARE(index(*w, 0, 0), 10);

    // A press beside the floating pixels lays them down and does nothing else.
    key(e, "Ctrl+V");
    key(e, "P");
    press(e, 2, 3);
    release(e, 2, 3);
    QCOMPARE(undo.count(), 1);
    QCOMPARE(index(*w, 0, 0), 50);
    QCOMPARE(index(*w, 2, 3), 21);
    // Esc drops them.
    key(e, "Ctrl+V");
    QVERIFY(e->floating());
    key(e, "Esc");
    QVERIFY(!e->floating());
    QCOMPARE(undo.count(), 1);
    // A copy without a selection pastes over a glyph as before, width and all.
    key(e, "Esc");
    e->setCurrentGlyph(2);
    key(e, "Ctrl+C");
    e->setCurrentGlyph(1);
    key(e, "Ctrl+V");
    QCOMPARE(w->state().widths, (std::vector<int>{3, 4, 4}));
    QVERIFY(!e->floating());
  }

  // The system clipboard: a copy is a picture in the font's colours; a
  // picture another program put there pastes as the lowest entry of each
  // colour; one with colours the palette lacks is refused as the import
  // into the palette refuses it, or taken with the nearest ones.
  void systemClipboard() {
    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 8);
    key(e, "M");
    press(e, 7, 0);
    drag(e, 9, 1);
    release(e, 9, 1);
    key(e, "Ctrl+C");
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(3, 2));
    QCOMPARE(copied.pixel(0, 0), grey(50));
    QCOMPARE(copied.pixel(2, 1), grey(56));
    key(e, "Esc");

    // Another Letterkiln's copy, of the same number but its own: its picture pastes.
    auto* other = new QMimeData;
    QImage one(1, 1, QImage::Format_RGB32);
    one.setPixel(0, 0, grey(33));
    other->setImageData(one);
    other->setData(QStringLiteral("application/x-letterkiln-copy"),
                   QByteArray::number(QCoreApplication::applicationPid() + 1) + ":1");
    QGuiApplication::clipboard()->setMimeData(other);
    drag(e, 7, 0, Qt::NoButton);
    key(e, "Ctrl+V");
    QCOMPARE(e->floating(), (lk::PixelRect{7, 0, 1, 1}));
    key(e, "Return");
    QCOMPARE(index(*w, 7, 0), 33);

    // Another program's picture: greys are entries of their value in the
    // test palette, which has every grey once.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, grey(7));
    picture.setPixel(1, 0, grey(250));
    QGuiApplication::clipboard()->setImage(picture);
    QTRY_VERIFY(e->actions().paste->isEnabled());
    drag(e, 7, 0, Qt::NoButton);
    key(e, "Ctrl+V");
    QCOMPARE(e->floating(), (lk::PixelRect{7, 0, 2, 1}));
    key(e, "Return");
    QCOMPARE(index(*w, 7, 0), 7);
    QCOMPARE(index(*w, 8, 0), 250);
    QVERIFY(d.questions.isEmpty());

    // Its transparent pixels are left out, whatever colour they hold; so is
    // the flip that moves them along.
    QImage clear(3, 1, QImage::Format_ARGB32);
    clear.setPixel(0, 0, qRgba(9, 9, 8, 0));
    clear.setPixel(1, 0, qRgba(44, 44, 44, 255));
    clear.setPixel(2, 0, qRgba(45, 45, 45, 255));
    QGuiApplication::clipboard()->setImage(clear);
    key(e, "Ctrl+V");
    key(e, "Shift+H");
    key(e, "Return");
    QCOMPARE(index(*w, 7, 0), 45);
    QCOMPARE(index(*w, 8, 0), 44);
    QCOMPARE(index(*w, 9, 0), 52);
    QVERIFY(d.questions.isEmpty());

    const lk::GlyphStrip before = w->state().strip;
    const int steps = e->document().undoStack().count();
    const lk::Palette& palette = w->state().strip.palette();
    // A colour off the palette: its nearest entry is the grey next to it.
    QRgb off = qRgb(9, 9, 8);
    for (int i = 0; i < 256; ++i) QVERIFY(palette[std::size_t(i)] != (lk::Rgb{9, 9, 8}));
    picture.setPixel(1, 0, off);
    QGuiApplication::clipboard()->setImage(picture);
    d.replies = {1};  // cancel
    key(e, "Ctrl+V");
    const QString refusal = QString::fromStdString(lk::messages::offPalette(1, {{1, 0, "9,9,8"}}));
    QCOMPARE(d.questions, QStringList{refusal + QStringLiteral("\r") + texts::editor::kPasteNearest});
    QVERIFY(!e->floating());
    d.replies = {0};  // the nearest colours
    key(e, "Ctrl+V");
    QVERIFY(e->floating());
    key(e, "Return");
    QCOMPARE(index(*w, 8, 0), 9);
    QCOMPARE(e->document().undoStack().count(), steps + 1);
    key(e, "Ctrl+Z");
    QVERIFY(w->state().strip.sameAs(before));

    // Too large for any glyph: told, nothing pasted.
    QGuiApplication::clipboard()->setImage(QImage(300, 2, QImage::Format_RGB32));
    key(e, "Ctrl+V");
    QCOMPARE(d.messages, QStringList{texts::editor::pasteTooLarge(300, 2, 255, 255)});
    QVERIFY(!e->floating());
  }

  // An operation that would pass a limit says why, in a message box, and
  // changes nothing.
  void limitsRefusedWithAMessage() {
    ScriptedDialogs d;
    auto w = window(d, writeFile(QStringLiteral("wide.fon"), smallFont({255, 1}, 255)));
    GlyphEditor* e = open(*w, 3);
    const lk::ConversionState before = w->state();
    e->actions().widerLeft->trigger();
    e->actions().addBottom->trigger();
    QCOMPARE(d.messages, (QStringList{QString::fromStdString(lk::messages::widthLimit(256)),
                                      QString::fromStdString(lk::messages::heightLimit(256))}));
    QVERIFY(lk::testing::sameState(w->state(), before));
    QCOMPARE(e->document().undoStack().count(), 0);
    QVERIFY(!e->document().hasUnsavedEdits());
  }

  // Zoom by the keys and by Ctrl and the wheel, from 1x to 32x; the grid from 4x.
  void zoomAndGrid() {
    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 5);
    e->setZoom(3);
    key(e, "Ctrl++");
    QCOMPARE(e->zoom(), 4);
    key(e, "Ctrl+-");
    key(e, "Ctrl+-");
    QCOMPARE(e->zoom(), 2);
    QWheelEvent wheel(QPointF(at(e, 1, 1)), QPointF(), QPoint(), QPoint(0, 3 * 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(e->canvas(), &wheel);
    QCOMPARE(e->zoom(), 5);
    e->setZoom(100);
    QCOMPARE(e->zoom(), 32);
    e->setZoom(0);
    QCOMPARE(e->zoom(), 1);
    // A grid line at the left edge of each pixel from 4x up, and the pixel's
    // own colour inside it; glyph edges and separators are marked.
    for (int zoom : {3, 4, 8}) {
      e->setZoom(zoom);
      e->canvasArea()->horizontalScrollBar()->setValue(0);
      const QImage shot = e->canvas()->grab(QRect(0, 0, 12 * zoom, GlyphCanvas::kBand + kHeight * zoom)).toImage();
      const QPoint inside = at(e, 1, 2);
      QCOMPARE(shot.pixel(inside), grey(17));
      const QRgb edge = shot.pixel(QPoint(1 * zoom, GlyphCanvas::kBand + 2 * zoom + zoom / 2));
      QCOMPARE(edge != grey(17), zoom >= 4);
      saveArtifact(shot, QStringLiteral("editor-zoom-%1.png").arg(zoom));
    }
  }

  // A press on a glyph only partly in view makes it current without moving
  // the view, so the pixels under the mouse stay there for the whole stroke;
  // a glyph chosen in other ways still comes into view.
  void aPressLeavesTheViewWhereItIs() {
    ScriptedDialogs d;
    auto w = window(d, writeFile(QStringLiteral("wide.fon"), smallFont(std::vector<int>(40, 8))));
    GlyphEditor* e = open(*w, 1);
    e->setZoom(32);
    e->setEntries(200, 100);
    QScrollBar* bar = e->canvasArea()->horizontalScrollBar();
    const int view = e->canvasArea()->viewport()->width();
    bar->setValue(e->canvas()->glyphRect(20).left() - view + 3 * 32);  // its first three columns at the right edge
    const int before = bar->value();
    const int x = 20 * 9 + 1;
    press(e, x, 1);
    QCOMPARE(e->currentGlyph(), std::optional<std::size_t>(20));
    QCOMPARE(bar->value(), before);
    drag(e, x, 2);
    release(e, x, 2);
    QCOMPARE(index(*w, x, 1), 200);
    QCOMPARE(index(*w, x, 2), 200);
    QCOMPARE(bar->value(), before);
    e->setCurrentGlyph(30);
    QVERIFY(bar->value() != before);
  }

  // Repaints cover what changed, not the whole view.
  void repaintsOnlyWhatChanged() {
    ScriptedDialogs d;
    auto w = window(d, kSample);
    GlyphEditor* e = open(*w, 40);
    QCoreApplication::processEvents();
    PaintWatch canvas(e->canvas()), strip(w->stripView);
    const int x = w->state().layout().start(std::size_t(*e->currentGlyph())) + 1;
    e->setEntries(std::uint8_t(index(*w, x, 5) + 1), 0);
    press(e, x, 5);
    release(e, x, 5);
    QCoreApplication::processEvents();
    QCOMPARE(strip.painted.boundingRect(), QRect(x, 5, 1, 1));
    QVERIFY(e->canvas()->widgetRect(QRect(x, 5, 1, 1)).contains(canvas.painted.boundingRect()));
    // A width change: from the glyph's edge on.
    canvas.painted = {};
    strip.painted = {};
    e->actions().widerLeft->trigger();
    QCoreApplication::processEvents();
    const int left = w->state().layout().start(std::size_t(*e->currentGlyph()));
    QVERIFY(strip.painted.boundingRect().left() >= left);
    QVERIFY(!strip.painted.isEmpty());
    QVERIFY(canvas.painted.boundingRect().left() >= left * e->zoom() - 2);
  }

  // After edits that move glyphs, which the canvas moves on the screen instead
  // of painting them again, it shows what painting it afresh shows.
  void movedColumnsShowWhatAFreshPaintShows() {
    ScriptedDialogs d;
    auto w = window(d, kSample);
    GlyphEditor* e = open(*w, 40);
    e->setZoom(6);
    QWidget* viewport = e->canvasArea()->viewport();
    auto onScreen = [&] {
      QCoreApplication::processEvents();
      const QPoint at = viewport->mapTo(e, QPoint(0, 0));
      return e->windowHandle()
          ->screen()
          ->grabWindow(e->winId(), at.x(), at.y(), viewport->width(), viewport->height())
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
    };
    auto afresh = [&] {
      const QRect visible = QRect(-e->canvas()->pos(), viewport->size()) & e->canvas()->rect();
      QImage image(viewport->size(), QImage::Format_RGB32);
      image.fill(viewport->palette().color(viewport->backgroundRole()));
      QPainter painter(&image);
      painter.drawImage(visible.topLeft() + e->canvas()->pos(), e->canvas()->grab(visible).toImage());
      return image;
    };
    using A = GlyphEditor::Actions;
    for (Action step : {&A::narrowerLeft, &A::widerRight, &A::widerLeft, &A::copy, &A::duplicate, &A::remove,
                        &A::moveLeft, &A::moveRight, &A::insertBefore, &A::undo, &A::undo, &A::redo, &A::narrowerRight,
                        &A::paste, &A::undo, &A::addTop, &A::undo}) {
      if (step == &A::insertBefore)
        answerWidth(4, [&] { act(e, step)->trigger(); });
      else
        act(e, step)->trigger();
      const QImage shown = onScreen();
      if (shown != afresh()) {
        saveArtifact(shown, QStringLiteral("editor-moved-shown.png"));
        saveArtifact(afresh(), QStringLiteral("editor-moved-afresh.png"));
        QFAIL(qPrintable(act(e, step)->objectName()));
      }
    }
  }

  // With edits not yet saved, every road that would lose them asks first: save
  // (and go on), discard (and go on), or stay. Roads without edits ask nothing.
  void nothingLost_data() {
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("reply");  // -1: no edit made
    for (const char* road : {"open", "drop", "import", "import into palette", "close"}) {
      QTest::newRow(qPrintable(QStringLiteral("%1, no edits").arg(road))) << road << -1;
      QTest::newRow(qPrintable(QStringLiteral("%1, save").arg(road))) << road << 0;
      QTest::newRow(qPrintable(QStringLiteral("%1, discard").arg(road))) << road << 1;
      QTest::newRow(qPrintable(QStringLiteral("%1, stay").arg(road))) << road << 2;
    }
  }

  void nothingLost() {
    QFETCH(QString, road);
    QFETCH(int, reply);
    const QByteArray otherFont = smallFont({1, 1}, 2);
    const QString other = writeFile(QStringLiteral("other.fon"), otherFont);
    lk::ConversionState exported;
    lk::loadFont(exported, std::span(reinterpret_cast<const std::uint8_t*>(otherFont.constData()),
                                     std::size_t(otherFont.size())));
    const std::vector<std::uint8_t> bmp = lk::exportBytes(exported, lk::defaultStripFormat());
    const QString bitmap = writeFile(QStringLiteral("other.bmp"),
                                     QByteArray(reinterpret_cast<const char*>(bmp.data()), qsizetype(bmp.size())));
    const QString saved = file(QStringLiteral("saved.fon"));
    QFile::remove(saved);

    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 5);
    QSignalSpy closed(w.get(), &ConverterWindow::closed);
    if (reply >= 0) {
      e->setEntries(200, 100);
      e->actions().widerRight->trigger();
      QVERIFY(e->document().hasUnsavedEdits());
      d.replies = {reply};
      if (reply == 0) d.answers = {saved};
    }
    if (road == QLatin1String("open")) {
      d.answers.append(other);
      click(w->openButton);
    } else if (road == QLatin1String("import")) {
      d.answers.append(bitmap);
      click(w->importButton);
    } else if (road == QLatin1String("import into palette")) {
      d.answers.append(bitmap);
      w->importIntoPaletteClicked();
    } else if (road == QLatin1String("drop")) {
      w->filesDropped({other});
    } else {
      w->close();
    }
    QCOMPARE(d.questions.size(), reply >= 0 ? 1 : 0);
    if (reply >= 0)
      QCOMPARE(d.questions.first(),
               QStringLiteral("the images were edited and the font is not saved yet ! save it first ?"));
    QVERIFY(!d.unexpected);
    const bool goesOn = reply != 2;
    if (reply == 0) {
      // The saved file holds the edit: glyph 1 one column wider.
      const QByteArray bytes = readAll(saved);
      QVERIFY(!bytes.isEmpty());
      QCOMPARE(int(lk::readFon(
                       std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())))
                       .glyphs[1]
                       .width),
               3);
    }
    if (road == QLatin1String("close")) {
      QCOMPARE(closed.count(), goesOn ? 1 : 0);
      QCOMPARE(w->isVisible(), !goesOn);
    } else {
      if (goesOn && !road.startsWith(QLatin1String("import")))
        QCOMPARE(w->captionLabel->text(), QStringLiteral("images : 2 height : 2 pixels"));
      QCOMPARE(w->state().strip.height() == 2, goesOn);
      // A load or an import clears the undo steps; staying keeps them.
      QCOMPARE(e->document().undoStack().count(), goesOn || reply < 0 ? 0 : 1);
      QCOMPARE(e->document().hasUnsavedEdits(), !goesOn);
    }
  }

  // A scan that finds the edited widths and a save whose font comes back as
  // the same strip keep the undo steps: after the save nothing is unsaved,
  // and an undo makes the font differ from the file again.
  void scanAndSaveKeepTheSteps() {
    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 5);
    e->actions().widerRight->trigger();
    w->stripPressed(3, 0);  // a separator: fuchsia again after the double-click
    click(w->scanButton);
    QCOMPARE(e->document().undoStack().count(), 1);
    QVERIFY(e->document().hasUnsavedEdits());
    QCOMPARE(items(w->widthList), (QStringList{"3", "3", "4"}));  // the scan finds the edited widths
    d.answers = {file(QStringLiteral("scanned.fon"))};
    key(e, "Ctrl+S");  // the editor's save is the converter's
    QCOMPARE(d.asked, QStringList{QStringLiteral("save *.fon|*.fon")});
    QVERIFY(!e->document().hasUnsavedEdits());
    QCOMPARE(readAll(file(QStringLiteral("scanned.fon"))).size(), 2 + 2 * (1 + 3 * 4) + 1 + 4 * 4 + 768);
    QCOMPARE(e->document().undoStack().count(), 1);
    key(e, "Ctrl+Z");
    QCOMPARE(items(w->widthList), (QStringList{"3", "2", "4"}));
    QVERIFY(e->document().hasUnsavedEdits());
    key(e, "Ctrl+Y");
    QVERIFY(!e->document().hasUnsavedEdits());
    w->close();
    QVERIFY(d.questions.isEmpty());
  }

  // A save the font cannot take (every glyph deleted) writes nothing, says
  // why, and leaves the edits unsaved with their steps.
  void aRefusedSaveLeavesTheEditsUnsaved() {
    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 5);
    for (int k = 0; k < 3; ++k) e->actions().remove->trigger();
    QCOMPARE(w->state().widths.size(), 0u);
    w->saveFile(file(QStringLiteral("nothing.fon")));
    QCOMPARE(d.messages, QStringList{QString::fromUtf8(lk::messages::noWidthData)});
    QVERIFY(!QFile::exists(file(QStringLiteral("nothing.fon"))));
    QCOMPARE(e->document().undoStack().count(), 3);
    QVERIFY(e->document().hasUnsavedEdits());
  }

  // An imported strip whose separators are in an entry the load would not
  // give them comes back from its save with other separators: the steps made
  // on it end, and the font is saved.
  void aSaveThatChangesTheStripEndsTheSteps() {
    lk::Bitmap image = lk::Bitmap::indexed(12, kHeight, lk::testing::greys(), 250);
    for (int k = 0, x0 = 0; k < 3; x0 += kWidths[std::size_t(k)] + 1, ++k)
      for (int i = 0; i < kWidths[std::size_t(k)] * kHeight; ++i)
        image.indexRow(i / kWidths[std::size_t(k)])[x0 + i % kWidths[std::size_t(k)]] = std::uint8_t(10 + 20 * k + i);
    const std::vector<std::uint8_t> bmp = lk::encodeBmp8(image);
    ScriptedDialogs d;
    auto w = small(d);
    d.answers = {writeFile(QStringLiteral("grey250.bmp"),
                           QByteArray(reinterpret_cast<const char*>(bmp.data()), qsizetype(bmp.size())))};
    click(w->importButton);
    QCOMPARE(items(w->widthList), (QStringList{"3", "2", "4"}));
    GlyphEditor* e = open(*w, 5);
    e->actions().widerRight->trigger();
    d.answers = {file(QStringLiteral("grey250.fon"))};
    key(e, "Ctrl+S");
    QCOMPARE(items(w->widthList), (QStringList{"3", "3", "4"}));
    QVERIFY(index(*w, 3, 0) != 250);  // the load's separator entry
    QCOMPARE(e->document().undoStack().count(), 0);
    QVERIFY(!e->document().hasUnsavedEdits());
    QVERIFY(d.messages.isEmpty());
  }

  // A font of another height opened under the editor gets a zoom fitted to it,
  // and the status bar no longer tells a pixel of the font that went; a save
  // after rows were added keeps the zoom the user has.
  void anotherFontGetsItsOwnZoom() {
    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 5);
    const int fitted = e->zoom();
    QLabel* point = e->statusBar()->findChild<QLabel*>();
    drag(e, 1, 1, Qt::NoButton);
    QVERIFY(!point->text().isEmpty());
    e->actions().addTop->trigger();
    e->setZoom(fitted - 1);
    d.answers = {file(QStringLiteral("taller.fon"))};
    key(e, "Ctrl+S");
    QCOMPARE(e->zoom(), fitted - 1);

    const QByteArray taller = smallFont({2, 2}, kHeight * 4);
    w->openBytes(std::span(reinterpret_cast<const std::uint8_t*>(taller.constData()), std::size_t(taller.size())));
    QVERIFY(e->zoom() < fitted - 1);
    const int room = e->canvasArea()->viewport()->height() - GlyphCanvas::kBand;
    QVERIFY(e->zoom() * kHeight * 4 <= room);
    QVERIFY(point->text().isEmpty());
  }

  // The composer opens without taking the canvas's rows or the converter's
  // tool bar: the window stays on the screen and climbs no higher than the
  // converter's bottom (or where it stood), and the canvas shows every row of
  // the font at the zoom in use, the zoom fitted again where it must be.
  void composerLeavesRoomToEdit_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("converterTop");
    QTest::newRow("4 rows, converter at the top") << 4 << 0;
    QTest::newRow("16 rows, converter at the top") << 16 << 0;
    QTest::newRow("16 rows, converter lower") << 16 << 150;
    QTest::newRow("60 rows") << 60 << 0;
  }
  void composerLeavesRoomToEdit() {
    QFETCH(int, height);
    QFETCH(int, converterTop);
    ScriptedDialogs d;
    auto w = window(d, writeFile(QStringLiteral("rows.fon"), smallFont(kWidths, height)));
    const QRect screen = w->screen()->availableGeometry();
    w->move(screen.left() + 40, screen.top() + converterTop);
    GlyphEditor* e = open(*w, 5);
    QVERIFY(e);
    const QRect before = e->frameGeometry();
    const int fitted = e->zoom();
    e->actions().compose->trigger();
    QVERIFY(e->composer()->isVisible());
    QCoreApplication::processEvents();
    const QRect after = e->frameGeometry();
    // On a screen smaller than the editor can be, it goes no further off it than it stood.
    QVERIFY(after.top() >= screen.top());
    QVERIFY(after.bottom() <= std::max(screen.bottom(), before.bottom()));
    // It climbs no higher than the converter's bottom or where it stood, unless it must to be on the screen.
    QVERIFY(after.top() >=
            std::min({before.top(), w->frameGeometry().bottom() + 8, screen.bottom() + 1 - after.height()}));
    QVERIFY(after.height() >= before.height());
    const int bar = e->canvasArea()->horizontalScrollBar()->sizeHint().height();
    const int room = e->canvasArea()->viewport()->height() - GlyphCanvas::kBand - bar;
    QVERIFY2(e->zoom() * height <= room, qPrintable(QStringLiteral("zoom %1, room %2").arg(e->zoom()).arg(room)));
    QVERIFY(e->zoom() <= fitted);
    QVERIFY(e->zoom() >= 1);
    saveArtifact(e, QStringLiteral("composer-%1-rows-%2.png").arg(height).arg(converterTop));
  }

  // A scan that splits the strip elsewhere leaves nothing the editor can edit:
  // it closes and says why; a hidden editor says nothing.
  void closesWhenTheStripCannotBeEdited() {
    ScriptedDialogs d;
    auto w = small(d);
    GlyphEditor* e = open(*w, 5);
    w->stripPressed(0, 0);  // a glyph's colour as the separator
    click(w->scanButton);
    QVERIFY(!e->isVisible());
    const QString why = QString::fromUtf8(lk::messages::widthsDoNotMatch);
    QCOMPARE(d.messages, QStringList{texts::editor::closedText(why)});
    click(w->scanButton);
    QCOMPARE(d.messages.size(), 1);
    w->openEditor();
    QCOMPARE(d.messages, (QStringList{texts::editor::closedText(why), why}));
  }

 private:
  static void click(AlignedToolButton* b) { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center()); }
  static void click(BevelButton* b) {
    const QPoint centre = b->rect().center();
    QCursor::setPos(b->mapToGlobal(centre));
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, centre);
  }
};

int main(int argc, char** argv) {
  vcl::Application app(argc, argv);
  app.setTitle(texts::kTitle);  // as the program's start-up does
  TestGlyphEditor test;
  return QTest::qExec(&test, argc, argv);
}

#include "glypheditor_test.moc"
