// The Windows side's own helpers: UTF-8 names to the wide calls and back, and
// the system's words for a failure.
#pragma once

#include <string>

namespace lk::platform {

// Empty for text that is no valid UTF-8 (or empty text).
std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& wide);
// What FormatMessage says of a GetLastError() code, without its full stop.
std::string reason(unsigned long error);

}  // namespace lk::platform
