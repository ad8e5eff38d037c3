/*
 * Draws a typed line of text with the document's glyphs and lists the characters that cannot be
 * shown. TextPreview gathers the text, the width of a space and the background, has
 * lk::drawPreview make one image at scale 1, and hands it to PreviewLine, which keeps a copy in
 * true colour and magnifies it only when painting. A change of text, options, layout or code page
 * goes through refresh(), which also rebuilds the list; an edit of pixels alone takes the shorter
 * way through pixelsEdited(). The document and its state are held by reference and must outlive
 * the preview.
 */
#include "app/textpreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/edit.h"
#include "app/characters.h"
#include "app/fontdocument.h"
#include "app/glypheditortexts.h"
#include "core/errors.h"

namespace editor = texts::editor;

namespace {

const QColor kBackground(96, 96, 96);

// A space counts as drawn although it has no glyph; every other showing gets a red box and no
// pixels from the image.
bool drawsNothing(lk::Showing s) { return s != lk::Showing::Glyph && s != lk::Showing::Space; }

}  // namespace

const QColor PreviewLine::kMissing(230, 0, 0);

// ---------------------------------------------------------------------------
// PreviewLine

PreviewLine::PreviewLine(QWidget* parent) : QWidget(parent) {
  // Promises Qt that each paint covers the whole exposed area, which paintEvent keeps by filling
  // it with the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  takeSize();
}

void PreviewLine::setPreview(const lk::Preview& preview, int boxWidth) {
  const lk::Bitmap& image = preview.image;
  image_ = QImage(image.width(), image.height(), QImage::Format_RGB32);
  std::array<QRgb, 256> colours;
  for (int i = 0; i < 256; ++i)
    colours[std::size_t(i)] = qRgb(image.palette()[i].r, image.palette()[i].g, image.palette()[i].b);
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* in = image.indexRow(y);
    auto* out = reinterpret_cast<QRgb*>(image_.scanLine(y));
    for (int x = 0; x < image.width(); ++x) out[x] = colours[in[x]];
  }
  pieces_.clear();
  int x = 0;
  for (const lk::PreviewCharacter& c : preview.characters) {
    const bool missing = drawsNothing(c.showing);
    // Positions on the line differ from those in the image, because a missing character takes
    // boxWidth columns here whatever it has there. Widths of 5, a box of 4 and 6 give pieces at 0,
    // 5 and 9 and a line of 15 columns, while from still points at each character's own column in
    // the image.
    pieces_.push_back({x, missing ? boxWidth : c.width, c.x, missing});
    x += pieces_.back().width;
  }
  columns_ = x;
  takeSize();
  update();
}

void PreviewLine::setZoom(int zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  takeSize();
  update();
}

// As large as Qt lets a widget be: the end of a very long line stays out of reach.
void PreviewLine::takeSize() {
  // The products are made in 64 bits, since a long line times the zoom can pass the range of int.
  // The lower bound of 1 keeps an empty line a valid size: 1 + 2 * 4 = 9 pixels each way.
  const auto clamped = [](std::int64_t pixels) {
    return int(std::clamp<std::int64_t>(pixels, 1, QWIDGETSIZE_MAX - 2 * kMargin));
  };
  setFixedSize(clamped(std::int64_t(columns_) * zoom_) + 2 * kMargin,
               clamped(std::int64_t(image_.height()) * zoom_) + 2 * kMargin);
}

QRect PreviewLine::characterRect(std::size_t index) const {
  // An index past the last character gives a null rectangle, so a caller need not check the length
  // of the text.
  if (index >= pieces_.size()) return {};
  const Piece& p = pieces_[index];
  return QRect(kMargin + p.x * zoom_, kMargin, p.width * zoom_, image_.height() * zoom_);
}

void PreviewLine::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), kBackground);
  const int z = zoom_, h = image_.height();
  // Only the characters in the exposed part: the line may be long.
  const int first = (event->rect().left() - kMargin) / z, last = (event->rect().right() - kMargin) / z;
  // Pieces are sorted by x, so a binary search finds the first one that starts after the exposed
  // column, and the step back takes the one that covers it. With pieces at 0, 5 and 9 and first =
  // 6, the search stops at 9 and painting starts at 5. Among pieces with the same x, the step back
  // lands on the last, the only one that can have a width.
  auto from = std::upper_bound(pieces_.begin(), pieces_.end(), first, [](int x, const Piece& p) { return x < p.x; });
  if (from != pieces_.begin()) --from;
  for (auto p = from; p != pieces_.end() && p->x <= last; ++p) {
    if (p->width == 0) continue;
    const QRect target(kMargin + p->x * z, kMargin, p->width * z, h * z);
    if (!p->missing) {
      painter.drawImage(target, image_, QRect(p->from, 0, p->width, h));
      continue;
    }
    // A box where the character would be.
    painter.fillRect(target, QColor(kMissing.red(), kMissing.green(), kMissing.blue(), 60));
    // The frame grows with the zoom: 1 pixel thick below zoom 8, 2 from 8 to 11, 3 from 12 on. The
    // inset of half the pen keeps the stroke inside the box, and the further 1 is there because
    // drawRect reaches one pixel beyond the given width and height.
    painter.setPen(QPen(kMissing, std::clamp(z / 4, 1, 3)));
    painter.setBrush(Qt::NoBrush);
    const int inset = painter.pen().width() / 2;
    painter.drawRect(target.adjusted(inset, inset, -inset - 1, -inset - 1));
  }
}

// ---------------------------------------------------------------------------
// TextPreview

TextPreview::TextPreview(const FontDocument& document, QWidget* parent)
    : QWidget(parent), document_(document), state_(document.state()) {
  text_ = new QLineEdit;
  text_->setObjectName(QStringLiteral("previewText"));
  text_->setPlaceholderText(editor::kPreviewPlaceholder);
  space_ = new QSpinBox;
  space_->setObjectName(QStringLiteral("spaceBox"));
  space_->setRange(0, lk::kMaxGlyphWidth);
  space_->setToolTip(editor::kSpaceHint);
  ground_ = new QSpinBox;
  ground_->setObjectName(QStringLiteral("groundBox"));
  // -1 lies just below the palette's entries 0 to 255. As the minimum it is shown as the special
  // text, and options() reads it as no background chosen.
  ground_->setRange(-1, 255);
  ground_->setSpecialValueText(editor::kGroundPaper);
  ground_->setValue(-1);
  ground_->setToolTip(editor::kGroundHint);
  line_ = new PreviewLine;
  line_->setObjectName(QStringLiteral("previewLine"));
  area_ = new QScrollArea;
  area_->setObjectName(QStringLiteral("previewArea"));
  area_->setWidget(line_);
  area_->setWidgetResizable(false);
  area_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  area_->setBackgroundRole(QPalette::Dark);
  area_->setMinimumHeight(60);
  notShown_ = new QLabel(editor::kNotShown);
  notShown_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  missing_ = new QListWidget;
  missing_->setObjectName(QStringLiteral("missingList"));
  missing_->setFixedHeight(4 * missing_->fontMetrics().lineSpacing() + 12);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(editor::kPreviewText));
  top->addWidget(text_, 1);
  top->addWidget(new QLabel(editor::kSpace));
  top->addWidget(space_);
  top->addWidget(new QLabel(editor::kGround));
  top->addWidget(ground_);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(notShown_);
  bottom->addWidget(missing_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(top);
  layout->addWidget(area_, 1);
  layout->addLayout(bottom);

  connect(text_, &QLineEdit::textChanged, this, [this] { refresh(); });
  // From the first change on, the chosen width replaces the font's default. refresh() blocks this
  // signal when it fills the box itself, otherwise the default would be stored as a choice and
  // would stop following the font.
  connect(space_, &QSpinBox::valueChanged, this, [this](int columns) {
    chosenSpace_ = columns;
    refresh();
  });
  connect(ground_, &QSpinBox::valueChanged, this, [this] { refresh(); });
  connect(missing_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The row is checked against listed_ because the list can also hold a line that names no
    // character: an error's text or the note that all is shown.
    const int row = missing_->row(item);
    if (row >= 0 && std::size_t(row) < listed_.size()) emit characterActivated(listed_[std::size_t(row)]);
  });
  connect(&document, &FontDocument::edited, this, [this](const lk::EditArea& area) {
    // A change of layout can alter which characters have glyphs and how wide a space is, so it
    // needs the full refresh.
    if (area.layout)
      refresh();
    else
      pixelsEdited(area);
  });
  connect(&document, &FontDocument::replaced, this, [this] { refresh(); });
  connect(&document, &FontDocument::codePageChanged, this, [this] { refresh(); });
  refresh();
}

void TextPreview::setZoom(int zoom) { line_->setZoom(zoom); }

int TextPreview::spaceWidth() const {
  return chosenSpace_.value_or(lk::defaultSpaceWidth(state_, document_.characters()));
}

lk::PreviewOptions TextPreview::options() const {
  lk::PreviewOptions options;
  options.space = spaceWidth();
  // The colour is looked up at each drawing, so an entry whose colour has changed shows its new
  // one.
  if (ground_->value() >= 0) options.background = state_.paletteStrip[ground_->value()];
  return options;
}

void TextPreview::refresh() {
  const int space = spaceWidth();
  {
    const QSignalBlocker blocker(space_);
    space_->setValue(space);
  }
  missing_->clear();
  listed_.clear();
  try {
    preview_ = lk::drawPreview(state_, document_.characters(), text_->text().toStdString(), options());
  } catch (const lk::Error& e) {
    // An empty preview_ also makes pixelsEdited() return at once until a later refresh() succeeds.
    preview_.reset();
    line_->setPreview(lk::Preview{}, 0);
    missing_->addItem(QString::fromUtf8(e.what()));
    return;
  }
  // A space may be 0 columns wide, but a box of width 0 would be skipped in painting, so a missing
  // character gets at least 1.
  line_->setPreview(*preview_, std::max(1, space));
  // Each character once, in the order the text first has it.
  for (const lk::PreviewCharacter& c : preview_->missing) {
    if (std::find(listed_.begin(), listed_.end(), c.code) != listed_.end()) continue;
    listed_.push_back(c.code);
    missing_->addItem(editor::missingItem(characterName(c.code), QString::fromStdString(lk::showingText(c.showing))));
  }
  if (listed_.empty() && !text_->text().isEmpty()) missing_->addItem(editor::kAllShown);
}

void TextPreview::pixelsEdited(const lk::EditArea& area) {
  if (!preview_) return;
  // The first and last edited columns give the range of glyphs touched; an edit over glyphs 3 to 5
  // redraws only if the text shows one of these. When either end lies in no glyph the range is
  // unknown, and everything is refreshed.
  const auto first = state_.layout().glyphAt(area.x), last = state_.layout().glyphAt(area.x + area.width - 1);
  if (!first || !last) return refresh();
  const bool shown =
      std::any_of(preview_->characters.begin(), preview_->characters.end(), [&](const lk::PreviewCharacter& c) {
        return c.showing == lk::Showing::Glyph && std::size_t(c.glyph) >= *first && std::size_t(c.glyph) <= *last;
      });
  if (!shown) return;
  const lk::PreviewOptions chosen = options();
  preview_ = lk::drawPreview(state_, document_.characters(), text_->text().toStdString(), chosen);
  // options() always sets the space, so it can be read here without a check.
  line_->setPreview(*preview_, std::max(1, *chosen.space));
}
