// How the maker strip is drawn beyond its font: edge smoothing, ink and paper,
// an outline, a drop shadow and an ink gradient. Free of Qt, so that
// letterkiln-cli declares its options with it and hands them to
// letterkiln-render unchanged. The default is the plain strip: smooth black
// ink on white.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/conversion.h"
#include "core/image.h"
#include "core/numbertext.h"

namespace lk::maker {

// Around the ink, in its own colour: 1 or 2 pixels wide.
struct Outline {
  Rgb colour;
  int width = 1;
  friend bool operator==(const Outline&, const Outline&) = default;
};

// The ink's shape (with its outline, when there is one) again at an offset.
struct Shadow {
  Rgb colour;
  int dx = 1;
  int dy = 1;
  friend bool operator==(const Shadow&, const Shadow&) = default;
};

// The ink from one colour at the cell's top to another at its bottom.
struct Gradient {
  Rgb top;
  Rgb bottom;
  friend bool operator==(const Gradient&, const Gradient&) = default;
};

inline constexpr int kMaxOutline = 2;
inline constexpr int kMaxShadowOffset = 16;

struct Style {
  bool smooth = true;  // off: only ink and paper, no edge smoothing
  Rgb ink{0, 0, 0};
  Rgb paper{255, 255, 255};
  std::optional<Outline> outline;
  std::optional<Shadow> shadow;
  std::optional<Gradient> gradient;  // in place of the ink colour

  // Outline and shadow are drawn outside the ink.
  bool hasEffects() const { return outline || shadow; }
  // The plain strip keeps each cell as wide as its advance and cuts off ink
  // past it (the caron of ď, in some faces); any drawing choice widens the
  // cells to hold all the ink and what outline and shadow add to it.
  bool widensCells() const { return *this != Style{}; }
  friend bool operator==(const Style&, const Style&) = default;
};

// The offsets at which an outline of this width repeats the ink's shape: every
// (dx, dy) but (0, 0) with dx² + dy² <= width × (width + 1), so a 1-pixel
// outline is the 8 neighbours and a 2-pixel one a 5 × 5 square without its
// corners.
inline std::vector<std::pair<int, int>> outlineOffsets(int width) {
  std::vector<std::pair<int, int>> offsets;
  for (int dy = -width; dy <= width; ++dy)
    for (int dx = -width; dx <= width; ++dx)
      if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= width * (width + 1)) offsets.emplace_back(dx, dy);
  return offsets;
}

// A shadow's offset as text, "DX,DY": two whole numbers from
// -kMaxShadowOffset to kMaxShadowOffset, each with an optional minus, joined
// by one comma; none for any other text.
inline std::optional<std::pair<int, int>> parseShadowOffset(const std::string& text) {
  const auto parts = parseNumberList(text, 2, kMaxShadowOffset, true);
  if (!parts) return std::nullopt;
  return std::pair{(*parts)[0], (*parts)[1]};
}

}  // namespace lk::maker
