// The command line's side of the core's messages: standard error, with the
// program's carriage returns as line breaks.
#pragma once

#include <algorithm>
#include <iostream>
#include <string>

#include "core/ui.h"

namespace cli {

class ConsoleUi : public lk::Ui {
 public:
  void message(const std::string& text) override {
    std::string lines = text;
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    std::cerr << lines << '\n';
  }
};

}  // namespace cli
