#include <gtest/gtest.h>

#include <algorithm>

#include "core/buffer.h"
#include "core/image.h"

namespace lk {
namespace {

// Either side of the size from which a buffer gets a mapping of its own: zero
// when made, or all of a fill; copies are equal and stand apart.
TEST(BigArray, ZeroOrFilledEitherSideOfTheBigSize) {
  for (const std::size_t size : {std::size_t(0), std::size_t(1), kBigBuffer - 1, kBigBuffer, 3 * kBigBuffer + 5}) {
    const BigArray<std::uint8_t> zero(size);
    EXPECT_TRUE(std::all_of(zero.begin(), zero.end(), [](std::uint8_t b) { return b == 0; })) << size;
    BigArray<Rgb> filled(size, Rgb{1, 2, 3});
    EXPECT_TRUE(std::all_of(filled.begin(), filled.end(), [](Rgb c) { return c == Rgb{1, 2, 3}; })) << size;
    BigArray<Rgb> copy = filled;
    if (size > 0) copy.data()[size - 1] = Rgb{4, 5, 6};
    EXPECT_EQ(copy.size(), size);
    EXPECT_TRUE(std::equal(copy.begin(), copy.end() - (size > 0), filled.begin())) << size;
    EXPECT_TRUE(size == 0 || filled.data()[size - 1] == (Rgb{1, 2, 3})) << size;
    const BigArray<Rgb> taken = std::move(filled);
    EXPECT_EQ(taken.size(), size);
    EXPECT_EQ(filled.size(), 0u);
  }
}

// A resize keeps the first elements and zeroes the new ones, when the memory
// is grown in place, moved from the heap to a mapping or remapped, and after a
// shrinking left old values past the size.
TEST(BigArray, ResizeKeepsTheStartAndZeroesTheRest) {
  const std::size_t big = kBigBuffer;
  const struct {
    std::size_t start, shrunk, grown;
  } cases[] = {
      {10, 10, 11},                 // within the eighth to spare
      {100, 100, 1000},             // heap to heap
      {1000, 10, 1000},             // heap, after a shrinking
      {big - 1, big - 1, big + 1},  // heap to a mapping
      {big, big, 3 * big + 7},      // mapping to a larger one
      {3 * big, 5, 3 * big + 1},    // a mapping shrunk to almost nothing
      {3 * big, 2 * big, 5 * big},  // a mapping shrunk, then grown past its pages
  };
  for (const auto& c : cases) {
    BigArray<Rgb> a(c.start);
    for (std::size_t i = 0; i < c.start; ++i) a.data()[i] = Rgb{std::uint8_t(i), std::uint8_t(i >> 8), 1};
    a.resize(c.shrunk);
    a.resize(c.grown);
    ASSERT_EQ(a.size(), c.grown);
    for (std::size_t i = 0; i < c.grown; ++i) {
      const Rgb expected = i < c.shrunk ? Rgb{std::uint8_t(i), std::uint8_t(i >> 8), 1} : Rgb{};
      if (a.data()[i] != expected) {
        ADD_FAILURE() << "element " << i << " of " << c.start << " -> " << c.shrunk << " -> " << c.grown;
        break;
      }
    }
  }
}

}  // namespace
}  // namespace lk
