#pragma once
// The glyph editor window: the strip magnified with a palette and pixel tools,
// the glyph and font operations, and undo. It edits the font's document,
// through the core's edit operations, and shows what the document says
// changed, as the converter window does.

#include <QMainWindow>

#include <functional>
#include <optional>

#include "app/fontdocument.h"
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
  int zoom() const { return canvas_->zoom(); }
  void setZoom(int zoom, std::optional<QPoint> keepUnder = std::nullopt);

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
  Composer* composer() const { return composer_; }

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
  using GlyphOperation = std::function<std::optional<lk::Edit>(lk::ConversionState&, std::size_t)>;
  void glyphOperation(const QString& text, const GlyphOperation& operation,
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

  FontDocument& document_;
  const lk::ConversionState& state_;

  std::uint8_t primary_ = 0, secondary_ = 0;
  bool entriesChosen_ = false;
  bool placed_ = false;
  lk::Palette shownPalette_{};
  Tool tool_ = Tool::Pencil;
  std::optional<lk::GlyphCopy> copied_;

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
