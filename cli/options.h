// Options that several commands share, declared once.
#pragma once

#include <CLI/CLI.hpp>

namespace cli {

// --codepage N: one of the supported code pages (1250 unless given). Another
// number is wrong usage, its message naming the supported ones.
CLI::Option* addCodePageOption(CLI::App& command, int& codePage);

}  // namespace cli
