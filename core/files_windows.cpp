// Reading and saving files with Windows' own calls, on wide names: the saves
// keep the promises of files.h in Windows terms. The temporary file is named
// from the start (Windows has no unnamed files), the replacement is ReplaceFileW,
// which keeps the old file's attributes, security and creation time, and a new
// file is moved into place with MOVEFILE_WRITE_THROUGH.
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/errors.h"
#include "core/files.h"
#include "core/platform.h"
#include "core/platform_windows.h"

namespace lk {

namespace {

// A handle that is closed when it goes.
class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() { close(); }
  Handle(Handle&& other) noexcept : h_(std::exchange(other.h_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    std::swap(h_, other.h_);
    return *this;
  }
  HANDLE get() const { return h_; }
  HANDLE release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }
  explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE; }
  void close() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(h_, INVALID_HANDLE_VALUE));
  }

 private:
  HANDLE h_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The most a single ReadFile or WriteFile is given.
constexpr std::size_t kMostAtOnce = std::size_t(1) << 30;

// The full name, with a drive and backslashes alone (the calls do not all
// take forward slashes alike): empty where there is none.
std::wstring fullName(const std::wstring& name) {
  DWORD n = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (n == 0) return {};
  std::vector<wchar_t> full(n);
  n = GetFullPathNameW(name.c_str(), n, full.data(), nullptr);
  return n > 0 && n < full.size() ? std::wstring(full.data(), n) : std::wstring();
}

// The full wide name of a file of the disk, or none for text that is no UTF-8
// or a device's name. Windows takes NUL, CON, COM1 ... for devices, also with
// a folder before them or, before Windows 11, an extension after them
// (nul.fon), and spells them all \\.\ in full, as it does names in that form.
std::wstring diskName(const std::string& path) {
  const std::wstring name = platform::widen(path);
  const std::wstring full = name.empty() ? std::wstring() : fullName(name);
  return std::wstring_view(full).starts_with(L"\\\\.\\") ? std::wstring() : full;
}

// Opened for its attributes alone, a folder too, links followed.
bool identify(const std::wstring& name, BY_HANDLE_FILE_INFORMATION& info) {
  const Handle h(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return h && GetFileInformationByHandle(h.get(), &info);
}

std::uint64_t sizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return std::uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
}

}  // namespace

namespace platform {

ReadableFile::ReadableFile(const std::string& path) : path_(path) {
  const std::wstring name = diskName(path);
  if (name.empty()) throw cannotOpen(path);
  Handle in(CreateFileW(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!in || GetFileType(in.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(in.get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    throw cannotOpen(path);
  size_ = sizeOf(info);
  handle_ = reinterpret_cast<std::intptr_t>(in.release());
}

ReadableFile::~ReadableFile() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

std::size_t ReadableFile::read(std::span<std::uint8_t> out) {
  DWORD n = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), out.data(), DWORD(std::min(out.size(), kMostAtOnce)), &n, nullptr))
    throw cannotOpen(path_);
  return n;
}

std::size_t ReadableFile::readAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
  OVERLAPPED at{};
  at.Offset = DWORD(offset);
  at.OffsetHigh = DWORD(offset >> 32);
  DWORD n = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(handle_), out.data(), DWORD(std::min(out.size(), kMostAtOnce)), &n, &at)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    throw cannotOpen(path_);
  }
  return n;
}

void ReadableFile::seek(std::uint64_t offset) {
  LARGE_INTEGER to;
  to.QuadPart = LONGLONG(offset);
  if (!SetFilePointerEx(reinterpret_cast<HANDLE>(handle_), to, nullptr, FILE_BEGIN)) throw cannotOpen(path_);
}

}  // namespace platform

bool sameFile(const std::string& a, const std::string& b) {
  const std::wstring wa = diskName(a), wb = diskName(b);
  BY_HANDLE_FILE_INFORMATION ia, ib;
  return !wa.empty() && !wb.empty() && identify(wa, ia) && identify(wb, ib) &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
         ia.nFileIndexLow == ib.nFileIndexLow;
}

namespace {

using Contents = std::function<void(const PieceSink& put)>;

// Hands the pieces to the file as they come; after the first failure, nothing
// (GetLastError() tells it).
bool writeContents(HANDLE file, std::uint64_t size, const Contents& contents) {
  bool ok = true;
  std::uint64_t given = 0;
  contents([&](std::span<const std::uint8_t> piece) {
    given += piece.size();
    ok = ok && given <= size;
    while (ok && !piece.empty()) {
      DWORD n = 0;
      ok = WriteFile(file, piece.data(), DWORD(std::min(piece.size(), kMostAtOnce)), &n, nullptr) && n > 0;
      if (ok) piece = piece.subspan(n);
    }
  });
  if (given != size) throw std::logic_error("the pieces of a file do not add up to its size");
  return ok;
}

// The file a save goes to, through a symbolic link to the file it names: empty
// for a dangling link.
std::wstring throughLinks(const std::wstring& name) {
  const Handle h(CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!h) return {};
  std::wstring final(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(h.get(), final.data(), DWORD(final.size()), FILE_NAME_NORMALIZED);
    if (n == 0) return {};
    if (n < final.size()) {
      final.resize(n);
      return final;
    }
    final.resize(n);
  }
}

// No temporary file can be made beside the file, so the file itself is written
// over. That is not atomic: the room for the new bytes is claimed first, so that
// a full disk refuses before anything is overwritten, and the old tail is cut off
// after the new bytes are in.
void writeInPlace(const std::wstring& target, std::uint64_t size, const Contents& contents, const std::string& path) {
  const Handle out(
      CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out || GetFileType(out.get()) != FILE_TYPE_DISK) throw cannotCreate(path);
  FILE_ALLOCATION_INFO room{};
  room.AllocationSize.QuadPart = LONGLONG(size);
  if (size > 0 && !SetFileInformationByHandle(out.get(), FileAllocationInfo, &room, sizeof room) &&
      GetLastError() == ERROR_DISK_FULL)
    throw cannotCreate(path, platform::reason(GetLastError()));
  LARGE_INTEGER end;
  end.QuadPart = LONGLONG(size);
  if (!writeContents(out.get(), size, contents) || !SetFilePointerEx(out.get(), end, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(out.get()) || !FlushFileBuffers(out.get()))
    throw cannotCreate(path, platform::reason(GetLastError()));
}

}  // namespace

void writeWholeFile(const std::string& path, std::uint64_t size, const Contents& contents) {
  std::wstring target = diskName(path);
  if (target.empty()) throw cannotCreate(path);

  // Only a regular file is replaced (a folder or a device stays what it is), and
  // only one that this process may write and that is not marked read-only.
  DWORD attributes = GetFileAttributesW(target.c_str());
  const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
  if (!replacing && GetLastError() != ERROR_FILE_NOT_FOUND) throw cannotCreate(path);
  if (replacing && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    target = throughLinks(target);
    attributes = target.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw cannotCreate(path);
  }
  if (replacing) {
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY)) != 0)
      throw cannotCreate(path);
    const Handle mayWrite(
        CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!mayWrite || GetFileType(mayWrite.get()) != FILE_TYPE_DISK) throw cannotCreate(path);
  }

  // Beside the target, so that the replacement stays on its volume.
  const std::size_t slash = target.find_last_of(L"\\/:");
  const std::wstring folder = slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
  std::wstring temporary;
  Handle out;
  DWORD refused = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100 && !out && (refused == ERROR_FILE_EXISTS || refused == ERROR_ALREADY_EXISTS);
       ++attempt) {
    temporary = folder + platform::widen(platform::temporaryFileName());
    out = Handle(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out) refused = GetLastError();
  }
  if (!out) {
    if (replacing && refused == ERROR_ACCESS_DENIED) return writeInPlace(target, size, contents, path);
    throw cannotCreate(path);
  }

  // From here on a failure takes the temporary file away.
  const auto fail = [&](DWORD error) {
    out.close();
    DeleteFileW(temporary.c_str());
    return cannotCreate(path, error ? platform::reason(error) : std::string());
  };
  bool filled = false;
  try {
    filled = writeContents(out.get(), size, contents) && FlushFileBuffers(out.get());
  } catch (...) {
    fail(0);
    throw;
  }
  if (!filled) throw fail(GetLastError());
  out.close();

  if (replacing) {
    // ReplaceFileW gives the new file the old one's attributes on Windows, not
    // on Wine: they are given here first.
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if ((attributes & kKept) != 0 && !SetFileAttributesW(temporary.c_str(), attributes & kKept))
      throw fail(GetLastError());
    if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
      return;
    const DWORD error = GetLastError();
    // The old file is gone already and the new one kept its temporary name:
    // the new one takes the name, so that the save stands.
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
        MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return;
    throw fail(error);
  }
  if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    throw fail(GetLastError());
}

}  // namespace lk
