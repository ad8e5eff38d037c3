// The font maker window, "Font to image": renders characters 33 to 255 of any
// installed font into a strip with fuchsia separators and saves it as a BMP.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "controls/texts.h"
#include "fontmaker/render.h"

class QComboBox;
class QFrame;
class QLabel;
class QScrollArea;
class TBraskbtn;
class TQVR_edit;
class Tcheckbox_32;

// The save dialog component: one filter entry, no default extension, no
// question before overwriting. It runs through the windows' dialogs().
class TSaveDialog {
 public:
  QString Filter;
  QString FileName;

  // True with FileName set for a chosen name, false for a cancel.
  bool Execute(QWidget* parent);
};

class Twnd_fontmaker : public QWidget {
  Q_OBJECT
 public:
  explicit Twnd_fontmaker(QWidget* parent = nullptr);
  ~Twnd_fontmaker() override;

  QScrollArea* ScrollBox1;
  QLabel* font;  // the image view of the strip
  QFrame* Panel1;
  QComboBox* box_font;
  QLabel* Label_fontprev;
  TQVR_edit* edit_fontsize;
  TBraskbtn* btn_create;
  TBraskbtn* btn_save;
  TSaveDialog SaveDialog1{texts::kBmpFilter, {}};
  Tcheckbox_32* box_bold;
  Tcheckbox_32* box_underline;

  void FormShow();
  void box_fontChange();
  void btn_createClick(QObject* sender);
  void btn_saveClick(QObject* sender);
  void box_boldClick();

  // The font the strip is rendered in, shown by Label_fontprev.
  const lk::maker::MakerFont& previewFont() const { return preview_; }
  // The maker strip; null until the first rendering.
  const QImage& strip() const { return strip_; }

  static QImage createGlyph();  // 17 x 16 on magenta
  static QImage saveGlyph();    // 15 x 15 on magenta

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildWindow();
  void buildStripArea();
  void buildPanel();
  void connectHandlers();
  void applyPreview();
  void showStrip();

  lk::maker::MakerFont preview_;
  QImage strip_;
  QWidget* stripHolder_;
};
