#include "controls/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "controls/texts.h"
#include "controls/vcl.h"

QString applicationTitle() {
  if (auto* app = vcl::Application::instance(); app && !app->Title().isEmpty()) return app->Title();
  return texts::kTitle;
}

QString withLineBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QStringList nameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters.append(parts[i] == parts[i + 1] ? parts[i]
                                            : parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')'));
  return filters;
}

namespace {

QString run(QWidget* parent, const QString& filter, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  // An open dialog does not insist that the typed name exists, and a save
  // dialog does not ask before replacing a file.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.setNameFilters(nameFilters(filter));
  if (dialog.exec() != QDialog::Accepted) return QString();
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

class QtDialogs : public Dialogs {
 public:
  QString openFileName(QWidget* parent, const QString& filter) override {
    return run(parent, filter, QFileDialog::AcceptOpen);
  }
  QString saveFileName(QWidget* parent, const QString& filter) override {
    return run(parent, filter, QFileDialog::AcceptSave);
  }
  void message(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), withLineBreaks(text), QMessageBox::Ok, parent);
    box.exec();
  }
};

QtDialogs qtDialogs;
Dialogs* current = &qtDialogs;

}  // namespace

Dialogs& dialogs() { return *current; }

void setDialogs(Dialogs* dialogs) { current = dialogs ? dialogs : &qtDialogs; }
