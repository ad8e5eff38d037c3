// Character maps in the glyph editor, driven through its real controls on the
// offscreen platform with the sample font (ASCII, bytes 33 to 126): "map from
// file ..." in the code page list, remembered from run to run, and "re-encode
// to ..." in the font menu, one undo step that takes the code page along.

#include <QAbstractItemModel>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>
#include <vector>

#include "app/converterwindow.h"
#include "app/glypheditor.h"
#include "app/settings.h"
#include "controls/codepagebox.h"
#include "controls/vcl.h"
#include "tests/support/qt_support.h"

namespace {

using lk::testing::ScriptedDialogs;

constexpr int kSampleGlyphs = 94;

}  // namespace

class TestMaps : public QObject {
  Q_OBJECT

  QTemporaryDir tmp_;

  QString writeFile(const QString& name, const QByteArray& bytes) {
    return lk::testing::writeAll(tmp_.filePath(name), bytes);
  }

  static std::unique_ptr<ConverterWindow> window() {
    auto w = std::make_unique<ConverterWindow>();
    w->setArguments({QStringLiteral(LK_SAMPLE_FON)});
    settings::restoreCodePage(w->document());
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) qWarning("window not exposed");
    return w;
  }

  static GlyphEditor* open(ConverterWindow& w) {
    w.openEditor(0);
    return w.editor();
  }

  // The list's item as a user picks it.
  static void pick(CodePageBox* box, const QString& text) {
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
  }

  static QString character(GlyphEditor* e, int glyph) {
    const QAbstractItemModel* model = e->glyphList()->model();
    return model->data(model->index(glyph, 2)).toString();
  }

  static QAction* reencodeAction(GlyphEditor* e, const QString& text) {
    for (QAction* a : e->reencodeMenu()->actions())
      if (a->text() == text) return a;
    return nullptr;
  }

 private slots:
  void initTestCase() {
    QVERIFY(tmp_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp_.filePath(QStringLiteral("config"))));
  }
  void init() { QFile::remove(settings::file()); }

  // The map read stands for the code page: the glyph list's characters and
  // the converter's follow it, and the next run starts with it; a map gone
  // since is passed over, and a code page chosen after it is the next run's.
  void mapFromFileIsTheCodePageFromRunToRun() {
    const QString map = writeFile(QStringLiteral("pl.map"), "# Polish in Latin slots\n0x41 \xC4\x84\n0x42 B\n");
    ScriptedDialogs d;
    d.answers = {map};
    {
      auto w = window();
      GlyphEditor* e = open(*w);
      pick(e->codePageBox(), QStringLiteral("map from file ..."));
      QCOMPARE(d.asked, QStringList{QStringLiteral("open character maps|*.map *.txt|all files|*")});
      QVERIFY(e->document().characters().isMap());
      QCOMPARE(e->document().codePage(), 0);
      QCOMPARE(e->codePageBox()->currentText(), QStringLiteral("map pl.map"));
      QCOMPARE(character(e, 'A' - 33), QStringLiteral("\u0104"));
      QCOMPARE(character(e, 'B' - 33), QStringLiteral("B"));
      QCOMPARE(character(e, 'C' - 33), QString());
      QCOMPARE(w->stripHint(w->state().layout().start('A' - 33), 0).section(u'\n', 0, 0),
               QStringLiteral("image 32 : \u0104 (U+0104)"));
    }
    {
      auto w = window();
      QCOMPARE(w->document().characters().name(), "pl.map");
      GlyphEditor* e = open(*w);
      QCOMPARE(e->codePageBox()->currentText(), QStringLiteral("map pl.map"));
      QCOMPARE(character(e, 'A' - 33), QStringLiteral("\u0104"));
    }
    QVERIFY(QFile::remove(map));
    QCOMPARE(window()->codePage(), 1250);
    {
      writeFile(QStringLiteral("pl.map"), "0x41 \xC4\x84\n");
      auto w = window();
      QVERIFY(w->document().characters().isMap());
      pick(open(*w)->codePageBox(), QStringLiteral("1251 (Cyrillic)"));
    }
    QCOMPARE(window()->codePage(), 1251);
    QVERIFY(!d.unexpected);
  }

  // A bad map is refused with its line and why; the code page stays, as it
  // does when the dialog is cancelled.
  void aBadMapIsRefused() {
    const QString bad = writeFile(QStringLiteral("bad.map"), "0x41 A\n0x10 B\n");
    ScriptedDialogs d;
    d.answers = {bad, QString()};
    auto w = window();
    GlyphEditor* e = open(*w);
    for (int i = 0; i < 2; ++i) {
      pick(e->codePageBox(), QStringLiteral("map from file ..."));
      QCOMPARE(e->document().codePage(), 1250);
      QCOMPARE(e->codePageBox()->currentText(), QStringLiteral("1250 (Central European)"));
    }
    QCOMPARE(d.messages, QStringList{QStringLiteral(
                             "the character map bad.map is refused: line 2: the byte 0x10 is below 33 or above "
                             "255: a font's glyphs stand for the bytes 33 to 255")});
    QCOMPARE(window()->codePage(), 1250);
  }

  // The glyphs move to the map's bytes in one step named for it, which makes
  // the map the code page; the message names what was dropped and what is
  // empty. Undo brings back the glyphs and the code page, redo both again;
  // a code page of the menu moves them on from the map.
  void reencodeToAMapAndOn() {
    const QString map = writeFile(QStringLiteral("to.map"), "0x21 B\n0x22 A\n0x23 \xC4\x84\n");
    ScriptedDialogs d;
    d.answers = {map};
    auto w = window();
    GlyphEditor* e = open(*w);
    FontDocument& doc = e->document();
    const std::vector<int> before = doc.state().widths;
    QCOMPARE(int(before.size()), kSampleGlyphs);

    QAction* fromFile = reencodeAction(e, QStringLiteral("map from file ..."));
    QVERIFY(fromFile);
    fromFile->trigger();
    QCOMPARE(doc.state().widths, (std::vector<int>{before['B' - 33], before['A' - 33], 0}));
    QVERIFY(doc.characters().isMap());
    QCOMPARE(e->codePageBox()->currentText(), QStringLiteral("map to.map"));
    QCOMPARE(doc.undoStack().count(), 1);
    QCOMPARE(doc.undoStack().undoText(), QStringLiteral("re-encode to to.map"));
    QCOMPARE(d.messages.size(), 1);
    const QStringList lines = d.messages.first().split(u'\r');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("the glyphs moved to to.map."));
    QVERIFY2(lines[1].startsWith(QStringLiteral("dropped, their characters not there (92): ! \" # $")),
             qPrintable(lines[1]));
    QCOMPARE(lines[2], QStringLiteral("left empty, for the composer to fill (1): \u0104"));

    doc.undoStack().undo();
    QCOMPARE(doc.state().widths, before);
    QCOMPARE(doc.codePage(), 1250);
    QCOMPARE(e->codePageBox()->currentText(), QStringLiteral("1250 (Central European)"));
    doc.undoStack().redo();
    QCOMPARE(doc.state().widths.size(), 3u);
    QVERIFY(doc.characters().isMap());
    // The map the glyphs moved to is in the list, and chosen there again it
    // is the next run's.
    pick(e->codePageBox(), QStringLiteral("1250 (Central European)"));
    pick(e->codePageBox(), QStringLiteral("map to.map"));
    QCOMPARE(window()->document().characters().file(), map.toStdString());

    reencodeAction(e, QStringLiteral("1252 (Western)"))->trigger();
    QCOMPARE(doc.codePage(), 1252);
    QCOMPARE(int(doc.state().widths.size()), 255 - 32);
    QCOMPARE(doc.state().widths['A' - 33], before['A' - 33]);
    QCOMPARE(doc.state().widths['B' - 33], before['B' - 33]);
    QCOMPARE(doc.state().widths['C' - 33], 0);
    QCOMPARE(doc.undoStack().count(), 2);
    QCOMPARE(window()->codePage(), 1252);  // remembered as a choice in the list is

    // The glyphs of 1252's undefined bytes stood for no character: named by number, in runs.
    d.answers = {writeFile(QStringLiteral("a.map"), "0x41 A\n")};
    reencodeAction(e, QStringLiteral("map from file ..."))->trigger();
    std::vector<int> onlyA(0x41 - 33, 0);
    onlyA.push_back(before['A' - 33]);
    QCOMPARE(doc.state().widths, onlyA);
    QCOMPARE(d.messages.last().split(u'\r').value(2),
             QStringLiteral("dropped, standing for no character (5): images 96, 108, 110-111, 124"));
  }

  // A target that gives no byte a character is refused with why: no step.
  void aReencodingThatWouldLeaveNoGlyphIsRefused() {
    const QString empty = writeFile(QStringLiteral("empty.map"), "# nothing yet\n");
    ScriptedDialogs d;
    d.answers = {empty};
    auto w = window();
    GlyphEditor* e = open(*w);
    reencodeAction(e, QStringLiteral("map from file ..."))->trigger();
    QCOMPARE(d.messages,
             QStringList{QStringLiteral("empty.map gives no byte from 33 to 255 a character: no glyph would be left")});
    QCOMPARE(e->document().undoStack().count(), 0);
    QCOMPARE(e->document().codePage(), 1250);
    QCOMPARE(int(e->document().state().widths.size()), kSampleGlyphs);
  }
};

int main(int argc, char** argv) {
  vcl::Application app(argc, argv);
  TestMaps test;
  return QTest::qExec(&test, argc, argv);
}

#include "maps_test.moc"
