/*
 * Shows proposals for accented glyphs and lets the user adjust, take or skip them. What is
 * proposed lives in the ComposeSession: the methods of Composer change the session and then call
 * showProposal, which brings the labels, lists and buttons in line with it. take and
 * addMissingRows change the font through FontDocument::perform, and the document's signals lead
 * back to refresh, which proposes again. ProposalView paints its own copy of the proposal and
 * sends the arrow keys back as nudges.
 */
#include "app/composer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/characters.h"
#include "app/fontdocument.h"
#include "app/glypheditortexts.h"
#include "controls/dialogs.h"
#include "core/codepage.h"
#include "core/messages.h"

namespace {

namespace text = texts::composer;

const QColor kBackdrop(96, 96, 96);
// Partly transparent, so the pixels show through the grid lines.
const QColor kGrid(128, 128, 128, 110);
const QColor kMarkFrame(255, 140, 0);
const QColor kMissing(255, 60, 60);

QString qs(const std::string& s) { return QString::fromStdString(s); }
QString letter(char32_t c) { return qs(lk::utf8(c)); }

}  // namespace

// ---------------------------------------------------------------------------
// The magnified proposal

ProposalView::ProposalView(QWidget* parent) : QWidget(parent) {
  // Takes the focus by click and by Tab; without it the arrow keys would not reach keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(160, 140);
}

QSize ProposalView::sizeHint() const { return {240, 220}; }

void ProposalView::setProposal(const lk::Proposal* proposal, const lk::Palette& palette) {
  // A copy, since the session may replace its proposal before this view paints again. A null
  // pointer empties the view.
  proposal_ = proposal ? std::optional<lk::Proposal>(*proposal) : std::nullopt;
  palette_ = palette;
  update();
}

// Picks the largest whole factor at which the glyph and its missing rows fit, with 8 pixels kept
// free in each direction. In a view of 240 by 220, a proposal 12 wide and 20 rows high gives
// min(232 / 12, 212 / 20) = min(19, 10) = 10. The inner max guards against division by zero, and
// the clamp keeps at least 1 when the view is too small.
int ProposalView::zoom() const {
  if (!proposal_) return 1;
  const int rows = proposal_->height + proposal_->rowsMissing;
  return std::clamp(std::min((width() - 8) / std::max(1, proposal_->width), (height() - 8) / std::max(1, rows)), 1, 24);
}

void ProposalView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kBackdrop);
  if (!proposal_) return;
  const lk::Proposal& p = *proposal_;
  const int above = p.missingAt == lk::Edge::Top ? p.rowsMissing : 0;
  const int rows = p.height + p.rowsMissing;
  const int z = zoom();
  // The origin is the corner of the glyph's own row 0. Rows missing at the top push it down, so
  // cell() takes negative rows for them and the whole picture stays centred.
  const QPoint origin((width() - p.width * z) / 2, (height() - rows * z) / 2 + above * z);
  auto cell = [&](int x, int y) { return QRect(origin.x() + x * z, origin.y() + y * z, z, z); };
  auto colour = [&](std::uint8_t e) { return QColor(palette_[e].r, palette_[e].g, palette_[e].b); };
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      painter.fillRect(cell(x, y), colour(p.pixels[std::size_t(y) * std::size_t(p.width) + std::size_t(x)]));
  // The rows the font lacks: hatched, with the mark's pixels that would lie there.
  if (p.rowsMissing > 0) {
    // In the glyph's coordinates: two rows missing at the top start at row -2, while rows missing
    // below a glyph of 20 rows start at row 20.
    const int first = p.missingAt == lk::Edge::Top ? -p.rowsMissing : p.height;
    const QRect band = cell(0, first).united(cell(p.width - 1, first + p.rowsMissing - 1));
    painter.fillRect(band, QBrush(kMissing, Qt::BDiagPattern));
    for (int y = 0; y < p.mark.height; ++y)
      for (int x = 0; x < p.mark.width; ++x) {
        const std::size_t i = std::size_t(y) * std::size_t(p.mark.width) + std::size_t(x);
        const int row = p.markAt.y + y;
        // Only ink outside the glyph's rows is painted here; the rows inside were painted from
        // p.pixels above.
        if (p.mark.ink[i] && (row < 0 || row >= p.height))
          painter.fillRect(cell(p.markAt.x + x, row), colour(p.mark.pixels[i]));
      }
    painter.setPen(QPen(kMissing, 2));
    painter.drawRect(band);
  }
  // With cells under four pixels the grid would hide too much of the picture. Both loops run up to
  // and including the size, for the closing line at the far edge.
  if (z >= 4) {
    painter.setPen(kGrid);
    for (int x = 0; x <= p.width; ++x)
      painter.drawLine(origin.x() + x * z, origin.y(), origin.x() + x * z, origin.y() + p.height * z);
    for (int y = 0; y <= p.height; ++y)
      painter.drawLine(origin.x(), origin.y() + y * z, origin.x() + p.width * z, origin.y() + y * z);
  }
  // The frame comes last so that neither pixels nor grid cover it.
  painter.setPen(QPen(kMarkFrame, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(
      cell(p.markAt.x, p.markAt.y).united(cell(p.markAt.x + p.mark.width - 1, p.markAt.y + p.mark.height - 1)));
}

void ProposalView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left: emit nudged(lk::Direction::Left); break;
    case Qt::Key_Right: emit nudged(lk::Direction::Right); break;
    case Qt::Key_Up: emit nudged(lk::Direction::Up); break;
    case Qt::Key_Down: emit nudged(lk::Direction::Down); break;
    // The early return skips accept(), so a key that is no arrow can still travel on to the parent
    // widget.
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

// ---------------------------------------------------------------------------
// The composer

Composer::Composer(FontDocument& document, QWidget* parent)
    : QDockWidget(text::kCaption, parent), document_(document), state_(document.state()) {
  setObjectName(QStringLiteral("composerDock"));
  // Three columns: what to compose and why not, the picture, and the choices.
  auto* box = new QWidget;
  auto* columns = new QHBoxLayout(box);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 3);

  text_ = new QLineEdit;
  text_->setObjectName(QStringLiteral("composeText"));
  text_->setPlaceholderText(text::kTextHint);
  text_->setToolTip(text::kTextHint);
  left->addWidget(text_);
  auto* all = new QPushButton(text::kComposeAll);
  all->setObjectName(QStringLiteral("composeAll"));
  connect(all, &QPushButton::clicked, this, [this] { composeAll(text_->text()); });
  connect(text_, &QLineEdit::returnPressed, this, [this] { composeAll(text_->text()); });
  left->addWidget(all);
  characterLabel_ = new QLabel;
  characterLabel_->setObjectName(QStringLiteral("composeCharacter"));
  left->addWidget(characterLabel_);
  status_ = new QLabel;
  status_->setObjectName(QStringLiteral("composeStatus"));
  status_->setWordWrap(true);
  left->addWidget(status_);
  addRows_ = new QPushButton;
  addRows_->setObjectName(QStringLiteral("addMissingRows"));
  connect(addRows_, &QPushButton::clicked, this, &Composer::addMissingRows);
  left->addWidget(addRows_);
  queueLabel_ = new QLabel;
  queueLabel_->setObjectName(QStringLiteral("composeQueue"));
  queueLabel_->setWordWrap(true);
  left->addWidget(queueLabel_);
  left->addWidget(new QLabel(text::kNotComposed));
  notComposed_ = new QListWidget;
  notComposed_->setObjectName(QStringLiteral("notComposed"));
  left->addWidget(notComposed_, 1);

  view_ = new ProposalView;
  view_->setObjectName(QStringLiteral("proposalView"));
  connect(view_, &ProposalView::nudged, this, &Composer::nudge);
  columns->addWidget(view_, 2);
  columns->addLayout(right, 2);

  right->addWidget(new QLabel(text::kMarkFrom));
  source_ = new QComboBox;
  source_->setObjectName(QStringLiteral("markSource"));
  // Qt sends activated only when the user chooses an entry, so the refilling in showProposal does
  // not come back here as a choice.
  connect(source_, &QComboBox::activated, this, &Composer::sourceChosen);
  right->addWidget(source_);
  auto* mine = new QPushButton(text::kUseMyMark);
  mine->setObjectName(QStringLiteral("useMyMark"));
  mine->setToolTip(text::kUseMyMarkHint);
  connect(mine, &QPushButton::clicked, this, &Composer::useMyMark);
  right->addWidget(mine);

  // The nudges as the arrow keys lie.
  auto* arrows = new QGridLayout;
  const struct {
    const char* name;
    lk::Direction direction;
    int row, column;
  } nudges[] = {{"nudgeLeft", lk::Direction::Left, 1, 0},
                {"nudgeRight", lk::Direction::Right, 1, 2},
                {"nudgeUp", lk::Direction::Up, 0, 1},
                {"nudgeDown", lk::Direction::Down, 1, 1}};
  for (const auto& n : nudges) {
    // The captions are indexed by the direction's numeric value, so kNudges must keep the order of
    // lk::Direction.
    auto* b = new QPushButton(text::kNudges[int(n.direction)]);
    b->setObjectName(QLatin1String(n.name));
    b->setToolTip(text::kNudgeHint);
    b->setFixedWidth(32);
    connect(b, &QPushButton::clicked, this, [this, d = n.direction] { nudge(d); });
    arrows->addWidget(b, n.row, n.column);
    nudges_.append(b);
  }
  offset_ = new QLabel;
  arrows->addWidget(offset_, 0, 3, 2, 1);
  arrows->setColumnStretch(3, 1);
  right->addLayout(arrows);

  auto* takeRow = new QHBoxLayout;
  take_ = new QPushButton(text::kTake);
  take_->setObjectName(QStringLiteral("take"));
  connect(take_, &QPushButton::clicked, this, &Composer::take);
  skip_ = new QPushButton(text::kSkip);
  skip_->setObjectName(QStringLiteral("skip"));
  connect(skip_, &QPushButton::clicked, this, &Composer::skip);
  takeRow->addWidget(take_);
  takeRow->addWidget(skip_);
  right->addLayout(takeRow);
  right->addStretch(1);
  setWidget(box);

  // An edit, a replaced font and a changed code page can each make the proposal out of date, so
  // all three propose again.
  connect(&document_, &FontDocument::edited, this, [this] { refresh(); });
  connect(&document_, &FontDocument::replaced, this, [this] { refresh(); });
  connect(&document_, &FontDocument::codePageChanged, this, [this] { refresh(); });
  // With an empty session this sets the idle look: the buttons for taking, skipping and nudging
  // are off and the one for adding rows is hidden.
  showProposal();
}

int Composer::codePage() const { return document_.codePage(); }

// Finds the glyph's character through the document's code page. Where there is none, the session
// is cleared with a reason, worded differently for a character map and a numbered code page, and
// showProposal displays that reason as the status.
void Composer::proposeGlyph(std::size_t glyph) {
  const lk::CodePage& page = document_.characters();
  if (const auto c = glyphCharacter(page, glyph))
    session_.startOnly(state_, page, *c);
  else
    session_.clear((page.isMap() ? text::noCharacterInMap(int(glyph), QString::fromStdString(page.name()))
                                 : text::noCharacter(int(glyph), codePage()))
                       .toStdString());
  showProposal();
}

void Composer::composeAll(const QString& text) {
  // This only sets up the queue; next() then brings up the first character, by the same step that
  // take and skip use.
  session_.queueMissing(state_, document_.characters(), text.toStdString());
  next();
}

// The next character of the queue that can be composed; those that cannot are
// listed with why.
void Composer::next() {
  session_.next(state_, document_.characters());
  // No current character means the queue has run out. The text set here reaches the status label
  // through session_.why().
  if (!session_.current()) session_.explain(text::kDone.toStdString());
  showProposal();
}

void Composer::refresh() {
  // When nothing is being composed, an edit leaves the last status text standing.
  if (session_.current()) propose();
}

void Composer::propose() {
  session_.propose(state_, document_.characters());
  showProposal();
}

void Composer::showProposal() {
  // The list as the session keeps it: items it still has stay as they are.
  QStringList listed;
  for (const lk::ComposeSession::NotComposed& n : session_.notComposed())
    listed.append(text::notComposedItem(letter(n.code), qs(n.why)));
  // Counts the leading items that already match. When all the shown ones match, the new ones are
  // only appended and the list keeps its scroll position; otherwise it is refilled. Shown a, b and
  // wanted a, b, c: kept is 2 and c is added. Wanted a, c: kept is 1 of 2, so the list is cleared
  // and both are added.
  int kept = 0;
  while (kept < notComposed_->count() && kept < listed.size() && notComposed_->item(kept)->text() == listed[kept])
    ++kept;
  if (kept < notComposed_->count()) {
    notComposed_->clear();
    kept = 0;
  }
  for (int i = kept; i < listed.size(); ++i) notComposed_->addItem(listed[i]);

  const std::optional<char32_t> current = session_.current();
  // Points into the session, so it holds only as long as the session is not changed; nothing below
  // changes it.
  const lk::Proposal* p = session_.proposal() ? &*session_.proposal() : nullptr;
  view_->setProposal(p, state_.strip.palette());
  if (current) {
    // The glyph number is the byte less the first glyph byte: byte 233 is glyph 200. Both numbers
    // are -1 when the code page lacks the character.
    const auto byte = document_.characters().byte(*current);
    QString line = text::characterText(letter(*current), qs(lk::codePointText(*current)),
                                       byte ? int(*byte) - lk::kFirstGlyphByte : -1, byte ? int(*byte) : -1);
    if (const auto parts = lk::decompose(*current))
      line += QStringLiteral("   ") +
              text::partsText(letter(parts->base), qs(lk::messages::markName(lk::markKind(*parts).mark)));
    characterLabel_->setText(line);
  } else {
    characterLabel_->clear();
  }

  const QSignalBlocker blocker(source_);
  source_->clear();
  if (p) {
    for (char32_t c : p->sources) source_->addItem(letter(c), uint(c));
    if (session_.ownMark(p->kind)) source_->addItem(text::kMyMark, 0u);
    // Code 0 stands for the user's own mark, in the item data as well as for a proposal whose from
    // is empty; sourceChosen turns it back into no source. A code that is not in the list gives
    // index -1, which leaves the box without a choice.
    source_->setCurrentIndex(source_->findData(p->from ? uint(*p->from) : 0u));
  }
  source_->setEnabled(p != nullptr);
  offset_->setText(p ? text::offsetText(session_.choice().nudge.x, session_.choice().nudge.y) : QString());

  QString status;
  // Without a proposal the status is the session's reason, or the idle text if it has none. With
  // one, the message that the mark does not fit comes before the note on where the mark is from.
  if (!p) {
    status = session_.why().empty() ? text::kNothing : qs(session_.why());
  } else {
    const QString mark = qs(lk::messages::markName(p->kind.mark));
    status = p->rowsMissing > 0 ? qs(lk::doesNotFitMessage(*p))
             : p->from          ? text::fromText(mark, letter(*p->from))
                                : text::myMarkText(mark);
    // markOfGlyph gives a value when the glyph already has ink, and taking the proposal would
    // replace that ink.
    if (lk::markOfGlyph(state_, p->glyph)) status += QStringLiteral("\n") + text::kReplaces;
  }
  status_->setText(status);
  const bool missing = p && p->rowsMissing > 0;
  addRows_->setVisible(missing);
  if (missing) addRows_->setText(p->missingAt == lk::Edge::Top ? text::kAddRowsTop : text::kAddRowsBottom);
  // Taking needs a proposal that fits, while skipping needs only a current character, so one that
  // could not be proposed can still be passed over.
  take_->setEnabled(p && !missing);
  skip_->setEnabled(current.has_value());
  for (QPushButton* b : nudges_) b->setEnabled(p);

  QStringList letters;
  for (char32_t c : session_.queue()) letters.append(letter(c));
  queueLabel_->setText(letters.isEmpty() ? QString() : text::nextText(letters.join(QLatin1Char(' '))));
}

void Composer::sourceChosen(int index) {
  const uint code = source_->itemData(index).toUInt();
  session_.chooseSource(state_, document_.characters(),
                        code == 0 ? std::nullopt : std::optional<char32_t>(char32_t(code)));
  showProposal();
}

void Composer::take() {
  // Proposes afresh first, so that what is taken matches the font as it now stands.
  propose();
  if (!session_.proposal() || session_.proposal()->rowsMissing > 0) return;
  // A copy, because the document's signals run refresh, which lets the session make a new proposal
  // while this one is still in use.
  const lk::Proposal p = *session_.proposal();
  // The queue moves on only if the edit was made. After a refusal, which lk::compose reports
  // through message(), the same character stays up.
  if (document_.perform(
          text::composeStep(letter(p.code)), [&](lk::ConversionState& state) { return lk::compose(state, p, *this); },
          p.glyph))
    next();
}

void Composer::skip() {
  if (session_.current()) next();
}

void Composer::nudge(lk::Direction direction) {
  // The arrow keys arrive here even without a proposal, when the nudge buttons are disabled.
  if (!session_.proposal()) return;
  session_.nudge(state_, document_.characters(), direction);
  showProposal();
}

void Composer::useMyMark() {
  // The mark is kept for the kind of the letter at hand: without one it would
  // stand in for every kind of mark.
  const std::optional<char32_t> current = session_.current();
  if (!current) {
    dialogs().message(this, text::kNothingProposed);
    return;
  }
  if (!session_.currentKind()) {
    dialogs().message(this, text::noKindOfMark(letter(*current)));
    return;
  }
  const auto glyph = document_.currentGlyph();
  // No picked glyph and a glyph without ink both end as an empty mark, so one message serves both.
  auto mark = glyph ? lk::markOfGlyph(state_, *glyph) : std::nullopt;
  if (!mark) {
    dialogs().message(this, text::kNoInk);
    return;
  }
  session_.useMark(state_, document_.characters(), std::move(*mark));
  showProposal();
}

// Adds exactly the rows the proposal lacks, on the side where it lacks them, filled with its
// background. It shows nothing itself: the document's edited signal runs refresh, which proposes
// again for the taller font. The proposal is copied for the same reason as in take.
void Composer::addMissingRows() {
  if (!session_.proposal() || session_.proposal()->rowsMissing == 0) return;
  const lk::Proposal p = *session_.proposal();
  const QString& step = p.missingAt == lk::Edge::Top ? text::kAddRowsTop : text::kAddRowsBottom;
  document_.perform(step, [&](lk::ConversionState& state) {
    return lk::addRows(state, p.missingAt, p.rowsMissing, p.background, *this);
  });
}

QString Composer::status() const { return status_->text(); }

QStringList Composer::notComposed() const {
  QStringList lines;
  for (int i = 0; i < notComposed_->count(); ++i) lines.append(notComposed_->item(i)->text());
  return lines;
}

void Composer::message(const std::string& text) { dialogs().message(this, qs(text)); }
