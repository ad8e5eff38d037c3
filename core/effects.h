// Effects on glyphs already in a font, as the font maker draws them on new
// ones: an outline around the ink, a drop shadow under it, and recolouring.
// Ink is every pixel that is not the font's paper (paperEntry), and the
// effects are drawn in entries of the font's palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/edit.h"

namespace lk {

struct Effects {
  // Around the ink: 1 or 2 pixels wide, with the font maker's offsets
  // (maker::outlineOffsets).
  struct Outline {
    std::uint8_t entry = 0;
    int width = 1;
  };
  // The ink's shape, with its outline when there is one, again at an offset.
  struct Shadow {
    std::uint8_t entry = 0;
    int dx = 1;
    int dy = 1;
  };
  // Each pair (from, to) at once, so that 1=2,2=1 swaps the two; a later pair
  // for the same entry wins. Made first: the outline and the shadow go
  // around the recoloured ink.
  std::vector<std::pair<std::uint8_t, std::uint8_t>> recolour;
  std::optional<Outline> outline;
  std::optional<Shadow> shadow;

  bool empty() const { return recolour.empty() && !outline && !shadow; }
};

// Recolouring pairs as text, "A=B[,C=D...]", each entry 0 to 255; none for
// any other text.
std::optional<std::vector<std::pair<std::uint8_t, std::uint8_t>>> parseRecolour(const std::string& text);

// The effects on the given glyphs, in one step. Every glyph given (but those
// 0 wide, which the font lacks) grows by
// the columns outline and shadow reach on each side, and the font by the
// rows their drawing would leave, as the font maker's cells do; the new
// pixels are paper. Refused past the limits, as every edit is; no edit when
// nothing changes.
std::optional<Edit> applyEffects(ConversionState& state, std::vector<std::size_t> glyphs, const Effects& effects,
                                 Ui& ui);

}  // namespace lk
