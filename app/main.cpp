// Start-up: the application object, then the windows in their order, then the
// event loop, which runs until the converter window is closed.

#include <memory>

#include "app/Unit1.h"
#include "app/aboutUnit.h"
#include "app/pictures.h"
#include "controls/texts.h"
#include "controls/vcl.h"
#include "fontmaker/fontmaker.h"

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
  auto fon_wnd = std::make_unique<Tfon_wnd>();
  QObject::connect(fon_wnd.get(), &Tfon_wnd::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);

  auto about = std::make_unique<Tabout>();
  fon_wnd->setAbout(about.get());

  // Third, hidden; the font maker button shows it.
  auto wnd_fontmaker = std::make_unique<Twnd_fontmaker>();
  fon_wnd->setFontMaker(wnd_fontmaker.get());
  // "to converter": the maker strip as a font in the converter's palette,
  // loaded there as a file would be.
  wnd_fontmaker->converterPalette = [w = fon_wnd.get()] { return w->state().fontPalette; };
  wnd_fontmaker->toConverter = [w = fon_wnd.get()](std::span<const std::uint8_t> file) {
    w->openBytes(file);
    w->raise();
    w->activateWindow();
  };

  fon_wnd->show();
  return app.exec();
}
