// letterkiln-cli: the converter's operations without a window, for batch work.
// main parses the command line and maps errors to exit statuses; each command
// is a function of commands.cpp.
#include <CLI/CLI.hpp>

#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/render_options.h"
#include "core/errors.h"
#include "core/messages.h"

namespace {

// The exit statuses.
constexpr int kDone = 0, kStopped = 1, kUsage = 2, kSavedBut = 3;

// Runs a command and maps what it throws to an exit status and a message.
template <class Command>
int run(Command command) {
  try {
    return command();
  } catch (const CLI::ValidationError& e) {
    std::cerr << e.what() << '\n';
    return kUsage;
  } catch (const lk::SavedButError& e) {
    std::cerr << e.what() << '\n';
    return kSavedBut;
  } catch (const std::bad_alloc&) {
    std::cerr << lk::messages::outOfMemory << '\n';
    return kStopped;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return kStopped;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Letterkiln: converts GTA .fon fonts to 8-bit BMP glyph strips and back."};
  app.require_subcommand(1);

  bool json = false;
  std::string font, out, bitmap, separator;

  CLI::App* info = app.add_subcommand("info", "Print a font's status line and widths, as the open button loads it");
  info->add_flag("--json", json, "One JSON object: count, height, widths and the 256 palette colours");
  info->add_option("FONT", font, "The .fon file")->required();

  CLI::App* exportCmd = app.add_subcommand("export", "Load a font and export its glyph strip as an 8-bit BMP");
  exportCmd->add_option("FONT", font, "The .fon file")->required();
  exportCmd->add_option("OUT", out, "The BMP to write (its extension becomes .bmp)")->required();

  CLI::App* importCmd =
      app.add_subcommand("import", "Import an 8-bit BMP glyph strip, scan it for separators and save it as a font");
  importCmd->add_option("BITMAP", bitmap, "The 8-bit BMP file")->required();
  importCmd->add_option("OUT", out, "The .fon file to write (its extension becomes .fon)")->required();
  importCmd->add_option("--separator", separator,
                        "Separator colour as R,G,B (default: the colour of the top-right pixel)");

  cli::RenderOptions render;
  CLI::App* renderCmd = app.add_subcommand(
      "render", "Draw characters 33 to 255 of an installed font into a 24-bit BMP strip, as the font maker does");
  cli::addRenderOptions(*renderCmd, render);
  renderCmd->add_option("OUT", out, "The BMP to write (its extension becomes .bmp)")->required();

  std::optional<std::string> paletteFrom;
  CLI::App* makeCmd = app.add_subcommand(
      "make", "Draw an installed font as render does, reduce it to a font's palette and save it as a .fon");
  makeCmd->add_option("OUT", out, "The .fon file to write (its extension becomes .fon)")->required();
  cli::addRenderOptions(*makeCmd, render);
  cli::addMakeOptions(*makeCmd, paletteFrom);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return kUsage;
  }

  const int status = run([&] {
    if (*info) return cli::info(font, json);
    if (*exportCmd) return cli::exportStrip(font, out);
    if (*importCmd) {
      std::optional<lk::Rgb> chosen;
      if (!separator.empty()) chosen = cli::parseColour("--separator", separator);
      return cli::importStrip(bitmap, out, chosen);
    }
    if (*renderCmd) return cli::render(render, out);
    if (*makeCmd) return cli::make(render, paletteFrom, out);
    return kUsage;
  });
  // What was printed must have reached its reader (not a full disk or a pipe
  // that closed).
  if (!(std::cout << std::flush)) {
    std::cerr << lk::messages::cannotWriteOutput << '\n';
    return status == kDone ? kStopped : status;
  }
  return status;
}
