#pragma once
// The glyph editor's coverage check: a UTF-8 text file the user opens (a
// translation's strings), and the characters of it that the font cannot show
// (lk::checkCoverage), one line each with its code point, how often the text
// has it and why. The list follows the font's edits and the code page.

#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/conversion.h"
#include "core/coverage.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class FontDocument;

class CoverageView : public QWidget {
  Q_OBJECT
 public:
  explicit CoverageView(const FontDocument& document, QWidget* parent = nullptr);

  // Asks for a text file and checks it; a file that cannot be read or is not
  // UTF-8 is told and leaves the last check as it was.
  void openText();
  // Checks the text again: the glyphs changed in number or width.
  void refresh();

  QPushButton* openButton() const { return open_; }
  QLabel* summary() const { return summary_; }
  QTreeWidget* list() const { return list_; }
  const std::vector<lk::MissingCharacter>& missing() const { return missing_; }

 signals:
  // A line of the list was activated: the character it names.
  void characterActivated(char32_t character);

 private:
  void showMissing();

  const FontDocument& document_;
  const lk::ConversionState& state_;
  bool checked_ = false;
  QString name_;      // of the file checked
  std::string text_;  // its contents, UTF-8
  std::vector<lk::MissingCharacter> missing_;
  std::optional<std::pair<const lk::CodePage*, std::vector<bool>>>
      checkedFor_;  // the code page and empty glyphs of the last check
  QPushButton* open_;
  QLabel* summary_;
  QTreeWidget* list_;
};
