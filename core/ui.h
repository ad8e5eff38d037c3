// What the caller provides for the conditions that are told to the user rather
// than raised as errors: the window shows message boxes, the CLI prints them.
#pragma once

#include <string>

namespace lk {

class Ui {
 public:
  virtual ~Ui() = default;
  virtual void message(const std::string& text) = 0;
  // The save's progress panel: shown (with pending events processed once),
  // glyph k of count done, hidden.
  virtual void saveStarted(int /*count*/) {}
  virtual void saveProgress(int /*k*/) {}
  virtual void saveFinished() {}
};

}  // namespace lk
