/*
 * Measures the glyphs by the gaps between separator pixels in row 0; columns after the last
 * separator give no width, and widths past kWidthListLimit are only counted.
 */
#include "core/scan.h"

#include "core/messages.h"

namespace lk {

void scan(ConversionState& state, Ui& ui) {
  state.widths.clear();
  state.widthsNotKept = 0;
  std::optional<int> previous;  // the column after the last separator met
  for (int x = 0; x < state.strip.width(); ++x) {
    // Separators at columns 5 and 12 give widths 5 and 6; two side by side give a 0.
    if (state.strip.colourAt(x, 0) != state.separator) continue;
    if (state.widths.size() < kWidthListLimit)
      state.widths.push_back(previous ? x - *previous : x);
    else
      ++state.widthsNotKept;
    previous = x + 1;
  }
  if (state.widths.empty()) ui.message(messages::colourNotFound);
}

}  // namespace lk
