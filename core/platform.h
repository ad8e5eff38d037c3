// What Linux and Windows do differently, behind the same functions: reading a
// regular file, the folder a program lies in, handing a command over to another
// program, the program's arguments as UTF-8. Saves are in files.h and big
// buffers in buffer.h, each with a file of its own per system
// (files_linux.cpp, files_windows.cpp ...). Names of files are UTF-8 on both
// systems; on Windows they reach the wide calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lk::platform {

// A regular file open for reading. Throws cannotOpen(path) when it is missing,
// unreadable or no regular file (a folder, a FIFO, a device such as NUL or
// CON, a socket); a symbolic link is read through. Nothing else is opened: a
// FIFO would wait for a writer, and a device may already do something.
class ReadableFile {
 public:
  explicit ReadableFile(const std::string& path);
  ~ReadableFile();
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;

  // What the file system says (files in /proc claim none).
  std::uint64_t size() const { return size_; }
  // The next bytes from the position on, up to out.size() of them: how many,
  // none at the end. Throws cannotOpen(path) when reading fails.
  std::size_t read(std::span<std::uint8_t> out);
  // The same from `offset` on. (Windows moves the position with it: a file
  // is read either at places or in order, not both.)
  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
  void seek(std::uint64_t offset);

 private:
  std::string path_;
  std::intptr_t handle_;  // a file descriptor or a HANDLE
  std::uint64_t size_ = 0;
};

// A name for a save's temporary file beside its target: ".letterkiln-" and
// 16 random hexadecimal digits, ".tmp".
std::string temporaryFileName();

// The path of a UTF-8 name: std::filesystem would take a std::string in the
// ANSI code page on Windows.
std::filesystem::path pathOf(const std::string& utf8);
// The UTF-8 name of a path.
std::string nameOf(const std::filesystem::path& path);

// The folder of the program that runs.
std::filesystem::path programFolder();
// ".exe" on Windows.
extern const char* const kProgramSuffix;

// Runs `program` with `args` (the first the program's own name) on this
// command's standard input, output and error, and gives its exit status. On
// Linux it takes this process's place and returns only when it cannot start;
// on Windows it runs as a child that is waited for. Without a status, the
// system's reason why it did not start.
struct Started {
  std::optional<int> status;
  std::string reason;
};
Started handOver(const std::string& program, const std::vector<std::string>& args);

// The command line as UTF-8, whatever the system's code page: on Windows it is
// taken from the wide command line, and the console is told to show UTF-8
// while the program runs.
class Utf8Arguments {
 public:
  Utf8Arguments(int argc, char** argv);
  ~Utf8Arguments();
  Utf8Arguments(const Utf8Arguments&) = delete;
  Utf8Arguments& operator=(const Utf8Arguments&) = delete;
  int argc() const { return int(strings_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
  [[maybe_unused]] unsigned consoleCodePage_ = 0;  // Windows: the console's before, to give back
};

}  // namespace lk::platform
