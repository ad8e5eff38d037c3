/*
 * Holds the characters of the numbered code pages and of the user's maps, and converts between
 * UTF-8 text and their bytes. Either constructor of CodePage fills two views of the same data:
 * characters_, indexed by byte, and bytes_, sorted by character for a binary search. nextCharacter
 * is the one strict UTF-8 decoder; decodeUtf8 and encode walk a text with it and let its
 * InvalidUtf8 pass to their caller.
 */
#include "core/codepage.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/messages.h"

namespace lk {

namespace {

// Each number here needs its table in kTables: get builds the pages together on first use, so one
// without a table makes the call throw whichever page was asked for.
constexpr CodePageName kCodePages[] = {
    {1250, "Central European"}, {1251, "Cyrillic"}, {1252, "Western"}, {1253, "Greek"},
    {1254, "Turkish"},          {1257, "Baltic"},
};

// Each supported page's characters, byte by byte, as glibc's iconv has them.
struct CodePageTable {
  int number;
  char32_t characters[256];
};
// Lies above U+10FFFF, so it cannot be mistaken for a character.
constexpr char32_t kUndefined = 0xFFFFFFFF;
constexpr CodePageTable kTables[] = {
#include "core/codepages.inc"
};

}  // namespace

std::span<const CodePageName> codePages() { return kCodePages; }

bool isSupportedCodePage(int number) {
  return std::any_of(std::begin(kCodePages), std::end(kCodePages),
                     [number](const CodePageName& c) { return c.number == number; });
}

std::string codePageLabel(int number) {
  for (const CodePageName& c : kCodePages)
    if (c.number == number) return std::to_string(number) + " (" + c.name + ")";
  return std::to_string(number);
}

std::string codePageList() {
  std::string list;
  for (const CodePageName& c : kCodePages) list += (list.empty() ? "" : ", ") + codePageLabel(c.number);
  return list;
}

std::string unsupportedCodePageMessage(std::string_view given) {
  return messages::unsupportedCodePage(std::string(given), codePageList());
}

CodePage::CodePage(int number) : number_(number) {
  const auto table = std::find_if(std::begin(kTables), std::end(kTables),
                                  [number](const CodePageTable& t) { return t.number == number; });
  if (table == std::end(kTables)) throw Error(messages::codePageUnavailable(number));
  for (int b = 0; b < 256; ++b) {
    // An undefined byte stays empty in characters_ and gets no entry in bytes_, so neither
    // direction finds it.
    if (table->characters[b] != kUndefined) characters_[b] = table->characters[b];
    if (characters_[b]) bytes_.emplace_back(*characters_[b], std::uint8_t(b));
  }
  // The lowest byte of a character that two bytes stand for.
  std::stable_sort(bytes_.begin(), bytes_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

const CodePage& CodePage::get(int number) {
  if (!isSupportedCodePage(number)) throw Error(unsupportedCodePageMessage(std::to_string(number)));
  // Built on first use, all at once.
  static const std::vector<CodePage> all = [] {
    std::vector<CodePage> pages;
    for (const CodePageName& c : kCodePages) pages.push_back(CodePage(c.number));
    return pages;
  }();
  // The number was checked against the same list the pages are built from, so the search cannot
  // miss. The reference stays good because the vector is static and never changes.
  return *std::find_if(all.begin(), all.end(), [number](const CodePage& c) { return c.number() == number; });
}

std::shared_ptr<const CodePage> CodePage::handle(int number) {
  // Sharing with an empty pointer gives a handle that points at the page but owns nothing, so
  // dropping the last copy does not delete a static object.
  return std::shared_ptr<const CodePage>(std::shared_ptr<const CodePage>(), &get(number));
}

CodePage::CodePage(std::string name, std::span<const Entry> entries, std::string file)
    : number_(0), name_(std::move(name)), file_(std::move(file)) {
  // The bytes below 33 are no glyphs' but the text's space, tabs and line
  // breaks, the same in every code page; a map lists the others.
  for (int b = 0; b < 33; ++b) {
    characters_[b] = char32_t(b);
    bytes_.emplace_back(char32_t(b), std::uint8_t(b));
  }
  // Relies on each byte being listed once, as readMap sees to: for a repeated byte characters_
  // would keep the last character while bytes_ held them all.
  for (const Entry& e : entries) {
    characters_[e.byte] = e.character;
    bytes_.emplace_back(e.character, e.byte);
  }
  // Of a character listed for two bytes the first listed.
  std::stable_sort(bytes_.begin(), bytes_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::shared_ptr<const CodePage> CodePage::fromEntries(std::string name, std::span<const Entry> entries,
                                                      std::string file) {
  return std::shared_ptr<const CodePage>(new CodePage(std::move(name), entries, std::move(file)));
}

std::string CodePage::name() const { return isMap() ? name_ : codePageLabel(number_); }

std::optional<char32_t> CodePage::character(std::uint8_t byte) const { return characters_[byte]; }

std::optional<std::uint8_t> CodePage::byte(char32_t character) const {
  // Lands on the first of equal characters, and the stable sort kept those in the order they were
  // added; that decides which byte a doubled character is encoded as.
  const auto at = std::lower_bound(bytes_.begin(), bytes_.end(), character,
                                   [](const auto& entry, char32_t c) { return entry.first < c; });
  if (at == bytes_.end() || at->first != character) return std::nullopt;
  return at->second;
}

InvalidUtf8::InvalidUtf8(std::size_t offset, std::uint8_t byte)
    : Error(messages::notUtf8(offset, byte)), offset_(offset) {}

// Needs i to be inside the text. When it throws, i has not moved, and the error names the
// sequence's first byte even if a later one is at fault.
TextCharacter nextCharacter(std::string_view text, std::size_t& i) {
  const std::size_t at = i;
  const std::uint8_t lead = std::uint8_t(text[at]);
  const auto fail = [&] { return InvalidUtf8(at, lead); };
  if (lead < 0x80) {
    ++i;
    return {lead, at};
  }
  // The sequence's length and the range of its second byte (RFC 3629), which
  // rules out overlong forms, surrogates and code points past U+10FFFF.
  int length;
  std::uint8_t low = 0x80, high = 0xBF;
  char32_t code;
  // C0 and C1 could only begin overlong forms, so they fall through to the failure with stray
  // continuation bytes and leads above F4.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    throw fail();
  }
  if (text.size() - at < std::size_t(length)) throw fail();
  for (int k = 1; k < length; ++k) {
    const std::uint8_t next = std::uint8_t(text[at + std::size_t(k)]);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) throw fail();
    // For Ą, C4 84: the lead leaves 4, and 4 << 6 | 4 is 0x104.
    code = code << 6 | (next & 0x3F);
  }
  i += std::size_t(length);
  return {code, at};
}

std::vector<TextCharacter> decodeUtf8(std::string_view text) {
  std::vector<TextCharacter> out;
  for (std::size_t i = 0; i < text.size();) out.push_back(nextCharacter(text, i));
  return out;
}

std::vector<EncodedCharacter> encode(const CodePage& codePage, std::string_view text) {
  std::vector<EncodedCharacter> out;
  for (std::size_t i = 0; i < text.size();) {
    const TextCharacter c = nextCharacter(text, i);
    out.push_back({c.code, c.offset, codePage.byte(c.code)});
  }
  return out;
}

std::string printable(char32_t code) {
  if (code < 0x20) return utf8(0x2400 + code);
  // DEL needs its own case, as its picture does not lie at 0x2400 plus its code like those of the
  // codes below 0x20.
  if (code == 0x7F) return utf8(0x2421);
  if (code >= 0x80 && code < 0xA0) return codePointText(code);
  return utf8(code);
}

std::string utf8(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | code >> 6);
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | code >> 12);
    out += char(0x80 | (code >> 6 & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | code >> 18);
    out += char(0x80 | (code >> 12 & 0x3F));
    out += char(0x80 | (code >> 6 & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
  return out;
}

std::string codePointText(char32_t code) {
  char text[16];
  // Four digits are a minimum, not a limit: 0x159 gives U+0159 and 0x1F600 gives U+1F600.
  std::snprintf(text, sizeof text, "U+%04X", unsigned(code));
  return text;
}

}  // namespace lk
