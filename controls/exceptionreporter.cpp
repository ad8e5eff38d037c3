/*
 * Shows error messages in a small modal dialog, and takes over the application's OnException while
 * a reporter exists. ApplicationException and DisplayException both lead to report, which opens
 * the dialog or, if one is already up, adds the text to it. The showing flag and the pointers to
 * the dialog and its text box are shared by the whole program, so there is one dialog at a time,
 * whichever reporter is called.
 */
#include "controls/exceptionreporter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStringList>

#include <functional>
#include <memory>

#include "controls/bevelbutton.h"
#include "controls/dialogs.h"
#include "controls/texts.h"
#include "controls/vcl.h"

namespace {

// One set for the whole program, shared by all reporters.
std::function<void(QObject*, const QString&)> SavedOnException;
bool DialogShowingFlag = false;
// QPointer turns null by itself when the widget is deleted, so the accessors below cannot hand out
// a dead dialog.
QPointer<QDialog> OpenDialog;
QPointer<QPlainTextEdit> OpenBox;

// The dialog's outer size; the client area is this less the frame.
constexpr int kOuterWidth = 379, kOuterHeight = 193;
using vcl::kFrameHeight;
using vcl::kFrameWidth;

// Each letter stands for a colour chosen in ExceptionGlyph, and a dot becomes the fuchsia
// background. Every row needs 16 characters, because 16 are read from each.
const char* const kGlyphRows[16] = {
    ".....mmmmm......", "...mmrrrrrmm....", "..mrrrrrrrrrm...", ".mrrwrrrrrwrrm..",
    ".mrwwwrrrwwwrmg.", "mrrrwwwrwwwrrrm.", "mrrrrwwwwwrrrrmg", "mrrrrrwwwrrrrrmg",
    "mrrrrwwwwwrrrrmg", "mrrrwwwrwwwrrrmg", ".mrwwwrrrwwwrmgg", ".mrrwrrrrrwrrmg.",
    "..mrrrrrrrrrmgg.", "...mmrrrrrmmgg..", "....gmmmmmggg...", "......ggggg.....",
};

// The lines of a message as a memo's Lines would hold them: CR, LF and
// CR LF all break, and a final break opens no further line.
QString asLines(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Only one break is removed: "One\r\n\r\n" ends as "One\n", which still shows a blank second
  // line.
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text;
}

}  // namespace

ExceptionReporter::ExceptionReporter(QObject* owner) : QObject(owner) {
  if (auto* app = vcl::Application::instance()) {
    SavedOnException = app->OnException;
    // The lambda captures this, so the destructor has to put the saved handler back before the
    // object is gone.
    app->OnException = [this](QObject* sender, const QString& message) { ApplicationException(sender, message); };
  }
}

ExceptionReporter::~ExceptionReporter() {
  if (auto* app = vcl::Application::instance()) app->OnException = SavedOnException;
}

bool ExceptionReporter::DialogShowing() { return DialogShowingFlag; }
QDialog* ExceptionReporter::openDialog() { return OpenDialog.data(); }
QPlainTextEdit* ExceptionReporter::openMessageBox() { return OpenBox.data(); }

QImage ExceptionReporter::ExceptionGlyph() {
  QImage img(16, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      QRgb c = vcl::toQColor(vcl::clFuchsia).rgb();
      switch (kGlyphRows[y][x]) {
        case 'm': c = qRgb(128, 0, 0); break;
        case 'r': c = qRgb(255, 0, 0); break;
        case 'w': c = qRgb(255, 255, 255); break;
        case 'g': c = qRgb(128, 128, 128); break;
        default: break;
      }
      img.setPixel(x, y, c);
    }
  return img;
}

void ExceptionReporter::ApplicationException(QObject*, const QString& message) { report(message); }

void ExceptionReporter::DisplayException(const QString& message) { report(message); }

void ExceptionReporter::report(const QString& message) {
  if (DialogShowingFlag) {
    // Called from the open dialog's modal loop: add to that dialog.
    if (OpenBox) {
      const QString lines = asLines(message);
      if (OpenBox->document()->isEmpty())
        OpenBox->setPlainText(lines);
      else
        OpenBox->appendPlainText(lines);
    }
    return;
  }
  ShowErrorDialog(message);
}

void ExceptionReporter::ShowErrorDialog(const QString& message) {
  // Leaves before the flag is raised, so there is nothing to reset.
  if (ignoreExceptions_) return;
  // Raised before the dialog is built, so an error reported during the building cannot open a
  // second one.
  DialogShowingFlag = true;
  try {
    const QString title = applicationTitle();
    // Without a parent the dialog belongs to the unique_ptr. The widgets created below are its
    // children and go with it, also when something throws halfway.
    auto dlg = std::make_unique<QDialog>(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dlg->setWindowTitle(title);
    // Positions are client positions; the frame is the window manager's.
    dlg->setFixedSize(kOuterWidth - kFrameWidth, kOuterHeight - kFrameHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect g = screen->geometry();
      // Centres by the outer size: on a screen 1920 by 1080 at the origin it is placed at (770,
      // 443). Adding g.x() and g.y() keeps that right for a screen that starts elsewhere.
      dlg->move(g.x() + (g.width() - kOuterWidth) / 2, g.y() + (g.height() - kOuterHeight) / 2);
    }

    auto* glyph = new QLabel(dlg.get());
    glyph->setObjectName(QStringLiteral("glyph"));
    // Transparency needs the alpha channel of ARGB32. The bottom-left pixel is background, so its
    // fuchsia is the key, and pixels of that colour become 0, fully transparent.
    QImage pic = ExceptionGlyph().convertToFormat(QImage::Format_ARGB32);
    const QRgb key = pic.pixel(0, pic.height() - 1);
    for (int y = 0; y < pic.height(); ++y)
      for (int x = 0; x < pic.width(); ++x)
        if (pic.pixel(x, y) == key) pic.setPixel(x, y, 0);
    glyph->setPixmap(QPixmap::fromImage(pic));
    glyph->setGeometry(8, 8, pic.width(), pic.height());

    auto* headline = new QLabel(title + texts::reporter::kReported, dlg.get());
    headline->setObjectName(QStringLiteral("headline"));
    headline->move(35, 8);
    headline->adjustSize();

    auto* box = new QPlainTextEdit(dlg.get());
    box->setObjectName(QStringLiteral("messagebox"));
    box->setGeometry(8, 35, 358, 100);
    box->setReadOnly(true);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setLineWidth(1);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setPlainText(asLines(message));

    QDialog* d = dlg.get();
    auto* close = new BevelButton(d);
    close->setObjectName(QStringLiteral("close"));
    close->setGeometry(287, 142, 79, 22);
    close->setCaption(texts::reporter::kClose);
    // d is a plain pointer, which is fine because the button is a child of that dialog and cannot
    // outlive it. accept() ends the exec() below.
    close->OnClick = [d](QObject*) { d->accept(); };

    if (terminateButton_) {
      auto* terminate = new BevelButton(d);
      terminate->setObjectName(QStringLiteral("terminate"));
      terminate->setGeometry(170, 142, 110, 22);
      terminate->setCaption(texts::reporter::kTerminate);
      // Ends every running loop, this dialog's modal loop first: it closes
      // with no result and the main loop ends after the report returns.
      terminate->OnClick = [](QObject*) {
        if (auto* app = vcl::Application::instance())
          app->Terminate();
        else
          QCoreApplication::exit(0);
      };
    }
    // With the focus on this button, Enter or Space closes the dialog straight away.
    close->setFocus();

    // Set once all widgets exist, so report finds a finished text box while exec() runs its event
    // loop.
    OpenDialog = d;
    OpenBox = box;
    dlg->exec();
  } catch (...) {
    // A failing report must not report itself.
  }
  // Reached after a normal close and after a caught exception alike. If the flag stayed up, report
  // would take the dialog for open and no later error would be shown.
  OpenDialog = nullptr;
  OpenBox = nullptr;
  DialogShowingFlag = false;
}
