// GIMP, in batch mode with a profile of its own, opens our PNG, sets one pixel,
// saves it, and loads our .gpl palette; we read back its file and its colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/palettefile.h"
#include "core/png.h"
#include "tests/support/png_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/third_party.h"

namespace lk {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
using namespace testing::png;

TEST(Gimp, OpensEditsAndSavesOurPngAndLoadsOurPalette) {
  LK_SKIP_WITHOUT_THIRD_PARTY();
  TempDir dir;
  const Bitmap image = indexedPicture(37, 11);
  writeBytes(dir.file("ours.png"), encodePng8(image));
  Palette palette;
  for (int i = 0; i < 256; ++i)
    palette[std::size_t(i)] = {std::uint8_t(255 - i), std::uint8_t(i * 3), std::uint8_t(i / 2)};
  // A fresh profile: GIMP finds the palette among its own, and leaves the
  // user's alone.
  const std::filesystem::path profile = dir.path() / "profile";
  for (const char* data : {"palettes", "brushes", "gradients", "patterns", "fonts"})
    std::filesystem::create_directories(profile / data);
  writeBytes(profile / "palettes" / "ours.gpl", paletteFile(palette, PaletteFormat::Gimp, "Letterkiln test"));
  // Saved under a file name that is not UTF-8 (Latin-1 "café").
  writeBytes(profile / "palettes" / "caf\xE9.gpl", paletteFile(palette, PaletteFormat::Gimp, "caf\xE9"));

  const int x = 3, y = 2;
  const int newIndex = (image.indexRow(y)[x] + 100) % 256;
  const std::string script = "(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE \"" + dir.file("ours.png") +
                             "\" \"ours.png\")))"
                             "       (drawable (car (gimp-image-get-active-drawable image)))"
                             "       (port (open-output-file \"" +
                             dir.file("palette.txt") +
                             "\")))"
                             "  (gimp-drawable-set-pixel drawable " +
                             std::to_string(x) + " " + std::to_string(y) + " 1 #(" + std::to_string(newIndex) +
                             "))"
                             "  (file-png-save RUN-NONINTERACTIVE image drawable \"" +
                             dir.file("edited.png") +
                             "\" \"edited.png\" 0 9 0 0 0 0 0)"
                             "  (write (gimp-palette-get-colors \"Letterkiln test\") port)"
                             "  (close-output-port port))";
  const std::string env = "GIMP2_DIRECTORY=" + profile.string() + " HOME=" + dir.file("home") +
                          " XDG_CONFIG_HOME=" + dir.file("config") + " XDG_CACHE_HOME=" + dir.file("cache") +
                          " TMPDIR=" + dir.file("tmp");  // GIMP's own folder there, not in /tmp
  const std::string output = testing::commandOutput(env + " gimp -i -f -b '" + script + "' -b '(gimp-quit 0)' 2>&1");
  SCOPED_TRACE(output);
  EXPECT_EQ(output.find("Invalid UTF-8"), std::string::npos);

  // The file GIMP wrote: our palette and indices, and the one pixel it set.
  const DecodedPng edited = decodePng(readBytes(dir.file("edited.png")));
  ASSERT_EQ(edited.colour, PngColour::Palette);
  EXPECT_EQ(edited.bitDepth, 8);
  EXPECT_EQ(edited.image.palette(), image.palette());
  Bytes expected = indicesOf(image);
  expected[std::size_t(y * image.width() + x)] = std::uint8_t(newIndex);
  EXPECT_EQ(indicesOf(edited.image), expected);

  // The palette as GIMP loaded it: (256 #((r g b) ...)).
  const Bytes written = readBytes(dir.file("palette.txt"));
  std::string colours(written.begin(), written.end());
  for (char& c : colours)
    if (c < '0' || c > '9') c = ' ';
  std::istringstream in(colours);
  int count = 0;
  in >> count;
  EXPECT_EQ(count, 256);
  Palette loaded{};
  int r, g, b;
  for (std::size_t i = 0; i < 256 && in >> r >> g >> b; ++i)
    loaded[i] = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
  EXPECT_EQ(loaded, palette);
}

}  // namespace
}  // namespace lk
