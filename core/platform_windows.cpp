/*
 * Converts between UTF-8 and the wide strings Windows calls take, and builds the rest on that:
 * paths, error texts, the program's folder, starting a child and reading the command line.
 * handOver joins its arguments into one line, quoted so that the child splits them back into the
 * same list. Utf8Arguments changes the console's code page for as long as it lives.
 */
#include "core/platform_windows.h"

#include <windows.h>

#include <shellapi.h>

#include "core/platform.h"

namespace lk::platform {

std::wstring widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The first call only measures, the second converts. Lengths are passed explicitly, so no
  // terminating zero is counted; invalid UTF-8 measures 0 and gives an empty string.
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(), n);
  return wide;
}

std::string narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string utf8(std::size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

std::string reason(unsigned long error) {
  wchar_t* text = nullptr;
  // The system allocates the buffer and stores its address in text, hence the cast and the
  // LocalFree. Inserts are ignored because no arguments are given for them.
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = n && text ? std::wstring(text, n) : L"error " + std::to_wstring(error);
  LocalFree(text);
  // "Access is denied.\r\n" becomes "Access is denied", ready to stand inside a longer message.
  while (!words.empty() &&
         (words.back() == L'\r' || words.back() == L'\n' || words.back() == L'.' || words.back() == L' '))
    words.pop_back();
  return narrow(words);
}

std::filesystem::path pathOf(const std::string& utf8) { return std::filesystem::path(widen(utf8)); }

std::string nameOf(const std::filesystem::path& path) { return narrow(path.wstring()); }

std::filesystem::path programFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
    if (n == 0) return {};
    // A name that does not fit is cut and n equals the buffer's size, so only a smaller n is a
    // whole name; otherwise the buffer doubles, 260 to 520 and on.
    if (n < name.size()) {
      name.resize(n);
      return std::filesystem::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
}

const char* const kProgramSuffix = ".exe";

namespace {

// One argument as the C runtime's parser (and CommandLineToArgvW) reads it
// back: quoted when it holds a space, a tab or a quote, or is empty, with the
// backslashes before a quote doubled.
std::wstring quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote: a\"b, with one, gets 2 * 1 + 1 = 3 before its
    // quote, while those in C:\dir stay single.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

// A standard handle the child is to share: it must be inheritable.
HANDLE inherited(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  if (h && h != INVALID_HANDLE_VALUE) SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return h;
}

}  // namespace

Started handOver(const std::string& program, const std::vector<std::string>& args) {
  std::wstring line;
  for (const std::string& a : args) line += (line.empty() ? L"" : L" ") + quoted(widen(a));
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = inherited(STD_INPUT_HANDLE);
  start.hStdOutput = inherited(STD_OUTPUT_HANDLE);
  start.hStdError = inherited(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child{};
  const std::wstring name = widen(program);
  // CreateProcessW may write into the command line, so it gets line's own buffer. TRUE lets the
  // child inherit the three standard handles.
  if (!CreateProcessW(name.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &child))
    return {std::nullopt, reason(GetLastError())};
  CloseHandle(child.hThread);
  WaitForSingleObject(child.hProcess, INFINITE);
  // Stays 1, a failure, should the exit code not be readable.
  DWORD status = 1;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hProcess);
  return {int(status), {}};
}

// The C runtime's argv is in the ANSI code page, which cannot hold every name:
// the wide command line can.
Utf8Arguments::Utf8Arguments(int argc, char** argv) {
  int n = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n)) {
    for (int i = 0; i < n; ++i) strings_.push_back(narrow(wide[i]));
    LocalFree(wide);
  } else {
    strings_.assign(argv, argv + argc);
  }
  // Only once strings_ is complete: growing it could move the strings and leave earlier pointers
  // dangling.
  for (std::string& s : strings_) pointers_.push_back(s.data());
  pointers_.push_back(nullptr);
  // The names a command prints are UTF-8; a console shows them so only when told.
  consoleCodePage_ = GetConsoleOutputCP();
  if (consoleCodePage_ != 0 && consoleCodePage_ != CP_UTF8) SetConsoleOutputCP(CP_UTF8);
}

Utf8Arguments::~Utf8Arguments() {
  // The same test as in the constructor, so the code page is set back only where it was to be
  // changed; 0 means none was read.
  if (consoleCodePage_ != 0 && consoleCodePage_ != CP_UTF8) SetConsoleOutputCP(consoleCodePage_);
}

}  // namespace lk::platform
