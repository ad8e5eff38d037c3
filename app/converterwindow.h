#pragma once
// The converter window: holds the font's document, shows its state in its
// controls and binds the buttons, the strip, the drop receiver and the command
// line to the document's operations.

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <span>

#include "app/fontdocument.h"
#include "app/glypheditor.h"
#include "app/recovery.h"
#include "app/settings.h"
#include "controls/vcl.h"
#include "core/codepage.h"
#include "core/conversion.h"
#include "core/ui.h"

class QAction;
class QDialog;
class QMenu;
class QLabel;
class QListWidget;
class QScrollArea;
class AlignedToolButton;
class BevelButton;
class FileDropReceiver;
class ExceptionReporter;
class StripView;
namespace lk {
struct EditArea;
}

// A file dialog of the window: open or save, with its one filter mask.
struct FileDialog {
  enum Kind { Open, Save };
  Kind kind;
  QString filter;            // "description|pattern", as "*.fon|*.fon"
  settings::FileKind files;  // whose folder it starts in
};

class ConverterWindow : public QWidget, private lk::Ui {
  Q_OBJECT
 public:
  explicit ConverterWindow(QWidget* parent = nullptr);
  ~ConverterWindow() override;

  // The controls, from top to bottom.
  ExceptionReporter* exceptionReporter;
  // The tool bar: the file buttons, the font maker and about buttons, the palette.
  BevelPanel* toolBar;
  AlignedToolButton* openButton;
  AlignedToolButton* saveButton;
  FilledRect* saveImportGap;
  AlignedToolButton* importButton;
  AlignedToolButton* exportButton;
  FilledRect* exportFontMakerGap;
  AlignedToolButton* fontMakerButton;
  AlignedToolButton* aboutButton;
  QLabel* paletteLabel;
  PaletteImage* paletteView;
  // The caption under the tool bar: the glyphs' number and height.
  QLabel* captionLabel;
  // The right column: the width list's title, the scan button, the separator
  // colour, the width list and the colour under the mouse.
  BevelPanel* rightColumn;
  FilledRect* columnGap;
  QLabel* widthsTitle;
  BevelButton* scanButton;
  BevelPanel* scanColourRow;
  BevelPanel* scanColourText;    // the separator colour as numbers
  BevelPanel* scanColourSwatch;  // the separator colour
  QListWidget* widthList;
  BevelPanel* probeRow;
  BevelPanel* probeText;    // the colour under the mouse as numbers
  BevelPanel* probeSwatch;  // the colour under the mouse
  // Along the bottom while a font is saved.
  BevelPanel* saveProgressPanel;
  QLabel* savingLabel;
  Gauge* saveProgressBar;
  // The strip, in a scroll area that fills the rest.
  QScrollArea* stripArea;
  StripView* stripView;
  const FileDialog openFontDialog;
  const FileDialog saveFontDialog;
  const FileDialog importDialog;
  const FileDialog exportDialog;
  FileDropReceiver* dropReceiver;

  // The operations, each shown by what the document tells.
  void openFile(const QString& filename);
  // The fonts last opened or saved, on the open button's context menu; filled
  // each time it is shown, with the files that are still there.
  QMenu* recentMenu;
  void fillRecentMenu();
  // A font given as its file's bytes, loaded as the open button loads a file.
  void openBytes(std::span<const std::uint8_t> file);
  void saveFile(const QString& filename);
  // The import of a chosen or dropped file, as the import button does.
  void importFile(const QString& filename);
  // The import of an image of any kind into the loaded font's palette.
  void importIntoPaletteClicked();
  QAction* importIntoPaletteAction;
  // The palette strip's colours as a palette file (.gpl, .pal, .act).
  void savePaletteClicked();
  QAction* savePaletteAction;

  // The event handlers.
  // The first show opens the font the command line names.
  void firstShown();
  void openClicked();
  void saveClicked();
  void importClicked();
  void exportClicked();
  void scanClicked();
  // A press on the strip takes the colour there as the separator's.
  void stripPressed(int x, int y);
  // A double-click opens the editor there; the colour its first press took is given back.
  void stripDoubleClicked(int x);
  void stripHovered(int x, int y);
  void filesDropped(const QStringList& files);
  void fontMakerClicked();
  void aboutClicked();

  FontDocument& document() { return document_; }
  // The copy of unsaved edits kept against a crash.
  Recovery& recovery() { return recovery_; }
  // At start-up: each copy that no running program owns, newest first, with
  // the question whether to restore it, keep it for later or delete it.
  void offerRecovery();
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
  QString execute(const FileDialog& dialog, int* chosenEntry = nullptr);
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
  Recovery recovery_{document_};
  QStringList arguments_;
  bool argumentsSet_ = false;
  bool commandLineLooked_ = false;
  QPointer<QDialog> about_;
  QPointer<QWidget> fontMaker_;
  QPointer<GlyphEditor> editor_;
  // The separator and its numbers before the last press on the strip took a
  // colour, for a double-click to put back.
  struct Pick {
    lk::Rgb separator;
    QString caption;
  };
  std::optional<Pick> beforePick_;
};
