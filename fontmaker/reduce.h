// The maker strip in a game font's palette: from the true-colour strip to the
// 8-bit glyph strip and the .fon file, for the window's "to converter" and
// the CLI's make command.
#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/conversion.h"
#include "core/image.h"
#include "core/ui.h"
#include "fontmaker/render.h"

namespace lk::maker {

// Every glyph pixel becomes the palette's nearest entry of its colour by the
// core's rule (lk::nearestEntry), with no dithering, so exact colours stay
// exact; every separator column of the layout becomes the entry an export
// would write it in (lk::separatorEntry of the entries the glyphs' top row
// uses). Each distinct colour is looked up once.
Bitmap reduceStrip(const QImage& strip, const StripLayout& layout, const Palette& palette);

// The strip as a font in this palette, its widths the layout's: the file's
// bytes, or none when a font cannot hold it (the user is told why).
std::optional<BigArray<std::uint8_t>> makeFont(const QImage& strip, const StripLayout& layout, const Palette& palette,
                                               Ui& ui);

}  // namespace lk::maker
