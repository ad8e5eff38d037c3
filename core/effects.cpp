#include "core/effects.h"

#include <algorithm>
#include <array>
#include <climits>

#include "core/messages.h"
#include "core/numbertext.h"

namespace lk {

namespace {

// How far outline and shadow reach beyond the ink on each side.
struct Reach {
  int left = 0, top = 0, right = 0, bottom = 0;
};

Reach reachOf(const Effects& effects) {
  const int n = effects.outline ? effects.outline->width : 0;
  Reach r{n, n, n, n};
  if (const auto& s = effects.shadow) {
    r.left += std::max(0, -s->dx);
    r.right += std::max(0, s->dx);
    r.top += std::max(0, -s->dy);
    r.bottom += std::max(0, s->dy);
  }
  return r;
}

using Mask = std::vector<std::uint8_t>;  // w × h, row by row, 1 where set

// The mask spread `r` pixels along its rows (horizontal) or its columns;
// whole rows at a time, so that the compiler can work on many pixels at once.
Mask spread(const Mask& m, int w, int h, int r, bool horizontal) {
  Mask out = m;
  for (int d = 1; d <= r; ++d)
    for (int y = 0; y < h; ++y) {
      std::uint8_t* o = out.data() + std::size_t(y) * std::size_t(w);
      if (horizontal) {
        const std::uint8_t* in = m.data() + std::size_t(y) * std::size_t(w);
        for (int x = d; x < w; ++x) o[x] |= in[x - d];
        for (int x = 0; x + d < w; ++x) o[x] |= in[x + d];
      } else {
        for (const int from : {y - d, y + d}) {
          if (from < 0 || from >= h) continue;
          const std::uint8_t* in = m.data() + std::size_t(from) * std::size_t(w);
          for (int x = 0; x < w; ++x) o[x] |= in[x];
        }
      }
    }
  return out;
}

// The mask spread over the outline's offsets: a 3 × 3 square for 1 pixel,
// for 2 pixels a 5 × 5 one without its corners (the union of a 5 × 3 and a
// 3 × 5 rectangle), as maker::outlineOffsets gives them.
Mask outlined(const Mask& ink, int w, int h, int width) {
  const Mask rows1 = spread(ink, w, h, 1, true);
  if (width == 1) return spread(rows1, w, h, 1, false);
  Mask a = spread(spread(ink, w, h, 2, true), w, h, 1, false);
  const Mask b = spread(rows1, w, h, 2, false);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] |= b[i];
  return a;
}

}  // namespace

std::optional<std::vector<std::pair<std::uint8_t, std::uint8_t>>> parseRecolour(const std::string& text) {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const std::string pair = text.substr(at, comma - at);
    const std::size_t is = pair.find('=');
    if (is == std::string::npos) return std::nullopt;
    const auto from = parseNumberList(pair.substr(0, is), 1, 255, false);
    const auto to = parseNumberList(pair.substr(is + 1), 1, 255, false);
    if (!from || !to) return std::nullopt;
    pairs.emplace_back(std::uint8_t((*from)[0]), std::uint8_t((*to)[0]));
    if (comma == text.size()) return pairs;
    at = comma + 1;
  }
}

std::optional<Edit> applyEffects(ConversionState& state, std::vector<std::size_t> glyphs, const Effects& effects,
                                 Ui& ui) {
  std::sort(glyphs.begin(), glyphs.end());
  glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
  while (!glyphs.empty() && glyphs.back() >= state.widths.size()) glyphs.pop_back();
  if (glyphs.empty() || effects.empty()) return std::nullopt;

  const std::uint8_t paper = paperEntry(state);
  std::array<std::uint8_t, 256> map;
  for (int i = 0; i < 256; ++i) map[std::size_t(i)] = std::uint8_t(i);
  for (const auto& [from, to] : effects.recolour) map[from] = to;

  // Each glyph of the span first .. last, recoloured when it is one given.
  const std::size_t first = glyphs.front(), last = glyphs.back();
  const int height = state.strip.height();
  std::vector<GlyphCopy> copies;
  std::vector<bool> given(last - first + 1, false);
  for (std::size_t k : glyphs) given[k - first] = true;
  int inkTop = INT_MAX, inkBottom = INT_MIN;
  for (std::size_t k = first; k <= last; ++k) {
    GlyphCopy copy = copyGlyph(state, k);
    if (given[k - first]) {
      if (!effects.recolour.empty())
        for (std::uint8_t& v : copy.pixels) v = map[v];
      // The highest and the lowest row with ink.
      const auto hasInk = [&](int y) {
        const auto row = copy.pixels.begin() + std::ptrdiff_t(y) * copy.width;
        return std::find_if(row, row + copy.width, [paper](std::uint8_t v) { return v != paper; }) != row + copy.width;
      };
      int top = 0, bottom = height;
      while (top < bottom && !hasInk(top)) ++top;
      while (bottom > top && !hasInk(bottom - 1)) --bottom;
      if (top < bottom) {
        inkTop = std::min(inkTop, top);
        inkBottom = std::max(inkBottom, bottom);
      }
    }
    copies.push_back(std::move(copy));
  }

  // Rows above and below only as far as the drawing would leave the glyphs.
  const Reach reach = reachOf(effects);
  const int above = inkTop > inkBottom ? 0 : std::max(0, reach.top - inkTop);
  const int below = inkTop > inkBottom ? 0 : std::max(0, inkBottom + reach.bottom - height);
  const int newHeight = height + above + below;
  if (newHeight > kMaxFontHeight) {
    ui.message(messages::heightLimit(newHeight));
    return std::nullopt;
  }

  for (std::size_t k = first; k <= last; ++k) {
    GlyphCopy& copy = copies[k - first];
    // A glyph of no columns is one the font lacks, and stays so.
    const bool effect = given[k - first] && copy.width > 0 && (effects.outline || effects.shadow);
    const int left = effect ? reach.left : 0;
    const int w = copy.width + left + (effect ? reach.right : 0);
    if (w > kMaxGlyphWidth) {
      ui.message(messages::widthLimit(w));
      return std::nullopt;
    }
    if (!effect && above == 0 && below == 0) continue;  // as it stands
    const int cw = copy.width;
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(newHeight), paper);
    Mask ink(effect ? pixels.size() : 0, 0);
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* from = copy.pixels.data() + std::size_t(y) * std::size_t(cw);
      const std::size_t at = std::size_t(y + above) * std::size_t(w) + std::size_t(left);
      std::copy_n(from, cw, pixels.data() + at);
      if (!effect) continue;
      std::uint8_t* isInk = ink.data() + at;
      for (int x = 0; x < cw; ++x) isInk[x] = from[x] != paper;
    }
    if (effect) {
      // As the font maker draws: the shadow, the outline over it, the ink on top.
      const Mask around = effects.outline ? outlined(ink, w, newHeight, effects.outline->width) : ink;
      if (const auto& s = effects.shadow) {
        const std::uint8_t entry = s->entry;
        const int x0 = std::max(0, s->dx), x1 = std::min(w, w + s->dx);
        for (int y = std::max(0, s->dy); y < std::min(newHeight, newHeight + s->dy); ++y) {
          const std::size_t row = std::size_t(y) * std::size_t(w);
          const std::uint8_t* cast = around.data() + std::size_t(y - s->dy) * std::size_t(w) - s->dx;
          for (int x = x0; x < x1; ++x) pixels[row + x] = cast[x] & (ink[row + x] ^ 1) ? entry : pixels[row + x];
        }
      }
      if (effects.outline) {
        const std::uint8_t entry = effects.outline->entry;
        for (std::size_t at = 0; at < pixels.size(); ++at) pixels[at] = around[at] & (ink[at] ^ 1) ? entry : pixels[at];
      }
    }
    copy = {w, newHeight, std::move(pixels)};
  }
  return replaceGlyphs(state, first, copies, above, below, paper, ui);
}

}  // namespace lk
