// Any bytes as a .fon file taken along the whole road: load, export as a BMP,
// read that BMP back, import it, scan and save. The indices of the export must
// survive every step, and when the scan finds the widths of the load again, the
// saved font loads into the very strip the first load made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>

#include <unistd.h>

#include "core/bmp.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/fontfile.h"
#include "core/scan.h"
#include "core/stripfile.h"
#include "fuzz/checks.h"

using namespace fuzz;

namespace {
std::string& exportFile() {
  static std::string path;
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  RecordingUi ui;
  lk::ConversionState state;
  lk::loadFont(state, file);
  const lk::ConversionState loaded = state;
  const std::vector<int>& loadedWidths = loaded.widths;

  // The export command refuses a strip of no pixels with a message; the
  // export itself still writes such a strip, which no import takes back.
  FUZZ_CHECK(lk::exportAllowed(state, ui) == !(state.strip.width() == 0 || state.header.height == 0));
  ui.messages.clear();
  const lk::Bitmap exported = lk::exportImage(state);
  FUZZ_CHECK(exported.isIndexed() && exported.palette() == *state.fontPalette);
  FUZZ_CHECK(exported.width() == state.strip.width() && exported.height() == state.header.height);
  // Glyph pixels keep their indices exactly; separators take the export's
  // separator entry, a colour no glyph pixel of the top row has unless it says so.
  const lk::SeparatorEntry separator = lk::exportSeparator(state);
  for (int y = 0; y < exported.height(); ++y) {
    int x = 0;
    for (int w : loadedWidths) {
      for (int i = 0; i < w; ++i) FUZZ_CHECK(exported.indexRow(y)[x + i] == state.strip.row(y)[x + i]);
      FUZZ_CHECK(exported.indexRow(y)[x + w] == separator.entry);
      x += w + 1;
    }
  }

  const std::vector<std::uint8_t> bmpFile = lk::encodeBmp8(exported);
  // The export as the program writes it, row by row into the file, is the same.
  static const std::string& exportPath = []() -> const std::string& {
    const std::filesystem::path dir =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    exportFile() = (dir / ("letterkiln-road-fuzz-" + std::to_string(getpid()) + ".bmp")).string();
    std::atexit([] { std::filesystem::remove(exportFile()); });  // runs before the name is destroyed
    return exportFile();
  }();
  lk::exportStrip(state, lk::defaultStripFormat(), exportPath, ui);
  FUZZ_CHECK(lk::readWholeFile(exportPath) == bmpFile);
  FUZZ_CHECK(ui.messages.size() == (separator.collides ? 1u : 0u));
  ui.messages.clear();
  lk::DecodedImage bmp;
  try {
    bmp = lk::decodeBmp(bmpFile);
  } catch (const lk::Error&) {
    FUZZ_CHECK(exported.empty());  // a BMP holds at least one pixel
    return 0;
  }
  FUZZ_CHECK(!exported.empty());
  FUZZ_CHECK(bmp.bitsPerPixel == 8 && sameBitmap(bmp.image, exported));

  FUZZ_CHECK(lk::importImage(state, bmp, ui) && ui.messages.empty());
  FUZZ_CHECK(state.strip.isIndexed() && sameBitmap(state.strip.pixels(), exported));
  lk::scan(state, ui);
  FUZZ_CHECK(ui.messages.empty());

  // The separator is the colour of the last separator column; the widths come
  // back unless a glyph's top row holds that colour too.
  bool topRowClear = true;
  {
    int x = 0;
    for (int w : loadedWidths) {
      for (int i = 0; i < w; ++i) topRowClear = topRowClear && exported.colour(x + i, 0) != state.separator;
      x += w + 1;
    }
  }
  FUZZ_CHECK(topRowClear || separator.collides);
  if (topRowClear) FUZZ_CHECK(state.widths == loaded.widths);

  if (!lk::saveAllowed(state, ui)) return 0;
  const std::vector<std::uint8_t> saved = lk::encodeFont(state, ui);
  FUZZ_CHECK(state.header.count == state.widths.size() && state.header.height == loaded.header.height);
  if (!topRowClear) return 0;

  lk::ConversionState reloaded;
  lk::loadFont(reloaded, saved);
  FUZZ_CHECK(reloaded.fontPalette == loaded.fontPalette);
  FUZZ_CHECK(reloaded.widths == loaded.widths);
  FUZZ_CHECK(sameStrip(reloaded.strip, loaded.strip));
  // Into the imported, indexed strip, the saved font lays down the exported indices.
  lk::loadFont(state, saved);
  FUZZ_CHECK(state.strip.isIndexed() && sameBitmap(state.strip.pixels(), exported));
  return 0;
}
