// A font moved from one code page or map to another: each glyph goes to the
// byte of its character in the target, pixels untouched, the font's height
// kept. A glyph whose character the target lacks is dropped; a target byte
// whose character has no glyph to move there is an empty glyph (0 wide), for
// the composer or the editor to fill next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/conversion.h"
#include "core/edit.h"
#include "core/ui.h"

namespace lk {

struct DroppedGlyph {
  enum class Why {
    NoCharacter,    // its byte stands for no character in the source
    NotInTarget,    // the target has no byte for its character
    SameCharacter,  // another glyph of the same character moves in its place
    PastLastByte    // past byte 255: no text reaches it
  };
  std::size_t glyph;                  // in the source font
  std::optional<char32_t> character;  // in the source
  Why why;
};

struct EmptyTargetByte {
  std::uint8_t byte;
  char32_t character;  // in the target
};

struct Reencoding {
  std::vector<GlyphCopy> glyphs;  // glyph k for byte 33 + k, up to the target's last byte with a character
  std::vector<DroppedGlyph> dropped;
  std::vector<EmptyTargetByte> empty;
};

// Throws Error when the target gives no byte a character (no glyph would be
// left) or when the state holds no font the editor can work on.
Reencoding reencode(const ConversionState& state, const CodePage& from, const CodePage& to);

// The re-encoding made on the state, in one step (setGlyphs); none when it
// changes nothing.
std::optional<Edit> applyReencoding(ConversionState& state, const Reencoding& reencoding, Ui& ui);

// One line for each glyph dropped and each empty byte, in that order:
// "dropped glyph 64 (byte 0x61, a U+0061): not in the target".
std::vector<std::string> reencodingLines(const Reencoding& reencoding);

}  // namespace lk
