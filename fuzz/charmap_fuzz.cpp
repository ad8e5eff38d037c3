// Any bytes as a character map file. A map read is written back as text and
// read again to the same table; a map refused names a line the text has.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/charmap.h"
#include "core/codepage.h"
#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::shared_ptr<const lk::CodePage> map;
  try {
    map = lk::CodePage::fromMap(text, "fuzz.map");
  } catch (const lk::MapError& e) {
    std::size_t lines = 1;
    for (const char c : text) lines += c == '\n';
    FUZZ_CHECK(e.line() >= 1 && std::size_t(e.line()) <= lines);
    return 0;
  }
  const auto again = lk::CodePage::fromMap(lk::mapText(*map), "again.map");
  for (int b = 0; b < 256; ++b) {
    const auto c = map->character(std::uint8_t(b));
    FUZZ_CHECK(again->character(std::uint8_t(b)) == c);
    // Every character encodes as a byte that stands for it.
    if (c) FUZZ_CHECK(map->byte(*c) && map->character(*map->byte(*c)) == c);
  }
  return 0;
}
