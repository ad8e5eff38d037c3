// Saves a file of N bytes with writeWholeFile and exits: a save for the tests to
// watch from outside, under strace.
#include <cstdio>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: save_once FILE SIZE\n");
    return 2;
  }
  try {
    lk::writeWholeFile(argv[1], std::vector<std::uint8_t>(std::stoul(argv[2]), 'x'));
  } catch (const lk::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
