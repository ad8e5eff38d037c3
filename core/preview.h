// The text preview: a line of UTF-8 text drawn with the font's glyphs, as the
// game would show it, as an 8-bit image in the palette shown.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.h"
#include "core/conversion.h"
#include "core/coverage.h"
#include "core/image.h"

namespace lk {

struct PreviewOptions {
  std::optional<int> space;       // columns of a space; none: defaultSpaceWidth
  int scale = 1;                  // every pixel scale x scale
  std::optional<Rgb> background;  // the colour of the space columns (its nearest entry); none: the paper
};

// One character of the text and where the preview has it.
struct PreviewCharacter {
  char32_t code;
  std::size_t offset;  // of its first byte in the text
  Showing showing;
  int glyph = -1;  // for Showing::Glyph
  int x = 0;       // its first column in the image
  int width = 0;   // its columns in the image; 0 for one not drawn
};

struct Preview {
  Bitmap image;                              // indexed in state.paletteStrip, strip height x scale rows
  std::vector<PreviewCharacter> characters;  // every character of the text, in order
  std::vector<PreviewCharacter> missing;     // those not drawn, in order: control
                                             // characters and the ones the font cannot show
};

// The width of the font's "i", or a quarter of its height (at least 1) when it
// has none.
int defaultSpaceWidth(const ConversionState& state, const CodePage& codePage);

// The text in one line: byte b of the code page is glyph b - 33, glyphs side by
// side with no gap, a space as options.space columns of the background, by
// default the font's paper (paperEntry, core/edit.h) so that a space reads as
// the ground the glyphs are drawn on. Nothing
// is drawn for a control character (the preview is one line: a line break does
// not start another) or a character the font cannot show. Throws InvalidUtf8,
// Error(messages::previewTooLarge) for an image over 2^28 pixels, and
// std::invalid_argument for a scale below 1 or a negative space.
Preview drawPreview(const ConversionState& state, const CodePage& codePage, std::string_view text,
                    const PreviewOptions& options = {});

// The preview as an 8-bit palette PNG in the palette shown (throws cannotCreate).
void savePreviewPng(const Preview& preview, const std::string& path);

// The characters not drawn, each once in the order the text has them first,
// as "ř<TAB>U+0159<TAB>past the font's last glyph".
std::vector<std::string> missingLines(const Preview& preview);

}  // namespace lk
