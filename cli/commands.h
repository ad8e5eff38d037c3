// The commands of letterkiln-cli, one function each. Each returns the exit
// status: 0 done, 1 stopped by a message (nothing written). Errors of the
// operations (a file that cannot be opened or created, a save whose file was
// written but not read back) are thrown; main maps them to exit statuses.
#pragma once

#include <optional>
#include <string>

#include "cli/render_options.h"
#include "core/image.h"
#include "core/preview.h"

namespace cli {

int info(const std::string& font, bool json);
// OUT ending in .png (any case) writes a palette PNG, any other name a BMP.
int exportStrip(const std::string& font, const std::string& out);
// The font's 256 colours as a palette file, the format by OUT's extension.
int palette(const std::string& font, const std::string& out);
// With intoPaletteOf, the image (of any depth) is taken into that font's palette
// by exact colours.
int importStrip(const std::string& bitmap, const std::string& out, std::optional<lk::Rgb> separator,
                const std::optional<std::string>& intoPaletteOf);
// One line for each distinct character of the UTF-8 text file that the font
// cannot show; 1 when there is one, 0 when the font shows them all.
int coverage(const std::string& font, const std::string& textFile, const lk::CodePage& codePage);
// The text drawn with the font's glyphs as a palette PNG; the characters the
// font cannot show are named on standard error (the exit status stays 0).
int preview(const std::string& font, const std::string& text, const std::string& out, const lk::CodePage& codePage,
            const lk::PreviewOptions& options);
// Composes each character of the UTF-8 text whose glyph is missing or empty
// from the font's own letter and mark glyphs, and saves OUT as a .fon; each
// character not composed is named on standard error with why. 0 when one or
// more were composed (the font is written), 1 when none was (nothing written).
// With addRows, the rows a mark needs are added to the font rather than its
// character left out; marks are "KIND=FILE", each a picture whose ink becomes
// the user's mark of that kind (see ComposeSession::keepMark).
struct ComposeOptions {
  bool addRows = false;
  std::vector<std::string> marks;
};
int compose(const std::string& font, const std::string& out, const std::string& chars, const lk::CodePage& codePage,
            const ComposeOptions& options = {});

// The code page written as a character map, to start one from.
int writeMap(const lk::CodePage& codePage, const std::string& out);
// The UTF-8 text file as the bytes the game reads, written as OUT. A character
// the code page lacks or, with a font, one the font cannot show stops it: each
// is named on standard error with its first place, nothing is written, 1.
int encode(const std::string& textFile, const std::string& out, const lk::CodePage& codePage,
           const std::optional<std::string>& font);

// The font's glyphs moved from one code page or map to another, saved as OUT;
// each glyph dropped and each empty byte is named on standard error.
int reencode(const std::string& font, const std::string& out, const lk::CodePage& from, const lk::CodePage& to);

// Both hand over to letterkiln-render beside this program; they return only
// on failure.
int render(const RenderOptions& options, const std::string& out);
int make(const RenderOptions& options, const std::optional<std::string>& paletteFrom, const std::string& out);

}  // namespace cli
