#pragma once
// The file dialogs and message boxes of every window, behind one interface so
// that a test can answer them instead of a person.

#include <QString>
#include <QStringList>

class QWidget;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The chosen file name, or an empty string when the user cancelled. The
  // filter is written as "description|pattern", entries joined by "|", as in
  // "*.bmp|*.bmp". An open dialog does not insist that the name exists. Each
  // starts in `startFolder` unless that is empty.
  virtual QString openFileName(QWidget* parent, const QString& filter, const QString& startFolder) = 0;
  // Does not ask before an existing file is replaced: the caller asks
  // (replaceAllowed) about the name it writes. It starts at `startName`
  // unless that is empty. When `chosenEntry` is given it receives the filter
  // entry (0 for the first) the user had picked.
  virtual QString saveFileName(QWidget* parent, const QString& filter, const QString& startName, int* chosenEntry,
                               const QString& startFolder) = 0;
  // A modal message box with an OK button and the application title as
  // caption; a carriage return in the text starts a new line.
  virtual void message(QWidget* parent, const QString& text) = 0;
  // A modal question with these buttons, `defaultButton` the default: the
  // number of the button pressed, or -1 when the box was closed without one.
  virtual int question(QWidget* parent, const QString& text, const QStringList& buttons, int defaultButton) = 0;
};

// True when nothing is at `fileName`, or when the user, asked, agreed to
// replace the file there; the answer that keeps the file is the default.
bool replaceAllowed(QWidget* parent, const QString& fileName);

// The dialogs every window uses: Qt's own unless a test has set others.
Dialogs& dialogs();
// Null puts Qt's own back. Not owned.
void setDialogs(Dialogs* dialogs);

// The application title, the caption of the message boxes.
QString applicationTitle();

// Line breaks as a carriage return alone, or with a line feed, shown as such.
QString withLineBreaks(QString text);

// A "description|pattern|..." filter as Qt's name filters; an entry whose
// description is its pattern is shown as the pattern alone.
QStringList nameFilters(const QString& filter);
