/*
 * Builds a window that draws the characters of a chosen font into one strip image, shows it and
 * saves it. The constructor creates the controls first and connects them last, so the texts set
 * while building start no update. Changes of face, size, bold and underline go through
 * box_fontChange into preview_, which also styles the sample label. Only the create button renders
 * preview_ into strip_, and showing and saving read nothing but strip_. A change in the panel
 * therefore reaches the picture and the file with the next press of create.
 */
#include "fontmaker/fontmaker.h"

#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include "controls/Braskbtn.h"
#include "controls/QVR_edit.h"
#include "controls/checkbox_32.h"
#include "controls/dialogs.h"
#include "controls/fonts.h"
#include "controls/texts.h"
#include "controls/vcl.h"

namespace {

// The scroll box scrolls sideways only: its content is kept as high as the view,
// so a strip taller than the view is cut off at the bottom.
class StripScrollBox : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  // Keeps the content's width and gives it the height of the viewport. The check is needed because
  // the viewport can be resized before setWidget has been called.
  void fitHeight() {
    if (QWidget* content = widget()) content->resize(content->width(), viewport()->height());
  }

 protected:
  // The content is fitted before the base class handles the event, so its scroll range is worked
  // out from the new height. A horizontal scroll bar that appears makes the viewport lower, and
  // the content follows through here too.
  bool viewportEvent(QEvent* event) override {
    if (event->type() == QEvent::Resize) fitHeight();
    return QScrollArea::viewportEvent(event);
  }
};

// Entries of the face list 13 pixels high.
class ItemHeight13 : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The width still comes from the entry's text; only the height is fixed, whatever the font would
  // ask for.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 13};
  }
};

// The size is given in pixels, not points, so the text keeps fitting the fixed geometries at any
// screen resolution.
QFont tahoma11(bool bold = false, bool underline = false) {
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(11);
  f.setBold(bold);
  f.setUnderline(underline);
  return f;
}

// Pixel art: one character per pixel, each row as wide as the picture.
struct Ink {
  // The character that stands for this colour in the rows.
  char key;
  QRgb colour;
};

// Turns the rows into an indexed image in which entry 0 is the key colour and ink i has entry i +
// 1. With the inks k, y and o, a 'y' is found at i = 1 and stored as index 2. A character without
// an ink keeps index 0, so a mistyped one comes out as background; if two inks shared a key, the
// later would win.
QImage pixelArt(int width, std::initializer_list<const char*> rows, std::initializer_list<Ink> inks) {
  QImage img(width, int(rows.size()), QImage::Format_Indexed8);
  QList<QRgb> table{vcl::toQColor(vcl::clFuchsia).rgb()};  // '.', the key colour
  for (const Ink& ink : inks) table.append(ink.colour);
  img.setColorTable(table);
  int y = 0;
  for (const char* row : rows) {
    // Checked before the row is read, since the loop below takes width characters from it without
    // looking for its end.
    if (int(std::char_traits<char>::length(row)) != width) throw std::logic_error("pixel art row of the wrong width");
    for (int x = 0; x < width; ++x) {
      int index = 0;
      for (std::size_t i = 0; i < inks.size(); ++i)
        if (inks.begin()[i].key == row[x]) index = int(i) + 1;
      img.setPixel(x, y, uint(index));
    }
    ++y;
  }
  return img;
}

// Gives both panel buttons the same look and behaviour, so that they differ only in caption, glyph
// and the place set by the caller.
void setupButton(TBraskbtn* b, const QString& caption, const QImage& glyph) {
  b->setCaption(caption);
  b->setGlyph(glyph);
  b->setInflateFocusRect(0);
  b->setNoBottomDownBorder(true);
  b->setSpacer(2);
  b->setDrawFocusrect(false);
  b->setDown(false);
  b->setCheckbox(false);
  b->setColor(vcl::clBtnFace);
  b->setColor_light(TBraskbtn::kDefaultColor_light);
  b->setColor_shadow(TBraskbtn::kDefaultColor_shadow);
  b->setBordercolor(vcl::clBlack);
  b->setEnabled(true);
  b->setRoundededges(false);
  b->setFlat(false);
  b->setFont(tahoma11());
  b->setFontColor(vcl::clBlack);
  b->setShowHint(true);
  b->setTabStop(true);
}

// The caption is drawn in the font passed in, bold for one box and underlined for the other, so
// each box shows its own effect.
void setupStyleBox(Tcheckbox_32* box, const QString& caption, const QFont& font) {
  box->setText(caption);
  box->setFont(font);
  box->setwordwrap(true);
  box->setbutton(true);
  box->setFlat(true);
}

}  // namespace

// An empty name stands for a cancel and leaves FileName as it was, so callers must go by the
// result and not by FileName.
bool TSaveDialog::Execute(QWidget* parent) {
  const QString name = dialogs().saveFileName(parent, Filter, nullptr);
  if (name.isEmpty()) return false;
  FileName = name;
  return true;
}

// The order matters: buildPanel aligns the scroll box that buildStripArea makes, connectHandlers
// needs all the controls, and applyPreview needs the sample label. CustomizeWindowHint drops the
// default title bar buttons, so only those named here are asked for.
Twnd_fontmaker::Twnd_fontmaker(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  fonts::useTahoma();
  buildWindow();
  buildStripArea();
  buildPanel();
  connectHandlers();
  applyPreview();
}

// The controls are children of the window or of its panels, and Qt deletes them along with it.
Twnd_fontmaker::~Twnd_fontmaker() = default;

void Twnd_fontmaker::buildWindow() {
  setObjectName(QStringLiteral("wnd_fontmaker"));
  setWindowTitle(texts::fontmaker::kCaption);
  // A second window: closing it only hides it, and it never keeps the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
  move(251, 260);
  // 144 rows are the panel's 25 and the strip view's 119.
  resize(555, 144);
  setFont(tahoma11());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, vcl::toQColor(vcl::clBtnFace));
  pal.setColor(QPalette::WindowText, vcl::toQColor(vcl::clWindowText));
  setPalette(pal);
  setAutoFillBackground(true);
}

void Twnd_fontmaker::buildStripArea() {
  auto* scrollBox = new StripScrollBox(this);
  ScrollBox1 = scrollBox;
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setGeometry(0, 25, 555, 119);
  ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ScrollBox1->horizontalScrollBar()->setTracking(true);
  ScrollBox1->setFocusPolicy(Qt::NoFocus);
  // The content keeps its own width, so a strip wider than the view can be scrolled; its height is
  // left to fitHeight.
  ScrollBox1->setWidgetResizable(false);
  stripHolder_ = new QWidget;
  font = new QLabel(stripHolder_);
  font->setObjectName(QStringLiteral("font"));
  // Starting at -1 puts the label's first column outside the holder; 180 columns from there end at
  // 179, the holder's width.
  font->setGeometry(-1, 0, 180, 61);
  stripHolder_->resize(179, 61);
  // The scroll box takes ownership of the holder here, and fitHeight below has nothing to resize
  // before that.
  ScrollBox1->setWidget(stripHolder_);
  scrollBox->fitHeight();
}

// ScrollBox1 must exist already, as it is aligned here together with Panel1. The positions of the
// controls are relative to Panel1.
void Twnd_fontmaker::buildPanel() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setLineWidth(1);
  Panel1->setGeometry(0, 0, 555, 25);

  box_font = new QComboBox(Panel1);
  box_font->setObjectName(QStringLiteral("box_font"));
  box_font->setEditable(false);
  // The combo box is the delegate's parent and so deletes it.
  box_font->setItemDelegate(new ItemHeight13(box_font));
  box_font->setGeometry(3, 2, 145, 21);

  Label_fontprev = new QLabel(texts::fontmaker::kNoFont, Panel1);
  Label_fontprev->setObjectName(QStringLiteral("Label_fontprev"));
  Label_fontprev->setAlignment(Qt::AlignCenter);
  Label_fontprev->setGeometry(239, 2, 71, 21);

  edit_fontsize = new TQVR_edit(Panel1);
  edit_fontsize->setObjectName(QStringLiteral("edit_fontsize"));
  edit_fontsize->setGeometry(152, 2, 36, 21);
  edit_fontsize->setText(texts::fontmaker::kStartSize);
  edit_fontsize->setnumbersonly(true);
  edit_fontsize->setflat(false);

  btn_create = new TBraskbtn(Panel1);
  btn_create->setObjectName(QStringLiteral("btn_create"));
  btn_create->setGeometry(321, 2, 83, 21);
  setupButton(btn_create, texts::fontmaker::kMakeFont, createGlyph());

  btn_save = new TBraskbtn(Panel1);
  btn_save->setObjectName(QStringLiteral("btn_save"));
  btn_save->setGeometry(406, 2, 83, 21);
  setupButton(btn_save, texts::fontmaker::kSave, saveGlyph());

  box_bold = new Tcheckbox_32(Panel1);
  box_bold->setObjectName(QStringLiteral("box_bold"));
  box_bold->setGeometry(195, 2, 21, 21);
  setupStyleBox(box_bold, texts::fontmaker::kBold, tahoma11(true, false));

  box_underline = new Tcheckbox_32(Panel1);
  box_underline->setObjectName(QStringLiteral("box_underline"));
  box_underline->setGeometry(217, 2, 21, 21);
  setupStyleBox(box_underline, texts::fontmaker::kUnderline, tahoma11(false, true));

  vcl::setAlign(Panel1, vcl::alTop);
  vcl::setAlign(ScrollBox1, vcl::alClient);

  // Tab reaches both buttons before the style boxes, although those stand further left.
  setTabOrder(box_font, edit_fontsize);
  setTabOrder(edit_fontsize, btn_create);
  setTabOrder(btn_create, btn_save);
  setTabOrder(btn_save, box_bold);
  setTabOrder(box_bold, box_underline);
}

// Every control that affects the font runs the same full update, so no handler needs to know which
// of them changed.
void Twnd_fontmaker::connectHandlers() {
  // activated, not currentIndexChanged: selecting from code raises no change.
  connect(box_font, &QComboBox::activated, this, [this] { box_fontChange(); });
  // Fires at each keystroke, so an empty or half-typed size arrives too; box_fontChange then keeps
  // the last good one.
  connect(edit_fontsize, &QLineEdit::textChanged, this, [this] { box_fontChange(); });
  box_bold->OnClick = [this](QObject*) { box_boldClick(); };
  box_underline->OnClick = [this](QObject*) { box_boldClick(); };
  btn_create->OnClick = [this](QObject* sender) { btn_createClick(sender); };
  btn_save->OnClick = [this](QObject* sender) { btn_saveClick(sender); };
}

// A spontaneous event comes from the window system, as when a minimised window is restored.
// Ignoring it keeps the chosen face; a show made by the program fills the list anew.
void Twnd_fontmaker::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

// Runs at each show by the program, so the list is cleared before it is filled and the selection
// goes back to Tahoma. Filling it from code emits no activated, so preview_ keeps its face until
// the user changes something.
void Twnd_fontmaker::FormShow() {
  QStringList families = QFontDatabase::families();
  // Sorted without regard to case, so "arial" comes before "Batang"; names that differ only in
  // case keep the order Qt gave them.
  std::stable_sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  box_font->clear();
  box_font->addItems(families);
  // The match ignores case. Without Tahoma findText returns -1, which leaves no face selected and
  // the current text empty.
  box_font->setCurrentIndex(box_font->findText(QStringLiteral("Tahoma"), Qt::MatchFixedString));
}

// Carries the panel's state into preview_ in three steps, face, size and style, and refreshes the
// sample after each, so the steps that succeeded stay visible when a later one ends the update.
void Twnd_fontmaker::box_fontChange() {
  // One guard for all steps: the first that fails ends the update silently.
  try {
    Label_fontprev->setText(box_font->currentText());
    preview_.face = box_font->currentText();
    applyPreview();
    const std::optional<int> size = lk::maker::parseSize(edit_fontsize->text());
    // The new face is already applied at this point; size, bold and underline stay as they were
    // until the size can be read.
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

void Twnd_fontmaker::box_boldClick() { box_fontChange(); }

// The old strip is dropped and its picture cleared before rendering, so a rendering that fails
// leaves no strip instead of one that no longer matches the preview.
void Twnd_fontmaker::btn_createClick(QObject*) {
  strip_ = QImage();
  showStrip();
  strip_ = lk::maker::renderStrip(lk::maker::toQFont(preview_));
  showStrip();
}

// Saves the strip as last rendered, even when the panel has been changed since.
void Twnd_fontmaker::btn_saveClick(QObject*) {
  // An empty strip would make an unreadable file in place of a good one.
  if (strip_.isNull()) {
    dialogs().message(this, texts::fontmaker::kNothingToSave);
    return;
  }
  if (!SaveDialog1.Execute(this)) return;
  lk::maker::saveStrip(strip_, QFile::encodeName(SaveDialog1.FileName).toStdString());
}

// Has to be called after each change of preview_, as the label holds a font of its own made from
// it.
void Twnd_fontmaker::applyPreview() { Label_fontprev->setFont(lk::maker::toQFont(preview_)); }

// The holder has no layout, so label and holder are sized by hand: a strip 3000 wide at x = -1
// needs a holder of 2999. Clearing leaves the label's size, and with it the scroll width,
// unchanged.
void Twnd_fontmaker::showStrip() {
  if (strip_.isNull()) {
    font->clear();
  } else {
    font->setPixmap(QPixmap::fromImage(strip_));
    font->resize(strip_.size());
  }
  // The view stands one column left of the box, as laid out.
  stripHolder_->resize(std::max(0, font->x() + font->width()), stripHolder_->height());
  // ScrollBox1 is declared as a plain QScrollArea; the cast holds because buildStripArea stores a
  // StripScrollBox in it.
  static_cast<StripScrollBox*>(ScrollBox1)->fitHeight();
}

// The number passed must equal the length of each row, or pixelArt throws; the height follows from
// the count of rows.
QImage Twnd_fontmaker::createGlyph() {
  return pixelArt(17,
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

// The keys stand for colours by their place in the ink list, so 'b', the second, becomes index 2
// of the image.
QImage Twnd_fontmaker::saveGlyph() {
  return pixelArt(15,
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
