#include "cli/options.h"

#include <charconv>
#include <string>

#include "core/codepage.h"

namespace cli {

CLI::Option* addCodePageOption(CLI::App& command, int& codePage) {
  const CLI::Validator known(
      [](std::string& text) -> std::string {
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size() && lk::isSupportedCodePage(number)) return {};
        return lk::unsupportedCodePageMessage(text);
      },
      "CODEPAGE");
  return command
      .add_option("--codepage", codePage, "The code page of the text: " + lk::codePageList() + " (default: 1250)")
      ->check(known);
}

}  // namespace cli
