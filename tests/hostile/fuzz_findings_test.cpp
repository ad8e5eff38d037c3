// What the fuzzers found, each kept as a file under fixtures/ and taken along the
// road on which it was found: a font is opened, exported (as a file and as an
// image), imported again, scanned and saved; a bitmap is imported, scanned and
// saved.
#include "core/errors.h"
#include "tests/hostile/hostile.h"

namespace lk::hostile {
namespace {

enum class Road { FromFont, FromBitmap };

struct Finding {
  const char* name;
  const char* fixture;
  Road road;
  // What stops the road, an error or a message; empty when it goes all the way.
  std::string outcome;
};

// Runs the road and returns the first error or message met on it.
std::string travel(const Finding& f, const TempDir& dir) {
  const std::string fixture = std::string(LK_HOSTILE_FIXTURES) + "/" + f.fixture;
  ConversionState state;
  RecordingUi ui;
  std::string bitmap = fixture;
  try {
    if (f.road == Road::FromFont) {
      openfon(state, fixture);
      bitmap = dir.file("export.bmp");
      exportBitmap(state, bitmap, ui);
      // The export written row by row and the exported image encoded whole give
      // the same file.
      EXPECT_EQ(readBytes(bitmap), encodeBmp8(exportImage(state)));
    }
    const ConversionState before = state;
    try {
      if (!importBitmap(state, bitmap, ui)) {
        expectSameState(state, before);
        return ui.messages.at(0);
      }
    } catch (const Error&) {
      expectSameState(state, before);
      throw;
    }
    scan(state, ui);
    if (!ui.messages.empty()) return ui.messages[0];
    savefon(state, dir.file("saved.fon"), ui);
    if (!ui.messages.empty()) return ui.messages[0];
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

void PrintTo(const Finding& c, std::ostream* os) { *os << c.name; }

class FuzzFindings : public ::testing::TestWithParam<Finding> {};

TEST_P(FuzzFindings, EndAsTheyMust) {
  TempDir dir;
  EXPECT_EQ(travel(GetParam(), dir), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FuzzFindings,
    ::testing::Values(
        // A font whose records are all missing exports a strip of no columns;
        // encoding that image passed its null row to memcpy. The file written is
        // a BMP of width 0, which no import takes.
        Finding{"ExportOfNoGlyphs", "export-of-no-glyphs.fon", Road::FromFont, "Bitmap image is not valid"},
        // The same with a palette of 256 different colours: the export copies
        // rows unchanged, and copying the no columns of a row into the image's
        // null row was the fault.
        Finding{"ExportOfNoGlyphsInTheirOwnPalette", "export-of-no-glyphs-distinct-palette.fon", Road::FromFont,
                "Bitmap image is not valid"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lk::hostile
