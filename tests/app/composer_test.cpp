// The glyph editor's accent composer, driven through its real buttons in the
// editor of the converter window on the offscreen platform, on small fonts of
// code page 1250 written to a temporary folder. The dialogs answer from a script.

#include <QAction>
#include <QChar>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

#include "app/converterwindow.h"
#include "app/composer.h"
#include "app/glypheditor.h"
#include "app/glypheditortexts.h"
#include "app/textpreview.h"
#include "core/codepage.h"
#include "core/compose.h"
#include "core/fon.h"
#include "core/fontfile.h"
#include "tests/support/qt_support.h"
#include "tests/support/test_support.h"

namespace {

using lk::testing::saveArtifact;
using lk::testing::ScriptedDialogs;
using Picture = std::vector<std::string>;

// Nine rows: capitals from row 3, small letters from row 4, row 8 below the
// line. '.' is entry 0, a digit its entry: the caron of š in 2, the ogonek of
// ą in 3, the user's mark (in the glyph of ~) in 4.
const std::map<char32_t, Picture> kLetters = {
    {U'S', {"....", "....", "....", ".111", "1...", ".11.", "...1", "111.", "...."}},
    {U's', {"....", "....", "....", "....", ".111", "11..", "..11", "111.", "...."}},
    {U'š', {"....", ".2.2", "..2.", "....", ".111", "11..", "..11", "111.", "...."}},
    {U'E', {"....", "....", "....", "1111", "1...", "111.", "1...", "1111", "...."}},
    {U'a', {"....", "....", "....", "....", ".11.", "...1", "1111", ".111", "...."}},
    {U'ą', {"....", "....", "....", "....", ".11.", "...1", "1111", ".111", "..3."}},
    {U'O', {"...", "...", "...", "111", "1.1", "1.1", "1.1", "111", "..."}},
    {U'~', {"...", ".44", "...", "...", "...", "...", "...", "...", "..."}},
};
const Picture kComposedS = {".2.2", "..2.", "....", ".111", "1...", ".11.", "...1", "111.", "...."};

std::size_t glyphOf(char32_t c) { return *lk::CodePage::get(1250).byte(c) - 33u; }

// All 223 glyphs of code page 1250, the letters' from `firstRow` on, the others 0 wide.
QByteArray letterFont(int firstRow = 0) {
  std::vector<const Picture*> pictures(223, nullptr);
  std::size_t bytes = 0;
  for (const auto& [code, picture] : kLetters) {
    pictures[glyphOf(code)] = &picture;
    bytes += picture[0].size() * (picture.size() - std::size_t(firstRow));
  }
  const int height = 9 - firstRow;
  lk::FonWriter out(lk::FontHeader{223, std::uint8_t(height)}, bytes);
  for (const Picture* picture : pictures) {
    std::uint8_t* p = out.addGlyph(std::uint8_t(picture ? (*picture)[0].size() : 0));
    if (!picture) continue;
    for (std::size_t y = std::size_t(firstRow); y < picture->size(); ++y)
      for (char c : (*picture)[y]) *p++ = c == '.' ? 0 : std::uint8_t(c - '0');
  }
  // Greys, but the letters' entries in colours that tell them apart.
  lk::Palette palette = lk::testing::greys();
  palette[0] = {255, 255, 255};
  palette[1] = {0, 0, 0};
  palette[2] = {200, 0, 0};
  palette[3] = {0, 0, 200};
  palette[4] = {0, 150, 0};
  const std::vector<std::uint8_t> file = std::move(out).finish(palette);
  return QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
}

Picture pictureOf(const lk::ConversionState& state, std::size_t glyph) {
  const lk::GlyphCopy copy = lk::copyGlyph(state, glyph);
  Picture rows(std::size_t(copy.height));
  for (std::size_t i = 0; i < copy.pixels.size(); ++i)
    rows[i / std::size_t(copy.width)] += copy.pixels[i] == 0 ? '.' : char('0' + copy.pixels[i]);
  return rows;
}

}  // namespace

class TestComposer : public QObject {
  Q_OBJECT

  QTemporaryDir tmp_;
  std::unique_ptr<ConverterWindow> window_;

  // The converter window on the font, and its editor at this glyph with the composer open.
  Composer* open(ScriptedDialogs&, const QByteArray& font, char32_t at) {
    window_ = std::make_unique<ConverterWindow>();
    window_->setArguments({lk::testing::writeAll(tmp_.filePath(QStringLiteral("letters.fon")), font)});
    window_->show();
    window_->openEditor(glyphOf(at));
    editor()->actions().compose->trigger();
    return editor()->composer();
  }
  GlyphEditor* editor() const { return window_->editor(); }
  const lk::ConversionState& state() const { return window_->state(); }
  template <class T = QPushButton>
  static T* part(Composer* c, const char* name) {
    T* w = c->findChild<T*>(QLatin1String(name));
    if (!w) qWarning("no %s", name);
    return w;
  }
  static void click(Composer* c, const char* name) { QTest::mouseClick(part(c, name), Qt::LeftButton); }

 private slots:
  void initTestCase() { QVERIFY(tmp_.isValid()); }
  void cleanup() { window_.reset(); }

  // Š: shown from the caron of š before it is taken; take is one undo step,
  // undone byte for byte; the converter saves it.
  void proposesTakesAndUndoes() {
    ScriptedDialogs d;
    Composer* c = open(d, letterFont(), U'Š');
    QVERIFY(c->isVisible());
    QCOMPARE(part<QLabel>(c, "composeCharacter")->text(),
             QStringLiteral("Š   U+0160   image 105 (code 138)   = S + caron"));
    QCOMPARE(c->status(), QStringLiteral("the caron of š"));
    QCOMPARE(part<QComboBox>(c, "markSource")->currentText(), QStringLiteral("š"));
    QVERIFY(c->proposal());
    QCOMPARE(c->proposal()->glyph, glyphOf(U'Š'));
    QVERIFY(part<ProposalView>(c, "proposalView")->zoom() >= 4);
    saveArtifact(c, QStringLiteral("composer-proposal.png"));

    const lk::ConversionState before = state();
    click(c, "take");
    QCOMPARE(pictureOf(state(), glyphOf(U'Š')), kComposedS);
    QCOMPARE(editor()->document().undoStack().count(), 1);
    QCOMPARE(editor()->document().undoStack().undoText(), QStringLiteral("compose Š"));
    QCOMPARE(editor()->currentGlyph(), std::optional<std::size_t>(glyphOf(U'Š')));
    QCOMPARE(c->status(), texts::composer::kDone);
    editor()->document().undoStack().undo();
    QCOMPARE(state().widths, before.widths);
    for (int y = 0; y < before.strip.height(); ++y)
      QVERIFY(std::equal(before.strip.row(y), before.strip.row(y) + before.strip.width(), state().strip.row(y)));
    editor()->document().undoStack().redo();

    const QString saved = tmp_.filePath(QStringLiteral("saved.fon"));
    d.answers = {saved};
    editor()->actions().save->trigger();
    QFile f(saved);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    lk::ConversionState reloaded;
    lk::loadFont(reloaded,
                 std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    QCOMPARE(pictureOf(reloaded, glyphOf(U'Š')), kComposedS);
    QVERIFY(d.messages.isEmpty());
  }

  // Without room the composer says how many rows are missing and offers to
  // add them; take waits until they are there.
  void noRoomOffersRowsAtTheTop() {
    ScriptedDialogs d;
    Composer* c = open(d, letterFont(1), U'Š');
    QCOMPARE(c->status(),
             QStringLiteral("the caron of Š does not fit into the font's height: 1 row is missing at the top"));
    QVERIFY(!part(c, "take")->isEnabled());
    QPushButton* add = part(c, "addMissingRows");
    QVERIFY(add->isVisible());
    QCOMPARE(add->text(), QStringLiteral("add rows at the top"));
    saveArtifact(c, QStringLiteral("composer-no-room.png"));
    QCOMPARE(editor()->document().undoStack().count(), 0);

    click(c, "addMissingRows");
    QCOMPARE(state().strip.height(), 9);
    QCOMPARE(editor()->document().undoStack().undoText(), QStringLiteral("add rows at the top"));
    QCOMPARE(c->status(), QStringLiteral("the caron of š"));
    click(c, "take");
    QCOMPARE(pictureOf(state(), glyphOf(U'Š')), kComposedS);
    QCOMPARE(editor()->document().undoStack().count(), 2);
    editor()->document().undoStack().undo();
    editor()->document().undoStack().undo();
    QCOMPARE(state().strip.height(), 8);
    QCOMPARE(state().widths[glyphOf(U'Š')], 0);
  }

  // One character after another from a text, one undo step each; the ones
  // that cannot be composed are listed with why.
  void composesAllMissingFromAText() {
    ScriptedDialogs d;
    Composer* c = open(d, letterFont(), U'a');
    // A letter without a mark has nothing to compose it from.
    QCOMPARE(c->status(), QStringLiteral("not a letter with a mark: there is nothing to compose it from"));
    part<QLineEdit>(c, "composeText")->setText(QStringLiteral("ŠaĘŁ Ô"));
    click(c, "composeAll");
    QCOMPARE(c->character(), std::optional<char32_t>(U'Š'));
    QCOMPARE(part<QLabel>(c, "composeQueue")->text(), QStringLiteral("next : Ę Ł Ô"));
    click(c, "take");
    QCOMPARE(c->character(), std::optional<char32_t>(U'Ę'));
    QCOMPARE(c->status(), QStringLiteral("the ogonek of ą"));
    // Skip leaves it as it is.
    click(c, "skip");
    QCOMPARE(c->character(), std::nullopt);
    QCOMPARE(c->status(), texts::composer::kDone);
    QCOMPARE(c->notComposed(),
             (QStringList{QStringLiteral("Ł   not a letter with a mark: there is nothing to compose it from"),
                          QStringLiteral("Ô   no glyph of the font carries its circumflex to take: Â Î â î ô are "
                                         "missing, empty or show none")}));
    QCOMPARE(editor()->document().undoStack().count(), 1);
    QCOMPARE(state().widths[glyphOf(U'Ę')], 0);

    // Again: what is still missing.
    click(c, "composeAll");
    QCOMPARE(c->character(), std::optional<char32_t>(U'Ę'));
    click(c, "take");
    QCOMPARE(pictureOf(state(), glyphOf(U'Ę')),
             (Picture{"....", "....", "....", "1111", "1...", "111.", "1...", "1111", "..3."}));
    QCOMPARE(editor()->document().undoStack().count(), 2);
    QCOMPARE(editor()->document().undoStack().text(0), QStringLiteral("compose Š"));
    QCOMPARE(editor()->document().undoStack().text(1), QStringLiteral("compose Ę"));
  }

  // A mark the user drew, kept for the run; the nudges move it a pixel.
  void usersMarkAndNudges() {
    ScriptedDialogs d;
    Composer* c = open(d, letterFont(), U'Ô');
    QVERIFY(c->status().startsWith(QStringLiteral("no glyph of the font carries its circumflex to take")));
    QVERIFY(!part(c, "take")->isEnabled());
    // An image without ink is no mark.
    editor()->setCurrentGlyph(0);
    click(c, "useMyMark");
    QCOMPARE(d.messages, QStringList{texts::composer::kNoInk});
    editor()->setCurrentGlyph(glyphOf(U'~'));
    click(c, "useMyMark");
    QCOMPARE(c->status(), QStringLiteral("your mark as the circumflex"));
    QCOMPARE(part<QComboBox>(c, "markSource")->currentText(), texts::composer::kMyMark);
    const lk::Point at = c->proposal()->markAt;
    click(c, "nudgeRight");
    click(c, "nudgeUp");
    QCOMPARE(c->proposal()->markAt, (lk::Point{at.x + 1, at.y - 1}));
    QTest::keyClick(part<ProposalView>(c, "proposalView"), Qt::Key_Down);
    QTest::keyClick(part<ProposalView>(c, "proposalView"), Qt::Key_Left);
    QCOMPARE(c->proposal()->markAt, at);
    click(c, "nudgeRight");
    QCOMPARE(part<QLabel>(c, "composeStatus")->text(), QStringLiteral("your mark as the circumflex"));
    click(c, "take");
    QCOMPARE(pictureOf(state(), glyphOf(U'Ô')),
             (Picture{"...", ".44", "...", "111", "1.1", "1.1", "1.1", "111", "..."}));
    // The mark is a circumflex: a letter of another mark that the font
    // cannot give is not composed, rather than given the circumflex.
    part<QLineEdit>(c, "composeText")->setText(QStringLiteral("ÖÓŐ"));
    click(c, "composeAll");
    QCOMPARE(c->character(), std::nullopt);
    const QStringList listed = c->notComposed();
    QCOMPARE(listed.size(), 3);
    const std::pair<const char*, const char*> marks[] = {{"Ö", "diaeresis"}, {"Ó", "acute"}, {"Ő", "double acute"}};
    for (int i = 0; i < 3; ++i)
      QVERIFY2(listed[i].startsWith(QStringLiteral("%1   no glyph of the font carries its %2 to take")
                                        .arg(QString::fromUtf8(marks[i].first), QLatin1String(marks[i].second))),
               qPrintable(listed[i]));
    for (char32_t other : {U'Ö', U'Ó', U'Ő'}) QCOMPARE(state().widths[glyphOf(other)], 0);
    // Its own kind keeps it, for the run.
    c->proposeGlyph(glyphOf(U'Ô'));
    QCOMPARE(c->status(), QStringLiteral("your mark as the circumflex\n") + texts::composer::kReplaces);
    QCOMPARE(part<QComboBox>(c, "markSource")->currentText(), texts::composer::kMyMark);
  }

  // "use my mark" keeps a mark for the kind of the letter at hand only: with
  // no letter, or one without a mark, it says why and keeps nothing.
  void usersMarkNeedsALetterWithAMark() {
    ScriptedDialogs d;
    Composer* c = open(d, letterFont(), U'a');
    editor()->setCurrentGlyph(glyphOf(U'~'));
    click(c, "useMyMark");
    part<QLineEdit>(c, "composeText")->setText(QString());
    click(c, "composeAll");
    QCOMPARE(c->character(), std::nullopt);
    click(c, "useMyMark");
    QCOMPARE(d.messages,
             (QStringList{texts::composer::noKindOfMark(QStringLiteral("a")), texts::composer::kNothingProposed}));
    QCOMPARE(c->status(), texts::composer::kDone);
    c->proposeGlyph(glyphOf(U'Ô'));
    QVERIFY(c->status().startsWith(QStringLiteral("no glyph of the font carries its circumflex to take")));
    QCOMPARE(part<QComboBox>(c, "markSource")->count(), 0);
  }

  // The composer reads glyphs in the editor's code page, and starts from the
  // text being previewed when it has none of its own.
  void followsTheEditorsCodePageAndPreview() {
    ScriptedDialogs d;
    Composer* c = open(d, letterFont(), U'a');
    editor()->document().setCodePage(1252);
    QCOMPARE(c->codePage(), 1252);
    editor()->document().setCodePage(1250);
    c->hide();
    editor()->findChild<TextPreview*>(QStringLiteral("textPreview"))->textBox()->setText(QStringLiteral("ŠĘ"));
    editor()->actions().compose->trigger();
    QCOMPARE(c->textBox()->text(), QStringLiteral("ŠĘ"));
    c->textBox()->setText(QStringLiteral("Ô"));
    editor()->actions().compose->trigger();
    QCOMPARE(c->textBox()->text(), QStringLiteral("Ô"));
  }

  // The core's table is what Qt's Unicode data says of every character of the
  // supported code pages.
  void decompositionAgreesWithQt() {
    for (const lk::CodePageName& page : lk::codePages()) {
      const lk::CodePage& cp = lk::CodePage::get(page.number);
      for (int b = 0; b < 256; ++b) {
        const auto c = cp.character(std::uint8_t(b));
        if (!c) continue;
        const QChar q{char16_t(*c)};
        const QString parts = q.decomposition();
        const bool composed = q.decompositionTag() == QChar::Canonical && parts.size() == 2 && parts[1].isMark();
        const auto d = lk::decompose(*c);
        QVERIFY2(composed == d.has_value(), qPrintable(QString(q)));
        if (!d) continue;
        QCOMPARE(char32_t(parts[0].unicode()), d->base);
        QCOMPARE(char32_t(parts[1].unicode()), d->mark);
        QCOMPARE(q.isUpper(), d->capital);
        QCOMPARE(char32_t(parts[0].toLower().unicode()), d->lowerBase);
      }
    }
  }
};

QTEST_MAIN(TestComposer)
#include "composer_test.moc"
