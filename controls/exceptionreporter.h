#pragma once
// Takes over the application's handling of errors that escape event
// handlers and shows them in a small modal dialog of its own. Errors that
// arrive while the dialog is open are added to it as new last lines.

#include <QImage>
#include <QObject>
#include <QString>

class QDialog;
class QPlainTextEdit;

class ExceptionReporter : public QObject {
  Q_OBJECT
 public:
  // Installs itself as vcl::Application's OnException, keeping the handler
  // it replaces; the destructor puts that one back.
  explicit ExceptionReporter(QObject* owner = nullptr);
  ~ExceptionReporter() override;

  // Both take effect at the next dialog.
  bool IgnoreExceptions() const { return ignoreExceptions_; }
  void setIgnoreExceptions(bool v) { ignoreExceptions_ = v; }
  bool TerminateButton() const { return terminateButton_; }
  void setTerminateButton(bool v) { terminateButton_ = v; }

  // The application's exception handler; only the message is used.
  void ApplicationException(QObject* sender, const QString& message);
  // Reports a text exactly as an error's message is reported.
  void DisplayException(const QString& message);

  // Program-wide: whether an error dialog is open, and that dialog and its
  // message box (null while none is open).
  static bool DialogShowing();
  static QDialog* openDialog();
  static QPlainTextEdit* openMessageBox();

  // The error glyph, 16 x 16 on a fuchsia background.
  static QImage ExceptionGlyph();

 private:
  void report(const QString& message);
  void ShowErrorDialog(const QString& message);

  bool ignoreExceptions_ = false;
  bool terminateButton_ = false;
};
