// The end of both command-line programs: what was printed must have reached
// its reader (not a full disk or a pipe that closed).
#pragma once

#include <exception>
#include <iostream>
#include <string>

#include "core/errors.h"
#include "core/messages.h"

namespace cli {

// The file a command wrote, once it prints its name.
inline std::string& writtenFile() {
  static std::string path;
  return path;
}
// A command that wrote a file ends by naming it on standard output.
inline void printWritten(const std::string& path) {
  writtenFile() = path;
  std::cout << path << '\n';
}

// The exit status once standard output is flushed: a command that was done
// becomes stopped (1) with the message, or, when it had written its file,
// "saved, but" (3), so that a script can tell that the file is there; a
// command that had failed keeps its status.
inline int afterOutput(int status) {
  if (std::cout << std::flush) return status;
  if (status == 0 && !writtenFile().empty()) {
    std::cerr << lk::messages::writtenButNoOutput(writtenFile()) << '\n';
    return 3;
  }
  std::cerr << lk::messages::cannotWriteOutput << '\n';
  return status == 0 ? 1 : status;
}

// An error's message as the command line tells it: with the system's reason
// where a file could not be created and the system said why.
inline std::string errorText(const std::exception& e) {
  if (const auto* create = dynamic_cast<const lk::CannotCreateError*>(&e))
    return lk::messages::withReason(create->what(), create->reason());
  return e.what();
}

}  // namespace cli
