/*
 * Passes names and arguments through as plain bytes, finds the program through /proc, and hands
 * over by replacing this process.
 */
#include "core/platform.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace lk::platform {

std::filesystem::path pathOf(const std::string& utf8) { return utf8; }

std::string nameOf(const std::filesystem::path& path) { return path.string(); }

std::filesystem::path programFolder() {
  std::error_code ec;
  // With ec a failure gives an empty path instead of an exception.
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

const char* const kProgramSuffix = "";

Started handOver(const std::string& program, const std::vector<std::string>& args) {
  // execv wants pointers to non-const characters, hence the copy; it must stay unchanged while
  // argv points into it.
  std::vector<std::string> strings = args;
  std::vector<char*> argv;
  for (std::string& a : strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // Reached only when execv failed.
  return {std::nullopt, std::strerror(errno)};
}

// Linux hands the bytes over as they were typed, which are UTF-8.
Utf8Arguments::Utf8Arguments(int argc, char** argv) : strings_(argv, argv + argc) {
  for (std::string& s : strings_) pointers_.push_back(s.data());
  pointers_.push_back(nullptr);
}

Utf8Arguments::~Utf8Arguments() = default;

}  // namespace lk::platform
