// BDF, the text form of X11's bitmap fonts: a line a keyword and its values.
// Only what a strip needs is read: the font's bounding box and ascent and
// descent, its character set, and each glyph's encoding, advance, box and
// bitmap; everything else is passed over.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "core/charset.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/pixelfont.h"

namespace lk {

namespace {

// Sizes and offsets beyond this are no pixel font's; the bound keeps every
// sum of them inside an int.
constexpr int kMaxNumber = 1 << 16;

// Hands out views into the caller's bytes without copying, so those bytes must outlive the lines
// and the words cut from them.
class Lines {
 public:
  explicit Lines(std::span<const std::uint8_t> bytes)
      : text_(reinterpret_cast<const char*>(bytes.data()), bytes.size()) {}

  // The next line without its line break; false at the end.
  bool next(std::string_view& line) {
    if (at_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // May end up one past the size, which the test at the top allows for. A line break at the very
    // end of the file yields no extra empty line.
    at_ = end + 1;
    ++number_;
    return true;
  }
  // Counts from 1 and names the line last handed out, which is what error messages need.
  std::size_t number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0, number_ = 0;
};

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// Runs of spaces and tabs separate words and never produce an empty one, so a blank line gives an
// empty list.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSpace(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// A whole number from -limit to limit.
std::optional<int> number(std::string_view word, int limit = kMaxNumber) {
  long long value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word has to be used up, so "12x" is refused. The range is checked while the value is
  // still a long long, before it is narrowed to int.
  if (ec != std::errc() || end != word.data() + word.size() || value < -limit || value > limit) return std::nullopt;
  return int(value);
}

// The property's value, its quotes taken off ("" inside stands for ").
std::string propertyText(std::string_view line, std::string_view keyword) {
  std::string_view rest = line.substr(keyword.size());
  while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && isSpace(rest.back())) rest.remove_suffix(1);
  if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return std::string(rest);
  std::string out;
  for (std::size_t i = 1; i + 1 < rest.size(); ++i) {
    out += rest[i];
    // The first quote of a pair has been written, so the second is skipped: "a""b" gives a"b. The
    // loop's bound leaves out the closing quote.
    if (rest[i] == '"' && rest[i + 1] == '"') ++i;
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// x and y place the lower left corner relative to the origin on the baseline, y counting upwards,
// so y + height is the top edge.
struct Box {
  int width = 0, height = 0, x = 0, y = 0;
};

// A glyph as read so far. The empty optionals mark what the file hasn't given, so that endGlyph
// can fall back on the font's own values.
struct Glyph {
  std::string name;
  int encoding = -1;
  std::optional<int> advance;
  std::optional<Box> box;
  std::vector<std::uint8_t> rows;
  int rowCount = 0;
};

// Reads the file in one pass: read takes the font's keywords, readGlyph consumes the lines up to
// ENDCHAR, and finish builds the result once the font-wide values are known. finish moves the
// glyphs out, so a Reader serves for one read.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : lines_(bytes) {}

  PixelFont read() {
    std::string_view line;
    if (!lines_.next(line) || words(line).empty() || words(line)[0] != "STARTFONT") fail(messages::bdfNoStart);
    while (lines_.next(line)) {
      const std::vector<std::string_view> w = words(line);
      if (w.empty()) continue;
      const std::string_view key = w[0];
      // Ends the reading at once; whatever follows ENDFONT is ignored.
      if (key == "ENDFONT") return finish();
      if (key == "STARTCHAR") {
        readGlyph(line.size() > key.size() ? propertyText(line, key) : std::string());
      } else if (key == "FONTBOUNDINGBOX") {
        fontBox_ = boxOf(w);
      } else if (key == "DWIDTH") {
        fontAdvance_ = advanceOf(w);
      } else if (key == "FONT_ASCENT") {
        ascent_ = numberAfter(w, "FONT_ASCENT");
      } else if (key == "FONT_DESCENT") {
        descent_ = numberAfter(w, "FONT_DESCENT");
      } else if (key == "CHARSET_REGISTRY") {
        registry_ = propertyText(line, key);
      } else if (key == "CHARSET_ENCODING") {
        encoding_ = propertyText(line, key);
      } else if (key == "FONT") {
        name_ = propertyText(line, key);
      }
    }
    fail(messages::bdfEndsBefore("ENDFONT"));
  }

 private:
  // The line named is the last one read, so a problem found in finish is reported at ENDFONT. As
  // this never returns, callers may use their optionals right after the check.
  [[noreturn]] void fail(const std::string& why) const { throw Error(messages::bdfLine(lines_.number(), why)); }

  int numberAfter(const std::vector<std::string_view>& w, const std::string& keyword) const {
    const std::optional<int> n = w.size() == 2 ? number(w[1]) : std::nullopt;
    if (!n) fail(messages::bdfExpects(keyword, "one whole number"));
    return *n;
  }

  Box boxOf(const std::vector<std::string_view>& w) const {
    std::optional<int> n[4];
    // The bound on w keeps a short line from being read past its end; its missing numbers stay
    // empty and fail below. The size test also refuses extra words.
    for (std::size_t i = 0; i < 4 && i + 1 < w.size(); ++i) n[i] = number(w[i + 1]);
    if (w.size() != 5 || !n[0] || !n[1] || !n[2] || !n[3] || *n[0] < 0 || *n[1] < 0)
      fail(messages::bdfExpects(std::string(w[0]), "a width and a height of 0 or more and two offsets"));
    return {*n[0], *n[1], *n[2], *n[3]};
  }

  int advanceOf(const std::vector<std::string_view>& w) const {
    const std::optional<int> x = w.size() == 3 ? number(w[1]) : std::nullopt;
    // The vertical advance must be a number too, but only the horizontal one is kept.
    if (!x || !number(w[2])) fail(messages::bdfExpects("DWIDTH", "two whole numbers"));
    return *x;
  }

  void readGlyph(std::string name) {
    Glyph g;
    g.name = std::move(name);
    std::string_view line;
    bool bitmap = false;
    while (lines_.next(line)) {
      const std::vector<std::string_view> w = words(line);
      if (w.empty()) continue;
      if (w[0] == "ENDCHAR") return endGlyph(std::move(g), bitmap);
      // After BITMAP each line that isn't blank is a row until ENDCHAR, so keywords are no longer
      // looked for and a stray one fails as a bad row.
      if (bitmap) {
        addRow(g, w);
      } else if (w[0] == "ENCODING") {
        // -1, with or without a number of another encoding after it: no
        // character of the font's set.
        const std::optional<int> e = w.size() >= 2 && w.size() <= 3 ? number(w[1], INT_MAX) : std::nullopt;
        // Codes aren't sizes, so they may go up to INT_MAX; finish drops those that stand for no
        // character.
        if (!e) fail(messages::bdfExpects("ENCODING", "a whole number"));
        g.encoding = *e;
      } else if (w[0] == "DWIDTH") {
        g.advance = advanceOf(w);
      } else if (w[0] == "BBX") {
        g.box = boxOf(w);
      } else if (w[0] == "BITMAP") {
        // addRow dereferences the box, so it has to be settled before the first row.
        if (!g.box) g.box = fontBox();
        bitmap = true;
      }
    }
    fail(messages::bdfEndsBefore("ENDCHAR"));
  }

  void addRow(Glyph& g, const std::vector<std::string_view>& w) {
    const Box& box = *g.box;
    // Rows are padded to whole bytes: a width of 9 takes (9 + 7) / 8 = 2 bytes, or four hex
    // digits. Digits beyond those are ignored, fewer are an error.
    const std::size_t rowBytes = (std::size_t(box.width) + 7) / 8;
    // Checked before adding, so a row beyond the box's height is reported with the count it would
    // have brought.
    if (g.rowCount == box.height) fail(messages::bdfRowsMissing(g.name, g.rowCount + 1, box.height));
    const std::string_view hex = w[0];
    if (w.size() != 1 || hex.size() < 2 * rowBytes) fail(messages::bdfBadRow(g.name, box.width));
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int high = hexDigit(hex[2 * i]), low = hexDigit(hex[2 * i + 1]);
      if (high < 0 || low < 0) fail(messages::bdfBadRow(g.name, box.width));
      g.rows.push_back(std::uint8_t(high << 4 | low));
    }
    ++g.rowCount;
  }

  void endGlyph(Glyph g, bool bitmap) {
    const Box box = g.box ? *g.box : fontBox();
    // Comes before the encoding test, so a glyph about to be dropped must still have a complete
    // bitmap.
    if (bitmap && g.rowCount < box.height) fail(messages::bdfRowsMissing(g.name, g.rowCount, box.height));
    if (g.encoding < 0) return;  // a glyph of no character: nothing can ask for it
    PixelGlyph out;
    out.width = box.width;
    out.height = bitmap ? box.height : 0;
    out.left = box.x;
    out.top = box.y + box.height;  // from the baseline up, until the cell's ascent is known
    // The glyph's own advance comes first, then the font's DWIDTH, then the width of the font's
    // box.
    out.advance = g.advance ? *g.advance : fontAdvance_ ? *fontAdvance_ : fontBox().width;
    out.rows = std::move(g.rows);
    // Without a BITMAP the glyph has nothing to draw but keeps its advance, as a space would.
    if (!bitmap) out.width = 0;
    // The size before the push is the index this glyph is about to get.
    codes_.emplace_back(g.encoding, std::uint32_t(glyphs_.size()));
    glyphs_.push_back(std::move(out));
  }

  Box fontBox() const {
    if (!fontBox_) fail(messages::bdfNoBoundingBox);
    return *fontBox_;
  }

  // The registry and encoding of the font's name (an XLFD name ends in them)
  // where no property gives them.
  void charsetFromName() {
    if (!registry_.empty() || name_.empty() || name_[0] != '-') return;
    // A full XLFD name has 14 dashes, and its last two fields are the registry and the encoding:
    // "...-ISO8859-1" gives "ISO8859" and "1".
    if (std::count(name_.begin(), name_.end(), '-') != 14) return;
    const std::size_t dash = name_.rfind('-');
    encoding_ = name_.substr(dash + 1);
    const std::size_t before = name_.rfind('-', dash - 1);
    registry_ = name_.substr(before + 1, dash - before - 1);
  }

  PixelFont finish() {
    // Fails when the font has no bounding box, even if each glyph brought its own.
    const Box box = fontBox();
    PixelFont font;
    // INT_MIN loses to any real value, so a missing property leaves the box to decide. A box 13
    // high at y = -3 gives ascent 10, descent 3 and height 13; a FONT_ASCENT of 11 raises the
    // height to 14, while a smaller one can't cut into the box.
    font.ascent = std::max(ascent_.value_or(INT_MIN), box.height + box.y);
    const int descent = std::max(descent_.value_or(INT_MIN), -box.y);
    font.height = font.ascent + descent;
    if (font.height < 1) fail(messages::bdfExpects("FONTBOUNDINGBOX", "a height of 1 or more"));
    charsetFromName();
    std::optional<CharsetTable> table;
    std::string registry = registry_;
    std::transform(registry.begin(), registry.end(), registry.begin(), [](unsigned char c) { return std::toupper(c); });
    // No registry at all is read like ISO10646, with encodings taken as Unicode. The upper-case
    // copy serves only this test; charsetTable gets the file's spelling.
    if (!registry.empty() && registry != "ISO10646") {
      table = charsetTable(registry_, encoding_);
      if (!table) fail(messages::bdfUnknownCharset(registry_ + "-" + encoding_));
    }
    for (auto& [code, index] : codes_) {
      std::optional<char32_t> c;
      if (table) {
        if (code < 256) c = (*table)[code];
      } else if (code < 0xD800 || (code > 0xDFFF && code < 0x110000)) {
        // Surrogates and values above 0x10FFFF are no characters and don't get here.
        c = char32_t(code);
      }
      // A glyph left without a character stays in the list, because removing it would shift the
      // indices of those after it.
      if (c) font.characters.emplace_back(*c, index);
    }
    // Turns the height above the baseline into a distance down from the cell's top: with an ascent
    // of 10, a glyph whose top is 7 above the baseline starts at row 3.
    for (PixelGlyph& g : glyphs_) g.top = font.ascent - g.top;
    font.glyphs = std::move(glyphs_);
    font.sortCharacters();
    return font;
  }

  Lines lines_;
  std::optional<Box> fontBox_;
  std::optional<int> fontAdvance_, ascent_, descent_;
  std::string registry_, encoding_, name_;
  std::vector<PixelGlyph> glyphs_;
  std::vector<std::pair<int, std::uint32_t>> codes_;
};

}  // namespace

PixelFont readBdf(std::span<const std::uint8_t> bytes) { return Reader(bytes).read(); }

}  // namespace lk
