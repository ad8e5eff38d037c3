// Start-up: the application object, then the windows in their order, then the
// event loop, which runs until the converter window is closed.

#include <QTimer>

#include <memory>

#include "app/converterwindow.h"
#include "app/aboutbox.h"
#include "app/pictures.h"
#include "app/settings.h"
#include "controls/texts.h"
#include "controls/vcl.h"
#include "fontmaker/fontmakerwindow.h"

int main(int argc, char** argv) {
  // The windows are laid out in pixels and are not scaled to the screen.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  vcl::Application app(argc, argv);
  app.setTitle(texts::kTitle);
  app.setWindowIcon(pictures::appIcon());
  // The converter window ends the program when it closes, whatever else is
  // open; the other windows only hide.
  app.setQuitOnLastWindowClosed(false);

  // Its exception reporter takes over while it is built, so it covers all
  // that follows.
  auto converter = std::make_unique<ConverterWindow>();
  settings::restoreCodePage(converter->document());
  QObject::connect(converter.get(), &ConverterWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);

  auto about = std::make_unique<AboutBox>();
  converter->setAbout(about.get());

  // Third, hidden; the font maker button shows it.
  auto fontMaker = std::make_unique<FontMakerWindow>();
  converter->setFontMaker(fontMaker.get());
  // "to converter": the maker strip as a font in the converter's palette,
  // loaded there as a file would be.
  fontMaker->converterPalette = [w = converter.get()] { return w->state().fontPalette; };
  fontMaker->toConverter = [w = converter.get()](std::span<const std::uint8_t> file) {
    w->openBytes(file);
    w->raise();
    w->activateWindow();
  };

  converter->show();
  // After the font of the command line, inside the event loop.
  QTimer::singleShot(0, converter.get(), &ConverterWindow::offerRecovery);
  return app.exec();
}
