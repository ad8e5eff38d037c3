#pragma once
// The glyph editor window: the strip magnified with a palette and pixel tools,
// the glyph and font operations, and undo. It edits the conversion state that
// the converter window holds, only through the core's edit operations, and
// tells the converter what each edit changed so that it shows it too.

#include <QMainWindow>
#include <QUndoStack>

#include <functional>
#include <optional>

#include "app/glyphviews.h"
#include "core/codepage.h"
#include "core/conversion.h"
#include "core/edit.h"

class Composer;
class CoverageView;
class QAction;
class QActionGroup;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTableView;
class TextPreview;

class GlyphEditor : public QMainWindow, private lk::Ui {
  Q_OBJECT
 public:
  enum class Tool { Pencil, Eyedropper, FloodFill, Rectangle };
  // How the converter replaced the state: by a load (an open, a drop, the
  // reload of a save) or an import, after which nothing is left unsaved; or
  // by a scan, which keeps the edits in the strip but not their undo steps.
  // ByLoad and ByScan end the undo steps; BySave keeps them, for a save whose
  // font came back as the strip they were made on.
  enum class Replaced { ByLoad, ByScan, BySave };
  // Runs an editor operation unless the converter runs one: false when it did not run.
  using Runner = std::function<bool(const std::function<void()>&)>;

  explicit GlyphEditor(lk::ConversionState& state, QWidget* parent = nullptr);
  ~GlyphEditor() override;

  // Shows the window with this glyph current and in view.
  void openAt(std::size_t glyph);
  void stateReplaced(Replaced how);
  // Edits made since the last load or save.
  bool hasUnsavedEdits() const { return unsavedBeforeScan_ || !undo_.isClean(); }

  void setRunner(Runner runner) { runner_ = std::move(runner); }
  void setSaveCommand(std::function<void()> save) { save_ = std::move(save); }

  std::optional<std::size_t> currentGlyph() const;
  void setCurrentGlyph(std::size_t glyph);
  std::uint8_t primary() const { return primary_; }
  std::uint8_t secondary() const { return secondary_; }
  void setEntries(std::uint8_t primary, std::uint8_t secondary);
  Tool tool() const { return tool_; }
  void setTool(Tool tool);
  int zoom() const { return canvas_->zoom(); }
  void setZoom(int zoom, std::optional<QPoint> keepUnder = std::nullopt);

  // The code page of the game's text, one for the run: which character each
  // glyph stands for, in the list, the text preview and the coverage check.
  int codePage() const { return codePage_; }
  // One of lk::codePages(); any other number is ignored.
  void setCodePage(int codePage);
  // Makes the glyph of a character current, or says in the status bar why
  // the font has none: false then.
  bool goToCharacter(char32_t character);

  GlyphCanvas* canvas() const { return canvas_; }
  QScrollArea* canvasArea() const { return canvasArea_; }
  PaletteGrid* paletteGrid() const { return palette_; }
  QTableView* glyphList() const { return list_; }
  QLabel* primaryLabel() const { return primaryLabel_; }
  QLabel* secondaryLabel() const { return secondaryLabel_; }
  QComboBox* codePageBox() const { return codePageBox_; }
  QLineEdit* findBox() const { return findBox_; }
  TextPreview* textPreview() const { return preview_; }
  CoverageView* coverageView() const { return coverage_; }
  QUndoStack& undoStack() { return undo_; }
  Composer* composer() const { return composer_; }

  // Runs another panel's operation as the menus run theirs: the edit it makes
  // becomes an undo step named `text`. False when it made none.
  bool perform(const QString& text, const std::function<std::optional<lk::Edit>()>& operation,
               std::optional<std::size_t> currentAfter = std::nullopt);

 signals:
  // The strip, the widths or the caption changed by an edit, its undo or its redo.
  void edited(const lk::EditArea& area);
  void codePageChanged(int codePage);

 private:
  class EditCommand;

  // lk::Ui: the limits' messages.
  void message(const std::string& text) override;

  void buildActions();
  void buildMenus();
  void buildToolbars();
  void buildDocks();
  QAction* action(const char* name, const QString& text, const QList<QKeySequence>& keys,
                  const std::function<void()>& triggered);

  bool run(const std::function<void()>& operation);
  // Puts an edit that an operation made on the undo stack and shows it.
  void push(std::optional<lk::Edit> edit, const QString& text, std::optional<std::size_t> currentAfter = std::nullopt,
            int stroke = 0);
  void showEdit(const lk::EditArea& area, std::optional<std::size_t> current);
  // Makes the glyph current; `reveal` scrolls it into view, which no press on
  // the canvas may do: the pixels would move under the mouse.
  void selectGlyph(std::size_t glyph, bool reveal);
  void refreshAll();
  void updateActions();
  void showEntries();
  void chooseEntries();
  void fitZoom();
  void findTyped(const QString& text);

  // The operations of the menus.
  void glyphOperation(const QString& text, const std::function<std::optional<lk::Edit>(std::size_t)>& operation,
                      std::optional<std::size_t> currentAfter = std::nullopt);
  void insert(bool after);
  std::optional<int> askWidth(int initial);

  // The mouse on the canvas.
  void canvasPressed(lk::Point p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void canvasDragged(lk::Point p);
  void canvasReleased(lk::Point p, Qt::MouseButton button);
  void canvasHovered(lk::Point p);
  void pick(lk::Point p, Qt::MouseButton button);
  std::uint8_t entryFor(Qt::MouseButton button) const { return button == Qt::RightButton ? secondary_ : primary_; }

  lk::ConversionState& state_;
  QUndoStack undo_;
  bool unsavedBeforeScan_ = false;
  Runner runner_;
  std::function<void()> save_;

  std::size_t current_ = 0;
  std::uint8_t primary_ = 0, secondary_ = 0;
  bool entriesChosen_ = false;
  bool placed_ = false;
  lk::Palette shownPalette_{};
  Tool tool_ = Tool::Pencil;
  std::optional<lk::GlyphCopy> copied_;
  int codePage_ = lk::kDefaultCodePage;

  // The drag in progress on the canvas.
  struct Drag {
    Qt::MouseButton button = Qt::NoButton;
    std::size_t glyph = 0;
    lk::Point start, last;
    bool eyedropper = false;
    int stroke = 0;
  };
  std::optional<Drag> drag_;
  int strokes_ = 0;

  GlyphCanvas* canvas_ = nullptr;
  QScrollArea* canvasArea_ = nullptr;
  PaletteGrid* palette_ = nullptr;
  QLabel* primaryLabel_ = nullptr;
  QLabel* secondaryLabel_ = nullptr;
  QLabel* pointLabel_ = nullptr;
  int shownHeight_ = -1;  // the strip height the editor showed last
  QLabel* zoomLabel_ = nullptr;
  GlyphListModel* model_ = nullptr;
  QTableView* list_ = nullptr;
  QLineEdit* findBox_ = nullptr;
  QComboBox* codePageBox_ = nullptr;
  TextPreview* preview_ = nullptr;
  QDockWidget* previewDock_ = nullptr;
  CoverageView* coverage_ = nullptr;
  QActionGroup* tools_ = nullptr;
  QList<QAction*> glyphActions_;  // those that need a current glyph
  Composer* composer_ = nullptr;
};
