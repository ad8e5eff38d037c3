// letterkiln-render: the render and make commands of letterkiln-cli, which
// hands over to this program so that the other commands start without
// loading Qt.
// Usage (as letterkiln-cli passes it): letterkiln-render [render options]
// [--make [--palette-from FONT]] OUT
#include <CLI/CLI.hpp>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>

#include "cli/console_ui.h"
#include "cli/render_options.h"
#include "cli/standard_output.h"
#include "core/codepage.h"
#include "core/conversion.h"
#include "core/files.h"
#include "core/fontfile.h"
#include "core/messages.h"
#include "core/pixelfont.h"
#include "core/platform.h"
#include "fontmaker/fonts.h"
#include "fontmaker/reduce.h"
#include "fontmaker/render.h"
#include "letterkiln/version.h"

namespace {

// Qt wants a runtime folder on Linux; where XDG_RUNTIME_DIR is unset (cron, ssh
// without a login session, containers) it warns on standard error and makes one
// in /tmp that stays. This gives it a private one for the run, removed after.
// Windows has none.
class RuntimeFolder {
 public:
#ifdef _WIN32
  RuntimeFolder() = default;
#else
  RuntimeFolder() {
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    std::error_code ec;
    std::string name = (std::filesystem::temp_directory_path(ec) / "letterkiln-render-XXXXXX").string();
    if (ec || !mkdtemp(name.data())) return;  // Qt's own fallback then, warning and all
    path_ = name;
    setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
  }
  ~RuntimeFolder() {
    if (!path_.empty()) rmdir(path_.c_str());
  }
#endif
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;

 private:
  std::string path_;
};

// The installed font asked for: without a family or size it is the font
// maker's starting font.
lk::maker::MakerFont makerFont(const cli::RenderOptions& options) {
  lk::maker::MakerFont font;
  if (options.family) font.face = QString::fromStdString(*options.family);
  if (options.points) font.setSize(*options.points);
  font.bold = options.bold;
  font.underline = options.underline;
  return font;
}

lk::maker::RenderedStrip drawInstalled(const cli::RenderOptions& options, const lk::CodePage& codePage) {
  const lk::maker::MakerFont font = makerFont(options);
  fonts::useTahoma();
  const QFont drawn = lk::maker::toQFont(font);
  if (!QFontDatabase::families().contains(drawn.family(), Qt::CaseInsensitive))
    std::cerr << lk::messages::familyMissing(font.face.toStdString(), QFontInfo(drawn).family().toStdString()) << '\n';
  return lk::maker::drawStrip(drawn, options.style, codePage);
}

// The strip in a pixel font; each character it lacks is named.
lk::maker::RenderedStrip drawPixels(const lk::PixelFont& font, const cli::RenderOptions& options,
                                    const lk::CodePage& codePage) {
  for (char32_t c : lk::glyphsForCodes(font, codePage).missing) std::cerr << lk::missingGlyphLine(c) << '\n';
  return lk::maker::drawStrip(font, options.style, codePage);
}

// Draws the strip and saves it, or the font made of it: the exit status.
// Drawn on Qt's offscreen platform, so that no display is needed.
int run(const cli::RenderOptions& options, bool make, const std::optional<std::string>& paletteFrom,
        const std::string& out, char** argv) {
  try {
    // The palette and the pixel font first: a file that cannot be read stops
    // the command before anything is drawn.
    lk::Palette palette = lk::startupPalette();
    const std::string target = lk::forceExtension(out, make ? ".fon" : ".bmp");
    if (make && paletteFrom) {
      palette = lk::readFonFile(*paletteFrom).palette;
      if (lk::sameFile(*paletteFrom, target)) {
        std::cerr << lk::messages::outputIsInput(target) << '\n';
        return 1;
      }
    }
    std::optional<lk::PixelFont> pixelFont;
    if (options.bitmapFont) {
      pixelFont = lk::readPixelFontFile(*options.bitmapFont);
      if (lk::sameFile(*options.bitmapFont, target)) {
        std::cerr << lk::messages::outputIsInput(target) << '\n';
        return 1;
      }
    }
    const std::shared_ptr<const lk::CodePage> codePage = options.codePage.load();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const RuntimeFolder runtime;
    int qtArgc = 1;
    QGuiApplication qt(qtArgc, argv);
    std::optional<lk::maker::RenderedStrip> drawnStrip;
    try {
      drawnStrip = pixelFont ? drawPixels(*pixelFont, options, *codePage) : drawInstalled(options, *codePage);
    } catch (const lk::Error&) {
      // The window says only that the picture cannot be made; here the limit is named.
      const lk::maker::StripLayout layout =
          pixelFont ? lk::maker::measureStrip(*pixelFont, options.style, *codePage)
                    : lk::maker::measureStrip(lk::maker::toQFont(makerFont(options)), options.style, *codePage);
      if (std::int64_t(layout.width) * layout.height <= lk::maker::kMaxStripPixels) throw;
      std::cerr << lk::messages::stripTooLarge(layout.width, layout.height, lk::maker::kMaxStripPixels) << '\n';
      return 1;
    }
    const lk::maker::RenderedStrip& strip = *drawnStrip;
    if (!make) {
      cli::printWritten(lk::maker::saveStrip(strip.image, out));
      return 0;
    }
    cli::ConsoleUi ui;
    const auto file = lk::maker::makeFont(strip.image, strip.layout, palette, ui);
    if (!file) return 1;
    lk::writeWholeFile(target, *file);
    cli::printWritten(target);
    return 0;
  } catch (const std::bad_alloc&) {
    std::cerr << lk::messages::outOfMemory << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << cli::errorText(e) << '\n';
    return 1;
  }
}

}  // namespace

int main(int systemArgc, char** systemArgv) {
  // UTF-8 on both systems: Windows hands the C runtime the ANSI code page's.
  lk::platform::Utf8Arguments arguments(systemArgc, systemArgv);
  const int argc = arguments.argc();
  char** argv = arguments.argv();
  CLI::App app{
      "Draws characters 33 to 255 of an installed font or a pixel font into a 24-bit BMP strip, or a .fon font."};
  // A name that begins with "/" is a file on Windows too, never an option.
  app.allow_windows_style_options(false);
  cli::RenderOptions options;
  bool make = false;
  std::optional<std::string> paletteFrom;
  std::string out;
  cli::addRenderOptions(app, options);
  app.add_flag("--make", make, "Reduce the strip to a palette and save it as a .fon");
  cli::addMakeOptions(app, paletteFrom);
  app.add_option("OUT", out)->required();
  app.set_version_flag("--version", "letterkiln-render " LETTERKILN_VERSION, "Print the version and exit");
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return cli::afterOutput(app.exit(e));
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }

  return cli::afterOutput(run(options, make, paletteFrom, out, argv));
}
