// What the fuzz targets share: a check that stops the run like a crash, and
// (from the tests' support) a Ui that keeps the messages and comparisons of
// bitmaps and whole conversion states.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/conversion.h"
#include "core/stripfile.h"
#include "tests/support/test_support.h"

#define FUZZ_CHECK(cond) ((cond) ? void(0) : ::fuzz::failed(#cond, __FILE__, __LINE__))

namespace fuzz {

[[noreturn]] inline void failed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

using lk::testing::RecordingUi;  // keeps what it was told, for the checks
using lk::testing::greys;
using lk::testing::sameBitmap;
using lk::testing::sameState;
using lk::testing::sameStrip;

// A state whose strip is in indexed form, as after an import.
inline lk::ConversionState importedState(const lk::Palette& palette) {
  lk::ConversionState state;
  RecordingUi ui;
  lk::Bitmap image = lk::Bitmap::indexed(3, 2, palette, 7);
  image.indexRow(0)[2] = 200;
  const bool taken = lk::importImage(state, {8, std::move(image)}, ui);
  FUZZ_CHECK(taken && state.strip.isIndexed());
  return state;
}

}  // namespace fuzz
