// letterkiln-cli: the converter's operations without a window, for batch work.
// main parses the command line and maps errors to exit statuses; each command
// is a function of commands.cpp.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/effect.h"
#include "cli/options.h"
#include "cli/render_options.h"
#include "cli/standard_output.h"
#include "core/codepage.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/platform.h"
#include "letterkiln/version.h"

namespace {

// The exit statuses other than success (0, which each command returns itself).
constexpr int kStopped = 1, kUsage = 2, kSavedBut = 3;

// Runs a command and maps what it throws to an exit status and a message.
template <class Command>
int run(Command command) {
  // The specific handlers must stand before std::exception. Otherwise a validation error thrown
  // after the parse, such as effect's when no effect is given, and a font saved but not read back
  // would both end as 1 instead of 2 and 3.
  try {
    return command();
  } catch (const CLI::ValidationError& e) {
    std::cerr << e.what() << '\n';
    return kUsage;
  } catch (const lk::SavedButError& e) {
    std::cerr << e.what() << '\n';
    return kSavedBut;
  } catch (const std::bad_alloc&) {
    std::cerr << lk::messages::outOfMemory << '\n';
    return kStopped;
  } catch (const std::exception& e) {
    std::cerr << cli::errorText(e) << '\n';
    return kStopped;
  }
}

// The filter that accepts everything matters: with one, CLI11 lists the declared commands, while
// get_subcommands without arguments lists only those met in the parse.
std::vector<const CLI::App*> commands(const CLI::App& app) {
  return app.get_subcommands([](const CLI::App*) { return true; });
}

// The first word that is not an option: where the command belongs.
std::optional<std::string> commandWord(int argc, char** argv) {
  // Starts at 1 to pass over the program's name. For "--version info a.fon" the result is "info";
  // with nothing but options there is none.
  for (int i = 1; i < argc; ++i)
    if (argv[i][0] != '-') return argv[i];  // the program's own options take no value
  return std::nullopt;
}

// A parse that failed before reaching a command, told in words that name the
// commands (CLI11 says only that a subcommand is required). Returns false
// when the command is there and CLI11's own message says what is wrong.
bool tellCommandMissing(const CLI::App& app, int argc, char** argv) {
  // With no word at all the command is said to be missing, "exprt" is said to be unknown, and both
  // are followed by the list of names. "export" prints nothing here and returns false, which
  // leaves the message to CLI11.
  const std::vector<const CLI::App*> all = commands(app);
  const auto word = commandWord(argc, argv);
  if (!word) {
    std::cerr << lk::messages::commandMissing << '\n';
  } else if (std::none_of(all.begin(), all.end(), [&](const CLI::App* c) { return c->check_name(*word); })) {
    std::cerr << lk::messages::unknownCommand(*word) << '\n';
  } else {
    return false;
  }
  std::vector<std::string> names;
  for (const CLI::App* command : all) names.push_back(command->get_name());
  std::cerr << lk::messages::commandList(names) << '\n';
  return true;
}

}  // namespace

// The work runs in three stages: declare every command and option, parse, then run the one command
// chosen. The options are bound by reference to the locals below, so these have to stay in scope
// until that command returns.
int main(int systemArgc, char** systemArgv) {
  // UTF-8 on both systems: Windows hands the C runtime the ANSI code page's.
  lk::platform::Utf8Arguments arguments(systemArgc, systemArgv);
  // From here on only this pair is used, by CLI11 as well as by tellCommandMissing, so both see
  // the arguments in UTF-8. arguments has to stay alive as long as they are read.
  const int argc = arguments.argc();
  char** argv = arguments.argv();
  CLI::App app{"Letterkiln: converts GTA .fon fonts to 8-bit BMP or palette PNG glyph strips and back."};
  // A name that begins with "/" is a file on Windows too, never an option.
  app.allow_windows_style_options(false);
  // Exactly one command in each run. A line without one fails in the parse, where
  // tellCommandMissing words the message.
  app.require_subcommand(1);

  bool json = false;
  // Several commands bind the same three strings. They cannot overwrite each other's values
  // because one run parses one command.
  std::string font, out, bitmap;
  std::optional<std::string> separator;

  CLI::App* info = app.add_subcommand("info", "Print a font's status line and widths, as the open button loads it");
  info->add_flag("--json", json, "One JSON object: count, height, widths and the 256 palette colours");
  info->add_option("FONT", font, "The .fon file")->required();

  CLI::App* exportCmd =
      app.add_subcommand("export", "Load a font and export its glyph strip as an 8-bit BMP or palette PNG");
  // CLI11 fills positional arguments in the order they are declared, so FONT has to be added
  // before OUT: in "export a.fon b.png" the first name is the one read.
  exportCmd->add_option("FONT", font, "The .fon file")->required();
  exportCmd
      ->add_option("OUT", out,
                   "The file to write: a PNG when its name ends in .png, else a BMP "
                   "(the extension becomes .bmp)")
      ->required();

  CLI::App* paletteCmd =
      app.add_subcommand("palette",
                         "Write a font's 256 colours as a palette file for paint programs: .gpl, .pal or .act");
  paletteCmd->add_option("FONT", font, "The .fon file")->required();
  paletteCmd->add_option("OUT", out, "The palette file: .gpl (GIMP), .pal (JASC-PAL) or .act (Adobe)")->required();

  CLI::App* importCmd =
      app.add_subcommand("import",
                         "Import an 8-bit BMP or palette PNG glyph strip (with --into-palette, a BMP or "
                         "PNG of any depth), scan it for separators and save it as a font");
  importCmd->add_option("BITMAP", bitmap, "The 8-bit BMP or palette PNG")->required();
  importCmd->add_option("OUT", out, "The .fon file to write (its extension becomes .fon)")->required();
  // Kept as text here and turned into a colour only when import runs; without the option it stays
  // empty and importStrip is handed no colour.
  importCmd->add_option("--separator", separator,
                        "Separator colour as R,G,B (default: the colour of the top-right pixel)");
  std::optional<std::string> intoPalette;
  importCmd->add_option("--into-palette", intoPalette,
                        "Take an image of any depth into this font's palette, every pixel by its exact colour "
                        "(a colour the palette lacks stops the import)");

  // Shared by render and make, which declare the same drawing options on it; make adds only the
  // font whose palette is used.
  cli::RenderOptions render;
  CLI::App* renderCmd = app.add_subcommand(
      "render", "Draw characters 33 to 255 of an installed font into a 24-bit BMP strip, as the font maker does");
  cli::addRenderOptions(*renderCmd, render);
  renderCmd->add_option("OUT", out, "The BMP to write (its extension becomes .bmp)")->required();

  std::optional<std::string> paletteFrom;
  CLI::App* makeCmd =
      app.add_subcommand("make",
                         "Draw an installed font as render does, reduce it to a font's palette and save it as a .fon");
  makeCmd->add_option("OUT", out, "The .fon file to write (its extension becomes .fon)")->required();
  cli::addRenderOptions(*makeCmd, render);
  cli::addMakeOptions(*makeCmd, paletteFrom);

  // coverage: the characters of a text that the font cannot show.
  std::string coverageText;
  // Each command that reads text in a code page has a choice of its own, loaded only in that
  // command's branch below or, for effect, inside the command.
  cli::CodePageChoice coverageCodePage;
  CLI::App* coverageCmd =
      app.add_subcommand("coverage", "List each character of a UTF-8 text file that the font cannot show");
  coverageCmd->add_option("FONT", font, "The .fon file")->required();
  coverageCmd->add_option("TEXTFILE", coverageText, "The UTF-8 text, e.g. a translation's strings")->required();
  cli::addCodePageOptions(*coverageCmd, coverageCodePage,
                          "A character map file to read the text in, in place of the code page");

  // preview: a text drawn with the font's glyphs.
  std::string previewText;
  std::optional<std::string> background;
  cli::CodePageChoice previewCodePage;
  lk::PreviewOptions previewOptions;
  CLI::App* previewCmd =
      app.add_subcommand("preview",
                         "Draw a UTF-8 text with the font's glyphs, as the game shows it, into an 8-bit palette PNG");
  previewCmd->add_option("FONT", font, "The .fon file")->required();
  previewCmd
      ->add_option("TEXT", previewText, "The text, UTF-8 (one that begins with - goes after --: FONT -- TEXT OUT)")
      ->required();
  previewCmd->add_option("OUT", out, "The PNG to write (its extension becomes .png)")->required();
  cli::addCodePageOptions(*previewCmd, previewCodePage,
                          "A character map file to read the text in, in place of the code page");
  // The same hint follows a preview parse that failed for a missing or surplus argument, if some
  // argument begins with a single dash. A text such as "-5 HP" brings it on, while "--scale" alone
  // does not.
  previewCmd->footer(lk::messages::dashedTextHint);
  previewCmd
      ->add_option("--space", previewOptions.space, "Columns of a space, 0 to 255 (default: the width of the font's i)")
      ->check(cli::wholeNumber("a number of columns", 0, lk::kMaxGlyphWidth))
      ->type_name("COLUMNS");
  // The range is checked in the parse, so a scale of 0 or 65 ends with status 2 before the font is
  // opened.
  previewCmd->add_option("--scale", previewOptions.scale, "Every pixel as N x N (default: 1)")
      ->check(CLI::Range(1, 64));
  previewCmd->add_option("--background", background,
                         "The colour of the spaces, as R,G,B (its nearest entry; default: the font's paper, the "
                         "entry its glyphs hold most)");

  // compose: accented letters built from the font's own letters and marks.
  std::string composeChars;
  cli::CodePageChoice composeCodePage;
  CLI::App* composeCmd = app.add_subcommand(
      "compose", "Build missing accented letters from the font's own letters and the marks of its other glyphs");
  composeCmd->add_option("FONT", font, "The .fon file")->required();
  composeCmd->add_option("OUT", out, "The .fon file to write (its extension becomes .fon)")->required();
  composeCmd->add_option("--chars", composeChars, "The characters to compose, UTF-8, e.g. \"ŠŽČ\"")->required();
  cli::addCodePageOptions(*composeCmd, composeCodePage,
                          "A character map file to read --chars in, in place of the code page");
  bool composeAddRows = false;
  std::vector<std::string> composeMarks;
  composeCmd->add_flag("--add-rows", composeAddRows,
                       "Add the rows at the top or bottom that a mark needs, rather than leave its letter out");
  cli::addMarkOption(*composeCmd, composeMarks);

  cli::EffectOptions effectOptions;
  CLI::App* effectCmd = cli::addEffectCommand(app, effectOptions);

  // map: a code page written as a character map to start one from.
  int mapCodePage = lk::kDefaultCodePage;
  // Only a code page number can be chosen here, not a map file, since a map is what the command
  // produces.
  CLI::App* mapCmd = app.add_subcommand("map", "Write a code page as a character map file, to start a map from");
  // The shared option's description is replaced because here the code page is what gets written,
  // not what a text is read in.
  cli::addCodePageOption(*mapCmd, mapCodePage)
      ->description("The code page to write: " + lk::codePageList() + " (default: 1250)");
  mapCmd->add_option("OUT", out, "The map file to write")->required();

  // reencode: a font's glyphs moved to the bytes of another code page or map.
  std::string reencodeFrom = std::to_string(lk::kDefaultCodePage), reencodeTo;
  CLI::App* reencodeCmd = app.add_subcommand(
      "reencode", "Move each glyph of a font to the byte of its character in another code page or a character map");
  reencodeCmd->add_option("FONT", font, "The .fon file")->required();
  reencodeCmd->add_option("OUT", out, "The .fon file to write (its extension becomes .fon)")->required();
  reencodeCmd
      ->add_option("--from", reencodeFrom,
                   "The code page (a number: " + lk::codePageList() +
                       ") or character map file (any other text) the font is in (default: 1250)")
      ->type_name("CP|MAP");
  reencodeCmd
      ->add_option("--to", reencodeTo,
                   "The code page or character map file the glyphs move to; a glyph whose character it lacks is "
                   "dropped, a byte whose character the font lacks gets an empty glyph")
      ->type_name("CP|MAP")
      ->required();

  // encode: a translation's text as the bytes the game reads.
  std::string encodeText;
  cli::CodePageChoice encodeCodePage;
  std::optional<std::string> encodeFont;
  CLI::App* encodeCmd =
      app.add_subcommand("encode",
                         "Write a UTF-8 text file as the bytes the game reads, in the code page or a character map");
  encodeCmd->add_option("TEXTFILE", encodeText, "The UTF-8 text, e.g. a translation's strings")->required();
  encodeCmd->add_option("OUT", out, "The file of game bytes to write")->required();
  cli::addCodePageOptions(*encodeCmd, encodeCodePage,
                          "A character map file to write the text in, in place of the code page");
  encodeCmd
      ->add_option("--font", encodeFont,
                   "A .fon file that must show every character of the text (an empty glyph does not show one)")
      ->type_name("FONT");

  // Every command answers --version as the program does.
  const std::string version = "letterkiln-cli " LETTERKILN_VERSION;
  const std::string versionHelp = "Print the version and exit";
  app.set_version_flag("--version", version, versionHelp);
  // Has to come after the last add_subcommand: a command declared below this loop would not know
  // --version.
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
    command->set_version_flag("--version", version, versionHelp);

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    // --help and --version arrive here as exceptions, and app.exit prints their text and gives 0.
    // Success derives from ParseError, so with the two handlers swapped a request for help would
    // end with status 2.
    return cli::afterOutput(app.exit(e));
  } catch (const CLI::ParseError& e) {
    // A command already met in the parse means that CLI11's own message fits, for instance about a
    // missing OUT. Otherwise tellCommandMissing tries first, and app.exit prints only when it
    // returns false, so the error is not told twice.
    if (!app.get_subcommands().empty() || !tellCommandMissing(app, argc, argv)) app.exit(e);
    // A preview text that begins with "-" is read as options.
    if (*previewCmd && (dynamic_cast<const CLI::RequiredError*>(&e) || dynamic_cast<const CLI::ExtrasError*>(&e)) &&
        std::any_of(argv + 1, argv + argc, [](const char* a) { return a[0] == '-' && a[1] != '-'; }))
      std::cerr << lk::messages::dashedTextHint << '\n';
    // CLI11 has exit codes of its own for each kind of error; the value of app.exit is dropped
    // above so that callers see a single usage status.
    return kUsage;
  }

  // An App converts to true when the parse met it, and just one command can be, so the order of
  // these tests does not matter.
  const int status = run([&] {
    if (*info) return cli::info(font, json);
    if (*exportCmd) return cli::exportStrip(font, out);
    if (*paletteCmd) return cli::palette(font, out);
    if (*importCmd) {
      std::optional<lk::Rgb> chosen;
      // Parsed inside run so that what parseColour throws becomes an exit status rather than
      // leaving main; the same holds for --background.
      if (separator) chosen = cli::parseColour("--separator", *separator);
      return cli::importStrip(bitmap, out, chosen, intoPalette);
    }
    if (*renderCmd) return cli::render(render, out);
    if (*makeCmd) return cli::make(render, paletteFrom, out);
    // The pointer load returns is a temporary that lives until the whole call has ended, so the
    // code page stays valid for the command, which must not keep the reference afterwards.
    if (*coverageCmd) return cli::coverage(font, coverageText, *coverageCodePage.load());
    if (*previewCmd) {
      if (background) previewOptions.background = cli::parseColour("--background", *background);
      return cli::preview(font, previewText, out, *previewCodePage.load(), previewOptions);
    }
    if (*composeCmd)
      return cli::compose(font, out, composeChars, *composeCodePage.load(),
                          {.addRows = composeAddRows, .marks = composeMarks});
    // Gets no loaded code page, unlike its neighbours: --chars is optional there, and effect loads
    // the page itself when it is needed.
    if (*effectCmd) return cli::effect(effectOptions);
    // C++ does not fix the order in which the two arguments are evaluated, so when both are bad
    // either one may be reported.
    if (*reencodeCmd)
      return cli::reencode(font, out, *cli::codePageOrMap(reencodeFrom), *cli::codePageOrMap(reencodeTo));
    if (*mapCmd) return cli::writeMap(lk::CodePage::get(mapCodePage), out);
    if (*encodeCmd) return cli::encode(encodeText, out, *encodeCodePage.load(), encodeFont);
    // Reached only if a command is declared above without a branch here; a new command needs both.
    return kUsage;
  });
  // The status of a command passes through afterOutput just as that of help and version does; a
  // usage error from the parse returns without it.
  return cli::afterOutput(status);
}
