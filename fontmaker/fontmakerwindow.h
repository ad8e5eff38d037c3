// The font maker window, "Font to image": renders characters 33 to 255 of any
// installed font into a strip with fuchsia separators and saves it as a BMP,
// or hands it to the converter as a font in the converter's palette.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "controls/codepagebox.h"
#include "core/image.h"
#include "core/pixelfont.h"
#include "core/style.h"
#include "fontmaker/fontmakerwindowtexts.h"
#include "fontmaker/render.h"

class QComboBox;
class QFrame;
class QLabel;
class BevelButton;
class NumberEdit;
class PushCheckBox;
class StripScrollArea;

// The strip's save dialog: one filter entry, no default extension, no
// question before overwriting, the last name chosen offered again. It runs
// through the windows' dialogs().
class StripSaveDialog {
 public:
  QString filter;
  QString fileName;

  // True with fileName set for a chosen name, false for a cancel.
  bool choose(QWidget* parent);
};

class FontMakerWindow : public QWidget {
  Q_OBJECT
 public:
  explicit FontMakerWindow(QWidget* parent = nullptr);
  ~FontMakerWindow() override;

  StripScrollArea* stripArea;
  QLabel* font;  // the image view of the strip
  QFrame* facePanel;
  QComboBox* faceBox;
  QLabel* sampleLabel;
  NumberEdit* sizeEdit;
  BevelButton* createButton;
  BevelButton* saveButton;
  BevelButton* bitmapFontButton;
  StripSaveDialog saveDialog{texts::kBmpFilter, {}};
  PushCheckBox* boldBox;
  PushCheckBox* underlineBox;
  // The panel below: how the strip is drawn, and the hand-over.
  QFrame* stylePanel;
  PushCheckBox* smoothBox;
  QLabel* inkLabel;
  NumberEdit* inkEdit;
  QLabel* inkSwatch;
  QLabel* paperLabel;
  NumberEdit* paperEdit;
  QLabel* paperSwatch;
  PushCheckBox* gradientBox;
  NumberEdit* gradientEdit;
  QLabel* gradientSwatch;
  BevelButton* toConverterButton;
  PushCheckBox* outlineBox;
  NumberEdit* outlineEdit;
  QLabel* outlineSwatch;
  QComboBox* outlineWidthBox;
  PushCheckBox* shadowBox;
  NumberEdit* shadowEdit;
  QLabel* shadowSwatch;
  QLabel* shadowAtLabel;
  NumberEdit* shadowOffsetEdit;
  CodePageBox* codePageBox;

  // The font the strip is rendered in, shown by sampleLabel.
  const lk::maker::MakerFont& previewFont() const { return preview_; }
  // The pixel font chosen with "bitmap font ...", drawn in place of the
  // preview font until a face, a size, B or U is chosen again; null when none.
  const lk::PixelFont* bitmapFont() const { return bitmapFont_ ? &*bitmapFont_ : nullptr; }
  // How the next "make font!" draws: the choices of the lower panel. A colour
  // or offset text that does not read keeps the last one that did, which its
  // swatch shows.
  lk::maker::Style style() const;
  // The code page whose characters the strip draws, from codePageBox; 0
  // for a map, whose characters are these.
  int codePage() const;
  const lk::CodePage& characters() const;
  // The maker strip; null until the first rendering.
  const QImage& strip() const { return strip_; }
  const lk::maker::StripLayout& stripLayout() const { return layout_; }

  // The converter's side of "to converter", set by the program: the palette of
  // the font it holds (none before a font was loaded there: then the
  // start-up palette is taken), and the taking of a font's file bytes.
  std::function<std::optional<lk::Palette>()> converterPalette;
  std::function<void(std::span<const std::uint8_t> file)> toConverter;

  static QImage createGlyph();       // 17 x 16 on magenta
  static QImage saveGlyph();         // 15 x 15 on magenta
  static QImage toConverterGlyph();  // 15 x 15 on magenta

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void firstShown();
  // The sample's face, size, bold and underline from the controls.
  void updatePreview();
  void createClicked();
  void saveClicked();
  void toConverterClicked();
  void bitmapFontClicked();

  void buildWindow();
  void buildStripArea();
  void buildPanel();
  void buildStylePanel();
  void connectHandlers();
  void connectColour(NumberEdit* edit, QLabel* swatch, lk::Rgb& colour);
  void applyPreview();
  void showStrip();

  lk::maker::MakerFont preview_;
  std::optional<lk::PixelFont> bitmapFont_;
  QString bitmapFontFolder_;
  QImage strip_;
  lk::maker::StripLayout layout_;
  QWidget* stripHolder_;
  // The last colours and offset that read.
  lk::Rgb ink_, paper_, gradient_, outline_, shadow_;
  std::pair<int, int> shadowOffset_{1, 1};
};
