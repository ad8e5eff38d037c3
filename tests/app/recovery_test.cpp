// The copy of unsaved edits kept against a crash: written shortly after each
// change, removed when nothing is unsaved, and at the next start offered to
// restore, keep or delete when no running program owns it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "app/converterwindow.h"
#include "app/recovery.h"
#include "core/conversion.h"
#include "core/edit.h"
#include "core/fontfile.h"
#include "tests/support/qt_support.h"

using lk::testing::ScriptedDialogs;

namespace {

const QString kSample = QStringLiteral(LK_SAMPLE_FON);

// Glyph 0 moved after glyph 1: one undo step.
bool moveFirstGlyph(ConverterWindow& w) {
  return w.document().perform(QStringLiteral("move"),
                              [](lk::ConversionState& s) { return lk::moveGlyph(s, 0, lk::Side::Right); });
}

lk::ConversionState loadedFrom(const QString& font) {
  lk::ConversionState state;
  lk::loadFontFile(state, QFile::encodeName(font).toStdString());
  return state;
}

// A process id that no process has any more.
qint64 deadPid() {
  QProcess p;
  p.start(QStringLiteral("true"), {});
  p.waitForFinished();
  return p.processId() ? p.processId() : 999999;
}

}  // namespace

class TestRecovery : public QObject {
  Q_OBJECT

  QTemporaryDir tmp_;

  std::unique_ptr<ConverterWindow> window(const QString& font = kSample) {
    auto w = std::make_unique<ConverterWindow>();
    w->setArguments({font});
    w->show();
    return w;
  }

  // A copy as a program killed after its edits leaves it: the font, its
  // info, and a lock of a process that is gone.
  QString orphanOf(const ConverterWindow& from, const QString& id) {
    const QDir folder(recovery::folder());
    const QString font = folder.filePath(id + QStringLiteral(".fon"));
    const QString fromInfo = const_cast<ConverterWindow&>(from).recovery().copyFile().chopped(4) + ".info";
    QFile::remove(font);
    QFile::remove(folder.filePath(id + ".info"));
    if (!QFile::copy(const_cast<ConverterWindow&>(from).recovery().copyFile(), font)) return QString();
    if (!QFile::copy(fromInfo, folder.filePath(id + ".info"))) return QString();
    QFile lock(folder.filePath(id + ".lock"));
    if (!lock.open(QIODevice::WriteOnly)) return QString();
    lock.write(QByteArray::number(deadPid()) + "\nletterkiln\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    return font;
  }

  static void clearFolder() {
    QDir folder(recovery::folder());
    for (const QString& f : folder.entryList(QDir::Files)) folder.remove(f);
  }

 private slots:
  void initTestCase() {
    QVERIFY(tmp_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp_.filePath(QStringLiteral("config"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(tmp_.filePath(QStringLiteral("state"))));
    QCOMPARE(recovery::folder(), tmp_.filePath(QStringLiteral("state/letterkiln")));
  }

  // The folder without XDG_STATE_HOME, or with a relative one, is the home's.
  void folderFallsBackToTheHome() {
    const QByteArray kept = qgetenv("XDG_STATE_HOME");
    for (const char* value : {"", "relative/state"}) {
      qputenv("XDG_STATE_HOME", value);
      QCOMPARE(recovery::folder(), QDir::homePath() + QStringLiteral("/.local/state/letterkiln"));
    }
    qputenv("XDG_STATE_HOME", kept);
  }

  // While there are unsaved edits the copy is there, the font as a save would
  // write it, with the file it belongs to; an undo to the saved state, a
  // save, an open after "discard" and a normal close each remove it.
  void theCopyFollowsTheUnsavedEdits() {
    clearFolder();
    ScriptedDialogs d;
    auto w = window();
    const QString copy = w->recovery().copyFile();
    QVERIFY(!QFile::exists(copy));
    QVERIFY(moveFirstGlyph(*w));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 1000);
    w->recovery().finishWriting();
    {
      const lk::ConversionState kept = loadedFrom(copy);
      QCOMPARE(kept.widths, w->state().widths);
      QVERIFY(kept.strip.sameAs(w->state().strip));
      QFile info(copy.chopped(4) + QStringLiteral(".info"));
      QVERIFY(info.open(QIODevice::ReadOnly));
      QCOMPARE(info.readLine().trimmed(), QFile::encodeName(kSample));
    }
    QVERIFY(QFileInfo(copy).absolutePath() == recovery::folder());

    w->document().undoStack().undo();
    QVERIFY(!QFile::exists(copy));
    w->document().undoStack().redo();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 1000);

    d.answers = {tmp_.filePath(QStringLiteral("saved.fon"))};
    w->saveClicked();
    QVERIFY(QFile::exists(tmp_.filePath(QStringLiteral("saved.fon"))));
    QVERIFY(!QFile::exists(copy));

    QVERIFY(moveFirstGlyph(*w));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 1000);
    d.replies = {1};  // discard
    d.answers = {kSample};
    w->openClicked();
    QVERIFY(!QFile::exists(copy));

    QVERIFY(moveFirstGlyph(*w));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 1000);
    w.reset();
    QCOMPARE(QDir(recovery::folder()).entryList(QDir::Files), QStringList());
    QVERIFY(!d.unexpected);
  }

  // A running window's copy is never offered to another; one that no running
  // program owns is, with its file and time, and each answer does what it
  // says: restore (an unsaved font of that file; the copy becomes the
  // window's own), keep for later (offered again next time) or delete.
  void orphansAreOffered_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("restore") << 0;
    QTest::newRow("keep for later") << 1;
    QTest::newRow("closed box: kept") << -1;
    QTest::newRow("delete") << 2;
  }
  void orphansAreOffered() {
    QFETCH(int, answer);
    clearFolder();
    ScriptedDialogs d;
    auto running = window();
    QVERIFY(moveFirstGlyph(*running));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(running->recovery().copyFile()), 1000);
    running->recovery().finishWriting();
    const QString orphan = orphanOf(*running, QStringLiteral("1-killed"));
    QVERIFY(!orphan.isEmpty());
    const lk::ConversionState edited = loadedFrom(orphan);

    auto next = window(QString());
    d.replies = {answer};
    next->offerRecovery();
    QCOMPARE(d.questions.size(), 1);
    QVERIFY(d.questions[0].contains(kSample));
    QVERIFY(d.questions[0].contains(QFileInfo(orphan).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
    QVERIFY(QFile::exists(running->recovery().copyFile()));  // the running one's stays its own

    const bool kept = answer == 1 || answer == -1;
    QCOMPARE(QFile::exists(orphan), kept);
    QCOMPARE(QFile::exists(orphan.chopped(4) + ".info"), kept);
    if (answer == 0) {
      QVERIFY(next->document().hasUnsavedEdits());
      QCOMPARE(next->document().fileName(), QFile::encodeName(kSample).toStdString());
      QCOMPARE(next->state().widths, edited.widths);
      QVERIFY(next->state().strip.sameAs(edited.strip));
      QVERIFY(QFile::exists(next->recovery().copyFile()));
      // Saved where the user says.
      d.answers = {tmp_.filePath(QStringLiteral("restored.fon"))};
      next->saveClicked();
      QCOMPARE(loadedFrom(tmp_.filePath(QStringLiteral("restored.fon"))).widths, edited.widths);
      QVERIFY(!QFile::exists(next->recovery().copyFile()));
    } else {
      QVERIFY(!next->document().hasUnsavedEdits());
    }
    // Asked again at the next start only when kept.
    d.replies = {1};
    auto third = window(QString());
    third->offerRecovery();
    QCOMPARE(d.questions.size(), kept ? 2 : 1);
    QVERIFY(!d.unexpected || !kept);
  }
};

QTEST_MAIN(TestRecovery)
#include "recovery_test.moc"
