// The code pages of the game's text: which character each byte stands for, and
// UTF-8 text turned into those bytes. A glyph's number k stands for byte 33 + k.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/errors.h"

namespace lk {

inline constexpr int kDefaultCodePage = 1250;

struct CodePageName {
  int number;
  const char* name;  // "Central European"
};

// The supported code pages, in the order they are offered.
std::span<const CodePageName> codePages();
bool isSupportedCodePage(int number);
// "1250 (Central European)"; the bare number for one not supported.
std::string codePageLabel(int number);
// "1250 (Central European), 1251 (Cyrillic), ..."
std::string codePageList();
// "code page 1255 is not supported; the supported ones are 1250 (Central European), ..."
std::string unsupportedCodePageMessage(std::string_view given);

// Which character each of the 256 bytes stands for: one of the code pages,
// as glibc's iconv converts them (core/codepages.inc, the same on every
// system), or a character map of the user's (charmap.h). A byte the code page
// leaves undefined (0x81 in 1250) has no character.
class CodePage {
 public:
  // Throws Error(unsupportedCodePageMessage) for a number not in codePages(),
  // and Error(messages::codePageUnavailable) for one that has no table.
  static const CodePage& get(int number);
  // The same code page as a handle of the kind a map is held by; it owns
  // nothing, the code pages living for the run.
  static std::shared_ptr<const CodePage> handle(int number);

  // A character map (charmap.h): `entries` are its bytes from 33 and their
  // characters in the order they are listed, each byte once. A character
  // listed for two bytes is encoded as the first of them. The bytes below 33
  // stand for U+0000 to U+0020, as in every code page.
  struct Entry {
    std::uint8_t byte;
    char32_t character;
  };
  // `file`: the file it was read from, where there is one.
  static std::shared_ptr<const CodePage> fromEntries(std::string name, std::span<const Entry> entries,
                                                     std::string file = {});
  // The map in a character map file, named `name` where it is shown; throws
  // MapError (charmap.h) for a bad one.
  static std::shared_ptr<const CodePage> fromMap(std::string_view text, std::string name);
  // The map in this file, named by the file's name; throws Error when it
  // cannot be read and MapError for a bad one.
  static std::shared_ptr<const CodePage> loadMap(const std::string& path);

  // The code page's number, 0 for a map.
  int number() const { return number_; }
  bool isMap() const { return number_ == 0; }
  // "1250 (Central European)" or the map's name.
  std::string name() const;
  // The file a map was read from as it was named to loadMap; empty for a
  // code page and a map from text.
  const std::string& file() const { return file_; }
  std::optional<char32_t> character(std::uint8_t byte) const;
  // The byte of a character; none when the code page does not hold it.
  std::optional<std::uint8_t> byte(char32_t character) const;

 private:
  explicit CodePage(int number);
  CodePage(std::string name, std::span<const Entry> entries, std::string file);
  // The map in the text, read from this file (none: empty).
  static std::shared_ptr<const CodePage> readMap(std::string_view text, std::string name, std::string file);
  int number_;
  std::string name_, file_;  // a map's
  std::array<std::optional<char32_t>, 256> characters_;
  std::vector<std::pair<char32_t, std::uint8_t>> bytes_;  // by character
};

// Text that is not UTF-8: the offset of the first byte of the first sequence
// that is not a whole character (a stray or missing continuation byte, an
// overlong form, a surrogate, a code point past U+10FFFF, a byte no character
// begins with).
class InvalidUtf8 : public Error {
 public:
  InvalidUtf8(std::size_t offset, std::uint8_t byte);
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

// The characters of UTF-8 text; throws InvalidUtf8.
struct TextCharacter {
  char32_t code;
  std::size_t offset;  // of its first byte in the text
};
std::vector<TextCharacter> decodeUtf8(std::string_view text);
// The character that begins at byte i of the text; i moves past it. For a
// walk over a long text without a list of its characters.
TextCharacter nextCharacter(std::string_view text, std::size_t& i);
// A byte-order mark at the very start of a text file is not part of its text.
inline bool isByteOrderMark(const TextCharacter& c) { return c.offset == 0 && c.code == 0xFEFF; }

// The text's characters in a code page, each with its byte or none when the
// code page does not hold it; throws InvalidUtf8.
struct EncodedCharacter {
  char32_t code;
  std::size_t offset;
  std::optional<std::uint8_t> byte;
};
std::vector<EncodedCharacter> encode(const CodePage& codePage, std::string_view text);

std::string utf8(char32_t code);
std::string codePointText(char32_t code);  // "U+0159", "U+1F600"
// The character as a line of output names it: itself, but a control character
// as its picture (U+240A for a line break, U+2421 for DEL) or, for C1, its
// code point, so that a line stays one line and a terminal takes no command.
std::string printable(char32_t code);

}  // namespace lk
