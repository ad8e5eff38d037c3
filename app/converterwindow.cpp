#include "app/converterwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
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

#include "app/characters.h"
#include "app/converterwindowtexts.h"
#include "app/glypheditor.h"
#include "app/glypheditortexts.h"
#include "app/panels.h"
#include "app/pictures.h"
#include "app/stripview.h"
#include "controls/alignedtoolbutton.h"
#include "controls/bevelbutton.h"
#include "controls/filedropreceiver.h"
#include "controls/exceptionreporter.h"
#include "controls/dialogs.h"
#include "controls/fonts.h"
#include "controls/texts.h"
#include "core/edit.h"
#include "core/files.h"
#include "core/palettefile.h"

namespace {

namespace converter = texts::converter;

using vcl::kFrameHeight;
using vcl::kFrameWidth;
// The outer size; the client area is this less the frame.
constexpr int kOuterWidth = 652, kOuterHeight = 238, kOuterMinWidth = 570;

const vcl::TColor kGrey = vcl::rgb(128, 128, 128);

std::string toPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

vcl::TColor tcolour(lk::Rgb c) { return vcl::rgb(c.r, c.g, c.b); }

// A label of one line, centred, in one colour on another.
QLabel* label(QWidget* parent, const QString& text, vcl::TColor fore, vcl::TColor back) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignCenter);
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, vcl::toQColor(back));
  p.setColor(QPalette::WindowText, vcl::toQColor(fore));
  l->setPalette(p);
  return l;
}

TPanel* panel(QWidget* parent, TPanel::TBevelCut outer, TPanel::TBevelCut inner = TPanel::bvNone) {
  auto* p = new TPanel(parent);
  p->setBevelOuter(outer);
  p->setBevelInner(inner);
  return p;
}

TShape* gap(QWidget* parent) {
  auto* s = new TShape(parent);
  s->setBrushColor(vcl::clBtnFace);
  s->setPenColor(vcl::clBtnFace);
  return s;
}

// Every item of the width list is 13 pixels high.
class ItemHeight : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(13);
    return s;
  }
};

}  // namespace

ConverterWindow::ConverterWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      OpenDialog1{TFileDialog::Open, texts::kFonFilter},
      SaveDialog2{TFileDialog::Save, texts::kFonFilter},
      OpenDialog2{TFileDialog::Open, texts::kStripFilter},
      SaveDialog1{TFileDialog::Save, texts::kStripFilter} {
  // First, so that every error from here on reaches the reporter.
  QVR_friendlyexception1 = new ExceptionReporter(this);
  QVR_friendlyexception1->setIgnoreExceptions(false);
  QVR_friendlyexception1->setTerminateButton(true);
  build();
  QVR_dragdrop1 = new FileDropReceiver(this);
  QVR_dragdrop1->onfilesdropped = [this](int numitems, const QStringList& list) {
    QVR_dragdrop1filesdropped(numitems, list);
  };
  QVR_dragdrop1->setactive(true);
  auto* edit = new QShortcut(QKeySequence(QStringLiteral("Ctrl+E")), this);
  connect(edit, &QShortcut::activated, this, [this] { openEditor(); });
  connect(&document_, &FontDocument::edited, this, &ConverterWindow::followEdit);
  connect(&document_, &FontDocument::replaced, this, &ConverterWindow::followReplaced);
  connect(&document_, &FontDocument::scanned, this, &ConverterWindow::showWidths);
  connect(&document_, &FontDocument::separatorChanged, this, &ConverterWindow::showSeparator);
  // The editor's save runs the save button's road.
  connect(&document_, &FontDocument::saveRequested, this, [this] { btn_saveClick(this); });
}

// The editor shows the document: it goes first.
ConverterWindow::~ConverterWindow() { delete editor_; }

void ConverterWindow::build() {
  buildWindow();
  buildToolbar();
  buildCaption();
  buildProgressPanel();
  buildRightColumn();
  buildStripArea();
  fontpal->setPalette256(state().paletteStrip);
  for (TPanel* p : findChildren<TPanel*>()) p->fitLayout();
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
  Panel1 = panel(this, TPanel::bvLowered);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setBorderWidth(1);
  Panel1->resize(width(), 29);
  vcl::setAlign(Panel1, vcl::alTop);

  auto button = [this](const char* name, int w, const QString& caption, const QString& hint,
                       const QImage& glyph, void (ConverterWindow::*handler)(QObject*)) {
    auto* b = new AlignedToolButton(Panel1);
    b->setObjectName(QLatin1String(name));
    b->setCaption(caption);
    if (!hint.isEmpty()) {
      b->setHint(hint);
      b->setShowHint(true);
    }
    b->setFlat(true);
    b->setGlyph(glyph);
    b->resize(w, 25);
    b->OnClick = [this, handler](QObject* sender) { (this->*handler)(sender); };
    return b;
  };
  btn_open = button("btn_open", 58, converter::kOpen, converter::kOpenHint,
                    pictures::openGlyph(), &ConverterWindow::btn_openClick);
  btn_save = button("btn_save", 58, converter::kSave, converter::kSaveHint,
                    pictures::saveGlyph(), &ConverterWindow::btn_saveClick);
  Shape1 = gap(Panel1);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->resize(3, 25);
  btn_import = button("btn_import", 58, converter::kImport, converter::kImportHint,
                      pictures::importGlyph(), &ConverterWindow::btn_importClick);
  // The import into the font's palette: on the import button's context menu
  // and its own shortcut; the button's look and click stay as they are.
  act_importIntoPalette = new QAction(converter::kImportIntoPalette, this);
  act_importIntoPalette->setObjectName(QStringLiteral("act_importIntoPalette"));
  act_importIntoPalette->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
  connect(act_importIntoPalette, &QAction::triggered, this, [this] { importIntoPaletteClick(nullptr); });
  addAction(act_importIntoPalette);
  btn_import->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(btn_import, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(act_importIntoPalette);
    menu.exec(btn_import->mapToGlobal(at));
  });
  btn_export = button("btn_export", 58, converter::kExport, converter::kExportHint,
                      pictures::exportGlyph(), &ConverterWindow::btn_exportClick);
  Shape3 = gap(Panel1);
  Shape3->setObjectName(QStringLiteral("Shape3"));
  Shape3->resize(3, 25);
  btn_fontmaker = button("btn_fontmaker", 80, converter::kFontMaker, converter::kFontMakerHint,
                         pictures::fontmakerGlyph(), &ConverterWindow::btn_fontmakerClick);
  btn_about = button("btn_about", 58, converter::kAbout, QString(), pictures::aboutGlyph(),
                     &ConverterWindow::btn_aboutClick);
  for (QWidget* w : {static_cast<QWidget*>(btn_open), static_cast<QWidget*>(btn_save),
                     static_cast<QWidget*>(Shape1), static_cast<QWidget*>(btn_import),
                     static_cast<QWidget*>(btn_export), static_cast<QWidget*>(Shape3),
                     static_cast<QWidget*>(btn_fontmaker)})
    vcl::setAlign(w, vcl::alLeft);
  vcl::setAlign(btn_about, vcl::alRight);

  Label2 = new QLabel(converter::kPalette, Panel1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->move(323, 2);
  Label2->adjustSize();
  fontpal = new TPaletteImage(Panel1);
  fontpal->setObjectName(QStringLiteral("fontpal"));
  fontpal->setGeometry(323, 18, 256, 8);
  // Its colours as a palette file for paint programs, from its context menu.
  act_savePalette = new QAction(converter::kSavePalette, this);
  act_savePalette->setObjectName(QStringLiteral("act_savePalette"));
  connect(act_savePalette, &QAction::triggered, this, [this] { savePaletteClick(nullptr); });
  fontpal->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(fontpal, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(act_savePalette);
    menu.exec(fontpal->mapToGlobal(at));
  });
  // At the smallest widths the palette reaches under the about button, which
  // stays whole on top: raised, and with its own background.
  btn_about->setAutoFillBackground(true);
  btn_about->raise();
}

void ConverterWindow::buildCaption() {
  Label1 = label(this, QString::fromStdString(state().caption), vcl::clWhite, kGrey);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(fonts::tahoma(11));
  Label1->resize(width(), 13);
  vcl::setAlign(Label1, vcl::alTop);
}

// Shown only while a font is saved.
void ConverterWindow::buildProgressPanel() {
  display = panel(this, TPanel::bvLowered, TPanel::bvRaised);
  display->setObjectName(QStringLiteral("display"));
  display->resize(width(), 20);
  display->hide();
  vcl::setAlign(display, vcl::alBottom);
  Label3 = label(display, converter::kSaving, vcl::clWhite, kGrey);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setFont(fonts::tahoma(11));
  Label3->resize(130, 16);
  vcl::setAlign(Label3, vcl::alLeft);
  progress = new TGauge(display);
  progress->setObjectName(QStringLiteral("progress"));
  progress->setForeColor(vcl::clBlue);
  progress->setColor(vcl::clBlue);
  progress->setProgress(0);
  vcl::setAlign(progress, vcl::alClient);
}

// The scan button, the separator colour, the width list and the colour probe.
// The width list fills what the others leave, so it comes last.
void ConverterWindow::buildRightColumn() {
  Panel2 = panel(this, TPanel::bvNone);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->resize(90, height());
  vcl::setAlign(Panel2, vcl::alRight);
  Shape2 = gap(Panel2);
  Shape2->setObjectName(QStringLiteral("Shape2"));
  Shape2->resize(90, 1);
  vcl::setAlign(Shape2, vcl::alTop);
  widthdata = label(Panel2, converter::kWidthData, vcl::clWhite, kGrey);
  widthdata->setObjectName(QStringLiteral("widthdata"));
  widthdata->resize(90, 13);
  vcl::setAlign(widthdata, vcl::alTop);
  buildScanButton();
  buildColourPanels();

  ListBox1 = new QListWidget(Panel2);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setItemDelegate(new ItemHeight(ListBox1));
  ListBox1->setUniformItemSizes(true);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  vcl::setAlign(ListBox1, vcl::alClient);
}

void ConverterWindow::buildScanButton() {
  scanbtn = new BevelButton(Panel2);
  scanbtn->setObjectName(QStringLiteral("scanbtn"));
  scanbtn->resize(90, 17);
  scanbtn->setCaption(converter::kScanColour);
  scanbtn->setFont(fonts::arial(9));
  scanbtn->setFontColor(vcl::clBlack);
  scanbtn->setSpacer(2);
  scanbtn->setDrawFocusrect(true);
  scanbtn->setNoBottomDownBorder(true);
  scanbtn->setInflateFocusRect(0);
  scanbtn->setFlat(false);
  scanbtn->setRoundededges(false);
  scanbtn->setColor(vcl::clBtnFace);
  scanbtn->setColor_light(vcl::clBtnHighlight);
  scanbtn->setColor_shadow(vcl::clBtnShadow);
  scanbtn->setBordercolor(vcl::clBlack);
  scanbtn->OnClick = [this](QObject* sender) { scanbtnClick(sender); };
  scanbtn->setAlign(vcl::alTop);
}

// The separator colour under the scan button, the colour under the mouse at
// the bottom.
void ConverterWindow::buildColourPanels() {
  Panel3 = panel(Panel2, TPanel::bvNone);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->resize(90, 13);
  vcl::setAlign(Panel3, vcl::alTop);
  Panel_scancolor = panel(Panel3, TPanel::bvLowered);
  Panel_scancolor->setObjectName(QStringLiteral("Panel_scancolor"));
  Panel_scancolor->setCaption(converter::kStartColour);
  Panel_scancolor->setFont(fonts::tahoma(9));
  Panel_scancolor->resize(70, 13);
  vcl::setAlign(Panel_scancolor, vcl::alLeft);
  Panel_selcolor = panel(Panel3, TPanel::bvLowered);
  Panel_selcolor->setObjectName(QStringLiteral("Panel_selcolor"));
  Panel_selcolor->setColor(tcolour(state().separator));
  vcl::setAlign(Panel_selcolor, vcl::alClient);

  Panel_color2 = panel(Panel2, TPanel::bvNone);
  Panel_color2->setObjectName(QStringLiteral("Panel_color2"));
  Panel_color2->resize(90, 13);
  vcl::setAlign(Panel_color2, vcl::alBottom);
  Label_under = panel(Panel_color2, TPanel::bvLowered);
  Label_under->setObjectName(QStringLiteral("Label_under"));
  Label_under->setCaption(converter::kStartColour);
  Label_under->setFont(fonts::tahoma(9));
  Label_under->resize(70, 13);
  vcl::setAlign(Label_under, vcl::alLeft);
  Panel_clr2 = panel(Panel_color2, TPanel::bvLowered);
  Panel_clr2->setObjectName(QStringLiteral("Panel_clr2"));
  Panel_clr2->setColor(vcl::clFuchsia);
  vcl::setAlign(Panel_clr2, vcl::alClient);
}

void ConverterWindow::buildStripArea() {
  ScrollBox1 = new StripScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ScrollBox1->horizontalScrollBar()->setTracking(true);
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrollBox1->viewport()->setAutoFillBackground(true);
  font = new StripView;
  font->setObjectName(QStringLiteral("font"));
  font->OnMouseDown = [this](QObject* s, Qt::MouseButton b, vcl::TShiftState sh, int x, int y) {
    fontMouseDown(s, b, sh, x, y);
  };
  font->OnMouseMove = [this](QObject* s, vcl::TShiftState sh, int x, int y) { fontMouseMove(s, sh, x, y); };
  font->OnDoubleClick = [this](int x, int) { openEditor(lk::glyphAt(state(), x)); };
  font->OnHint = [this](int x, int y) { return stripHint(x, y); };
  font->OnContextMenu = [this](QPoint at, QPoint global) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("stripMenu"));
    const QAction* edit = menu.addAction(texts::editor::kOpenFromStrip);
    if (menu.exec(global) == edit) openEditor(lk::glyphAt(state(), at.x()));
  };
  ScrollBox1->setWidget(font);
  vcl::setAlign(ScrollBox1, vcl::alClient);
}

// ---------------------------------------------------------------------------
// Showing the state

void ConverterWindow::showStrip() {
  // From the first load or import on, the view shows the strip's own size.
  font->setStrip(&state().strip);
}

void ConverterWindow::showWidths() {
  ListBox1->setUpdatesEnabled(false);
  ListBox1->clear();
  QStringList items;
  items.reserve(qsizetype(state().widths.size()) + 1);
  for (int w : state().widths) items.append(QString::number(w));
  if (state().widthsNotKept > 0) items.append(texts::converter::moreWidths(state().widthsNotKept));
  ListBox1->addItems(items);
  ListBox1->setUpdatesEnabled(true);
}

void ConverterWindow::showSeparator() { Panel_selcolor->setColor(tcolour(state().separator)); }

void ConverterWindow::showLoaded() {
  showStrip();
  showWidths();
  fontpal->setPalette256(state().paletteStrip);
  Label1->setText(QString::fromStdString(state().caption));
}

void ConverterWindow::showImported() {
  showStrip();
  fontpal->setPalette256(state().paletteStrip);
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
  font->changed(QRect(area.x, area.y, area.shift != 0 ? QWIDGETSIZE_MAX : area.width, area.height));
  if (area.layout) followWidths();
  Label1->setText(QString::fromStdString(state().caption));
}

// The list's items in place, so that it keeps its scroll position.
void ConverterWindow::followWidths() {
  if (state().widthsNotKept > 0) return showWidths();
  const int count = int(state().widths.size());
  while (ListBox1->count() > count) delete ListBox1->takeItem(ListBox1->count() - 1);
  for (int k = 0; k < count; ++k) {
    const QString text = QString::number(state().widths[std::size_t(k)]);
    if (k >= ListBox1->count())
      ListBox1->addItem(text);
    else if (ListBox1->item(k)->text() != text)
      ListBox1->item(k)->setText(text);
  }
}

bool ConverterWindow::editsSettled() {
  if (!document_.hasUnsavedEdits()) return true;
  namespace editor = texts::editor;
  switch (dialogs().question(this, editor::kUnsaved, {editor::kSaveAnswer, editor::kDiscardAnswer, editor::kStayAnswer})) {
    case 0: return saveCommand();
    case 1: return true;
    default: return false;
  }
}

GlyphEditor* ConverterWindow::editor() const { return editor_; }

void ConverterWindow::openEditor(std::optional<std::size_t> glyph) {
  const Operation operation(document_);
  if (!operation) return;
  if (const auto refusal = lk::editRefusal(state())) return message(*refusal);
  if (!editor_) {
    editor_ = new GlyphEditor(document_, this);
  }
  const int picked = ListBox1->currentRow();
  editor_->openAt(glyph ? *glyph : picked >= 0 ? std::size_t(picked) : editor_->currentGlyph().value_or(0));
}

// ---------------------------------------------------------------------------
// The operations

void ConverterWindow::openfon(const QString& filename) { document_.open(toPath(filename)); }

void ConverterWindow::openBytes(std::span<const std::uint8_t> file) {
  const Operation operation(document_);
  if (!operation || !editsSettled()) return;
  document_.load(file);
}

void ConverterWindow::savefon(const QString& filename) { document_.save(toPath(filename), *this); }

// ---------------------------------------------------------------------------
// The event handlers

void ConverterWindow::FormShow(QObject*) {
  const Operation operation(document_);
  if (!operation || commandLineLooked_) return;
  commandLineLooked_ = true;
  const QStringList args = argumentsSet_ ? arguments_ : QCoreApplication::arguments().mid(1);
  if (!args.isEmpty() && QFileInfo(args.first()).isFile()) openfon(args.first());
}

void ConverterWindow::btn_openClick(QObject*) {
  const Operation operation(document_);
  if (!operation || !editsSettled()) return;
  const QString name = execute(OpenDialog1);
  if (!name.isEmpty()) openfon(name);
}

void ConverterWindow::btn_saveClick(QObject*) {
  const Operation operation(document_);
  if (operation) saveCommand();
}

bool ConverterWindow::saveCommand() {
  if (!lk::saveAllowed(state(), *this)) return false;
  const QString name = execute(SaveDialog2);
  if (name.isEmpty()) return false;
  savefon(QFile::decodeName(QByteArray::fromStdString(lk::forceExtension(toPath(name), ".fon"))));
  return true;
}

void ConverterWindow::btn_importClick(QObject*) {
  const Operation operation(document_);
  if (!operation || !editsSettled()) return;
  const QString name = execute(OpenDialog2);
  if (!name.isEmpty()) importFile(name);
}

void ConverterWindow::importIntoPaletteClick(QObject*) {
  const Operation operation(document_);
  if (!operation || !editsSettled()) return;
  const QString name = execute(OpenDialog2);
  if (name.isEmpty() || !document_.importIntoPalette(toPath(name), *this)) return;
  scan();
}

// An imported strip is scanned at once, inside the import's operation.
void ConverterWindow::importFile(const QString& filename) {
  if (document_.importBitmap(toPath(filename), *this)) scan();
}

void ConverterWindow::btn_exportClick(QObject*) {
  const Operation operation(document_);
  if (!operation || !lk::exportAllowed(state(), *this)) return;
  int entry = 0;
  const QString name = dialogs().saveFileName(this, SaveDialog1.Filter, QString(), &entry);
  if (name.isEmpty()) return;
  // The second type writes a palette PNG; the first, the default, a BMP.
  if (entry == 1)
    lk::exportPng(state(), lk::forceExtension(toPath(name), ".png"), *this);
  else
    lk::exportBitmap(state(), lk::forceExtension(toPath(name), ".bmp"), *this);
}

void ConverterWindow::savePaletteClick(QObject*) {
  const Operation operation(document_);
  if (!operation) return;
  int entry = 0;
  const QString name = dialogs().saveFileName(this, texts::kPaletteFilter, QString(), &entry);
  if (name.isEmpty()) return;
  // A name of a palette format keeps it; any other takes the chosen type's.
  static const char* const extensions[] = {".gpl", ".pal", ".act"};
  std::string path = toPath(name);
  if (!lk::paletteFormatFor(path)) path = lk::forceExtension(path, extensions[std::clamp(entry, 0, 2)]);
  lk::savePalette(state().paletteStrip, *lk::paletteFormatFor(path), path);
}

void ConverterWindow::scanbtnClick(QObject*) {
  const Operation operation(document_);
  if (operation) scan();
}

void ConverterWindow::scan() {
  // The list is empty while a "not found" message is up.
  ListBox1->clear();
  document_.scan(*this);
}

void ConverterWindow::fontMouseDown(QObject*, Qt::MouseButton, vcl::TShiftState, int X, int Y) {
  const Operation operation(document_);
  const std::optional<lk::Rgb> c = state().strip.colourAt(X, Y);
  if (!operation || !c) return;  // no pixel there: nothing to pick
  document_.setSeparator(*c);
  Panel_scancolor->setCaption(QString::fromStdString(lk::rgbText(*c)));
}

void ConverterWindow::fontMouseMove(QObject*, vcl::TShiftState, int X, int Y) {
  const std::optional<lk::Rgb> c = state().strip.colourAt(X, Y);
  if (!c) return;
  Panel_clr2->setColor(tcolour(*c));
  Label_under->setCaption(QString::fromStdString(lk::rgbText(*c)));
}

QString ConverterWindow::stripHint(int x, int y) const {
  const std::optional<std::uint8_t> entry = lk::entryAt(state(), {x, y});
  if (!entry) return {};
  const std::optional<std::size_t> glyph = lk::glyphAt(state(), x);
  if (!glyph) return converter::colourHint(*entry);
  // glyphAt counts the separator after a glyph as the glyph's.
  if (x == lk::glyphStarts(state())[*glyph + 1] - 1) return converter::separatorHint(int(*glyph), *entry);
  const auto c = glyphCharacter(lk::CodePage::get(codePage()), *glyph);
  return converter::glyphHint(int(*glyph), c ? characterName(*c) : converter::kNoCharacter, *entry);
}

void ConverterWindow::QVR_dragdrop1filesdropped(int, const QStringList& list) {
  const Operation operation(document_);
  if (!operation || list.isEmpty() || !editsSettled()) return;
  // A user who drops a picture means to import it.
  if (lk::isBitmapFile(toPath(list.first())))
    importFile(list.first());
  else
    openfon(list.first());
}

void ConverterWindow::btn_fontmakerClick(QObject*) {
  if (!fontMaker_) return;
  fontMaker_->show();
  fontMaker_->raise();
  fontMaker_->activateWindow();
}

void ConverterWindow::btn_aboutClick(QObject*) {
  if (about_) about_->exec();
}

// ---------------------------------------------------------------------------

void ConverterWindow::setArguments(const QStringList& arguments) {
  arguments_ = arguments;
  argumentsSet_ = true;
}

void ConverterWindow::setAbout(QDialog* about) { about_ = about; }

void ConverterWindow::setFontMaker(QWidget* fontMaker) { fontMaker_ = fontMaker; }

QString ConverterWindow::execute(const TFileDialog& dialog) {
  return dialog.kind == TFileDialog::Open ? dialogs().openFileName(this, dialog.Filter)
                                          : dialogs().saveFileName(this, dialog.Filter, QString(), nullptr);
}

void ConverterWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) FormShow(this);
}

void ConverterWindow::closeEvent(QCloseEvent* event) {
  if (document_.hasUnsavedEdits()) {
    // Kept open until the question is settled, also when the save fails.
    event->ignore();
    const Operation operation(document_);
    if (!operation || !editsSettled()) return;
    event->accept();
  }
  QWidget::closeEvent(event);
  if (event->isAccepted()) emit closed();
}

void ConverterWindow::message(const std::string& text) { dialogs().message(this, QString::fromStdString(text)); }

void ConverterWindow::saveStarted(int count) {
  display->show();
  Label3->setText(converter::kSaving);
  progress->setMaxValue(count);
  vcl::repaintPending();
}

void ConverterWindow::saveProgress(int k) { progress->setProgress(k); }

void ConverterWindow::saveFinished() { display->hide(); }
