// The glyph editor's views for translators, driven through their real
// controls on the offscreen platform with hand-made fonts in a temporary
// folder: the code page, the characters of the glyph list, finding a glyph by
// its character, the converter strip's tip, the text preview and the coverage
// check of a text file.

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

#include <memory>
#include <vector>

#include "app/converterwindow.h"
#include "app/coverageview.h"
#include "app/settings.h"
#include "app/glypheditor.h"
#include "app/stripview.h"
#include "app/glypheditortexts.h"
#include "app/textpreview.h"
#include "controls/texts.h"
#include "controls/vcl.h"
#include "core/edit.h"
#include "core/fon.h"
#include "core/fontfile.h"
#include "core/messages.h"
#include "core/numbertext.h"
#include "tests/support/qt_support.h"
#include "tests/support/test_support.h"

namespace {

using lk::testing::items;
using lk::testing::saveArtifact;
using lk::testing::ScriptedDialogs;

// Glyph k, `widths[k]` wide, has entry 1 + (7k + i) % 254 at its pixel i (row
// by row), in the grey palette: every glyph shows its own greys, never entry 0.
QByteArray fontFile(const std::vector<int>& widths, int height) {
  std::size_t bytes = 0;
  for (int w : widths) bytes += std::size_t(w * height);
  lk::FonWriter out(lk::FontHeader{std::uint8_t(widths.size()), std::uint8_t(height)}, bytes);
  for (std::size_t k = 0; k < widths.size(); ++k) {
    std::uint8_t* p = out.addGlyph(std::uint8_t(widths[k]));
    for (int i = 0; i < widths[k] * height; ++i) p[i] = std::uint8_t(1 + (7 * k + std::size_t(i)) % 254);
  }
  const std::vector<std::uint8_t> file = std::move(out).finish(lk::testing::greys());
  return QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
}

// 230 glyphs 1 to 3 wide: past byte 255 at glyph 223.
std::vector<int> manyWidths() {
  std::vector<int> widths;
  for (int k = 0; k < 230; ++k) widths.push_back(1 + k % 3);
  return widths;
}

// 80 glyphs (bytes 33 to 112, to "p"), 3 rows: "#" empty, "i" 3 wide, the
// others 2 or 3.
constexpr int kTextHeight = 3;
constexpr int kTextGlyphs = 80;
std::vector<int> textWidths() {
  std::vector<int> widths;
  for (int k = 0; k < kTextGlyphs; ++k) widths.push_back(2 + k % 2);
  widths['#' - 33] = 0;
  widths['i' - 33] = 3;
  return widths;
}

int glyphOf(char c) { return c - 33; }

// Text typed as a keyboard types it, whatever the characters (QTest's own
// typing knows Latin-1 only).
void type(QWidget* w, const QString& text) {
  for (const uint c : text.toUcs4()) {
    const QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent key(t, 0, Qt::NoModifier, character);
      QApplication::sendEvent(w, &key);
    }
  }
}

}  // namespace

class TestTranslation : public QObject {
  Q_OBJECT

  QTemporaryDir tmp_;

  QString writeFile(const QString& name, const QByteArray& bytes) {
    return lk::testing::writeAll(tmp_.filePath(name), bytes);
  }

  std::unique_ptr<ConverterWindow> window(const QByteArray& font) {
    auto w = std::make_unique<ConverterWindow>();
    w->setArguments({writeFile(QStringLiteral("font.fon"), font)});
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) qWarning("window not exposed");
    return w;
  }

  static GlyphEditor* open(ConverterWindow& w, std::size_t glyph = 0) {
    w.openEditor(glyph);
    return w.editor();
  }

  // The code page as a user picks it in the editor's tool bar.
  static void choose(GlyphEditor* e, int codePage) {
    QComboBox* box = e->codePageBox();
    const int index = box->findData(codePage);
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
    emit box->activated(index);
    QCOMPARE(e->document().codePage(), codePage);
  }


  static QString cell(GlyphEditor* e, int row, int column, int role = Qt::DisplayRole) {
    const QAbstractItemModel* model = e->glyphList()->model();
    return model->data(model->index(row, column), role).toString();
  }

  // The tip the converter's strip shows at a pixel, empty for none.
  static QString tip(ConverterWindow& w, int x, int y) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, QPoint(x, y), w.stripView->mapToGlobal(QPoint(x, y)));
    QApplication::sendEvent(w.stripView, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }

  static QStringList rows(const QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = tree->topLevelItem(i);
      out.append(QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(u'|'));
    }
    return out;
  }

  // The preview's line as drawn: each character's piece holds its glyph's
  // pixels in their colours, magnified; a missing one is a red box.
  static void verifyLine(GlyphEditor* e, const ConverterWindow& w, const QList<int>& pieces, int space) {
    const TextPreview* preview = e->textPreview();
    const QImage shown = preview->line()->grab().toImage();
    const int z = e->zoom();
    const lk::ConversionState& state = w.state();
    const std::span<const int> starts = state.layout().starts();
    int x = PreviewLine::kMargin;
    for (int i = 0; i < pieces.size(); ++i) {
      const QRect r = preview->line()->characterRect(std::size_t(i));
      const int piece = pieces[i];  // a glyph, or -1 for a space, -2 for a box
      const int columns = piece >= 0 ? state.widths[std::size_t(piece)] : space;
      QCOMPARE(r, QRect(x, PreviewLine::kMargin, columns * z, kTextHeight * z));
      x += columns * z;
      for (int c = 0; c < columns; ++c)
        for (int y = 0; y < kTextHeight; ++y) {
          const QRgb at = shown.pixel(r.left() + c * z + z / 2, r.top() + y * z + z / 2);
          if (piece >= 0) {
            const int entry = state.strip.row(y)[starts[std::size_t(piece)] + c];
            QCOMPARE(at, qRgb(entry, entry, entry));
          } else if (piece == -1) {
            const lk::Rgb paper = state.paletteStrip[lk::paperEntry(state)];
            QCOMPARE(at, qRgb(paper.r, paper.g, paper.b));
          }
        }
      if (piece == -2) QCOMPARE(shown.pixel(r.topLeft()), PreviewLine::kMissing.rgb());
    }
    QCOMPARE(preview->line()->width(), x + PreviewLine::kMargin);
  }

 private slots:
  // The settings the editor keeps go to a folder of the test's own, never the user's.
  void initTestCase() {
    QVERIFY(tmp_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp_.filePath(QStringLiteral("config"))));
    QCOMPARE(settings::file(), tmp_.filePath(QStringLiteral("config/letterkiln/letterkiln.conf")));
  }

  // The code page chosen in the editor is the next run's: kept when chosen,
  // given back at start-up. Without settings, or with a number that is no
  // code page, a run starts at 1250; a page set by other means is not kept.
  void codePageIsRememberedFromRunToRun() {
    QFile::remove(settings::file());
    const auto run = [this] {
      auto w = window(fontFile(manyWidths(), 2));
      settings::restoreCodePage(w->document());
      return w;
    };
    {
      auto w = run();
      QCOMPARE(w->codePage(), 1250);
      GlyphEditor* e = open(*w);
      choose(e, 1251);
      e->document().setCodePage(1253);
    }
    {
      auto w = run();
      QCOMPARE(w->codePage(), 1251);
      QCOMPARE(open(*w)->codePageBox()->currentText(), QStringLiteral("1251 (Cyrillic)"));
    }
    for (const char* stored : {"1", "x", ""}) {
      QFile file(settings::file());
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QByteArray("[editor]\ncodePage=") + stored + "\n");
      file.close();
      QCOMPARE(run()->codePage(), 1250);
    }
  }

  // Each glyph's number, code, character (none for an undefined byte or past
  // byte 255; the code point for one that would show nothing) and width, in
  // the code page chosen; the converter's tip takes the choice too.
  void glyphListColumns_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<int>("glyph");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("tip");
    QTest::newRow("first") << 1250 << 0 << "!"
                           << "! (U+0021)";
    QTest::newRow("A") << 1250 << glyphOf('A') << "A"
                       << "A (U+0041)";
    QTest::newRow("delete") << 1250 << 0x7F - 33 << "U+007F"
                            << "U+007F";
    QTest::newRow("undefined in 1250") << 1250 << 0x81 - 33 << ""
                                       << "";
    QTest::newRow("S caron") << 1250 << 0x8A - 33 << "Š"
                             << "Š (U+0160)";
    QTest::newRow("LJE in 1251") << 1251 << 0x8A - 33 << "Љ"
                                 << "Љ (U+0409)";
    QTest::newRow("undefined in 1251") << 1251 << 0x98 - 33 << ""
                                       << "";
    QTest::newRow("no-break space") << 1250 << 0xA0 - 33 << "U+00A0"
                                    << "U+00A0";
    QTest::newRow("soft hyphen") << 1252 << 0xAD - 33 << "U+00AD"
                                 << "U+00AD";
    QTest::newRow("R acute") << 1250 << 0xC0 - 33 << "Ŕ"
                             << "Ŕ (U+0154)";
    QTest::newRow("Cyrillic A") << 1251 << 0xC0 - 33 << "А"
                                << "А (U+0410)";
    QTest::newRow("Baltic a macron") << 1257 << 0xE2 - 33 << "ā"
                                     << "ā (U+0101)";
    QTest::newRow("Greek omega tonos") << 1253 << 0xFE - 33 << "ώ"
                                       << "ώ (U+03CE)";
    QTest::newRow("undefined last byte in 1253") << 1253 << 222 << ""
                                                 << "";
    QTest::newRow("last byte") << 1250 << 222 << "˙"
                               << "˙ (U+02D9)";
    QTest::newRow("past byte 255") << 1250 << 223 << ""
                                   << "";
  }
  void glyphListColumns() {
    QFETCH(int, codePage);
    QFETCH(int, glyph);
    QFETCH(QString, character);
    QFETCH(QString, tip);
    ScriptedDialogs d;
    auto w = window(fontFile(manyWidths(), 2));
    GlyphEditor* e = open(*w);
    QCOMPARE(e->document().codePage(), 1250);
    QCOMPARE(e->codePageBox()->currentText(), QStringLiteral("1250 (Central European)"));
    QSignalSpy changed(&e->document(), &FontDocument::codePageChanged);
    if (codePage != 1250) {
      choose(e, codePage);
      QCOMPARE(changed.count(), 1);
      QCOMPARE(changed.first().first().toInt(), codePage);
    }
    const QAbstractItemModel* model = e->glyphList()->model();
    QCOMPARE(model->rowCount(), 230);
    const QStringList headers = {"number", "code", "character", "width"};
    for (int c = 0; c < 4; ++c) QCOMPARE(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headers[c]);
    QCOMPARE(cell(e, glyph, 0), QString::number(glyph));
    QCOMPARE(cell(e, glyph, 1), QString::number(33 + glyph));
    QCOMPARE(cell(e, glyph, 2), character);
    QCOMPARE(cell(e, glyph, 2, Qt::ToolTipRole), tip);
    QCOMPARE(cell(e, glyph, 3), QString::number(1 + glyph % 3));
    // The converter's tip over the glyph's first column names the same character.
    const int x = w->state().layout().start(std::size_t(glyph));
    QCOMPARE(w->codePage(), codePage);
    const QString named = tip.isEmpty() ? QStringLiteral("no character") : tip;
    QCOMPARE(this->tip(*w, x, 0),
             QStringLiteral("image %1 : %2\ncolor %3").arg(glyph).arg(named).arg(1 + 7 * glyph % 254));
    QVERIFY(d.messages.isEmpty());
  }

  // Choosing again what is chosen changes nothing; the choice outlives a new
  // font, and an unsupported number is ignored.
  void codePageForTheRun() {
    ScriptedDialogs d;
    auto w = window(fontFile(manyWidths(), 2));
    GlyphEditor* e = open(*w);
    QSignalSpy changed(&e->document(), &FontDocument::codePageChanged);
    choose(e, 1251);
    choose(e, 1251);
    e->document().setCodePage(1255);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(e->document().codePage(), 1251);
    w->openFile(writeFile(QStringLiteral("other.fon"), fontFile(textWidths(), kTextHeight)));
    QCOMPARE(e->document().codePage(), 1251);
    QCOMPARE(e->codePageBox()->currentText(), QStringLiteral("1251 (Cyrillic)"));
    QCOMPARE(cell(e, glyphOf('A'), 2), QStringLiteral("A"));
    QCOMPARE(w->codePage(), 1251);
  }

  // Typing a character in the find box makes its glyph current, or says in
  // the status bar why the font has none; the box keeps the last character.
  void findByCharacter_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("current");  // -1: as before, glyph 5
    QTest::addColumn<QString>("status");
    QTest::newRow("letter") << 1250 << "A" << glyphOf('A') << "A (U+0041) : image 32, code 65";
    QTest::newRow("the last typed") << 1250 << "AB" << glyphOf('B') << "B (U+0042) : image 33, code 66";
    QTest::newRow("empty glyph") << 1250 << "#" << glyphOf('#') << "# (U+0023) : image 2, code 35, is empty (width 0)";
    QTest::newRow("past the last glyph")
        << 1250 << "ř" << -1 << "no image for ř (U+0159) : it is code 248, image 215, and the font has 80 images";
    QTest::newRow("not in the code page")
        << 1250 << "ж" << -1 << "no image for ж (U+0436) : it is not in code page 1250 (Central European)";
    QTest::newRow("Cyrillic past the last glyph")
        << 1251 << "ж" << -1 << "no image for ж (U+0436) : it is code 230, image 197, and the font has 80 images";
    QTest::newRow("Latin not in 1251") << 1251 << "ř" << -1
                                       << "no image for ř (U+0159) : it is not in code page 1251 (Cyrillic)";
    QTest::newRow("space") << 1250 << " " << -1 << "no image for U+0020 : a space is drawn as empty columns";
  }
  void findByCharacter() {
    QFETCH(int, codePage);
    QFETCH(QString, typed);
    QFETCH(int, current);
    QFETCH(QString, status);
    ScriptedDialogs d;
    auto w = window(fontFile(textWidths(), kTextHeight));
    GlyphEditor* e = open(*w, 5);
    choose(e, codePage);
    type(e->findBox(), typed);
    QCOMPARE(e->currentGlyph(), std::optional<std::size_t>(current < 0 ? 5 : current));
    QCOMPARE(e->glyphList()->currentIndex().row(), current < 0 ? 5 : current);
    QCOMPARE(e->statusBar()->currentMessage(), status);
    QCOMPARE(e->findBox()->text(), typed.right(1));
    QCOMPARE(e->findBox()->selectedText(), typed.right(1));
  }

  // Ctrl+F takes the keys to the find box.
  void findShortcut() {
    ScriptedDialogs d;
    auto w = window(fontFile(textWidths(), kTextHeight));
    GlyphEditor* e = open(*w);
    // The offscreen platform may hand the activation back to the converter.
    for (int i = 0; i < 100 && QApplication::activeWindow() != e; ++i) {
      e->activateWindow();
      QTest::qWait(5);
    }
    QCOMPARE(QApplication::activeWindow(), e);
    e->canvas()->setFocus();
    QTest::keyClick(e, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), e->findBox());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("p"));
    QCOMPARE(e->currentGlyph(), std::optional<std::size_t>(glyphOf('p')));
  }

  // The converter's tip: the glyph under the mouse, its character and the
  // palette entry there; a separator as such; nothing where the strip has no
  // pixel. The colour probe below the width list shows what it always did.
  void stripTip_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("tip");
    // Glyphs "!" (2 wide, columns 0-1), '"' (3, columns 3-5), "#" (0, none),
    // "$" (3, columns 8-10): separators at 2, 6, 7 and 11.
    QTest::newRow("first glyph") << 0 << 0 << "image 0 : ! (U+0021)\ncolor 1";
    QTest::newRow("last row") << 1 << 2 << "image 0 : ! (U+0021)\ncolor 6";
    // A load gives the separators the entry nearest to fuchsia: grey 170.
    QTest::newRow("separator") << 2 << 0 << "separator after image 0\ncolor 170";
    QTest::newRow("quote") << 5 << 2 << "image 1 : \" (U+0022)\ncolor 16";
    QTest::newRow("after the empty glyph") << 7 << 1 << "separator after image 2\ncolor 170";
    QTest::newRow("dollar") << 8 << 0 << "image 3 : $ (U+0024)\ncolor 22";
    QTest::newRow("below the strip") << 0 << kTextHeight << "";
  }
  void stripTip() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, tip);
    ScriptedDialogs d;
    auto w = window(fontFile(textWidths(), kTextHeight));
    QCOMPARE(this->tip(*w, x, y), tip);
    w->stripHovered(x, y);
    if (const auto c = w->state().strip.colourAt(x, y))
      QCOMPARE(w->probeText->Caption(), QString::fromStdString(lk::rgbText(*c)));
  }

  // The preview draws the text's characters side by side with no gap, each
  // glyph its width and colours, a space as its columns of entry 0, and a
  // box of a space's width for each character the font cannot show, which
  // the list below names.
  void previewLine_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("pieces");  // glyphs; -1 a space, -2 a box
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("letters") << 1250 << "AbA" << QList<int>{32, 65, 32} << QStringList{};
    QTest::newRow("a space") << 1250 << "A b" << QList<int>{32, -1, 65} << QStringList{};
    QTest::newRow("past the last glyph") << 1250 << "Ař" << QList<int>{32, -2}
                                         << QStringList{"ř (U+0159) : past the font's last glyph"};
    QTest::newRow("not in the code page")
        << 1251 << "řA" << QList<int>{-2, 32} << QStringList{"ř (U+0159) : not in the code page"};
    QTest::newRow("empty glyph, twice, listed once")
        << 1250 << "#A#" << QList<int>{-2, 32, -2} << QStringList{"# (U+0023) : empty glyph"};
    QTest::newRow("tab") << 1250 << "A\tA" << QList<int>{32, -2, 32}
                         << QStringList{"U+0009 : a control character, not drawn"};
  }
  void previewLine() {
    QFETCH(int, codePage);
    QFETCH(QString, text);
    QFETCH(QList<int>, pieces);
    QFETCH(QStringList, missing);
    ScriptedDialogs d;
    auto w = window(fontFile(textWidths(), kTextHeight));
    GlyphEditor* e = open(*w);
    choose(e, codePage);
    e->setZoom(5);
    TextPreview* preview = e->textPreview();
    preview->textBox()->setText(text);
    QCOMPARE(preview->spaceWidth(), 3);  // the font's "i"
    verifyLine(e, *w, pieces, 3);
    QCOMPARE(items(preview->missingList()), missing.isEmpty() ? QStringList{"every character is shown"} : missing);
    saveArtifact(preview->line(), QStringLiteral("preview-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
  }

  // Every edit, its undo, the code page and the zoom redraw the preview; the
  // space follows the font's "i" until the user chooses one, which holds for
  // the run, also for another font.
  void previewFollows() {
    ScriptedDialogs d;
    auto w = window(fontFile(textWidths(), kTextHeight));
    GlyphEditor* e = open(*w, glyphOf('A'));
    e->setZoom(4);
    TextPreview* preview = e->textPreview();
    type(preview->textBox(), QStringLiteral("A iŠ"));
    verifyLine(e, *w, {32, -1, 72, -2}, 3);

    // "clear" paints glyph A in the secondary entry.
    const auto centreOfA = [&] {
      return preview->line()->grab().toImage().pixel(preview->line()->characterRect(0).center());
    };
    const QRgb before = centreOfA();
    e->setEntries(200, 77);
    e->actions().clear->trigger();
    verifyLine(e, *w, {32, -1, 72, -2}, 3);
    QCOMPARE(centreOfA(), qRgb(77, 77, 77));
    // A wider "i" widens the space that follows it.
    e->setCurrentGlyph(std::size_t(glyphOf('i')));
    e->actions().widerRight->trigger();
    QCOMPARE(preview->spaceWidth(), 4);
    QCOMPARE(preview->spaceBox()->value(), 4);
    verifyLine(e, *w, {32, -1, 72, -2}, 4);
    e->actions().undo->trigger();
    e->actions().undo->trigger();
    verifyLine(e, *w, {32, -1, 72, -2}, 3);
    QCOMPARE(centreOfA(), before);

    // The ground: the paper until an entry is chosen, then that entry's colour.
    const auto centreOfSpace = [&] {
      return preview->line()->grab().toImage().pixel(preview->line()->characterRect(1).center());
    };
    const lk::Rgb paper = w->state().paletteStrip[lk::paperEntry(w->state())];
    QCOMPARE(preview->groundBox()->text(), QStringLiteral("paper"));
    QCOMPARE(centreOfSpace(), qRgb(paper.r, paper.g, paper.b));
    preview->groundBox()->setValue(123);
    QCOMPARE(centreOfSpace(), qRgb(123, 123, 123));
    preview->groundBox()->setValue(-1);
    QCOMPARE(centreOfSpace(), qRgb(paper.r, paper.g, paper.b));

    // In 1251 the Š is not in the code page; the list says so.
    QCOMPARE(items(preview->missingList()), QStringList{"Š (U+0160) : past the font's last glyph"});
    choose(e, 1251);
    QCOMPARE(items(preview->missingList()), QStringList{"Š (U+0160) : not in the code page"});

    // The zoom.
    e->setZoom(2);
    verifyLine(e, *w, {32, -1, 72, -2}, 3);

    // The user's space, kept through edits and another font.
    preview->spaceBox()->setValue(6);
    verifyLine(e, *w, {32, -1, 72, -2}, 6);
    e->actions().widerRight->trigger();
    QCOMPARE(preview->spaceWidth(), 6);
    w->openFile(writeFile(QStringLiteral("again.fon"), fontFile(textWidths(), kTextHeight)));
    QCOMPARE(preview->spaceWidth(), 6);
    QCOMPARE(preview->spaceBox()->value(), 6);
    verifyLine(e, *w, {32, -1, 72, -2}, 6);

    // Activating a line of the list leads to the glyph, or says why there is none.
    QListWidget* list = preview->missingList();
    emit list->itemActivated(list->item(0));
    QCOMPARE(e->statusBar()->currentMessage(),
             QStringLiteral("no image for Š (U+0160) : it is not in code page 1251 (Cyrillic)"));
    // An edit of pixels draws the line again and leaves the list as it is.
    list->setCurrentRow(0);
    e->setCurrentGlyph(std::size_t(glyphOf('A')));
    e->setEntries(90, 91);
    e->actions().clear->trigger();
    QCOMPARE(centreOfA(), qRgb(91, 91, 91));
    QCOMPARE(list->currentRow(), 0);
    saveArtifact(e, QStringLiteral("preview-follows.png"));
    QVERIFY(d.messages.isEmpty());
  }

  // A text whose preview would pass the core's limit is told in the list and
  // draws nothing; a shorter one draws again.
  void previewTooLarge() {
    ScriptedDialogs d;
    auto w = window(fontFile({255}, 255));
    GlyphEditor* e = open(*w);
    TextPreview* preview = e->textPreview();
    preview->textBox()->setText(QString(4200, u'!'));  // 4200 x 255 columns, 255 rows: over 2^28 pixels
    QVERIFY(!preview->preview());
    QCOMPARE(items(preview->missingList()), QStringList{QString::fromUtf8(lk::messages::previewTooLarge)});
    QCOMPARE(preview->line()->characterRect(0), QRect());
    preview->textBox()->setText(QStringLiteral("!!"));
    QVERIFY(preview->preview());
    QCOMPARE(preview->line()->characterRect(1),
             QRect(PreviewLine::kMargin + 255 * e->zoom(), PreviewLine::kMargin, 255 * e->zoom(), 255 * e->zoom()));
    QVERIFY(d.messages.isEmpty());
  }

  // The coverage check of a text file: one line per character the font cannot
  // show, linked to the glyphs, following the edits and the code page.
  void coverageLinkedToGlyphs() {
    ScriptedDialogs d;
    auto w = window(fontFile(textWidths(), kTextHeight));
    GlyphEditor* e = open(*w, 5);
    CoverageView* coverage = e->coverageView();
    QCOMPARE(coverage->summary()->text(), QStringLiteral("no text checked yet"));
    const QString text = writeFile(QStringLiteral("strings.txt"), QByteArray("\xEF\xBB\xBF"
                                                                             "Ař#ж\n#ř ř\tA"));
    d.answers = {text};
    QTest::mouseClick(coverage->openButton(), Qt::LeftButton);
    QCOMPARE(d.asked, QStringList{QStringLiteral("open *.txt|*.txt")});
    QCOMPARE(coverage->summary()->text(), QStringLiteral("strings.txt : 3 characters the font cannot show"));
    QCOMPARE(texts::editor::coverageSummary(QStringLiteral("one.txt"), 1),
             QStringLiteral("one.txt : 1 character the font cannot show"));
    QCOMPARE(rows(coverage->list()), (QStringList{"ř|U+0159|3|past the font's last glyph", "#|U+0023|2|empty glyph",
                                                  "ж|U+0436|1|not in the code page"}));
    QCOMPARE(coverage->list()->headerItem()->text(3), QStringLiteral("why"));

    // The empty glyph's line makes it current; the others say why there is none.
    QTreeWidget* list = coverage->list();
    emit list->itemActivated(list->topLevelItem(1), 0);
    QCOMPARE(e->currentGlyph(), std::optional<std::size_t>(glyphOf('#')));
    QCOMPARE(e->statusBar()->currentMessage(), QStringLiteral("# (U+0023) : image 2, code 35, is empty (width 0)"));
    emit list->itemActivated(list->topLevelItem(0), 0);
    QCOMPARE(e->currentGlyph(), std::optional<std::size_t>(glyphOf('#')));
    QCOMPARE(e->statusBar()->currentMessage(),
             QStringLiteral("no image for ř (U+0159) : it is code 248, image 215, and the font has 80 images"));

    // A wider "#" is no longer empty; its undo brings the line back.
    e->actions().widerRight->trigger();
    QCOMPARE(rows(coverage->list()),
             (QStringList{"ř|U+0159|3|past the font's last glyph", "ж|U+0436|1|not in the code page"}));
    e->actions().undo->trigger();
    QCOMPARE(coverage->missing().size(), std::size_t(3));
    // In 1251 ř is not in the code page and ж is past the last glyph.
    choose(e, 1251);
    QCOMPARE(rows(coverage->list()), (QStringList{"ř|U+0159|3|not in the code page", "#|U+0023|2|empty glyph",
                                                  "ж|U+0436|1|past the font's last glyph"}));

    // A file that is not UTF-8, or that cannot be read, is told and changes nothing.
    d.answers = {writeFile(QStringLiteral("latin2.txt"), QByteArray("ok \xF8")),
                 tmp_.filePath(QStringLiteral("missing.txt")), QString()};
    e->actions().checkText->trigger();
    QCOMPARE(d.messages.size(), 1);
    QVERIFY2(d.messages.last().startsWith(tmp_.filePath(QStringLiteral("latin2.txt")) + QStringLiteral(": ")),
             qPrintable(d.messages.last()));
    QVERIFY2(d.messages.last().contains(QStringLiteral("offset 3")), qPrintable(d.messages.last()));
    coverage->openText();
    QCOMPARE(d.messages.last(), QString::fromStdString(lk::messages::cannotOpen(
                                    tmp_.filePath(QStringLiteral("missing.txt")).toStdString())));
    coverage->openText();  // cancelled
    QCOMPARE(d.messages.size(), 2);
    QCOMPARE(coverage->summary()->text(), QStringLiteral("strings.txt : 3 characters the font cannot show"));
    QCOMPARE(coverage->missing().size(), std::size_t(3));
    QVERIFY(!d.unexpected);
    saveArtifact(e, QStringLiteral("coverage.png"));
  }
};

int main(int argc, char** argv) {
  vcl::Application app(argc, argv);
  app.setTitle(texts::kTitle);  // as the program's start-up does
  TestTranslation test;
  return QTest::qExec(&test, argc, argv);
}

#include "translation_test.moc"
