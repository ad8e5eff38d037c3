/*
 * Reads a character map's text into a CodePage and writes a CodePage back out as such text. Maps
 * given as text and maps loaded from a path meet in readMap, which first checks the whole text for
 * UTF-8, then takes words off the front of each line and hands the gathered entries to
 * fromEntries. The small parsers answer with none or with a reason, and readMap turns that into a
 * MapError carrying the line number, so the first bad line ends the reading.
 */
#include "core/charmap.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/files.h"
#include "core/messages.h"
#include "core/platform.h"

namespace lk {

namespace {

constexpr int kFirstByte = 33;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmedFront(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  return s;
}

// The word up to the next blank, taken off the front of s.
std::string_view takeWord(std::string_view& s) {
  // Leading blanks are not skipped: on a view that begins with one the word is empty, so callers
  // trim first.
  std::size_t end = 0;
  while (end < s.size() && !isBlank(s[end])) ++end;
  const std::string_view word = s.substr(0, end);
  s.remove_prefix(end);
  return word;
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Needs a character that isHexDigit accepts. Setting bit 0x20 folds capitals onto small letters:
// 'A' (0x41) becomes 'a' (0x61) and gives 10.
int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// The number of "0xA5" or "165"; none for anything else. Large numbers stay
// large without overflowing.
std::optional<long> parseNumber(std::string_view word, int base) {
  if (word.empty()) return std::nullopt;
  long value = 0;
  for (const char c : word) {
    if (base == 16 ? !isHexDigit(c) : (c < '0' || c > '9')) return std::nullopt;
    value = std::min(value * base + (base == 16 ? hexValue(c) : c - '0'), 0x7FFFFFFFL);
  }
  return value;
}

// The range is left to readMap, so that 300 is reported as out of range and not as an unreadable
// line. A bare "0x" goes to the decimal branch and is refused at its x.
std::optional<long> parseByte(std::string_view word) {
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) return parseNumber(word.substr(2), 16);
  return parseNumber(word, 10);
}

bool isCodePointWord(std::string_view word) {
  return word.size() > 2 && (word[0] == 'U' || word[0] == 'u') && word[1] == '+';
}

// The one character a word gives, or why it gives none.
struct Character {
  std::optional<char32_t> code;
  std::string why;
};

Character parseCharacter(std::string_view word) {
  if (isCodePointWord(word)) {
    // Eight characters are "U+" and six digits, enough for U+10FFFF. Surrogates are refused too,
    // being no characters.
    const std::optional<long> code = word.size() <= 8 ? parseNumber(word.substr(2), 16) : std::nullopt;
    if (!code || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF))
      return {std::nullopt, messages::mapNoCodePoint(std::string(word))};
    return {char32_t(*code), {}};
  }
  // The word must not be empty, as nextCharacter reads its first byte at once. A letter followed
  // by a combining mark is two code points and is refused.
  std::size_t i = 0;
  const TextCharacter c = nextCharacter(word, i);  // the text is UTF-8 already
  if (i != word.size()) return {std::nullopt, messages::mapMoreThanOneCharacter(std::string(word))};
  return {c.code, {}};
}

int lineOf(std::string_view text, std::size_t offset) {
  int line = 1;
  for (std::size_t i = 0; i < offset; ++i) line += text[i] == '\n';
  return line;
}

// The last part of the path, after a slash or, on Windows, a backslash too.
std::string fileNameOf(const std::string& path) { return platform::nameOf(platform::pathOf(path).filename()); }

// A character that would not read back as itself from a map's line.
bool needsCodePoint(char32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || (c >= 0x300 && c <= 0x36F) ||
         (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || c == 0xFEFF;
}

}  // namespace

MapError::MapError(const std::string& name, int line, std::string why)
    : Error(messages::badMap(name, line, why)), line_(line), why_(std::move(why)) {}

std::shared_ptr<const CodePage> CodePage::fromMap(std::string_view text, std::string name) {
  return readMap(text, std::move(name), {});
}

std::shared_ptr<const CodePage> CodePage::readMap(std::string_view text, std::string name, std::string file) {
  try {
    // Checked before anything is parsed, comments included, so that the nextCharacter call in
    // parseCharacter cannot fail later without a line number.
    for (std::size_t i = 0; i < text.size();) nextCharacter(text, i);
  } catch (const InvalidUtf8& e) {
    throw MapError(name, lineOf(text, e.offset()), messages::mapNotUtf8(std::uint8_t(text[e.offset()])));
  }
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

  std::vector<Entry> entries;
  // The line each byte was listed on; 0 means not yet, which is free because lines count from 1.
  int listedOn[256] = {};
  int line = 0;
  while (!text.empty() || line == 0) {
    ++line;
    const std::size_t end = text.find('\n');
    std::string_view rest = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (rest.ends_with('\r')) rest.remove_suffix(1);
    rest = trimmedFront(rest);
    if (rest.empty() || rest.front() == '#') continue;

    const std::string_view byteWord = takeWord(rest);
    const std::optional<long> byte = parseByte(byteWord);
    rest = trimmedFront(rest);
    if (!byte || rest.empty()) throw MapError(name, line, messages::mapNoEntry);
    const Character c = parseCharacter(takeWord(rest));
    if (!c.code) throw MapError(name, line, c.why);
    rest = trimmedFront(rest);
    if (!rest.empty() && rest.front() != '#') throw MapError(name, line, messages::mapNoEntry);
    // Must come before the byte is used as an index and narrowed: 300 would lie outside listedOn
    // and be stored as 44.
    if (*byte < kFirstByte || *byte > 255)
      throw MapError(name, line, messages::mapByteOutOfRange(std::string(byteWord)));
    if (const int first = listedOn[*byte])
      throw MapError(name, line, messages::mapByteTwice(std::string(byteWord), first));
    listedOn[*byte] = line;
    entries.push_back({std::uint8_t(*byte), *c.code});
  }
  return fromEntries(std::move(name), entries, std::move(file));
}

std::shared_ptr<const CodePage> CodePage::loadMap(const std::string& path) {
  // The size passed is one over the limit, so a file of exactly kMaxMapBytes is taken and one a
  // byte longer is refused.
  const FileBytes file(path, kMaxMapBytes + 1);
  if (file.size() > kMaxMapBytes) throw Error(messages::mapTooLarge(path));
  const std::span<const std::uint8_t> bytes = file.bytes();
  return readMap(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), fileNameOf(path), path);
}

std::string mapText(const CodePage& codePage) {
  std::string text = messages::mapHeader(codePage.name());
  for (int b = kFirstByte; b < 256; ++b) {
    const std::optional<char32_t> c = codePage.character(std::uint8_t(b));
    if (!c) continue;
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X ", unsigned(b));
    text += byte + (needsCodePoint(*c) ? codePointText(*c) : utf8(*c)) + "\n";
  }
  return text;
}

}  // namespace lk
