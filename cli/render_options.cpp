/*
 * Declares the options for drawing a strip, parses their values into a RenderOptions, and turns a
 * RenderOptions back into arguments. Plain values are stored by CLI11 itself, while colours,
 * outline, shadow and gradient go through callbacks that call the parse functions here. A
 * malformed value throws CLI::ValidationError, which leaves the parse as wrong usage.
 * renderArguments is the reverse of addRenderOptions, so an option added to one needs its
 * counterpart in the other, written in a form the parser reads back.
 */
#include "cli/render_options.h"

#include <tuple>

#include "cli/options.h"
#include "core/numbertext.h"

namespace cli {

namespace {

using lk::maker::Style;

// The part of an option's value before the first `mark` and the rest, if any.
std::pair<std::string, std::optional<std::string>> splitAt(const std::string& text, char mark) {
  // A later mark stays in the rest. A mark at the very end gives an empty rest, not a missing one:
  // 1,2,3: is thus told apart from 1,2,3, and parseOutline refuses it.
  const std::size_t at = text.find(mark);
  if (at == std::string::npos) return {text, std::nullopt};
  return {text.substr(0, at), text.substr(at + 1)};
}

lk::maker::Outline parseOutline(const std::string& text) {
  const auto [colour, width] = splitAt(text, ':');
  lk::maker::Outline outline{parseColour("--outline", colour), 1};
  if (width) {
    // Comparing the text admits just these two spellings, so 0, 3, 01 and an empty width are
    // refused, and stoi below cannot throw.
    if (*width != "1" && *width != "2")
      throw CLI::ValidationError("--outline", "expects R,G,B[:N] with N 1 or 2, not " + text);
    outline.width = std::stoi(*width);
  }
  return outline;
}

lk::maker::Shadow parseShadow(const std::string& text) {
  const auto [colour, offset] = splitAt(text, ':');
  lk::maker::Shadow shadow{parseColour("--shadow", colour), 1, 1};
  if (offset) {
    // The split is at the colon, so the commas on either side do not disturb it: 0,0,0:2,3 leaves
    // the offset 2,3, which becomes dx 2 and dy 3 in place of the default 1,1.
    const auto d = lk::maker::parseShadowOffset(*offset);
    if (!d) throw CLI::ValidationError("--shadow", "expects R,G,B[:DX,DY] with DX and DY from -16 to 16, not " + text);
    std::tie(shadow.dx, shadow.dy) = *d;
  }
  return shadow;
}

lk::maker::Gradient parseGradient(const std::string& text) {
  const auto [top, bottom] = splitAt(text, ':');
  // Unlike the outline's width and the shadow's offset, the part after the colon is required. A
  // second colon would end up in the bottom colour's text, which parseColour then has to accept or
  // refuse.
  if (!bottom) throw CLI::ValidationError("--gradient", "expects R,G,B:R,G,B, not " + text);
  return {parseColour("--gradient", top), parseColour("--gradient", *bottom)};
}

}  // namespace

lk::Rgb parseColour(const std::string& option, const std::string& text) {
  const std::optional<lk::Rgb> colour = lk::parseRgbText(text);
  if (!colour) throw CLI::ValidationError(option, "expects R,G,B with each part from 0 to 255, not " + text);
  return *colour;
}

void addRenderOptions(CLI::App& command, RenderOptions& options) {
  // The callbacks below capture this reference, which binds them to the Style inside options
  // rather than to a local. The caller must therefore keep options alive and in place until the
  // parse is done.
  Style& style = options.style;
  CLI::Option* family = command.add_option("--family", options.family, "The font family (default: Tahoma)");
  CLI::Option* size =
      command.add_option("--size", options.points, "The size in points at 96 dpi (default: 11-pixel characters)")
          ->check(wholeNumber("a size in points", 1))
          ->type_name("POINTS");
  CLI::Option* bold = command.add_flag("--bold", options.bold, "Bold");
  CLI::Option* underline = command.add_flag("--underline", options.underline, "Underlined");
  // A pixel font is drawn as its bits stand: no face, size, bold or underline.
  // Checked once the command is parsed, so that the help of those options
  // reads as it always did.
  CLI::Option* bitmapFont =
      command
          .add_option("--bitmap-font", options.bitmapFont,
                      "A PSF (.psf, .psf.gz) or BDF font file whose glyphs are drawn, in place of an installed font; "
                      "not with --family, --size, --bold or --underline")
          ->type_name("FILE")
          ->check(CLI::Validator([](const std::string& v) { return v.empty() ? "expects a file name" : ""; }, ""));
  // The option pointers are copied; the command owns the options, so they last as long as it does.
  // Of several options that clash, the error names the first in the order family, size, bold,
  // underline.
  checkAfterParse(command, [=] {
    if (bitmapFont->count() == 0) return;
    for (CLI::Option* other : {family, size, bold, underline})
      if (other->count() > 0) throw CLI::ExcludesError(bitmapFont->get_name(), other->get_name());
  });
  command.add_flag_callback(
      "--mono", [&style] { style.smooth = false; }, "No edge smoothing: only the ink and paper colours");
  // Taken as text and parsed in the callback, so that the error can name the option and the R,G,B
  // form. Without the option the callback does not run and the Style's own default stays.
  command
      .add_option_function<std::string>(
          "--ink", [&style](const std::string& t) { style.ink = parseColour("--ink", t); },
          "The ink colour as R,G,B (default: 0,0,0)")
      ->type_name("COLOUR");
  command
      .add_option_function<std::string>(
          "--paper", [&style](const std::string& t) { style.paper = parseColour("--paper", t); },
          "The paper colour as R,G,B (default: 255,255,255)")
      ->type_name("COLOUR");
  command
      .add_option_function<std::string>(
          "--outline", [&style](const std::string& t) { style.outline = parseOutline(t); },
          "R,G,B[:N]: an outline around the ink in this colour, N pixels wide (1 or 2, default 1)")
      ->type_name("OUTLINE");
  command
      .add_option_function<std::string>(
          "--shadow", [&style](const std::string& t) { style.shadow = parseShadow(t); },
          "R,G,B[:DX,DY]: a drop shadow in this colour at an offset (default 1,1), under the outline")
      ->type_name("SHADOW");
  command
      .add_option_function<std::string>(
          "--gradient", [&style](const std::string& t) { style.gradient = parseGradient(t); },
          "R,G,B:R,G,B: the ink as a gradient from the cell's top to its bottom, in place of --ink")
      ->type_name("GRADIENT");
  // The call returns --codepage, whose shared description is replaced here with this command's
  // wording; --map gets its wording through the argument.
  addCodePageOptions(command, options.codePage,
                     "A character map file whose characters codes 33 to 255 stand for, in place of the code page")
      ->description("The code page whose characters codes 33 to 255 stand for: " + lk::codePageList() +
                    " (default: 1250)");
}

void addMakeOptions(CLI::App& command, std::optional<std::string>& paletteFrom) {
  // Stays nullopt when the option is not given, which is how the drawing program knows to keep the
  // start-up palette.
  command
      .add_option("--palette-from", paletteFrom,
                  "The .fon file whose palette the font gets (default: the converter's start-up palette)")
      ->type_name("FONT");
}

std::vector<std::string> renderArguments(const RenderOptions& options) {
  std::vector<std::string> args;
  // An option's name and its value are separate elements, so a file name with spaces stays whole.
  if (options.bitmapFont) args.insert(args.end(), {"--bitmap-font", *options.bitmapFont});
  if (options.family) args.insert(args.end(), {"--family", *options.family});
  if (options.points) args.insert(args.end(), {"--size", std::to_string(*options.points)});
  if (options.bold) args.push_back("--bold");
  if (options.underline) args.push_back("--underline");
  const Style& style = options.style;
  if (!style.smooth) args.push_back("--mono");
  // Colours equal to a fresh Style's are left out, because the receiving side starts from the same
  // defaults. This holds only while both programs are built with the same Style.
  if (style.ink != Style().ink) args.insert(args.end(), {"--ink", lk::rgbText(style.ink)});
  if (style.paper != Style().paper) args.insert(args.end(), {"--paper", lk::rgbText(style.paper)});
  // The width is written even when it is the default 1, so the value ends in :1 or :2, which
  // parseOutline splits off again.
  if (const auto& o = style.outline)
    args.insert(args.end(), {"--outline", lk::rgbText(o->colour) + ":" + std::to_string(o->width)});
  // Both offsets are written, sign included: dx 2 and dy -1 end the value with :2,-1.
  if (const auto& s = style.shadow)
    args.insert(args.end(),
                {"--shadow", lk::rgbText(s->colour) + ":" + std::to_string(s->dx) + "," + std::to_string(s->dy)});
  if (const auto& g = style.gradient)
    args.insert(args.end(), {"--gradient", lk::rgbText(g->top) + ":" + lk::rgbText(g->bottom)});
  // At most one of the two is passed on, since addCodePageOptions refuses them together; the map
  // comes first, as in CodePageChoice::load().
  if (options.codePage.map)
    args.insert(args.end(), {"--map", *options.codePage.map});
  else if (options.codePage.number != lk::kDefaultCodePage)
    args.insert(args.end(), {"--codepage", std::to_string(options.codePage.number)});
  return args;
}

}  // namespace cli
