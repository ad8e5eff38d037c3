// Options that several commands share, declared once.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/codepage.h"

namespace cli {

// --codepage N: one of the supported code pages (1250 unless given). Another
// number is wrong usage, its message naming the supported ones.
CLI::Option* addCodePageOption(CLI::App& command, int& codePage);

// Which character each byte stands for: a code page, or a character map file
// in its place.
struct CodePageChoice {
  int number = lk::kDefaultCodePage;
  std::optional<std::string> map;
  // The code page, or the map read; throws lk::Error for a map that cannot
  // be read and lk::MapError for a bad one.
  std::shared_ptr<const lk::CodePage> load() const;
};
// --codepage N as above, and --map FILE in its place, the one excluding the
// other; `mapDescription` tells what the map is of. Returns --codepage.
// A check made once the command is parsed, such as options that exclude each
// other without excludes(), which would change how --help shows them. CLI11
// keeps one such callback per command: every check added here runs.
void checkAfterParse(CLI::App& command, std::function<void()> check);

CLI::Option* addCodePageOptions(CLI::App& command, CodePageChoice& choice,
                                const std::string& mapDescription = "A character map file in place of the code page");

// A code page given by its number, or else a character map by its file's
// name; throws lk::Error for a number not supported, and as load() does.
std::shared_ptr<const lk::CodePage> codePageOrMap(const std::string& given);

// --mark KIND=FILE, as often as wanted: KIND one of the composer's kinds of
// mark; another name is wrong usage, its message naming the known ones.
CLI::Option* addMarkOption(CLI::App& command, std::vector<std::string>& marks);

// A whole number from min to max; anything else is wrong usage, told as
// "--space: expects a number of columns from 0 to 255, not x".
CLI::Validator wholeNumber(const std::string& what, int min, int max);
// The same with no upper bound: "a size in points of 1 or more".
CLI::Validator wholeNumber(const std::string& what, int min);

}  // namespace cli
