// What the fuzzers found, each kept as a file under fixtures/ and taken along the
// road on which it was found: a font is opened, exported (as a file and as an
// image), imported again, scanned and saved; a bitmap is imported, scanned and
// saved.
#include <new>

#include "core/bmp.h"
#include "core/errors.h"
#include "core/fontfile.h"
#include "core/png.h"
#include "core/scan.h"
#include "core/stripfile.h"
#include "tests/hostile/hostile.h"
#include "tests/support/address_limit.h"

namespace lk::hostile {
namespace {

enum class Road { FromFont, FromBitmap, FromPng };

struct Finding {
  const char* name;
  const char* fixture;
  Road road;
  // What stops the road, an error or a message; empty when it goes all the way.
  std::string outcome;
};

// The import of the road's bitmap. A PNG file is decoded, within 64 MiB more
// address space whatever it claims, and taken in as an 8-bit BMP of its image.
bool importFile(Road road, ConversionState& state, const std::string& path, Ui& ui) {
  if (road != Road::FromPng) return importStripFile(state, path, ui);
  const Bytes file = readBytes(path);
  EXPECT_EQ(testing::withinAddressSpace(std::size_t(64) << 20,
                                        [&] {
                                          try {
                                            decodePng(file);
                                          } catch (const Error&) {
                                          } catch (const std::bad_alloc&) {
                                            return std::string("out of memory");
                                          }
                                          return std::string();
                                        }),
            "");
  const DecodedPng png = decodePng(file);
  if (png.palette()) return importImage(state, {8, png.image}, ui);
  ui.message(messages::not8Bit);
  return false;
}

// Runs the road and returns the first error or message met on it.
std::string travel(const Finding& f, const TempDir& dir) {
  const std::string fixture = std::string(LK_HOSTILE_FIXTURES) + "/" + f.fixture;
  ConversionState state;
  RecordingUi ui;
  std::string bitmap = fixture;
  try {
    if (f.road == Road::FromFont) {
      loadFontFile(state, fixture);
      bitmap = dir.file("export.bmp");
      exportStrip(state, defaultStripFormat(), bitmap, ui);
      // The export written row by row and the exported image encoded whole give
      // the same file.
      EXPECT_EQ(readBytes(bitmap), encodeBmp8(exportImage(state)));
    }
    const ConversionState before = state;
    try {
      if (!importFile(f.road, state, bitmap, ui)) {
        expectIdentical(state, before);
        return ui.messages.at(0);
      }
    } catch (const Error&) {
      expectIdentical(state, before);
      throw;
    }
    scan(state, ui);
    if (!ui.messages.empty()) return ui.messages[0];
    saveFont(state, dir.file("saved.fon"), ui);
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
                "Bitmap image is not valid"},
        // A PNG of 600 x 450 pixels of noise whose IHDR claims 393666 rows:
        // 236 MB, within 1032 times its 271 KB of image data, were allocated
        // before the data was found to end after 450 rows.
        Finding{"PngClaimingMoreRowsThanItsDataHolds", "png-claiming-236-mb-on-271-kb-of-noise.png", Road::FromPng,
                "Bitmap image is not valid"},
        // A one-bit strip whose top row has more separators than the width list
        // keeps: the fuzz target's check of the scan knew no such limit. Its
        // image data breaks past the one row it has, which libspng never reads;
        // the first check of the data read that far and refused the file.
        Finding{"PngMoreSeparatorsThanWidthsKept", "png-1-bit-more-separators-than-widths-kept.png", Road::FromPng,
                "the width data has 822 entries, but a font can hold at most 255 images ! nothing was saved."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lk::hostile
