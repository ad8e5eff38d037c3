/*
 * Builds the 256-entry Unicode table of a single-byte character set with the system's converter,
 * MultiByteToWideChar on Windows and iconv elsewhere. charsetTable upper-cases the two names,
 * turns them into the converter's own number or name, and then converts the bytes one at a time,
 * so that an undefined byte leaves one empty entry instead of failing the whole table.
 */
#include "core/charset.h"

#include <algorithm>
#include <cctype>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>

#include <memory>
#endif

namespace lk {

namespace {

// The lambda takes an unsigned char because toupper is undefined for negative values, which a
// plain char above 127 may have.
std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return out;
}

// A number of a character set's name: a few digits, never more than an int holds.
bool allDigits(std::string_view text) {
  return !text.empty() && text.size() <= 5 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

#ifdef _WIN32

// The Windows code page of a set, 0 for one Windows has none for.
unsigned windowsCodePage(const std::string& registry, const std::string& encoding) {
  if (registry == "ISO8859" && allDigits(encoding)) {
    const int part = std::stoi(encoding);
    // Windows numbers these sets from 28590 by part: ISO 8859-2 is 28592.
    if (part >= 1 && part <= 9) return 28590 + part;
    if (part == 13 || part == 15) return 28590 + part;
    return 0;
  }
  if (registry == "KOI8" && encoding == "R") return 20866;
  if (registry == "KOI8" && encoding == "U") return 21866;
  if (registry == "ISO646.1991" && encoding == "IRV") return 20127;
  if (registry == "MICROSOFT" && encoding.starts_with("CP") && allDigits(encoding.substr(2)))
    return unsigned(std::stoul(encoding.substr(2)));
  return 0;
}

std::optional<char32_t> convertByte(unsigned codePage, std::uint8_t byte) {
  const char in = char(byte);
  wchar_t out[2];
  const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &in, 1, out, 2);
  // A count of 0 is a refused byte and 2 is more than one unit; a lone surrogate is no character
  // either.
  if (n != 1 || (out[0] >= 0xD800 && out[0] <= 0xDFFF)) return std::nullopt;
  return char32_t(out[0]);
}

#else

// The set's name for iconv, empty for one not known here.
std::string iconvName(const std::string& registry, const std::string& encoding) {
  if (registry == "ISO8859" && allDigits(encoding)) return "ISO-8859-" + encoding;
  if (registry == "KOI8") return "KOI8-" + encoding;
  if (registry == "ISO646.1991" && encoding == "IRV") return "ASCII";
  if (registry == "MICROSOFT" && encoding.starts_with("CP") && allDigits(encoding.substr(2))) return encoding;
  return {};
}

// The code point one byte converts to, or none when iconv refuses the byte or
// makes anything but one character of it.
std::optional<char32_t> convertByte(iconv_t cd, std::uint8_t byte) {
  // Puts the shared descriptor back in its initial state, so that nothing of the previous byte
  // reaches this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[1] = {char(byte)};
  unsigned char out[16];
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) return std::nullopt;
  // A converter may hold a letter back in case a combining mark follows; a call without input
  // makes it write that letter out.
  if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == std::size_t(-1)) return std::nullopt;
  if (sizeof out - outLeft != 4) return std::nullopt;
  // The bytes are lowest first: 04 01 00 00 gives U+0104. The top byte is widened before its shift
  // to keep it out of a signed int's sign bit.
  return char32_t(out[0] | out[1] << 8 | out[2] << 16 | char32_t(out[3]) << 24);
}

#endif

}  // namespace

std::optional<CharsetTable> charsetTable(std::string_view registryName, std::string_view encodingName) {
  const std::string registry = upper(registryName), encoding = upper(encodingName);
  CharsetTable table;
#ifdef _WIN32
  const unsigned codePage = windowsCodePage(registry, encoding);
  if (codePage == 0 || !IsValidCodePage(codePage)) return std::nullopt;
  for (int b = 0; b < 256; ++b) table[b] = convertByte(codePage, std::uint8_t(b));
#else
  const std::string name = iconvName(registry, encoding);
  if (name.empty()) return std::nullopt;
  // With the byte order named, iconv writes no byte-order mark, which would upset the four-byte
  // check in convertByte.
  const iconv_t cd = iconv_open("UTF-32LE", name.c_str());
  if (cd == iconv_t(-1)) return std::nullopt;
  const std::unique_ptr<void, int (*)(iconv_t)> close(cd, iconv_close);
  for (int b = 0; b < 256; ++b) table[b] = convertByte(cd, std::uint8_t(b));
#endif
  return table;
}

}  // namespace lk
