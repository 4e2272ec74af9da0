#pragma once
// Date and time with .NET tick semantics: a tick is 100 ns, DateTime counts ticks since
// 0001-01-01 00:00:00 in the proleptic Gregorian calendar. There is no kind or time zone:
// every DateTime is local time. Text follows the en-US culture.
//
// Nothing here throws. Where .NET would throw (out-of-range results, invalid components),
// results are clamped to MinValue/MaxValue or fall back as documented on each member.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerSecond = kTicksPerMillisecond * 1000;
inline constexpr int64_t kTicksPerMinute = kTicksPerSecond * 60;
inline constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
inline constexpr int64_t kTicksPerDay = kTicksPerHour * 24;

// The format the game stores dates in (preferences, save data, --now).
inline constexpr std::string_view kStoredDateFormat = "yyyy/MM/dd HH:mm:ss";

struct TimeSpan {
  int64_t ticks = 0;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t t) : ticks(t) {}
  // Out-of-range totals clamp to MinValue/MaxValue.
  TimeSpan(int hours, int minutes, int seconds);
  TimeSpan(int days, int hours, int minutes, int seconds);

  static constexpr TimeSpan FromTicks(int64_t t) { return TimeSpan(t); }
  // value * ticks-per-unit rounded to the nearest tick (halves away from zero), as modern
  // .NET keeps full tick precision. NaN gives Zero; overflow clamps to MinValue/MaxValue.
  static TimeSpan FromMilliseconds(double value);
  static TimeSpan FromSeconds(double value);
  static TimeSpan FromMinutes(double value);
  static TimeSpan FromHours(double value);
  static TimeSpan FromDays(double value);

  static constexpr TimeSpan Zero() { return TimeSpan(0); }
  static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

  constexpr int64_t Ticks() const { return ticks; }
  // Components, truncated toward zero (negative spans give negative components).
  constexpr int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ticks / kTicksPerMillisecond % 1000); }

  double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
  double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }

  // Absolute value; MinValue gives MaxValue.
  TimeSpan Duration() const;
  // MinValue gives MaxValue.
  TimeSpan Negate() const;

  // .NET's constant format "[-][d.]hh:mm:ss[.fffffff]".
  std::string ToString() const;

  friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
};

// Saturating arithmetic.
TimeSpan operator+(TimeSpan a, TimeSpan b);
TimeSpan operator-(TimeSpan a, TimeSpan b);
TimeSpan operator-(TimeSpan a);
inline TimeSpan operator+(TimeSpan a) { return a; }
inline TimeSpan& operator+=(TimeSpan& a, TimeSpan b) { return a = a + b; }
inline TimeSpan& operator-=(TimeSpan& a, TimeSpan b) { return a = a - b; }

class DateTime {
 public:
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr std::string_view kStoredDateFormat = engine::kStoredDateFormat;

  constexpr DateTime() = default;  // MinValue
  // Invalid components (month 13, February 30, hour 24, ...) give MinValue.
  DateTime(int year, int month, int day);
  DateTime(int year, int month, int day, int hour, int minute, int second);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond);

  // Ticks outside [0, kMaxTicks] clamp.
  static constexpr DateTime FromTicks(int64_t t) {
    DateTime d;
    d.ticks_ = t < 0 ? 0 : (t > kMaxTicks ? kMaxTicks : t);
    return d;
  }
  static constexpr DateTime MinValue() { return DateTime(); }
  static constexpr DateTime MaxValue() { return FromTicks(kMaxTicks); }

  static bool IsLeapYear(int year);
  // 0 for a month or year out of range.
  static int DaysInMonth(int year, int month);

  constexpr int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
  int DayOfYear() const;  // 1..366
  int DayOfWeek() const { return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7); }  // 0 = Sunday
  DateTime Date() const { return FromTicks(ticks_ - ticks_ % kTicksPerDay); }
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % kTicksPerDay); }

  // Results outside the representable range clamp to MinValue/MaxValue (where .NET throws).
  // Fractional amounts round to the nearest tick; NaN leaves the value unchanged.
  DateTime Add(TimeSpan span) const { return AddTicks(span.ticks); }
  DateTime AddTicks(int64_t ticks) const;
  DateTime AddMilliseconds(double value) const;
  DateTime AddSeconds(double value) const;
  DateTime AddMinutes(double value) const;
  DateTime AddHours(double value) const;
  DateTime AddDays(double value) const;
  // The day clamps to the end of the target month (Jan 31 + 1 month = Feb 28/29).
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;

  // en-US general format "M/d/yyyy h:mm:ss tt", e.g. "12/18/2026 2:53:41 AM".
  std::string ToString() const;
  // A custom format (yyyy yy y MM M MMM MMMM dd d ddd dddd HH H hh h mm m ss s f.. F.. tt t
  // g K : / 'lit' "lit" \c %c) or one standard letter (d D f F g G m M o O r R s t T u U y Y).
  // Where .NET would throw FormatException the offending part is written literally.
  std::string ToString(std::string_view format) const;

  // Strict custom-format parsing like ParseExact with DateTimeStyles.None: no extra
  // whitespace; two-letter fields are fixed width, one-letter fields take 1-2 digits;
  // "yyyy" takes exactly four digits; "yy" maps to 1950..2049; names and AM/PM match
  // case-insensitively. A format without a date part uses Clock::Today()'s date.
  static bool TryParseExact(std::string_view text, std::string_view format, DateTime& out);
  static DateTime ParseExactOrMin(std::string_view text, std::string_view format);
  // The en-US forms the game reads: "M/d/yyyy h:mm[:ss] tt", "M/d/yyyy H:mm[:ss]", "M/d/yyyy",
  // "yyyy/M/d[ H:mm[:ss]]", "yyyy-M-d[ H:mm:ss]", "yyyy-M-dTH:mm:ss[.fffffff]". Surrounding
  // whitespace is ignored and runs of inner whitespace count as one space.
  static bool TryParse(std::string_view text, DateTime& out);

  friend constexpr auto operator<=>(DateTime, DateTime) = default;

 private:
  int64_t ticks_ = 0;
  DateTime AddScaled(double value, int64_t ticksPerUnit) const;
};

TimeSpan operator-(DateTime a, DateTime b);
inline DateTime operator+(DateTime a, TimeSpan b) { return a.AddTicks(b.ticks); }
inline DateTime operator-(DateTime a, TimeSpan b) { return a.AddTicks(b.ticks == INT64_MIN ? INT64_MAX : -b.ticks); }
inline DateTime& operator+=(DateTime& a, TimeSpan b) { return a = a + b; }
inline DateTime& operator-=(DateTime& a, TimeSpan b) { return a = a - b; }

}  // namespace engine
