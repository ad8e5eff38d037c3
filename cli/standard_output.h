// The end of both command-line programs: what was printed must have reached
// its reader (not a full disk or a pipe that closed).
#pragma once

#include <iostream>

#include "core/messages.h"

namespace cli {

// The exit status once standard output is flushed: a command that was done
// becomes stopped (1) with the message; a command that had failed keeps its status.
inline int afterOutput(int status) {
  if (std::cout << std::flush) return status;
  std::cerr << lk::messages::cannotWriteOutput << '\n';
  return status == 0 ? 1 : status;
}

}  // namespace cli
