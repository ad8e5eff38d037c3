/*
 * Builds the colours shown before a font is loaded and keeps the strip's layout in step with the
 * width list. A new state takes its shown palette from startupPalette, where 16 fixed colours are
 * followed by 15 ramps of 16, so that entries 0 to 255 are each set once. Code that needs a
 * glyph's columns goes through layout(), which builds its cached copy again when the widths have
 * changed.
 */
#include "core/conversion.h"

#include <algorithm>

namespace lk {

namespace {

struct Ramp {
  int first;
  Rgb from, to;
};

// Sixteen entries from one colour to another.
void fillRamp(Palette& p, const Ramp& ramp) {
  for (int i = 0; i < 16; ++i) {
    // The division cuts towards zero, yet both ends come out exact: i = 0 gives a and i = 15 gives
    // b. From 16 to 240, entry 1 is 16 + 224 / 15 = 30.
    auto mix = [i](int a, int b) { return std::uint8_t(a + (b - a) * i / 15); };
    p[ramp.first + i] = {mix(ramp.from.r, ramp.to.r), mix(ramp.from.g, ramp.to.g), mix(ramp.from.b, ramp.to.b)};
  }
}

}  // namespace

Palette startupPalette() {
  Palette p{};
  const Rgb base[16] = {{0, 0, 0},     {127, 0, 0},     {0, 127, 0},     {127, 127, 0},   {0, 0, 127}, {127, 0, 127},
                        {0, 127, 127}, {192, 192, 192}, {127, 127, 127}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0},
                        {255, 255, 0}, {0, 0, 255},     {255, 0, 255},   {0, 255, 255}};
  std::copy(std::begin(base), std::end(base), p.begin());
  const Ramp ramps[] = {
      {16, {16, 16, 16}, {240, 240, 240}},    // greys, dark to light
      {32, {255, 255, 255}, {128, 0, 0}},     // reds, white to dark red
      {48, {255, 224, 192}, {128, 64, 0}},    // oranges
      {64, {255, 255, 192}, {128, 128, 0}},   // yellows, light to dark
      {80, {224, 255, 192}, {64, 128, 0}},    // yellow-greens
      {96, {192, 255, 192}, {0, 96, 0}},      // greens
      {112, {192, 255, 255}, {0, 96, 96}},    // cyans
      {128, {192, 224, 255}, {0, 64, 128}},   // sky blues
      {144, {192, 192, 255}, {0, 0, 128}},    // blues
      {160, {224, 192, 255}, {64, 0, 128}},   // violets
      {176, {255, 192, 255}, {128, 0, 128}},  // magentas
      {192, {255, 192, 224}, {128, 0, 64}},   // pinks
      {208, {224, 208, 192}, {96, 64, 32}},   // browns
      {224, {208, 224, 208}, {64, 80, 64}},   // olives
      {240, {0, 0, 0}, {255, 255, 255}},      // greys
  };
  for (const Ramp& r : ramps) fillRamp(p, r);
  return p;
}

ConversionState::ConversionState() : paletteStrip(startupPalette()) {}

const StripLayout& ConversionState::layout() const {
  // The reference returned is to the cached member, so a call after a change of widths alters what
  // an earlier caller still holds.
  if (!layout_.of(widths)) layout_ = StripLayout(widths);
  return layout_;
}

std::string statusCaption(FontHeader header) { return messages::statusCaption(header.count, header.height); }

void showPalette(ConversionState& state, const Palette& palette) { state.paletteStrip = palette; }

}  // namespace lk
