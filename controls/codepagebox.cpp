/*
 * Keeps the chosen code page or map as a shared object beside the list of items. Each change of
 * the current item, by the user or by showChoice, runs the currentIndexChanged handler, which
 * updates choice_. Qt sends activated for the user's actions only; it leads to activatedAt, which
 * emits chosen or asks for a map file.
 */
#include "controls/codepagebox.h"

#include <QFileInfo>

#include "controls/dialogs.h"
#include "controls/texts.h"
#include "core/errors.h"

namespace {

// The items' data: a code page's number, these for the others.
constexpr int kMapItem = 0;
constexpr int kMapFromFile = -1;

}  // namespace

CodePageBox::CodePageBox(QWidget* parent) : QComboBox(parent), choice_(lk::CodePage::handle(lk::kDefaultCodePage)) {
  for (const lk::CodePageName& c : lk::codePages())
    addItem(QString::fromStdString(lk::codePageLabel(c.number)), c.number);
  addItem(texts::codepages::kMapFromFile, kMapFromFile);
  showChoice();
  // Whatever makes an item current makes it the choice.
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    // The "map from file" item, -1, matches neither branch, so choice_ still holds the last real
    // choice to return to after a cancel.
    const int data = itemData(index).toInt();
    if (data == kMapItem && map_)
      choice_ = map_;
    else if (data > 0)
      choice_ = lk::CodePage::handle(data);
  });
  connect(this, &QComboBox::activated, this, &CodePageBox::activatedAt);
}

int CodePageBox::mapItem() const { return findData(kMapItem); }

void CodePageBox::showChoice() {
  if (!choice_->isMap()) {
    setCurrentIndex(findData(choice_->number()));
    return;
  }
  const QString name = texts::codepages::mapItem(QString::fromStdString(choice_->name()));
  // A second map reuses the item and only replaces its name and tooltip.
  if (mapItem() < 0) insertItem(findData(kMapFromFile), name, kMapItem);
  setItemText(mapItem(), name);
  setItemData(mapItem(), QString::fromStdString(choice_->file()), Qt::ToolTipRole);
  setCurrentIndex(mapItem());
}

void CodePageBox::setChoice(std::shared_ptr<const lk::CodePage> choice) {
  if (!choice) return;
  choice_ = std::move(choice);
  // Must precede showChoice: selecting the map item copies map_ into choice_, and an older map
  // would replace the new one.
  if (choice_->isMap()) map_ = choice_;
  showChoice();
}

bool CodePageBox::chooseMap(const QString& fileName) {
  std::shared_ptr<const lk::CodePage> map;
  try {
    map = lk::CodePage::loadMap(QFileInfo(fileName).absoluteFilePath().toStdString());
  } catch (const lk::Error& e) {
    showChoice();
    dialogs().message(this, QString::fromStdString(e.what()));
    return false;
  }
  setChoice(std::move(map));
  // setChoice is silent, so the signal is sent here.
  emit chosen(choice_);
  return true;
}

void CodePageBox::activatedAt(int index) {
  if (itemData(index).toInt() != kMapFromFile) {
    // currentIndexChanged came before activated, so choice_ is already the new one.
    emit chosen(choice_);
    return;
  }
  const QString fileName =
      dialogs().openFileName(this, texts::codepages::kMapFilter, mapFolder ? mapFolder() : QString());
  if (fileName.isEmpty()) {
    showChoice();
    return;
  }
  chooseMap(fileName);
}
