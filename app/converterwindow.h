#pragma once
// The converter window: holds the font's document, shows its state in its
// controls and binds the buttons, the strip, the drop receiver and the command
// line to the document's operations.

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <span>

#include "app/fontdocument.h"
#include "app/glypheditor.h"
#include "controls/vcl.h"
#include "core/codepage.h"
#include "core/conversion.h"

class QAction;
class QDialog;
class QLabel;
class QListWidget;
class QScrollArea;
class AlignedToolButton;
class BevelButton;
class TGauge;
class TPaletteImage;
class TPanel;
class FileDropReceiver;
class ExceptionReporter;
class TShape;
class StripView;
namespace lk {
struct EditArea;
}

// A file dialog of the form: open or save, with its one filter mask.
struct TFileDialog {
  enum Kind { Open, Save };
  Kind kind;
  QString Filter;  // "description|pattern", as "*.fon|*.fon"
};

class ConverterWindow : public QWidget, private lk::Ui {
  Q_OBJECT
 public:
  explicit ConverterWindow(QWidget* parent = nullptr);
  ~ConverterWindow() override;

  // The components, under the names of the form.
  ExceptionReporter* QVR_friendlyexception1;
  TPanel* Panel1;
  AlignedToolButton* btn_open;
  AlignedToolButton* btn_save;
  TShape* Shape1;
  AlignedToolButton* btn_import;
  AlignedToolButton* btn_export;
  TShape* Shape3;
  AlignedToolButton* btn_fontmaker;
  AlignedToolButton* btn_about;
  QLabel* Label2;
  TPaletteImage* fontpal;
  QLabel* Label1;
  TPanel* Panel2;
  TShape* Shape2;
  QLabel* widthdata;
  BevelButton* scanbtn;
  TPanel* Panel3;
  TPanel* Panel_scancolor;
  TPanel* Panel_selcolor;
  QListWidget* ListBox1;
  TPanel* Panel_color2;
  TPanel* Label_under;
  TPanel* Panel_clr2;
  TPanel* display;
  QLabel* Label3;
  TGauge* progress;
  QScrollArea* ScrollBox1;
  StripView* font;
  const TFileDialog OpenDialog1;
  const TFileDialog SaveDialog2;
  const TFileDialog OpenDialog2;
  const TFileDialog SaveDialog1;
  FileDropReceiver* QVR_dragdrop1;

  // The operations, each followed by showing what changed.
  void openfon(const QString& filename);
  // A font given as its file's bytes, loaded as the open button loads a file.
  void openBytes(std::span<const std::uint8_t> file);
  void savefon(const QString& filename);
  // The import of a chosen or dropped file, as the import button does.
  void importFile(const QString& filename);
  // The import of an image of any kind into the loaded font's palette.
  void importIntoPaletteClick(QObject* Sender);
  QAction* act_importIntoPalette;
  // The palette strip's colours as a palette file (.gpl, .pal, .act).
  void savePaletteClick(QObject* Sender);
  QAction* act_savePalette;

  // The event handlers.
  void FormShow(QObject* Sender);
  void btn_openClick(QObject* Sender);
  void btn_saveClick(QObject* Sender);
  void btn_importClick(QObject* Sender);
  void btn_exportClick(QObject* Sender);
  void scanbtnClick(QObject* Sender);
  void fontMouseDown(QObject* Sender, Qt::MouseButton Button, vcl::TShiftState Shift, int X, int Y);
  void fontMouseMove(QObject* Sender, vcl::TShiftState Shift, int X, int Y);
  void QVR_dragdrop1filesdropped(int numitems, const QStringList& list);
  void btn_fontmakerClick(QObject* Sender);
  void btn_aboutClick(QObject* Sender);

  FontDocument& document() { return document_; }
  const lk::ConversionState& state() const { return document_.state(); }
  // The code page of the strip's tip: the document's.
  int codePage() const { return document_.codePage(); }
  // The strip's tip at a pixel: the glyph there, its character and the palette entry.
  QString stripHint(int x, int y) const;

  // The glyph editor (double-click on the strip, its context menu, Ctrl+E),
  // at this glyph, or at the one picked in the width list.
  void openEditor(std::optional<std::size_t> glyph = std::nullopt);
  GlyphEditor* editor() const;

  // The command line after the program's name (the application's unless set).
  void setArguments(const QStringList& arguments);
  // The windows that the about and font maker buttons show; not owned.
  void setAbout(QDialog* about);
  void setFontMaker(QWidget* fontMaker);
  QWidget* fontMaker() const { return fontMaker_; }

 signals:
  // The window was closed, which ends the program.
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // lk::Ui: the message boxes and the save's progress panel.
  void message(const std::string& text) override;
  void saveStarted(int count) override;
  void saveProgress(int k) override;
  void saveFinished() override;

  void build();
  void buildWindow();
  void buildToolbar();
  void buildCaption();
  void buildProgressPanel();
  void buildRightColumn();
  void buildScanButton();
  void buildColourPanels();
  void buildStripArea();
  QString execute(const TFileDialog& dialog);
  void showStrip();
  void showWidths();
  void showSeparator();
  void showLoaded();
  void showImported();
  void followReplaced(FontDocument::Replaced how);
  // What an edit of the glyph editor changed.
  void followEdit(const lk::EditArea& area);
  void followWidths();
  // The scan without its guard, as the import runs it.
  void scan();
  // The save command without its guard: true when the font was saved.
  bool saveCommand();
  // With glyph editor edits not saved yet, asks whether to save them first:
  // true when the road that asked may go on.
  bool editsSettled();

  using Operation = FontDocument::Operation;

  FontDocument document_;
  QStringList arguments_;
  bool argumentsSet_ = false;
  bool commandLineLooked_ = false;
  QPointer<QDialog> about_;
  QPointer<QWidget> fontMaker_;
  QPointer<GlyphEditor> editor_;
};
