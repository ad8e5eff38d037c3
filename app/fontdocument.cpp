#include "app/fontdocument.h"

#include <algorithm>

#include "core/fontfile.h"
#include "core/scan.h"
#include "core/stripfile.h"

// One undo step: an edit already made when it is pushed.
class FontDocument::EditCommand : public QUndoCommand {
 public:
  EditCommand(FontDocument& document, lk::Edit edit, const QString& text, std::size_t before, std::size_t after,
              int stroke)
      : QUndoCommand(text),
        document_(document),
        edit_(std::move(edit)),
        before_(before),
        after_(after),
        stroke_(stroke) {}

  // A step that moves the glyphs to another code page takes the code page
  // along, both ways.
  void setCodePages(std::shared_ptr<const lk::CodePage> before, std::shared_ptr<const lk::CodePage> after) {
    pageBefore_ = std::move(before);
    pageAfter_ = std::move(after);
  }

  void undo() override {
    edit_.undo(document_.state_);
    if (pageBefore_) document_.setCodePage(pageBefore_);
    emit document_.edited(edit_.undoneArea(), before_);
  }
  void redo() override {
    if (made_) {
      made_ = false;  // the push: the operation has made it already
      return;
    }
    edit_.redo(document_.state_);
    if (pageAfter_) document_.setCodePage(pageAfter_);
    emit document_.edited(edit_.area(), after_);
  }
  // The segments of one pencil stroke make one step.
  int id() const override { return stroke_ != 0 ? 1 : -1; }
  bool mergeWith(const QUndoCommand* other) override {
    const auto* later = static_cast<const EditCommand*>(other);
    return later->stroke_ == stroke_ && edit_.absorb(later->edit_);
  }

 private:
  FontDocument& document_;
  lk::Edit edit_;
  std::size_t before_, after_;
  int stroke_;
  bool made_ = true;
  std::shared_ptr<const lk::CodePage> pageBefore_, pageAfter_;
};

FontDocument::FontDocument(QObject* parent) : QObject(parent) {
  connect(&undo_, &QUndoStack::cleanChanged, this, &FontDocument::unsavedChanged);
  connect(this, &FontDocument::edited, this, &FontDocument::unsavedChanged);
  connect(this, &FontDocument::replaced, this, &FontDocument::unsavedChanged);
}

// The commands refer to the document: gone before it.
FontDocument::~FontDocument() { undo_.clear(); }

bool FontDocument::run(const std::function<void()>& operation) {
  const Operation guard(*this);
  if (guard) operation();
  return bool(guard);
}

void FontDocument::setCodePage(int codePage) {
  if (codePage == this->codePage() || !lk::isSupportedCodePage(codePage)) return;
  setCodePage(lk::CodePage::handle(codePage));
}

void FontDocument::setCodePage(std::shared_ptr<const lk::CodePage> codePage) {
  if (!codePage || codePage == codePage_) return;
  codePage_ = std::move(codePage);
  emit codePageChanged(codePage_->number());
}

std::optional<std::size_t> FontDocument::currentGlyph() const {
  if (current_ < state_.widths.size()) return current_;
  return std::nullopt;
}

// The one place that settles the undo steps when the state is replaced.
void FontDocument::replace(Replaced how) {
  if (how == Replaced::BySave) {
    // The file now holds what is shown; an undo makes the font differ again.
    unsavedBeforeScan_ = false;
    undo_.setClean();
  } else {
    unsavedBeforeScan_ = how == Replaced::ByScan && hasUnsavedEdits();
    undo_.clear();
  }
  emit replaced(how);
}

void FontDocument::open(const std::string& path) {
  lk::loadFontFile(state_, path);
  fileName_ = path;
  replace(Replaced::ByLoad);
}

void FontDocument::load(std::span<const std::uint8_t> file) {
  lk::loadFont(state_, file);
  fileName_.clear();
  replace(Replaced::ByLoad);
}

void FontDocument::restore(std::span<const std::uint8_t> file, const std::string& fileName) {
  lk::loadFont(state_, file);
  fileName_ = fileName;
  undo_.clear();
  // No undo step leads back to a saved state.
  unsavedBeforeScan_ = true;
  emit replaced(Replaced::ByLoad);
}


bool FontDocument::save(const std::string& path, lk::Ui& ui) {
  // The save loads the font it wrote. The undo steps still apply when that
  // gives back the strip and widths they were made on, as it does unless a
  // separator column comes back in another entry.
  const bool steps = undo_.count() > 0;
  const lk::GlyphStrip before = steps ? state_.strip : lk::GlyphStrip();
  const std::vector<int> widths = steps ? state_.widths : std::vector<int>();
  // A refused save leaves the state, and the edits unsaved, as they are.
  if (!lk::saveFont(state_, path, ui)) return false;
  fileName_ = path;
  const bool same = steps && state_.widths == widths && state_.strip.sameAs(before);
  replace(same ? Replaced::BySave : Replaced::ByLoad);
  return true;
}

bool FontDocument::importStripFile(const std::string& path, lk::Ui& ui) {
  if (!lk::importStripFile(state_, path, ui)) return false;
  fileName_ = path;
  replace(Replaced::ByImport);
  return true;
}

bool FontDocument::importIntoPalette(const std::string& path, lk::Ui& ui) {
  if (!lk::importIntoPaletteFile(state_, path, ui)) return false;
  fileName_ = path;
  replace(Replaced::ByImport);
  return true;
}

void FontDocument::scan(lk::Ui& ui) {
  // A scan that finds the widths in hand, as it does on an edited strip,
  // leaves the undo steps as they are.
  const std::vector<int> widths = state_.widths;
  const std::size_t notKept = state_.widthsNotKept;
  lk::scan(state_, ui);
  emit scanned();
  if (state_.widths != widths || state_.widthsNotKept != notKept) replace(Replaced::ByScan);
}

void FontDocument::setSeparator(lk::Rgb colour) {
  state_.separator = colour;
  emit separatorChanged();
}

bool FontDocument::apply(const QString& text, const EditOperation& operation, std::optional<std::size_t> currentAfter,
                         int stroke) {
  std::optional<lk::Edit> edit = operation(state_);
  if (!edit) return false;
  const lk::EditArea area = edit->area();
  const std::size_t after = currentAfter.value_or(current_);
  undo_.push(new EditCommand(*this, std::move(*edit), text, current_, after, stroke));
  emit edited(area, after);
  return true;
}

lk::Reencoding FontDocument::reencode(const QString& text, std::shared_ptr<const lk::CodePage> to, lk::Ui& ui) {
  lk::Reencoding reencoding = lk::reencode(state_, *codePage_, *to);
  if (std::optional<lk::Edit> edit = lk::applyReencoding(state_, reencoding, ui)) {
    const lk::EditArea area = edit->area();
    const std::size_t after = std::min(current_, state_.widths.empty() ? 0 : state_.widths.size() - 1);
    auto* command = new EditCommand(*this, std::move(*edit), text, current_, after, 0);
    command->setCodePages(codePage_, to);
    undo_.push(command);
    emit edited(area, after);
  }
  setCodePage(std::move(to));
  return reencoding;
}

bool FontDocument::perform(const QString& text, const EditOperation& operation,
                           std::optional<std::size_t> currentAfter) {
  bool made = false;
  run([&] { made = apply(text, operation, currentAfter); });
  return made;
}
