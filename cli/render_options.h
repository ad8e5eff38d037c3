// The options of the render and make commands, declared once for
// letterkiln-cli, which parses them and hands them over, and letterkiln-render,
// which draws.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "core/codepage.h"
#include "core/image.h"
#include "core/style.h"

namespace cli {

struct RenderOptions {
  std::optional<std::string> bitmapFont;  // a PSF or BDF file drawn in place of an installed font
  std::optional<std::string> family;      // none: the font maker's starting font
  std::optional<int> points;
  bool bold = false;
  bool underline = false;
  lk::maker::Style style;
  CodePageChoice codePage;  // which character each code 33 to 255 is
};

void addRenderOptions(CLI::App& command, RenderOptions& options);
// The make command's own: the font whose palette the strip is reduced to.
void addMakeOptions(CLI::App& command, std::optional<std::string>& paletteFrom);

// The options again as arguments, for the hand-over to letterkiln-render.
std::vector<std::string> renderArguments(const RenderOptions& options);

// "R,G,B" with each part 0 to 255; throws CLI::ValidationError naming the option.
lk::Rgb parseColour(const std::string& option, const std::string& text);

}  // namespace cli
