/*
 * Checks calendar dates, time spans and the clock by comparing computed values with literal ones,
 * mostly through tables of cases run in a loop. Dates and spans are counts of 100 ns ticks, so
 * arithmetic, text output and parsing can be compared exactly, down to one tick. Bad input is
 * expected to give a fixed result instead of an exception: arithmetic stops at the ends of the
 * range, and a failed parse gives false or MinValue. The clock is state shared by the whole
 * process and also supplies the date that a parsed text leaves out. Tests that set it therefore
 * hold a guard that puts system time back when they end.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "engine/core/Clock.h"

using namespace engine;

namespace {

// Restores the system clock after a test that fixes it.
class ClockGuard {
 public:
  // Runs on each way out of a test, including the early return of a failed ASSERT, so a fixed time
  // or an added offset cannot leak into the next test.
  ~ClockGuard() { Clock::UseSystemTime(); }
};

}  // namespace

TEST(DateTimeTest, CalendarFields) {
  DateTime d(2026, 12, 18, 2, 53, 41, 250);
  EXPECT_EQ(2026, d.Year());
  EXPECT_EQ(12, d.Month());
  EXPECT_EQ(18, d.Day());
  EXPECT_EQ(2, d.Hour());
  EXPECT_EQ(53, d.Minute());
  EXPECT_EQ(41, d.Second());
  EXPECT_EQ(250, d.Millisecond());
  // Days of the week count from Sunday as 0, which makes Friday 5 and Monday 1.
  EXPECT_EQ(5, d.DayOfWeek());  // a Friday
  // November 30 is day 334 of a common year, and 334 + 18 = 352.
  EXPECT_EQ(352, d.DayOfYear());
  EXPECT_EQ(DateTime(2026, 12, 18), d.Date());
  EXPECT_EQ(TimeSpan(2, 53, 41) + TimeSpan::FromMilliseconds(250), d.TimeOfDay());

  // Tick 0 is midnight of 0001-01-01, so a date's tick count is the time passed since then.
  EXPECT_EQ(0, DateTime::MinValue().Ticks());
  EXPECT_EQ(1, DateTime::MinValue().DayOfWeek());  // 0001-01-01 was a Monday
  // 719162 days lie between 0001-01-01 and 1970-01-01; times 864000000000 ticks a day that gives
  // this number. Conversions to and from Unix time depend on it.
  EXPECT_EQ(621355968000000000, DateTime(1970, 1, 1).Ticks());
  DateTime max = DateTime::MaxValue();
  EXPECT_EQ(9999, max.Year());
  EXPECT_EQ(12, max.Month());
  EXPECT_EQ(31, max.Day());
  // The largest value lies in the last millisecond of year 9999, not at midnight of its last day.
  EXPECT_EQ(999, max.Millisecond());
}

// Covers the century rule as well as the plain one: 2000 divides by 400 and is a leap year, while
// 1900 and 2100 divide by 100 but not by 400 and are not.
TEST(DateTimeTest, LeapYears) {
  EXPECT_TRUE(DateTime::IsLeapYear(2024));
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_FALSE(DateTime::IsLeapYear(2026));
  EXPECT_EQ(29, DateTime::DaysInMonth(2024, 2));
  EXPECT_EQ(28, DateTime::DaysInMonth(2100, 2));
  // A month outside 1 to 12 has 0 days, so a range check of a day against this result rejects any
  // day from 1 up.
  EXPECT_EQ(0, DateTime::DaysInMonth(2024, 13));
  EXPECT_EQ(366, DateTime(2024, 12, 31).DayOfYear());
  EXPECT_EQ(365, DateTime(2026, 12, 31).DayOfYear());
  // 31 days of January plus 29 give 60; the leap day pushes later dates of the year back by one,
  // which is why December 31 is day 366 in 2024.
  EXPECT_EQ(60, DateTime(2024, 2, 29).DayOfYear());
  EXPECT_EQ(DateTime(2024, 3, 1), DateTime(2024, 2, 28).AddDays(2));
  // Invalid components give MinValue instead of throwing.
  EXPECT_EQ(DateTime::MinValue(), DateTime(2026, 2, 29));
  EXPECT_EQ(DateTime::MinValue(), DateTime(2026, 13, 1));
  // Hour 24 is refused, not carried over to midnight of the next day. The result equals a real
  // 0001-01-01, so the value alone does not tell a caller that the components were bad.
  EXPECT_EQ(DateTime::MinValue(), DateTime(2026, 1, 1, 24, 0, 0));
}

// The day is kept if the target month has it and otherwise becomes that month's last day, while
// the time of day stays. Because of this, adding a month and taking it away again may not lead
// back: January 31 goes to February 28 and from there to January 28.
TEST(DateTimeTest, AddMonthsClampsToMonthEnd) {
  EXPECT_EQ(DateTime(2024, 2, 29, 10, 0, 0), DateTime(2024, 1, 31, 10, 0, 0).AddMonths(1));
  EXPECT_EQ(DateTime(2025, 2, 28), DateTime(2025, 1, 31).AddMonths(1));
  EXPECT_EQ(DateTime(2025, 4, 30), DateTime(2025, 3, 31).AddMonths(1));
  EXPECT_EQ(DateTime(2024, 12, 31), DateTime(2025, 1, 31).AddMonths(-1));
  // Going back 14 months crosses two year ends: counted in months, 2025 * 12 + 0 - 14 = 24286 =
  // 2023 * 12 + 10, and index 10 from zero is November.
  EXPECT_EQ(DateTime(2023, 11, 30), DateTime(2025, 1, 30).AddMonths(-14));
  // Years follow the month rule, so February 29 falls back to the 28th in a common year and
  // survives a step of four years.
  EXPECT_EQ(DateTime(2025, 2, 28), DateTime(2024, 2, 29).AddYears(1));
  EXPECT_EQ(DateTime(2028, 2, 29), DateTime(2024, 2, 29).AddYears(4));
}

// Results beyond either end stop at MinValue or MaxValue. Callers can add huge delays without
// checking first, but must not expect to get the start back by subtracting the same amount.
TEST(DateTimeTest, OutOfRangeArithmeticClamps) {
  EXPECT_EQ(DateTime::MaxValue(), DateTime(9999, 12, 1).AddMonths(1));
  EXPECT_EQ(DateTime::MinValue(), DateTime(1, 1, 5).AddDays(-10));
  EXPECT_EQ(DateTime::MaxValue(), DateTime(2026, 1, 1).AddYears(9000));
  // 1e300 seconds does not fit a 64-bit tick count, and C++ leaves such a conversion from double
  // undefined, so the limit has to be applied before converting.
  EXPECT_EQ(DateTime::MaxValue(), DateTime(2026, 1, 1).AddSeconds(1e300));
  EXPECT_EQ(DateTime::MinValue(), DateTime(2026, 1, 1) - TimeSpan::MaxValue());
  // NaN fails ordinary range comparisons, so it needs a case of its own; it counts as adding
  // nothing.
  EXPECT_EQ(DateTime(2026, 1, 1), DateTime(2026, 1, 1).AddSeconds(std::nan("")));
  // Adding this count to a month index in 32 bits would overflow, so the sum needs a wider type or
  // an earlier check.
  EXPECT_EQ(DateTime::MaxValue(), DateTime(2026, 1, 1).AddMonths(INT32_MAX));
}

TEST(DateTimeTest, FractionalAddsRoundToNearestTick) {
  DateTime d(2026, 1, 1);
  // 10000000 / 60 = 166666.67 ticks, which rounds up to 166667; cutting the fraction off would
  // give 166666.
  EXPECT_EQ(166667, (d.AddSeconds(1.0 / 60) - d).Ticks());
  EXPECT_EQ(15000, (d.AddMilliseconds(1.5) - d).Ticks());
  EXPECT_EQ(DateTime(2026, 1, 1, 12, 0, 0), d.AddDays(0.5));
  // Minus one and a half hours from midnight of January 1 steps back over the year end.
  EXPECT_EQ(DateTime(2025, 12, 31, 22, 30, 0), d.AddHours(-1.5));
  EXPECT_EQ(DateTime(2026, 1, 1, 0, 2, 30), d.AddMinutes(2.5));
}

TEST(DateTimeTest, Subtraction) {
  TimeSpan span = DateTime(2026, 12, 18, 2, 53, 41) - DateTime(2026, 12, 17, 1, 0, 0);
  EXPECT_EQ(1, span.Days());
  EXPECT_EQ(1, span.Hours());
  EXPECT_EQ(53, span.Minutes());
  EXPECT_EQ(41, span.Seconds());
  // The components carry over while the total does not: 86400 + 3600 + 53 * 60 + 41 = 93221
  // seconds.
  EXPECT_DOUBLE_EQ(93221.0, span.TotalSeconds());
  EXPECT_EQ(-span, DateTime(2026, 12, 17, 1, 0, 0) - DateTime(2026, 12, 18, 2, 53, 41));
  // 2024 has a leap day, so the two New Years are 366 days apart.
  EXPECT_EQ(366, (DateTime(2025, 1, 1) - DateTime(2024, 1, 1)).Days());
  EXPECT_LT(DateTime(2026, 1, 1), DateTime(2026, 1, 2));
}

TEST(TimeSpanTest, ComponentsAndTotals) {
  // With four arguments the first is days; with three, as in TimeSpan(2, 30, 0), it is hours.
  TimeSpan t(1, 2, 3, 4);
  EXPECT_EQ(1, t.Days());
  EXPECT_EQ(2, t.Hours());
  EXPECT_EQ(3, t.Minutes());
  EXPECT_EQ(4, t.Seconds());
  // 86400 + 2 * 3600 + 3 * 60 + 4 = 93784; the totals express the whole span in one unit, unlike
  // the components above.
  EXPECT_DOUBLE_EQ(93784.0, t.TotalSeconds());
  EXPECT_DOUBLE_EQ(1563.0 + 4.0 / 60, t.TotalMinutes());
  // A negative span splits toward zero and its parts share the sign: -90.5 s is -1 min, -30 s and
  // -500 ms, which add up to the span again. Rounding down would give -2 minutes and a positive
  // rest.
  TimeSpan neg = TimeSpan::FromSeconds(-90.5);
  EXPECT_EQ(-1, neg.Minutes());
  EXPECT_EQ(-30, neg.Seconds());
  EXPECT_EQ(-500, neg.Milliseconds());
  EXPECT_DOUBLE_EQ(-90.5, neg.TotalSeconds());
  EXPECT_EQ(TimeSpan::FromSeconds(90.5), neg.Duration());
  // The lowest tick count has no positive counterpart in 64 bits, as its magnitude is one larger
  // than the maximum, so its absolute value stops at MaxValue.
  EXPECT_EQ(TimeSpan::MaxValue(), TimeSpan::MinValue().Duration());
  EXPECT_EQ(TimeSpan::MaxValue(), TimeSpan::MaxValue() + TimeSpan(0, 0, 1));
  EXPECT_EQ(TimeSpan::MinValue(), TimeSpan::MinValue() - TimeSpan(0, 0, 1));
  EXPECT_EQ(TimeSpan::MaxValue(), TimeSpan::FromDays(1e20));
  EXPECT_EQ(TimeSpan::Zero(), TimeSpan::FromHours(std::nan("")));
  EXPECT_EQ(1, TimeSpan::FromMilliseconds(0.00005).Ticks());    // 0.5 tick rounds away from zero
  EXPECT_EQ(-1, TimeSpan::FromMilliseconds(-0.00005).Ticks());
  EXPECT_EQ(TimeSpan(2, 30, 0), TimeSpan::FromHours(2.5));
  EXPECT_EQ(TimeSpan(36, 0, 0), TimeSpan::FromDays(1.5));
  EXPECT_EQ(TimeSpan(0, 1, 30), TimeSpan::FromMinutes(1.5));
}

TEST(TimeSpanTest, ConstantText) {
  struct Case {
    const char* text;
    TimeSpan span;
  };
  // Days appear only when they are not zero, and a fraction only when there is one, then with
  // seven digits. TimeSpan(1) is a single tick and fills the last of them. MinValue ends in 8
  // where MaxValue ends in 7, so its text cannot be made by negating the span first.
  const Case cases[] = {
      {"00:00:00", TimeSpan::Zero()},
      {"01:02:03", TimeSpan(1, 2, 3)},
      {"1.02:03:04", TimeSpan(1, 2, 3, 4)},
      {"-00:01:30.5000000", TimeSpan::FromSeconds(-90.5)},
      {"00:00:00.0000001", TimeSpan(1)},
      {"10675199.02:48:05.4775807", TimeSpan::MaxValue()},
      {"-10675199.02:48:05.4775808", TimeSpan::MinValue()},
      {"100.00:00:00", TimeSpan::FromDays(100)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.span.ToString());
}

TEST(DateTimeTest, FormatsEnUs) {
  // 120 ms is chosen for its trailing zero: f keeps it and F drops it, so the two give different
  // text.
  DateTime d(2026, 12, 18, 2, 53, 41, 120);
  struct Case {
    const char* expected;
    std::string actual;
  };
  // A lone letter picks a standard format, while a longer text is a pattern; "%" turns a lone
  // letter into a pattern, so "d" is the short date and "%d" the day. In the same way "g" alone is
  // date and time, but within "g yyyy" it is the era. Hours 0 and 12 both print as 12 on the
  // 12-hour clock. "u" and "R" append Z and GMT without shifting the hour. An unknown letter such
  // as x comes out as it stands.
  const Case cases[] = {
      {"12/18/2026 2:53:41 AM", d.ToString()},
      {"12/18/2026 2:53:41 AM", d.ToString("G")},
      {"12/18/2026 12:00:00 AM", DateTime(2026, 12, 18).ToString()},
      {"12/18/2026 12:00:00 PM", DateTime(2026, 12, 18, 12, 0, 0).ToString()},
      {"1/5/2026 11:59:59 PM", DateTime(2026, 1, 5, 23, 59, 59).ToString()},
      {"2026/12/18 02:53:41", d.ToString(kStoredDateFormat)},
      {"12/18/2026", d.ToString("d")},
      {"Friday, December 18, 2026", d.ToString("D")},
      {"2:53 AM", d.ToString("t")},
      {"2:53:41 AM", d.ToString("T")},
      {"12/18/2026 2:53 AM", d.ToString("g")},
      {"2026-12-18T02:53:41", d.ToString("s")},
      {"2026-12-18 02:53:41Z", d.ToString("u")},
      {"2026-12-18T02:53:41.1200000", d.ToString("o")},
      {"December 18", d.ToString("M")},
      {"Fri, 18 Dec 2026 02:53:41 GMT", d.ToString("R")},
      {"26 26 2026 02026", DateTime(2026, 1, 1).ToString("yy %y yyyy yyyyy")},
      {"5 05", DateTime(2005, 1, 1).ToString("%y yy")},
      {"1 01 Jan January", DateTime(2026, 1, 3).ToString("%M MM MMM MMMM")},
      {"3 03 Sat Saturday", DateTime(2026, 1, 3).ToString("%d dd ddd dddd")},
      {"14 14 2 02 P PM", DateTime(2026, 1, 1, 14, 5, 9).ToString("%H HH %h hh %t tt")},
      {"5 05 9 09", DateTime(2026, 1, 1, 14, 5, 9).ToString("%m mm %s ss")},
      {"1 12 120 1200 1200000", d.ToString("%f ff fff ffff fffffff")},
      {"1 12 12 12", d.ToString("%F FF FFF FFFFFFF")},
      {"41", DateTime(2026, 1, 1, 0, 0, 41).ToString("ss.FFF")},  // the point goes with F
      {"at 2 o'clock: d", d.ToString("'at' h \"o'clock\": \\d")},
      {"A.D. 2026", d.ToString("g yyyy")},
      {"x", d.ToString("x")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.actual);
}

TEST(DateTimeTest, ParseExactRoundTrips) {
  // None of these dates has a fraction of a second, since "G" does not write one and the date read
  // back would differ. Midnight of year 1 and noon of 9999 test how "G" writes 12 AM and 12 PM.
  const DateTime dates[] = {DateTime(2026, 12, 18, 2, 53, 41), DateTime(1, 1, 1), DateTime(2024, 2, 29, 23, 59, 59),
                            DateTime(9999, 12, 31, 12, 0, 0)};
  for (DateTime d : dates) {
    // A braced list in a for loop needs elements of one type, hence the literals wrapped as
    // string_view beside the constant.
    for (std::string_view format : {kStoredDateFormat, std::string_view("G"), std::string_view("o"),
                                    std::string_view("dddd, MMMM d, yyyy HH:mm:ss")}) {
      DateTime back;
      EXPECT_TRUE(DateTime::TryParseExact(d.ToString(format), format, back)) << d.ToString(format);
      EXPECT_EQ(d, back) << d.ToString(format);
    }
  }
  EXPECT_EQ(DateTime(2026, 12, 18, 2, 53, 41), DateTime::ParseExactOrMin("2026/12/18 02:53:41", kStoredDateFormat));
  EXPECT_EQ(DateTime(2026, 12, 18, 14, 5, 0), DateTime::ParseExactOrMin("12/18/2026 2:05:00 pm", "M/d/yyyy h:mm:ss tt"));
  // 12 AM is hour 0, so 12 must become 0 before PM would add its 12 hours.
  EXPECT_EQ(DateTime(2026, 3, 4, 0, 5, 0), DateTime::ParseExactOrMin("3/4/2026 12:05:00 AM", "M/d/yyyy h:mm:ss tt"));
  // Two-digit years up to 49 belong to the 2000s, and from 50 on to the 1900s.
  EXPECT_EQ(DateTime(2049, 6, 1), DateTime::ParseExactOrMin("49-06-01", "yy-MM-dd"));
  EXPECT_EQ(DateTime(1950, 6, 1), DateTime::ParseExactOrMin("50-06-01", "yy-MM-dd"));
  EXPECT_EQ(DateTime(2026, 7, 9), DateTime::ParseExactOrMin("jul 9 2026", "MMM d yyyy"));
  // Just the time of day is compared, because the missing date is filled in from the clock and
  // changes with the day of the run.
  EXPECT_EQ(TimeSpan(0, 0, 41), DateTime::ParseExactOrMin("41", "ss.FFF").TimeOfDay());  // ".FFF" may be absent
  EXPECT_EQ(TimeSpan(0, 0, 41) + TimeSpan(5000000), DateTime::ParseExactOrMin("41.5", "ss.FFF").TimeOfDay());
  EXPECT_EQ(DateTime(2026, 1, 1, 1, 2, 3).AddMilliseconds(45), DateTime::ParseExactOrMin("2026-01-01 01:02:03.045", "yyyy-MM-dd HH:mm:ss.fff"));
}

TEST(DateTimeTest, ParseExactFailuresGiveMinValue) {
  struct Case {
    const char* text;
    const char* format;
  };
  // The rows without a note: "h" stops at 12, so 13 PM fails; "tt" must be present in the text;
  // hour 14 contradicts AM; "M" takes two digits at the most, so in 123/18 the 3 stands where a
  // slash is due; "fff" wants exactly three digits; an empty format matches no date.
  const Case cases[] = {
      {"2026/13/18 02:53:41", "yyyy/MM/dd HH:mm:ss"},   // month
      {"2026/02/30 02:53:41", "yyyy/MM/dd HH:mm:ss"},   // day
      {"2026/12/18 24:00:00", "yyyy/MM/dd HH:mm:ss"},   // hour
      {"2026/12/18 02:60:00", "yyyy/MM/dd HH:mm:ss"},   // minute
      {"2026/2/3 1:2:3", "yyyy/MM/dd HH:mm:ss"},        // two-digit fields are fixed width
      {"2026/12/18 02:53:41x", "yyyy/MM/dd HH:mm:ss"},  // trailing text
      {" 2026/12/18 02:53:41", "yyyy/MM/dd HH:mm:ss"},  // no whitespace allowed
      {"2026/12/18 02:53:41 ", "yyyy/MM/dd HH:mm:ss"},
      {"2026/12/18  02:53:41", "yyyy/MM/dd HH:mm:ss"},
      {"2026-12-18 02:53:41", "yyyy/MM/dd HH:mm:ss"},   // separator
      {"26/12/18 02:53:41", "yyyy/MM/dd HH:mm:ss"},     // four-digit year
      {"", "yyyy/MM/dd HH:mm:ss"},
      {"2026/12/18", "yyyy/MM/dd HH:mm:ss"},
      {"12/18/2026 13:00:00 PM", "M/d/yyyy h:mm:ss tt"},
      {"12/18/2026 1:00:00", "M/d/yyyy h:mm:ss tt"},
      {"12/18/2026 14:00:00 AM", "M/d/yyyy H:mm:ss tt"},
      {"123/18/2026", "M/d/yyyy"},
      {"Monday, December 18, 2026", "dddd, MMMM d, yyyy"},  // the 18th is a Friday
      {"01:02:03.04", "HH:mm:ss.fff"},
      {"2026/12/18", ""},
  };
  for (const Case& c : cases) {
    DateTime d(2000, 1, 1);
    EXPECT_FALSE(DateTime::TryParseExact(c.text, c.format, d)) << c.text;
    // Both entry points must agree on a failure. MinValue is also what a valid 0001-01-01 parses
    // to, so code that has to tell these apart needs TryParseExact.
    EXPECT_EQ(DateTime::MinValue(), DateTime::ParseExactOrMin(c.text, c.format)) << c.text;
  }
}

TEST(DateTimeTest, TimeOnlyFormatsTakeTodaysDate) {
  ClockGuard guard;
  // With a known current date the filled-in parts can be checked. The hour 7:08:09 is there to
  // show that the clock's time of day is not taken over.
  Clock::SetFixed(DateTime(2026, 5, 6, 7, 8, 9));
  EXPECT_EQ(DateTime(2026, 5, 6, 13, 30, 0), DateTime::ParseExactOrMin("13:30", "HH:mm"));
  // A date without a year takes the clock's year, and its time is midnight.
  EXPECT_EQ(DateTime(2026, 2, 3), DateTime::ParseExactOrMin("2/3", "M/d"));
}

TEST(DateTimeTest, LenientParseOfGameForms) {
  struct Case {
    const char* text;
    DateTime expected;
  };
  const DateTime t(2026, 12, 18, 14, 53, 41);
  // Either month first with slashes or year first with slashes or dashes is accepted, with runs of
  // whitespace allowed around and between the parts. An hour without AM or PM is read on the
  // 24-hour clock, missing seconds are 0, and a missing time is midnight, not the current time.
  const Case cases[] = {
      {"12/18/2026 2:53:41 PM", t},
      {"  12/18/2026   2:53:41 pm\n", t},
      {"12/18/2026 14:53:41", t},
      {"12/18/2026 2:53 PM", DateTime(2026, 12, 18, 14, 53, 0)},
      {"12/18/2026", DateTime(2026, 12, 18)},
      {"2026/12/18 14:53:41", t},
      {"2026-12-18 14:53:41", t},
      {"2026-12-18T14:53:41", t},
      {"2026-12-18T14:53:41.5", t.AddMilliseconds(500)},
      {"2026-12-18", DateTime(2026, 12, 18)},
  };
  for (const Case& c : cases) {
    DateTime d;
    EXPECT_TRUE(DateTime::TryParse(c.text, d)) << c.text;
    EXPECT_EQ(c.expected, d) << c.text;
  }
  // 13/18/2026 fails because no day-first reading is tried, and a T with no time after it is not
  // treated as a plain date.
  for (const char* bad : {"", "   ", "tomorrow", "13/18/2026", "12/18/2026 2:53:41 PMX", "2026-12-18T"}) {
    DateTime d;
    EXPECT_FALSE(DateTime::TryParse(bad, d)) << bad;
  }
}

TEST(ClockTest, ManualClockMovesOnlyThroughAdvance) {
  ClockGuard guard;
  // One second before the year ends, so that the steps below change day, month and year at once.
  Clock::SetFixed(DateTime(2026, 12, 31, 23, 59, 59));
  EXPECT_TRUE(Clock::IsManual());
  EXPECT_EQ(DateTime(2026, 12, 31, 23, 59, 59), Clock::Now());
  EXPECT_EQ(DateTime(2026, 12, 31), Clock::Today());
  // A fixed clock applies no time zone: local and UTC give the same value on whatever machine the
  // test runs.
  EXPECT_EQ(Clock::Now(), Clock::UtcNow());
  // Each step is rounded to whole ticks on its own, so 60 of them make 60 * 166667 = 10000020
  // ticks, 20 more than a second. The expected value below takes those 20 off.
  for (int i = 0; i < 60; ++i) Clock::Advance(1.0 / 60);
  EXPECT_EQ(DateTime(2027, 1, 1), Clock::Now().AddTicks(-20));  // 60 frames of 166667 ticks
  EXPECT_EQ(DateTime(2027, 1, 1), Clock::Today());
}

TEST(ClockTest, SystemClockWithOffset) {
  ClockGuard guard;
  Clock::UseSystemTime();
  EXPECT_FALSE(Clock::IsManual());
  DateTime before = Clock::Now();
  // On system time Advance adds an offset to a clock that keeps running, so the difference is 3600
  // s plus the time between the two reads. The upper bound leaves a minute for a slow machine.
  Clock::Advance(3600);
  DateTime after = Clock::Now();
  EXPECT_GE((after - before).TotalSeconds(), 3600.0);
  EXPECT_LT((after - before).TotalSeconds(), 3660.0);
  // Choosing system time again also drops the offset; if it stayed, the next difference would be
  // about an hour.
  Clock::UseSystemTime();
  EXPECT_LT((Clock::Now() - before).TotalSeconds(), 60.0);
  // Local and UTC differ by a whole zone offset of at most 14 hours.
  double zone = (Clock::Now() - Clock::UtcNow()).TotalHours();
  // The two clocks are read one after the other, so the difference is not exactly the zone offset;
  // the extra 0.1 hour covers that.
  EXPECT_LE(std::abs(zone), 14.1);
  EXPECT_GT(Clock::Now().Year(), 2000);
}

TEST(ClockTest, ReadsFromAnotherThread) {
  // Declared before the thread, so it is destroyed after it: the clock goes back to system time
  // when the reader has already been joined.
  ClockGuard guard;
  Clock::SetFixed(DateTime(2026, 1, 1));
  std::thread reader([] {
    // Time moves forward only, so a read below the start would mean the reader saw a half-written
    // value.
    for (int i = 0; i < 1000; ++i) EXPECT_GE(Clock::Now(), DateTime(2026, 1, 1));
  });
  // 0.01 s is exactly 100000 ticks, so nothing is rounded and 1000 steps give exactly 10 s.
  for (int i = 0; i < 1000; ++i) Clock::Advance(0.01);
  // A std::thread destroyed while still joinable ends the program, so the join must come before
  // the end of the test.
  reader.join();
  EXPECT_EQ(DateTime(2026, 1, 1, 0, 0, 10), Clock::Now());
}
