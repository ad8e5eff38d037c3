/*
 * Puts Qt's file dialogs and message boxes behind the Dialogs interface and keeps the pointer
 * through which they are reached. Both file name calls end in run, which translates the filter and
 * reports a cancel as an empty string. replaceAllowed asks through dialogs() too, so a substitute
 * given to setDialogs also answers that question; it has to stay alive while it is set.
 */
#include "controls/dialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

#include "controls/texts.h"
#include "controls/vcl.h"

QString applicationTitle() {
  if (auto* app = vcl::Application::instance(); app && !app->Title().isEmpty()) return app->Title();
  return texts::kTitle;
}

QString withLineBreaks(QString text) {
  // The pair goes first; otherwise "a\r\nb" would get two line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QStringList nameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Takes the parts in pairs and drops a last one without a partner. "Bitmap|*.bmp" becomes
  // "Bitmap (*.bmp)", while "*.bmp|*.bmp" becomes "*.bmp".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters.append(parts[i] == parts[i + 1] ? parts[i]
                                            : parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')'));
  return filters;
}

namespace {

// As Qt's own save dialog asks.
QString replaceQuestion(const QString& name) {
  return QStringLiteral("%1 already exists.\rDo you want to replace it?").arg(name);
}
const QString kReplaceAnswer = QStringLiteral("Yes");
const QString kKeepAnswer = QStringLiteral("No");

QString run(QWidget* parent, const QString& filter, QFileDialog::AcceptMode mode, const QString& startName,
            int* chosenEntry, const QString& startFolder) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  // An open dialog does not insist that the typed name exists, and a save
  // dialog does not ask before replacing a file: the name written may get
  // another extension, so the caller asks about that one.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const QStringList filters = nameFilters(filter);
  dialog.setNameFilters(filters);
  if (!startFolder.isEmpty()) dialog.setDirectory(startFolder);
  if (!startName.isEmpty()) dialog.selectFile(startName);
  if (dialog.exec() != QDialog::Accepted) return QString();
  // indexOf gives -1 for a filter that is not in the list, which counts as the first entry. After
  // a cancel the caller's variable is left untouched.
  if (chosenEntry) *chosenEntry = std::max<int>(0, int(filters.indexOf(dialog.selectedNameFilter())));
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

class QtDialogs : public Dialogs {
 public:
  QString openFileName(QWidget* parent, const QString& filter, const QString& startFolder) override {
    return run(parent, filter, QFileDialog::AcceptOpen, QString(), nullptr, startFolder);
  }
  QString saveFileName(QWidget* parent, const QString& filter, const QString& startName, int* chosenEntry,
                       const QString& startFolder) override {
    return run(parent, filter, QFileDialog::AcceptSave, startName, chosenEntry, startFolder);
  }
  void message(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), withLineBreaks(text), QMessageBox::Ok, parent);
    box.exec();
  }
  int question(QWidget* parent, const QString& text, const QStringList& buttons, int defaultButton) override {
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), withLineBreaks(text), QMessageBox::NoButton, parent);
    QList<QAbstractButton*> added;
    // The buttons share one role because the answer is taken from the position in added, which
    // follows the order of the captions.
    for (const QString& caption : buttons) added.append(box.addButton(caption, QMessageBox::AcceptRole));
    // A default outside the list, such as -1, leaves the choice to Qt.
    if (defaultButton >= 0 && defaultButton < added.size())
      box.setDefaultButton(static_cast<QPushButton*>(added[defaultButton]));
    box.exec();
    return int(added.indexOf(box.clickedButton()));
  }
};

QtDialogs qtDialogs;
// Never null, since setDialogs replaces null with qtDialogs; dialogs() relies on that.
Dialogs* current = &qtDialogs;

}  // namespace

Dialogs& dialogs() { return *current; }

bool replaceAllowed(QWidget* parent, const QString& fileName) {
  const QFileInfo file(fileName);
  // exists() follows a link, so a link whose target is gone reports false although something
  // stands at that name.
  if (!file.exists() && !file.isSymLink()) return true;
  // Only the first button permits the replacement; No gives 1 and closing the box gives -1.
  return dialogs().question(parent, replaceQuestion(file.fileName()), {kReplaceAnswer, kKeepAnswer}, 1) == 0;
}

void setDialogs(Dialogs* dialogs) { current = dialogs ? dialogs : &qtDialogs; }
