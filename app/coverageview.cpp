/*
 * Checks a text file the user picks against the font and lists the characters the font cannot
 * show. openText() reads and checks into local variables and takes them over only when nothing
 * failed, then showMissing() fills the label and the list from missing_. Later changes to the font
 * or the code page arrive as the document's signals and go to refresh(), which checks the kept
 * text again without reading the file anew. A row of the list is found again in missing_ by its
 * number, so the two have to change together.
 */
#include "app/coverageview.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/characters.h"
#include "app/fontdocument.h"
#include "app/glypheditortexts.h"
#include "app/settings.h"
#include "controls/dialogs.h"
#include "core/codepage.h"
#include "core/errors.h"
#include "core/files.h"

namespace editor = texts::editor;

CoverageView::CoverageView(const FontDocument& document, QWidget* parent)
    : QWidget(parent), document_(document), state_(document.state()) {
  open_ = new QPushButton(editor::kCheckText);
  open_->setObjectName(QStringLiteral("checkTextButton"));
  open_->setToolTip(editor::kCheckTextHint);
  summary_ = new QLabel(editor::kNoTextChecked);
  summary_->setObjectName(QStringLiteral("coverageSummary"));
  summary_->setWordWrap(true);
  list_ = new QTreeWidget;
  list_->setObjectName(QStringLiteral("coverageList"));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setHeaderLabels(editor::kCoverageColumns);
  list_->header()->setStretchLastSection(true);
  // The first columns as wide as their titles; "why" takes the rest.
  for (int column : {0, 1, 2})
    list_->setColumnWidth(column,
                          list_->header()->fontMetrics().horizontalAdvance(editor::kCoverageColumns[column]) + 12);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(open_);
  layout->addWidget(summary_);
  layout->addWidget(list_, 1);

  connect(open_, &QPushButton::clicked, this, [this] { openText(); });
  connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    const int row = list_->indexOfTopLevelItem(item);
    // The list is filled in the order of missing_ and is not sorted, so the row is also the index
    // there. indexOfTopLevelItem() gives -1 for an item it does not know, which the first test
    // keeps out of the cast.
    if (row >= 0 && std::size_t(row) < missing_.size()) emit characterActivated(missing_[std::size_t(row)].code);
  });
  // The check depends on the glyphs' number and widths only.
  connect(&document, &FontDocument::edited, this, [this](const lk::EditArea& area) {
    if (area.layout) refresh();
  });
  connect(&document, &FontDocument::replaced, this, [this] { refresh(); });
  connect(&document, &FontDocument::codePageChanged, this, [this] { refresh(); });
}

void CoverageView::openText() {
  const QString name = dialogs().openFileName(this, editor::kTextFilter, settings::folder(settings::FileKind::Text));
  if (name.isEmpty()) return;
  settings::rememberFolder(settings::FileKind::Text, name);
  const std::string path = QFile::encodeName(name).toStdString();
  std::string text;
  std::vector<lk::MissingCharacter> missing;
  try {
    const std::vector<std::uint8_t> bytes = lk::readWholeFile(path);
    text.assign(bytes.begin(), bytes.end());
    missing = lk::checkCoverage(text, document_.characters(), lk::glyphWidths(state_));
  } catch (const lk::InvalidUtf8& e) {
    dialogs().message(this, QStringLiteral("%1: %2").arg(name, QString::fromUtf8(e.what())));
    return;
  } catch (const lk::Error& e) {
    dialogs().message(this, QString::fromUtf8(e.what()));
    return;
  }
  checked_ = true;
  // Emptied, not set: the next refresh() then runs the check once more whatever the edit was, and
  // records the code page and the empty glyphs it used.
  checkedFor_.reset();
  name_ = QFileInfo(name).fileName();
  text_ = std::move(text);
  missing_ = std::move(missing);
  showMissing();
}

void CoverageView::refresh() {
  if (!checked_) return;
  // What the check says depends on the glyphs' number and which are 0 wide
  // alone, so an edit that keeps both leaves a long text unread.
  const std::vector<int> widths = lk::glyphWidths(state_);
  std::vector<bool> empty(widths.size());
  for (std::size_t k = 0; k < widths.size(); ++k) empty[k] = widths[k] == 0;
  // Widths 5, 0, 7 give the flags false, true, false. Widening the first glyph to 6 gives the same
  // flags and ends here; adding a glyph lengthens the vector and a width going to 0 flips a flag,
  // and both go on to the check.
  if (checkedFor_ && *checkedFor_ == std::pair{&document_.characters(), empty}) return;
  checkedFor_ = std::pair{&document_.characters(), std::move(empty)};
  // The text was UTF-8 when it was opened, so it still is.
  missing_ = lk::checkCoverage(text_, document_.characters(), widths);
  showMissing();
}

void CoverageView::showMissing() {
  summary_->setText(editor::coverageSummary(name_, missing_.size()));
  list_->clear();
  QList<QTreeWidgetItem*> items;
  for (const lk::MissingCharacter& m : missing_) {
    auto* item =
        new QTreeWidgetItem(QStringList{characterText(m.code), QString::fromStdString(lk::codePointText(m.code)),
                                        QString::number(m.count), QString::fromStdString(lk::showingText(m.reason))});
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    item->setToolTip(3, item->text(3));
    items.append(item);
  }
  list_->addTopLevelItems(items);
}
