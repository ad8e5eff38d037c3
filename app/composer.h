#pragma once
// The glyph editor's accent composer: a dock that proposes the glyph of one
// missing accented letter after another, built by the core's composer from
// the font's own letter and mark, shows it magnified, lets the user nudge the
// mark, pick where it comes from or use a mark of their own, and takes it as
// one undo step of the document.

#include <QDockWidget>

#include <deque>
#include <optional>
#include <string>

#include "core/compose.h"
#include "core/conversion.h"
#include "core/ui.h"

class FontDocument;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The proposed glyph magnified, the mark framed; rows the font lacks for the
// mark are hatched above or below it, with the mark's pixels in them.
class ProposalView : public QWidget {
  Q_OBJECT
 public:
  explicit ProposalView(QWidget* parent = nullptr);
  void setProposal(const lk::Proposal* proposal, const lk::Palette& palette);
  // The magnification at which the proposal fills the view.
  int zoom() const;
  QSize sizeHint() const override;

 signals:
  void nudged(lk::Direction direction);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::optional<lk::Proposal> proposal_;
  lk::Palette palette_{};
};

class Composer : public QDockWidget, private lk::Ui {
  Q_OBJECT
 public:
  Composer(FontDocument& document, QWidget* parent);

  // The code page whose characters the glyphs stand for: the document's.
  int codePage() const;

  // Proposes the character of this glyph, over its pixels when it has some.
  void proposeGlyph(std::size_t glyph);
  // Proposes each character of the text that the font lacks, one after another.
  void composeAll(const QString& text);
  // Proposes again after the font changed.
  void refresh();

  // What the buttons do.
  void take();
  void skip();
  void nudge(lk::Direction direction);
  void useMyMark();
  void addMissingRows();

  const std::optional<lk::Proposal>& proposal() const { return session_.proposal(); }
  std::optional<char32_t> character() const { return session_.current(); }
  QString status() const;
  QLineEdit* textBox() const { return text_; }
  QStringList notComposed() const;

 private:
  // lk::Ui: the refusals of a take.
  void message(const std::string& text) override;

  void next();
  void propose();
  void showProposal();
  void sourceChosen(int index);

  FontDocument& document_;
  const lk::ConversionState& state_;
  // The user's own mark is kept for the run; a glyph the user picks is
  // proposed over its pixels.
  lk::ComposeSession session_{{.overInk = true, .errorsAsReasons = true}};

  QLineEdit* text_ = nullptr;
  QLabel* characterLabel_ = nullptr;
  ProposalView* view_ = nullptr;
  QComboBox* source_ = nullptr;
  QList<QPushButton*> nudges_;
  QLabel* offset_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* addRows_ = nullptr;
  QPushButton* take_ = nullptr;
  QPushButton* skip_ = nullptr;
  QLabel* queueLabel_ = nullptr;
  QListWidget* notComposed_ = nullptr;
};
