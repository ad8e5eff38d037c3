// letterkiln-cli: the converter's operations without a window, for batch work.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/conversion.h"
#include "core/errors.h"
#include "core/files.h"

namespace {

// Messages go to standard error, with the program's carriage returns as line breaks.
class ConsoleUi : public lk::Ui {
 public:
  void message(const std::string& text) override {
    std::string lines = text;
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    std::cerr << lines << '\n';
  }
};

void printInfo(const lk::ConversionState& state, bool json) {
  if (!json) {
    std::cout << state.caption << '\n' << "width data :";
    for (int w : state.widths) std::cout << ' ' << w;
    std::cout << '\n';
    return;
  }
  std::cout << "{\"count\": " << int(state.header.count) << ", \"height\": " << int(state.header.height)
            << ", \"widths\": [";
  for (std::size_t i = 0; i < state.widths.size(); ++i) std::cout << (i ? ", " : "") << state.widths[i];
  std::cout << "], \"palette\": [";
  for (int i = 0; i < 256; ++i) {
    const lk::Rgb c = (*state.fontPalette)[i];
    std::cout << (i ? ", " : "") << '[' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ']';
  }
  std::cout << "]}\n";
}

// "R,G,B" with each part 0 to 255.
lk::Rgb parseColour(const std::string& text) {
  int r = -1, g = -1, b = -1;
  char end = 0;
  if (std::sscanf(text.c_str(), "%d,%d,%d%c", &r, &g, &b, &end) != 3 || r < 0 || r > 255 || g < 0 || g > 255 ||
      b < 0 || b > 255)
    throw CLI::ValidationError("--separator", "expects R,G,B with each part from 0 to 255, not " + text);
  return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
}

// The render command runs in letterkiln-render, beside this program: it needs
// Qt, whose libraries would add their start-up to every other command.
int renderStrip(std::vector<std::string> args) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string helper = (self.parent_path() / "letterkiln-render").string();
  args.insert(args.begin(), helper);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(helper.c_str(), argv.data());
  std::cerr << "Cannot start " << helper << ": " << std::strerror(errno) << '\n';
  return 1;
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

  std::string family;
  int points = 0;
  bool bold = false, underline = false;
  CLI::App* renderCmd = app.add_subcommand(
      "render", "Draw characters 33 to 255 of an installed font into a 24-bit BMP strip, as the font maker does");
  CLI::Option* familyOpt = renderCmd->add_option("--family", family, "The font family (default: Tahoma)");
  CLI::Option* sizeOpt =
      renderCmd->add_option("--size", points, "The size in points at 96 dpi (default: 11-pixel characters)");
  renderCmd->add_flag("--bold", bold, "Bold");
  renderCmd->add_flag("--underline", underline, "Underlined");
  renderCmd->add_option("OUT", out, "The BMP to write (its extension becomes .bmp)")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }

  ConsoleUi ui;
  lk::ConversionState state;
  try {
    if (*info) {
      lk::openfon(state, font);
      printInfo(state, json);
      return 0;
    }
    if (*exportCmd) {
      lk::openfon(state, font);
      if (!lk::exportAllowed(state, ui)) return 1;
      const std::string target = lk::forceExtension(out, ".bmp");
      lk::exportBitmap(state, target);
      std::cout << target << '\n';
      return 0;
    }
    if (*importCmd) {
      std::optional<lk::Rgb> chosen;
      if (!separator.empty()) chosen = parseColour(separator);
      if (!lk::importBitmap(state, bitmap, ui)) return 1;
      if (chosen) state.separator = *chosen;
      lk::scan(state, ui);
      if (!lk::saveAllowed(state, ui)) return 1;
      const std::string target = lk::forceExtension(out, ".fon");
      lk::savefon(state, target, ui);
      std::cout << target << '\n';
      return 0;
    }
    if (*renderCmd) {
      std::vector<std::string> args;
      if (*familyOpt) args.insert(args.end(), {"--family", family});
      if (*sizeOpt) args.insert(args.end(), {"--size", std::to_string(points)});
      if (bold) args.push_back("--bold");
      if (underline) args.push_back("--underline");
      args.insert(args.end(), {"--", out});
      return renderStrip(args);
    }
  } catch (const CLI::ValidationError& e) {
    std::cerr << e.what() << '\n';
    return 2;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 2;
}
