/*
 * Builds a whole palette file in memory as one string, text or binary, and writes it out in one
 * call. The format is the caller's choice: savePalette does not check it against the path's
 * extension, and paletteFormatFor is the separate step that derives one from the other.
 */
#include "core/palettefile.h"

#include <cctype>
#include <cstdio>

#include "core/codepage.h"
#include "core/files.h"
#include "core/platform.h"

namespace lk {

std::optional<PaletteFormat> paletteFormatFor(const std::string& path) {
  std::string extension = platform::nameOf(platform::pathOf(path).extension());
  // The cast matters for bytes above 127 in UTF-8 names: where char is signed they would be
  // negative, which tolower does not accept.
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".gpl") return PaletteFormat::Gimp;
  if (extension == ".pal") return PaletteFormat::Jasc;
  if (extension == ".act") return PaletteFormat::Adobe;
  return std::nullopt;
}

std::vector<std::uint8_t> paletteFile(const Palette& palette, PaletteFormat format, const std::string& name) {
  std::string text;
  char line[64];
  switch (format) {
    case PaletteFormat::Gimp: {
      // GIMP wants the name in UTF-8; a file name need not be: each byte that
      // begins no whole character becomes U+FFFD.
      std::string oneLine;
      for (std::size_t i = 0; i < name.size();) {
        const std::size_t from = i;
        try {
          const char32_t code = nextCharacter(name, i).code;
          oneLine += code == U'\n' || code == U'\r' ? std::string(" ") : name.substr(from, i - from);
        } catch (const InvalidUtf8&) {
          oneLine += utf8(0xFFFD);
          // Whatever nextCharacter did to i before throwing, the scan resumes one byte on, so it
          // moves forward and a good character right after a bad byte is kept.
          i = from + 1;
        }
      }
      text = "GIMP Palette\nName: " + oneLine + "\nColumns: 16\n#\n";
      // The layout GIMP itself writes: each value right-aligned in 3 columns.
      for (std::size_t i = 0; i < palette.size(); ++i) {
        const Rgb c = palette[i];
        std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %zu\n", c.r, c.g, c.b, i);
        text += line;
      }
      break;
    }
    case PaletteFormat::Jasc:
      // The count is fixed text, not palette.size(), so it holds only while a Palette has 256
      // entries.
      text = "JASC-PAL\r\n0100\r\n256\r\n";
      for (const Rgb c : palette) {
        std::snprintf(line, sizeof line, "%d %d %d\r\n", c.r, c.g, c.b);
        text += line;
      }
      break;
    case PaletteFormat::Adobe:
      // A list of chars is appended by length, so zero bytes, as in black, are kept.
      for (const Rgb c : palette) text += {char(c.r), char(c.g), char(c.b)};
      break;
  }
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

void savePalette(const Palette& palette, PaletteFormat format, const std::string& path) {
  writeWholeFile(path, paletteFile(palette, format, platform::nameOf(platform::pathOf(path).stem())));
}

}  // namespace lk
