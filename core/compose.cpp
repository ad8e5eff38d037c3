/*
 * Makes the glyph of an accented letter by laying a mark over the glyph of its base letter.
 * propose decomposes the character, cuts candidate marks out of the font's other accented glyphs,
 * or takes one handed to it, and places it by the anchor measured where it was found; it changes
 * nothing in the font. compose then writes the finished proposal into the ConversionState.
 * ComposeSession leads a queue of characters through propose, keeping the current one, the choices
 * made for it, and either its proposal or the reason there is none.
 */
#include "core/compose.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "core/coverage.h"
#include "core/messages.h"
#include "core/numbertext.h"

namespace lk {

namespace {

// Must be in ascending order of code, as decompose searches it by halves.
constexpr Decomposition kDecompositions[] = {
#include "core/decomposition.inc"
};

constexpr char32_t kAcute = 0x0301, kDotAbove = 0x0307, kCaron = 0x030C, kCommaAbove = 0x0312, kCommaBelow = 0x0326,
                   kCedilla = 0x0327, kOgonek = 0x0328;

// Letters whose dot gives way to a mark: í is a dotless i with an acute.
bool isSoftDotted(char32_t c) { return c == U'i' || c == U'j' || c == 0x0456 || c == 0x0458; }

// A glyph's pixels, or the part of them the composer works with.
struct Image {
  // Palette entries, row after row without padding. at does not check its position; inside is
  // there for callers whose coordinates may fall outside.
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
  std::uint8_t& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Columns left .. right and rows top .. bottom, both inclusive.
struct Box {
  // Right less than left means empty, so a new box has no pixel, and right - left + 1 is a width
  // only once something was added.
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left; }
  // The first point replaces the starting values; merely stretching them would pull column 0 and
  // row 0 into the box.
  void add(int x, int y) {
    if (empty()) {
      *this = {x, y, x, y};
      return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
};

Box inkBox(const Image& image, std::uint8_t background) {
  Box box;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y) != background) box.add(x, y);
  return box;
}

// The pixels are a copy, so withoutDot can erase in them without touching the font.
Image imageOf(const ConversionState& state, std::size_t glyph) {
  GlyphCopy copy = copyGlyph(state, glyph);
  return {copy.width, copy.height, std::move(copy.pixels)};
}

// The pixels joined through sides or corners to the seeds, among those `in` allows.
template <class Allowed>
std::vector<bool> connected(int width, int height, std::vector<Point> todo, Allowed in) {
  // A flood fill with its own stack. Seeds are marked without asking `in` and must lie inside the
  // image; other pixels are marked when pushed, so none is pushed twice.
  std::vector<bool> seen(std::size_t(width) * std::size_t(height), false);
  for (const Point p : todo) seen[std::size_t(p.y) * std::size_t(width) + std::size_t(p.x)] = true;
  while (!todo.empty()) {
    const Point p = todo.back();
    todo.pop_back();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const Point n{p.x + dx, p.y + dy};
        if (n.x < 0 || n.y < 0 || n.x >= width || n.y >= height || !in(n)) continue;
        const std::size_t i = std::size_t(n.y) * std::size_t(width) + std::size_t(n.x);
        if (seen[i]) continue;
        seen[i] = true;
        todo.push_back(n);
      }
  }
  return seen;
}

// The glyph of i without its dot: the topmost part of its ink, when it stands
// wholly above the rest.
Image withoutDot(Image image, std::uint8_t background) {
  const Box ink = inkBox(image, background);
  if (ink.empty()) return image;
  std::vector<Point> top;
  // Every inked pixel of the top row is a seed, so separate parts that all begin in that row count
  // together as the dot.
  for (int x = ink.left; x <= ink.right; ++x)
    if (image.at(x, ink.top) != background) top.push_back({x, ink.top});
  const std::vector<bool> dot =
      connected(image.width, image.height, top, [&](Point p) { return image.at(p.x, p.y) != background; });
  Box dotBox, rest;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y) != background)
        (dot[std::size_t(y) * std::size_t(image.width) + std::size_t(x)] ? dotBox : rest).add(x, y);
  // Ink in one piece, as in a glyph with no dot, leaves rest empty, and a part reaching down
  // beside the others is no dot; both come back unchanged. A dot in rows 2 to 3 over a stem from
  // row 5 is erased.
  if (rest.empty() || dotBox.bottom >= rest.top) return image;
  for (int y = dotBox.top; y <= dotBox.bottom; ++y)
    for (int x = 0; x < image.width; ++x)
      if (dot[std::size_t(y) * std::size_t(image.width) + std::size_t(x)]) image.at(x, y) = background;
  return image;
}

// The font as the composer sees it: the code page's characters and their glyphs.
struct Font {
  // Held by reference: the state and the code page must outlive the Font.
  const ConversionState& state;
  const CodePage& codePage;
  std::uint8_t background;

  // The number may lie past the font's last glyph, since the code page can hold characters the
  // font does not reach; hasInk tests for that.
  std::optional<std::size_t> glyphOf(char32_t c) const {
    const auto byte = codePage.byte(c);
    if (!byte || *byte < kFirstGlyphByte) return std::nullopt;
    return std::size_t(*byte - kFirstGlyphByte);
  }
  // A glyph past the end and one that is all background both count as having no ink, so both can
  // be filled by propose.
  bool hasInk(std::size_t glyph) const {
    if (glyph >= state.widths.size()) return false;
    return !inkBox(imageOf(state, glyph), background).empty();
  }
  // The glyph of a character when it has ink; a soft-dotted one without its dot.
  std::optional<Image> inked(char32_t c, bool dotless = false) const {
    const auto glyph = glyphOf(c);
    if (!glyph || !hasInk(*glyph)) return std::nullopt;
    Image image = imageOf(state, *glyph);
    return dotless ? withoutDot(std::move(image), background) : image;
  }
};

// floor(n / 2), for negative n too.
int half(int n) { return n >= 0 ? n / 2 : -((1 - n) / 2); }

// The column at which a mark of this width is centred over the ink; an odd
// remainder goes to the side the mark's own glyph had it on (left without one).
int centred(const Box& ink, int width, const std::optional<Point>& anchor) {
  // Twice the wanted left column, which keeps the half column visible. Ink in columns 2 to 7 and a
  // mark 3 wide give 2 + 7 + 1 - 3 = 7: column 3, or 4 when the anchor leans right.
  const int twice = ink.left + ink.right + 1 - width;
  return half(twice) + ((twice % 2 != 0 && anchor && anchor->x > 0) ? 1 : 0);
}

// Where the mark's top-left corner goes on a base whose ink is `ink`. The
// anchor, measured on the mark's own glyph by anchorOf, says:
// - above, cedilla: x > 0 when its centre stood right of the ink's centre;
// - ogonek: its right column less the ink's right column, y its rows of air;
// - right, left: its columns of air beside the ink, y its top less the ink's top.
Point placement(const Mark& mark, MarkKind kind, const Box& ink) {
  // The corner may lie outside the base's glyph, even at negative positions; propose widens the
  // glyph for columns and counts the rows that do not fit.
  const std::optional<Point>& a = mark.anchor;
  switch (kind.place) {
    // One clear row lies between mark and ink: with the ink's top at row 6 and a mark 2 high the
    // mark takes rows 3 and 4. The gap in the source glyph is not used.
    case MarkPlace::Above: return {centred(ink, mark.width, a), ink.top - 1 - mark.height};
    case MarkPlace::Below: {
      // Without an anchor a comma below gets a row of air, while a cedilla or an ogonek touches
      // the letter.
      const int air = a ? a->y : kind.mark == kCommaBelow ? 1 : 0;
      // The ogonek is aligned by its right edge, not centred: its last column comes to ink.right
      // plus the anchor's x.
      const int x = kind.mark == kOgonek ? ink.right + (a ? a->x : 0) - mark.width + 1 : centred(ink, mark.width, a);
      return {x, ink.bottom + 1 + air};
    }
    case MarkPlace::Right: return {ink.right + 1 + (a ? a->x : 1), ink.top + (a ? a->y : 0)};
    case MarkPlace::Left: return {ink.left - (a ? a->x : 1) - mark.width, ink.top + (a ? a->y : 0)};
  }
  return {};
}

// The counterpart of placement, so the two must change together. For a mark beside the letter, a
// left column of 12 against ink ending at 9 gives 2 columns of air, and placement returns it to 9
// + 1 + 2 = 12. For centred marks x is twice the distance between the centres, of which placement
// uses only the sign.
Point anchorOf(const Box& m, MarkKind kind, const Box& ink) {
  switch (kind.place) {
    case MarkPlace::Above: return {m.left + m.right - ink.left - ink.right, 0};
    case MarkPlace::Below:
      if (kind.mark == kOgonek) return {m.right - ink.right, m.top - ink.bottom - 1};
      return {m.left + m.right - ink.left - ink.right, m.top - ink.bottom - 1};
    case MarkPlace::Right: return {m.left - ink.right - 1, m.top - ink.top};
    case MarkPlace::Left: return {ink.left - m.right - 1, m.top - ink.top};
  }
  return {};
}

// The mark of an accented glyph: the ink it has and its base lacks, where it
// stands above (below, beside) the base's ink, and what joins that.
std::optional<Mark> markOf(const Image& accented, const Image& base, std::uint8_t background, MarkKind kind) {
  const Box baseInk = inkBox(base, background);
  // Rows are compared without any vertical shift, so glyphs of different heights cannot be
  // matched.
  if (baseInk.empty() || accented.height != base.height) return std::nullopt;
  // Base column x lies on accented column x + shift: the shift where most of
  // the base's ink finds its own entries, the nearest to the expected one on a tie.
  const Box accentedInk = inkBox(accented, background);
  // Glyphs of one width are expected to have the letter in the same columns; otherwise the centres
  // of the two inks give the first guess.
  const int expected =
      accented.width == base.width ? 0 : half(accentedInk.left + accentedInk.right - baseInk.left - baseInk.right);
  // A best of -1 lets the first shift tried win even with a score of 0, after which a higher score
  // or, on a tie, a smaller distance from the expected shift replaces it.
  int shift = expected, best = -1;
  for (int s = -base.width; s <= accented.width; ++s) {
    int score = 0;
    for (int y = baseInk.top; y <= baseInk.bottom; ++y)
      for (int x = baseInk.left; x <= baseInk.right; ++x)
        if (base.at(x, y) != background && accented.inside(x + s, y) && accented.at(x + s, y) == base.at(x, y)) ++score;
    if (score > best || (score == best && std::abs(s - expected) < std::abs(shift - expected))) {
      best = score;
      shift = s;
    }
  }
  // The base's ink in the accented glyph's columns; the tests for outside and the anchor are
  // measured against this.
  const Box ink{baseInk.left + shift, baseInk.top, baseInk.right + shift, baseInk.bottom};
  // Ink that the base does not have at the same place. A pixel inked in both but with another
  // entry counts as added too.
  auto added = [&](Point p) {
    const std::uint8_t v = accented.at(p.x, p.y);
    return v != background && (!base.inside(p.x - shift, p.y) || base.at(p.x - shift, p.y) != v);
  };
  auto outside = [&](Point p) {
    switch (kind.place) {
      case MarkPlace::Above: return p.y < ink.top;
      case MarkPlace::Below: return p.y > ink.bottom;
      case MarkPlace::Right: return p.x > ink.right;
      case MarkPlace::Left: return p.x < ink.left;
    }
    return false;
  };
  // Seeds lie wholly outside the base's ink on the mark's side, but the fill may go on between the
  // letter's own rows. So a mark that dips into the letter stays whole, while differences in the
  // letter that do not touch it are left out.
  std::vector<Point> seeds;
  for (int y = 0; y < accented.height; ++y)
    for (int x = 0; x < accented.width; ++x)
      if (outside({x, y}) && added({x, y})) seeds.push_back({x, y});
  if (seeds.empty()) return std::nullopt;
  const std::vector<bool> in = connected(accented.width, accented.height, seeds, added);
  Box box;
  for (int y = 0; y < accented.height; ++y)
    for (int x = 0; x < accented.width; ++x)
      if (in[std::size_t(y) * std::size_t(accented.width) + std::size_t(x)]) box.add(x, y);
  Mark mark{box.right - box.left + 1, box.bottom - box.top + 1, {}, {}, anchorOf(box, kind, ink)};
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) {
      const bool isMark = in[std::size_t(y) * std::size_t(accented.width) + std::size_t(x)];
      // Other pixels within the box, perhaps parts of the letter, are blanked and given ink 0, so
      // that propose does not draw them onto the new base.
      mark.pixels.push_back(isMark ? accented.at(x, y) : background);
      mark.ink.push_back(isMark ? 1 : 0);
    }
  return mark;
}

struct Source {
  char32_t code;
  Mark mark;
};

bool isGreekCapital(char32_t c) { return c >= 0x0391 && c <= 0x03A9; }

std::string letterList(const std::vector<char32_t>& letters) {
  std::string text;
  for (char32_t c : letters) text += (text.empty() ? "" : " ") + utf8(c);
  return text;
}

// Every glyph of the font with a mark of this kind, best first: of the same
// case as the character, then of its letter, then in code page order. The dot
// of i serves as a dot above when nothing else has one.
std::vector<Source> sourcesOf(const Font& font, const Decomposition& target, MarkKind kind,
                              std::vector<char32_t>& letters) {
  // letters gathers the characters that could have given this mark, even those whose glyph is
  // empty or yields none, for the message propose gives when no source is found.
  std::vector<Source> sources;
  for (int b = kFirstGlyphByte; b < 256; ++b) {
    const auto c = font.codePage.character(std::uint8_t(b));
    const auto d = c ? decompose(*c) : std::nullopt;
    // The character itself is no source: when its glyph is being replaced, the old drawing would
    // otherwise supply its own mark.
    if (!d || markKind(*d) != kind || *c == target.code) continue;
    letters.push_back(*c);
    const auto accented = font.inked(*c);
    const auto base = font.inked(d->base, isSoftDotted(d->base));
    if (!accented || !base) continue;
    if (auto mark = markOf(*accented, *base, font.background, kind)) sources.push_back({*c, std::move(*mark)});
  }
  // Another case costs 2 and another letter 1. For Ś that ranks Ń (1) before ś (2) and ń (3); the
  // stable sort keeps byte order among equals.
  auto rank = [&](const Source& s) {
    const Decomposition d = *decompose(s.code);
    return (d.capital != target.capital ? 2 : 0) + (d.lowerBase != target.lowerBase ? 1 : 0);
  };
  std::stable_sort(sources.begin(), sources.end(), [&](const Source& a, const Source& b) { return rank(a) < rank(b); });
  // Added after the sorting, so it stays last whatever its rank. If the i has no separate dot,
  // both images are the same, and markOf finds nothing added.
  if (kind == MarkKind{kDotAbove, MarkPlace::Above}) {
    const auto i = font.inked(U'i');
    const auto dotless = font.inked(U'i', true);
    if (i && dotless)
      if (auto mark = markOf(*i, *dotless, font.background, kind)) sources.push_back({U'i', std::move(*mark)});
  }
  return sources;
}

}  // namespace

std::span<const Decomposition> decompositions() { return kDecompositions; }

std::optional<Decomposition> decompose(char32_t code) {
  const auto at = std::lower_bound(std::begin(kDecompositions), std::end(kDecompositions), code,
                                   [](const Decomposition& d, char32_t c) { return d.code < c; });
  if (at == std::end(kDecompositions) || at->code != code) return std::nullopt;
  return *at;
}

// Marks are exchanged only between characters of the same kind, so the place is part of it: the
// stroke beside ď is never offered for č, whose caron stands above.
MarkKind markKind(const Decomposition& d) {
  // Fonts draw these carons as a stroke beside the letter.
  if (d.mark == kCaron && (d.base == U'd' || d.base == U't' || d.base == U'l' || d.base == U'L'))
    return {kCaron, MarkPlace::Right};
  // A Greek capital has its tonos before it, at the top.
  if (d.mark == kAcute && isGreekCapital(d.base)) return {kAcute, MarkPlace::Left};
  // Latvian ģ has its cedilla above, as a turned comma.
  if (d.code == 0x0123) return {kCommaAbove, MarkPlace::Above};
  const bool below = d.mark == kCedilla || d.mark == kOgonek || d.mark == kCommaBelow;
  return {d.mark, below ? MarkPlace::Below : MarkPlace::Above};
}

std::vector<MarkKind> markKinds() {
  std::vector<MarkKind> kinds;
  for (const Decomposition& d : kDecompositions)
    if (std::find(kinds.begin(), kinds.end(), markKind(d)) == kinds.end()) kinds.push_back(markKind(d));
  std::sort(kinds.begin(), kinds.end(),
            [](MarkKind a, MarkKind b) { return std::pair(a.mark, a.place) < std::pair(b.mark, b.place); });
  return kinds;
}

std::string markKindName(MarkKind kind) {
  std::string name = messages::markName(kind.mark);
  // The default places: a mark below is below by its own name.
  if (kind.place == MarkPlace::Right) name += " beside";
  if (kind.place == MarkPlace::Left) name += " before";
  // Hyphens make the name a single word; markKindNamed treats its input the same way, so "x
  // beside" and "x-beside" find the same kind. Case must match.
  std::replace(name.begin(), name.end(), ' ', '-');
  return name;
}

std::optional<MarkKind> markKindNamed(std::string_view name) {
  std::string wanted(name);
  std::replace(wanted.begin(), wanted.end(), ' ', '-');
  for (const MarkKind kind : markKinds())
    if (markKindName(kind) == wanted) return kind;
  return std::nullopt;
}

// Takes all the ink of the glyph as the mark. There is no base to measure against, so it has no
// anchor and placement falls back on its default distances.
std::optional<Mark> markOfGlyph(const ConversionState& state, std::size_t glyph) {
  if (glyph >= state.widths.size()) return std::nullopt;
  const std::uint8_t background = paperEntry(state);
  const Image image = imageOf(state, glyph);
  const Box box = inkBox(image, background);
  if (box.empty()) return std::nullopt;
  Mark mark{box.right - box.left + 1, box.bottom - box.top + 1, {}, {}, std::nullopt};
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) {
      mark.pixels.push_back(image.at(x, y));
      mark.ink.push_back(image.at(x, y) != background ? 1 : 0);
    }
  return mark;
}

std::variant<Mark, std::string> markOfPicture(const ConversionState& state, const DecodedImage& picture) {
  const Bitmap& image = picture.image;
  if (picture.bitsPerPixel != 8 || !image.isIndexed()) return std::string(messages::markNot8Bit);
  const Palette& font = *state.fontPalette;
  const std::uint8_t background = paperEntry(state);
  // An entry the picture uses shows the colour it has in the font, or the
  // mark would change colour on the way in.
  std::array<bool, 256> used{};
  Box box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const std::uint8_t e = image.indexRow(y)[x];
      // Entries are noted for background pixels too, so the palette check below also covers the
      // paper's colour.
      used[e] = true;
      if (e != background) box.add(x, y);
    }
  for (int e = 0; e < 256; ++e)
    if (used[std::size_t(e)] && !(image.palette()[std::size_t(e)] == font[std::size_t(e)]))
      return messages::markNotInPalette(e, rgbText(image.palette()[std::size_t(e)]), rgbText(font[std::size_t(e)]));
  if (box.empty()) return messages::markWithoutInk(background, rgbText(font[background]));
  Mark mark{box.right - box.left + 1, box.bottom - box.top + 1, {}, {}, std::nullopt};
  // Under the letter's row at least, a glyph holds a mark of 254 rows.
  if (mark.width > kMaxGlyphWidth || mark.height > kMaxFontHeight - 1)
    return messages::markTooLarge(mark.width, mark.height, kMaxGlyphWidth, kMaxFontHeight - 1);
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) {
      const std::uint8_t e = image.indexRow(y)[x];
      mark.pixels.push_back(e);
      mark.ink.push_back(e != background ? 1 : 0);
    }
  return mark;
}

// Gives the finished picture or the reason there is none. The checks run from the font as a whole
// to the character, its glyph and its base, and the later steps rely on them.
std::variant<Proposal, std::string> propose(const ConversionState& state, const CodePage& codePage, char32_t code,
                                            const ComposeChoice& choice) {
  if (const auto refusal = editRefusal(state)) return *refusal;
  const Font font{state, codePage, paperEntry(state)};
  const auto byte = codePage.byte(code);
  if (!byte) return std::string(messages::notInCodePage);
  if (*byte < kFirstGlyphByte) return showingText(*byte == kSpaceByte ? Showing::Space : Showing::Control);
  // Cannot be empty here: the byte exists and is at least kFirstGlyphByte, which is all that
  // glyphOf asks.
  const std::size_t glyph = *font.glyphOf(code);
  if (!choice.replace && font.hasInk(glyph)) return std::string(messages::hasGlyph);
  const auto parts = decompose(code);
  if (!parts) return std::string(messages::noDecomposition);
  const MarkKind kind = markKind(*parts);
  const auto baseGlyph = font.glyphOf(parts->base);
  if (!baseGlyph) return messages::baseNotInCodePage(utf8(parts->base));
  const auto base = font.inked(parts->base, isSoftDotted(parts->base));
  if (!base) return messages::noBaseGlyph(utf8(parts->base));

  Proposal p;
  p.code = code;
  p.glyph = glyph;
  p.parts = *parts;
  p.kind = kind;
  p.baseGlyph = *baseGlyph;
  p.nudge = choice.nudge;
  p.background = font.background;
  std::vector<char32_t> letters;
  // Gathered even when the caller brings a mark, so that the proposal can still list the font's
  // own sources.
  std::vector<Source> sources = sourcesOf(font, *parts, kind, letters);
  for (const Source& s : sources) p.sources.push_back(s.code);
  const std::string markName = messages::markName(kind.mark);
  // A mark handed in wins over a named source, and that over the best-ranked one. With a mark
  // handed in, from is left unset, as no glyph gave it.
  if (choice.mark) {
    p.mark = *choice.mark;
  } else if (choice.from) {
    const auto s =
        std::find_if(sources.begin(), sources.end(), [&](const Source& s) { return s.code == *choice.from; });
    if (s == sources.end()) return messages::noMarkIn(utf8(*choice.from), markName);
    p.from = s->code;
    p.mark = s->mark;
  } else {
    if (sources.empty()) return messages::noMarkSource(markName, letterList(letters));
    p.from = sources.front().code;
    p.mark = sources.front().mark;
  }

  const Box ink = inkBox(*base, font.background);
  Point at = placement(p.mark, kind, ink);
  at.x += choice.nudge.x;
  at.y += choice.nudge.y;
  // Columns added so that the mark fits sideways. A base 8 wide with a mark 10 wide at x = -1 gets
  // 1 on the left and -1 + 10 - 8 = 1 on the right: 10 columns, with the mark at column 0.
  const int left = std::max(0, -at.x), right = std::max(0, at.x + p.mark.width - base->width);
  p.width = base->width + left + right;
  // The height stays the base's, since compose accepts only glyphs of the strip's height. A mark
  // that needs more rows is cut off and the loss is counted in rowsMissing.
  p.height = base->height;
  p.markAt = {at.x + left, at.y};
  p.pixels.assign(std::size_t(p.width) * std::size_t(p.height), font.background);
  for (int y = 0; y < p.height; ++y)
    std::copy_n(base->pixels.begin() + std::ptrdiff_t(y) * base->width, base->width,
                p.pixels.begin() + std::ptrdiff_t(y) * p.width + left);
  for (int y = 0; y < p.mark.height; ++y)
    for (int x = 0; x < p.mark.width; ++x) {
      const std::size_t i = std::size_t(y) * std::size_t(p.mark.width) + std::size_t(x);
      const int row = p.markAt.y + y;
      // Rows are tested because the height did not grow; columns need no test, as the width was
      // made to hold the mark. Pixels without ink are skipped, so the letter shows through.
      if (p.mark.ink[i] && row >= 0 && row < p.height)
        p.pixels[std::size_t(row) * std::size_t(p.width) + std::size_t(p.markAt.x + x)] = p.mark.pixels[i];
    }
  if (at.y < 0) {
    p.rowsMissing = -at.y;
    p.missingAt = Edge::Top;
  } else if (at.y + p.mark.height > p.height) {
    // A mark 4 high at row 14 of a glyph 16 high lacks 14 + 4 - 16 = 2 rows.
    p.rowsMissing = at.y + p.mark.height - p.height;
    p.missingAt = Edge::Bottom;
  }
  return p;
}

std::string doesNotFitMessage(const Proposal& proposal) {
  return messages::markDoesNotFit(messages::markName(proposal.kind.mark), utf8(proposal.code), proposal.rowsMissing,
                                  proposal.missingAt == Edge::Top);
}

std::optional<Edit> compose(ConversionState& state, const Proposal& proposal, Ui& ui) {
  // The strip may have changed its height since the proposal was made; such a proposal is dropped
  // without a message.
  if (proposal.height != state.strip.height()) return std::nullopt;
  if (proposal.rowsMissing > 0) {
    ui.message(messages::nothingChanged(doesNotFitMessage(proposal)));
    return std::nullopt;
  }
  GlyphCopy glyph{proposal.width, proposal.height, proposal.pixels};
  if (proposal.glyph < state.widths.size()) return pasteGlyph(state, proposal.glyph, glyph, ui);
  // A glyph's number is its position, so the places up to it are filled with glyphs of width 0. In
  // a font of 100 glyphs, glyph 103 is preceded by three empty ones, 100 to 102.
  std::vector<GlyphCopy> glyphs(proposal.glyph - state.widths.size(), GlyphCopy{0, proposal.height, {}});
  glyphs.push_back(std::move(glyph));
  return appendGlyphs(state, glyphs, ui);
}

// Lists each character once, in the order the text first has it. Text that is not UTF-8 throws
// InvalidUtf8 from nextCharacter.
std::vector<char32_t> missingCharacters(const ConversionState& state, const CodePage& codePage, std::string_view text) {
  const std::vector<int> widths = glyphWidths(state);
  const std::uint8_t background = paperEntry(state);
  // Each glyph looked at once, however often the text has it.
  std::vector<std::optional<bool>> inkless(widths.size());
  std::vector<char32_t> missing;
  std::unordered_set<char32_t> seen;
  for (std::size_t i = 0; i < text.size();) {
    const TextCharacter c = nextCharacter(text, i);
    if (isByteOrderMark(c)) continue;
    const GlyphOf g = glyphOf(codePage.byte(c.code), widths);
    bool empty = isMissing(g.showing);
    if (g.showing == Showing::Glyph) {
      std::optional<bool>& known = inkless[std::size_t(g.glyph)];
      if (!known) known = inkBox(imageOf(state, std::size_t(g.glyph)), background).empty();
      // A glyph that exists but is blank counts as missing, like one the font does not have.
      empty = *known;
    }
    // Only missing characters enter seen; the set answers quickly whether one is listed, the
    // vector keeps the order.
    if (empty && seen.insert(c.code).second) missing.push_back(c.code);
  }
  return missing;
}

std::string notComposedLine(char32_t code, const std::string& why) {
  return printable(code) + '\t' + codePointText(code) + '\t' + why;
}

void ComposeSession::queueMissing(const ConversionState& state, const CodePage& codePage, std::string_view text) {
  // Worked out before the queue is touched, so text that throws leaves the session as it was. The
  // current character stays until next is called.
  const std::vector<char32_t> missing = missingCharacters(state, codePage, text);
  queue_.assign(missing.begin(), missing.end());
  notComposed_.clear();
}

void ComposeSession::queueText(const CodePage& codePage, std::string_view text) {
  // Built aside and moved in at the end, so that bad UTF-8 does not cost the old queue. Characters
  // the code page lacks are kept, and propose later gives the reason for them.
  std::deque<char32_t> queue;
  for (const TextCharacter& c : decodeUtf8(text)) {
    // Spaces and the like are no glyphs: "Š Ž Č" asks for three letters.
    const auto byte = codePage.byte(c.code);
    if ((byte && *byte <= kSpaceByte) || std::find(queue.begin(), queue.end(), c.code) != queue.end()) continue;
    queue.push_back(c.code);
  }
  queue_ = std::move(queue);
  notComposed_.clear();
}

// Leaves ownMarks_ alone: marks the user supplied remain usable for later characters.
void ComposeSession::clear(std::string why) {
  queue_.clear();
  notComposed_.clear();
  current_.reset();
  proposal_.reset();
  why_ = std::move(why);
}

void ComposeSession::startOnly(const ConversionState& state, const CodePage& codePage, char32_t code) {
  clear();
  start(state, codePage, code);
}

// A new character: its mark from the font, else the user's.
void ComposeSession::start(const ConversionState& state, const CodePage& codePage, char32_t code) {
  current_ = code;
  // Nudge, source and mark belong to one character and start afresh with each.
  choice_ = {};
  choice_.replace = rules_.overInk;
  propose(state, codePage);
  // The user's mark is tried only after the font failed. If the failure had another cause, such as
  // a missing base glyph, the second attempt fails too and its reason stands.
  if (const auto kind = currentKind(); !proposal_ && kind)
    if (const Mark* own = ownMark(*kind)) {
      choice_.mark = *own;
      propose(state, codePage);
    }
}

void ComposeSession::next(const ConversionState& state, const CodePage& codePage) {
  current_.reset();
  proposal_.reset();
  why_.clear();
  // Characters that cannot be composed are recorded with their reason and passed over, so the loop
  // stops at the first one with a proposal or at the end of the queue.
  while (!queue_.empty()) {
    const char32_t c = queue_.front();
    queue_.pop_front();
    start(state, codePage, c);
    if (proposal_) return;
    notComposed_.push_back({c, why_});
  }
  // Otherwise the last character that failed would still count as current.
  current_.reset();
}

void ComposeSession::passOver(const ConversionState& state, const CodePage& codePage, std::string why) {
  if (current_) notComposed_.push_back({*current_, std::move(why)});
  next(state, codePage);
}

// Works the proposal out anew from current_ and choice_. Afterwards there is a proposal or a
// reason, not both; an exception let through leaves neither.
void ComposeSession::propose(const ConversionState& state, const CodePage& codePage) {
  proposal_.reset();
  why_.clear();
  if (!current_) return;
  auto made = [&] {
    auto p = lk::propose(state, codePage, *current_, choice_);
    if (auto* proposal = std::get_if<Proposal>(&p))
      proposal_ = std::move(*proposal);
    else
      why_ = std::get<std::string>(p);
  };
  if (!rules_.errorsAsReasons) {
    made();
    return;
  }
  try {
    made();
  } catch (const std::exception& e) {
    why_ = e.what();
  }
}

void ComposeSession::nudge(const ConversionState& state, const CodePage& codePage, Direction direction) {
  if (!proposal_) return;
  // The steps add up in choice_ and the picture is drawn again from the base glyph, so rows cut
  // off by one step come back when the mark is moved back.
  choice_.nudge.x += direction == Direction::Left ? -1 : direction == Direction::Right ? 1 : 0;
  choice_.nudge.y += direction == Direction::Up ? -1 : direction == Direction::Down ? 1 : 0;
  propose(state, codePage);
}

void ComposeSession::chooseSource(const ConversionState& state, const CodePage& codePage,
                                  std::optional<char32_t> from) {
  const auto kind = currentKind();
  const Mark* own = kind ? ownMark(*kind) : nullptr;
  // A mark in the choice would win over a named source, so naming one clears it. With no source
  // named, the user's mark for this kind returns if there is one, else the font's best is used.
  choice_.mark = from || !own ? std::nullopt : std::optional<Mark>(*own);
  choice_.from = from;
  propose(state, codePage);
}

bool ComposeSession::useMark(const ConversionState& state, const CodePage& codePage, Mark mark) {
  const auto kind = currentKind();
  if (!kind) return false;
  choice_.mark = mark;
  choice_.from.reset();
  // Kept for the kind and not for the character, so later characters with the same mark can fall
  // back on it in start.
  keepMark(*kind, std::move(mark));
  propose(state, codePage);
  return true;
}

// Holds one mark for each kind, the newest replacing the one before. Adding a kind may move the
// others in memory, so a pointer from ownMark must not be held across this call.
void ComposeSession::keepMark(MarkKind kind, Mark mark) {
  for (auto& [k, m] : ownMarks_)
    if (k == kind) {
      m = std::move(mark);
      return;
    }
  ownMarks_.emplace_back(kind, std::move(mark));
}

std::optional<MarkKind> ComposeSession::currentKind() const {
  const auto parts = current_ ? decompose(*current_) : std::nullopt;
  if (!parts) return std::nullopt;
  return markKind(*parts);
}

const Mark* ComposeSession::ownMark(MarkKind kind) const {
  const auto at = std::find_if(ownMarks_.begin(), ownMarks_.end(), [&](const auto& m) { return m.first == kind; });
  return at != ownMarks_.end() ? &at->second : nullptr;
}

}  // namespace lk
