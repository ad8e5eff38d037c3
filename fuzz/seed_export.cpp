// seed_export FONT OUT: loads a .fon file and writes its export as a BMP, the way
// the converter does, for the import's seed corpus.
#include <cstdio>
#include <exception>

#include "core/conversion.h"
#include "core/files.h"
#include "core/fontfile.h"
#include "core/stripfile.h"
#include "tests/support/test_support.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: seed_export FONT OUT\n");
    return 2;
  }
  try {
    lk::ConversionState state;
    lk::loadFontFile(state, argv[1]);
    lk::testing::RecordingUi ui;
    lk::exportStrip(state, lk::defaultStripFormat(), argv[2], ui);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "seed_export: %s\n", e.what());
    return 1;
  }
  return 0;
}
