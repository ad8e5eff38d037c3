// Reading and writing whole files. Files are read before they are looked at,
// and written whole at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/buffer.h"

namespace lk {

namespace platform {
class ReadableFile;
}

// Throws cannotOpen(path) when the file is missing, unreadable or not a regular
// file (a folder, a FIFO, a device, a socket). A symbolic link is read through.
std::vector<std::uint8_t> readWholeFile(const std::string& path);

// The same file read in pieces of up to `piece` bytes, in order, each valid
// only during its call: memory that does not grow with the file.
void readFileInPieces(const std::string& path, const std::function<void(std::span<const std::uint8_t>)>& take,
                      std::size_t piece = std::size_t(1) << 20);

// A regular file read for the formats, as readWholeFile takes it (throws
// cannotOpen(path) for the same files): only its first `limit` bytes, and of a
// file longer than that its last `tail` bytes too. The bytes go into memory of
// their own on 2 MiB pages (see buffer.h), which costs a few page faults where
// fresh 4 KiB pages cost thousands. (A mapping of the file would save the copy,
// but another program that cut the file short meanwhile would make reading it
// a bus error, which would end the window with the user's work.)
class FileBytes {
 public:
  explicit FileBytes(const std::string& path, std::uint64_t limit = std::numeric_limits<std::uint64_t>::max(),
                     std::size_t tail = 0);
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  // The file's first bytes, up to the limit.
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  // Its last bytes, up to `tail` of them, wherever they lie.
  std::span<const std::uint8_t> tail() const { return tail_; }
  // The whole file's size.
  std::uint64_t size() const { return size_; }

 private:
  BigArray<std::uint8_t> read_;
  std::span<const std::uint8_t> bytes_, tail_;
  std::uint64_t size_ = 0;
  std::vector<std::uint8_t> readTail_;  // the tail past the bytes read
};

// A regular file opened for reads at any place (throws cannotOpen(path) for
// the same files as readWholeFile), for formats whose few bytes of use lie
// far apart. size() is what the file system says.
class FileAt {
 public:
  explicit FileAt(const std::string& path);
  ~FileAt();
  FileAt(const FileAt&) = delete;
  FileAt& operator=(const FileAt&) = delete;
  std::uint64_t size() const;
  // Up to out.size() bytes from `offset` on; how many there were.
  std::size_t read(std::uint64_t offset, std::span<std::uint8_t> out) const;

 private:
  std::unique_ptr<platform::ReadableFile> file_;
};

// Replaces or creates the regular file atomically: the bytes go to a temporary
// file in the same folder (unnamed where the file system allows), synced, given
// the old file's owner, group and permission bits (never set-user or set-group
// id), then renamed over the target and the folder synced. A failure at any
// point leaves an existing file as it was. A symbolic link is written through
// and kept; a dangling one is refused. Hard links to the old file keep the old
// contents. Where the folder allows no temporary file, a file this process may
// write is written over in place instead (not atomic). Throws cannotCreate(path)
// for a target that is not a regular file, one this process may not write, or
// any failure. On Windows the temporary file is named from the start, flushed,
// and put in place by ReplaceFileW (the old file's attributes kept) or, for a
// new name, moved there with MOVEFILE_WRITE_THROUGH; devices (NUL, CON ...),
// folders and read-only files are refused alike.
void writeWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The same for a file of `size` bytes that `contents` hands to `put` in pieces,
// in order; a piece need stay valid only during its call. `contents` may be
// called more than once (a save that has to take another way starts over), must
// give the same bytes each time, and should not fail part way: in place, the
// file would be left half written. Pieces that do not add up to `size` are
// refused (std::logic_error).
using PieceSink = std::function<void(std::span<const std::uint8_t> piece)>;
void writeWholeFile(const std::string& path, std::uint64_t size,
                    const std::function<void(const PieceSink& put)>& contents);

// Whether both paths name the same existing file (the same device and inode),
// links followed: "a.fon", "./a.fon", a hard or a symbolic link to it.
bool sameFile(const std::string& a, const std::string& b);

// The name with its extension replaced from its last "." (unless a "/" follows
// it), or with the extension appended when it has none: a.bmp, ".fon" -> a.fon.
std::string forceExtension(const std::string& name, const std::string& extension);
// Whether the name ends in the extension, in any letter case.
bool hasExtension(const std::string& name, const std::string& extension);

}  // namespace lk
