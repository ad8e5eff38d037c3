#pragma once
// The file dialogs and message boxes of the windows, behind one interface so
// that a test can answer them instead of a person.

#include <QString>

class QWidget;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The chosen file name, or an empty string when the user cancelled. The
  // filter is a Qt filter string such as "*.fon (*.fon)".
  virtual QString openFileName(QWidget* parent, const QString& filter) = 0;
  // Never asks before an existing file is replaced.
  virtual QString saveFileName(QWidget* parent, const QString& filter) = 0;
  // A modal message box with an OK button and the application title as
  // caption; a carriage return in the text starts a new line.
  virtual void message(QWidget* parent, const QString& text) = 0;
};

// The real dialogs of Qt.
class QtDialogs : public Dialogs {
 public:
  QString openFileName(QWidget* parent, const QString& filter) override;
  QString saveFileName(QWidget* parent, const QString& filter) override;
  void message(QWidget* parent, const QString& text) override;

  static QtDialogs& instance();
};

// The one filter entry whose description and pattern are both the mask.
QString fileFilter(const QString& mask);

// The application title, the caption of the message boxes.
QString applicationTitle();

// Line breaks as a carriage return alone, or with a line feed, shown as such.
QString withLineBreaks(QString text);
