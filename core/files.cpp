/*
 * Holds the parts of file reading and saving that are the same on each system, built on
 * platform::ReadableFile, which opens the file and throws when that or a read fails. Reads loop
 * until a call returns 0 bytes, because one call may return fewer than asked. Saving from memory
 * is passed on to the writeWholeFile that takes pieces. The name helpers work on the text alone
 * and never touch the disk.
 */
#include "core/files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

#include "core/errors.h"
#include "core/platform.h"

namespace lk {

namespace {

// What ends a folder's name in a path.
#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

// Up to `limit` bytes from the file's position on, into a std::vector or a
// BigArray. Read to the end rather than to the size (files in /proc claim
// none), with one byte of room to see the end.
template <class Buffer>
Buffer readUpTo(platform::ReadableFile& file, std::uint64_t size, std::uint64_t limit) {
  // For a claimed size of 100 this makes 101 bytes: the first read can fill 100, and the next
  // still has a byte of room to return 0.
  Buffer bytes(std::size_t(std::min(size + 1, limit)));
  std::size_t used = 0;
  while (used < limit) {
    // Full before the end, so the claimed size was too small: from a claim of 0 the buffer grows
    // 1, 3, 7, 15, never past the limit.
    if (used == bytes.size()) bytes.resize(std::size_t(std::min<std::uint64_t>(bytes.size() * 2 + 1, limit)));
    const std::size_t n = file.read(std::span<std::uint8_t>(bytes.data() + used, bytes.size() - used));
    if (n == 0) break;
    used += n;
  }
  bytes.resize(used);
  return bytes;
}

}  // namespace

void readFileInPieces(const std::string& path, const std::function<void(std::span<const std::uint8_t>)>& take,
                      std::size_t piece) {
  platform::ReadableFile in(path);
  std::vector<std::uint8_t> buffer(piece);
  for (;;) {
    const std::size_t n = in.read(buffer);
    if (n == 0) return;
    take(std::span<const std::uint8_t>(buffer.data(), n));
  }
}

std::vector<std::uint8_t> readWholeFile(const std::string& path) {
  platform::ReadableFile in(path);
  return readUpTo<std::vector<std::uint8_t>>(in, in.size(), std::numeric_limits<std::uint64_t>::max());
}

FileBytes::FileBytes(const std::string& path, std::uint64_t limit, std::size_t tail) {
  platform::ReadableFile in(path);
  size_ = in.size();
  read_ = readUpTo<BigArray<std::uint8_t>>(in, size_, limit);
  bytes_ = {read_.data(), read_.size()};
  // A file can yield more than it claimed; the size is raised so that it is never less than the
  // bytes held.
  size_ = std::max<std::uint64_t>(size_, read_.size());

  // All of the file is in memory, so the tail is a view into read_ and needs no second read.
  if (size_ <= bytes_.size()) {
    tail_ = bytes_.last(std::min(tail, bytes_.size()));
  } else if (tail > 0) {
    // With size 10, limit 4 and tail 8 this starts at 2, so the tail may overlap the first bytes.
    const std::uint64_t start = size_ - std::min<std::uint64_t>(size_, tail);
    in.seek(start);
    readTail_ = readUpTo<std::vector<std::uint8_t>>(in, size_ - start, size_ - start);
    tail_ = readTail_;
  }
}

FileAt::FileAt(const std::string& path) : file_(std::make_unique<platform::ReadableFile>(path)) {}

FileAt::~FileAt() = default;

std::uint64_t FileAt::size() const { return file_->size(); }

std::size_t FileAt::read(std::uint64_t offset, std::span<std::uint8_t> out) const {
  std::size_t done = 0;
  while (done < out.size()) {
    const std::size_t n = file_->readAt(offset + done, out.subspan(done));
    // The end of the file: the caller gets a count below out.size().
    if (n == 0) break;
    done += n;
  }
  return done;
}

namespace platform {

// A short name of its own, so that a target of up to 255 bytes never makes one
// too long.
std::string temporaryFileName() {
  // One generator per thread, seeded once, so threads share no state and need no lock.
  thread_local std::mt19937_64 random{std::random_device{}()};
  char name[40];
  std::snprintf(name, sizeof name, ".letterkiln-%016llx.tmp", static_cast<unsigned long long>(random()));
  return name;
}

}  // namespace platform

void writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  writeWholeFile(path, bytes.size(), [bytes](const PieceSink& put) { put(bytes); });
}

bool hasExtension(const std::string& name, const std::string& extension) {
  // Without this the iterator below would start before the name's first character.
  if (name.size() < extension.size()) return false;
  return std::equal(extension.begin(), extension.end(), name.end() - std::ptrdiff_t(extension.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

std::string forceExtension(const std::string& name, const std::string& extension) {
  const std::size_t dot = name.rfind('.');
  // A dot inside a folder's name is no extension: "v1.2/font" with ".fon" becomes "v1.2/font.fon".
  if (dot == std::string::npos || name.find_first_of(kSeparators, dot) != std::string::npos) return name + extension;
  return name.substr(0, dot) + extension;
}

}  // namespace lk
