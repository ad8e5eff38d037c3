// "to converter": the font maker hands its strip to the converter window as a
// font in the converter's palette, wired as the program wires them, and the
// converter's "save" writes it; letterkiln-cli reads the file back.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "app/converterwindow.h"
#include "app/glypheditor.h"
#include "app/glypheditortexts.h"
#include "controls/bevelbutton.h"
#include "controls/numberedit.h"
#include "controls/pushcheckbox.h"
#include "controls/vcl.h"
#include "core/conversion.h"
#include "core/fon.h"
#include "core/messages.h"
#include "fontmaker/fontmakerwindow.h"
#include "fontmaker/fontmakerwindowtexts.h"
#include "fontmaker/reduce.h"
#include "tests/support/qt_support.h"

namespace {

using lk::testing::items;
using lk::testing::numbers;
using lk::testing::readAll;
using lk::testing::saveArtifact;
using lk::testing::ScriptedDialogs;

QImage paletteStripOf(const lk::Palette& palette) {
  PaletteImage image;
  image.setPalette256(palette);
  return image.Picture();
}

}  // namespace

class ToConverterTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ConverterWindow> converter;
  std::unique_ptr<FontMakerWindow> maker;
  QStringList reported;

  // As the user makes them: a face, a size, then the boxes toggled.
  void make(const QString& face, const QString& size, const QList<PushCheckBox*>& toggled) {
    maker->show();
    const int i = maker->faceBox->findText(face);
    QVERIFY(i >= 0);
    maker->faceBox->setCurrentIndex(i);
    emit maker->faceBox->activated(i);
    maker->sizeEdit->setText(size);
    for (PushCheckBox* box : toggled) QTest::mouseClick(box, Qt::LeftButton);
    maker->createButton->Click();
    QVERIFY(!maker->strip().isNull());
  }

 private slots:
  void initTestCase() {
    vcl::Application::instance()->OnException = [this](QObject*, const QString& message) { reported.append(message); };
  }

  void init() {
    converter = std::make_unique<ConverterWindow>();
    converter->setArguments({});
    maker = std::make_unique<FontMakerWindow>();
    // As the program wires them.
    maker->converterPalette = [w = converter.get()] { return w->state().fontPalette; };
    maker->toConverter = [w = converter.get()](std::span<const std::uint8_t> file) { w->openBytes(file); };
    converter->show();
    reported.clear();
  }
  void cleanup() {
    maker.reset();
    converter.reset();
  }

  // The strip reaches the converter reduced to the palette of the font it
  // holds (the start-up palette when it holds none) and shows as a loaded
  // font; "save" writes a font of 223 glyphs with the strip's widths.
  void handOverAndSave_data() {
    QTest::addColumn<bool>("loadSample");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QStringList>("toggled");
    QTest::newRow("crisp with an outline, start-up palette") << false << "DejaVu Sans"
                                                             << "18" << QStringList{"box_smooth", "box_outline"};
    QTest::newRow("smooth with shadow and gradient, sample's palette")
        << true << "DejaVu Serif"
        << "24" << QStringList{"box_shadow", "box_gradient"};
    QTest::newRow("plain Tahoma, sample's palette") << true << "Tahoma"
                                                    << "12" << QStringList{};
  }
  void handOverAndSave() {
    QFETCH(bool, loadSample);
    QFETCH(QString, face);
    QFETCH(QString, size);
    QFETCH(QStringList, toggled);
    ScriptedDialogs dialogs;
    if (loadSample) converter->openFile(QStringLiteral(LK_SAMPLE));
    const lk::Palette palette = loadSample ? *converter->state().fontPalette : lk::startupPalette();
    QList<PushCheckBox*> boxes;
    for (const QString& name : toggled) boxes.append(maker->findChild<PushCheckBox*>(name));
    make(face, size, boxes);

    maker->toConverterButton->Click();
    QVERIFY(dialogs.messages.isEmpty());
    const lk::maker::StripLayout& layout = maker->stripLayout();
    const QString caption = QString::fromStdString(lk::statusCaption({223, std::uint8_t(layout.height)}));
    QCOMPARE(converter->captionLabel->text(), caption);
    QCOMPARE(items(converter->widthList), numbers(layout.advance));
    QCOMPARE(converter->paletteView->Picture(), paletteStripOf(palette));
    QCOMPARE(*converter->state().fontPalette, palette);
    // What the converter holds is the maker strip reduced, cell by cell.
    const lk::Bitmap reduced = lk::maker::reduceStrip(maker->strip(), layout, palette);
    const lk::GlyphStrip& strip = converter->state().strip;
    QCOMPARE(strip.width(), reduced.width());
    for (int i = 0; i < lk::maker::kCodeCount; ++i)
      for (int y = 0; y < layout.height; ++y)
        for (int x = layout.x[i]; x < layout.x[i] + layout.advance[i]; ++x)
          QCOMPARE(strip.row(y)[x], reduced.indexRow(y)[x]);
    saveArtifact(converter.get(),
                 QStringLiteral("to-converter-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));

    QTemporaryDir dir;
    dialogs.answers = {dir.filePath(QStringLiteral("made.png"))};
    converter->saveClicked();
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(reported.isEmpty());
    QProcess cli;
    cli.start(QStringLiteral(LK_CLI), {QStringLiteral("info"), dir.filePath(QStringLiteral("made.fon"))});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n');
    QCOMPARE(lines.value(0), caption);
    QCOMPARE(lines.value(1), QStringLiteral("width data : ") + numbers(layout.advance).join(u' '));
    QCOMPARE(lines.value(2), QStringLiteral("file size : matches the images"));
  }

  // Before "make font!" there is nothing to hand over; a strip too high for a
  // font is told as the converter tells it. Either way the converter keeps
  // what it had.
  void nothingHandedOver_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("no strip yet") << QString() << texts::fontmaker::kNothingToHand;
    QTest::newRow("too high") << "200" << QString();
  }
  void nothingHandedOver() {
    QFETCH(QString, size);
    QFETCH(QString, message);
    ScriptedDialogs dialogs;
    converter->openFile(QStringLiteral(LK_SAMPLE));
    const QString caption = converter->captionLabel->text();
    if (!size.isEmpty()) {
      make(QStringLiteral("DejaVu Sans"), size, {});
      message = QString::fromStdString(lk::messages::tooHigh(maker->stripLayout().height));
      QVERIFY(maker->stripLayout().height > 255);
    }
    maker->toConverterButton->Click();
    QCOMPARE(dialogs.messages, QStringList{message});
    QCOMPARE(converter->captionLabel->text(), caption);
    QCOMPARE(converter->widthList->count(), 94);
  }

  // Over glyph editor edits not yet saved, the made font asks first, as an
  // open does: save writes the edits and then takes the made font, discard
  // takes it, stay keeps the edits and the font they are in.
  void unsavedEditsAskFirst_data() {
    QTest::addColumn<int>("reply");
    QTest::newRow("save") << 0;
    QTest::newRow("discard") << 1;
    QTest::newRow("stay") << 2;
  }
  void unsavedEditsAskFirst() {
    QFETCH(int, reply);
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("edited.fon"));
    converter->openFile(QStringLiteral(LK_SAMPLE));
    const QString sampleCaption = converter->captionLabel->text();
    const int width = converter->state().widths[1];
    converter->openEditor(1);
    GlyphEditor* editor = converter->editor();
    QVERIFY(editor);
    editor->actions().widerRight->trigger();
    QVERIFY(editor->document().hasUnsavedEdits());
    make(QStringLiteral("DejaVu Sans"), QStringLiteral("14"), {});
    const QString madeCaption =
        QString::fromStdString(lk::statusCaption({223, std::uint8_t(maker->stripLayout().height)}));

    dialogs.replies = {reply};
    if (reply == 0) dialogs.answers = {saved};
    maker->toConverterButton->Click();
    QCOMPARE(dialogs.questions, QStringList{texts::editor::kUnsaved});
    QVERIFY(!dialogs.unexpected);
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(reported.isEmpty());
    const bool stays = reply == 2;
    QCOMPARE(converter->captionLabel->text(), stays ? sampleCaption : madeCaption);
    QCOMPARE(editor->document().hasUnsavedEdits(), stays);
    QCOMPARE(editor->document().undoStack().count(), stays ? 1 : 0);
    if (stays) QCOMPARE(converter->state().widths[1], width + 1);
    // Only the save wrote a file: the sample with glyph 1 a column wider.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             reply == 0 ? QStringList{QStringLiteral("edited.fon")} : QStringList{});
    if (reply == 0) {
      const QByteArray bytes = readAll(saved);
      const lk::FonLayout font =
          lk::readFon(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
      QCOMPARE(int(font.glyphs.size()), 94);
      QCOMPARE(int(font.glyphs[1].width), width + 1);
    }
  }
};

int main(int argc, char** argv) {
  vcl::Application app(argc, argv);
  app.setTitle(QStringLiteral("Letterkiln"));
  ToConverterTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "to_converter_test.moc"
