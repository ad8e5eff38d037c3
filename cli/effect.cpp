/*
 * Draws outlines and shadows on, or recolours, the glyphs of an existing font and saves the result
 * under another name. addEffectCommand binds the command line to an EffectOptions and has the
 * entry parsers check each text; effect later runs the same parsers again to get the values.
 * effect loads the font into one ConversionState, picks the glyph numbers, changes the state in
 * memory and calls saveFont last, so a refusal on the way returns 1 with OUT unwritten.
 */
#include "cli/effect.h"

#include <iostream>

#include "cli/console_ui.h"
#include "cli/options.h"
#include "core/codepage.h"
#include "core/compose.h"
#include "core/coverage.h"
#include "core/files.h"
#include "core/fontfile.h"
#include "core/messages.h"
#include "core/numbertext.h"
#include "core/style.h"

namespace cli {

namespace {

std::optional<std::uint8_t> parseEntry(const std::string& text) {
  const auto n = lk::parseNumberList(text, 1, 255, false);
  if (!n) return std::nullopt;
  return std::uint8_t((*n)[0]);
}

// The text before and after the first `at`, if there is one.
std::pair<std::string, std::optional<std::string>> split(const std::string& text, char at) {
  // "5:2" gives "5" and "2". "5:" gives "5" and an empty second text, which is not the same as no
  // second text: only the latter brings in the callers' defaults.
  const std::size_t i = text.find(at);
  if (i == std::string::npos) return {text, std::nullopt};
  return {text.substr(0, i), text.substr(i + 1)};
}

// A validator that takes the text when the parse does, else tells what it expects.
template <class Parse>
CLI::Validator expects(Parse parse, const std::string& form) {
  // CLI11 reads an empty result as accepted and any other as the error to show. parse and form are
  // captured by copy because the validator outlives this call.
  return CLI::Validator(
      [parse, form](std::string& text) -> std::string {
        if (parse(text)) return {};
        return "expects " + form + ", not " + text;
      },
      form);
}

// Holds back the last message instead of printing it, so that effect can tell a refusal with a
// reason from one without.
class KeptUi : public lk::Ui {
 public:
  void message(const std::string& text) override { last = text; }
  std::string last;
};

}  // namespace

std::optional<lk::Effects::Outline> parseOutlineEntry(const std::string& text) {
  const auto [entry, width] = split(text, ':');
  const auto e = parseEntry(entry);
  if (!e) return std::nullopt;
  if (!width) return lk::Effects::Outline{*e, 1};
  // Comparing the text leaves stoi only "1" or "2", so it cannot throw; "5:", "5:02" and "5:3" are
  // all refused.
  if (*width != "1" && *width != "2") return std::nullopt;
  return lk::Effects::Outline{*e, std::stoi(*width)};
}

std::optional<lk::Effects::Shadow> parseShadowEntry(const std::string& text) {
  const auto [entry, offset] = split(text, ':');
  const auto e = parseEntry(entry);
  if (!e) return std::nullopt;
  if (!offset) return lk::Effects::Shadow{*e, 1, 1};
  const auto d = lk::maker::parseShadowOffset(*offset);
  if (!d) return std::nullopt;
  return lk::Effects::Shadow{*e, d->first, d->second};
}

// CLI11 keeps references to the fields of options and fills them during the parse, so options must
// outlive it.
CLI::App* addEffectCommand(CLI::App& app, EffectOptions& options) {
  CLI::App* command = app.add_subcommand(
      "effect", "Give the font's glyphs an outline or a drop shadow in an entry of its palette, or recolour them");
  command->add_option("FONT", options.font, "The .fon file")->required();
  command->add_option("OUT", options.out, "The .fon file to write (its extension becomes .fon)")->required();
  command->add_option("--chars", options.chars, "The characters whose glyphs change, UTF-8 (default: every glyph)");
  options.codePage = {};
  addCodePageOptions(*command, options.codePage, "A character map file to read --chars in, in place of the code page");
  command
      ->add_option("--outline", options.outline,
                   "An outline around the ink (every pixel but the font's paper, its commonest entry) in palette "
                   "entry ENTRY, N pixels wide: 1 or 2 (default: 1)")
      ->check(expects(parseOutlineEntry, "ENTRY[:N]"));
  command
      ->add_option("--shadow", options.shadow,
                   "A drop shadow of the ink (and its outline) in palette entry ENTRY, moved DX,DY pixels, each from "
                   "-16 to 16 (default: 1,1)")
      ->check(expects(parseShadowEntry, "ENTRY[:DX,DY]"));
  command
      ->add_option("--recolour", options.recolour,
                   "Entry A becomes entry B, every pair at once, before outline and shadow are drawn")
      ->check(expects(lk::parseRecolour, "A=B[,C=D...]"));
  return command;
}

int effect(const EffectOptions& options) {
  // Thrown rather than returned, so that main's run gives the usage status 2 before the font is
  // read; the refusals below return 1.
  if (!options.outline && !options.shadow && !options.recolour) throw CLI::ValidationError(lk::messages::noEffectGiven);
  lk::ConversionState state;
  lk::loadFontFile(state, options.font);
  const std::string target = lk::forceExtension(options.out, ".fon");
  // The extension is forced before the comparison: with FONT a.fon, an OUT of "a" becomes a.fon
  // too and is stopped here.
  if (lk::sameFile(options.font, target)) {
    std::cerr << lk::messages::outputIsInput(target) << '\n';
    return 1;
  }
  if (const auto why = lk::editRefusal(state)) {
    std::cerr << *why << '\n';
    return 1;
  }
  // A map given is read whether or not --chars needs it: a bad one is told.
  std::shared_ptr<const lk::CodePage> page;
  if (options.codePage.map) page = options.codePage.load();
  std::vector<std::size_t> glyphs;
  if (options.chars) {
    if (!page) page = options.codePage.load();
    bool missing = false;
    std::vector<lk::TextCharacter> characters;
    try {
      characters = lk::decodeUtf8(*options.chars);
    } catch (const lk::InvalidUtf8& e) {
      std::cerr << e.what() << '\n';
      return 1;
    }
    for (const lk::TextCharacter& c : characters) {
      const lk::GlyphOf g = lk::glyphOf(page->byte(c.code), state.widths);
      if (g.showing == lk::Showing::Glyph) {
        glyphs.push_back(std::size_t(g.glyph));
      } else if (lk::isMissing(g.showing)) {
        // The loop goes on after a missing character so that one run names them all; a character
        // neither shown by a glyph nor missing is passed over.
        std::cerr << lk::notComposedLine(c.code, lk::showingText(g.showing)) << '\n';
        missing = true;
      }
    }
    if (missing) {
      std::cerr << lk::messages::charactersWithoutGlyph << '\n';
      return 1;
    }
  } else {
    for (std::size_t k = 0; k < state.widths.size(); ++k) glyphs.push_back(k);
  }
  lk::Effects effects;
  if (options.outline) effects.outline = parseOutlineEntry(*options.outline);
  if (options.shadow) effects.shadow = parseShadowEntry(*options.shadow);
  // Dereferenced without a test because the validator of --recolour has already accepted this
  // text; a caller that fills options itself must check it first.
  if (options.recolour) effects.recolour = *lk::parseRecolour(*options.recolour);
  KeptUi kept;
  // A false result without a message does not stop the command: the font is still saved as OUT.
  if (!lk::applyEffects(state, glyphs, effects, kept) && !kept.last.empty()) {
    std::cerr << kept.last << '\n';
    return 1;
  }
  ConsoleUi ui;
  lk::saveFont(state, target, ui, lk::AfterSave::Check);
  std::cout << target << '\n';
  return 0;
}

}  // namespace cli
