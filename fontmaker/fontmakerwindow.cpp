#include "fontmaker/fontmakerwindow.h"

#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>

#include "controls/bevelbutton.h"
#include "controls/dialogs.h"
#include "controls/numberedit.h"
#include "controls/pixelart.h"
#include "controls/pushcheckbox.h"
#include "controls/vcl.h"
#include "core/codepage.h"
#include "core/conversion.h"
#include "core/files.h"
#include "core/numbertext.h"
#include "core/ui.h"
#include "fontmaker/fontmakerwindowtexts.h"
#include "fontmaker/fonts.h"
#include "fontmaker/reduce.h"

namespace {

namespace maker = lk::maker;

constexpr fonts::Fallback kNoFallback = fonts::Fallback::Default;

void setupButton(BevelButton* b, const QString& caption, const QImage& glyph) {
  b->setCaption(caption);
  b->setGlyph(glyph);
  b->setInflateFocusRect(0);
  b->setNoBottomDownBorder(true);
  b->setSpacer(2);
  b->setDrawFocusrect(false);
  b->setDown(false);
  b->setCheckbox(false);
  b->setColor(vcl::clBtnFace);
  b->setColor_light(BevelButton::kDefaultColor_light);
  b->setColor_shadow(BevelButton::kDefaultColor_shadow);
  b->setBordercolor(vcl::clBlack);
  b->setEnabled(true);
  b->setRoundededges(false);
  b->setFlat(false);
  b->setFont(fonts::tahoma(11, false, kNoFallback));
  b->setFontColor(vcl::clBlack);
  b->setShowHint(true);
  b->setTabStop(true);
}

void setupStyleBox(PushCheckBox* box, const QString& caption, const QFont& font) {
  box->setText(caption);
  box->setFont(font);
  box->setwordwrap(true);
  box->setbutton(true);
  box->setFlat(true);
}

// A colour's swatch: a small framed square of it.
void paintSwatch(QLabel* swatch, lk::Rgb colour) {
  QPalette pal = swatch->palette();
  pal.setColor(QPalette::Window, QColor(colour.r, colour.g, colour.b));
  swatch->setPalette(pal);
}

// A control of the second panel, named and placed.
template <class Control>
Control* placed(QWidget* parent, const char* name, QRect geometry) {
  auto* c = new Control(parent);
  c->setObjectName(QLatin1String(name));
  c->setGeometry(geometry);
  return c;
}

QLabel* swatch(QWidget* parent, const char* name, QRect geometry) {
  auto* s = placed<QLabel>(parent, name, geometry);
  s->setFrameStyle(QFrame::Box | QFrame::Plain);
  s->setAutoFillBackground(true);
  return s;
}

QLabel* caption(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  auto* l = placed<QLabel>(parent, name, geometry);
  l->setText(text);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

NumberEdit* textBox(QWidget* parent, const char* name, const QString& text, const QString& hint, QRect geometry) {
  auto* e = placed<NumberEdit>(parent, name, geometry);
  e->setText(text);
  e->setnumbersonly(false);
  e->setflat(false);
  e->setToolTip(hint);
  return e;
}

PushCheckBox* toggle(QWidget* parent, const char* name, const QString& text, const QString& hint, QRect geometry) {
  auto* box = placed<PushCheckBox>(parent, name, geometry);
  setupStyleBox(box, text, fonts::tahoma(11, false, kNoFallback));
  box->setToolTip(hint);
  return box;
}

// The core's messages of "to converter" as the window's message boxes.
class DialogUi : public lk::Ui {
 public:
  explicit DialogUi(QWidget* parent) : parent_(parent) {}
  void message(const std::string& text) override { dialogs().message(parent_, QString::fromStdString(text)); }

 private:
  QWidget* parent_;
};

}  // namespace

bool StripSaveDialog::choose(QWidget* parent) {
  // As the last time: the name chosen then.
  const QString name = dialogs().saveFileName(parent, filter, fileName, nullptr, QString());
  if (name.isEmpty()) return false;
  fileName = name;
  return true;
}

FontMakerWindow::FontMakerWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  fonts::useTahoma();
  buildWindow();
  buildStripArea();
  buildPanel();
  buildStylePanel();
  connectHandlers();
  applyPreview();
}

FontMakerWindow::~FontMakerWindow() = default;

void FontMakerWindow::buildWindow() {
  setObjectName(QStringLiteral("wnd_fontmaker"));
  setWindowTitle(texts::fontmaker::kCaption);
  // A second window: closing it only hides it, and it never keeps the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
  move(251, 260);
  // The strip's view keeps its height below the second panel.
  resize(555, 192);
  setFont(fonts::tahoma(11, false, kNoFallback));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, vcl::toQColor(vcl::clBtnFace));
  pal.setColor(QPalette::WindowText, vcl::toQColor(vcl::clWindowText));
  setPalette(pal);
  setAutoFillBackground(true);
}

void FontMakerWindow::buildStripArea() {
  ScrollBox1 = new StripScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setGeometry(0, 73, 555, 119);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ScrollBox1->horizontalScrollBar()->setTracking(true);
  ScrollBox1->setFocusPolicy(Qt::NoFocus);
  ScrollBox1->setWidgetResizable(false);
  stripHolder_ = new QWidget;
  font = new QLabel(stripHolder_);
  font->setObjectName(QStringLiteral("font"));
  font->setGeometry(-1, 0, 180, 61);
  stripHolder_->resize(179, 61);
  ScrollBox1->setWidget(stripHolder_);
  // The strip is kept as high as the view, so one taller is cut off at the bottom.
  ScrollBox1->setKeepContentHeight(true);
}

void FontMakerWindow::buildPanel() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(1);
  Panel1->setGeometry(0, 0, 555, 25);

  box_font = new QComboBox(Panel1);
  box_font->setObjectName(QStringLiteral("box_font"));
  box_font->setEditable(false);
  box_font->setItemDelegate(new ItemHeightDelegate(13, box_font));
  box_font->setGeometry(3, 2, 145, 21);

  Label_fontprev = new QLabel(texts::fontmaker::kNoFont, Panel1);
  Label_fontprev->setObjectName(QStringLiteral("Label_fontprev"));
  Label_fontprev->setAlignment(Qt::AlignCenter);
  Label_fontprev->setGeometry(239, 2, 71, 21);

  edit_fontsize = new NumberEdit(Panel1);
  edit_fontsize->setObjectName(QStringLiteral("edit_fontsize"));
  edit_fontsize->setGeometry(152, 2, 36, 21);
  edit_fontsize->setText(texts::fontmaker::kStartSize);
  edit_fontsize->setnumbersonly(true);
  edit_fontsize->setflat(false);

  btn_create = new BevelButton(Panel1);
  btn_create->setObjectName(QStringLiteral("btn_create"));
  btn_create->setGeometry(321, 2, 83, 21);
  setupButton(btn_create, texts::fontmaker::kMakeFont, createGlyph());

  btn_save = new BevelButton(Panel1);
  btn_save->setObjectName(QStringLiteral("btn_save"));
  btn_save->setGeometry(406, 2, 83, 21);
  setupButton(btn_save, texts::fontmaker::kSave, saveGlyph());

  box_bold = new PushCheckBox(Panel1);
  box_bold->setObjectName(QStringLiteral("box_bold"));
  box_bold->setGeometry(195, 2, 21, 21);
  setupStyleBox(box_bold, texts::fontmaker::kBold, fonts::tahoma(11, true, kNoFallback));

  box_underline = new PushCheckBox(Panel1);
  box_underline->setObjectName(QStringLiteral("box_underline"));
  box_underline->setGeometry(217, 2, 21, 21);
  QFont underlined = fonts::tahoma(11, false, kNoFallback);
  underlined.setUnderline(true);
  setupStyleBox(box_underline, texts::fontmaker::kUnderline, underlined);

  vcl::setAlign(Panel1, vcl::alTop);
  vcl::setAlign(ScrollBox1, vcl::alClient);

  setTabOrder(box_font, edit_fontsize);
  setTabOrder(edit_fontsize, btn_create);
  setTabOrder(btn_create, btn_save);
  setTabOrder(btn_save, box_bold);
  setTabOrder(box_bold, box_underline);
}

void FontMakerWindow::buildStylePanel() {
  namespace t = texts::fontmaker;
  Panel2 = new QFrame(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel2->setLineWidth(1);
  Panel2->setGeometry(0, 25, 555, 48);

  // First row: edges, ink, paper, gradient and the hand-over.
  box_smooth = toggle(Panel2, "box_smooth", t::kSmooth, t::kSmoothHint, {3, 2, 50, 21});
  box_smooth->setChecked(true);
  Label_ink = caption(Panel2, "Label_ink", t::kInk, {55, 2, 20, 21});
  edit_ink = textBox(Panel2, "edit_ink", t::kStartInk, t::kColourHint, {77, 2, 68, 21});
  Shape_ink = swatch(Panel2, "Shape_ink", {147, 4, 17, 17});
  Label_paper = caption(Panel2, "Label_paper", t::kPaper, {166, 2, 32, 21});
  edit_paper = textBox(Panel2, "edit_paper", t::kStartPaper, t::kColourHint, {200, 2, 68, 21});
  Shape_paper = swatch(Panel2, "Shape_paper", {270, 4, 17, 17});
  box_gradient = toggle(Panel2, "box_gradient", t::kGradient, t::kGradientHint, {293, 2, 62, 21});
  edit_gradient = textBox(Panel2, "edit_gradient", t::kStartGradient, t::kColourHint, {357, 2, 68, 21});
  Shape_gradient = swatch(Panel2, "Shape_gradient", {427, 4, 17, 17});
  btn_toconverter = placed<BevelButton>(Panel2, "btn_toconverter", {466, 2, 83, 21});
  setupButton(btn_toconverter, t::kToConverter, toConverterGlyph());
  btn_toconverter->setToolTip(t::kToConverterHint);

  // Second row: outline and shadow.
  box_outline = toggle(Panel2, "box_outline", t::kOutline, t::kOutlineHint, {3, 25, 50, 21});
  edit_outline = textBox(Panel2, "edit_outline", t::kStartOutline, t::kColourHint, {77, 25, 68, 21});
  Shape_outline = swatch(Panel2, "Shape_outline", {147, 27, 17, 17});
  box_outlinewidth = placed<QComboBox>(Panel2, "box_outlinewidth", {166, 25, 50, 21});
  box_outlinewidth->addItems(t::kOutlineWidths);
  box_shadow = toggle(Panel2, "box_shadow", t::kShadow, t::kShadowHint, {222, 25, 50, 21});
  edit_shadow = textBox(Panel2, "edit_shadow", t::kStartShadow, t::kColourHint, {274, 25, 68, 21});
  Shape_shadow = swatch(Panel2, "Shape_shadow", {344, 27, 17, 17});
  Label_shadowat = caption(Panel2, "Label_shadowat", t::kShadowAt, {363, 25, 14, 21});
  edit_shadowoffset =
      textBox(Panel2, "edit_shadowoffset", t::kStartShadowOffset, t::kShadowOffsetHint, {379, 25, 40, 21});
  // Which characters the codes stand for: 1250 unless chosen.
  box_codepage = placed<QComboBox>(Panel2, "box_codepage", {425, 25, 124, 21});
  for (const lk::CodePageName& c : lk::codePages())
    box_codepage->addItem(QString::fromStdString(lk::codePageLabel(c.number)), c.number);
  box_codepage->setCurrentIndex(box_codepage->findData(lk::kDefaultCodePage));
  box_codepage->setToolTip(t::kCodePageHint);

  vcl::setAlign(Panel2, vcl::alTop);

  QWidget* order[] = {box_underline, box_smooth,      edit_ink,          edit_paper,   box_gradient,
                      edit_gradient, btn_toconverter, box_outline,       edit_outline, box_outlinewidth,
                      box_shadow,    edit_shadow,     edit_shadowoffset, box_codepage};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void FontMakerWindow::connectColour(NumberEdit* edit, QLabel* swatch, lk::Rgb& colour) {
  auto read = [edit, swatch, &colour] {
    if (const std::optional<lk::Rgb> c = lk::parseRgbText(edit->text().toStdString())) colour = *c;
    paintSwatch(swatch, colour);
  };
  read();
  connect(edit, &QLineEdit::textChanged, this, read);
}

void FontMakerWindow::connectHandlers() {
  // activated, not currentIndexChanged: selecting from code raises no change.
  connect(box_font, &QComboBox::activated, this, [this] { updatePreview(); });
  connect(edit_fontsize, &QLineEdit::textChanged, this, [this] { updatePreview(); });
  box_bold->OnClick = [this](QObject*) { updatePreview(); };
  box_underline->OnClick = [this](QObject*) { updatePreview(); };
  btn_create->OnClick = [this](QObject*) { createClicked(); };
  btn_save->OnClick = [this](QObject*) { saveClicked(); };
  btn_toconverter->OnClick = [this](QObject*) { toConverterClicked(); };
  connectColour(edit_ink, Shape_ink, ink_);
  connectColour(edit_paper, Shape_paper, paper_);
  connectColour(edit_gradient, Shape_gradient, gradient_);
  connectColour(edit_outline, Shape_outline, outline_);
  connectColour(edit_shadow, Shape_shadow, shadow_);
  auto readOffset = [this] {
    if (const auto d = maker::parseShadowOffset(edit_shadowoffset->text().toStdString())) shadowOffset_ = *d;
  };
  readOffset();
  connect(edit_shadowoffset, &QLineEdit::textChanged, this, readOffset);
}

void FontMakerWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) firstShown();
}

void FontMakerWindow::firstShown() {
  QStringList families = QFontDatabase::families();
  std::stable_sort(families.begin(), families.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  box_font->clear();
  box_font->addItems(families);
  box_font->setCurrentIndex(box_font->findText(QStringLiteral("Tahoma"), Qt::MatchFixedString));
}

void FontMakerWindow::updatePreview() {
  // One guard for all steps: the first that fails ends the update silently.
  try {
    Label_fontprev->setText(box_font->currentText());
    preview_.face = box_font->currentText();
    applyPreview();
    const std::optional<int> size = lk::maker::parseSize(edit_fontsize->text());
    if (!size) return;
    preview_.setSize(*size);
    applyPreview();
    preview_.bold = false;
    preview_.underline = false;
    if (box_bold->isChecked()) preview_.bold = true;
    if (box_underline->isChecked()) preview_.underline = true;
    applyPreview();
  } catch (...) {
  }
}

maker::Style FontMakerWindow::style() const {
  maker::Style s;
  s.smooth = box_smooth->isChecked();
  s.ink = ink_;
  s.paper = paper_;
  if (box_gradient->isChecked()) s.gradient = maker::Gradient{ink_, gradient_};
  if (box_outline->isChecked()) s.outline = maker::Outline{outline_, box_outlinewidth->currentIndex() + 1};
  if (box_shadow->isChecked()) s.shadow = maker::Shadow{shadow_, shadowOffset_.first, shadowOffset_.second};
  return s;
}

int FontMakerWindow::codePage() const { return box_codepage->currentData().toInt(); }

void FontMakerWindow::createClicked() {
  strip_ = QImage();
  layout_ = {};
  showStrip();
  maker::RenderedStrip drawn = maker::drawStrip(maker::toQFont(preview_), style(), codePage());
  strip_ = std::move(drawn.image);
  layout_ = std::move(drawn.layout);
  showStrip();
}

void FontMakerWindow::toConverterClicked() {
  if (strip_.isNull()) {
    dialogs().message(this, texts::fontmaker::kNothingToHand);
    return;
  }
  const std::optional<lk::Palette> theirs = converterPalette ? converterPalette() : std::nullopt;
  DialogUi ui(this);
  const auto file = maker::makeFont(strip_, layout_, theirs.value_or(lk::startupPalette()), ui);
  if (file && toConverter) toConverter(*file);
}

void FontMakerWindow::saveClicked() {
  // An empty strip would make an unreadable file in place of a good one.
  if (strip_.isNull()) {
    dialogs().message(this, texts::fontmaker::kNothingToSave);
    return;
  }
  if (!saveDialog.choose(this)) return;
  // Asked about the name written, a .bmp whatever was typed.
  const std::string target = lk::forceExtension(QFile::encodeName(saveDialog.fileName).toStdString(), ".bmp");
  if (!replaceAllowed(this, QFile::decodeName(QByteArray::fromStdString(target)))) return;
  lk::maker::saveStrip(strip_, target);
}

// A sample wider than its label starts at the label's left, beside the U
// button, rather than being cut at both sides; the whole name is in the tip.
void FontMakerWindow::applyPreview() {
  Label_fontprev->setFont(lk::maker::toQFont(preview_));
  const bool fits = Label_fontprev->fontMetrics().horizontalAdvance(Label_fontprev->text()) <= Label_fontprev->width();
  Label_fontprev->setAlignment(fits ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
  Label_fontprev->setIndent(fits ? -1 : 2);
  Label_fontprev->setToolTip(fits ? QString() : Label_fontprev->text());
}

void FontMakerWindow::showStrip() {
  if (strip_.isNull()) {
    font->clear();
  } else {
    font->setPixmap(QPixmap::fromImage(strip_));
    font->resize(strip_.size());
  }
  // The view stands one column left of the box, as laid out.
  stripHolder_->resize(std::max(0, font->x() + font->width()), stripHolder_->height());
  ScrollBox1->fitHeight();
}

QImage FontMakerWindow::createGlyph() {
  return pixelart::draw(
      {
          ".................",
          "............y....",
          "...........yoy...",
          ".....kk.....y....",
          ".....kk..........",
          "....kkkk.........",
          "....kk.kk........",
          "...kk..kk........",
          "...kk...kk.......",
          "..kkkkkkkk.......",
          "..kk.....kk......",
          ".kk......kk......",
          ".kk.......kk.....",
          "kkk......kkkk....",
          ".................",
          ".................",
      },
      {{'k', qRgb(0, 0, 0)}, {'y', qRgb(255, 200, 0)}, {'o', qRgb(255, 128, 0)}});
}

QImage FontMakerWindow::toConverterGlyph() {
  return pixelart::draw(
      {
          "...............",
          "...............",
          "........k......",
          "........kk.....",
          "........kgk....",
          ".kkkkkkkkggk...",
          ".kggggggggggk..",
          ".kgggggggggggk.",
          ".kggggggggggk..",
          ".kkkkkkkkggk...",
          "........kgk....",
          "........kk.....",
          "........k......",
          "...............",
          "...............",
      },
      {{'k', qRgb(0, 0, 0)}, {'g', qRgb(60, 170, 60)}});
}

QImage FontMakerWindow::saveGlyph() {
  return pixelart::draw(
      {
          "...............",
          ".kkkkkkkkkkkk..",
          ".kbbggggggbbbk.",
          ".kbbgkkgggbbbbk",
          ".kbbgkkgggbbbbk",
          ".kbbggggggbbbbk",
          ".kbbbbbbbbbbbbk",
          ".kbbbbbbbbbbbbk",
          ".kbwwwwwwwwwwbk",
          ".kbwkkkkkkkkwbk",
          ".kbwwwwwwwwwwbk",
          ".kbwkkkkkkkkwbk",
          ".kbwwwwwwwwwwbk",
          ".kbwwwwwwwwwwbk",
          ".kkkkkkkkkkkkkk",
      },
      {{'k', qRgb(0, 0, 0)}, {'b', qRgb(40, 70, 160)}, {'g', qRgb(192, 192, 192)}, {'w', qRgb(255, 255, 255)}});
}
