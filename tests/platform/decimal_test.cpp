#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ov {
namespace {

// The printf form stands in for std::to_chars where the library lacks it:
// both must give the same text.
TEST(ShortestDecimal, PrintfFormMatchesToChars) {
  const float values[] = {0.0f, -0.0f, 1.0f, 1500.0f, 12.5f, 0.1f, 1.0f / 3.0f, 7.25e-5f, 1e10f, 123456789.0f,
                          3.4e38f, 1e-45f, -42.125f, 16777216.0f, 100.0f, 1e7f, 0.0001f, 0.00001f,
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (float v : values) EXPECT_EQ(shortestDecimalByPrintf(v), shortestDecimal(v)) << v;
  for (float v = 0.001f; v < 1e6f; v = std::nextafter(v * 1.37f, 1e7f))
    EXPECT_EQ(shortestDecimalByPrintf(v), shortestDecimal(v)) << v;
}

TEST(ShortestDecimal, PropertyValues) {
  EXPECT_EQ(shortestDecimal(1500.0f), "1500");
  EXPECT_EQ(shortestDecimal(12.5f), "12.5");
}

}  // namespace
}  // namespace ov
