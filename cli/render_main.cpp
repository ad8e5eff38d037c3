// letterkiln-render: the render command of letterkiln-cli, which hands over to
// this program so that the other commands start without loading Qt.
// Usage (as letterkiln-cli passes it): letterkiln-render [--family NAME]
// [--size POINTS] [--bold] [--underline] OUT
#include <CLI/CLI.hpp>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <iostream>
#include <string>

#include "cli/render_options.h"
#include "controls/fonts.h"
#include "fontmaker/render.h"

int main(int argc, char** argv) {
  CLI::App app{"Draws characters 33 to 255 of an installed font into a 24-bit BMP strip."};
  cli::RenderOptions options;
  std::string out;
  cli::addRenderOptions(app, options);
  app.add_option("OUT", out)->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }

  // Drawn on Qt's offscreen platform, so that no display is needed. Without a
  // family or size it is the font maker's starting font.
  lk::maker::MakerFont font;
  if (options.family) font.face = QString::fromStdString(*options.family);
  if (options.points) font.setSize(*options.points);
  font.bold = options.bold;
  font.underline = options.underline;
  try {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication qt(qtArgc, argv);
    fonts::useTahoma();
    const QFont drawn = lk::maker::toQFont(font);
    if (!QFontDatabase::families().contains(drawn.family(), Qt::CaseInsensitive))
      std::cerr << "no font family " << font.face.toStdString() << ", drawn in "
                << QFontInfo(drawn).family().toStdString() << '\n';
    std::cout << lk::maker::saveStrip(lk::maker::renderStrip(drawn), out) << '\n';
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
}
