// What the Qt tests share: pictures of what a test looked at, saved under the
// build's test-artifacts folder (LK_ARTIFACTS, set per test program), and
// dialogs that answer from a script instead of a person.
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <vector>

#include "controls/dialogs.h"

namespace lk::testing {

#ifdef LK_ARTIFACTS
// An empty name saves nothing.
inline void saveArtifact(const QImage& image, const QString& name) {
  if (name.isEmpty()) return;
  QDir().mkpath(QStringLiteral(LK_ARTIFACTS));
  QVERIFY2(image.save(QStringLiteral(LK_ARTIFACTS "/") + name), qPrintable(name));
}
inline void saveArtifact(QWidget* widget, const QString& name) { saveArtifact(widget->grab().toImage(), name); }
#endif

// A file's bytes; none when it cannot be read.
inline QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a file whole and gives back its path; a failure is warned of, and the
// test then fails where it reads the file.
inline QString writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qWarning("cannot write %s", qPrintable(path));
  return path;
}

// What a list shows, and numbers as a list shows them.
inline QStringList items(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out.append(list->item(i)->text());
  return out;
}

inline QStringList numbers(const std::vector<int>& values) {
  QStringList out;
  for (int v : values) out.append(QString::number(v));
  return out;
}

// Answers every window's file dialogs and message boxes while it lives.
class ScriptedDialogs : public Dialogs {
 public:
  QStringList answers;       // one per file dialog, in order; an empty one cancels
  QList<int> chosenEntries;  // the filter entry of each save dialog, 0 when none is left
  QStringList asked;         // "open *.fon|*.fon", "save *.bmp|*.bmp", ...
  QStringList startNames;    // the name each save dialog started at
  QStringList startFolders;  // the folder each file dialog started in
  QStringList messages;
  QList<int> replies;  // one per question: the button pressed, -1 for closing the box
  QStringList questions;
  bool unexpected = false;  // a file dialog came with no answer left
  // Runs inside every message box, as a person acting while it is up.
  std::function<void(const QString&)> whileMessageShows;

  ScriptedDialogs() { setDialogs(this); }
  ~ScriptedDialogs() override { setDialogs(nullptr); }
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  QString openFileName(QWidget*, const QString& filter, const QString& startFolder) override {
    startFolders.append(startFolder);
    return next("open ", filter);
  }
  QString saveFileName(QWidget*, const QString& filter, const QString& startName, int* chosenEntry,
                       const QString& startFolder) override {
    startNames.append(startName);
    startFolders.append(startFolder);
    if (chosenEntry) *chosenEntry = chosenEntries.isEmpty() ? 0 : chosenEntries.takeFirst();
    return next("save ", filter);
  }
  void message(QWidget*, const QString& text) override {
    messages.append(text);
    if (whileMessageShows) whileMessageShows(text);
  }
  int question(QWidget*, const QString& text, const QStringList&, int) override {
    questions.append(text);
    if (replies.isEmpty()) {
      unexpected = true;
      return -1;
    }
    return replies.takeFirst();
  }

 private:
  QString next(const char* kind, const QString& filter) {
    asked.append(QLatin1String(kind) + filter);
    if (answers.isEmpty()) {
      unexpected = true;
      return QString();
    }
    return answers.takeFirst();
  }
};

}  // namespace lk::testing
