/*
 * Pins what the text parsers accept, what they refuse, and what they leave in the output. A failed
 * parse returns false and resets the output to zero or false, which the tests prove by filling it
 * with something else first. Integers are strict about range and separators, while floating-point
 * text may hold group commas and overflows to infinity. The final test changes the process locale,
 * so it has to put it back before it ends.
 */
#include "engine/core/Parse.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Format.h"

using namespace engine;

TEST(ParseTest, Integers) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // Space around the number is allowed, but the sign must touch the digits. Values one past either
  // limit fail instead of wrapping or sticking at the limit.
  const Case cases[] = {
      {"42", true, 42},
      {"  -17\t\n", true, -17},
      {"+8", true, 8},
      {"007", true, 7},
      {"-0", true, 0},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999999", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"1,000", false, 0},
      {"1.0", false, 0},
      {"1e3", false, 0},
      {"12abc", false, 0},
      {"- 5", false, 0},
      {"5-", false, 0},
      {"++5", false, 0},
      {"0x10", false, 0},
      {"\xEF\xBC\x95", false, 0},  // a full-width digit
  };
  for (const Case& c : cases) {
    // Starting at 123 shows that a failure really writes 0.
    int32_t v = 123;
    EXPECT_EQ(c.ok, TryParseInt(c.text, v)) << c.text;
    EXPECT_EQ(c.value, v) << c.text;
  }
}

TEST(ParseTest, WideIntegers) {
  int64_t s = 0;
  // The magnitude of the minimum is one more than the maximum, so reading the digits as a positive
  // int64_t and negating would overflow.
  EXPECT_TRUE(TryParseInt64(" -9223372036854775808 ", s));
  EXPECT_EQ(INT64_MIN, s);
  EXPECT_FALSE(TryParseInt64("9223372036854775808", s));
  uint64_t u = 0;
  EXPECT_TRUE(TryParseUInt64("18446744073709551615", u));
  EXPECT_EQ(UINT64_MAX, u);
  EXPECT_FALSE(TryParseUInt64("18446744073709551616", u));
  // A minus sign is accepted for an unsigned value only when that value is zero.
  EXPECT_TRUE(TryParseUInt64("-0", u));
  EXPECT_EQ(0u, u);
  EXPECT_FALSE(TryParseUInt64("-1", u));
}

TEST(ParseTest, Doubles) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Too large a number succeeds as infinity and too small a one as 0, while 4.9e-324, the smallest
  // positive double, survives. Forms that strtod would take, such as inf and 0x1p3, are refused.
  const Case cases[] = {
      {"1.5", true, 1.5},
      {"  -2.25  ", true, -2.25},
      {"+3", true, 3},
      {".5", true, 0.5},
      {"5.", true, 5},
      {"1,234.5", true, 1234.5},
      {"1,2,3", true, 123},  // .NET accepts group separators anywhere in the integer part
      {"1e3", true, 1000},
      {"2.5E-3", true, 0.0025},
      {"1e+2", true, 100},
      {"0.1", true, 0.1},
      {"123456789012345678901234567890", true, 1.2345678901234568e29},
      {"1e400", true, inf},
      {"-1e400", true, -inf},
      {"1e-400", true, 0},
      {"4.9e-324", true, 4.9e-324},
      {"Infinity", true, inf},
      {"-infinity", true, -inf},
      {"\xE2\x88\x9E", true, inf},
      {"-\xE2\x88\x9E", true, -inf},
      {"", false, 0},
      {" ", false, 0},
      {".", false, 0},
      {"-", false, 0},
      {",5", false, 0},
      {"1.5.2", false, 0},
      {"1.2,3", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"e5", false, 0},
      {"1 5", false, 0},
      {"1,5 ", true, 15},
      {"abc", false, 0},
      {"0x1p3", false, 0},
      {"1.5f", false, 0},
      {"inf", false, 0},
  };
  for (const Case& c : cases) {
    double v = 99;
    EXPECT_EQ(c.ok, TryParseDouble(c.text, v)) << c.text;
    EXPECT_EQ(c.value, v) << c.text;
  }
  double nan = 0;
  // NaN is unequal to itself, so it cannot go through the table's comparison.
  EXPECT_TRUE(TryParseDouble(" NaN ", nan));
  EXPECT_TRUE(std::isnan(nan));
  double negZero = 1;
  EXPECT_TRUE(TryParseDouble("-0", negZero));
  // -0 compares equal to 0, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(negZero));
}

TEST(ParseTest, FloatsRoundOnceAndOverflowToInfinity) {
  float f = 0;
  EXPECT_TRUE(TryParseFloat("0.1", f));
  EXPECT_EQ(0.1f, f);
  // Halfway between two floats, but just above it as a double would not show.
  EXPECT_TRUE(TryParseFloat("1.00000005960464477550", f));
  // As a double this text rounds to the exact tie 1 + 2^-24, and narrowing that would go down to
  // 1. Rounding once from the text goes up to 1 + 2^-23.
  EXPECT_EQ(1.00000011920928955f, f);
  EXPECT_TRUE(TryParseFloat("3.5e38", f));
  EXPECT_EQ(std::numeric_limits<float>::infinity(), f);
  EXPECT_TRUE(TryParseFloat("-1,000.25", f));
  EXPECT_EQ(-1000.25f, f);
  EXPECT_FALSE(TryParseFloat("1.0.0", f));
  // f still held -1000.25, so 0 shows that the failure reset it.
  EXPECT_EQ(0.f, f);
}

TEST(ParseTest, Bools) {
  bool b = false;
  EXPECT_TRUE(TryParseBool("True", b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(TryParseBool("  fALSE \t", b));
  EXPECT_FALSE(b);
  // The explicit length of 5 includes the trailing NUL, which is ignored like white space.
  EXPECT_TRUE(TryParseBool(std::string_view("true\0", 5), b));
  EXPECT_TRUE(b);
  for (const char* bad : {"", "1", "yes", "Tru", "True1", "T rue"}) {
    // Set to true each time, so that false must have come from the failed parse.
    b = true;
    EXPECT_FALSE(TryParseBool(bad, b)) << bad;
    EXPECT_FALSE(b);
  }
}

TEST(ParseTest, UnaffectedByCommaDecimalLocale) {
  // Systems spell the same locale differently, so the first one that can be set is used.
  const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
  const char* set = nullptr;
  for (const char* name : locales)
    if ((set = std::setlocale(LC_ALL, name)) != nullptr) break;
  // Without such a locale the test would prove nothing, so it fails instead of passing quietly.
  ASSERT_NE(set, nullptr) << "no comma-decimal locale installed: scripts/setup.sh generates de_DE.UTF-8";
  double d = 0;
  float f = 0;
  // A parser that followed the locale would read the comma as the decimal point and give 1.234.
  bool okD = TryParseDouble("1,234.5", d);
  bool okF = TryParseFloat("2.5e1", f);
  // The locale belongs to the whole process, so it is restored before the checks and does not leak
  // into later tests.
  std::setlocale(LC_ALL, "C");
  EXPECT_TRUE(okD);
  EXPECT_EQ(1234.5, d);
  EXPECT_TRUE(okF);
  EXPECT_EQ(25.f, f);
}
