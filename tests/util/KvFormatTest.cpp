/*
 * Tests the text formatting helpers. KvFormat is a printf-style builder returning std::string.
 * KvFormatReal is a general real-number format with 15 significant digits by default, checked both
 * against fixed cases and against snprintf's %.*g over random values. KvRoundEven rounds to
 * int64_t.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "util/KvFormat.h"

namespace {

TEST(KvFormat, PrintfStyle) {
  EXPECT_EQ(KvFormat("%s-%d-%u", "a", -3, 7u), "a--3-7");
  EXPECT_EQ(KvFormat("0x%.4X", 0xC181u), "0xC181");
  EXPECT_EQ(KvFormat("0x%.2X", 5u), "0x05");
  EXPECT_EQ(KvFormat("%s", ""), "");
  // Longer than any internal first-try buffer.
  const std::string big(5000, 'x');
  EXPECT_EQ(KvFormat("[%s]", big.c_str()), "[" + big + "]");
}

// Exponent form starts at 16 integer digits and below 1e-4, as with %g; NaN of either sign prints
// NaN, and infinities print INF with their sign.
TEST(KvFormat, RealGeneralFormat) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-1.0, "-1"},
      {1.5, "1.5"},
      {1500.25, "1500.25"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.333333333333333"},  // 15 significant digits
      {2.0 / 3.0, "0.666666666666667"},
      {static_cast<double>(0.1f), "0.100000001490116"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346e+15"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {655.35, "655.35"},
      {4095.5, "4095.5"},
      {nan, "NaN"},
      {-nan, "NaN"},
      {inf, "INF"},
      {-inf, "-INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(KvFormatReal(c.value), c.text) << c.text;
}

// The text is the C library's "%.*g" for any value and precision.
TEST(KvFormat, RealAsTheCLibraryWritesIt) {
  // The fixed seed keeps the 20000 values the same on every run, so a failure can be reproduced.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> plain(-5000, 5000);
  for (int i = 0; i < 20000; ++i) {
    double v = plain(random);
    // Every third value is cut to two decimals; every fifth is replaced by one scaled by 2 to a
    // power from -1000 to 999, reaching tiny and huge magnitudes.
    if (i % 3 == 0) v = std::round(v * 100) / 100;  // two decimals, as scaled fields give
    if (i % 5 == 0) v = std::ldexp(plain(random), static_cast<int>(random() % 2000) - 1000);
    for (int precision : {1, 3, 7, 15, 17}) {
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.*g", precision, v);
      ASSERT_EQ(KvFormatReal(v, precision), expected) << precision;
    }
  }
}

TEST(KvFormat, RealPrecision) {
  EXPECT_EQ(KvFormatReal(3.14159265, 3), "3.14");
  EXPECT_EQ(KvFormatReal(2.5, 1), "2");  // the C library rounds halves to even
  // Precision 0 is treated as one significant digit, as %g does.
  EXPECT_EQ(KvFormatReal(1.0 / 3.0, 0), "0.3");
}

// Exact halves go to the even neighbour for both signs, values beyond the int64_t range saturate,
// and NaN gives 0.
TEST(KvFormat, RoundEven) {
  const struct {
    double value;
    int64_t rounded;
  } cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {2.4999, 2},
      {2.5001, 3},
      {-2.5001, -3},
      {7.0, 7},
      {1e300, INT64_MAX},
      {-1e300, INT64_MIN},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(KvRoundEven(c.value), c.rounded) << c.value;
}

}  // namespace
