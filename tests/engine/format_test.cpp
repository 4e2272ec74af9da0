/*
 * Pins the exact text that ToString and Format produce for numbers, booleans, characters and
 * strings. Most tests fill a table of expected and actual strings; the calls run while the table
 * is built, and ExpectAll then compares the finished strings. The tables go from default text
 * through standard and custom number formats to Format's composite items, which reuse those number
 * formats after a colon. The last test runs under a comma-decimal C locale and compares strings
 * directly.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using engine::Format;
using engine::ToString;

namespace {

// Rows are filled by position and both members are strings, so swapping them still compiles; keep
// the expected text first.
struct Case {
  std::string expected;
  std::string actual;
};

// Uses EXPECT_EQ, so one mismatch does not hide later rows. Failures are reported at this helper's
// line, so find the row by its printed strings.
void ExpectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.actual);
}

}  // namespace

// Floats keep seven significant digits and doubles fifteen, which is why 0.1 + 0.2 prints as 0.3.
// Scientific form starts once the decimal exponent reaches that digit count or falls below -4:
// 1234567.f (exponent 6) stays plain, while 1e7f becomes 1E+07.
TEST(FormatTest, DefaultTextOfFloats) {
  ExpectAll({
      {"12.5", ToString(12.5f)},
      {"0.1", ToString(0.1f)},
      {"0.3333333", ToString(1 / 3.f)},
      {"1E+07", ToString(1e7f)},
      {"1234567", ToString(1234567.f)},
      {"1.234568E+08", ToString(123456789.f)},
      {"0.0001", ToString(0.0001f)},
      {"1E-05", ToString(0.00001f)},
      {"-2.5", ToString(-2.5f)},
      {"0", ToString(0.f)},
      {"0", ToString(-0.f)},
      {"3.141593", ToString(3.14159265f)},
      {"1.677722E+07", ToString(16777216.f)},
      {"0.1", ToString(0.1)},
      {"0.333333333333333", ToString(1.0 / 3)},
      {"0.3", ToString(0.1 + 0.2)},
      {"1E+15", ToString(1e15)},
      {"123456789012345", ToString(123456789012345.0)},
      {"Infinity", ToString(std::numeric_limits<double>::infinity())},
      {"-Infinity", ToString(-std::numeric_limits<float>::infinity())},
      {"NaN", ToString(std::numeric_limits<double>::quiet_NaN())},
  });
}

// INT32_MIN and INT64_MIN have no positive counterpart in their own type, so negating before
// printing would overflow. UINT64_MAX must not pass through a signed type, where it would print as
// -1.
TEST(FormatTest, DefaultTextOfOtherTypes) {
  ExpectAll({
      {"True", ToString(true)},
      {"False", ToString(false)},
      {"-2147483648", ToString(INT32_MIN)},
      {"18446744073709551615", ToString(UINT64_MAX)},
      {"-9223372036854775808", ToString(INT64_MIN)},
      {"42", ToString(static_cast<short>(42))},
      {"7", ToString(7LL)},
      {"x", ToString('x')},
  });
}

// A letter picks the format and an optional number its precision. D counts digits without the
// sign, so -5 with D3 gives -005. X prints the two's complement at the argument's own width: -1
// gives eight digits as int and sixteen as int64_t.
TEST(FormatTest, StandardNumericFormats) {
  // Fixed formats round the stored binary value, with exact ties going away from zero: 0.125 gives
  // 0.13 and -2.5 gives -3. A negative value that rounds to zero keeps its sign here, as in -0.00.
  ExpectAll({
      {"05", ToString(5, "D2")},
      {"-005", ToString(-5, "D3")},
      {"12345", ToString(12345, "D2")},
      {"FF", ToString(255, "X")},
      {"00ff", ToString(255, "x4")},
      {"FFFFFFFF", ToString(-1, "X")},
      {"FFFFFFFFFFFFFFFF", ToString(int64_t{-1}, "X")},
      {"1,234.6", ToString(1234.56, "N1")},
      {"1,234,567", ToString(1234567, "N0")},
      {"1,234,567.00", ToString(1234567, "N")},
      {"-1,000.50", ToString(-1000.5, "N")},
      {"0.13", ToString(0.125, "F2")},
      {"2.67", ToString(2.675, "F2")},  // the double is just below 2.675
      {"3", ToString(2.5, "F0")},
      {"-3", ToString(-2.5, "F0")},
      {"1.13", ToString(1.125f, "F2")},
      {"5.000", ToString(5, "F3")},
      {"-0.00", ToString(-0.001, "F2")},
      {"12.50%", ToString(0.125, "P")},
      {"13%", ToString(0.125f, "P0")},
      {"1.234560E+003", ToString(1234.56, "E")},
      {"1.23e+003", ToString(1234.56, "e2")},
      {"0.000000E+000", ToString(0.0, "E")},
      {"1.23E+04", ToString(12345, "G3")},
      {"12345", ToString(12345, "G")},
      {"1.23", ToString(1.2345, "G3")},
      {"0.1", ToString(0.1f, "G")},
      {"0.100000001490116", ToString(static_cast<double>(0.1f), "G")},
      {"0.1", ToString(0.1, "R")},
      {"0.1", ToString(0.1f, "R")},
      {"0.30000000000000004", ToString(0.1 + 0.2, "R")},
      {"$1,234.57", ToString(1234.567, "C")},
      {"-$5.00", ToString(-5, "C")},
      // Formats that do not apply fall back to the default text.
      {"2.5", ToString(2.5, "D2")},
      {"7", ToString(7, "R")},
      {"7", ToString(7, "Q2")},
  });
}

// Custom patterns round as if from the short decimal text, so 2.675 gives 2.68 where F2 gives
// 2.67; the two must not share one rounding step. Unlike F2, a result that rounds to zero loses
// its minus sign.
TEST(FormatTest, CustomNumericFormats) {
  // The section is settled after rounding, and a filled negative section supplies its own sign, so
  // -5 under 0;(0) gives (5). A comma directly before the point scales as well: 1234 becomes 1.234
  // and prints as 1.2K.
  ExpectAll({
      {"1.13", ToString(1125 / 1000.f, "0.00")},
      {"2.68", ToString(2.675, "0.00")},
      {"3", ToString(2.5, "0")},
      {"-3", ToString(-2.5, "0")},
      {"1", ToString(0.5f, "0")},
      {"05", ToString(5, "00")},
      {"1,234,567", ToString(1234567, "#,##0")},
      {"0", ToString(0, "#,##0")},
      {"-1,234", ToString(-1234.4, "#,##0")},
      {"1,234.57", ToString(1234.567, "#,##0.00")},
      {"1.5", ToString(1.5, "#.##")},
      {".5", ToString(0.5, "#.##")},
      {"", ToString(0.0, "#.##")},
      {"1.0", ToString(1.0, "0.0#")},
      {"1.25", ToString(1.25, "0.0#")},
      {"1.26", ToString(1.255f, "0.0#")},
      {"0", ToString(-0.001, "0")},  // never "-0"
      {"0.00", ToString(-0.001, "0.00")},
      {"-0.50", ToString(-0.5, "0.00")},
      {"45%", ToString(0.45, "0%")},
      {"12.5%", ToString(0.125f, "0.0%")},
      {"1235", ToString(1234567, "0,")},  // a trailing comma divides by 1000
      {"1.2K", ToString(1234, "0,.0K")},
      {"1234.0K", ToString(1234, "0.0,K")},  // a comma right of the point is ignored
      {"Level 07!", ToString(7, "'Level '00!")},
      {"#7", ToString(7, "\\#0")},
      {"1.23E+04", ToString(12345, "0.00E+00")},
      {"1.2e-3", ToString(0.0012, "0.0e0")},
      {"+5", ToString(5, "+0;-0;zero")},
      {"-5", ToString(-5, "+0;-0;zero")},
      {"zero", ToString(0, "+0;-0;zero")},
      {"(5)", ToString(-5.f, "0;(0)")},
      {"zero", ToString(0.0001, "0.0;-0.0;zero")},  // rounds to zero: zero section
      {"-7", ToString(-7, "0;")},                   // empty negative section: the first, signed
      {"1,234,567.9", ToString(1234567.891, "#,#.#")},
  });
}

// An item is an index, then an optional width and format. The value is formatted first and padded
// afterwards: a positive width aligns right, a negative one left, and longer text is never cut. In
// {{{0}}} the outer pairs are literal braces around one item.
TEST(FormatTest, CompositeItems) {
  ExpectAll({
      {"05", Format("{0:D2}", 5)},
      {"1.13", Format("{0:0.00}", 1125 / 1000.f)},
      {"1,234.6", Format("{0:N1}", 1234.56)},
      {"1,234,567", Format("{0:N0}", 1234567)},
      {"12.3K", Format("{0:0.0}K", 12.34f)},
      {"True", Format("{0}", true)},
      {"a=1 b=two c=2.5", Format("a={0} b={1} c={2}", 1, "two", 2.5f)},
      {"x x", Format("{0} {0}", std::string("x"))},
      {"2:05", Format("{0}:{1:00}", 2, 5)},
      {"[   ab]", Format("[{0,5}]", "ab")},
      {"[ab   ]", Format("[{0,-5}]", "ab")},
      {"[  7.5]", Format("[{0,5:0.0}]", 7.5)},
      {"[abcdef]", Format("[{0,3}]", "abcdef")},
      {"[  \xC3\xA9t\xC3\xA9]", Format("[{0,5}]", "\xC3\xA9t\xC3\xA9")},  // counts characters, not bytes
      {"{0} is {x}", Format("{{0}} is {{{0}}}", "x")},
      {"no items", Format("no items")},
      {"7 8", Format("{0} {1}", {7, 8u})},
      {"abc5 True", Format("{0}{1}{2} {3}", std::string_view("ab"), 'c', 5LL, true)},
  });
}

// An item that cannot be resolved is copied through and scanning goes on, so in {x} {0} the second
// item is still replaced. Index 1 counts as bad here because only one argument is passed.
TEST(FormatTest, BadCompositeItemsStayAsWritten) {
  ExpectAll({
      {"a {1} b", Format("a {1} b", 5)},
      {"{x} 5", Format("{x} {0}", 5)},
      {"5 {0", Format("{0} {0", 5)},
      {"5 }", Format("{0} }", 5)},
      {"{0,} 5", Format("{0,} {0}", 5)},
      {"{-1}", Format("{-1}", 5)},
      {"{ 0}", Format("{ 0}", 5)},
      {"{", Format("{")},
  });
}

TEST(FormatTest, UnaffectedByCommaDecimalLocale) {
  // Installed locales are spelled differently between systems, so both spellings of each are
  // tried.
  const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
  const char* set = nullptr;
  // A failed setlocale returns null and leaves the locale as it was; the first success stays
  // active for the calls below.
  for (const char* name : locales)
    if ((set = std::setlocale(LC_ALL, name)) != nullptr) break;
  // Without this the test would pass under the C locale and prove nothing.
  ASSERT_NE(set, nullptr) << "no comma-decimal locale installed: scripts/setup.sh generates de_DE.UTF-8";
  std::string n1 = Format("{0:N1}", 1234.56);
  std::string f = Format("{0} {1:0.00} {2:F3} {3:E2}", 2.5f, 1.125, 0.5, 1234.0);
  // The locale is process-wide, so it is put back before the checks and later tests are unaffected
  // whatever their outcome.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ("1,234.6", n1);
  EXPECT_EQ("2.5 1.13 0.500 1.23E+003", f);
}
