#pragma once
// Nothing lost on a crash: while the document has unsaved edits, a copy of its
// font is kept in the user's state folder ($XDG_STATE_HOME/letterkiln, else
// ~/.local/state/letterkiln), written atomically shortly after each change and
// removed by a save, a discard or a normal close. A copy left by a program
// that no longer runs (a crash, a kill, a power cut) is offered at the next
// start.
//
// Each run's copy is three files named by a run id: ID.fon (the font), ID.info
// (the file it belongs to and when it was made) and ID.lock, a QLockFile that
// holds the process id and an advisory lock while the run lives. A copy whose
// lock can be taken belongs to no running program; taking it keeps any other
// starting program from offering it at the same time.

#include <QDateTime>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <future>
#include <memory>
#include <vector>

class FontDocument;

namespace recovery {

// The folder the copies are kept in.
QString folder();

// A copy that no running program owns, taken by this one until it is
// restored, deleted or let go (kept for later).
struct Orphan {
  QString font;    // the copy's font file
  QString source;  // the file the edits belong to, empty when none
  QDateTime made;  // when the copy was written
  std::unique_ptr<QLockFile> lock;
};

// Removes the copy's files and lets its lock go.
void remove(Orphan& orphan);

}  // namespace recovery

class Recovery : public QObject {
  Q_OBJECT
 public:
  // How soon after a change the copy is written.
  static constexpr int kDelayMs = 250;

  explicit Recovery(FontDocument& document, QObject* parent = nullptr);
  // A normal close: the copy goes.
  ~Recovery() override;

  // This run's copy, whether written or not.
  QString copyFile() const;

  // The copies of programs no longer running, the newest first.
  std::vector<recovery::Orphan> takeOrphans();
  // The orphan's font in the document, unsaved, belonging to the orphan's
  // file; the copy becomes this run's own. False when it could not be read.
  bool restore(recovery::Orphan& orphan);
  // The copy written now, as the timer writes it: the state is copied here,
  // then encoded and written on a thread of its own, so the window does not
  // wait for the disk.
  void write();
  // Waits until the copy last begun is on disk.
  void finishWriting();

 private:
  void changed();
  void discard();
  QString file(const char* extension) const;

  FontDocument& document_;
  QString id_;
  QLockFile lock_;
  QTimer timer_;
  std::future<void> writing_;
};
