/*
 * Runs the main window: it builds the widgets, shows the document's strip and widths, and turns
 * clicks, drops and menu choices into document operations. A command that works on the document
 * first takes an Operation and gives up if it gets none; one that would replace the font then asks
 * editsSettled about unsaved edits. The document answers with signals, and the follow and show
 * methods update the widgets from its state. openFile, saveCommand, importFile and scan take no
 * Operation themselves: the commands here call them with one already held.
 */
#include "app/converterwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QStyledItemDelegate>

#include <array>
#include <tuple>

#include "app/characters.h"
#include "app/converterwindowtexts.h"
#include "app/glypheditor.h"
#include "app/glypheditortexts.h"
#include "app/pictures.h"
#include "app/stripview.h"
#include "controls/alignedtoolbutton.h"
#include "controls/bevelbutton.h"
#include "controls/filedropreceiver.h"
#include "controls/exceptionreporter.h"
#include "controls/dialogs.h"
#include "controls/texts.h"
#include "controls/vcl.h"
#include "core/edit.h"
#include "core/files.h"
#include "core/fontfile.h"
#include "core/numbertext.h"
#include "core/palettefile.h"
#include "core/stripfile.h"
#include "core/stripformat.h"
#include "fontmaker/fonts.h"

namespace {

namespace converter = texts::converter;

using vcl::kFrameHeight;
using vcl::kFrameWidth;
// The outer size; the client area is this less the frame.
constexpr int kOuterWidth = 652, kOuterHeight = 238, kOuterMinWidth = 570;

const vcl::TColor kGrey = vcl::rgb(128, 128, 128);

// The core takes paths as encoded bytes. toPath and fromPath must stay a matching pair, since
// saveCommand sends a name to the core for its extension and turns the result back.
std::string toPath(const QString& name) { return QFile::encodeName(name).toStdString(); }
QString fromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

vcl::TColor tcolour(lk::Rgb c) { return vcl::rgb(c.r, c.g, c.b); }

// A label of one line, centred, in one colour on another.
QLabel* label(QWidget* parent, const QString& text, vcl::TColor fore, vcl::TColor back) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignCenter);
  // Without the fill, the background colour set in the palette would not be painted.
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, vcl::toQColor(back));
  p.setColor(QPalette::WindowText, vcl::toQColor(fore));
  l->setPalette(p);
  return l;
}

BevelPanel* panel(QWidget* parent, BevelPanel::BevelCut outer, BevelPanel::BevelCut inner = BevelPanel::bvNone) {
  auto* p = new BevelPanel(parent);
  p->setBevelOuter(outer);
  p->setBevelInner(inner);
  return p;
}

// A row of the right column: a colour as numbers beside its swatch. The
// names are the row's, the numbers' and the swatch's.
std::tuple<BevelPanel*, BevelPanel*, BevelPanel*> colourRow(QWidget* column, vcl::TAlign align,
                                                            const std::array<const char*, 3>& names,
                                                            vcl::TColor colour) {
  BevelPanel* row = panel(column, BevelPanel::bvNone);
  row->setObjectName(QString::fromLatin1(names[0]));
  row->resize(90, 13);
  vcl::setAlign(row, align);
  BevelPanel* text = panel(row, BevelPanel::bvLowered);
  text->setObjectName(QString::fromLatin1(names[1]));
  text->setCaption(converter::kStartColour);
  text->setFont(fonts::tahoma(9));
  // The numbers take 70 of the row's 90 pixels; the swatch, aligned as client, gets the remaining
  // 20.
  text->resize(70, 13);
  vcl::setAlign(text, vcl::alLeft);
  BevelPanel* swatch = panel(row, BevelPanel::bvLowered);
  swatch->setObjectName(QString::fromLatin1(names[2]));
  swatch->setColor(colour);
  vcl::setAlign(swatch, vcl::alClient);
  return {row, text, swatch};
}

// A spacer in the colour of the button face, outline included, so it looks like empty room.
FilledRect* gap(QWidget* parent) {
  auto* s = new FilledRect(parent);
  s->setBrushColor(vcl::clBtnFace);
  s->setPenColor(vcl::clBtnFace);
  return s;
}

}  // namespace

ConverterWindow::ConverterWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      openFontDialog{FileDialog::Open, texts::kFonFilter, settings::FileKind::Font},
      saveFontDialog{FileDialog::Save, texts::kFonFilter, settings::FileKind::Font},
      importDialog{FileDialog::Open, QString::fromStdString(lk::stripFilter()), settings::FileKind::Picture},
      exportDialog{FileDialog::Save, QString::fromStdString(lk::stripFilter()), settings::FileKind::Picture} {
  // First, so that every error from here on reaches the reporter.
  exceptionReporter = new ExceptionReporter(this);
  exceptionReporter->setIgnoreExceptions(false);
  exceptionReporter->setTerminateButton(true);
  build();
  dropReceiver = new FileDropReceiver(this);
  dropReceiver->onfilesdropped = [this](int, const QStringList& list) { filesDropped(list); };
  dropReceiver->setactive(true);
  auto* edit = new QShortcut(QKeySequence(QStringLiteral("Ctrl+E")), this);
  connect(edit, &QShortcut::activated, this, [this] { openEditor(); });
  // Connected only after build(), because these slots use the widgets made there.
  connect(&document_, &FontDocument::edited, this, &ConverterWindow::followEdit);
  connect(&document_, &FontDocument::replaced, this, &ConverterWindow::followReplaced);
  connect(&document_, &FontDocument::scanned, this, &ConverterWindow::showWidths);
  connect(&document_, &FontDocument::separatorChanged, this, &ConverterWindow::showSeparator);
  // The editor's save runs the save button's road.
  connect(&document_, &FontDocument::saveRequested, this, [this] { saveClicked(); });
}

// The editor shows the document: it goes first.
ConverterWindow::~ConverterWindow() { delete editor_; }

// Calls the builders in order and then does what needs their results: the palette view must exist
// before it gets its colours, and the panels are fitted once they have their children.
void ConverterWindow::build() {
  buildWindow();
  buildToolbar();
  buildCaption();
  buildProgressPanel();
  buildRightColumn();
  buildStripArea();
  paletteView->setPalette256(state().paletteStrip);
  for (BevelPanel* p : findChildren<BevelPanel*>()) p->fitLayout();
}

void ConverterWindow::buildWindow() {
  setObjectName(QStringLiteral("fon_wnd"));
  setWindowTitle(texts::kTitle);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, vcl::toQColor(vcl::clBtnFace));
  pal.setColor(QPalette::WindowText, vcl::toQColor(vcl::clBlack));
  setPalette(pal);
  setFont(fonts::tahoma(11));
  // Only the width can change.
  setMinimumSize(kOuterMinWidth - kFrameWidth, kOuterHeight - kFrameHeight);
  setMaximumSize(QWIDGETSIZE_MAX, kOuterHeight - kFrameHeight);
  resize(kOuterWidth - kFrameWidth, kOuterHeight - kFrameHeight);
  move(205, 127);
}

void ConverterWindow::buildToolbar() {
  toolBar = panel(this, BevelPanel::bvLowered);
  toolBar->setObjectName(QStringLiteral("Panel1"));
  toolBar->setBorderWidth(1);
  toolBar->resize(width(), 29);
  vcl::setAlign(toolBar, vcl::alTop);

  // Makes one toolbar button. The handler is a pointer to a member function that the click calls
  // on this window; an empty hint, as for the about button, leaves hints switched off.
  auto button = [this](const char* name, int w, const QString& caption, const QString& hint, const QImage& glyph,
                       void (ConverterWindow::*handler)()) {
    auto* b = new AlignedToolButton(toolBar);
    b->setObjectName(QLatin1String(name));
    b->setCaption(caption);
    if (!hint.isEmpty()) {
      b->setHint(hint);
      b->setShowHint(true);
    }
    b->setFlat(true);
    b->setGlyph(glyph);
    b->resize(w, 25);
    b->OnClick = [this, handler](QObject*) { (this->*handler)(); };
    return b;
  };
  openButton = button("btn_open", 58, converter::kOpen, converter::kOpenHint, pictures::openGlyph(),
                      &ConverterWindow::openClicked);
  saveButton = button("btn_save", 58, converter::kSave, converter::kSaveHint, pictures::saveGlyph(),
                      &ConverterWindow::saveClicked);
  recentMenu = new QMenu(this);
  recentMenu->setObjectName(QStringLiteral("mnu_recent"));
  openButton->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(openButton, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Filled anew before each showing, so that fonts opened since are listed and files deleted
    // since are not.
    fillRecentMenu();
    recentMenu->exec(openButton->mapToGlobal(at));
  });
  saveImportGap = gap(toolBar);
  saveImportGap->setObjectName(QStringLiteral("Shape1"));
  saveImportGap->resize(3, 25);
  importButton = button("btn_import", 58, converter::kImport, converter::kImportHint, pictures::importGlyph(),
                        &ConverterWindow::importClicked);
  // The import into the font's palette: on the import button's context menu
  // and its own shortcut; the button's look and click stay as they are.
  importIntoPaletteAction = new QAction(converter::kImportIntoPalette, this);
  importIntoPaletteAction->setObjectName(QStringLiteral("act_importIntoPalette"));
  importIntoPaletteAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
  connect(importIntoPaletteAction, &QAction::triggered, this, [this] { importIntoPaletteClicked(); });
  // Adding the action to the window is what makes its shortcut work: the context menu that also
  // holds it exists only while it is open.
  addAction(importIntoPaletteAction);
  importButton->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(importButton, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(importIntoPaletteAction);
    menu.exec(importButton->mapToGlobal(at));
  });
  exportButton = button("btn_export", 58, converter::kExport, converter::kExportHint, pictures::exportGlyph(),
                        &ConverterWindow::exportClicked);
  exportFontMakerGap = gap(toolBar);
  exportFontMakerGap->setObjectName(QStringLiteral("Shape3"));
  exportFontMakerGap->resize(3, 25);
  fontMakerButton = button("btn_fontmaker", 80, converter::kFontMaker, converter::kFontMakerHint,
                           pictures::fontmakerGlyph(), &ConverterWindow::fontMakerClicked);
  aboutButton =
      button("btn_about", 58, converter::kAbout, QString(), pictures::aboutGlyph(), &ConverterWindow::aboutClicked);
  for (QWidget* w :
       {static_cast<QWidget*>(openButton), static_cast<QWidget*>(saveButton), static_cast<QWidget*>(saveImportGap),
        static_cast<QWidget*>(importButton), static_cast<QWidget*>(exportButton),
        static_cast<QWidget*>(exportFontMakerGap), static_cast<QWidget*>(fontMakerButton)})
    vcl::setAlign(w, vcl::alLeft);
  vcl::setAlign(aboutButton, vcl::alRight);

  paletteLabel = new QLabel(converter::kPalette, toolBar);
  paletteLabel->setObjectName(QStringLiteral("Label2"));
  paletteLabel->move(323, 2);
  paletteLabel->adjustSize();
  paletteView = new PaletteImage(toolBar);
  paletteView->setObjectName(QStringLiteral("fontpal"));
  paletteView->setGeometry(323, 18, 256, 8);
  // Its colours as a palette file for paint programs, from its context menu.
  savePaletteAction = new QAction(converter::kSavePalette, this);
  savePaletteAction->setObjectName(QStringLiteral("act_savePalette"));
  connect(savePaletteAction, &QAction::triggered, this, [this] { savePaletteClicked(); });
  paletteView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(paletteView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(savePaletteAction);
    menu.exec(paletteView->mapToGlobal(at));
  });
  // At the smallest widths the palette reaches under the about button, which
  // stays whole on top: raised, and with its own background.
  aboutButton->setAutoFillBackground(true);
  aboutButton->raise();
}

void ConverterWindow::buildCaption() {
  captionLabel = label(this, QString::fromStdString(state().caption), vcl::clWhite, kGrey);
  captionLabel->setObjectName(QStringLiteral("Label1"));
  captionLabel->setFont(fonts::tahoma(11));
  captionLabel->resize(width(), 13);
  vcl::setAlign(captionLabel, vcl::alTop);
}

// Shown only while a font is saved.
void ConverterWindow::buildProgressPanel() {
  saveProgressPanel = panel(this, BevelPanel::bvLowered, BevelPanel::bvRaised);
  saveProgressPanel->setObjectName(QStringLiteral("display"));
  saveProgressPanel->resize(width(), 20);
  saveProgressPanel->hide();
  vcl::setAlign(saveProgressPanel, vcl::alBottom);
  savingLabel = label(saveProgressPanel, converter::kSaving, vcl::clWhite, kGrey);
  savingLabel->setObjectName(QStringLiteral("Label3"));
  savingLabel->setFont(fonts::tahoma(11));
  savingLabel->resize(130, 16);
  vcl::setAlign(savingLabel, vcl::alLeft);
  saveProgressBar = new Gauge(saveProgressPanel);
  saveProgressBar->setObjectName(QStringLiteral("progress"));
  saveProgressBar->setForeColor(vcl::clBlue);
  saveProgressBar->setColor(vcl::clBlue);
  saveProgressBar->setProgress(0);
  vcl::setAlign(saveProgressBar, vcl::alClient);
}

// The scan button, the separator colour, the width list and the colour probe.
// The width list fills what the others leave, so it comes last.
void ConverterWindow::buildRightColumn() {
  rightColumn = panel(this, BevelPanel::bvNone);
  rightColumn->setObjectName(QStringLiteral("Panel2"));
  rightColumn->resize(90, height());
  vcl::setAlign(rightColumn, vcl::alRight);
  columnGap = gap(rightColumn);
  columnGap->setObjectName(QStringLiteral("Shape2"));
  columnGap->resize(90, 1);
  vcl::setAlign(columnGap, vcl::alTop);
  widthsTitle = label(rightColumn, converter::kWidthData, vcl::clWhite, kGrey);
  widthsTitle->setObjectName(QStringLiteral("widthdata"));
  widthsTitle->resize(90, 13);
  vcl::setAlign(widthsTitle, vcl::alTop);
  buildScanButton();
  buildColourPanels();

  widthList = new QListWidget(rightColumn);
  widthList->setObjectName(QStringLiteral("ListBox1"));
  widthList->setItemDelegate(new ItemHeightDelegate(13, widthList));  // every item 13 pixels high
  widthList->setUniformItemSizes(true);
  widthList->setSelectionMode(QAbstractItemView::SingleSelection);
  vcl::setAlign(widthList, vcl::alClient);
}

void ConverterWindow::buildScanButton() {
  scanButton = new BevelButton(rightColumn);
  scanButton->setObjectName(QStringLiteral("scanbtn"));
  scanButton->resize(90, 17);
  scanButton->setCaption(converter::kScanColour);
  scanButton->setFont(fonts::arial(9));
  scanButton->setFontColor(vcl::clBlack);
  scanButton->setSpacer(2);
  scanButton->setDrawFocusrect(true);
  scanButton->setNoBottomDownBorder(true);
  scanButton->setInflateFocusRect(0);
  scanButton->setFlat(false);
  scanButton->setRoundededges(false);
  scanButton->setColor(vcl::clBtnFace);
  scanButton->setColor_light(vcl::clBtnHighlight);
  scanButton->setColor_shadow(vcl::clBtnShadow);
  scanButton->setBordercolor(vcl::clBlack);
  scanButton->OnClick = [this](QObject*) { scanClicked(); };
  scanButton->setAlign(vcl::alTop);
}

// The separator colour under the scan button, the colour under the mouse at
// the bottom.
void ConverterWindow::buildColourPanels() {
  std::tie(scanColourRow, scanColourText, scanColourSwatch) =
      colourRow(rightColumn, vcl::alTop, {"Panel3", "Panel_scancolor", "Panel_selcolor"}, tcolour(state().separator));
  std::tie(probeRow, probeText, probeSwatch) =
      colourRow(rightColumn, vcl::alBottom, {"Panel_color2", "Label_under", "Panel_clr2"}, vcl::clFuchsia);
}

void ConverterWindow::buildStripArea() {
  stripArea = new StripScrollArea(this);
  stripArea->setObjectName(QStringLiteral("ScrollBox1"));
  stripArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  stripArea->horizontalScrollBar()->setTracking(true);
  stripArea->setWidgetResizable(false);
  stripArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  stripArea->viewport()->setAutoFillBackground(true);
  stripView = new StripView;
  stripView->setObjectName(QStringLiteral("font"));
  // Any button takes the colour.
  stripView->OnMouseDown = [this](QObject*, Qt::MouseButton, vcl::TShiftState, int x, int y) { stripPressed(x, y); };
  stripView->OnMouseMove = [this](QObject*, vcl::TShiftState, int x, int y) { stripHovered(x, y); };
  stripView->OnDoubleClick = [this](int x, int) { stripDoubleClicked(x); };
  stripView->OnHint = [this](int x, int y) { return stripHint(x, y); };
  stripView->OnContextMenu = [this](QPoint at, QPoint global) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("stripMenu"));
    const QAction* edit = menu.addAction(texts::editor::kOpenFromStrip);
    // exec returns null when the menu is dismissed, which never equals the action. A click beside
    // the glyphs passes no glyph on, and openEditor then chooses one itself.
    if (menu.exec(global) == edit) openEditor(state().layout().glyphAt(at.x()));
  };
  // The scroll area takes ownership of the view, which was made without a parent.
  stripArea->setWidget(stripView);
  vcl::setAlign(stripArea, vcl::alClient);
}

// ---------------------------------------------------------------------------
// Showing the state

void ConverterWindow::showStrip() {
  // From the first load or import on, the view shows the strip's own size.
  stripView->setStrip(&state().strip);
}

void ConverterWindow::showWidths() {
  // Updates are off while the list is emptied and refilled, so the steps in between are not
  // painted.
  widthList->setUpdatesEnabled(false);
  widthList->clear();
  QStringList items;
  items.reserve(qsizetype(state().widths.size()) + 1);
  for (int w : state().widths) items.append(QString::number(w));
  // One extra item after the widths tells how many more there are that the state does not keep.
  if (state().widthsNotKept > 0) items.append(texts::converter::moreWidths(state().widthsNotKept));
  widthList->addItems(items);
  widthList->setUpdatesEnabled(true);
}

void ConverterWindow::showSeparator() { scanColourSwatch->setColor(tcolour(state().separator)); }

void ConverterWindow::showLoaded() {
  showStrip();
  showWidths();
  paletteView->setPalette256(state().paletteStrip);
  captionLabel->setText(QString::fromStdString(state().caption));
}

// Leaves the width list alone, because both import commands scan straight after a successful
// import and the scan fills it. Unlike after a load, the separator is shown again here.
void ConverterWindow::showImported() {
  showStrip();
  paletteView->setPalette256(state().paletteStrip);
  showSeparator();
}

void ConverterWindow::followReplaced(FontDocument::Replaced how) {
  switch (how) {
    case FontDocument::Replaced::ByLoad:
    case FontDocument::Replaced::BySave: return showLoaded();
    case FontDocument::Replaced::ByImport: return showImported();
    case FontDocument::Replaced::ByScan: return;  // the scan's own signal shows the widths
  }
}

void ConverterWindow::followEdit(const lk::EditArea& area) {
  // Columns that moved along are painted again, from the first new one on.
  stripView->changed(QRect(area.x, area.y, area.shift != 0 ? QWIDGETSIZE_MAX : area.width, area.height));
  // Only an edit that changed the layout can change widths; others, such as painting a pixel,
  // leave the list untouched.
  if (area.layout) followWidths();
  captionLabel->setText(QString::fromStdString(state().caption));
}

// The list's items in place, so that it keeps its scroll position.
void ConverterWindow::followWidths() {
  // The extra item about widths not kept breaks the rule of one item per width, so the whole list
  // is rebuilt then.
  if (state().widthsNotKept > 0) return showWidths();
  const int count = int(state().widths.size());
  while (widthList->count() > count) delete widthList->takeItem(widthList->count() - 1);
  // Changes only the rows that differ and appends those that are missing: widths 5, 6, 7 that
  // become 5, 8, 7 touch row 1 alone.
  for (int k = 0; k < count; ++k) {
    const QString text = QString::number(state().widths[std::size_t(k)]);
    if (k >= widthList->count())
      widthList->addItem(text);
    else if (widthList->item(k)->text() != text)
      widthList->item(k)->setText(text);
  }
}

// Returns true when the caller may go on to replace the font or close the window. Discarding
// removes nothing by itself: the edits stay in the document until the caller loads something else,
// so they are still there if the user then cancels the file dialog. It calls saveCommand and not
// saveClicked because the caller already holds the Operation. An answer other than save or discard
// stops the caller.
bool ConverterWindow::editsSettled() {
  if (!document_.hasUnsavedEdits()) return true;
  namespace editor = texts::editor;
  switch (dialogs().question(this, editor::kUnsaved, {editor::kSaveAnswer, editor::kDiscardAnswer, editor::kStayAnswer},
                             0)) {
    case 0: return saveCommand();
    case 1: return true;
    default: return false;
  }
}

GlyphEditor* ConverterWindow::editor() const { return editor_; }

void ConverterWindow::openEditor(std::optional<std::size_t> glyph) {
  const Operation operation(document_);
  if (!operation) return;
  // A state that cannot be edited is explained to the user, and no editor is made for it.
  if (const auto refusal = lk::editRefusal(state())) return message(*refusal);
  // Made on first use and then kept, so later calls bring up the same editor.
  if (!editor_) {
    editor_ = new GlyphEditor(document_, this);
  }
  const int picked = widthList->currentRow();
  // The glyph comes from the first source that has one: the argument, the row selected in the
  // width list (row k is glyph k), the glyph the editor was last on, and finally glyph 0.
  editor_->openAt(glyph ? *glyph : picked >= 0 ? std::size_t(picked) : editor_->currentGlyph().value_or(0));
}

// ---------------------------------------------------------------------------
// The operations

// A load that fails throws, to the exception reporter: only a font that came
// is remembered.
void ConverterWindow::openFile(const QString& filename) {
  document_.open(toPath(filename));
  settings::rememberRecentFont(filename);
}

void ConverterWindow::offerRecovery() {
  // Held across the whole loop, so no other command can start between two questions.
  const Operation operation(document_);
  if (!operation) return;
  for (recovery::Orphan& orphan : recovery_.takeOrphans()) {
    const QString made = orphan.made.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    const QString question =
        converter::recoveryQuestion(orphan.source.isEmpty() ? converter::kNoFile
                                                            : QDir::toNativeSeparators(orphan.source),
                                    made);
    // The answers count from 0 in the order given: restore, keep, delete. Only answer 2 removes
    // the copy; any other value leaves it, and so does a restore that the user stops at the
    // question about unsaved edits.
    switch (dialogs().question(this, question,
                               {converter::kRestoreAnswer, converter::kKeepAnswer, converter::kDeleteAnswer}, 0)) {
      case 0:
        // A font restored before is asked about as any unsaved edits are.
        if (editsSettled() && !recovery_.restore(orphan)) message(converter::kRecoveryUnreadable.toStdString());
        break;
      case 2: recovery::remove(orphan); break;
      default: break;  // kept: its lock goes with it, for the next start
    }
  }
}

void ConverterWindow::fillRecentMenu() {
  recentMenu->clear();
  for (const QString& font : settings::recentFonts()) {
    // A missing file is left out of the menu but not struck from the settings, so it is listed
    // again once it is back.
    if (!QFileInfo(font).isFile()) continue;
    // The name is captured by value, since the loop variable is gone by the time the entry is
    // chosen. The Operation is taken when the entry is chosen, not while the menu is being filled.
    connect(recentMenu->addAction(font), &QAction::triggered, this, [this, font] {
      const Operation operation(document_);
      if (operation && editsSettled()) openFile(font);
    });
  }
  // A disabled entry gives the menu something to show when there are no fonts.
  if (recentMenu->isEmpty()) recentMenu->addAction(converter::kNoRecentFonts)->setEnabled(false);
}

// Loads a font that is already in memory. It has no file name, so unlike openFile this adds
// nothing to the recent fonts.
void ConverterWindow::openBytes(std::span<const std::uint8_t> file) {
  const Operation operation(document_);
  if (!operation || !editsSettled()) return;
  document_.load(file);
}

void ConverterWindow::saveFile(const QString& filename) {
  // Remembered only when the save reports success, so a refused save does not enter the recent
  // list.
  if (document_.save(toPath(filename), *this)) settings::rememberRecentFont(filename);
}

// ---------------------------------------------------------------------------
// The event handlers

void ConverterWindow::firstShown() {
  const Operation operation(document_);
  if (!operation || commandLineLooked_) return;
  // Set before the file is opened: an open that throws is not tried again at the next showing.
  // When no Operation was to be had, the flag stays unset and a later showing tries again.
  commandLineLooked_ = true;
  // The application's own list starts with the program's name, which mid(1) drops; a list given to
  // setArguments is used whole.
  const QStringList args = argumentsSet_ ? arguments_ : QCoreApplication::arguments().mid(1);
  if (!args.isEmpty() && QFileInfo(args.first()).isFile()) openFile(args.first());
}

void ConverterWindow::openClicked() {
  const Operation operation(document_);
  // Unsaved edits are settled before the dialog appears, so the user does not choose a file only
  // to be stopped afterwards. An empty name means the dialog was cancelled.
  if (!operation || !editsSettled()) return;
  const QString name = execute(openFontDialog);
  if (!name.isEmpty()) openFile(name);
}

void ConverterWindow::saveClicked() {
  const Operation operation(document_);
  if (operation) saveCommand();
}

// Asks for a name and saves under it, and returns false when the state may not be saved or the
// user backs out. The caller must hold the Operation, because this also runs inside other commands
// through editsSettled.
bool ConverterWindow::saveCommand() {
  if (!lk::saveAllowed(state(), *this)) return false;
  const QString name = execute(saveFontDialog);
  if (name.isEmpty()) return false;
  // The extension is settled before the question about replacing, so that the question is about
  // the file that will be written: for the name "a" it asks about "a.fon".
  const QString file = fromPath(lk::forceExtension(toPath(name), ".fon"));
  if (!replaceAllowed(this, file)) return false;
  saveFile(file);
  return true;
}

void ConverterWindow::importClicked() {
  const Operation operation(document_);
  if (!operation || !editsSettled()) return;
  const QString name = execute(importDialog);
  if (!name.isEmpty()) importFile(name);
}

void ConverterWindow::importIntoPaletteClicked() {
  const Operation operation(document_);
  if (!operation || !editsSettled()) return;
  const QString name = execute(importDialog);
  // The scan empties the width list, so it runs only after an import that worked; a cancelled or
  // refused one leaves the list as it was.
  if (name.isEmpty() || !document_.importIntoPalette(toPath(name), *this)) return;
  scan();
}

// An imported strip is scanned at once, inside the import's operation.
void ConverterWindow::importFile(const QString& filename) {
  if (document_.importStripFile(toPath(filename), *this)) scan();
}

void ConverterWindow::exportClicked() {
  const Operation operation(document_);
  // Exporting does not replace the font, so unsaved edits need no question here.
  if (!operation || !lk::exportAllowed(state(), *this)) return;
  int entry = 0;
  const QString name = execute(exportDialog, &entry);
  if (name.isEmpty()) return;
  // The filter's types are the strip formats in order; the first is the default.
  const lk::StripFormat& format = lk::stripFormatOfFilterEntry(entry);
  // As in saveCommand, the final name is made before the question about replacing is asked.
  const std::string path = lk::forceExtension(toPath(name), std::string(format.extension));
  if (!replaceAllowed(this, fromPath(path))) return;
  lk::exportStrip(state(), format, path, *this);
}

void ConverterWindow::savePaletteClicked() {
  const Operation operation(document_);
  if (!operation) return;
  int entry = 0;
  const QString name =
      execute(FileDialog{FileDialog::Save, texts::kPaletteFilter, settings::FileKind::Palette}, &entry);
  if (name.isEmpty()) return;
  // A name of a palette format keeps it; any other takes the chosen type's.
  static const char* const extensions[] = {".gpl", ".pal", ".act"};
  std::string path = toPath(name);
  // After this line the path has an extension that gives a format, which the dereference below
  // relies on, so each of the extensions listed must be known to paletteFormatFor and they must
  // stand in the filter's order. "font.act" keeps its own format whatever type was chosen, while
  // "font" with entry 0 becomes "font.gpl". The clamp keeps the index within the three.
  if (!lk::paletteFormatFor(path)) path = lk::forceExtension(path, extensions[std::clamp(entry, 0, 2)]);
  if (!replaceAllowed(this, fromPath(path))) return;
  lk::savePalette(state().paletteStrip, *lk::paletteFormatFor(path), path);
}

void ConverterWindow::scanClicked() {
  const Operation operation(document_);
  if (operation) scan();
}

void ConverterWindow::scan() {
  // The list is empty while a "not found" message is up.
  widthList->clear();
  // The widths found come back through the document's scanned signal, which showWidths follows.
  document_.scan(*this);
}

void ConverterWindow::stripPressed(int x, int y) {
  const Operation operation(document_);
  const std::optional<lk::Rgb> c = state().strip.colourAt(x, y);
  // Cleared on every press, also one that picks nothing; otherwise a double-click beside the strip
  // could bring back the separator from before some earlier pick.
  beforePick_.reset();
  if (!operation || !c) return;  // no pixel there: nothing to pick
  // Taken before the separator changes, so that stripDoubleClicked can undo this pick.
  beforePick_ = Pick{state().separator, scanColourText->Caption()};
  // The swatch follows through the separatorChanged signal; only the text has to be set here.
  document_.setSeparator(*c);
  scanColourText->setCaption(QString::fromStdString(lk::rgbText(*c)));
}

// The first press of a double-click is no pick: a glyph's pixel taken as the
// separator would make the next scan find other widths.
void ConverterWindow::stripDoubleClicked(int x) {
  if (beforePick_) {
    // The Operation ends with this block, before openEditor asks for its own.
    const Operation operation(document_);
    if (operation) {
      document_.setSeparator(beforePick_->separator);
      scanColourText->setCaption(beforePick_->caption);
    }
    // Dropped once used, so the same pick is not undone twice.
    beforePick_.reset();
  }
  openEditor(state().layout().glyphAt(x));
}

// Only reads the state, so it takes no Operation and keeps working while one is held. Off the
// strip's pixels the last colour stays on show.
void ConverterWindow::stripHovered(int x, int y) {
  const std::optional<lk::Rgb> c = state().strip.colourAt(x, y);
  if (!c) return;
  probeSwatch->setColor(tcolour(*c));
  probeText->setCaption(QString::fromStdString(lk::rgbText(*c)));
}

// Gives the hint for a strip position: nothing where there is no pixel, only the colour where no
// glyph lies, then a text for a separator column, and otherwise the glyph's number with its
// character, or a note that it has none.
QString ConverterWindow::stripHint(int x, int y) const {
  const std::optional<std::uint8_t> entry = lk::entryAt(state(), {x, y});
  if (!entry) return {};
  const std::optional<std::size_t> glyph = state().layout().glyphAt(x);
  if (!glyph) return converter::colourHint(*entry);
  // glyphAt counts the separator after a glyph as the glyph's.
  if (x == state().layout().separator(*glyph)) return converter::separatorHint(int(*glyph), *entry);
  const auto c = glyphCharacter(document_.characters(), *glyph);
  return converter::glyphHint(int(*glyph), c ? characterName(*c) : converter::kNoCharacter, *entry);
}

void ConverterWindow::filesDropped(const QStringList& list) {
  const Operation operation(document_);
  // Only the first of the dropped files is used; an empty list does nothing.
  if (!operation || list.isEmpty() || !editsSettled()) return;
  // A user who drops a picture means to import it.
  if (lk::isStripFile(toPath(list.first())))
    importFile(list.first());
  else
    openFile(list.first());
}

void ConverterWindow::fontMakerClicked() {
  if (!fontMaker_) return;
  fontMaker_->show();
  // Showing a window that is already open does not bring it forward, so it is also raised and
  // activated.
  fontMaker_->raise();
  fontMaker_->activateWindow();
}

void ConverterWindow::aboutClicked() {
  if (about_) about_->exec();
}

// ---------------------------------------------------------------------------

void ConverterWindow::setArguments(const QStringList& arguments) {
  arguments_ = arguments;
  // Tells an empty list that was set from no list at all: after setting an empty one, the
  // application's own arguments are ignored.
  argumentsSet_ = true;
}

void ConverterWindow::setAbout(QDialog* about) { about_ = about; }

void ConverterWindow::setFontMaker(QWidget* fontMaker) { fontMaker_ = fontMaker; }

// Each dialog starts where a file of its kind was last chosen.
QString ConverterWindow::execute(const FileDialog& dialog, int* chosenEntry) {
  const QString folder = settings::folder(dialog.files);
  // Only the save dialog reports the chosen filter entry; with an open dialog chosenEntry keeps
  // the value the caller gave it.
  const QString name = dialog.kind == FileDialog::Open
                           ? dialogs().openFileName(this, dialog.filter, folder)
                           : dialogs().saveFileName(this, dialog.filter, QString(), chosenEntry, folder);
  // A cancelled dialog leaves the remembered folder as it was.
  if (!name.isEmpty()) settings::rememberFolder(dialog.files, name);
  return name;
}

void ConverterWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimized window is
  // restored, and do not count as a showing by the program.
  if (!event->spontaneous()) firstShown();
}

void ConverterWindow::closeEvent(QCloseEvent* event) {
  if (document_.hasUnsavedEdits()) {
    // Kept open until the question is settled, also when the save fails.
    event->ignore();
    // If no Operation is to be had, another command is still at work and the window stays open, as
    // the event is already ignored. The same holds when the question is not settled.
    const Operation operation(document_);
    if (!operation || !editsSettled()) return;
    event->accept();
  }
  QWidget::closeEvent(event);
  // Sent only for a close that goes through, so whoever listens does not react to one the user
  // called off.
  if (event->isAccepted()) emit closed();
}

void ConverterWindow::message(const std::string& text) { dialogs().message(this, QString::fromStdString(text)); }

// Shows the progress panel and sets the gauge's range to the count; saveProgress then moves the
// gauge and saveFinished hides the panel again.
void ConverterWindow::saveStarted(int count) {
  saveProgressPanel->show();
  savingLabel->setText(converter::kSaving);
  saveProgressBar->setMaxValue(count);
  // Paint events normally wait for the event loop, so the panel is painted here and now, before
  // the save goes on.
  vcl::repaintPending();
}

void ConverterWindow::saveProgress(int k) { saveProgressBar->setProgress(k); }

void ConverterWindow::saveFinished() { saveProgressPanel->hide(); }
