// seed_png OUT FONT...: writes the PNG import's seeds into the folder OUT: the
// export of each font as our encoder writes it, and files built chunk by
// chunk of every colour type, depth and interlacing, with chunks the image
// does not need before and after its data.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "core/conversion.h"
#include "core/files.h"
#include "core/fontfile.h"
#include "core/png.h"
#include "core/stripfile.h"
#include "tests/support/png_builder.h"
#include "tests/support/test_support.h"

namespace png = lk::testing::png;
using lk::PngColour;

namespace {

// One chunk goes in after the first and two others are placed by counting from the end, so the
// result depends on the order chunksOf gives. With IHDR, PLTE, IDAT and IEND it becomes IHDR,
// gAMA, PLTE, tEXt, IDAT, tEXt, IEND.
png::Bytes withExtras(const png::Picture& p) {
  png::Chunks c = png::chunksOf(p);
  const png::Chunk text{"tEXt", {'T', 'i', 't', 'l', 'e', 0, 'f', 'o', 'n', 't'}};
  // PNG wants gAMA ahead of both the palette and the image data, hence the place right behind the
  // first chunk.
  c.insert(c.begin() + 1, {"gAMA", {0, 0, 0xB1, 0x8F}});
  c.insert(c.end() - 2, text);
  // The end is counted anew after the insertion above; one from the end puts this copy just ahead
  // of the last chunk, which must stay last.
  c.insert(c.end() - 1, text);
  return png::file(c);
}

// The image data in IDAT chunks of at most 16 bytes.
png::Bytes split(const png::Picture& p) {
  png::Chunks c = png::chunksOf(p);
  png::Chunks out;
  for (const png::Chunk& chunk : c) {
    if (chunk.type != "IDAT") {
      out.push_back(chunk);
      continue;
    }
    // The pieces take the place of the chunk they came from, so IDAT chunks stay consecutive, as
    // PNG requires. 40 bytes give pieces of 16, 16 and 8; the min stops the last one at the data's
    // end. An empty chunk gives none.
    for (std::size_t at = 0; at < chunk.data.size(); at += 16)
      out.push_back({"IDAT", png::Bytes(chunk.data.begin() + std::ptrdiff_t(at),
                                        chunk.data.begin() + std::ptrdiff_t(std::min(at + 16, chunk.data.size())))});
  }
  return png::file(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: seed_png OUT FONT...\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  try {
    // With OUT alone this loop does nothing and the crafted files are still written. A font that
    // cannot be loaded ends the run before them.
    for (int i = 2; i < argc; ++i) {
      lk::ConversionState state;
      lk::loadFontFile(state, argv[i]);
      const std::string name = std::filesystem::path(argv[i]).stem().string();
      lk::testing::writeBytes(out / (name + "-export.png"), lk::encodePng8(lk::exportImage(state)));
    }
    // The whole table is built before its first file is written.
    const struct {
      const char* name;
      png::Bytes file;
    } crafted[] = {
        {"palette-1.png", png::file(png::chunksOf(png::picture(13, 3, 1, PngColour::Palette, 0, 2)))},
        {"palette-2-interlaced.png", withExtras(png::picture(10, 9, 2, PngColour::Palette, 1, 4))},
        {"palette-4.png", split(png::picture(9, 5, 4, PngColour::Palette, 0, 16))},
        {"palette-8-interlaced.png", png::file(png::chunksOf(png::picture(17, 9, 8, PngColour::Palette, 1, 256)))},
        {"palette-8-short.png", withExtras(png::picture(6, 300, 8, PngColour::Palette, 0, 5))},
        {"grey-1.png", png::file(png::chunksOf(png::picture(11, 3, 1, PngColour::Grey)))},
        {"grey-16-interlaced.png", png::file(png::chunksOf(png::picture(9, 9, 16, PngColour::Grey, 1)))},
        {"grey-alpha.png", withExtras(png::picture(5, 2, 8, PngColour::GreyAlpha))},
        {"rgb.png", split(png::picture(5, 4, 8, PngColour::Rgb))},
        {"rgb-16-interlaced.png", png::file(png::chunksOf(png::picture(9, 9, 16, PngColour::Rgb, 1)))},
        {"rgba.png", png::file(png::chunksOf(png::picture(5, 2, 8, PngColour::Rgba)))},
    };
    for (const auto& c : crafted) lk::testing::writeBytes(out / c.name, c.file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "seed_png: %s\n", e.what());
    return 1;
  }
  return 0;
}
