// Whole conversion states compared element by element under Google Test, so a
// failure names the element and the row or column that differs. sameState in
// test_support.h is the yes-or-no form for the fuzz targets and Qt Test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/conversion.h"

namespace lk::testing {

// Byte for byte: every index, every fill mark, every field.
inline void expectIdentical(const ConversionState& a, const ConversionState& b, const std::string& where = {}) {
  SCOPED_TRACE(where);
  ASSERT_EQ(a.strip.width(), b.strip.width());
  ASSERT_EQ(a.strip.height(), b.strip.height());
  EXPECT_EQ(a.strip.isIndexed(), b.strip.isIndexed());
  EXPECT_EQ(a.strip.palette(), b.strip.palette());
  for (int y = 0; y < a.strip.height(); ++y)
    ASSERT_TRUE(std::equal(a.strip.row(y), a.strip.row(y) + a.strip.width(), b.strip.row(y))) << "row " << y;
  for (int x = 0; x < a.strip.width(); ++x) ASSERT_EQ(a.strip.isFillColumn(x), b.strip.isFillColumn(x)) << x;
  EXPECT_EQ(a.widths, b.widths);
  EXPECT_EQ(a.widthsNotKept, b.widthsNotKept);
  EXPECT_EQ(a.header, b.header);
  EXPECT_EQ(a.caption, b.caption);
  EXPECT_EQ(a.paletteStrip, b.paletteStrip);
  EXPECT_EQ(a.fontPalette, b.fontPalette);
  EXPECT_EQ(a.separator, b.separator);
}

}  // namespace lk::testing
