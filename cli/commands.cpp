#include "cli/commands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#include "core/conversion.h"
#include "core/files.h"
#include "core/fon.h"
#include "core/messages.h"

namespace cli {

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

void printInfo(const lk::ConversionState& state, lk::SizeCheck size, bool json) {
  if (!json) {
    std::cout << state.caption << '\n' << "width data :";
    for (int w : state.widths) std::cout << ' ' << w;
    std::cout << '\n' << lk::messages::sizeLine(size.difference, size.recordsMissing) << '\n';
    return;
  }
  std::cout << "{\"count\": " << int(state.header.count) << ", \"height\": " << int(state.header.height)
            << ", \"size_difference\": " << size.difference << ", \"widths\": [";
  for (std::size_t i = 0; i < state.widths.size(); ++i) std::cout << (i ? ", " : "") << state.widths[i];
  std::cout << "], \"palette\": [";
  for (int i = 0; i < 256; ++i) {
    const lk::Rgb c = (*state.fontPalette)[i];
    std::cout << (i ? ", " : "") << '[' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ']';
  }
  std::cout << "]}\n";
}

// A command stopped before it wrote anything.
int refuse(const std::string& message) {
  std::cerr << message << '\n';
  return 1;
}

}  // namespace

int info(const std::string& font, bool json) {
  lk::ConversionState state;
  const lk::MappedFile file(font, lk::kRecordsLimit, lk::kPaletteBytes);
  const lk::FonFile fon{file.bytes(), file.tail(), file.size()};
  lk::loadFont(state, fon);
  printInfo(state, lk::checkSize(lk::readFon(fon), std::size_t(fon.size)), json);
  return 0;
}

int exportStrip(const std::string& font, const std::string& out) {
  ConsoleUi ui;
  lk::ConversionState state;
  lk::openfon(state, font);
  if (!lk::exportAllowed(state, ui)) return 1;
  const std::string target = lk::forceExtension(out, ".bmp");
  if (lk::sameFile(font, target)) return refuse(lk::messages::outputIsInput(target));
  lk::exportBitmap(state, target, ui);
  std::cout << target << '\n';
  return 0;
}

int importStrip(const std::string& bitmap, const std::string& out, std::optional<lk::Rgb> separator,
                const std::optional<std::string>& intoPaletteOf) {
  ConsoleUi ui;
  lk::ConversionState state;
  if (intoPaletteOf) {
    lk::openfon(state, *intoPaletteOf);
    if (!lk::importIntoPaletteFile(state, bitmap, ui)) return 1;
  } else if (!lk::importBitmap(state, bitmap, ui)) {
    return 1;
  }
  if (separator) state.separator = *separator;
  lk::scan(state, ui);
  if (!lk::saveAllowed(state, ui)) return 1;
  const std::string target = lk::forceExtension(out, ".fon");
  if (lk::sameFile(bitmap, target)) return refuse(lk::messages::outputIsInput(target));
  lk::savefon(state, target, ui);
  std::cout << target << '\n';
  return 0;
}

// The render command runs in letterkiln-render: it needs Qt, whose libraries
// would add their start-up to every other command.
int render(const RenderOptions& options, const std::string& out) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string helper = (self.parent_path() / "letterkiln-render").string();
  std::vector<std::string> args = renderArguments(options);
  args.insert(args.begin(), helper);
  args.insert(args.end(), {"--", out});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(helper.c_str(), argv.data());
  std::cerr << "Cannot start " << helper << ": " << std::strerror(errno) << '\n';
  return 1;
}

lk::Rgb parseColour(const std::string& option, const std::string& text) {
  int r = -1, g = -1, b = -1;
  char end = 0;
  if (std::sscanf(text.c_str(), "%d,%d,%d%c", &r, &g, &b, &end) != 3 || r < 0 || r > 255 || g < 0 || g > 255 ||
      b < 0 || b > 255)
    throw CLI::ValidationError(option, "expects R,G,B with each part from 0 to 255, not " + text);
  return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
}

}  // namespace cli
