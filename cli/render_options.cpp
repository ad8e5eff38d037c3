#include "cli/render_options.h"

namespace cli {

void addRenderOptions(CLI::App& command, RenderOptions& options) {
  command.add_option("--family", options.family, "The font family (default: Tahoma)");
  command.add_option("--size", options.points, "The size in points at 96 dpi (default: 11-pixel characters)");
  command.add_flag("--bold", options.bold, "Bold");
  command.add_flag("--underline", options.underline, "Underlined");
}

std::vector<std::string> renderArguments(const RenderOptions& options) {
  std::vector<std::string> args;
  if (options.family) args.insert(args.end(), {"--family", *options.family});
  if (options.points) args.insert(args.end(), {"--size", std::to_string(*options.points)});
  if (options.bold) args.push_back("--bold");
  if (options.underline) args.push_back("--underline");
  return args;
}

}  // namespace cli
