// Bitmaps the import must refuse, read from disk as the import reads them: each
// ends in its own message and leaves the whole conversion state as it was.
#include <cstdlib>
#include <functional>

#include "core/errors.h"
#include "tests/hostile/hostile.h"

namespace lk::hostile {
namespace {

// A picture as ImageMagick writes it: a PPM of w x h pixels in `colours` colours
// handed to `convert` with these options, written as this kind of BMP.
Bytes magick(const TempDir& dir, int w, int h, int colours, const std::string& options, const char* kind = "BMP3") {
  Bytes ppm;
  const std::string head = "P6 " + std::to_string(w) + " " + std::to_string(h) + " 255\n";
  ppm.assign(head.begin(), head.end());
  for (int i = 0; i < w * h; ++i) {
    const auto v = std::uint8_t(i % colours * 255 / std::max(colours - 1, 1));
    ppm.insert(ppm.end(), {v, std::uint8_t(255 - v), v});
  }
  writeBytes(dir.file("in.ppm"), ppm);
  const std::string command = "convert " + dir.file("in.ppm") + " " + options + " " + kind + ":" + dir.file("out.bmp");
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return readBytes(dir.file("out.bmp"));
}

Bytes cut(Bytes b, std::size_t keep) {
  b.resize(keep);
  return b;
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// A font in the state, a separator chosen, then an import: what it must say.
struct Refusal {
  const char* name;
  std::function<Bytes(const TempDir&)> file;
  std::string message;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class RefusedImports : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedImports, SayWhyAndChangeNothing) {
  const Refusal& c = GetParam();
  TempDir dir;
  const Bytes bytes = c.file(dir);
  writeBytes(dir.file("import.bmp"), bytes);

  ConversionState state;
  Bytes font{2, 2, 1, 5, 6, 2, 1, 2, 3, 4};
  for (int i = 0; i < 256; ++i) font.insert(font.end(), {std::uint8_t(i), 9, std::uint8_t(255 - i)});
  loadFont(state, font);
  state.separator = {1, 2, 3};
  const ConversionState before = state;

  RecordingUi ui;
  std::string said;
  try {
    EXPECT_FALSE(importBitmap(state, dir.file("import.bmp"), ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    said = ui.messages[0];
  } catch (const Error& e) {
    said = e.what();
    EXPECT_TRUE(ui.messages.empty());
  }
  EXPECT_EQ(said, c.message);
  expectSameState(state, before);
}

const std::string kNotValid = "Bitmap image is not valid";
const std::string kNot8Bit = messages::not8Bit;

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedImports,
    ::testing::Values(
        Refusal{"NotABitmap", [](const TempDir&) { return Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0}; }, kNotValid},
        Refusal{"FourBits", [](const TempDir& d) { return magick(d, 7, 3, 16, "-type Palette -compress None"); },
                kNot8Bit},
        Refusal{"TrueColour", [](const TempDir& d) { return magick(d, 7, 3, 200, "-type TrueColor"); },
                kNot8Bit},
        Refusal{"TallerThan255",
                [](const TempDir& d) { return magick(d, 2, 256, 256, "-type Palette -compress None"); },
                messages::tooHigh(256)},
        // Real RLE8 files, cut short.
        Refusal{"Rle8CutInItsStream",
                [](const TempDir& d) {
                  const Bytes b = magick(d, 9, 4, 256, "-type Palette -compress RLE");
                  return cut(b, b.size() - 5);
                },
                kNotValid},
        // Cut inside the last end of line: one byte of it is left over. (Cut
        // after it, the stream is whole: the end-of-bitmap marker may be missing.)
        Refusal{"Rle8CutInItsLastEndOfLine",
                [](const TempDir& d) {
                  const Bytes b = magick(d, 9, 4, 256, "-type Palette -compress RLE");
                  return cut(b, b.size() - 3);
                },
                kNotValid},
        // An 8-bit file that claims far more rows than it has.
        Refusal{"Uncompressed8BitWithHugeHeight",
                [](const TempDir& d) {
                  Bytes b = magick(d, 9, 4, 256, "-type Palette -compress None");
                  put32(b, 22, 0x7FFFFFFF);
                  return b;
                },
                kNotValid}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RefusedImports, MissingFileOrFolderCannotBeOpened) {
  TempDir dir;
  fs::create_directories(dir.file("folder.bmp"));
  for (const std::string& path : {dir.file("missing.bmp"), dir.file("folder.bmp")}) {
    ConversionState state;
    const ConversionState before = state;
    RecordingUi ui;
    try {
      importBitmap(state, path, ui);
      ADD_FAILURE() << path;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
    }
    expectSameState(state, before);
  }
}

}  // namespace
}  // namespace lk::hostile
