// Fonts built byte by byte for the core tests.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/bmp.h"
#include "core/conversion.h"
#include "core/scan.h"
#include "core/stripfile.h"
#include "tests/support/state_checks.h"
#include "tests/support/test_support.h"

namespace lk::testing {

struct Glyph {
  int width;
  std::vector<std::uint8_t> pixels;  // height rows of width indices
};

// A well-formed .fon file.
inline std::vector<std::uint8_t> fonBytes(int height, const std::vector<Glyph>& glyphs, const Palette& palette) {
  std::vector<std::uint8_t> out{std::uint8_t(glyphs.size()), std::uint8_t(height)};
  for (const Glyph& g : glyphs) {
    out.push_back(std::uint8_t(g.width));
    out.insert(out.end(), g.pixels.begin(), g.pixels.end());
  }
  for (const Rgb& c : palette) out.insert(out.end(), {c.r, c.g, c.b});
  return out;
}

// 256 different colours, none of them fuchsia: entry i is (i, 255 - i, i / 2).
inline Palette distinctPalette() {
  Palette p;
  for (int i = 0; i < 256; ++i) p[i] = {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2)};
  return p;
}

// Glyphs of the given widths with seeded random pixels; the top row avoids `avoid`.
inline std::vector<Glyph> randomGlyphs(const std::vector<int>& widths, int height, int avoid = -1, unsigned seed = 7) {
  std::mt19937 random(seed);
  std::vector<Glyph> glyphs;
  for (int w : widths) {
    Glyph g{w, std::vector<std::uint8_t>(std::size_t(w) * height)};
    for (std::size_t i = 0; i < g.pixels.size(); ++i) {
      int v = int(random() % 256);
      if (i < std::size_t(w) && v == avoid) v = (v + 1) % 256;
      g.pixels[i] = std::uint8_t(v);
    }
    glyphs.push_back(g);
  }
  return glyphs;
}

// The state exported, imported and scanned as the converter window does it:
// the strip in indexed form.
inline void reimport(ConversionState& state) {
  RecordingUi ui;
  EXPECT_TRUE(importImage(state, decodeBmp(exportBytes(state, defaultStripFormat())), ui));
  scan(state, ui);
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace lk::testing
