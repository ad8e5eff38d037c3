#pragma once
// The list a code page is chosen from: the supported code pages, then, at the
// end, "map from file ...", which asks for a character map file and reads it.
// A map chosen stands as an item of its own before that last one, and stays
// there to be chosen again after a code page.

#include <QComboBox>
#include <QString>

#include <functional>
#include <memory>

#include "core/codepage.h"

class CodePageBox : public QComboBox {
  Q_OBJECT
 public:
  explicit CodePageBox(QWidget* parent = nullptr);

  // What is chosen: the item shown, a code page or the map (1250 until
  // another choice), or the last of them while "map from file ..." asks.
  const std::shared_ptr<const lk::CodePage>& choice() const { return choice_; }
  // Shows the code page or map as chosen, without telling.
  void setChoice(std::shared_ptr<const lk::CodePage> choice);
  // The map in the file (read by its absolute name, which the map keeps)
  // made the choice, as if the user chose it; a map that cannot be read or
  // is bad is refused with a message box, and the choice stays. False when
  // refused.
  bool chooseMap(const QString& fileName);
  // Where the file dialog starts; none: where Qt starts it.
  std::function<QString()> mapFolder;

 signals:
  // The user chose a code page or a map that was read.
  void chosen(const std::shared_ptr<const lk::CodePage>& choice);

 private:
  void activatedAt(int index);
  int mapItem() const;
  void showChoice();

  std::shared_ptr<const lk::CodePage> choice_, map_;
};
