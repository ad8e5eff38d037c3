// Options that several commands share, declared once.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace cli {

// --codepage N: one of the supported code pages (1250 unless given). Another
// number is wrong usage, its message naming the supported ones.
CLI::Option* addCodePageOption(CLI::App& command, int& codePage);

// --mark KIND=FILE, as often as wanted: KIND one of the composer's kinds of
// mark; another name is wrong usage, its message naming the known ones.
CLI::Option* addMarkOption(CLI::App& command, std::vector<std::string>& marks);

// A whole number from min to max; anything else is wrong usage, told as
// "--space: expects a number of columns from 0 to 255, not x".
CLI::Validator wholeNumber(const std::string& what, int min, int max);
// The same with no upper bound: "a size in points of 1 or more".
CLI::Validator wholeNumber(const std::string& what, int min);

}  // namespace cli
