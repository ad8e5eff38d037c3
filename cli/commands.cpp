/*
 * Carries out the commands of the command line, one function each, whose return value is the exit
 * status. Most load a font or an image into a ConversionState, settle the name of the output,
 * refuse it if it is an input file, and only then write and report it. Commands that need no
 * pixels read the font's layout alone. Rendering and making are passed on to a second program,
 * letterkiln-render. Refusals go to standard error with status 1; of the exceptions from the core,
 * only InvalidUtf8 is turned into one here, and others pass to the caller.
 */
#include "cli/commands.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "cli/console_ui.h"
#include "cli/standard_output.h"
#include "core/charmap.h"
#include "core/codepage.h"
#include "core/compose.h"
#include "core/conversion.h"
#include "core/coverage.h"
#include "core/files.h"
#include "core/fon.h"
#include "core/fontfile.h"
#include "core/messages.h"
#include "core/palettefile.h"
#include "core/platform.h"
#include "core/preview.h"
#include "core/reencode.h"
#include "core/scan.h"
#include "core/stripformat.h"
#include "core/stripfile.h"

namespace cli {

namespace {

// Both forms show the same header, widths and size check; only the JSON one adds the palette. The
// int() casts make a byte-sized value print as a number: a std::uint8_t of 65 would otherwise come
// out as the letter A.
void printInfo(const lk::FonLayout& font, lk::SizeCheck size, bool json) {
  if (!json) {
    std::cout << lk::statusCaption(font.header) << '\n' << "width data :";
    for (const lk::GlyphRecord& g : font.glyphs) std::cout << ' ' << g.width;
    std::cout << '\n' << lk::messages::sizeLine(size.difference, size.recordsMissing) << '\n';
    return;
  }
  std::cout << "{\"count\": " << int(font.header.count) << ", \"height\": " << int(font.header.height)
            << ", \"size_difference\": " << size.difference
            << ", \"records_missing\": " << (size.recordsMissing ? "true" : "false") << ", \"widths\": [";
  // The comma goes before every entry but the first, so widths 8 and 9 give [8, 9] and a font
  // without glyphs gives [], both valid JSON.
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) std::cout << (i ? ", " : "") << font.glyphs[i].width;
  std::cout << "], \"palette\": [";
  for (int i = 0; i < 256; ++i) {
    const lk::Rgb c = font.palette[i];
    std::cout << (i ? ", " : "") << '[' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ']';
  }
  std::cout << "]}\n";
}

// A command stopped before it wrote anything.
int refuse(const std::string& message) {
  // Standard error, so a script that reads a command's standard output does not take a refusal for
  // a result.
  std::cerr << message << '\n';
  return 1;
}

}  // namespace

int info(const std::string& font, bool json) {
  // The widths from the records' width bytes alone: no strip, no pixels read.
  std::uint64_t size = 0;
  // The file's size comes back through the pointer, for checkSize to hold against the layout.
  const lk::FonLayout layout = lk::readFonFile(font, &size);
  printInfo(layout, lk::checkSize(layout, std::size_t(size)), json);
  return 0;
}

int exportStrip(const std::string& font, const std::string& out) {
  ConsoleUi ui;
  lk::ConversionState state;
  lk::loadFontFile(state, font);
  if (!lk::exportAllowed(state, ui)) return 1;
  // A name ending in another format's extension asks for that format, and is
  // kept; any other name becomes one of the default format.
  const lk::StripFormat* named = lk::stripFormatNamed(out);
  const lk::StripFormat& format = named ? *named : lk::defaultStripFormat();
  // The name is kept only when it asks for a format other than the default. A name of the default
  // format also goes through forceExtension, like one with an unknown ending.
  const std::string target =
      named && named != &lk::defaultStripFormat() ? out : lk::forceExtension(out, std::string(format.extension));
  // Compared after the extension is settled, since target, not out, is the file that gets written.
  if (lk::sameFile(font, target)) return refuse(lk::messages::outputIsInput(target));
  lk::exportStrip(state, format, target, ui);
  printWritten(target);
  return 0;
}

int palette(const std::string& font, const std::string& out) {
  // The format follows from the output's extension, so the name is used as given and never forced.
  // It is tested first, before the font is read.
  const std::optional<lk::PaletteFormat> format = lk::paletteFormatFor(out);
  if (!format) return refuse(lk::messages::unknownPaletteFormat(out));
  lk::ConversionState state;
  lk::loadFontFile(state, font);
  if (lk::sameFile(font, out)) return refuse(lk::messages::outputIsInput(out));
  // The dereference relies on the load above having filled fontPalette.
  lk::savePalette(*state.fontPalette, *format, out);
  printWritten(out);
  return 0;
}

namespace {

// The import's messages, with the way to take an image that is no 8-bit one.
class ImportUi : public ConsoleUi {
 public:
  // The hint follows as a second message. The case is recognised by comparing the text, so it
  // works only while the import passes on not8Bit word for word.
  void message(const std::string& text) override {
    ConsoleUi::message(text);
    if (text == lk::messages::not8Bit) ConsoleUi::message(lk::messages::intoPaletteHint);
  }
};

}  // namespace

int importStrip(const std::string& bitmap, const std::string& out, std::optional<lk::Rgb> separator,
                const std::optional<std::string>& intoPaletteOf) {
  ImportUi ui;
  lk::ConversionState state;
  if (intoPaletteOf) {
    // The font comes first: its palette has to be in the state when the image is imported into it.
    lk::loadFontFile(state, *intoPaletteOf);
    if (!lk::importIntoPaletteFile(state, bitmap, ui)) return 1;
  } else if (!lk::importStripFile(state, bitmap, ui)) {
    return 1;
  }
  // Must be set before the scan, which works on the state. Without the option the state keeps the
  // separator it has.
  if (separator) state.separator = *separator;
  lk::scan(state, ui);
  if (!lk::saveAllowed(state, ui)) return 1;
  const std::string target = lk::forceExtension(out, ".fon");
  if (lk::sameFile(bitmap, target)) return refuse(lk::messages::outputIsInput(target));
  lk::saveFont(state, target, ui, lk::AfterSave::Check);
  printWritten(target);
  return 0;
}

// The exit status is the answer to the check: 0 when the font covers the text, 1 when at least one
// character is missing. An invalid text also gives 1, but with its message on standard error and
// no list.
int coverage(const std::string& font, const std::string& textFile, const lk::CodePage& codePage) {
  // The check needs the glyphs' widths alone (a glyph of width 0 is an empty
  // one): the records' width bytes, without building the strip or reading its
  // pixels. The text in pieces: memory stays the same whatever its size.
  lk::CoverageCheck check(codePage, lk::glyphWidths(lk::readFonFile(font)));
  std::vector<lk::MissingCharacter> missing;
  try {
    // A piece may end inside a character, as between the two bytes C3 A9 of é, so one
    // CoverageCheck takes all the pieces in order. finish stands inside the try as well, because
    // only the end of the text shows that a last character is incomplete.
    lk::readFileInPieces(textFile, [&](std::span<const std::uint8_t> piece) {
      check.add(std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()));
    });
    missing = check.finish();
  } catch (const lk::InvalidUtf8& e) {
    return refuse(textFile + ": " + e.what());
  }
  for (const lk::MissingCharacter& m : missing) std::cout << lk::coverageLine(m) << '\n';
  return missing.empty() ? 0 : 1;
}

int preview(const std::string& font, const std::string& text, const std::string& out, const lk::CodePage& codePage,
            const lk::PreviewOptions& options) {
  lk::ConversionState state;
  lk::loadFontFile(state, font);
  const std::string target = lk::forceExtension(out, ".png");
  if (lk::sameFile(font, target)) return refuse(lk::messages::outputIsInput(target));
  lk::Preview drawn;
  try {
    drawn = lk::drawPreview(state, codePage, text, options);
  } catch (const lk::InvalidUtf8& e) {
    return refuse(e.what());
  }
  // Missing characters are only named, and the picture is still saved with status 0. They are told
  // before the test for an empty picture, so a text that draws nothing has its missing characters
  // listed ahead of the refusal.
  for (const std::string& line : lk::missingLines(drawn)) std::cerr << line << '\n';
  if (drawn.image.width() == 0 || drawn.image.height() == 0) return refuse(lk::messages::previewEmpty);
  lk::savePreviewPng(drawn, target);
  printWritten(target);
  return 0;
}

int writeMap(const lk::CodePage& codePage, const std::string& out) {
  const std::string text = lk::mapText(codePage);
  // There is no comparison with an input here, since the map is made from the code page and no
  // file is read.
  lk::writeWholeFile(out, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  printWritten(out);
  return 0;
}

int encode(const std::string& textFile, const std::string& out, const lk::CodePage& codePage,
           const std::optional<std::string>& font) {
  const std::vector<std::uint8_t> read = lk::readWholeFile(textFile);
  std::optional<std::vector<int>> widths;
  if (font) {
    // This command has two possible inputs, the font and the text, and the output may be neither
    // of them.
    if (lk::sameFile(*font, out)) return refuse(lk::messages::outputIsInput(out));
    widths = lk::glyphWidths(lk::readFonFile(*font));
  }
  if (lk::sameFile(textFile, out)) return refuse(lk::messages::outputIsInput(out));
  lk::GameText encoded;
  try {
    encoded = lk::encodeText(std::string_view(reinterpret_cast<const char*>(read.data()), read.size()), codePage,
                             widths ? std::optional<std::span<const int>>(*widths) : std::nullopt);
  } catch (const lk::InvalidUtf8& e) {
    return refuse(textFile + ": " + e.what());
  }
  // All or nothing: a single character that cannot be written keeps the whole file from being
  // written. Every such character is named first, so the user can mend the text in one go.
  if (!encoded.unwritten.empty()) {
    for (const lk::UnwrittenCharacter& u : encoded.unwritten) std::cerr << lk::unwrittenLine(u) << '\n';
    return refuse(lk::messages::textNotEncoded(out, encoded.unwritten.size()));
  }
  lk::writeWholeFile(out, encoded.bytes);
  printWritten(out);
  return 0;
}

namespace {

// The messages of one operation, kept to be named with its character.
class KeptUi : public lk::Ui {
 public:
  // Each message replaces the one before, so last holds the final reason given by an operation.
  void message(const std::string& text) override { last = text; }
  std::string last;
};

}  // namespace

int compose(const std::string& font, const std::string& out, const std::string& chars, const lk::CodePage& page,
            const ComposeOptions& options) {
  lk::ConversionState state;
  lk::loadFontFile(state, font);
  const std::string target = lk::forceExtension(out, ".fon");
  if (lk::sameFile(font, target)) return refuse(lk::messages::outputIsInput(target));
  // Every character but spaces is asked for, each once: one that has a glyph
  // is named as such, and an error stops the command.
  lk::ComposeSession session({.overInk = false, .errorsAsReasons = false});
  // The user's marks, each read in the font's palette; the parse has checked
  // their kinds.
  for (const std::string& given : options.marks) {
    // Split at the first equals sign, so the path may contain others: KIND=a=b.png gives KIND and
    // a=b.png.
    const std::size_t is = given.find('=');
    const std::string path = given.substr(is + 1);
    // The result is either the mark or a text saying why the picture cannot be one. One bad mark
    // stops the command before any character is composed.
    auto mark = lk::markOfPicture(state, lk::readStripFile(path, lk::PixelsOf::EightBit));
    if (const auto* why = std::get_if<std::string>(&mark)) return refuse(lk::messages::markInFile(path, *why));
    session.keepMark(*lk::markKindNamed(given.substr(0, is)), std::move(std::get<lk::Mark>(mark)));
  }
  try {
    session.queueText(page, chars);
  } catch (const lk::InvalidUtf8& e) {
    return refuse(e.what());
  }
  // Each character not composed is named in order, before anything else is
  // told (an error included).
  std::size_t named = 0;
  // named is the index of the first entry not yet looked at, so each is printed once however often
  // this is called. Entries without a reason are passed silently but still counted: of three
  // entries with the second empty, two lines appear and named ends at 3.
  auto name = [&] {
    for (; named < session.notComposed().size(); ++named) {
      const lk::ComposeSession::NotComposed& n = session.notComposed()[named];
      if (!n.why.empty()) std::cerr << lk::notComposedLine(n.code, n.why) << '\n';
    }
  };
  int composed = 0;
  try {
    // name() is the loop's step, so it also runs after continue. Each pass must either move the
    // session on, by next or passOver, or leave a new proposal for the same character; the
    // dereference below needs one whenever there is a current character.
    for (session.next(state, page); session.current(); name()) {
      const lk::Proposal& p = *session.proposal();
      KeptUi kept;
      if (p.rowsMissing > 0 && options.addRows) {
        // The rows as the window's button adds them, then the proposal again.
        if (!lk::addRows(state, p.missingAt, p.rowsMissing, p.background, kept)) {
          session.passOver(state, page, kept.last);
          continue;
        }
        // The added rows change the font, so the old proposal no longer fits it. The same
        // character stays current, and the next pass composes it if no rows are missing any more.
        // p is not read again after this call.
        session.propose(state, page);
        // With no proposal the character has to be passed over here, or the next pass would
        // dereference nothing.
        if (!session.proposal()) session.passOver(state, page, session.why());
      } else if (p.rowsMissing > 0) {
        // Rows are missing and the option to add them is off, so the character is skipped and the
        // others go on.
        session.passOver(state, page, lk::doesNotFitMessage(p));
      } else if (lk::compose(state, p, kept)) {
        ++composed;
        session.next(state, page);
      } else {
        session.passOver(state, page, kept.last);
      }
    }
  } catch (...) {
    // Names the characters passed over so far, then throws the same exception on, so the caller's
    // error message comes after them.
    name();
    throw;
  }
  name();
  // Without a single composed character no file is written, and any rows added are dropped with
  // the state. One is enough to save and return 0, even if others were passed over.
  if (composed == 0) return refuse(lk::messages::nothingComposed);
  ConsoleUi ui;
  lk::saveFont(state, target, ui, lk::AfterSave::Check);
  printWritten(target);
  return 0;
}

int reencode(const std::string& font, const std::string& out, const lk::CodePage& from, const lk::CodePage& to) {
  lk::ConversionState state;
  lk::loadFontFile(state, font);
  const std::string target = lk::forceExtension(out, ".fon");
  if (lk::sameFile(font, target)) return refuse(lk::messages::outputIsInput(target));
  // The whole plan is worked out from the unchanged state first and applied afterwards; the same
  // plan then supplies the lines for standard error.
  const lk::Reencoding reencoding = lk::reencode(state, from, to);
  ConsoleUi ui;
  lk::applyReencoding(state, reencoding, ui);
  for (const std::string& line : lk::reencodingLines(reencoding)) std::cerr << line << '\n';
  lk::saveFont(state, target, ui, lk::AfterSave::Check);
  printWritten(target);
  return 0;
}

namespace {

// The render and make commands run in letterkiln-render: they need Qt, whose
// libraries would add their start-up to every other command. Its exit status
// is the command's.
int handOver(std::vector<std::string> args, const std::string& out) {
  // Looked for in the folder of this program, not along PATH, so the two programs have to be
  // installed side by side.
  const std::string helper = lk::platform::nameOf(lk::platform::programFolder() /
                                                  ("letterkiln-render" + std::string(lk::platform::kProgramSuffix)));
  // By convention the first argument is the program's own name.
  args.insert(args.begin(), helper);
  // The -- ends the options, so an output name such as -strip.bmp is not taken for one.
  args.insert(args.end(), {"--", out});
  // Text still buffered here would otherwise appear after the helper's output.
  std::cout.flush();
  const lk::platform::Started run = lk::platform::handOver(helper, args);
  // A status is there only if the helper was started, and it is returned unchanged, whether
  // success or failure. Otherwise reason says why it did not start.
  if (run.status) return *run.status;
  std::cerr << lk::messages::cannotStart(helper, run.reason) << '\n';
  return 1;
}

}  // namespace

int render(const RenderOptions& options, const std::string& out) { return handOver(renderArguments(options), out); }

int make(const RenderOptions& options, const std::optional<std::string>& paletteFrom, const std::string& out) {
  std::vector<std::string> args = renderArguments(options);
  // The helper gets the same arguments as for render; --make is what asks it for a font and not a
  // strip.
  args.push_back("--make");
  if (paletteFrom) args.insert(args.end(), {"--palette-from", *paletteFrom});
  return handOver(std::move(args), out);
}

}  // namespace cli
