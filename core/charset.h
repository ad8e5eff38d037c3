// The single-byte character sets of X11's fonts (ISO 8859, KOI8, the Windows
// code pages), as their registry and encoding name them, turned into Unicode
// by the system's own tables.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace lk {

using CharsetTable = std::array<std::optional<char32_t>, 256>;

// Each byte's character in the set ("ISO8859" and "2", "KOI8" and "R",
// "MICROSOFT" and "CP1251"; any case), none for a byte the set leaves
// undefined. None at all for a set the system cannot convert.
std::optional<CharsetTable> charsetTable(std::string_view registry, std::string_view encoding);

}  // namespace lk
