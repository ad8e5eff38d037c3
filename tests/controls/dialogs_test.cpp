// The dialog seam: the filters as the file dialogs show them, the message box's
// caption and line breaks, and the seam that tests answer.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "controls/dialogs.h"
#include "controls/vcl.h"
#include "tests/support/qt_support.h"

namespace {

// Runs f on the next modal dialog that opens, from the event loop.
void onNextModal(std::function<void(QWidget*)> f) {
  // Arm this before the call that opens the dialog: that call blocks in the modal's own event
  // loop, and the timer fires from there. The timer has no parent, so its callback has to free it.
  auto* timer = new QTimer;
  timer->setInterval(5);
  // f is copied because onNextModal has returned by the first tick. The callers' lambdas can
  // capture locals by reference since their frame is still waiting in the dialog call.
  QObject::connect(timer, &QTimer::timeout, [timer, f] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // Stopping comes before f, so that events processed inside f cannot run it again on the same
      // dialog. deleteLater is needed because the timer is still emitting its signal here.
      timer->stop();
      timer->deleteLater();
      f(modal);
    }
  });
  timer->start();
}

}  // namespace

// The tests with real dialogs share one pattern: queue an action with onNextModal, make the
// blocking call, then compare what the action recorded with what the call returned.
class TestDialogs : public QObject {
  Q_OBJECT
 private slots:
  void nameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("one mask") << "*.bmp|*.bmp" << QStringList{"*.bmp"};
    QTest::newRow("two masks") << "*.bmp|*.bmp|*.png|*.png" << QStringList{"*.bmp", "*.png"};
    // A description that differs from its mask is kept, with the mask in parentheses; one equal to
    // the mask is shown once, as in the rows above.
    QTest::newRow("a description") << "Fonts|*.fon" << QStringList{"Fonts (*.fon)"};
    QTest::newRow("no pattern") << "*.fon" << QStringList{};
  }
  void nameFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    // The leading :: is required, since the slot of the same name hides the free function.
    QCOMPARE(::nameFilters(filter), shown);
  }

  // The type box of the real dialog reads the mask once; a save dialog starts
  // at the name it is given.
  void fileDialogShowsTheMask() {
    QStringList types, selected;
    onNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      types = dialog->nameFilters();
      selected = dialog->selectedFiles();
      // The box is looked up by the object name in Qt's own widget dialog. Without it only this
      // check is skipped; the filter list is still compared below.
      if (auto* box = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        QCOMPARE(box->currentText(), QStringLiteral("*.bmp"));
      dialog->reject();
    });
    const QString start = QDir::temp().filePath(QStringLiteral("letterkiln-start.bmp"));
    QCOMPARE(dialogs().saveFileName(nullptr, QStringLiteral("*.bmp|*.bmp"), start, nullptr, QString()), QString());
    QCOMPARE(types, QStringList{QStringLiteral("*.bmp")});
    QCOMPARE(selected, QStringList{start});
  }

  // Both dialogs start in the folder they are given.
  void fileDialogsStartInTheFolderGiven() {
    const QString folder = QDir::tempPath();
    for (bool save : {false, true}) {
      QString shown;
      onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        shown = dialog->directory().absolutePath();
        dialog->reject();
      });
      const QString filter = QStringLiteral("*.fon|*.fon");
      // The save call gets an empty start name, so the folder argument alone decides where it
      // opens.
      QCOMPARE(save ? dialogs().saveFileName(nullptr, filter, QString(), nullptr, folder)
                    : dialogs().openFileName(nullptr, filter, folder),
               QString());
      QCOMPARE(shown, folder);
    }
  }

  void messageBoxHasTheTitleAndLineBreaks() {
    vcl::Application::instance()->setTitle(QStringLiteral("Letterkiln"));
    QString title, text;
    onNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      title = box->windowTitle();
      text = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    // A lone \r and the pair \r\n each become one \n, so the result has three lines and no blank
    // one.
    dialogs().message(nullptr, QStringLiteral("one\rtwo\r\nthree"));
    QCOMPARE(title, QStringLiteral("Letterkiln"));
    QCOMPARE(text, QStringLiteral("one\ntwo\nthree"));
  }

  // The entry the user picked, for a save that writes by type.
  void saveDialogTellsTheChosenEntry() {
    onNextModal([](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      dialog->selectNameFilter(QStringLiteral("*.png"));
      dialog->selectFile(QStringLiteral("/tmp/letterkiln-dialog-test.png"));
      // accept is a protected slot in QFileDialog, so it is called by name through the
      // meta-object.
      QMetaObject::invokeMethod(dialog, "accept");
    });
    // Starts at -1 so that an entry left unwritten fails the check. Entries count pairs from zero:
    // *.bmp is 0, *.png is 1.
    int entry = -1;
    const QString name =
        dialogs().saveFileName(nullptr, QStringLiteral("*.bmp|*.bmp|*.png|*.png"), QString(), &entry, QString());
    QCOMPARE(entry, 1);
    QVERIFY(name.endsWith(QStringLiteral("letterkiln-dialog-test.png")));
  }

  void questionTellsTheButtonPressed() {
    onNextModal([](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      QCOMPARE(box->defaultButton()->text(), QStringLiteral("save"));
      // Matching by text avoids relying on the platform's button order. Pressing a button other
      // than the default shows that the result, 2, is the index in the list passed in.
      for (QAbstractButton* b : box->buttons())
        if (b->text() == QStringLiteral("stay")) b->click();
    });
    const int pressed =
        dialogs().question(nullptr, QStringLiteral("save first?"),
                           {QStringLiteral("save"), QStringLiteral("discard"), QStringLiteral("stay")}, 0);
    QCOMPARE(pressed, 2);
  }

  // The real box asks about an existing file with keeping it the default;
  // a name with nothing there is allowed unasked.
  void replaceAllowedAsksWithKeepingTheDefault() {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("original.fon"));
    // No action is queued here, because a free name must return true without opening a box.
    QVERIFY(replaceAllowed(nullptr, name));
    QFile f(name);
    // Opening for writing creates the empty file, which makes the same name raise the question in
    // both passes below.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    for (const bool replace : {false, true}) {
      QString text;
      onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        text = box->text();
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("No"));
        for (QAbstractButton* b : box->buttons())
          if (b->text() == QLatin1String(replace ? "Yes" : "No")) b->click();
      });
      QCOMPARE(replaceAllowed(nullptr, name), replace);
      // The question shows the file name without its directory.
      QCOMPARE(text, QStringLiteral("original.fon already exists.\nDo you want to replace it?"));
    }
  }

  void scriptedDialogsAnswerWhileTheyLive() {
    // Remembered so the last check can prove that the end of the script's scope puts the earlier
    // implementation back.
    Dialogs* real = &dialogs();
    {
      lk::testing::ScriptedDialogs script;
      script.answers = QStringList{QStringLiteral("/tmp/a.fon")};
      QCOMPARE(&dialogs(), static_cast<Dialogs*>(&script));
      QCOMPARE(dialogs().openFileName(nullptr, QStringLiteral("*.fon|*.fon"), QString()), QStringLiteral("/tmp/a.fon"));
      dialogs().message(nullptr, QStringLiteral("hello"));
      // Questions and messages are logged separately: the open call adds its kind and filter to
      // asked, while hello goes only to messages.
      QCOMPARE(script.asked, QStringList{QStringLiteral("open *.fon|*.fon")});
      QCOMPARE(script.messages, QStringList{QStringLiteral("hello")});
    }
    QCOMPARE(&dialogs(), real);
  }
};

// A handwritten main, because the message box test needs the vcl::Application instance to exist
// before it sets the title.
int main(int argc, char** argv) {
  vcl::Application app(argc, argv);
  TestDialogs t;
  return QTest::qExec(&t, argc, argv);
}

#include "dialogs_test.moc"
