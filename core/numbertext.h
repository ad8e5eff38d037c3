// Colours and numbers as the user types them and reads them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/image.h"

namespace lk {

std::string rgbText(Rgb colour);  // "255,0,255"
// An RGB text back as a colour: three decimal numbers of 0 to 255 joined by
// single commas, nothing else; none for any other text.
std::optional<Rgb> parseRgbText(const std::string& text);
// `count` whole numbers of up to three digits, each at most `max` (and, with
// `signs`, at least -max, written with a minus), joined by single commas and
// nothing else; none for any other text.
std::optional<std::vector<int>> parseNumberList(const std::string& text, int count, int max, bool signs);

}  // namespace lk
