#pragma once
// The font being worked on, one for the run: the conversion state, the undo
// steps of its edits, whether they are saved, the code page of the game's
// text, the glyph the edits are at and the guard that keeps one operation
// from starting inside another. Every load, import, scan, save and edit goes
// through it, to the core's operations, and it tells what each changed; the
// windows and views show it by watching its signals, never each other.

#include <QObject>
#include <QUndoStack>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/codepage.h"
#include "core/conversion.h"
#include "core/edit.h"
#include "core/reencode.h"

class FontDocument : public QObject {
  Q_OBJECT
 public:
  // How the state was replaced as a whole.
  enum class Replaced {
    // An open, a drop, a font from the font maker, or a save whose font came
    // back otherwise than the undo steps were made on: no steps are left and
    // nothing is unsaved.
    ByLoad,
    // An import, the same; a scan of the imported strip follows.
    ByImport,
    // A scan that found other widths: the edits stay in the strip, unsaved,
    // without their undo steps.
    ByScan,
    // A save whose font came back as the strip the steps were made on: they
    // stay, and the file holds what is shown.
    BySave,
  };

  // An edit operation: makes its edit on the state, or none.
  using EditOperation = std::function<std::optional<lk::Edit>(lk::ConversionState&)>;

  explicit FontDocument(QObject* parent = nullptr);
  ~FontDocument() override;

  const lk::ConversionState& state() const { return state_; }
  QUndoStack& undoStack() { return undo_; }
  // Edits made since the last load or save.
  bool hasUnsavedEdits() const { return unsavedBeforeScan_ || !undo_.isClean(); }
  // The file the font was last opened from, saved to or imported from; empty
  // for a font from the font maker or before any.
  const std::string& fileName() const { return fileName_; }

  // While one operation runs, no other starts inside it: the save lets the
  // windows repaint, and message boxes run loops of their own.
  class Operation {
   public:
    explicit Operation(FontDocument& document) : document_(document), started_(!document.running_) {
      document_.running_ = true;
    }
    ~Operation() {
      if (started_) document_.running_ = false;
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    explicit operator bool() const { return started_; }

   private:
    FontDocument& document_;
    bool started_;
  };
  // Runs the operation unless another runs: false when it did not run.
  bool run(const std::function<void()>& operation);

  // The code page of the game's text, one for the run: which character each
  // glyph stands for. One of lk::codePages(); any other number is ignored.
  // A character map can stand in its place; the number is then 0.
  int codePage() const { return codePage_->number(); }
  const lk::CodePage& characters() const { return *codePage_; }
  const std::shared_ptr<const lk::CodePage>& characterHandle() const { return codePage_; }
  void setCodePage(int codePage);
  void setCodePage(std::shared_ptr<const lk::CodePage> codePage);

  // The glyph the edits are at, kept as the editor last made it current.
  std::size_t current() const { return current_; }
  void setCurrent(std::size_t glyph) { current_ = glyph; }
  // The current glyph, when the font has it.
  std::optional<std::size_t> currentGlyph() const;

  // The converter's operations; those that can fail say so through the ui.
  void open(const std::string& path);
  void load(std::span<const std::uint8_t> file);
  // A font kept from unsaved edits on `fileName`: loaded, and unsaved.
  void restore(std::span<const std::uint8_t> file, const std::string& fileName);
  // False when the font was not saved; the state is then as it was.
  bool save(const std::string& path, lk::Ui& ui);
  bool importStripFile(const std::string& path, lk::Ui& ui);
  bool importIntoPalette(const std::string& path, lk::Ui& ui);
  void scan(lk::Ui& ui);
  void setSeparator(lk::Rgb colour);

  // Makes an edit and puts it on the undo stack as a step named `text`, the
  // glyph `currentAfter` (else the current one) current after it. Segments
  // of one stroke (a number other than 0) make one step. False when the
  // operation made no edit.
  bool apply(const QString& text, const EditOperation& operation,
             std::optional<std::size_t> currentAfter = std::nullopt, int stroke = 0);
  // The same as an operation of its own, unless another runs.
  bool perform(const QString& text, const EditOperation& operation,
               std::optional<std::size_t> currentAfter = std::nullopt);
  // The glyphs moved to the bytes of their characters in `to` (lk::reencode)
  // as a step named `text`, which makes `to` the code page, and its undo the
  // one before. Throws lk::Error as lk::reencode does, changing nothing.
  lk::Reencoding reencode(const QString& text, std::shared_ptr<const lk::CodePage> to, lk::Ui& ui);
  // Asks the window that saves (the converter) to run its save command.
  void requestSave() { emit saveRequested(); }

 signals:
  // The strip, the widths or the caption changed by an edit, its undo or its
  // redo; `current` is the glyph to make current.
  void edited(const lk::EditArea& area, std::size_t current);
  // The state was replaced as a whole; the undo steps are settled already.
  void replaced(FontDocument::Replaced how);
  // A scan ran, whatever it found.
  void scanned();
  void separatorChanged();
  void codePageChanged(int codePage);
  void saveRequested();
  // Whether there are unsaved edits may have changed.
  void unsavedChanged();

 private:
  class EditCommand;
  void replace(Replaced how);

  lk::ConversionState state_;
  QUndoStack undo_;
  bool unsavedBeforeScan_ = false;
  bool running_ = false;
  std::shared_ptr<const lk::CodePage> codePage_ = lk::CodePage::handle(lk::kDefaultCodePage);
  std::size_t current_ = 0;
  std::string fileName_;
};
