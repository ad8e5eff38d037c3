#pragma once
// The glyph editor window: the strip magnified with a palette and pixel tools,
// the glyph and font operations, and undo. It edits the font's document,
// through the core's edit operations, and shows what the document says
// changed, as the converter window does.

#include <QMainWindow>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/canvastools.h"
#include "app/fontdocument.h"
#include "app/glyphviews.h"
#include "controls/codepagebox.h"
#include "core/codepage.h"
#include "core/conversion.h"
#include "core/edit.h"
#include "core/ui.h"

class Composer;
class CoverageView;
class QAction;
class QActionGroup;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QTableView;
class QToolBar;
class TextPreview;

class GlyphEditor : public QMainWindow, private lk::Ui, private ToolHost {
  Q_OBJECT
 public:
  enum class Tool { Pencil, Eyedropper, FloodFill, Rectangle, Select };
  // The actions of the menus, the tool bars and the keys; the tools' are
  // toolAction's.
  struct Actions {
    QAction *save, *close, *undo, *redo, *copy, *paste, *zoomIn, *zoomOut, *find, *checkText;
    QAction *widerLeft, *widerRight, *narrowerLeft, *narrowerRight, *insertBefore, *insertAfter, *duplicate, *remove,
        *moveLeft, *moveRight, *shiftLeft, *shiftRight, *shiftUp, *shiftDown, *clear, *effects, *compose;
    QAction *addTop, *addBottom, *removeTop, *removeBottom;
    // The selection's: by lk::Direction, one pixel and four.
    QAction *cut, *selectAll, *deselect, *place, *clearSelection, *flipHorizontally, *flipVertically;
    std::array<QAction*, 4> nudge, nudgeFar;
  };

  explicit GlyphEditor(FontDocument& document, QWidget* parent = nullptr);
  ~GlyphEditor() override;

  FontDocument& document() const { return document_; }
  // Shows the window with this glyph current and in view.
  void openAt(std::size_t glyph);

  std::optional<std::size_t> currentGlyph() const;
  void setCurrentGlyph(std::size_t glyph);
  std::uint8_t primary() const { return primary_; }
  std::uint8_t secondary() const { return secondary_; }
  void setEntries(std::uint8_t primary, std::uint8_t secondary);
  Tool tool() const { return tool_; }
  void setTool(Tool tool);
  const Actions& actions() const { return actions_; }
  // The action that takes up a tool.
  QAction* toolAction(Tool tool) const;
  int zoom() const { return canvas_->zoom(); }
  void setZoom(int zoom, std::optional<QPoint> keepUnder = std::nullopt);

  // The selection, in strip pixels of the current glyph.
  std::optional<lk::PixelRect> selection() const;
  // Pixels pasted or lifted, not laid down yet: their place, in strip pixels.
  std::optional<lk::PixelRect> floating() const;

  // Makes the glyph of a character current, or says in the status bar why
  // the font has none: false then.
  bool goToCharacter(char32_t character);

  GlyphCanvas* canvas() const { return canvas_; }
  QScrollArea* canvasArea() const { return canvasArea_; }
  PaletteGrid* paletteGrid() const { return palette_; }
  QTableView* glyphList() const { return list_; }
  QLabel* primaryLabel() const { return primaryLabel_; }
  QLabel* secondaryLabel() const { return secondaryLabel_; }
  QLabel* primarySwatch() const { return primarySwatch_; }
  QLabel* secondarySwatch() const { return secondarySwatch_; }
  CodePageBox* codePageBox() const { return codePageBox_; }
  // The font menu's "re-encode to ...": the code pages, then "map from file ...".
  QMenu* reencodeMenu() const { return reencodeMenu_; }
  QLineEdit* findBox() const { return findBox_; }
  TextPreview* textPreview() const { return preview_; }
  CoverageView* coverageView() const { return coverage_; }
  Composer* composer() const { return composer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // lk::Ui: the limits' messages.
  void message(const std::string& text) override;

  void buildActions();
  void buildMenus();
  void buildToolbars();
  void buildDocks();
  QAction* action(const char* name, const QString& text, const QList<QKeySequence>& keys,
                  const std::function<void()>& triggered);

  bool run(const std::function<void()>& operation) { return document_.run(operation); }
  // What the document says changed.
  void followEdit(const lk::EditArea& area, std::size_t current);
  void followReplaced();
  void followCodePage(int codePage);
  // The code page or map chosen in the list, remembered for the next run.
  void chooseCodePage(const std::shared_ptr<const lk::CodePage>& choice);
  // The glyphs moved to the target's bytes, the target then the code page;
  // says what was dropped and what is left empty.
  void reencodeTo(std::shared_ptr<const lk::CodePage> target);
  void reencodeToMapFile();
  // Makes the glyph current; `reveal` scrolls it into view, which no press on
  // the canvas may do: the pixels would move under the mouse.
  void selectGlyph(std::size_t glyph, bool reveal);
  void refreshAll();
  void updateActions();
  void showEntries();
  void chooseEntries();
  void fitZoom();
  void keepCanvasRows();
  void findTyped(const QString& text);

  // The operations of the menus.
  using GlyphOperation = std::function<std::optional<lk::Edit>(lk::ConversionState&, std::size_t)>;
  void glyphOperation(const QString& text, const GlyphOperation& operation,
                      std::optional<std::size_t> currentAfter = std::nullopt);
  void insert(bool after);
  std::optional<int> askWidth(int initial);
  // Outline, shadow and recolouring, on the glyphs the user chooses in a dialog.
  void effects();

  // The mouse on the canvas.
  // A tool: its action's name, text, hint and key, and what it does.
  struct ToolEntry {
    Tool id;
    const char* name;
    const QString& text;
    const QString& hint;
    const char* key;
    std::unique_ptr<CanvasTool> tool;
    QAction* action;
  };
  const ToolEntry& entryOf(Tool tool) const;
  CanvasTool& dragTool() const;
  // Makes the edit a tool asked for, if any.
  void make(std::optional<ToolEdit> edit);
  void canvasPressed(lk::Point p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void canvasDragged(lk::Point p);
  void canvasReleased(lk::Point p, Qt::MouseButton button);
  void canvasHovered(lk::Point p);
  // ToolHost: what the tools read and show.
  const lk::ConversionState& state() const override { return state_; }
  void pick(lk::Point p, Qt::MouseButton button) override;
  std::uint8_t entryFor(Qt::MouseButton button) const override {
    return button == Qt::RightButton ? secondary_ : primary_;
  }
  void setPreview(std::optional<QRect> stripRect) override;
  int newStroke() override { return ++strokes_; }
  void openComposer();

  // The selection and the clipboard.
  void select(std::size_t glyph, std::optional<lk::PixelRect> rect) override;
  void showSelection();
  void unselect();
  // The selection and floating pixels gone with the strip they were on.
  void forgetSelection();
  // Esc: floating pixels go, else the selection.
  void dropSelection();
  // The pixels the selection, the floating ones or else the glyph hold.
  std::optional<lk::GlyphCopy> selectedPixels() const;
  QByteArray copyTag() const;
  void copy();
  void cut();
  void paste();
  // A picture of another program as a block of the palette's entries, or
  // none when it is refused (told why) or the user declines its nearest colours.
  // Its transparent pixels are left out when it is laid down: `shown` marks the others.
  struct Picture {
    lk::GlyphCopy block;
    std::optional<lk::GlyphCopy> shown;
  };
  std::optional<Picture> pictureBlock(const QImage& picture);
  void startFloating(lk::GlyphCopy block, std::optional<lk::GlyphCopy> shown = std::nullopt);
  void showFloating();
  void layDown();
  void nudge(lk::Direction direction, int step);
  // An edit of the selection's pixels, the selection `after` it: its undo
  // and redo take the selection back to `before` and `after`.
  void selectionEdit(const QString& text, std::size_t glyph, const FontDocument::EditOperation& operation,
                     std::optional<lk::PixelRect> before, std::optional<lk::PixelRect> after);
  void followUndoIndex(int index);
  void flip(lk::Flip flip);
  void clearSelected();

  FontDocument& document_;
  const lk::ConversionState& state_;

  std::uint8_t primary_ = 0, secondary_ = 0;
  bool listChoosing_ = false;  // the current glyph follows the list's
  bool entriesChosen_ = false;
  bool placed_ = false;
  lk::Palette shownPalette_{};
  Tool tool_ = Tool::Pencil;
  std::optional<lk::GlyphCopy> copied_;
  bool copiedGlyph_ = false;                  // the whole glyph, pasted as before over a glyph
  std::optional<lk::GlyphCopy> copiedShown_;  // of floating pixels with transparent ones
  int copies_ = 0;                            // the number of the last copy, on the clipboard beside its picture
  bool clipboardPicture_ = false;

  struct Selection {
    std::size_t glyph;
    lk::PixelRect rect;
  };
  std::optional<Selection> selection_;
  struct Floating {
    std::size_t glyph;
    lk::GlyphCopy block;
    lk::Point at;
    std::optional<lk::PixelRect> lifted;  // a selection being dragged: laid down at the release
    std::optional<lk::GlyphCopy> shown;   // the pixels not transparent, of a picture that has some
  };
  std::optional<Floating> floating_;
  std::optional<lk::Point> grab_;  // the pixel of the floating ones the mouse holds
  struct SelectionStep {
    std::size_t glyph;
    std::optional<lk::PixelRect> before, after;
  };
  std::map<const QUndoCommand*, SelectionStep> selectionSteps_;
  // The undo stack as last seen.
  int shownIndex_ = 0, shownCount_ = 0;
  const QUndoCommand* shownTop_ = nullptr;
  lk::Point hovered_{-1, -1};

  std::vector<ToolEntry> tools_;
  CanvasTool* eyedropper_ = nullptr;
  std::optional<ToolDrag> drag_;
  int strokes_ = 0;
  Actions actions_{};

  GlyphCanvas* canvas_ = nullptr;
  QScrollArea* canvasArea_ = nullptr;
  PaletteGrid* palette_ = nullptr;
  QLabel* primaryLabel_ = nullptr;
  QLabel* secondaryLabel_ = nullptr;
  QLabel* primarySwatch_ = nullptr;
  QLabel* secondarySwatch_ = nullptr;
  QLabel* pointLabel_ = nullptr;
  int shownHeight_ = -1;  // the strip height the editor showed last
  QLabel* zoomLabel_ = nullptr;
  GlyphListModel* model_ = nullptr;
  QTableView* list_ = nullptr;
  QLineEdit* findBox_ = nullptr;
  CodePageBox* codePageBox_ = nullptr;
  QMenu* reencodeMenu_ = nullptr;
  TextPreview* preview_ = nullptr;
  QDockWidget* previewDock_ = nullptr;
  CoverageView* coverage_ = nullptr;
  QActionGroup* toolGroup_ = nullptr;
  QToolBar* toolsBar_ = nullptr;
  QList<QAction*> glyphActions_;  // those that need a current glyph
  Composer* composer_ = nullptr;
};
