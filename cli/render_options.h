// The options of the render command, declared once for letterkiln-cli, which
// parses them and hands them over, and letterkiln-render, which draws.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

namespace cli {

struct RenderOptions {
  std::optional<std::string> family;  // none: the font maker's starting font
  std::optional<int> points;
  bool bold = false;
  bool underline = false;
};

void addRenderOptions(CLI::App& command, RenderOptions& options);

// The options again as arguments, for the hand-over to letterkiln-render.
std::vector<std::string> renderArguments(const RenderOptions& options);

}  // namespace cli
