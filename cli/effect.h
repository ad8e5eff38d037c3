// letterkiln-cli effect: outline, drop shadow and recolouring of a font's
// existing glyphs, as the glyph editor's image menu makes them.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "cli/options.h"
#include "core/effects.h"

namespace cli {

struct EffectOptions {
  std::string font, out;
  std::optional<std::string> chars;  // none: every glyph
  CodePageChoice codePage;
  std::optional<std::string> outline, shadow, recolour;
};

// Declares the command and its options on the program.
CLI::App* addEffectCommand(CLI::App& app, EffectOptions& options);

// "ENTRY[:N]", "ENTRY[:DX,DY]": none for any other text (lk::parseRecolour
// reads --recolour).
std::optional<lk::Effects::Outline> parseOutlineEntry(const std::string& text);
std::optional<lk::Effects::Shadow> parseShadowEntry(const std::string& text);

// The effects on the glyphs of the characters given (each character must have
// one), or on every glyph, saved as OUT. 0 when written; 1 when a character
// has no glyph or the effects pass a limit (nothing written).
int effect(const EffectOptions& options);

}  // namespace cli
