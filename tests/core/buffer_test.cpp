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

}  // namespace
}  // namespace lk
