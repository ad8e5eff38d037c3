// Palette files for paint programs: the font's 256 colours as GIMP, Paint Shop
// Pro and Photoshop read them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/image.h"

namespace lk {

enum class PaletteFormat {
  Gimp,   // .gpl, GIMP's text palette
  Jasc,   // .pal, JASC-PAL text with CRLF line ends
  Adobe,  // .act, Photoshop's colour table: 256 RGB triplets, nothing else
};

// The format a file name's extension names, in any letter case; none for any
// other extension.
std::optional<PaletteFormat> paletteFormatFor(const std::string& path);

// The file's bytes. Only the GIMP format keeps a name; line breaks in it become
// spaces, as the format has one line for it.
std::vector<std::uint8_t> paletteFile(const Palette& palette, PaletteFormat format, const std::string& name);

// Writes the file at path (throws cannotCreate), the GIMP palette named after
// the file.
void savePalette(const Palette& palette, PaletteFormat format, const std::string& path);

}  // namespace lk
