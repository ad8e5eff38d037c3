/*
 * Builds a window that draws a strip of characters from an installed font or a bitmap font file,
 * in a chosen style, and then saves it or hands it on as a font. The handlers collect the choices
 * in preview_, bitmapFont_ and the colour members, while the style panel's boxes are read when a
 * strip is drawn. Only createClicked draws, filling strip_ and layout_ as a pair that belongs
 * together. Showing, saving and handing over use that stored result, so a later change of the
 * controls counts from the next drawing on.
 */
#include "fontmaker/fontmakerwindow.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>

#include "controls/bevelbutton.h"
#include "controls/codepagebox.h"
#include "controls/dialogs.h"
#include "controls/numberedit.h"
#include "controls/pixelart.h"
#include "controls/pushcheckbox.h"
#include "controls/vcl.h"
#include "core/codepage.h"
#include "core/conversion.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/pixelfont.h"
#include "core/numbertext.h"
#include "core/ui.h"
#include "fontmaker/fontmakerwindowtexts.h"
#include "fontmaker/fonts.h"
#include "fontmaker/reduce.h"

namespace {

namespace maker = lk::maker;

// The one fallback setting shared by the fonts::tahoma calls of this window, so that its controls
// cannot drift apart.
constexpr fonts::Fallback kNoFallback = fonts::Fallback::Default;

// Sets the look that the window's buttons have in common. A caller that wants something else, as
// for bitmapFontButton, has to set it after this call, which would overwrite it otherwise.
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

// Serves the bold and underline boxes, which pass a font showing their own effect, and the boxes
// made by toggle(), which pass the plain one.
void setupStyleBox(PushCheckBox* box, const QString& caption, const QFont& font) {
  box->setText(caption);
  box->setFont(font);
  box->setwordwrap(true);
  box->setbutton(true);
  box->setFlat(true);
}

// A colour's swatch: a small framed square of it.
void paintSwatch(QLabel* swatch, lk::Rgb colour) {
  // The palette is copied, changed and set back, since a widget hands out its palette read-only.
  // The colour becomes visible because swatch() has turned on the filled background.
  QPalette pal = swatch->palette();
  pal.setColor(QPalette::Window, QColor(colour.r, colour.g, colour.b));
  swatch->setPalette(pal);
}

// A control of the second panel, named and placed.
template <class Control>
Control* placed(QWidget* parent, const char* name, QRect geometry) {
  // The parent owns the control, and the geometry is relative to that parent.
  auto* c = new Control(parent);
  c->setObjectName(QLatin1String(name));
  c->setGeometry(geometry);
  return c;
}

// Without autoFillBackground the label would not paint the Window colour that paintSwatch gives
// it.
QLabel* swatch(QWidget* parent, const char* name, QRect geometry) {
  auto* s = placed<QLabel>(parent, name, geometry);
  s->setFrameStyle(QFrame::Box | QFrame::Plain);
  s->setAutoFillBackground(true);
  return s;
}

// Aligned to the right so that the text stands next to its field: the ink label ends at 75 and the
// ink field starts at 77.
QLabel* caption(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  auto* l = placed<QLabel>(parent, name, geometry);
  l->setText(text);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// Digits alone would not do here, as a shadow offset holds a comma and may hold a minus. Any text
// can therefore be typed, and it is checked where it is read, in connectHandlers and
// connectColour.
NumberEdit* textBox(QWidget* parent, const char* name, const QString& text, const QString& hint, QRect geometry) {
  auto* e = placed<NumberEdit>(parent, name, geometry);
  e->setText(text);
  e->setnumbersonly(false);
  e->setflat(false);
  e->setToolTip(hint);
  return e;
}

// A box that stays pressed while its choice is on. It gets no handler here; style() asks for its
// state.
PushCheckBox* toggle(QWidget* parent, const char* name, const QString& text, const QString& hint, QRect geometry) {
  auto* box = placed<PushCheckBox>(parent, name, geometry);
  setupStyleBox(box, text, fonts::tahoma(11, false, kNoFallback));
  box->setToolTip(hint);
  return box;
}

// The core's messages of "to converter" as the window's message boxes.
class DialogUi : public lk::Ui {
 public:
  // The parent is the window over which the message boxes appear.
  explicit DialogUi(QWidget* parent) : parent_(parent) {}
  // The core's text is read as UTF-8. The progress calls of lk::Ui keep their empty defaults, so
  // messages are all that this class passes on.
  void message(const std::string& text) override { dialogs().message(parent_, QString::fromStdString(text)); }

 private:
  // Not owned, and it has to outlive this object; toConverterClicked keeps the object on its
  // stack, within the window's life.
  QWidget* parent_;
};

}  // namespace

// A cancel comes back as an empty name and leaves fileName alone, so the next dialog still starts
// from the last accepted name. That name is kept as chosen; saveClicked sees to the extension.
bool StripSaveDialog::choose(QWidget* parent) {
  // As the last time: the name chosen then.
  const QString name = dialogs().saveFileName(parent, filter, fileName, nullptr, QString());
  if (name.isEmpty()) return false;
  fileName = name;
  return true;
}

// The order matters: buildPanel aligns the strip area, buildStylePanel continues the tab order
// from the face panel's last box, and connectHandlers reads the starting texts of the fields. The
// window flags leave out the minimise and maximise buttons.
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

// The controls are children of the window or its panels and are deleted by Qt.
FontMakerWindow::~FontMakerWindow() = default;

// The 192 rows are 25 for the face panel, 48 for the style panel and 119 for the strip's view; a
// panel of another height means changing the sum here and the positions below it.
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
  stripArea = new StripScrollArea(this);
  stripArea->setObjectName(QStringLiteral("ScrollBox1"));
  stripArea->setGeometry(0, 73, 555, 119);
  stripArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  stripArea->horizontalScrollBar()->setTracking(true);
  stripArea->setFocusPolicy(Qt::NoFocus);
  // The holder keeps its own width, which showStrip sets, so that a long strip scrolls instead of
  // being squeezed into the view.
  stripArea->setWidgetResizable(false);
  stripHolder_ = new QWidget;
  font = new QLabel(stripHolder_);
  font->setObjectName(QStringLiteral("font"));
  // The label's first column lies outside the holder: from -1, its 180 columns end at 179, the
  // holder's width.
  font->setGeometry(-1, 0, 180, 61);
  stripHolder_->resize(179, 61);
  // From here on the strip area owns the holder, and through it the label.
  stripArea->setWidget(stripHolder_);
  // The strip is kept as high as the view, so one taller is cut off at the bottom.
  stripArea->setKeepContentHeight(true);
}

// The strip area has to exist already, as it is aligned at the end. Texts set here reach no
// handler, because the handlers are connected later.
void FontMakerWindow::buildPanel() {
  facePanel = new QFrame(this);
  facePanel->setObjectName(QStringLiteral("Panel1"));
  facePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  facePanel->setLineWidth(1);
  facePanel->setGeometry(0, 0, 555, 25);

  faceBox = new QComboBox(facePanel);
  faceBox->setObjectName(QStringLiteral("box_font"));
  faceBox->setEditable(false);
  // The combo box is the delegate's parent and deletes it.
  faceBox->setItemDelegate(new ItemHeightDelegate(13, faceBox));
  faceBox->setGeometry(3, 2, 145, 21);

  sampleLabel = new QLabel(texts::fontmaker::kNoFont, facePanel);
  sampleLabel->setObjectName(QStringLiteral("Label_fontprev"));
  sampleLabel->setAlignment(Qt::AlignCenter);
  sampleLabel->setGeometry(239, 2, 71, 21);

  sizeEdit = new NumberEdit(facePanel);
  sizeEdit->setObjectName(QStringLiteral("edit_fontsize"));
  sizeEdit->setGeometry(152, 2, 36, 21);
  sizeEdit->setText(texts::fontmaker::kStartSize);
  sizeEdit->setnumbersonly(true);
  sizeEdit->setflat(false);

  createButton = new BevelButton(facePanel);
  createButton->setObjectName(QStringLiteral("btn_create"));
  createButton->setGeometry(321, 2, 83, 21);
  setupButton(createButton, texts::fontmaker::kMakeFont, createGlyph());

  saveButton = new BevelButton(facePanel);
  saveButton->setObjectName(QStringLiteral("btn_save"));
  saveButton->setGeometry(406, 2, 83, 21);
  setupButton(saveButton, texts::fontmaker::kSave, saveGlyph());

  // Not a tab stop: the keyboard's round of the panel stays as it was.
  bitmapFontButton = new BevelButton(facePanel);
  bitmapFontButton->setObjectName(QStringLiteral("btn_bitmapfont"));
  bitmapFontButton->setGeometry(491, 2, 61, 21);
  setupButton(bitmapFontButton, texts::fontmaker::kBitmapFont, QImage());
  // Replaces the 2 set by setupButton; this button has no glyph to keep apart from its caption.
  bitmapFontButton->setSpacer(0);
  // The panel's last 61 columns hold the caption two pixels smaller.
  bitmapFontButton->setFont(fonts::tahoma(9, false, kNoFallback));
  bitmapFontButton->setTabStop(false);
  bitmapFontButton->setToolTip(texts::fontmaker::kBitmapFontHint);

  boldBox = new PushCheckBox(facePanel);
  boldBox->setObjectName(QStringLiteral("box_bold"));
  boldBox->setGeometry(195, 2, 21, 21);
  setupStyleBox(boldBox, texts::fontmaker::kBold, fonts::tahoma(11, true, kNoFallback));

  underlineBox = new PushCheckBox(facePanel);
  underlineBox->setObjectName(QStringLiteral("box_underline"));
  underlineBox->setGeometry(217, 2, 21, 21);
  // Starts from the plain font, as fonts::tahoma is given only size and weight here, and adds the
  // line that the box stands for.
  QFont underlined = fonts::tahoma(11, false, kNoFallback);
  underlined.setUnderline(true);
  setupStyleBox(underlineBox, texts::fontmaker::kUnderline, underlined);

  vcl::setAlign(facePanel, vcl::alTop);
  vcl::setAlign(stripArea, vcl::alClient);

  // The keyboard goes through both buttons before the style boxes, although those stand further
  // left; buildStylePanel carries on from underlineBox.
  setTabOrder(faceBox, sizeEdit);
  setTabOrder(sizeEdit, createButton);
  setTabOrder(createButton, saveButton);
  setTabOrder(saveButton, boldBox);
  setTabOrder(boldBox, underlineBox);
}

// Lays out two rows of controls 21 high, at 2 and at 25, in a panel of 48. The swatches are 17
// high and start 2 lower than their row, which centres them beside the fields.
void FontMakerWindow::buildStylePanel() {
  namespace t = texts::fontmaker;
  stylePanel = new QFrame(this);
  stylePanel->setObjectName(QStringLiteral("Panel2"));
  stylePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  stylePanel->setLineWidth(1);
  stylePanel->setGeometry(0, 25, 555, 48);

  // First row: edges, ink, paper, gradient and the hand-over.
  smoothBox = toggle(stylePanel, "box_smooth", t::kSmooth, t::kSmoothHint, {3, 2, 50, 21});
  // On from the start, as in a default Style; switched off, the strip is drawn in ink and paper
  // alone.
  smoothBox->setChecked(true);
  inkLabel = caption(stylePanel, "Label_ink", t::kInk, {55, 2, 20, 21});
  inkEdit = textBox(stylePanel, "edit_ink", t::kStartInk, t::kColourHint, {77, 2, 68, 21});
  inkSwatch = swatch(stylePanel, "Shape_ink", {147, 4, 17, 17});
  paperLabel = caption(stylePanel, "Label_paper", t::kPaper, {166, 2, 32, 21});
  paperEdit = textBox(stylePanel, "edit_paper", t::kStartPaper, t::kColourHint, {200, 2, 68, 21});
  paperSwatch = swatch(stylePanel, "Shape_paper", {270, 4, 17, 17});
  gradientBox = toggle(stylePanel, "box_gradient", t::kGradient, t::kGradientHint, {293, 2, 62, 21});
  gradientEdit = textBox(stylePanel, "edit_gradient", t::kStartGradient, t::kColourHint, {357, 2, 68, 21});
  gradientSwatch = swatch(stylePanel, "Shape_gradient", {427, 4, 17, 17});
  toConverterButton = placed<BevelButton>(stylePanel, "btn_toconverter", {466, 2, 83, 21});
  setupButton(toConverterButton, t::kToConverter, toConverterGlyph());
  toConverterButton->setToolTip(t::kToConverterHint);

  // Second row: outline and shadow.
  outlineBox = toggle(stylePanel, "box_outline", t::kOutline, t::kOutlineHint, {3, 25, 50, 21});
  outlineEdit = textBox(stylePanel, "edit_outline", t::kStartOutline, t::kColourHint, {77, 25, 68, 21});
  outlineSwatch = swatch(stylePanel, "Shape_outline", {147, 27, 17, 17});
  outlineWidthBox = placed<QComboBox>(stylePanel, "box_outlinewidth", {166, 25, 50, 21});
  // The entries have to run upwards from a width of 1 in steps of one, since style() takes the
  // index plus one as the width.
  outlineWidthBox->addItems(t::kOutlineWidths);
  shadowBox = toggle(stylePanel, "box_shadow", t::kShadow, t::kShadowHint, {222, 25, 50, 21});
  shadowEdit = textBox(stylePanel, "edit_shadow", t::kStartShadow, t::kColourHint, {274, 25, 68, 21});
  shadowSwatch = swatch(stylePanel, "Shape_shadow", {344, 27, 17, 17});
  shadowAtLabel = caption(stylePanel, "Label_shadowat", t::kShadowAt, {363, 25, 14, 21});
  shadowOffsetEdit =
      textBox(stylePanel, "edit_shadowoffset", t::kStartShadowOffset, t::kShadowOffsetHint, {379, 25, 40, 21});
  // Which characters the codes stand for: 1250 unless chosen, or a map.
  codePageBox = placed<CodePageBox>(stylePanel, "box_codepage", {425, 25, 124, 21});
  codePageBox->setToolTip(t::kCodePageHint);

  vcl::setAlign(stylePanel, vcl::alTop);

  // Begins with the last box of the face panel, so that Tab passes from that panel into this one.
  // Both rows follow from left to right, and a new control needs its place in this list.
  QWidget* order[] = {underlineBox, smoothBox,         inkEdit,          paperEdit,   gradientBox,
                      gradientEdit, toConverterButton, outlineBox,       outlineEdit, outlineWidthBox,
                      shadowBox,    shadowEdit,        shadowOffsetEdit, codePageBox};
  // Starts at 1 because each step joins a control to the one before it: 14 entries make 13 links.
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// Ties a field to a colour and its swatch. The colour is held by reference beyond this call, so it
// must be a member of the window and not a local. With the window as context, the connection ends
// when the window does.
void FontMakerWindow::connectColour(NumberEdit* edit, QLabel* swatch, lk::Rgb& colour) {
  auto read = [edit, swatch, &colour] {
    // Text that is no colour, such as one half typed, leaves the last good colour in place, and
    // the swatch goes on showing what will really be drawn.
    if (const std::optional<lk::Rgb> c = lk::parseRgbText(edit->text().toStdString())) colour = *c;
    paintSwatch(swatch, colour);
  };
  // Run once by hand, so that member and swatch take up the field's starting text before anything
  // is typed.
  read();
  connect(edit, &QLineEdit::textChanged, this, read);
}

// The face panel's inputs all lead to updatePreview. The boxes of the style panel are connected to
// nothing here, as style() and characters() read them at the moment of drawing.
void FontMakerWindow::connectHandlers() {
  // activated, not currentIndexChanged: selecting from code raises no change.
  connect(faceBox, &QComboBox::activated, this, [this] { updatePreview(); });
  // Fires at each keystroke, so updatePreview also meets empty and unfinished sizes.
  connect(sizeEdit, &QLineEdit::textChanged, this, [this] { updatePreview(); });
  boldBox->OnClick = [this](QObject*) { updatePreview(); };
  underlineBox->OnClick = [this](QObject*) { updatePreview(); };
  createButton->OnClick = [this](QObject*) { createClicked(); };
  saveButton->OnClick = [this](QObject*) { saveClicked(); };
  bitmapFontButton->OnClick = [this](QObject*) { bitmapFontClicked(); };
  toConverterButton->OnClick = [this](QObject*) { toConverterClicked(); };
  // ink_ serves twice in style(): as the plain ink and as the upper colour of a gradient.
  connectColour(inkEdit, inkSwatch, ink_);
  connectColour(paperEdit, paperSwatch, paper_);
  connectColour(gradientEdit, gradientSwatch, gradient_);
  connectColour(outlineEdit, outlineSwatch, outline_);
  connectColour(shadowEdit, shadowSwatch, shadow_);
  // Works like a colour field: "3,-2" gives 3 to the right and 2 up, while "3," or "17,0", which
  // is past the limit of 16, leaves the last good offset in force.
  auto readOffset = [this] {
    if (const auto d = maker::parseShadowOffset(shadowOffsetEdit->text().toStdString())) shadowOffset_ = *d;
  };
  // Takes up the starting text, which was set before the connection below existed.
  readOffset();
  connect(shadowOffsetEdit, &QLineEdit::textChanged, this, readOffset);
}

// Spontaneous events come from the window system, for instance when a minimised window is
// restored, and must not reset the chosen face.
void FontMakerWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) firstShown();
}

// Runs at each show that the program makes, not just the first, so the list is cleared before it
// is filled. Selecting from code emits no activated, so preview_ and bitmapFont_ stay untouched by
// it.
void FontMakerWindow::firstShown() {
  QStringList families = QFontDatabase::families();
  // Case is ignored, so "arial" sorts before "Batang"; names equal but for case keep their order
  // from Qt.
  std::stable_sort(families.begin(), families.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  faceBox->clear();
  faceBox->addItems(families);
  // Without Tahoma the search gives -1, and no entry is selected.
  faceBox->setCurrentIndex(faceBox->findText(QStringLiteral("Tahoma"), Qt::MatchFixedString));
}

// Copies face, size and style into preview_, refreshing the sample after each step, so what
// succeeded stays when a later step ends the update. The bitmap font is dropped before anything
// can fail or return, and even an unreadable size switches back to the installed face.
void FontMakerWindow::updatePreview() {
  bitmapFont_.reset();  // a choice of the face's is a choice of the face
  // One guard for all steps: the first that fails ends the update silently.
  try {
    sampleLabel->setText(faceBox->currentText());
    preview_.face = faceBox->currentText();
    applyPreview();
    const std::optional<int> size = lk::maker::parseSize(sizeEdit->text());
    // The face has been taken over by now; size, bold and underline keep their former values.
    if (!size) return;
    preview_.setSize(*size);
    applyPreview();
    preview_.bold = false;
    preview_.underline = false;
    if (boldBox->isChecked()) preview_.bold = true;
    if (underlineBox->isChecked()) preview_.underline = true;
    applyPreview();
  } catch (...) {
  }
}

// Collects the style from the boxes and the colours last read. An effect whose box is off stays
// empty, whatever its field says. With smoothing on, black on white and gradient, outline and
// shadow off, the result equals Style{} and counts as the plain strip.
maker::Style FontMakerWindow::style() const {
  maker::Style s;
  s.smooth = smoothBox->isChecked();
  s.ink = ink_;
  s.paper = paper_;
  if (gradientBox->isChecked()) s.gradient = maker::Gradient{ink_, gradient_};
  // The list counts from 0 and widths from 1, so the second entry, index 1, means 2 pixels.
  if (outlineBox->isChecked()) s.outline = maker::Outline{outline_, outlineWidthBox->currentIndex() + 1};
  if (shadowBox->isChecked()) s.shadow = maker::Shadow{shadow_, shadowOffset_.first, shadowOffset_.second};
  return s;
}

// Follows the pointer without a check, as characters() does, so the box must have a choice
// whenever either is called.
int FontMakerWindow::codePage() const { return codePageBox->choice()->number(); }

const lk::CodePage& FontMakerWindow::characters() const { return *codePageBox->choice(); }

// Draws from the bitmap font when one is loaded, otherwise from preview_, in the current style and
// code page. The old strip and its layout are dropped together first, so a drawing that fails
// leaves neither behind to be saved or handed over.
void FontMakerWindow::createClicked() {
  strip_ = QImage();
  layout_ = {};
  showStrip();
  // The same page serves the drawing and the search for missing characters, so the message matches
  // the strip on view.
  const lk::CodePage& page = characters();
  maker::RenderedStrip drawn = bitmapFont_ ? maker::drawStrip(*bitmapFont_, style(), page)
                                           : maker::drawStrip(maker::toQFont(preview_), style(), page);
  strip_ = std::move(drawn.image);
  layout_ = std::move(drawn.layout);
  showStrip();
  // Only a bitmap font is checked for characters it lacks; for an installed font the work ends
  // here.
  if (!bitmapFont_) return;
  QStringList missing;
  for (char32_t c : lk::glyphsForCodes(*bitmapFont_, page).missing)
    missing.append(QString::fromStdString(lk::printable(c) + " (" + lk::codePointText(c) + ")"));
  if (missing.isEmpty()) return;
  const QString& text = missing.size() == 1 ? texts::fontmaker::kNotInBitmapFont : texts::fontmaker::kNoneInBitmapFont;
  // Told after showStrip, so the finished strip is already in place when the message opens;
  // missing characters do not undo it.
  dialogs().message(this, text.arg(missing.join(QStringLiteral(", "))));
}

// Loads a pixel font from a file to draw with in place of the installed face. The dialog opens in
// the folder used last, then in the console fonts' folder if there is one, and otherwise with no
// folder given. Nothing is drawn until create is pressed.
void FontMakerWindow::bitmapFontClicked() {
  const QString folder = !bitmapFontFolder_.isEmpty()                         ? bitmapFontFolder_
                         : QFileInfo(texts::fontmaker::kConsoleFonts).isDir() ? texts::fontmaker::kConsoleFonts
                                                                              : QString();
  const QString chosen = dialogs().openFileName(this, texts::fontmaker::kBitmapFontFilter, folder);
  if (chosen.isEmpty()) return;
  // Remembered before the file is read, so that after a file that cannot be used the next dialog
  // opens in the same folder.
  bitmapFontFolder_ = QFileInfo(chosen).absolutePath();
  // A file that is no pixel font leaves the choice as it was, and says why.
  try {
    // Read into a local first: if reading throws, the assignment below is not reached.
    lk::PixelFont read = lk::readPixelFontFile(QFile::encodeName(chosen).toStdString());
    bitmapFont_ = std::move(read);
  } catch (const lk::Error& e) {
    dialogs().message(this, QString::fromStdString(e.what()));
    return;
  }
  sampleLabel->setText(QFileInfo(chosen).fileName());
  // The sample now shows a file name, so it uses the window's own font instead of the preview's.
  // The class name is needed because the member font, a label, hides QWidget::font().
  sampleLabel->setFont(QWidget::font());
  sampleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  sampleLabel->setIndent(2);
  // The label has room for the bare file name at best, so the full path goes into the tip;
  // applyPreview replaces it once a face is chosen again.
  sampleLabel->setToolTip(chosen);
}

// Makes a font from the strip last drawn and passes it on. Both callbacks are optional: without
// converterPalette, or when it returns none, the startup palette is used.
void FontMakerWindow::toConverterClicked() {
  if (strip_.isNull()) {
    dialogs().message(this, texts::fontmaker::kNothingToHand);
    return;
  }
  const std::optional<lk::Palette> theirs = converterPalette ? converterPalette() : std::nullopt;
  DialogUi ui(this);
  const auto file = maker::makeFont(strip_, layout_, theirs.value_or(lk::startupPalette()), ui);
  // No font means that makeFont gave up, and then nothing is handed over; its messages have gone
  // through ui.
  if (file && toConverter) toConverter(*file);
}

// Cancelling the dialog or declining to replace a file ends the save with nothing written. The
// chosen name stays in saveDialog even after a refusal and is offered the next time.
void FontMakerWindow::saveClicked() {
  // An empty strip would make an unreadable file in place of a good one.
  if (strip_.isNull()) {
    dialogs().message(this, texts::fontmaker::kNothingToSave);
    return;
  }
  if (!saveDialog.choose(this)) return;
  // Asked about the name written, a .bmp whatever was typed.
  const std::string target = lk::forceExtension(QFile::encodeName(saveDialog.fileName).toStdString(), ".bmp");
  // The question shows the path decoded back to text, while saveStrip gets the encoded bytes
  // themselves.
  if (!replaceAllowed(this, QFile::decodeName(QByteArray::fromStdString(target)))) return;
  lk::maker::saveStrip(strip_, target);
}

// A sample wider than its label starts at the label's left, beside the U
// button, rather than being cut at both sides; the whole name is in the tip.
void FontMakerWindow::applyPreview() {
  // Set first, because the width below is measured in the label's current font.
  sampleLabel->setFont(lk::maker::toQFont(preview_));
  // In a label 71 wide, a sample of 60 is centred, while one of 90 starts at the left with an
  // indent of 2.
  const bool fits = sampleLabel->fontMetrics().horizontalAdvance(sampleLabel->text()) <= sampleLabel->width();
  sampleLabel->setAlignment(fits ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
  // -1 gives the indent back to QLabel's own default, undoing the 2 of a longer sample or of a
  // bitmap font's name.
  sampleLabel->setIndent(fits ? -1 : 2);
  sampleLabel->setToolTip(fits ? QString() : sampleLabel->text());
}

// Label and holder stand in no layout and are sized by hand: a strip 3000 wide at x = -1 needs a
// holder of 2999. With no strip only the picture goes, and the width stays as it was.
void FontMakerWindow::showStrip() {
  if (strip_.isNull()) {
    font->clear();
  } else {
    font->setPixmap(QPixmap::fromImage(strip_));
    font->resize(strip_.size());
  }
  // The view stands one column left of the box, as laid out.
  stripHolder_->resize(std::max(0, font->x() + font->width()), stripHolder_->height());
  // The resize above kept the holder's old height; this matches it to the view again.
  stripArea->fitHeight();
}

// The rows are equally long, 17 characters in 16 rows, and an edit has to keep them so; '.' has no
// ink of its own and marks the background.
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

// The arrow is symmetrical about its eighth row, where the tip lies, so a change above that row
// needs the same one below.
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

// 'w' and 'g' are inks like the others; only '.' is background, so the white label of the disk is
// painted and not left open.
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
