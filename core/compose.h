// The accent composer: a missing accented letter built from the font's own
// base letter and a mark taken from another accented glyph of the font (the
// caron of š for Š), or from a mark the user drew.
//
// A character is composed when its canonical Unicode decomposition is a base
// character and one combining mark (Š = S + caron), its glyph is missing (past
// the font's last glyph), of width 0 or without ink, and the base's glyph has
// ink. Ink is every pixel that is not the font's background, the entry its
// glyphs hold most.
//
// The mark of an accented glyph is the ink the accented glyph has and its own
// base glyph lacks, the two laid over each other where the base's ink matches
// best: of those pixels, the ones above the base's ink (below it for a mark
// below, beside it for a caron drawn beside the letter) and the ones joined to
// them. It keeps its own entries, so an outline or a shadow comes along.
//
// Where the mark goes, on the base's ink:
// - a mark above: centred over it, one row of air above it;
// - a cedilla: centred under it, an ogonek: at its right edge, each as far
//   below it as in the glyph it came from (touching, for a mark of the user's);
// - the caron of ď, ť, ľ and Ľ, which fonts draw as a stroke beside the
//   letter: right of it, as in the glyph it came from (one column of air, at
//   the top, for a mark of the user's); it comes only from another of those;
// - the tonos of a Greek capital: left of it, the same way;
// then moved by the user's nudge. The glyph is the base's columns, wider on
// either side where the mark reaches past them. A mark that reaches past the
// font's top or bottom row does not fit: the proposal says how many rows are
// missing, and the font needs them before the glyph can be taken.
//
// The base of i and j (and Cyrillic і, ј) is the letter without its dot: the
// glyph's ink less its topmost part when the dot stands apart, as í has no dot.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/codepage.h"
#include "core/conversion.h"
#include "core/edit.h"
#include "core/image.h"
#include "core/ui.h"

namespace lk {

// The canonical decomposition of a character of the supported code pages into
// a base and one combining mark, from Unicode's data.
struct Decomposition {
  char32_t code;
  char32_t base;
  char32_t mark;       // a combining mark: U+030C for the caron
  bool capital;        // the character is an upper-case letter
  char32_t lowerBase;  // the base in lower case: s for Š and š alike
};
std::span<const Decomposition> decompositions();  // by code
std::optional<Decomposition> decompose(char32_t code);

enum class MarkPlace { Above, Below, Right, Left };

// A mark as the composer treats it: which one, and where it sits. The caron
// of ď is not the caron of Š: a mark is only taken from a glyph of its kind.
struct MarkKind {
  char32_t mark;
  MarkPlace place;
  friend bool operator==(MarkKind, MarkKind) = default;
};
MarkKind markKind(const Decomposition& d);

// Every kind of mark a character of the supported code pages has, and the
// name the command line gives it: the mark's name ("caron", "dot-above"),
// "-beside" added for the caron of ď and "-before" for the tonos of a Greek
// capital. markKindNamed takes the name with spaces for hyphens too.
std::vector<MarkKind> markKinds();
std::string markKindName(MarkKind kind);
std::optional<MarkKind> markKindNamed(std::string_view name);

// A mark's pixels: a box of entries, with the ones that are ink marked.
struct Mark {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row
  std::vector<std::uint8_t> ink;     // 1 for a pixel of the mark
  // Where it sat on the ink of its own base, for the places that keep it (see
  // placement in compose.cpp); none for a mark of the user's.
  std::optional<Point> anchor;
};

// The ink of a glyph, in the box around it, as a mark of the user's; none for
// a glyph without ink.
std::optional<Mark> markOfGlyph(const ConversionState& state, std::size_t glyph);

// The ink of a picture drawn in the font's palette, in the box around it, as
// a mark of the user's: every pixel but the font's paper entry. Refused, with
// why: a picture that is not 8-bit indexed, one whose pixels' colours differ
// from the font palette's at their entries, one without ink, and ink larger
// than a glyph can hold.
std::variant<Mark, std::string> markOfPicture(const ConversionState& state, const DecodedImage& picture);

// What the user chose for a proposal.
struct ComposeChoice {
  std::optional<Mark> mark;      // the user's mark; none: one from the font
  std::optional<char32_t> from;  // the glyph to take it from; none: the best
  Point nudge;                   // columns right and rows down from the placement
  bool replace = false;          // compose over a glyph that has ink too
};

// A composed glyph, before it is taken.
struct Proposal {
  char32_t code = 0;
  std::size_t glyph = 0;  // its number: past the last glyph when missing
  Decomposition parts{};
  MarkKind kind{};
  std::size_t baseGlyph = 0;
  std::optional<char32_t> from;   // the glyph the mark came from; none: the user's mark
  std::vector<char32_t> sources;  // every glyph the mark can come from, best first
  Mark mark;
  Point nudge;
  std::uint8_t background = 0;
  // The glyph: width x height pixels, row by row, the mark cut at the font's
  // edge when it does not fit; the mark's top-left corner in it (rows
  // outside the glyph when it does not fit).
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  Point markAt;
  int rowsMissing = 0;  // rows the font lacks for the mark, at missingAt
  Edge missingAt = Edge::Top;
};

// The proposal for a character in the code page, or why there is none. A
// choice's `from` that is not among the sources is refused.
std::variant<Proposal, std::string> propose(const ConversionState& state, const CodePage& codePage, char32_t code,
                                            const ComposeChoice& choice = {});

// Takes the proposal as one edit: the glyph's pixels and width, and for a
// glyph past the last the empty glyphs (width 0) before it. A proposal whose
// mark does not fit is refused with the rows missing, and nothing changes.
// The proposal must be made on the state as it stands.
std::optional<Edit> compose(ConversionState& state, const Proposal& proposal, Ui& ui);

// "the caron of Š does not fit into the font's height: 1 row is missing at the top"
std::string doesNotFitMessage(const Proposal& proposal);

// The characters of a UTF-8 text whose glyphs are missing or empty (width 0
// or without ink), each once, in the order the text has them; throws
// InvalidUtf8.
std::vector<char32_t> missingCharacters(const ConversionState& state, const CodePage& codePage, std::string_view text);

// "Ł<TAB>U+0141<TAB>why": a character that was not composed.
std::string notComposedLine(char32_t code, const std::string& why);

// A run of the composer over characters one after another: the queue, the
// character at hand with the user's choice and its proposal (or why there is
// none), and the characters that were not composed, with why. The composer
// dock drives it a step at a time, the command line takes each proposal.
class ComposeSession {
 public:
  struct Rules {
    // A character whose glyph has ink is composed over it rather than refused:
    // the window queues missing characters only, and proposes a glyph the
    // user picked whatever it holds.
    bool overInk = false;
    // An error while proposing (out of memory) is the reason there is no
    // proposal, rather than thrown.
    bool errorsAsReasons = false;
  };
  struct NotComposed {
    char32_t code;
    std::string why;
  };

  explicit ComposeSession(Rules rules) : rules_(rules) {}

  // The queue becomes the characters of the UTF-8 text, the not-composed list
  // empty; next() starts on them. The window's rule: the characters whose
  // glyphs are missing or empty (missingCharacters). The command line's: each
  // distinct character but spaces and control characters, so that one that
  // has a glyph is named as such. Both throw InvalidUtf8.
  void queueMissing(const ConversionState& state, const CodePage& codePage, std::string_view text);
  void queueText(const CodePage& codePage, std::string_view text);

  // No queue, no character, nothing listed; `why` tells why there is no
  // proposal.
  void clear(std::string why = {});
  // This character, the queue and the list emptied first.
  void startOnly(const ConversionState& state, const CodePage& codePage, char32_t code);
  // The next character of the queue that has a proposal; those that have none
  // go to the not-composed list with why. None at hand once the queue is done.
  void next(const ConversionState& state, const CodePage& codePage);
  // The character at hand goes to the list with why, and the next comes.
  void passOver(const ConversionState& state, const CodePage& codePage, std::string why);
  // The proposal again, for the state as it stands and the choice.
  void propose(const ConversionState& state, const CodePage& codePage);

  // The user's choices for the character at hand; each proposes again.
  void nudge(const ConversionState& state, const CodePage& codePage, Direction direction);
  // The mark from this glyph's character; none: the user's own mark.
  void chooseSource(const ConversionState& state, const CodePage& codePage, std::optional<char32_t> from);
  // The user's own mark, kept for the session as a mark of the kind the
  // character at hand has, and proposed with it; a character of that kind
  // whose mark the font cannot give falls back on it. False, and nothing
  // kept, without a character at hand or when it is not a letter with a mark.
  bool useMark(const ConversionState& state, const CodePage& codePage, Mark mark);
  // The user's own mark for characters of this kind, kept for the session.
  void keepMark(MarkKind kind, Mark mark);
  void explain(std::string why) { why_ = std::move(why); }

  std::optional<char32_t> current() const { return current_; }
  const std::optional<Proposal>& proposal() const { return proposal_; }
  const std::string& why() const { return why_; }
  const ComposeChoice& choice() const { return choice_; }
  // The kind of mark of the character at hand; none without one.
  std::optional<MarkKind> currentKind() const;
  // The user's mark for a kind; none when the user gave none.
  const Mark* ownMark(MarkKind kind) const;
  const std::deque<char32_t>& queue() const { return queue_; }
  const std::vector<NotComposed>& notComposed() const { return notComposed_; }

 private:
  void start(const ConversionState& state, const CodePage& codePage, char32_t code);

  Rules rules_;
  std::deque<char32_t> queue_;
  std::optional<char32_t> current_;
  ComposeChoice choice_;
  std::vector<std::pair<MarkKind, Mark>> ownMarks_;  // one a kind
  std::optional<Proposal> proposal_;
  std::string why_;
  std::vector<NotComposed> notComposed_;
};

}  // namespace lk
