/*
 * Runs the glyph editor's window: it turns menu actions, keys and mouse presses into edits of the
 * font and shows what comes of them. Commands wrap their work in run() and hand an operation to
 * FontDocument::apply(), which makes the edit and an undo step; the document's signals then come
 * back to followEdit() and followReplaced(), which bring canvas, list, selection and actions up to
 * date. Selected pixels are described by selection_, pixels not yet laid down by floating_, and a
 * tool's press by drag_. The strip itself changes only through the document, so dropping floating
 * pixels needs no undo.
 */
#include "app/glypheditor.h"

#include "app/composer.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <set>

#include "app/canvastools.h"
#include "app/characters.h"
#include "app/coverageview.h"
#include "app/glypheditortexts.h"
#include "app/settings.h"
#include "app/textpreview.h"
#include "controls/codepagebox.h"
#include "controls/dialogs.h"
#include "controls/texts.h"
#include "core/coverage.h"
#include "core/effects.h"
#include "core/messages.h"
#include "core/numbertext.h"
#include "core/style.h"

namespace {

namespace editor = texts::editor;

QString rgbOf(const lk::Palette& palette, int entry) { return QString::fromStdString(lk::rgbText(palette[entry])); }

// An action's text as an undo step's name: without its "...".
QString stepName(const QString& text) {
  QString name = text;
  if (name.endsWith(QStringLiteral(" ..."))) name.chop(4);
  return name;
}

}  // namespace

// The canvas and its scroll area come first, since buildActions() hangs the arrow keys on the
// area. Menus and tool bars take the actions from actions_, so buildActions() has to run before
// both. takeClipboard() and refreshAll() end in updateActions(), which needs the tool bar's
// buttons, and refreshAll() also writes to zoomLabel_, so they come last.
GlyphEditor::GlyphEditor(FontDocument& document, QWidget* parent)
    : QMainWindow(parent, Qt::Window), document_(document), state_(document.state()) {
  // The tools, in the order of their menu and tool bar.
  auto tool = [this](Tool id, const char* name, const QString& text, const QString& hint, const char* key,
                     std::unique_ptr<CanvasTool> object) {
    tools_.push_back(ToolEntry{id, name, text, hint, key, std::move(object), nullptr});
  };
  tool(Tool::Pencil, "pencil", editor::kPencil, editor::kPencilHint, "P", std::make_unique<PencilTool>());
  tool(Tool::Eyedropper, "eyedropper", editor::kEyedropper, editor::kEyedropperHint, "I",
       std::make_unique<EyedropperTool>());
  tool(Tool::FloodFill, "fill", editor::kFloodFill, editor::kFloodFillHint, "F", std::make_unique<FloodFillTool>());
  tool(Tool::Rectangle, "rectangle", editor::kRectangle, editor::kRectangleHint, "R",
       std::make_unique<RectangleTool>());
  tool(Tool::Select, "select", editor::kSelect, editor::kSelectHint, "M", std::make_unique<SelectTool>());
  // Alt makes any tool the eyedropper for a press.
  eyedropper_ = entryOf(Tool::Eyedropper).tool.get();

  setObjectName(QStringLiteral("glyph_editor"));
  setWindowTitle(editor::kCaption);
  canvas_ = new GlyphCanvas(state_);
  canvas_->setObjectName(QStringLiteral("canvas"));
  canvasArea_ = new QScrollArea;
  canvasArea_->setObjectName(QStringLiteral("canvasArea"));
  canvasArea_->setWidgetResizable(false);
  canvasArea_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  canvasArea_->setBackgroundRole(QPalette::Dark);
  canvasArea_->setWidget(canvas_);
  // Room below for more views of the font (a text preview) as docks.
  setCentralWidget(canvasArea_);
  connect(canvas_, &GlyphCanvas::pressed, this, &GlyphEditor::canvasPressed);
  connect(canvas_, &GlyphCanvas::dragged, this, &GlyphEditor::canvasDragged);
  connect(canvas_, &GlyphCanvas::released, this, &GlyphEditor::canvasReleased);
  connect(canvas_, &GlyphCanvas::hovered, this, &GlyphEditor::canvasHovered);
  connect(canvas_, &GlyphCanvas::zoomWheel, this,
          [this](int steps, QPoint at) { setZoom(zoom() + steps, canvas_->mapTo(canvasArea_->viewport(), at)); });

  // Qt calls the slots of a signal in the order they were connected. The views made here connect
  // to the document now, so they are up to date before followEdit() and followReplaced(),
  // connected further down.
  buildDocks();
  buildActions();
  buildMenus();
  buildToolbars();
  pointLabel_ = new QLabel;
  zoomLabel_ = new QLabel;
  statusBar()->addWidget(pointLabel_, 1);
  statusBar()->addPermanentWidget(zoomLabel_);
  // Works together with the edited signal, in two orders. A push moves the index first and apply()
  // emits edited after it; an undo or redo emits edited from the command and moves the index after
  // it. followUndoIndex() counts on the second order to find the glyph current again before it
  // brings back a selection.
  connect(&document_.undoStack(), &QUndoStack::indexChanged, this, [this](int index) {
    followUndoIndex(index);
    updateActions();
  });
  // After the views in the docks, which follow the document themselves: the
  // glyph list has its rows when a glyph is made current here.
  connect(&document_, &FontDocument::edited, this, &GlyphEditor::followEdit);
  connect(&document_, &FontDocument::replaced, this, &GlyphEditor::followReplaced);
  connect(&document_, &FontDocument::codePageChanged, this, &GlyphEditor::followCodePage);
  // Whether there is a picture to paste, asked when the clipboard changes
  // rather than at each update: another program's clipboard is a round trip.
  QClipboard* clipboard = QGuiApplication::clipboard();
  const auto takeClipboard = [this, clipboard] {
    const QMimeData* data = clipboard->mimeData();
    clipboardPicture_ = data && data->hasImage();
    updateActions();
  };
  connect(clipboard, &QClipboard::dataChanged, this, takeClipboard);
  takeClipboard();
  resize(1100, 720);
  refreshAll();
}

GlyphEditor::~GlyphEditor() = default;

// ---------------------------------------------------------------------------
// Building

QAction* GlyphEditor::action(const char* name, const QString& text, const QList<QKeySequence>& keys,
                             const std::function<void()>& triggered) {
  auto* a = new QAction(text, this);
  a->setObjectName(QLatin1String(name));
  a->setShortcuts(keys);
  connect(a, &QAction::triggered, this, triggered);
  // On the window itself too, so that the shortcut works even for an action that is in no menu or
  // tool bar. buildActions() takes the arrows and Enter off again to give them to the canvas.
  addAction(a);
  return a;
}

// What is appended to glyphActions_ here, directly or by glyphAction() below, is enabled by
// updateActions() only when there is a current glyph; an action that needs one has to be in that
// list. The lambdas read secondary_ through this when they run, so they use the entry chosen by
// then.
void GlyphEditor::buildActions() {
  using K = QKeySequence;
  Actions& a = actions_;
  a.save = action("save", editor::kSaveFont, {K(QStringLiteral("Ctrl+S"))}, [this] { document_.requestSave(); });
  a.close = action("close", editor::kClose, {K(QStringLiteral("Ctrl+W"))}, [this] { close(); });
  a.undo = action("undo", editor::kUndo, {K(QStringLiteral("Ctrl+Z"))},
                  [this] { run([this] { document_.undoStack().undo(); }); });
  a.redo = action("redo", editor::kRedo, {K(QStringLiteral("Ctrl+Shift+Z")), K(QStringLiteral("Ctrl+Y"))},
                  [this] { run([this] { document_.undoStack().redo(); }); });
  a.copy = action("copy", editor::kCopy, {K(QStringLiteral("Ctrl+C"))}, [this] { copy(); });
  glyphActions_.append(a.copy);
  a.cut = action("cut", editor::kCut, {K(QStringLiteral("Ctrl+X"))}, [this] { cut(); });
  glyphActions_.append(a.cut);
  a.paste = action("paste", editor::kPaste, {K(QStringLiteral("Ctrl+V"))}, [this] { paste(); });
  glyphActions_.append(a.paste);
  a.selectAll = action("selectAll", editor::kSelectAll, {K(QStringLiteral("Ctrl+A"))}, [this] {
    run([this] {
      // Before the select: layDown() ends by selecting the area it has filled, and would replace
      // the whole glyph's selection if it came after.
      layDown();
      canvasArea_->setFocus();
      if (const auto k = currentGlyph()) select(*k, lk::glyphArea(state_, *k));
    });
  });
  glyphActions_.append(a.selectAll);
  a.deselect = action("deselect", editor::kDeselect, {K(QStringLiteral("Esc"))}, [this] { dropSelection(); });
  a.place = action("place", editor::kPlace, {K(QStringLiteral("Return")), K(QStringLiteral("Enter"))},
                   [this] { run([this] { layDown(); }); });
  // Delete is also the key of the action that deletes the glyph. Qt triggers neither of two
  // enabled actions with the same key in the same window, so updateActions() enables this one
  // while pixels are selected or afloat and the other one only when none are.
  a.clearSelection =
      action("clearSelection", editor::kClearSelection, {K(QKeySequence::Delete)}, [this] { clearSelected(); });
  a.flipHorizontally = action("flipHorizontally", editor::kFlipHorizontally, {K(QStringLiteral("Shift+H"))},
                              [this] { flip(lk::Flip::Horizontal); });
  a.flipVertically = action("flipVertically", editor::kFlipVertically, {K(QStringLiteral("Shift+V"))},
                            [this] { flip(lk::Flip::Vertical); });
  glyphActions_.append({a.flipHorizontally, a.flipVertically});
  const char* const arrows[] = {"Left", "Right", "Up", "Down"};
  // One number runs through the cast to lk::Direction, the key names, the two lists of texts and
  // the two arrays of actions, so all of them have to stay in the order left, right, up, down. A
  // plain arrow moves by 1 pixel, with Shift by 4.
  for (int d = 0; d < 4; ++d) {
    const auto direction = lk::Direction(d);
    a.nudge[std::size_t(d)] = action((std::string("nudge") + arrows[d]).c_str(), editor::kNudges[d],
                                     {K(QLatin1String(arrows[d]))}, [this, direction] { nudge(direction, 1); });
    a.nudgeFar[std::size_t(d)] =
        action((std::string("nudgeFar") + arrows[d]).c_str(), editor::kNudgesFar[d],
               {K(QStringLiteral("Shift+") + QLatin1String(arrows[d]))}, [this, direction] { nudge(direction, 4); });
  }
  // The arrows and Enter are the canvas's while it has the focus (a press on
  // it, a paste or Ctrl+A gives it): the docks keep theirs, the composer's
  // picture its nudges.
  for (std::size_t d = 0; d < 4; ++d)
    for (QAction* key : {a.nudge[d], a.nudgeFar[d]}) {
      // action() put the key on the window, where it would still answer for every child; with the
      // narrower context it has to hang on the scroll area alone.
      removeAction(key);
      key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      canvasArea_->addAction(key);
    }
  removeAction(a.place);
  a.place->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  canvasArea_->addAction(a.place);
  a.zoomIn = action("zoomIn", editor::kZoomIn, {K(QStringLiteral("Ctrl++")), K(QStringLiteral("Ctrl+="))},
                    [this] { setZoom(zoom() + 1); });
  a.zoomOut = action("zoomOut", editor::kZoomOut, {K(QStringLiteral("Ctrl+-"))}, [this] { setZoom(zoom() - 1); });
  a.find = action("find", editor::kFindAction, {K(QStringLiteral("Ctrl+F"))}, [this] {
    findBox_->setFocus();
    findBox_->selectAll();
  });
  a.checkText = action("checkText", editor::kCheckText, {}, [this] { coverage_->openText(); });
  a.checkText->setStatusTip(editor::kCheckTextHint);

  toolGroup_ = new QActionGroup(this);
  for (ToolEntry& t : tools_) {
    t.action = action(t.name, t.text, {K(QLatin1String(t.key))}, [this, id = t.id] { setTool(id); });
    t.action->setToolTip(t.hint);
    t.action->setStatusTip(t.hint);
    t.action->setCheckable(true);
    t.action->setChecked(t.id == tool_);
    toolGroup_->addAction(t.action);
  }

  using lk::Side;
  using lk::Direction;
  auto glyphAction = [this](const char* name, const QString& text, QList<QKeySequence> keys, GlyphOperation operation,
                            std::function<std::optional<std::size_t>(std::size_t)> currentAfter = {}) {
    // The glyph to make current is worked out when the action runs, from the glyph current then
    // and before the edit is made. Without a function, or without a glyph, nullopt goes on and the
    // document keeps its current number.
    QAction* made = action(name, text, keys, [this, text, operation, currentAfter] {
      const auto k = currentGlyph();
      glyphOperation(text, operation, k && currentAfter ? currentAfter(*k) : std::nullopt);
    });
    glyphActions_.append(made);
    return made;
  };
  a.widerLeft = glyphAction("widerLeft", editor::kWiderLeft, {}, [this](lk::ConversionState& s, std::size_t k) {
    return lk::widenGlyph(s, k, Side::Left, secondary_, *this);
  });
  a.widerRight = glyphAction("widerRight", editor::kWiderRight, {K(QStringLiteral("]"))},
                             [this](lk::ConversionState& s, std::size_t k) {
                               return lk::widenGlyph(s, k, Side::Right, secondary_, *this);
                             });
  a.narrowerLeft =
      glyphAction("narrowerLeft", editor::kNarrowerLeft, {},
                  [this](lk::ConversionState& s, std::size_t k) { return lk::narrowGlyph(s, k, Side::Left, *this); });
  a.narrowerRight =
      glyphAction("narrowerRight", editor::kNarrowerRight, {K(QStringLiteral("["))},
                  [this](lk::ConversionState& s, std::size_t k) { return lk::narrowGlyph(s, k, Side::Right, *this); });
  a.insertBefore =
      action("insertBefore", editor::kInsertBefore, {K(QStringLiteral("Ctrl+I"))}, [this] { insert(false); });
  a.insertAfter =
      action("insertAfter", editor::kInsertAfter, {K(QStringLiteral("Ctrl+Shift+I"))}, [this] { insert(true); });
  a.duplicate = glyphAction(
      "duplicate", editor::kDuplicate, {K(QStringLiteral("Ctrl+D"))},
      [this](lk::ConversionState& s, std::size_t k) { return lk::duplicateGlyph(s, k, *this); },
      [](std::size_t k) { return k + 1; });
  // The glyph after the deleted one takes its number, so the number stays, except at the end: of
  // 10 glyphs, deleting 9 leaves 0 to 8 and min(9, 10 - 2) gives 8. The function runs before the
  // edit, when the count is still 10, hence the 2. A font of one glyph gives 0.
  a.remove = glyphAction(
      "delete", editor::kDelete, {K(QKeySequence::Delete)},
      [](lk::ConversionState& s, std::size_t k) { return lk::deleteGlyph(s, k); },
      [this](std::size_t k) { return std::min(k, state_.widths.size() > 1 ? state_.widths.size() - 2 : 0); });
  a.moveLeft = glyphAction(
      "moveLeft", editor::kMoveLeft, {K(QStringLiteral("Ctrl+Left"))},
      [](lk::ConversionState& s, std::size_t k) { return lk::moveGlyph(s, k, Side::Left); },
      [](std::size_t k) { return k > 0 ? k - 1 : 0; });
  a.moveRight = glyphAction(
      "moveRight", editor::kMoveRight, {K(QStringLiteral("Ctrl+Right"))},
      [](lk::ConversionState& s, std::size_t k) { return lk::moveGlyph(s, k, Side::Right); },
      [this](std::size_t k) { return std::min(k + 1, state_.widths.size() - 1); });
  // Each row names by a member pointer the field of actions_ it fills. The rows are gone when
  // buildActions() returns, so the lambda below copies the direction instead of keeping a
  // reference to s.
  const struct {
    QAction* Actions::*member;
    const char* name;
    const QString& text;
    const char* key;
    Direction direction;
  } shifts[] = {{&Actions::shiftLeft, "shiftLeft", editor::kShiftLeft, "Shift+Left", Direction::Left},
                {&Actions::shiftRight, "shiftRight", editor::kShiftRight, "Shift+Right", Direction::Right},
                {&Actions::shiftUp, "shiftUp", editor::kShiftUp, "Shift+Up", Direction::Up},
                {&Actions::shiftDown, "shiftDown", editor::kShiftDown, "Shift+Down", Direction::Down}};
  for (const auto& s : shifts)
    a.*s.member = glyphAction(s.name, s.text, {K(QLatin1String(s.key))},
                              [this, d = s.direction](lk::ConversionState& state, std::size_t k) {
                                return lk::shiftGlyph(state, k, d, secondary_);
                              });
  a.clear = glyphAction("clear", editor::kClear, {},
                        [this](lk::ConversionState& s, std::size_t k) { return lk::clearGlyph(s, k, secondary_); });
  a.effects = action("effects", editor::kEffects, {}, [this] { effects(); });
  a.effects->setStatusTip(editor::kEffectsHint);
  a.compose = action("compose", texts::composer::kOpen, {K(QStringLiteral("Ctrl+K"))}, [this] { openComposer(); });
  a.compose->setStatusTip(texts::composer::kOpenHint);

  const struct {
    QAction* Actions::*member;
    const char* name;
    const QString& text;
    bool add;
    lk::Edge edge;
  } rows[] = {{&Actions::addTop, "addTop", editor::kAddTop, true, lk::Edge::Top},
              {&Actions::addBottom, "addBottom", editor::kAddBottom, true, lk::Edge::Bottom},
              {&Actions::removeTop, "removeTop", editor::kRemoveTop, false, lk::Edge::Top},
              {&Actions::removeBottom, "removeBottom", editor::kRemoveBottom, false, lk::Edge::Bottom}};
  for (const auto& r : rows)
    a.*r.member = action(r.name, r.text, {}, [this, text = r.text, add = r.add, edge = r.edge] {
      run([&] {
        document_.apply(stepName(text), [&](lk::ConversionState& s) {
          return add ? lk::addRows(s, edge, 1, secondary_, *this) : lk::removeRows(s, edge, 1, *this);
        });
      });
    });
}

// The composer opens under the preview.
void GlyphEditor::openComposer() {
  if (!composer_->isVisible()) {
    // The window grows by the composer as far as the screen has room below
    // the converter (or below where the window stands, when that is higher):
    // it never climbs over the converter's tool bar.
    const int previewHeight = previewDock_->height();
    const int composerHeight = composer_->sizeHint().height();
    const QRect screen = this->screen()->availableGeometry();
    const QRect outer = frameGeometry();
    const int frame = outer.height() - height();
    // The topmost place the window may take, held inside the screen by the next line. With the
    // converter's lower edge at 300 and the window at 400 this is 308. On a screen 1040 high, with
    // a frame of 30 and a height of 500, a composer of 250 would make 750; from 308 down there is
    // room for 1040 - 308 - 30 = 702, so the window grows to 702.
    int highest = parentWidget() ? std::min(outer.top(), parentWidget()->frameGeometry().bottom() + 8) : screen.top();
    highest = std::max(screen.top(), std::min(highest, screen.bottom() + 1 - outer.height()));
    const int grown = std::min(height() + composerHeight, screen.bottom() + 1 - highest - frame);
    resize(width(), std::max(height(), grown));
    const int top = std::clamp(outer.top(), highest, std::max(highest, screen.bottom() + 1 - frame - height()));
    move(outer.left(), top);
    composer_->show();
    // The preview gets back the height it had before the window grew, so that the added room goes
    // to the composer. The window may have grown by less than that, so keepCanvasRows() follows.
    resizeDocks({previewDock_, composer_}, {previewHeight, composerHeight}, Qt::Vertical);
    keepCanvasRows();
  }
  composer_->show();
  composer_->raise();
  // The text being previewed is the one to compose from, unless one is there.
  if (composer_->textBox()->text().isEmpty()) composer_->textBox()->setText(preview_->textBox()->text());
  if (const auto k = currentGlyph()) composer_->proposeGlyph(*k);
}

// A null action stands for a separator.
void GlyphEditor::buildMenus() {
  auto add = [this](const QString& title, std::initializer_list<QAction*> actions) {
    QMenu* menu = menuBar()->addMenu(title);
    for (QAction* action : actions) {
      if (!action)
        menu->addSeparator();
      else
        menu->addAction(action);
    }
    return menu;
  };
  const Actions& a = actions_;
  add(editor::kFileMenu, {a.save, nullptr, a.checkText, nullptr, a.close});
  add(editor::kEditMenu, {a.undo, a.redo, nullptr, a.cut, a.copy, a.paste, nullptr, a.selectAll, a.deselect, a.place,
                          a.clearSelection, nullptr, a.find});
  add(editor::kViewMenu, {a.zoomIn, a.zoomOut});
  QMenu* tools = menuBar()->addMenu(editor::kToolsMenu);
  for (const ToolEntry& t : tools_) tools->addAction(t.action);
  add(editor::kGlyphMenu, {a.widerLeft,      a.widerRight,  a.narrowerLeft, a.narrowerRight, nullptr,
                           a.insertBefore,   a.insertAfter, a.duplicate,    a.remove,        nullptr,
                           a.moveLeft,       a.moveRight,   nullptr,        a.shiftLeft,     a.shiftRight,
                           a.shiftUp,        a.shiftDown,   a.clear,        nullptr,         a.flipHorizontally,
                           a.flipVertically, nullptr,       a.effects,      nullptr,         a.compose});
  QMenu* font = add(editor::kFontMenu, {a.addTop, a.addBottom, a.removeTop, a.removeBottom});
  font->addSeparator();
  reencodeMenu_ = font->addMenu(editor::kReencodeTo);
  reencodeMenu_->setObjectName(QStringLiteral("reencodeMenu"));
  for (const lk::CodePageName& c : lk::codePages())
    connect(reencodeMenu_->addAction(QString::fromStdString(lk::codePageLabel(c.number))), &QAction::triggered, this,
            [this, number = c.number] { reencodeTo(lk::CodePage::handle(number)); });
  reencodeMenu_->addSeparator();
  connect(reencodeMenu_->addAction(texts::codepages::kMapFromFile), &QAction::triggered, this,
          &GlyphEditor::reencodeToMapFile);
}

void GlyphEditor::buildToolbars() {
  auto add = [this](const char* objectName, std::initializer_list<QAction*> actions) {
    QToolBar* bar = addToolBar(QLatin1String(objectName));
    bar->setObjectName(QLatin1String(objectName));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : actions) {
      if (!action)
        bar->addSeparator();
      else
        bar->addAction(action);
    }
    return bar;
  };
  const Actions& a = actions_;
  // Kept in a member for updateActions(), which asks this bar for the buttons of undo and redo to
  // set their tool tips. Both actions have to stay on it: widgetForAction() gives null for an
  // action the bar does not have.
  toolsBar_ = add("toolsBar", {a.undo, a.redo, nullptr});
  for (const ToolEntry& t : tools_) toolsBar_->addAction(t.action);
  toolsBar_->addSeparator();
  toolsBar_->addAction(a.zoomOut);
  toolsBar_->addAction(a.zoomIn);
  add("fontBar", {a.addTop, a.removeTop, a.addBottom, a.removeBottom});
  addToolBarBreak();
  add("glyphBar", {a.narrowerLeft, a.widerLeft, a.widerRight, a.narrowerRight, nullptr, a.insertBefore, a.insertAfter,
                   a.duplicate, a.remove, nullptr, a.moveLeft, a.moveRight});
  addToolBarBreak();
  add("pixelsBar",
      {a.copy, a.paste, a.clear, nullptr, a.shiftLeft, a.shiftRight, a.shiftUp, a.shiftDown, nullptr, a.compose});

  // The code page, one of the supported ones, or a map in its place.
  QToolBar* bar = addToolBar(QStringLiteral("codePageBar"));
  bar->setObjectName(QStringLiteral("codePageBar"));
  bar->setMovable(false);
  bar->addWidget(new QLabel(editor::kCodePage));
  codePageBox_ = new CodePageBox;
  codePageBox_->setObjectName(QStringLiteral("codePageBox"));
  codePageBox_->setToolTip(editor::kCodePageHint);
  codePageBox_->mapFolder = [] { return settings::folder(settings::FileKind::Text); };
  // Shown before the box's signal is connected, so that setting the box at start-up cannot come
  // back to chooseCodePage() as a choice to be remembered.
  followCodePage(document_.codePage());
  connect(codePageBox_, &CodePageBox::chosen, this, &GlyphEditor::chooseCodePage);
  bar->addWidget(codePageBox_);
}

void GlyphEditor::buildDocks() {
  model_ = new GlyphListModel(document_, this);
  list_ = new QTableView;
  list_->setObjectName(QStringLiteral("glyphList"));
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // More than one, for the effects.
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->installEventFilter(this);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setDefaultSectionSize(18);
  // Each column as wide as its title.
  int listWidth = 24;
  for (int column = 0; column < model_->columnCount(); ++column) {
    const int w =
        std::max(44, list_->horizontalHeader()->fontMetrics().horizontalAdvance(editor::kListColumns[column]) + 16);
    list_->horizontalHeader()->resizeSection(column, w);
    listWidth += w;
  }
  list_->setMinimumWidth(listWidth);
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& index) {
    // The list keeps the selection the user makes in it (Ctrl and Shift add rows).
    if (!index.isValid() || std::size_t(index.row()) == document_.current()) return;
    // While the flag is set, selectGlyph() leaves the list's selection model alone. Without it the
    // ClearAndSelect there would drop the rows the user is gathering with Ctrl or Shift and leave
    // only the last one.
    listChoosing_ = true;
    setCurrentGlyph(std::size_t(index.row()));
    listChoosing_ = false;
  });
  // Above the list: a glyph found by its character.
  findBox_ = new QLineEdit;
  findBox_->setObjectName(QStringLiteral("findBox"));
  findBox_->setToolTip(editor::kFindHint);
  findBox_->setPlaceholderText(editor::kFindAction);
  // textEdited comes for typing and not for setText(), so findTyped() can shorten the box's text
  // without calling itself. Enter runs the same search again on the character still in the box.
  connect(findBox_, &QLineEdit::textEdited, this, &GlyphEditor::findTyped);
  connect(findBox_, &QLineEdit::returnPressed, this, [this] { findTyped(findBox_->text()); });
  auto* glyphBox = new QWidget;
  auto* glyphLayout = new QVBoxLayout(glyphBox);
  glyphLayout->setContentsMargins(0, 0, 0, 0);
  auto* findRow = new QHBoxLayout;
  findRow->setContentsMargins(4, 2, 4, 0);
  findRow->addWidget(new QLabel(editor::kFind));
  findRow->addWidget(findBox_, 1);
  glyphLayout->addLayout(findRow);
  glyphLayout->addWidget(list_, 1);
  auto* glyphs = new QDockWidget(editor::kImagesDock, this);
  glyphs->setObjectName(QStringLiteral("imagesDock"));
  glyphs->setFeatures(QDockWidget::NoDockWidgetFeatures);
  glyphs->setWidget(glyphBox);
  addDockWidget(Qt::LeftDockWidgetArea, glyphs);

  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  palette_ = new PaletteGrid;
  palette_->setObjectName(QStringLiteral("paletteGrid"));
  connect(palette_, &PaletteGrid::picked, this, [this](std::uint8_t entry, Qt::MouseButton button) {
    if (button == Qt::LeftButton)
      setEntries(entry, secondary_);
    else
      setEntries(primary_, entry);
  });
  layout->addWidget(palette_);
  for (auto [label, swatch, name] : {std::tuple{&primaryLabel_, &primarySwatch_, "primary"},
                                     std::tuple{&secondaryLabel_, &secondarySwatch_, "secondary"}}) {
    auto* row = new QHBoxLayout;
    *swatch = new QLabel;
    (*swatch)->setObjectName(QLatin1String(name) + QStringLiteral("Swatch"));
    *label = new QLabel;
    (*label)->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
    row->addWidget(*swatch);
    row->addWidget(*label, 1);
    layout->addLayout(row);
  }
  layout->addStretch(1);
  auto* paletteDock = new QDockWidget(editor::kPaletteDock, this);
  paletteDock->setObjectName(QStringLiteral("paletteDock"));
  paletteDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  paletteDock->setWidget(box);
  addDockWidget(Qt::RightDockWidgetArea, paletteDock);

  // The translation's views: the coverage check below the palette, the text
  // preview along the bottom, as far as the right column, which keeps the
  // window's full height.
  coverage_ = new CoverageView(document_);
  coverage_->setObjectName(QStringLiteral("coverageView"));
  coverage_->setMinimumWidth(370);
  connect(coverage_, &CoverageView::characterActivated, this, &GlyphEditor::goToCharacter);
  auto* coverageDock = new QDockWidget(editor::kCoverageDock, this);
  coverageDock->setObjectName(QStringLiteral("coverageDock"));
  coverageDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
  coverageDock->setWidget(coverage_);
  addDockWidget(Qt::RightDockWidgetArea, coverageDock);
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  preview_ = new TextPreview(document_);
  preview_->setObjectName(QStringLiteral("textPreview"));
  connect(preview_, &TextPreview::characterActivated, this, &GlyphEditor::goToCharacter);
  previewDock_ = new QDockWidget(editor::kPreviewDock, this);
  previewDock_->setObjectName(QStringLiteral("previewDock"));
  previewDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  previewDock_->setWidget(preview_);
  addDockWidget(Qt::BottomDockWidgetArea, previewDock_);

  // The composer under the preview, which keeps its width to show the text whole.
  composer_ = new Composer(document_, this);
  addDockWidget(Qt::BottomDockWidgetArea, composer_);
  splitDockWidget(previewDock_, composer_, Qt::Vertical);
  composer_->hide();
}

// ---------------------------------------------------------------------------
// Showing the state

void GlyphEditor::openAt(std::size_t glyph) {
  // Read before show() makes the window visible. Only a window that was hidden gets its zoom
  // fitted, once show() has given the viewports their sizes; one already open keeps the user's
  // zoom.
  const bool opening = !isVisible();
  if (opening && !placed_ && parentWidget()) {
    // Below the converter window, where the screen has room for it, frame
    // and all: a window system that draws the frame itself (Windows) tells
    // its size once the window exists; elsewhere it counts as none here.
    placed_ = true;
    const QRect screen = parentWidget()->screen()->availableGeometry();
    create();
    const QSize frame = frameGeometry().size() - size();
    // On a small screen the window starts no larger than the screen.
    resize(std::min(width(), screen.width() - frame.width()), std::min(height(), screen.height() - frame.height()));
    const QRect converter = parentWidget()->frameGeometry();
    // The inner max is for a window larger than the screen: the right or lower limit would then
    // lie before the left or upper one, and std::clamp() needs them in order.
    move(std::clamp(converter.left(), screen.left(), std::max(screen.left(), screen.right() - width() - frame.width())),
         std::clamp(converter.bottom() + 8, screen.top(),
                    std::max(screen.top(), screen.bottom() - height() - frame.height())));
  }
  show();
  raise();
  activateWindow();
  if (opening) fitZoom();
  setCurrentGlyph(glyph);
  if (!entriesChosen_) chooseEntries();
}

// The document settled the undo steps; what is shown belongs to the state that went.
void GlyphEditor::followReplaced() {
  // These hold glyph numbers and strip positions of the state that went, so they go before
  // anything is drawn from the new one. With drag_ empty, later moves and the release of a button
  // still held find nothing to do.
  drag_.reset();
  forgetSelection();
  canvas_->setPreview(std::nullopt);
  // A state the editor cannot edit (a scan that split the strip elsewhere)
  // closes it, and the user is told why once the views follow the new state.
  const std::optional<std::string> refusal = isVisible() ? lk::editRefusal(state_) : std::nullopt;
  // Hidden now, so that the isVisible() tests further down skip the choice of entries and the
  // zoom. openAt() sees to both when the editor opens again.
  if (refusal) hide();
  // Entries picked in another palette mean nothing in this one.
  if (state_.strip.palette() != shownPalette_) entriesChosen_ = false;
  // The comparison above has to come first: refreshAll() copies the new palette into
  // shownPalette_.
  refreshAll();
  if (!entriesChosen_ && isVisible()) chooseEntries();
  // What the pointer was over belongs to the strip that went; a font of
  // another height gets a zoom fitted to it, as when the editor opened.
  pointLabel_->clear();
  if (isVisible() && state_.strip.height() != shownHeight_) fitZoom();
  shownHeight_ = state_.strip.height();
  if (refusal)
    dialogs().message(parentWidget() ? parentWidget() : this, editor::closedText(QString::fromStdString(*refusal)));
}

// The editor's own views; those in the docks follow the document themselves.
void GlyphEditor::refreshAll() {
  canvas_->reset();
  shownPalette_ = state_.strip.palette();
  palette_->setPalette256(shownPalette_);
  setCurrentGlyph(document_.current());
  showEntries();
  zoomLabel_->setText(editor::zoomText(zoom()));
  preview_->setZoom(zoom());
  updateActions();
}

// shownHeight_ follows rows added or removed by an edit, so that a later save, which also arrives
// as replaced, finds the same height and leaves the zoom alone. During a drag the glyph is not
// scrolled into view, as a moving strip would shift the pixels under the mouse.
void GlyphEditor::followEdit(const lk::EditArea& area, std::size_t current) {
  shownHeight_ = state_.strip.height();
  // Glyphs that moved or changed size leave a selection's pixels elsewhere.
  if (area.layout) forgetSelection();
  canvas_->changed(area);
  selectGlyph(current, !drag_);
}

std::optional<std::size_t> GlyphEditor::currentGlyph() const { return document_.currentGlyph(); }

void GlyphEditor::setCurrentGlyph(std::size_t glyph) { selectGlyph(glyph, true); }

// Makes the glyph current in the document, the canvas and the list, in that order. A number past
// the end becomes the last glyph: 12 in a font of 10 gives 9. In an empty font the document gets
// 0, currentGlyph() is empty and the list and scroll bar stay untouched. reveal decides only
// whether the canvas scrolls.
void GlyphEditor::selectGlyph(std::size_t glyph, bool reveal) {
  const std::size_t n = state_.widths.size();
  document_.setCurrent(n == 0 ? 0 : std::min(glyph, n - 1));
  canvas_->setCurrent(currentGlyph());
  // A selection belongs to its glyph; floating pixels stay until laid down.
  if (selection_ && currentGlyph() != selection_->glyph) unselect();
  if (const auto k = currentGlyph()) {
    const QModelIndex index = model_->index(int(*k), 0);
    if (!listChoosing_ && (list_->selectionModel()->currentIndex().row() != int(*k) ||
                           !list_->selectionModel()->isRowSelected(int(*k)))) {
      // Without the blocker currentRowChanged would call setCurrentGlyph() from in here. It also
      // keeps the view from hearing that its selection changed, hence the update() by hand.
      const QSignalBlocker blocker(list_->selectionModel());
      list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      list_->viewport()->update();
    }
    list_->scrollTo(index);
    // The glyph comes into view when it is out of it.
    const QRect r = canvas_->glyphRect(*k);
    QScrollBar* bar = canvasArea_->horizontalScrollBar();
    const int view = canvasArea_->viewport()->width();
    // A glyph wholly in view does not scroll. One that fits is centred: left 1000, width 41 and a
    // view of 600 give 1020 - 300 = 720. A wider one starts 8 pixels from the left edge of the
    // view.
    if (reveal && (r.left() < bar->value() || r.right() > bar->value() + view))
      bar->setValue(r.width() < view ? r.center().x() - view / 2 : r.left() - 8);
  }
  updateActions();
}

// The loop over glyphActions_ comes first and enables by the glyph alone; the lines after it
// narrow paste, delete, the shifts and the moves, which are in that list too, so they have to stay
// behind it. Whatever changes selection_, floating_ or the current glyph has to lead here, as
// showSelection(), showFloating() and selectGlyph() do.
void GlyphEditor::updateActions() {
  const std::size_t n = state_.widths.size();
  const auto k = currentGlyph();
  for (QAction* a : glyphActions_) a->setEnabled(k.has_value());
  actions_.paste->setEnabled(k && (copied_ || clipboardPicture_));
  // While pixels are selected their keys move and clear them: the glyph's
  // actions of the same keys wait.
  const bool selecting = selection_ || floating_;
  for (QAction* a : {actions_.remove, actions_.shiftLeft, actions_.shiftRight, actions_.shiftUp, actions_.shiftDown})
    a->setEnabled(k && !selecting);
  for (std::size_t d = 0; d < 4; ++d) {
    actions_.nudge[d]->setEnabled(selecting);
    actions_.nudgeFar[d]->setEnabled(selecting);
  }
  actions_.deselect->setEnabled(selecting);
  actions_.clearSelection->setEnabled(selecting);
  actions_.place->setEnabled(floating_.has_value());
  actions_.moveLeft->setEnabled(k && *k > 0);
  actions_.moveRight->setEnabled(k && *k + 1 < n);
  QAction* undo = actions_.undo;
  QAction* redo = actions_.redo;
  undo->setEnabled(document_.undoStack().canUndo());
  redo->setEnabled(document_.undoStack().canRedo());
  // The step's name in the buttons' tool tips. Not in the actions: a change of
  // an action lays its tool bar out again, and the window with it.
  QToolBar* bar = toolsBar_;
  bar->widgetForAction(undo)->setToolTip(document_.undoStack().canUndo()
                                             ? editor::kUndo + QStringLiteral(" ") + document_.undoStack().undoText()
                                             : editor::kUndo);
  bar->widgetForAction(redo)->setToolTip(document_.undoStack().canRedo()
                                             ? editor::kRedo + QStringLiteral(" ") + document_.undoStack().redoText()
                                             : editor::kRedo);
}

// Counts as a choice even when chooseEntries() calls it, so the automatic pick is made once and
// then left until followReplaced() meets another palette.
void GlyphEditor::setEntries(std::uint8_t primary, std::uint8_t secondary) {
  primary_ = primary;
  secondary_ = secondary;
  entriesChosen_ = true;
  showEntries();
}

void GlyphEditor::showEntries() {
  palette_->setEntries(primary_, secondary_);
  const lk::Palette& palette = state_.strip.palette();
  for (auto [label, swatch, caption, entry] :
       {std::tuple{primaryLabel_, primarySwatch_, &editor::kPrimary, primary_},
        std::tuple{secondaryLabel_, secondarySwatch_, &editor::kSecondary, secondary_}}) {
    // Framed in the text's colour, so that a colour of the window's own grey
    // still shows as a swatch.
    const int side = label->fontMetrics().height();
    QPixmap picture(side * 3 / 2, side);
    picture.fill(QColor(palette[entry].r, palette[entry].g, palette[entry].b));
    QPainter painter(&picture);
    painter.setPen(swatch->palette().color(QPalette::WindowText));
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    painter.end();
    swatch->setPixmap(picture);
    label->setText(*caption + editor::entryText(entry, rgbOf(palette, entry)));
  }
}

// The entries a user most likely wants: the current glyph's commonest entry
// (its background) as secondary, its next commonest (the ink) as primary.
void GlyphEditor::chooseEntries() {
  // max_element() gives the first of equal counts, so the lower entry wins a tie. A glyph with 40
  // pixels of entry 0 and 12 of entry 7 gives background 0; its count becomes -1 so that the
  // second search cannot find it again, and ink is 7. A glyph of one entry, or no glyph, leaves
  // nothing above 0: ink is then 255 beside background 0, and 0 beside any other.
  std::array<int, 256> count{};
  if (const auto k = currentGlyph()) count = lk::entryCounts(state_, *k, *k + 1);
  const int background = int(std::max_element(count.begin(), count.end()) - count.begin());
  count[std::size_t(background)] = -1;
  int ink = int(std::max_element(count.begin(), count.end()) - count.begin());
  if (count[std::size_t(ink)] <= 0) ink = background == 0 ? 255 : 0;
  setEntries(std::uint8_t(ink), std::uint8_t(background));
}

void GlyphEditor::setTool(Tool tool) {
  tool_ = tool;
  toolAction(tool)->setChecked(true);
}

// Keeps the strip pixel under keepUnder, a point of the viewport, or under its centre when none is
// given. At zoom 4 with the bar at 200 and the anchor at 100, x is 75; at zoom 5 the bar goes to
// 375 - 100 = 275 and pixel 75 is there again. The band above the strip does not grow with the
// zoom, so kBand is taken off before the division and put back after.
void GlyphEditor::setZoom(int zoom, std::optional<QPoint> keepUnder) {
  const int before = canvas_->zoom();
  QScrollBar* h = canvasArea_->horizontalScrollBar();
  QScrollBar* v = canvasArea_->verticalScrollBar();
  const QPoint anchor = keepUnder.value_or(canvasArea_->viewport()->rect().center());
  // The strip point under the anchor, in pixels of the strip.
  const double x = (h->value() + anchor.x()) / double(before);
  const double y = (v->value() + anchor.y() - GlyphCanvas::kBand) / double(before);
  canvas_->setZoom(zoom);
  const int after = canvas_->zoom();
  zoomLabel_->setText(editor::zoomText(after));
  preview_->setZoom(after);
  if (after == before) return;
  h->setValue(int(x * after) - anchor.x());
  v->setValue(int(y * after) + GlyphCanvas::kBand - anchor.y());
}

// The zoom at which the font's height fills the view: the canvas and the text
// preview's line share the height, the preview's dock made as high as its
// line then needs, as far as the docks beside it let it.
void GlyphEditor::fitZoom() {
  shownHeight_ = state_.strip.height();
  const int rows = std::max(1, state_.strip.height());
  const int bar = canvasArea_->horizontalScrollBar()->sizeHint().height();
  QScrollArea* line = preview_->lineArea();
  const auto canvasRoom = [&] { return canvasArea_->viewport()->height() - GlyphCanvas::kBand - bar; };
  const auto lineRoom = [&] { return line->viewport()->height() - 2 * PreviewLine::kMargin - bar; };
  // Each of the two views needs rows times the zoom, so the zoom both can have is their joint room
  // over twice the rows: 500 and 100 for 20 rows give 600 / 40 = 15. The line then needs 300 for
  // its rows, and the dock is asked to change by the difference.
  const int shared = std::max(1, (canvasRoom() + lineRoom()) / (2 * rows));
  const int lineFrame = line->height() - line->viewport()->height();
  const int lineHeight = rows * shared + 2 * PreviewLine::kMargin + bar + lineFrame;
  resizeDocks({previewDock_}, {previewDock_->height() + lineHeight - line->height()}, Qt::Vertical);
  // Delivers the waiting layout requests now, so that the last line measures the sizes after the
  // change. The docks may not have given all that was asked, so the zoom comes from the smaller
  // room: 280 for 20 rows gives 14.
  QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
  setZoom(std::max(1, std::min(canvasRoom(), lineRoom()) / rows));
}

// The canvas keeps the font's height at the zoom in use: the preview gives up
// its extra height first, and the zoom is fitted again when that is not enough.
void GlyphEditor::keepCanvasRows() {
  QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
  const int bar = canvasArea_->horizontalScrollBar()->sizeHint().height();
  const auto canvasRoom = [&] { return canvasArea_->viewport()->height() - GlyphCanvas::kBand - bar; };
  const int needed = std::max(1, state_.strip.height()) * zoom();
  if (canvasRoom() >= needed) return;
  // The preview, then the composer, give up their height down to what they need.
  for (QDockWidget* dock : {static_cast<QDockWidget*>(previewDock_), static_cast<QDockWidget*>(composer_)}) {
    // Lacking 70 with a preview that can spare 50, the preview gives 50 and the composer is then
    // asked for the other 20. The room is measured afresh for each dock, so the layout requests
    // have to be delivered before the next round.
    const int spare = dock->height() - dock->minimumSizeHint().height();
    if (canvasRoom() >= needed || spare <= 0) continue;
    resizeDocks({dock}, {dock->height() - std::min(spare, needed - canvasRoom())}, Qt::Vertical);
    QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
  }
  if (canvasRoom() < needed) fitZoom();
}

// ---------------------------------------------------------------------------
// Characters

// The list, the preview, the coverage and the composer follow it themselves.
void GlyphEditor::followCodePage(int) { codePageBox_->setChoice(document_.characterHandle()); }

namespace {

// The code page or map remembered as the one chosen last.
void remember(const lk::CodePage& choice) {
  if (!choice.isMap()) {
    settings::rememberCodePage(choice.number());
    return;
  }
  const QString file = QString::fromStdString(choice.file());
  settings::rememberMap(file);
  settings::rememberFolder(settings::FileKind::Text, file);
}

}  // namespace

// The settings are written here and not in followCodePage(), which also runs when an undo brings
// back an earlier code page; only what the user picks is remembered. The box and the other views
// learn of the choice from the document's codePageChanged.
void GlyphEditor::chooseCodePage(const std::shared_ptr<const lk::CodePage>& choice) {
  document_.setCodePage(choice);
  remember(*choice);
}

void GlyphEditor::reencodeToMapFile() {
  const QString fileName =
      dialogs().openFileName(this, texts::codepages::kMapFilter, settings::folder(settings::FileKind::Text));
  if (fileName.isEmpty()) return;
  std::shared_ptr<const lk::CodePage> map;
  try {
    map = lk::CodePage::loadMap(QFileInfo(fileName).absoluteFilePath().toStdString());
  } catch (const lk::Error& e) {
    dialogs().message(this, QString::fromStdString(e.what()));
    return;
  }
  reencodeTo(std::move(map));
}

// The document takes the target over as its code page even when no glyph had to move. An lk::Error
// comes before any change, so the handler only tells it, and the target is remembered after
// success alone. The dropped glyphs are then told by their character, or by number when they have
// none.
void GlyphEditor::reencodeTo(std::shared_ptr<const lk::CodePage> target) {
  run([&] {
    const QString name = QString::fromStdString(target->name());
    lk::Reencoding done;
    try {
      done = document_.reencode(editor::reencodeStep(name), target, *this);
    } catch (const lk::Error& e) {
      dialogs().message(this, QString::fromStdString(e.what()));
      return;
    }
    remember(*target);
    QStringList dropped, unnamed, empty;
    int unnamedCount = 0;
    for (std::size_t i = 0; i < done.dropped.size(); ++i) {
      const lk::DroppedGlyph& d = done.dropped[i];
      if (d.character) {
        dropped.append(QString::fromStdString(lk::printable(*d.character)));
        continue;
      }
      // Runs of glyph numbers as "first-last".
      ++unnamedCount;
      // Dropped glyphs 3, 4, 5 and 9, none with a character: 3 starts a run and is written, 4
      // neither starts nor ends one and adds nothing, 5 ends it and makes "3-5", 9 is a run of its
      // own. The list reads "3-5, 9" and unnamedCount is 4. Only neighbours are compared, so this
      // relies on the order of done.dropped.
      const auto follows = [&](std::size_t a, std::size_t b) {
        return !done.dropped[a].character && !done.dropped[b].character &&
               done.dropped[b].glyph == done.dropped[a].glyph + 1;
      };
      const bool starts = i == 0 || !follows(i - 1, i);
      const bool goesOn = i + 1 < done.dropped.size() && follows(i, i + 1);
      if (starts)
        unnamed.append(QString::number(d.glyph));
      else if (!goesOn)
        unnamed.last() += u'-' + QString::number(d.glyph);
    }
    for (const lk::EmptyTargetByte& e : done.empty) empty.append(QString::fromStdString(lk::printable(e.character)));
    dialogs().message(this, editor::reencoded(name, dropped, unnamedCount, unnamed.join(QStringLiteral(", ")), empty));
  });
}

// The find box keeps the last character typed, selected, so that the next
// one typed takes its place.
void GlyphEditor::findTyped(const QString& text) {
  // UCS-4, so that a character outside the 16-bit range counts as one and not as two halves. Of
  // several typed or pasted at once the last one counts.
  const QList<uint> characters = text.toUcs4();
  if (characters.isEmpty()) return;
  const char32_t last = characters.last();
  if (characters.size() > 1) findBox_->setText(QString::fromUcs4(&last, 1));
  findBox_->selectAll();
  goToCharacter(last);
}

// Serves the find box, the coverage list and the preview. Each outcome is told in the status bar
// for 10 seconds; only a glyph in the font, empty or not, becomes current and gives true. The
// glyph's number is its byte less kFirstGlyphByte, and -1 when the character has no byte; the cast
// near the end is made for found glyphs alone.
bool GlyphEditor::goToCharacter(char32_t character) {
  const std::optional<std::uint8_t> byte = document_.characters().byte(character);
  const lk::GlyphOf shown = lk::glyphOf(byte, lk::glyphWidths(state_));
  const QString name = characterName(character);
  const int glyph = byte ? int(*byte) - lk::kFirstGlyphByte : -1;
  QString text;
  switch (shown.showing) {
    case lk::Showing::Glyph: text = editor::foundGlyph(name, glyph, *byte); break;
    case lk::Showing::EmptyGlyph: text = editor::foundEmptyGlyph(name, glyph, *byte); break;
    case lk::Showing::NotInCodePage:
      text = document_.characters().isMap()
                 ? editor::notInMap(name, QString::fromStdString(document_.characters().name()))
                 : editor::notInCodePage(name, QString::fromStdString(document_.characters().name()));
      break;
    case lk::Showing::PastLastGlyph: text = editor::pastLastGlyph(name, *byte, glyph, int(state_.widths.size())); break;
    case lk::Showing::Space: text = editor::spaceIsNoGlyph(name); break;
    case lk::Showing::Control: text = editor::controlIsNoGlyph(name); break;
  }
  statusBar()->showMessage(text, 10000);
  const bool found = shown.showing == lk::Showing::Glyph || shown.showing == lk::Showing::EmptyGlyph;
  if (found) setCurrentGlyph(std::size_t(glyph));
  return found;
}

// ---------------------------------------------------------------------------
// Operations

void GlyphEditor::glyphOperation(const QString& text, const GlyphOperation& operation,
                                 std::optional<std::size_t> currentAfter) {
  // The operation may hold references to k and to the caller's variables, because apply() calls it
  // at once and keeps only the lk::Edit it returns for undo and redo. The same holds for the other
  // lambdas given to apply() in this class.
  run([&] {
    if (const auto k = currentGlyph())
      document_.apply(
          stepName(text), [&](lk::ConversionState& s) { return operation(s, *k); }, currentAfter);
  });
}

// Proposes the current glyph's width, or half the strip's height and at least 1 in a font without
// glyphs. Inserting at glyph 4 uses place 4 before and 5 after it; the new glyph takes that
// number, so the same number is passed on as the one to make current.
void GlyphEditor::insert(bool after) {
  run([&] {
    const auto k = currentGlyph();
    const int initial = k ? state_.widths[*k] : std::max(1, state_.strip.height() / 2);
    const auto width = askWidth(std::min(initial, lk::kMaxGlyphWidth));
    if (!width) return;
    const std::size_t at = k ? *k + (after ? 1 : 0) : 0;
    document_.apply(
        stepName(after ? editor::kInsertAfter : editor::kInsertBefore),
        [&](lk::ConversionState& s) { return lk::insertGlyph(s, at, *width, secondary_, *this); }, at);
  });
}

// An empty result means cancelled and is not the same as 0, which the box allows as a width.
// Callers therefore test the optional and not the number.
std::optional<int> GlyphEditor::askWidth(int initial) {
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("widthDialog"));
  dialog.setWindowTitle(editor::kNewWidthCaption);
  auto* layout = new QVBoxLayout(&dialog);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(editor::kNewWidth));
  auto* box = new QSpinBox;
  box->setObjectName(QStringLiteral("widthBox"));
  box->setRange(0, lk::kMaxGlyphWidth);
  box->setValue(initial);
  box->selectAll();
  row->addWidget(box);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(editor::kOk, QDialogButtonBox::AcceptRole);
  buttons->addButton(editor::kCancel, QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return box->value();
}

// Applies what the dialog asks for to one set of glyphs as a single undo step. The boxes start
// from the entries in hand, primary for the outline and secondary for the shadow. Cancelling, or a
// recolour text that cannot be read, ends it without an edit, ticked effects included.
void GlyphEditor::effects() {
  run([&] {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("effectsDialog"));
    dialog.setWindowTitle(editor::kEffectsCaption);
    auto* layout = new QGridLayout(&dialog);
    auto* scope = new QComboBox;
    scope->setObjectName(QStringLiteral("effectsScope"));
    scope->addItems(editor::kEffectsScopes);
    if (list_->selectionModel()->selectedRows().size() > 1) scope->setCurrentIndex(1);
    layout->addWidget(new QLabel(editor::kEffectsOn), 0, 0);
    layout->addWidget(scope, 0, 1, 1, 3);
    auto spin = [](const char* name, int low, int high, int value) {
      auto* box = new QSpinBox;
      box->setObjectName(QLatin1String(name));
      box->setRange(low, high);
      box->setValue(value);
      return box;
    };
    auto* outline = new QCheckBox(editor::kOutline);
    outline->setObjectName(QStringLiteral("outlineCheck"));
    QSpinBox* outlineEntry = spin("outlineEntry", 0, 255, primary_);
    QSpinBox* outlineWidth = spin("outlineWidth", 1, lk::maker::kMaxOutline, 1);
    layout->addWidget(outline, 1, 0);
    layout->addWidget(outlineEntry, 1, 1);
    layout->addWidget(outlineWidth, 1, 2);
    layout->addWidget(new QLabel(editor::kOutlineWidth), 1, 3);
    auto* shadow = new QCheckBox(editor::kShadow);
    shadow->setObjectName(QStringLiteral("shadowCheck"));
    QSpinBox* shadowEntry = spin("shadowEntry", 0, 255, secondary_);
    const int far = lk::maker::kMaxShadowOffset;
    QSpinBox* shadowDx = spin("shadowDx", -far, far, 1);
    QSpinBox* shadowDy = spin("shadowDy", -far, far, 1);
    layout->addWidget(shadow, 2, 0);
    layout->addWidget(shadowEntry, 2, 1);
    layout->addWidget(shadowDx, 2, 2);
    layout->addWidget(shadowDy, 2, 3);
    layout->addWidget(new QLabel(editor::kShadowOffset), 2, 4);
    auto* recolour = new QLineEdit;
    recolour->setObjectName(QStringLiteral("recolourBox"));
    layout->addWidget(new QLabel(editor::kRecolour), 3, 0);
    layout->addWidget(recolour, 3, 1, 1, 4);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(editor::kOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(editor::kCancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons, 4, 0, 1, 5);
    if (dialog.exec() != QDialog::Accepted) return;

    lk::Effects chosen;
    if (outline->isChecked())
      chosen.outline = lk::Effects::Outline{std::uint8_t(outlineEntry->value()), outlineWidth->value()};
    if (shadow->isChecked())
      chosen.shadow = lk::Effects::Shadow{std::uint8_t(shadowEntry->value()), shadowDx->value(), shadowDy->value()};
    if (const QString text = recolour->text().trimmed(); !text.isEmpty()) {
      const auto pairs = lk::parseRecolour(QString(text).remove(QLatin1Char(' ')).toStdString());
      if (!pairs) {
        dialogs().message(this, editor::badRecolourText(text));
        return;
      }
      chosen.recolour = *pairs;
    }
    std::vector<std::size_t> glyphs;
    // The scope is told by its place in the box, so this has to follow the order of
    // kEffectsScopes: the current glyph, the rows selected in the list, then every glyph.
    if (scope->currentIndex() == 0) {
      if (const auto k = currentGlyph()) glyphs.push_back(*k);
    } else if (scope->currentIndex() == 1) {
      for (const QModelIndex& row : list_->selectionModel()->selectedRows()) glyphs.push_back(std::size_t(row.row()));
    } else {
      for (std::size_t k = 0; k < state_.widths.size(); ++k) glyphs.push_back(k);
    }
    document_.apply(stepName(editor::kEffectsCaption),
                    [&](lk::ConversionState& s) { return lk::applyEffects(s, glyphs, chosen, *this); });
  });
}

// The list keeps Ctrl+A for its rows (the glyphs for the effects).
bool GlyphEditor::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends ShortcutOverride to the widget with the focus before it looks for shortcuts.
  // Accepting it makes the key reach the list as a plain key press, so the window's select-all
  // action does not run and the list selects its rows.
  if (watched == list_ && event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
    event->accept();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void GlyphEditor::message(const std::string& text) { dialogs().message(this, QString::fromStdString(text)); }

// ---------------------------------------------------------------------------
// The mouse on the canvas

const GlyphEditor::ToolEntry& GlyphEditor::entryOf(Tool tool) const {
  // Relies on the constructor having registered every Tool: the result of the search is used
  // without a test for the end, so a new value of Tool needs its entry there first.
  return *std::find_if(tools_.begin(), tools_.end(), [tool](const ToolEntry& t) { return t.id == tool; });
}

QAction* GlyphEditor::toolAction(Tool tool) const { return entryOf(tool).action; }

// No edit from the tool means no undo step. Edits that follow each other with the same stroke
// number other than 0 can be merged by the undo stack, so a line drawn in many moves is undone as
// one.
void GlyphEditor::make(std::optional<ToolEdit> edit) {
  if (edit) document_.apply(edit->text, edit->operation, std::nullopt, edit->stroke);
}

// The drags and the release go to the tool in hand, which its key may change
// while the mouse is down; a drag the eyedropper began, also by Alt, stays its.
CanvasTool& GlyphEditor::dragTool() const {
  return drag_->pressedBy == eyedropper_ ? *eyedropper_ : *entryOf(tool_).tool;
}

// Three cases in this order: pixels afloat take the press for themselves, then a press with the
// select tool inside the selection lifts its pixels, and else the tool in hand, or the eyedropper
// with Alt, gets it. p is in pixels of the strip, with y below 0 on the band of numbers above it.
void GlyphEditor::canvasPressed(lk::Point p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  // The keys that move and clear the selection come to the window.
  canvasArea_->setFocus(Qt::MouseFocusReason);
  run([&] {
    // Floating pixels follow a press on them; a press elsewhere lays them down, and does nothing else.
    if (floating_) {
      // grab_ is where in the block the mouse took hold: a block at 40, 3 pressed at 43, 5 gives
      // 3, 2. canvasDragged() takes it off the mouse's place, so at 50, 6 the block stands at 47,
      // 4 and does not jump to the pointer.
      if (lk::PixelRect{floating_->at.x, floating_->at.y, floating_->block.width, floating_->block.height}.contains(p))
        grab_ = lk::Point{p.x - floating_->at.x, p.y - floating_->at.y};
      else
        layDown();
      return;
    }
    const auto glyph = state_.layout().glyphAt(p.x);
    // The select tool drags the selection's pixels from a press inside it.
    if (tool_ == Tool::Select && !(modifiers & Qt::AltModifier) && selection_ && selection_->rect.contains(p)) {
      // Only a copy is taken here; the strip keeps its pixels until layDown() makes the edit. The
      // fourth field, lifted, tells where they came from, for the hole on the canvas and for
      // placeBlock().
      floating_ = Floating{selection_->glyph,
                           lk::copyArea(state_, selection_->glyph, selection_->rect),
                           {selection_->rect.x, selection_->rect.y},
                           selection_->rect};
      grab_ = lk::Point{p.x - selection_->rect.x, p.y - selection_->rect.y};
      unselect();
      showFloating();
      return;
    }
    if (glyph) selectGlyph(*glyph, false);
    CanvasTool& tool = (modifiers & Qt::AltModifier) ? *eyedropper_ : *entryOf(tool_).tool;
    // A press on the numbers above the strip only picks the glyph.
    if (!tool.pressesAnywhere() && (!glyph || p.y < 0)) return;
    // Set before press(), which gets it. The 0 for a missing glyph is reached only by a tool that
    // may be pressed anywhere, as the line above returns for the others. A tool that does not drag
    // loses drag_ right after the press, so moves and release then do nothing.
    drag_ = ToolDrag{button, glyph.value_or(0), p, p, &tool, 0};
    make(tool.press(*this, *drag_));
    if (!tool.drags()) drag_.reset();
  });
}

void GlyphEditor::canvasDragged(lk::Point p) {
  if (grab_ && floating_) {
    const lk::Point at{p.x - grab_->x, p.y - grab_->y};
    if (at == floating_->at) return;
    floating_->at = at;
    showFloating();
    return;
  }
  if (!drag_) return;
  run([&] {
    make(dragTool().drag(*this, *drag_, p));
    // The next segment starts where this one ended. This stays inside run(): when the move is
    // refused, last is not advanced, and the next move covers the gap.
    drag_->last = p;
  });
}

// Pixels held by the mouse come first; a tool's drag is ended next, and only by the button that
// began it. drag_ is reset outside run(), so the drag ends even when the release could not run.
void GlyphEditor::canvasReleased(lk::Point p, Qt::MouseButton button) {
  if (grab_) {
    grab_.reset();
    // A dragged selection lands where it is let go; a paste floats on.
    if (floating_ && floating_->lifted) run([this] { layDown(); });
    return;
  }
  if (!drag_ || button != drag_->button) return;
  run([&] { make(dragTool().release(*this, *drag_, p)); });
  drag_.reset();
}

// hovered_ is kept also when the mouse is off the glyphs, as startFloating() tests it against the
// glyph itself. The x shown counts from the glyph's left edge: strip pixel 57 in a glyph that
// starts at 50 is 7.
void GlyphEditor::canvasHovered(lk::Point p) {
  hovered_ = p;
  const auto glyph = state_.layout().glyphAt(p.x);
  const auto entry = lk::entryAt(state_, p);
  if (!glyph || !entry) {
    pointLabel_->clear();
    return;
  }
  const int x = p.x - state_.layout().start(*glyph);
  pointLabel_->setText(editor::pointText(int(*glyph), lk::kFirstGlyphByte + int(*glyph), x, p.y, *entry,
                                         rgbOf(state_.strip.palette(), *entry)));
}

void GlyphEditor::setPreview(std::optional<QRect> stripRect) { canvas_->setPreview(stripRect); }

void GlyphEditor::pick(lk::Point p, Qt::MouseButton button) {
  const auto entry = lk::entryAt(state_, p);
  if (!entry) return;
  if (button == Qt::RightButton)
    setEntries(primary_, *entry);
  else
    setEntries(*entry, secondary_);
}

// ---------------------------------------------------------------------------
// The selection and the clipboard

namespace {

// What the clipboard holds beside the picture of a copy: the copy's number.
const QString kCopyFormat = QStringLiteral("application/x-letterkiln-copy");

lk::PixelRect blockRect(const lk::GlyphCopy& block, lk::Point at) { return {at.x, at.y, block.width, block.height}; }

QRect qrect(const lk::PixelRect& r) { return QRect(r.x, r.y, r.width, r.height); }

// A block in the palette's colours, for the canvas and for other programs;
// the pixels `shown` marks 0, if any, transparent.
QImage pictureOf(const lk::GlyphCopy& block, const lk::Palette& palette, const std::optional<lk::GlyphCopy>& shown) {
  std::array<QRgb, 256> colours{};
  for (std::size_t e = 0; e < colours.size(); ++e) colours[e] = qRgb(palette[e].r, palette[e].g, palette[e].b);
  // Both formats hold 32 bits a pixel, which lets the rows be written as QRgb. shown is read with
  // the block's own index, so it has to have the block's width and height.
  QImage picture(block.width, block.height, shown ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < block.height; ++y) {
    auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
    const std::size_t row = std::size_t(y) * std::size_t(block.width);
    for (int x = 0; x < block.width; ++x)
      out[x] = shown && shown->pixels[row + std::size_t(x)] == 0 ? qRgba(0, 0, 0, 0)
                                                                 : colours[block.pixels[row + std::size_t(x)]];
  }
  return picture;
}

}  // namespace

std::optional<lk::PixelRect> GlyphEditor::selection() const {
  if (selection_) return selection_->rect;
  return std::nullopt;
}

std::optional<lk::PixelRect> GlyphEditor::floating() const {
  if (floating_) return blockRect(floating_->block, floating_->at);
  return std::nullopt;
}

// The selection is cleared when rect is empty, when glyph is not the current one and when nothing
// of rect lies inside the glyph. Callers can therefore pass an area moved partly or wholly out of
// the glyph, as nudge() and layDown() do, and get what is left of it.
void GlyphEditor::select(std::size_t glyph, std::optional<lk::PixelRect> rect) {
  // Only the current glyph has one.
  const lk::PixelRect inside =
      rect && currentGlyph() == glyph ? lk::insideGlyph(state_, glyph, *rect) : lk::PixelRect{};
  if (inside.empty())
    selection_.reset();
  else
    selection_ = Selection{glyph, inside};
  showSelection();
}

// For a strip whose glyphs have moved or gone: floating pixels are thrown away and not laid down,
// since their place was given in the old layout. grab_ goes too, so that a mouse still held lets
// go of them.
void GlyphEditor::forgetSelection() {
  grab_.reset();
  floating_.reset();
  canvas_->setFloating(std::nullopt);
  unselect();
}

void GlyphEditor::unselect() {
  selection_.reset();
  showSelection();
}

void GlyphEditor::showSelection() {
  canvas_->setSelection(selection_ ? std::optional(qrect(selection_->rect)) : std::nullopt);
  updateActions();
}

// Esc: floating pixels go (a dragged selection's back where they were), else the selection.
void GlyphEditor::dropSelection() {
  // Lifted pixels need no edit to go back, as the strip has kept them all along; taking the
  // floating picture off is enough. While the mouse holds the pixels neither branch is taken and
  // they stay in hand.
  if (floating_ && !grab_) {
    floating_.reset();
    canvas_->setFloating(std::nullopt);
  } else if (!floating_) {
    selection_.reset();
  }
  showSelection();
}

// Has to be called after each change of floating_ to bring the canvas in line. Lifted pixels also
// show the hole they leave, in the colour of the secondary entry, which is the entry layDown()
// hands to placeBlock().
void GlyphEditor::showFloating() {
  if (!floating_) {
    canvas_->setFloating(std::nullopt);
  } else {
    const lk::StripLayout& layout = state_.layout();
    const std::size_t k = floating_->glyph;
    GlyphCanvas::Floating shown{pictureOf(floating_->block, state_.strip.palette(), floating_->shown),
                                QPoint(floating_->at.x, floating_->at.y),
                                QRect(layout.start(k), 0, layout.width(k), state_.strip.height()),
                                std::nullopt,
                                {}};
    if (floating_->lifted) {
      shown.hole = qrect(*floating_->lifted);
      const lk::Rgb fill = state_.strip.palette()[secondary_];
      shown.holeColour = QColor(fill.r, fill.g, fill.b);
    }
    canvas_->setFloating(shown);
  }
  updateActions();
}

void GlyphEditor::startFloating(lk::GlyphCopy block, std::optional<lk::GlyphCopy> shown) {
  const auto k = currentGlyph();
  if (!k) return;
  // Pixels afloat from an earlier paste become a step of their own first. layDown() leaves the
  // area it filled selected, hence the unselect() after it.
  layDown();
  // Where the mouse is over the glyph, else at its top-left.
  const lk::PixelRect glyph = lk::glyphArea(state_, *k);
  const lk::Point at = glyph.contains(hovered_) ? hovered_ : lk::Point{glyph.x, 0};
  unselect();
  canvasArea_->setFocus();
  floating_ = Floating{*k, std::move(block), at, std::nullopt, std::move(shown)};
  showFloating();
}

// Enter, or a press beside them: the floating pixels become the glyph's, one step.
void GlyphEditor::layDown() {
  if (!floating_) return;
  // Taken out of floating_ before the edit is made: the signals apply() sends reach
  // updateActions() and followUndoIndex(), which both ask whether anything is afloat. For a moved
  // selection the step keeps the lifted area as the selection to bring back on undo; a paste has
  // none.
  const Floating f = std::move(*floating_);
  floating_.reset();
  grab_.reset();
  canvas_->setFloating(std::nullopt);
  selectionEdit(
      f.lifted ? editor::kMoveSelection : stepName(editor::kPaste), f.glyph,
      [&](lk::ConversionState& s) {
        return lk::placeBlock(s, f.glyph, f.block, f.at, f.lifted, secondary_, f.shown ? &*f.shown : nullptr);
      },
      f.lifted, blockRect(f.block, f.at));
}

// Selects the area after even when the operation made no edit. A step that was made is noted under
// the address of its command, which lies one below the stack's index, since a push leaves the
// index just past it. What is stored for redo is selection(), the area as select() cut it, and not
// the one passed in.
void GlyphEditor::selectionEdit(const QString& text, std::size_t glyph, const FontDocument::EditOperation& operation,
                                std::optional<lk::PixelRect> before, std::optional<lk::PixelRect> after) {
  const bool made = document_.apply(text, operation);
  select(glyph, after);
  if (!made) return;
  QUndoStack& undo = document_.undoStack();
  selectionSteps_[undo.command(undo.index() - 1)] = {glyph, before, selection()};
}

// The index counts the steps that are applied. Going from 5 to 4 has undone command 4, and its
// selection before is wanted; from 4 to 5 has redone the same command, and it is the one after. A
// push also goes up by one, but selectionEdit() notes its step only after the push, so nothing is
// found for it. A jump of more than one brings back nothing.
void GlyphEditor::followUndoIndex(int index) {
  const int was = shownIndex_;
  shownIndex_ = index;
  QUndoStack& undo = document_.undoStack();
  // Steps gone from the stack (a clear, a new step after undos) take theirs
  // along, before a new step can come at the same address. Steps go only
  // when one is pushed or all are, which changes the number or the last.
  const QUndoCommand* top = undo.count() > 0 ? undo.command(undo.count() - 1) : nullptr;
  if ((undo.count() != shownCount_ || top != shownTop_) && !selectionSteps_.empty()) {
    std::set<const QUndoCommand*> standing;
    for (int i = 0; i < undo.count(); ++i) standing.insert(undo.command(i));
    std::erase_if(selectionSteps_, [&](const auto& step) { return !standing.contains(step.first); });
  }
  shownCount_ = undo.count();
  shownTop_ = top;
  const bool undone = index == was - 1, redone = index == was + 1;
  if (!undone && !redone) return;
  const auto step = selectionSteps_.find(undo.command(undone ? index : index - 1));
  if (step == selectionSteps_.end()) return;
  // Floating pixels of a paste stay afloat; a selection comes back with its pixels.
  if (floating_) return;
  // The command's edited signal has run through followEdit() by now, which set the current glyph
  // and, after a change of layout, forgot the selection. When another glyph is current the
  // rectangle is left alone.
  const auto& rect = undone ? step->second.before : step->second.after;
  if (currentGlyph() == step->second.glyph) select(step->second.glyph, rect);
}

// The order here, floating pixels, then the selection, then the whole glyph, is the one copy()
// uses for copiedGlyph_ and cut() for what it clears; the three have to agree.
std::optional<lk::GlyphCopy> GlyphEditor::selectedPixels() const {
  if (floating_) return floating_->block;
  if (selection_) return lk::copyArea(state_, selection_->glyph, selection_->rect);
  if (const auto k = currentGlyph()) return lk::copyGlyph(state_, *k);
  return std::nullopt;
}

// The last copy's mark beside its picture: of this program (another one
// running counts its copies too) and of this copy.
QByteArray GlyphEditor::copyTag() const {
  return QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(copies_);
}

// Kept with its exact entries, and on the clipboard as a picture in the
// font's colours for other programs.
void GlyphEditor::copy() {
  const auto pixels = selectedPixels();
  if (!pixels) return;
  copied_ = *pixels;
  copiedShown_ = floating_ ? floating_->shown : std::nullopt;
  copiedGlyph_ = !floating_ && !selection_;
  auto* data = new QMimeData;
  data->setImageData(pictureOf(*copied_, state_.strip.palette(), copiedShown_));
  // Counted before the tag is made, so that the tag on the clipboard is the one copyTag() gives
  // until the next copy. The clipboard takes over data, so it is not deleted here.
  ++copies_;
  data->setData(kCopyFormat, copyTag());
  QGuiApplication::clipboard()->setMimeData(data);
  updateActions();
}

// Copies first, while the pixels are still there. Floating pixels are not part of the strip, so
// they just go, without an undo step; a selection keeps its rectangle through the step, its undo
// and its redo.
void GlyphEditor::cut() {
  run([this] {
    copy();
    if (floating_) {
      floating_.reset();
      showFloating();
    } else if (selection_) {
      const Selection s = *selection_;
      selectionEdit(
          stepName(editor::kCut), s.glyph,
          [&](lk::ConversionState& state) { return lk::clearArea(state, s.glyph, s.rect, secondary_); }, s.rect,
          s.rect);
    } else if (const auto k = currentGlyph()) {
      document_.apply(stepName(editor::kCut),
                      [&](lk::ConversionState& s) { return lk::clearGlyph(s, *k, secondary_); });
    }
  });
}

// Our own copy while the clipboard still holds its picture (or none at all);
// else the picture another program put there.
void GlyphEditor::paste() {
  run([this] {
    if (!currentGlyph()) return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The tag tells our own picture from another program's. Our copy is preferred as it holds the
    // entries themselves: a picture holds colours, and two entries of the same colour could not be
    // told apart in it.
    const bool ours = data && data->data(kCopyFormat) == copyTag();
    if (copied_ && (ours || !data || !data->hasImage())) {
      if (copiedGlyph_)
        document_.apply(stepName(editor::kPaste),
                        [this](lk::ConversionState& s) { return lk::pasteGlyph(s, *currentGlyph(), *copied_, *this); });
      else
        startFloating(*copied_, copiedShown_);
      return;
    }
    if (!data || !data->hasImage()) return;
    if (auto picture = pictureBlock(qvariant_cast<QImage>(data->imageData())))
      startFloating(std::move(picture->block), std::move(picture->shown));
  });
}

// Turns a picture from outside into entries of the font's palette. The result is empty for a null
// picture, for one wider or higher than the core's limits, which is told, and when the user
// declines the nearest colours.
std::optional<GlyphEditor::Picture> GlyphEditor::pictureBlock(const QImage& picture) {
  if (picture.isNull()) return std::nullopt;
  if (picture.width() > lk::kMaxGlyphWidth || picture.height() > lk::kMaxFontHeight) {
    dialogs().message(this,
                      editor::pasteTooLarge(picture.width(), picture.height(), lk::kMaxGlyphWidth, lk::kMaxFontHeight));
    return std::nullopt;
  }
  const QImage rgba = picture.convertToFormat(QImage::Format_ARGB32);
  const lk::Palette& palette = state_.strip.palette();
  lk::Bitmap bitmap = lk::Bitmap::rgb(rgba.width(), rgba.height(), {});
  // A transparent pixel has no colour to be found: it counts as the
  // palette's first, and is left out when the block is laid down.
  lk::GlyphCopy shown{rgba.width(), rgba.height(), {}};
  shown.pixels.reserve(std::size_t(rgba.width()) * std::size_t(rgba.height()));
  for (int y = 0; y < rgba.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(rgba.constScanLine(y));
    lk::Rgb* out = bitmap.rgbRow(y);
    for (int x = 0; x < rgba.width(); ++x) {
      const bool transparent = qAlpha(in[x]) == 0;
      // Giving transparent pixels a palette colour keeps them out of the count of pixels that are
      // off the palette, so they cause no question.
      out[x] = transparent
                   ? palette[0]
                   : lk::Rgb{std::uint8_t(qRed(in[x])), std::uint8_t(qGreen(in[x])), std::uint8_t(qBlue(in[x]))};
      shown.pixels.push_back(transparent ? 0 : 1);
    }
  }
  const bool anyTransparent = std::find(shown.pixels.begin(), shown.pixels.end(), 0) != shown.pixels.end();
  lk::BlockInPalette in = lk::blockInPalette(bitmap, palette);
  if (in.offPalette > 0) {
    const QString why = QString::fromStdString(lk::messages::offPalette(in.offPalette, in.first));
    if (dialogs().question(this, why + QStringLiteral("\r") + editor::kPasteNearest,
                           {editor::kNearestAnswer, editor::kCancel}, 1) != 0)
      return std::nullopt;
  }
  Picture out{std::move(in.block), std::nullopt};
  if (anyTransparent) out.shown = std::move(shown);
  return out;
}

// The arrow keys: floating pixels move without an edit, a selection's move as one.
void GlyphEditor::nudge(lk::Direction direction, int step) {
  const int dx = direction == lk::Direction::Left ? -step : direction == lk::Direction::Right ? step : 0;
  const int dy = direction == lk::Direction::Up ? -step : direction == lk::Direction::Down ? step : 0;
  run([&] {
    if (floating_) {
      // No limit is set here: the block may be pushed past the glyph's edge and brought back with
      // all its pixels, since the strip is not touched before layDown().
      floating_->at = {floating_->at.x + dx, floating_->at.y + dy};
      showFloating();
    } else if (selection_) {
      const Selection s = *selection_;
      // The area passed as the one after is the old one shifted: x 10 moved 4 to the left is 6.
      // select() cuts it to the glyph, so a selection pushed over the edge gets smaller.
      selectionEdit(
          editor::kMoveSelection, s.glyph,
          [&](lk::ConversionState& state) { return lk::moveArea(state, s.glyph, s.rect, dx, dy, secondary_); }, s.rect,
          lk::PixelRect{s.rect.x + dx, s.rect.y + dy, s.rect.width, s.rect.height});
    }
  });
}

// Floating pixels are flipped without an edit, a selection or the whole glyph as a step. The mask
// has to turn with the block, or the transparent places would stay where they were while the
// pixels moved. A flip keeps the rectangle, so the selection is the same before and after.
void GlyphEditor::flip(lk::Flip flip) {
  run([&] {
    const QString& text = flip == lk::Flip::Horizontal ? editor::kFlipHorizontally : editor::kFlipVertically;
    if (floating_) {
      floating_->block = lk::flipped(floating_->block, flip);
      if (floating_->shown) floating_->shown = lk::flipped(*floating_->shown, flip);
      showFloating();
    } else if (selection_) {
      const Selection s = *selection_;
      selectionEdit(
          text, s.glyph, [&](lk::ConversionState& state) { return lk::flipArea(state, s.glyph, s.rect, flip); }, s.rect,
          s.rect);
    } else if (const auto k = currentGlyph()) {
      const lk::PixelRect glyph = lk::glyphArea(state_, *k);
      document_.apply(text, [&](lk::ConversionState& state) { return lk::flipArea(state, *k, glyph, flip); });
    }
  });
}

// Delete: the selection's pixels become the secondary entry; floating ones go.
void GlyphEditor::clearSelected() {
  run([this] {
    if (floating_) {
      dropSelection();
    } else if (selection_) {
      const Selection s = *selection_;
      selectionEdit(
          editor::kClearSelection, s.glyph,
          [&](lk::ConversionState& state) { return lk::clearArea(state, s.glyph, s.rect, secondary_); }, s.rect,
          s.rect);
    }
  });
}
