#include "core/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/platform.h"

namespace lk {

namespace {

// A file descriptor that is closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The system's words for the last failure of a write, a sync or a rename.
std::string reason(int error) { return error != 0 ? std::strerror(error) : std::string(); }

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;  // a regular file takes no bytes only when full
    if (n <= 0) return false;
    bytes = bytes.subspan(std::size_t(n));
  }
  return true;
}

}  // namespace

namespace platform {

// Looked at before it is opened: opening a FIFO waits for a writer, and opening
// a device may already do something.
ReadableFile::ReadableFile(const std::string& path) : path_(path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw cannotOpen(path);
  Fd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!in || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) throw cannotOpen(path);
  size_ = std::uint64_t(st.st_size);
  handle_ = in.release();
}

ReadableFile::~ReadableFile() { ::close(int(handle_)); }

std::size_t ReadableFile::read(std::span<std::uint8_t> out) {
  for (;;) {
    const ssize_t n = ::read(int(handle_), out.data(), out.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw cannotOpen(path_);
    return std::size_t(n);
  }
}

std::size_t ReadableFile::readAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
  for (;;) {
    const ssize_t n = ::pread(int(handle_), out.data(), out.size(), off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw cannotOpen(path_);
    return std::size_t(n);
  }
}

void ReadableFile::seek(std::uint64_t offset) {
  if (::lseek(int(handle_), off_t(offset), SEEK_SET) < 0) throw cannotOpen(path_);
}

}  // namespace platform

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

// The folder and the name a save goes to: through a symbolic link to the file it
// names. A dangling link or a loop is refused, as is a name that can only be a
// folder.
bool locate(const std::string& path, std::string& folder, std::string& name) {
  std::string target = path;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return false;
    target = resolved;
    std::free(resolved);
  }
  const std::size_t slash = target.rfind('/');
  folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  name = slash == std::string::npos ? target : target.substr(slash + 1);
  return !name.empty() && name != "." && name != "..";
}

// Readable so that it can be synced; a folder that may be searched but not read
// still takes the save, unsynced.
Fd openFolder(const std::string& folder) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) fd = Fd(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  return fd;
}

Fd createNamed(int folder, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = platform::temporaryFileName();
    Fd fd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fd || errno != EEXIST) return fd;
  }
  return Fd();
}

// Gives an unnamed temporary file a short name, through /proc or, without it,
// AT_EMPTY_PATH (which older kernels allow only with CAP_DAC_READ_SEARCH).
bool linkUnnamed(int fd, int folder, std::string& name) {
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = platform::temporaryFileName();
    if (::linkat(AT_FDCWD, self, folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == ENOENT && ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

using Contents = std::function<void(const PieceSink& put)>;

// Hands the pieces to the file as they come; after the first failure, nothing.
// Every few megabytes the disk is asked to start writing what has come so far,
// so that the sync at the end has less left to wait for.
bool writeContents(int fd, std::uint64_t size, const Contents& contents) {
  constexpr std::uint64_t kStartWriting = std::uint64_t(2) << 20;
  bool ok = true;
  std::uint64_t given = 0, written = 0, started = 0;
  contents([&](std::span<const std::uint8_t> piece) {
    given += piece.size();
    ok = ok && given <= size;
    while (ok && !piece.empty()) {
      const auto part =
          piece.first(std::size_t(std::min<std::uint64_t>(piece.size(), started + kStartWriting - written)));
      ok = writeAll(fd, part);
      piece = piece.subspan(part.size());
      written += part.size();
      if (written - started == kStartWriting) {
        ::sync_file_range(fd, off_t(started), off_t(kStartWriting), SYNC_FILE_RANGE_WRITE);  // a hint
        started = written;
      }
    }
  });
  if (given != size) throw std::logic_error("the pieces of a file do not add up to its size");
  return ok;
}

// Writes the temporary file whole and makes it durable. A replacement takes the
// old file's owner and group where this process may set them (root may set both,
// others a group of their own) and its permission bits without set-user or
// set-group id: the new contents are not the program that was trusted with them.
bool fill(int fd, std::uint64_t size, const Contents& contents, const struct stat* old) {
  if (!writeContents(fd, size, contents)) return false;
  if (old) {
    if (::fchown(fd, old->st_uid, old->st_gid) != 0 && ::fchown(fd, uid_t(-1), old->st_gid) != 0) {
      // Neither can be kept: the file becomes this process's own, as a new one would.
    }
    if (::fchmod(fd, old->st_mode & 0777) != 0) return false;
  }
  return ::fsync(fd) == 0;
}

// No temporary file can be made beside the file, so the file itself is written
// over. That is not atomic: the room for the new bytes is claimed first, so that
// a full disk refuses before anything is overwritten, and the old tail is cut off
// after the new bytes are in.
void writeInPlace(int folder, const std::string& name, const struct stat& old, std::uint64_t size,
                  const Contents& contents, const std::string& path) {
  const Fd out(::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat now;
  if (!out || ::fstat(out.get(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != old.st_dev ||
      now.st_ino != old.st_ino)
    throw cannotCreate(path);
  if ((now.st_mode & (S_ISUID | S_ISGID)) != 0 && ::fchmod(out.get(), now.st_mode & 0777) != 0)
    throw cannotCreate(path);
  if (size > 0 && ::fallocate(out.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0 &&
      (errno == ENOSPC || errno == EDQUOT))
    throw cannotCreate(path, reason(errno));
  if (!writeContents(out.get(), size, contents) || ::ftruncate(out.get(), off_t(size)) != 0 || ::fsync(out.get()) != 0)
    throw cannotCreate(path, reason(errno));
}

}  // namespace

void writeWholeFile(const std::string& path, std::uint64_t size, const Contents& contents) {
  std::string folderName, name;
  if (!locate(path, folderName, name)) throw cannotCreate(path);
  const Fd folder = openFolder(folderName);
  if (!folder) throw cannotCreate(path);

  // Only a regular file is replaced (a device, a FIFO or a socket stays what it
  // is), and only one that this process may write and that has a write bit at
  // all: root may write anything, yet a read-only file stays read-only.
  struct stat old;
  const bool replacing = ::fstatat(folder.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!replacing && errno != ENOENT) throw cannotCreate(path);
  if (replacing && (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0 ||
                    ::faccessat(folder.get(), name.c_str(), W_OK, AT_EACCESS) != 0))
    throw cannotCreate(path);
  const struct stat* keep = replacing ? &old : nullptr;

  // A replacement stays private until it has the old file's bits; a new file
  // gets what the umask and the folder give.
  const mode_t mode = replacing ? 0600 : 0666;
  std::string temporary;

  // An unnamed file leaves nothing behind when the process dies while writing
  // it; it is named only once it is whole and synced.
  bool written = false;
  if (Fd unnamed(::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)); unnamed) {
    if (!fill(unnamed.get(), size, contents, keep)) throw cannotCreate(path, reason(errno));
    written = linkUnnamed(unnamed.get(), folder.get(), temporary);
  }
  // The file system has no unnamed files (or they cannot be linked): a named one.
  if (!written) {
    const Fd named = createNamed(folder.get(), mode, temporary);
    if (!named) {
      if (replacing && (errno == EACCES || errno == EPERM || errno == EROFS))
        return writeInPlace(folder.get(), name, old, size, contents, path);
      throw cannotCreate(path);
    }
    bool filled = false;
    try {
      filled = fill(named.get(), size, contents, keep);
    } catch (...) {
      ::unlinkat(folder.get(), temporary.c_str(), 0);
      throw;
    }
    if (!filled) {
      const int error = errno;
      ::unlinkat(folder.get(), temporary.c_str(), 0);
      throw cannotCreate(path, reason(error));
    }
  }

  if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    throw cannotCreate(path, reason(error));
  }
  // The rename is durable once the folder is. It cannot be undone if this fails,
  // and the new file is in place, so the save stands.
  ::fsync(folder.get());
}

}  // namespace lk
