/*
 * Shows Qt's file and message dialogs behind the Dialogs interface. Opening and saving share the
 * helper run and differ in the accept mode alone; a cancel gives an empty string. Message texts go
 * through withLineBreaks, and their caption is the application's title or, when that is empty, a
 * fixed name.
 */
#include "app/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "controls/vcl.h"

QString fileFilter(const QString& mask) { return mask + QStringLiteral(" (") + mask + QLatin1Char(')'); }

QString applicationTitle() {
  if (auto* app = vcl::Application::instance(); app && !app->Title().isEmpty()) return app->Title();
  return QStringLiteral("Letterkiln");
}

QString withLineBreaks(QString text) {
  // Pairs go first: in the other order the carriage return of a pair would become a line feed of
  // its own, and each pair would show as two breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

namespace {

QString run(QWidget* parent, const QString& filter, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  // An open dialog does not insist that the typed name exists, and a save
  // dialog does not ask before replacing a file.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setNameFilter(filter);
  if (dialog.exec() != QDialog::Accepted) return QString();
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

QString QtDialogs::openFileName(QWidget* parent, const QString& filter) {
  return run(parent, filter, QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& filter) {
  return run(parent, filter, QFileDialog::AcceptSave);
}

void QtDialogs::message(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, applicationTitle(), withLineBreaks(text), QMessageBox::Ok, parent);
  box.exec();
}

QtDialogs& QtDialogs::instance() {
  static QtDialogs dialogs;
  return dialogs;
}
