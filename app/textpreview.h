#pragma once
// The glyph editor's text preview: a line of text that the user types or
// pastes, drawn with the font's glyphs as the game shows it (lk::drawPreview),
// magnified as the editor's canvas is. A character the font cannot show is
// marked by a red box as wide as a space and listed below the line.

#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

#include "core/conversion.h"
#include "core/edit.h"
#include "core/preview.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QSpinBox;

// The drawn line: the preview's columns, with each character not drawn given
// a marked box of its own.
class PreviewLine : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMargin = 4;  // around the line, in widget pixels
  static const QColor kMissing;

  explicit PreviewLine(QWidget* parent = nullptr);
  // The preview (at scale 1) and the columns of a marked box.
  void setPreview(const lk::Preview& preview, int boxWidth);
  void setZoom(int zoom);
  int zoom() const { return zoom_; }
  // Where a character of the preview is, in widget pixels: its glyph's
  // columns, or its box.
  QRect characterRect(std::size_t index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void takeSize();

  struct Piece {
    int x = 0;      // the first column on the line
    int width = 0;  // columns on the line
    int from = 0;   // the first column in the image
    bool missing = false;
  };
  std::vector<Piece> pieces_;  // one per character of the text
  QImage image_;               // the preview's image in its colours
  int columns_ = 0;
  int zoom_ = 1;
};

class FontDocument;

// The document's font set in a line of text, following its edits and code page.
class TextPreview : public QWidget {
  Q_OBJECT
 public:
  explicit TextPreview(const FontDocument& document, QWidget* parent = nullptr);

  void setZoom(int zoom);
  // Draws the text again: the font or the text changed.
  void refresh();
  // Draws the line again after an edit of pixels only, when the text shows a
  // glyph it changed; what the list says cannot have changed.
  void pixelsEdited(const lk::EditArea& area);

  QLineEdit* textBox() const { return text_; }
  QSpinBox* spaceBox() const { return space_; }
  // The entry of spaces: -1 for the font's paper.
  QSpinBox* groundBox() const { return ground_; }
  PreviewLine* line() const { return line_; }
  QScrollArea* lineArea() const { return area_; }
  QListWidget* missingList() const { return missing_; }
  // The last preview drawn; none while it could not be (too large a text).
  const std::optional<lk::Preview>& preview() const { return preview_; }
  // The columns of a space: the one chosen, or the font's default.
  int spaceWidth() const;

 signals:
  // A line of the missing list was activated: the character it names.
  void characterActivated(char32_t character);

 private:
  lk::PreviewOptions options() const;

  const FontDocument& document_;
  const lk::ConversionState& state_;
  std::optional<int> chosenSpace_;  // for the run, once the user set one
  std::optional<lk::Preview> preview_;
  std::vector<char32_t> listed_;  // the characters of the missing list, in its order
  QLineEdit* text_;
  QSpinBox* space_;
  QSpinBox* ground_;
  QScrollArea* area_;
  PreviewLine* line_;
  QLabel* notShown_;
  QListWidget* missing_;
};
