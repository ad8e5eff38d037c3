// Character maps: a text file of the user's saying which character each byte
// of the game's text stands for, where no code page says it (a translation's
// letters in slots its game leaves free). One line per byte: the byte (0xA5
// or 165), white space, the character itself (Ą) or its code point (U+0104);
// a line whose first character is # is a comment, as is a # after the
// character; a blank line says nothing. A byte not listed stands for no
// character. A map is a CodePage (codepage.h) wherever one is taken.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/codepage.h"
#include "core/errors.h"

namespace lk {

// Bytes beyond this are no map: refused before they are read.
inline constexpr std::size_t kMaxMapBytes = std::size_t(1) << 20;

// A map refused, at its line (from 1) and for this reason.
class MapError : public Error {
 public:
  MapError(const std::string& name, int line, std::string why);
  int line() const { return line_; }
  const std::string& why() const { return why_; }

 private:
  int line_;
  std::string why_;
};

// The code page as a map to start one from: a comment header, then a line for
// each byte from 33 to 255 it has a character for, the character itself
// unless it would not read back as one (white space, a control character, a
// combining mark), then its code point. Read back it is the same table.
std::string mapText(const CodePage& codePage);

}  // namespace lk
