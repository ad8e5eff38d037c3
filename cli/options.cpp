/*
 * Builds the command-line options that several commands share, with the checks that turn a bad
 * value into a usage error. A CLI11 validator accepts a value by returning an empty string and
 * refuses it by returning the complaint, so the checks here read the text themselves and word
 * their own messages. A rule that spans two options goes through checkAfterParse instead and runs
 * once the command's parse is complete. Parsing only records the code page's number or the map's
 * name; the table itself comes later, from load().
 */
#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string>

#include "core/charmap.h"
#include "core/codepage.h"
#include "core/compose.h"
#include "core/messages.h"

namespace cli {

namespace {

CLI::Validator wholeNumberFrom(const std::string& what, int min, std::optional<int> max) {
  const std::string range =
      max ? " from " + std::to_string(min) + " to " + std::to_string(*max) : " of " + std::to_string(min) + " or more";
  // The lambda copies what, range, min and max, since the validator is used after this call has
  // returned.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        int number = 0;
        // from_chars stops at the first character that does not fit and still reports success, so
        // the end is compared too: 12x gives 12 but is refused. A number too big for int sets
        // error.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error == std::errc() && end == text.data() + text.size() && number >= min && (!max || number <= *max))
          return {};
        return "expects " + what + range + ", not " + text;
      },
      "");
}

}  // namespace

CLI::Validator wholeNumber(const std::string& what, int min, int max) { return wholeNumberFrom(what, min, max); }
CLI::Validator wholeNumber(const std::string& what, int min) { return wholeNumberFrom(what, min, std::nullopt); }

CLI::Option* addCodePageOption(CLI::App& command, int& codePage) {
  const CLI::Validator known(
      [](std::string& text) -> std::string {
        // Read here as well as by CLI11, so that text which is no number also gets the message
        // about code pages.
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

std::shared_ptr<const lk::CodePage> CodePageChoice::load() const {
  // A map wins over the number, which keeps its default when only --map is given.
  return map ? lk::CodePage::loadMap(*map) : lk::CodePage::handle(number);
}

void checkAfterParse(CLI::App& command, std::function<void()> check) {
  // Each program builds its commands once and keeps them to its end.
  static std::map<const CLI::App*, std::shared_ptr<std::vector<std::function<void()>>>> checks;
  auto& list = checks[&command];
  if (!list) {
    list = std::make_shared<std::vector<std::function<void()>>>();
    // The callback shares the list, so checks added after it was set run too, in the order they
    // were added.
    command.parse_complete_callback([list = list] {
      for (const auto& c : *list) c();
    });
  }
  list->push_back(std::move(check));
}

CLI::Option* addCodePageOptions(CLI::App& command, CodePageChoice& choice, const std::string& mapDescription) {
  CLI::Option* codePage = addCodePageOption(command, choice.number);
  CLI::Option* map =
      command.add_option("--map", choice.map, mapDescription + lk::messages::mapFormatHint)->type_name("FILE");
  // Checked after the parse rather than declared with excludes(), which would
  // change how --help shows --codepage.
  checkAfterParse(command, [codePage, map] {
    // The counts tell what was typed, so the default code page does not clash with --map.
    if (codePage->count() > 0 && map->count() > 0) throw CLI::ExcludesError("--map", "--codepage");
  });
  return codePage;
}

std::shared_ptr<const lk::CodePage> codePageOrMap(const std::string& given) {
  // Digits alone make a number; -5, 1250.map and an empty string go to loadMap. A map file named
  // 1250 has to be given with a path, as ./1250.
  const bool number =
      !given.empty() && std::all_of(given.begin(), given.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!number) return lk::CodePage::loadMap(given);
  int value = 0;
  const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), value);
  // Digits alone can still overflow int, which from_chars reports in error.
  if (error != std::errc() || !lk::isSupportedCodePage(value)) throw lk::Error(lk::unsupportedCodePageMessage(given));
  return lk::CodePage::handle(value);
}

CLI::Option* addMarkOption(CLI::App& command, std::vector<std::string>& marks) {
  std::string names;
  for (const lk::MarkKind kind : lk::markKinds()) names += (names.empty() ? "" : ", ") + lk::markKindName(kind);
  const CLI::Validator known(
      [names](std::string& text) -> std::string {
        // The kind ends at the first =, so a file name may hold another one. Only the kind is
        // looked up here; the file is not opened.
        const std::size_t is = text.find('=');
        if (is == std::string::npos || is + 1 == text.size()) return lk::messages::markArgument(text);
        if (!lk::markKindNamed(text.substr(0, is))) return lk::messages::unknownMarkKind(text.substr(0, is), names);
        return {};
      },
      "KIND");
  return command
      .add_option("--mark", marks,
                  "A mark drawn once, KIND=FILE: an 8-bit BMP or PNG in the font's palette whose ink (all but the "
                  "font's paper) is the mark of the letters of that kind the font has no mark for; KIND is one of " +
                      names)
      ->check(known)
      ->take_all();
}

}  // namespace cli
