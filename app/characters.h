#pragma once
// The characters the glyphs stand for, as the windows show them: glyph k is
// byte 33 + k of the code page.

#include <QChar>
#include <QString>

#include <cstddef>
#include <optional>

#include "app/glypheditortexts.h"
#include "core/codepage.h"
#include "core/coverage.h"

// None for a glyph past byte 255 or a byte the code page leaves undefined.
inline std::optional<char32_t> glyphCharacter(const lk::CodePage& codePage, std::size_t glyph) {
  const std::size_t byte = lk::kFirstGlyphByte + glyph;
  if (byte > 255) return std::nullopt;
  return codePage.character(std::uint8_t(byte));
}

// The character itself, or its code point where it would show nothing: a
// space, a soft hyphen, a control character.
inline QString characterText(char32_t c) {
  if (!QChar::isPrint(c) || QChar::isSpace(c)) return QString::fromStdString(lk::codePointText(c));
  return QString::fromUcs4(&c, 1);
}

// "ř (U+0159)"
inline QString characterName(char32_t c) {
  return texts::editor::characterName(characterText(c), QString::fromStdString(lk::codePointText(c)));
}
