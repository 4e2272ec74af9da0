/*
 * Does Gregorian calendar arithmetic, formatting and parsing on a count of 100 ns ticks from
 * 0001-01-01. DateToTicks and SplitDate convert between dates and ticks, and the accessors, month
 * arithmetic and formatter build on them. Formatting expands a one-letter format to a full
 * pattern, which FormatCustom walks; parsing walks the same kind of pattern in Parser, gathers
 * fields in a ParseResult and has Build check and combine them. Out-of-range TimeSpan sums
 * saturate, and text that does not parse gives a false result.
 */
#include "engine/core/DateTime.h"

#include <charconv>
#include <cmath>

#include "engine/core/Clock.h"

namespace engine {

namespace {

// Days of the year before each month. The 13th entry, the year's length, lets days[m] - days[m -
// 1] give December's length too and ends the month search in SplitDate.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kMonthAbbrev[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kDayAbbrev[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

const char* NameOf(bool abbreviated, const char* const* shortNames, const char* const* longNames, int index) {
  return abbreviated ? shortNames[index] : longNames[index];
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t r;
  // Overflow needs two operands of the same sign, so the sign of b tells which end was passed.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

// value * unit rounded to the nearest tick; saturates at the int64 range. NaN -> 0.
int64_t DoubleToTicks(double value, int64_t unit) {
  if (std::isnan(value)) return 0;
  double t = std::round(value * static_cast<double>(unit));
  // INT64_MAX has no exact double; this literal rounds to 2^63. Hence >=, which catches the values
  // whose cast would overflow.
  if (t >= 9223372036854775807.0) return INT64_MAX;
  if (t <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(t);
}

TimeSpan FromUnits(double value, int64_t unit) { return TimeSpan(DoubleToTicks(value, unit)); }

// The precondition of DateToTicks, which indexes a table by month and checks nothing itself.
bool ValidDate(int y, int m, int d) {
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DateTime::DaysInMonth(y, m);
}

// Counts 365 days for each full year before y, plus one for each leap year among them, plus the
// days already passed in y. For 1970-01-01, y1 is 1969: 718685 + 492 - 19 + 4 = 719162 days, which
// times the ticks per day is kUnixEpochTicks.
int64_t DateToTicks(int y, int m, int d) {
  const int* days = DateTime::IsLeapYear(y) ? kDaysToMonth366 : kDaysToMonth365;
  int64_t y1 = y - 1;
  int64_t n = y1 * 365 + y1 / 4 - y1 / 100 + y1 / 400 + days[m - 1] + d - 1;
  return n * kTicksPerDay;
}

int64_t TimeToTicks(int h, int m, int s) {
  return h * kTicksPerHour + m * kTicksPerMinute + s * kTicksPerSecond;
}

struct Ymd {
  int year, month, day, dayOfYear;
};

// The inverse of DateToTicks for the date part. It peels off cycles of 400, 100, 4 and 1 years,
// which last 146097, 36524, 1461 and 365 days, and n keeps the days left over.
Ymd SplitDate(int64_t ticks) {
  int n = static_cast<int>(ticks / kTicksPerDay);
  int y400 = n / 146097;
  n -= y400 * 146097;
  int y100 = n / 36524;
  // The last day of a 400-year cycle would start a fifth century. For 2000-12-31 n is 146096, and
  // 146096 / 36524 = 4; holding it at 3 keeps the day in the year 2000.
  if (y100 == 4) y100 = 3;
  n -= y100 * 36524;
  int y4 = n / 1461;
  n -= y4 * 1461;
  int y1 = n / 365;
  // The same for the 366th day of a leap year: n = 1460 gives 4, and with 3 the remainder is 365,
  // the last day of that year.
  if (y1 == 4) y1 = 3;
  n -= y1 * 365;
  Ymd r;
  r.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  r.dayOfYear = n + 1;
  // y1 counts from zero, so 3 is the fourth year of its group. Group 24 ends in a century year,
  // which is a leap year only in the last century of the cycle: 2000 is one, 1900 is not.
  bool leap = y1 == 3 && (y4 != 24 || y100 == 3);
  const int* days = leap ? kDaysToMonth366 : kDaysToMonth365;
  // Dividing by 32, more than any month has, gives a first guess that is not too late; the loop
  // then steps forward. In a common year n = 59 starts at month 2, moves on because 59 >= days[2],
  // and ends as 1 March.
  int m = (n >> 5) + 1;
  while (n >= days[m]) m++;
  r.month = m;
  r.day = n - days[m - 1] + 1;
  return r;
}

// Pads with zeros but does not cut: 7 with two digits gives "07", while 123 stays "123". The sign
// is not counted as a digit, so -5 gives "-05".
void AppendDigits(std::string& out, int64_t value, int minDigits) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, value < 0 ? -value : value);
  int len = static_cast<int>(res.ptr - buf);
  if (value < 0) out += '-';
  for (int i = len; i < minDigits; ++i) out += '0';
  out.append(buf, res.ptr);
}

// Length of the run of equal characters that starts at pos, at least 1. It is what tells "M" from
// "MMMM".
int RepeatCount(std::string_view f, size_t pos) {
  size_t i = pos + 1;
  while (i < f.size() && f[i] == f[pos]) ++i;
  return static_cast<int>(i - pos);
}

// Reads a quoted literal starting at f[pos] (the quote); backslash escapes the next char.
// Returns the number of format chars used, or 0 if the quote is not closed.
size_t ReadQuoted(std::string_view f, size_t pos, std::string& lit) {
  char quote = f[pos];
  size_t i = pos + 1;
  while (i < f.size()) {
    char c = f[i++];
    if (c == quote) return i - pos;
    // Comes after the test for the closing quote, so an escaped quote joins the literal instead of
    // ending it.
    if (c == '\\' && i < f.size()) c = f[i++];
    lit += c;
  }
  return 0;
}

// The pattern behind a one-letter standard format, or empty if the letter is not one.
std::string_view StandardPattern(char c) {
  // The views point at string literals, so callers may keep them.
  switch (c) {
    case 'd': return "M/d/yyyy";
    case 'D': return "dddd, MMMM d, yyyy";
    case 'f': return "dddd, MMMM d, yyyy h:mm tt";
    case 'F': return "dddd, MMMM d, yyyy h:mm:ss tt";
    case 'U': return "dddd, MMMM d, yyyy h:mm:ss tt";
    case 'g': return "M/d/yyyy h:mm tt";
    case 'G': return "M/d/yyyy h:mm:ss tt";
    case 'm': case 'M': return "MMMM d";
    case 'o': case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";
    case 'r': case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't': return "h:mm tt";
    case 'T': return "h:mm:ss tt";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'y': case 'Y': return "MMMM yyyy";
    default: return {};
  }
}

std::string_view ResolvePattern(std::string_view format) {
  if (format.empty()) return StandardPattern('G');
  // A single letter with no standard meaning, such as "H", falls through and is used as a custom
  // pattern.
  if (format.size() == 1) {
    std::string_view p = StandardPattern(format[0]);
    if (!p.empty()) return p;
  }
  return format;
}

// Each case writes its text and sets len to the number of pattern characters it used, by which the
// loop then advances. At 15:05, "h:mm tt" gives "3:05 PM".
void FormatCustom(std::string& out, int64_t ticks, std::string_view f) {
  Ymd ymd = SplitDate(ticks);
  const int hour = static_cast<int>(ticks / kTicksPerHour % 24);
  size_t i = 0;
  while (i < f.size()) {
    char ch = f[i];
    int len = 1;
    switch (ch) {
      case 'g':
        len = RepeatCount(f, i);
        out += "A.D.";
        break;
      case 'h': {
        len = RepeatCount(f, i);
        // Midnight and noon both leave 0 here and are shown as 12.
        int h12 = hour % 12;
        AppendDigits(out, h12 == 0 ? 12 : h12, len < 2 ? 1 : 2);
        break;
      }
      case 'H':
        len = RepeatCount(f, i);
        AppendDigits(out, hour, len < 2 ? 1 : 2);
        break;
      case 'm':
        len = RepeatCount(f, i);
        AppendDigits(out, ticks / kTicksPerMinute % 60, len < 2 ? 1 : 2);
        break;
      case 's':
        len = RepeatCount(f, i);
        AppendDigits(out, ticks / kTicksPerSecond % 60, len < 2 ? 1 : 2);
        break;
      case 'f':
      case 'F': {
        len = RepeatCount(f, i);
        // A tick resolves seven decimals, so a longer run is copied to the output as plain text.
        if (len > 7) {
          out.append(f.substr(i, len));
          break;
        }
        int64_t fraction = ticks % kTicksPerSecond;
        // Cuts to len digits without rounding: 1234567 with "fff" becomes 123.
        for (int k = len; k < 7; ++k) fraction /= 10;
        if (ch == 'f') {
          AppendDigits(out, fraction, len);
        } else if (fraction != 0) {
          int digits = len;
          // Drops trailing zeros and narrows the padding to match: 120 under "FFF" becomes "12".
          // The loop ends only because the fraction is not zero.
          while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
          }
          AppendDigits(out, fraction, digits);
        } else if (!out.empty() && out.back() == '.') {
          // With no fraction to show, the point already written goes too, so "ss.FFF" gives "05"
          // and not "05.".
          out.pop_back();
        }
        break;
      }
      case 't':
        len = RepeatCount(f, i);
        if (len == 1)
          out += hour < 12 ? 'A' : 'P';
        else
          out += hour < 12 ? "AM" : "PM";
        break;
      case 'd':
        len = RepeatCount(f, i);
        // One or two letters print the day number, three the short name, more the full name. Day 0
        // of the count, 0001-01-01, is a Monday, so one is added to index tables that begin with
        // Sunday.
        if (len <= 2)
          AppendDigits(out, ymd.day, len);
        else
          out += NameOf(len == 3, kDayAbbrev, kDayNames, static_cast<int>((ticks / kTicksPerDay + 1) % 7));
        break;
      case 'M':
        len = RepeatCount(f, i);
        if (len <= 2)
          AppendDigits(out, ymd.month, len);
        else
          out += NameOf(len == 3, kMonthAbbrev, kMonthNames, ymd.month - 1);
        break;
      case 'y':
        len = RepeatCount(f, i);
        // For 2005, "y" gives "5", "yy" gives "05" and "yyyy" gives "2005".
        AppendDigits(out, len <= 2 ? ymd.year % 100 : ymd.year, len);
        break;
      case 'K':
        break;  // no kind: nothing, as for an unspecified .NET DateTime
      case ':':
      case '/':
        out += ch;
        break;
      case '\'':
      case '"': {
        std::string lit;
        size_t used = ReadQuoted(f, i, lit);
        // An unclosed quote is not an error here: the rest of the pattern, quote included, is
        // copied as it is. Parser refuses such a pattern.
        if (used == 0) {
          out.append(f.substr(i));
          return;
        }
        out += lit;
        len = static_cast<int>(used);
        break;
      }
      case '%':
        // Formats the next character alone as a custom specifier. "%d" therefore prints the day
        // number, while "d" by itself would be expanded to the standard short date.
        if (i + 1 < f.size() && f[i + 1] != '%') {
          FormatCustom(out, ticks, f.substr(i + 1, 1));
          len = 2;
        } else {
          out += '%';
        }
        break;
      case '\\':
        if (i + 1 < f.size()) {
          out += f[i + 1];
          len = 2;
        } else {
          out += '\\';
        }
        break;
      default:
        out += ch;
        break;
    }
    i += static_cast<size_t>(len);
  }
}

// ---- parsing ----------------------------------------------------------------------

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Needs pos <= text.size(), or the unsigned subtraction would wrap. Parser keeps to this by moving
// its cursor only over characters it has matched.
bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view word) {
  if (text.size() - pos < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (Lower(text[pos + k]) != Lower(word[k])) return false;
  return true;
}

// A value of -1 means the text did not give the field. Set relies on that to tell a first value
// from a repeated one, and Build to know where a default is due.
struct ParseResult {
  int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
  int64_t fractionTicks = -1;
  int dayOfWeek = -1;
  int timeMark = -1;  // 0 AM, 1 PM
  bool hour12 = false;
  bool twoDigitYear = false;
};

// Matches text against a pattern with a single cursor that moves left to right and does not go
// back to try another reading. Run can succeed with text left over, so the caller must check AtEnd
// too. The text is held as a view and must outlive the parser.
class Parser {
 public:
  Parser(std::string_view text) : s_(text) {}

  bool Run(std::string_view f, ParseResult& r) {
    size_t i = 0;
    while (i < f.size()) {
      char ch = f[i];
      int len = RepeatCount(f, i);
      // Literal characters are matched one at a time; the specifier cases raise this to the length
      // of their run.
      size_t step = 1;
      int v = 0;
      switch (ch) {
        case 'y':
          step = len;
          // A single "y" takes one or two digits, a longer run exactly as many as it has letters.
          // On "2024", "y" would read 20 and leave "24" for the rest of the pattern.
          if (!Digits(len == 1 ? 1 : len, len == 1 ? 2 : len, v) || !Set(r.year, v)) return false;
          if (len <= 2) r.twoDigitYear = true;
          break;
        case 'M':
          step = len;
          // "M" accepts one or two digits and "MM" needs two. Longer runs expect a name, whose
          // index counts from zero and so is raised by one.
          if (len <= 2) {
            if (!Digits(len, 2, v)) return false;
          } else if (!MatchName(len == 3 ? &kMonthAbbrev[0] : &kMonthNames[0], 12, v)) {
            return false;
          } else {
            ++v;
          }
          if (!Set(r.month, v)) return false;
          break;
        case 'd':
          step = len;
          if (len <= 2) {
            if (!Digits(len, 2, v) || !Set(r.day, v)) return false;
          } else if (!MatchName(len == 3 ? &kDayAbbrev[0] : &kDayNames[0], 7, v) || !Set(r.dayOfWeek, v)) {
            return false;
          }
          break;
        case 'h':
          step = len;
          // Tells Build to read the hour on a 12-hour clock.
          r.hour12 = true;
          if (!Digits(len < 2 ? 1 : 2, 2, v) || !Set(r.hour, v)) return false;
          break;
        case 'H':
          step = len;
          if (!Digits(len < 2 ? 1 : 2, 2, v) || !Set(r.hour, v)) return false;
          break;
        case 'm':
          step = len;
          if (!Digits(len < 2 ? 1 : 2, 2, v) || !Set(r.minute, v)) return false;
          break;
        case 's':
          step = len;
          if (!Digits(len < 2 ? 1 : 2, 2, v) || !Set(r.second, v)) return false;
          break;
        case 'f':
        case 'F': {
          step = len;
          if (len > 7) return false;
          int digits = 0;
          int64_t value = 0;
          // "f" needs exactly len digits, while "F" takes up to len and accepts none.
          while (digits < len && pos_ < s_.size() && IsDigit(s_[pos_])) {
            value = value * 10 + (s_[pos_++] - '0');
            ++digits;
          }
          if (ch == 'f' && digits != len) return false;
          // Scales to ticks whatever the number of digits read: "25" becomes 2500000, a quarter of
          // a second.
          for (int k = digits; k < 7; ++k) value *= 10;
          if (r.fractionTicks >= 0 && r.fractionTicks != value) return false;
          r.fractionTicks = value;
          break;
        }
        case 't': {
          step = len;
          int mark = -1;
          // A single "t" reads just the "a" or "p", so the "M" of "AM" would be left for the rest
          // of the pattern.
          if (len == 1) {
            if (pos_ < s_.size()) {
              char c = Lower(s_[pos_]);
              mark = c == 'a' ? 0 : (c == 'p' ? 1 : -1);
              if (mark >= 0) ++pos_;
            }
          } else if (StartsWithNoCase(s_, pos_, "AM")) {
            mark = 0;
            pos_ += 2;
          } else if (StartsWithNoCase(s_, pos_, "PM")) {
            mark = 1;
            pos_ += 2;
          }
          if (mark < 0 || !Set(r.timeMark, mark)) return false;
          break;
        }
        case '\'':
        case '"': {
          std::string lit;
          step = ReadQuoted(f, i, lit);
          if (step == 0 || !Literal(lit)) return false;
          break;
        }
        case '%':
          if (i + 1 >= f.size() || f[i + 1] == '%') return false;
          // Runs the one specifier on the same cursor and result, so it continues where the text
          // stands.
          if (!Run(f.substr(i + 1, 1), r)) return false;
          step = 2;
          break;
        case '\\':
          if (i + 1 >= f.size() || !Char(f[i + 1])) return false;
          step = 2;
          break;
        case '.':
          if (!Char('.')) {
            // ".FFF" may be absent altogether.
            if (i + 1 < f.size() && f[i + 1] == 'F') {
              step = 1 + RepeatCount(f, i + 1);
              break;
            }
            return false;
          }
          break;
        default:
          if (!Char(ch)) return false;
          break;
      }
      i += step;
    }
    return true;
  }

  bool AtEnd() const { return pos_ == s_.size(); }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // A field may occur more than once in a pattern, but its values must agree.
  static bool Set(int& field, int value) {
    if (field >= 0 && field != value) return false;
    field = value;
    return true;
  }

  // Reads greedily up to maxLen digits. With fewer than minLen it puts the cursor back and fails.
  bool Digits(int minLen, int maxLen, int& value) {
    size_t start = pos_;
    value = 0;
    int n = 0;
    while (n < maxLen && pos_ < s_.size() && IsDigit(s_[pos_])) {
      value = value * 10 + (s_[pos_++] - '0');
      ++n;
    }
    if (n < minLen) {
      pos_ = start;
      return false;
    }
    return true;
  }

  // Keeps the longest match, so the result does not depend on the table's order if one name begins
  // another. Without a match best stays 0 and the cursor does not move.
  bool MatchName(const char* const* names, int count, int& index) {
    size_t best = 0;
    index = -1;
    for (int k = 0; k < count; ++k) {
      std::string_view name = names[k];
      if (name.size() > best && StartsWithNoCase(s_, pos_, name)) {
        best = name.size();
        index = k;
      }
    }
    pos_ += best;
    return index >= 0;
  }

  bool Char(char c) {
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // Compares exactly, case included, unlike month and day names.
  bool Literal(std::string_view lit) {
    for (char c : lit)
      if (!Char(c)) return false;
    return true;
  }

  std::string_view s_;
  size_t pos_ = 0;
};

// Fills in missing fields, settles the 12-hour clock and checks the ranges. out is written only
// when everything has passed.
bool Build(ParseResult& r, DateTime& out) {
  // Text without date fields, such as a bare time, gets today's date. With a year given, a missing
  // month or day becomes 1, so "yyyy" alone means 1 January.
  if (r.month < 0 || r.day < 0) {
    if (r.year < 0) {
      DateTime today = Clock::Today();
      r.year = today.Year();
      r.month = today.Month();
      r.day = today.Day();
    } else {
      if (r.month < 0) r.month = 1;
      if (r.day < 0) r.day = 1;
    }
  }
  if (r.year < 0) r.year = Clock::Today().Year();
  // Two-digit years fall between 1950 and 2049: 49 becomes 2049 and 50 becomes 1950.
  if (r.twoDigitYear && r.year < 100) r.year += r.year > 49 ? 1900 : 2000;

  int hour = r.hour < 0 ? 0 : r.hour;
  // 3 PM becomes 15, 12 PM stays 12 and 12 AM becomes 0. Without a marker the hour is read as AM.
  if (r.hour12) {
    if (hour > 12) return false;
    if (r.timeMark == 1)
      hour = hour == 12 ? 12 : hour + 12;
    else if (hour == 12)
      hour = 0;
  } else if ((r.timeMark == 0 && hour >= 12) || (r.timeMark == 1 && hour < 12)) {
    // On a 24-hour clock a marker changes nothing but must agree with the hour: "15 AM" is
    // refused.
    return false;
  }
  int minute = r.minute < 0 ? 0 : r.minute;
  int second = r.second < 0 ? 0 : r.second;
  if (!ValidDate(r.year, r.month, r.day) || hour > 23 || minute > 59 || second > 59) return false;

  DateTime dt = DateTime::FromTicks(DateToTicks(r.year, r.month, r.day) + TimeToTicks(hour, minute, second) +
                                    (r.fractionTicks < 0 ? 0 : r.fractionTicks));
  // A weekday name must fit the date: 2024-01-01 is a Monday, so "Tue" with it fails.
  if (r.dayOfWeek >= 0 && dt.DayOfWeek() != r.dayOfWeek) return false;
  out = dt;
  return true;
}

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// ---- TimeSpan ---------------------------------------------------------------------

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}

// Sums in 128 bits, because the largest int number of days is about 1.9e21 ticks, far past the
// int64 limit of 9.2e18. The total is then clamped to that range.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds) {
  __int128 total = (static_cast<__int128>(days) * 86400 + static_cast<__int128>(hours) * 3600 +
                    static_cast<__int128>(minutes) * 60 + seconds) *
                   kTicksPerSecond;
  if (total > INT64_MAX)
    ticks = INT64_MAX;
  else if (total < INT64_MIN)
    ticks = INT64_MIN;
  else
    ticks = static_cast<int64_t>(total);
}

TimeSpan TimeSpan::FromMilliseconds(double value) { return FromUnits(value, kTicksPerMillisecond); }
TimeSpan TimeSpan::FromSeconds(double value) { return FromUnits(value, kTicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(double value) { return FromUnits(value, kTicksPerMinute); }
TimeSpan TimeSpan::FromHours(double value) { return FromUnits(value, kTicksPerHour); }
TimeSpan TimeSpan::FromDays(double value) { return FromUnits(value, kTicksPerDay); }

TimeSpan TimeSpan::Duration() const { return ticks < 0 ? Negate() : *this; }
// INT64_MIN has no positive counterpart in int64, so its negation is clamped to INT64_MAX.
TimeSpan TimeSpan::Negate() const { return TimeSpan(ticks == INT64_MIN ? INT64_MAX : -ticks); }

TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(SaturatingAdd(a.ticks, b.ticks)); }
TimeSpan operator-(TimeSpan a, TimeSpan b) {
  int64_t r;
  // A difference overflows only when the signs differ, so a negative b means the result went past
  // the top.
  if (__builtin_sub_overflow(a.ticks, b.ticks, &r)) r = b.ticks < 0 ? INT64_MAX : INT64_MIN;
  return TimeSpan(r);
}
TimeSpan operator-(TimeSpan a) { return a.Negate(); }

std::string TimeSpan::ToString() const {
  std::string out;
  out.reserve(26);
  // Takes the magnitude in unsigned arithmetic, where even INT64_MIN can be negated without
  // overflow.
  uint64_t mag = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  if (ticks < 0) out += '-';
  uint64_t days = mag / kTicksPerDay;
  uint64_t time = mag % kTicksPerDay;
  // Days appear only when there are any, and the fraction below likewise but with all seven
  // digits: 26 hours give "1.02:00:00" and half a second gives "00:00:00.5000000".
  if (days != 0) {
    AppendDigits(out, static_cast<int64_t>(days), 1);
    out += '.';
  }
  AppendDigits(out, static_cast<int64_t>(time / kTicksPerHour), 2);
  out += ':';
  AppendDigits(out, static_cast<int64_t>(time / kTicksPerMinute % 60), 2);
  out += ':';
  AppendDigits(out, static_cast<int64_t>(time / kTicksPerSecond % 60), 2);
  uint64_t fraction = time % kTicksPerSecond;
  if (fraction != 0) {
    out += '.';
    AppendDigits(out, static_cast<int64_t>(fraction), 7);
  }
  return out;
}

// ---- DateTime ---------------------------------------------------------------------

DateTime::DateTime(int year, int month, int day) {
  // An invalid date raises no error; ticks_ just keeps its initial value. The longer constructor
  // below does the same for an invalid time.
  if (ValidDate(year, month, day)) ticks_ = DateToTicks(year, month, day);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
    : DateTime(year, month, day, hour, minute, second, 0) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  if (!ValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59 || millisecond < 0 || millisecond > 999)
    return;
  ticks_ = DateToTicks(year, month, day) + TimeToTicks(hour, minute, second) + millisecond * kTicksPerMillisecond;
}

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Returns 0 outside the supported range, which also keeps the table index within bounds.
int DateTime::DaysInMonth(int year, int month) {
  if (month < 1 || month > 12 || year < 1 || year > 9999) return 0;
  const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return days[month] - days[month - 1];
}

// Each of these accessors splits the ticks afresh; code that needs several parts is better off
// with one SplitDate, as in AddMonths.
int DateTime::Year() const { return SplitDate(ticks_).year; }
int DateTime::Month() const { return SplitDate(ticks_).month; }
int DateTime::Day() const { return SplitDate(ticks_).day; }
int DateTime::DayOfYear() const { return SplitDate(ticks_).dayOfYear; }

DateTime DateTime::AddTicks(int64_t ticks) const { return FromTicks(SaturatingAdd(ticks_, ticks)); }

DateTime DateTime::AddScaled(double value, int64_t ticksPerUnit) const {
  if (std::isnan(value)) return *this;
  return AddTicks(DoubleToTicks(value, ticksPerUnit));
}

DateTime DateTime::AddMilliseconds(double value) const { return AddScaled(value, kTicksPerMillisecond); }
DateTime DateTime::AddSeconds(double value) const { return AddScaled(value, kTicksPerSecond); }
DateTime DateTime::AddMinutes(double value) const { return AddScaled(value, kTicksPerMinute); }
DateTime DateTime::AddHours(double value) const { return AddScaled(value, kTicksPerHour); }
DateTime DateTime::AddDays(double value) const { return AddScaled(value, kTicksPerDay); }

DateTime DateTime::AddMonths(int months) const {
  Ymd d = SplitDate(ticks_);
  // Counts months from zero so that division carries into the year. March 2024 plus 11 gives i =
  // 13, which is month 2 of 2025.
  int64_t i = static_cast<int64_t>(d.month) - 1 + months;
  int64_t y = d.year;
  int m;
  if (i >= 0) {
    m = static_cast<int>(i % 12) + 1;
    y += i / 12;
  } else {
    // Division truncates toward zero, so negative counts are shifted first. January 2024 minus 1
    // gives i = -1: month 12 + 0 and year + (-12 / 12), which is December 2023.
    m = 12 + static_cast<int>((i + 1) % 12);
    y += (i - 11) / 12;
  }
  if (y < 1) return MinValue();
  if (y > 9999) return MaxValue();
  int yy = static_cast<int>(y);
  int day = d.day;
  int dim = DaysInMonth(yy, m);
  // A day the target month lacks moves back to its last day: 31 January 2024 plus one month is 29
  // February. The time of day is kept.
  if (day > dim) day = dim;
  return FromTicks(DateToTicks(yy, m, day) + ticks_ % kTicksPerDay);
}

DateTime DateTime::AddYears(int years) const {
  // Such a step leaves the calendar from any starting year, and turning it away here also keeps
  // years * 12 within int.
  if (years > 10000) return MaxValue();
  if (years < -10000) return MinValue();
  return AddMonths(years * 12);
}

TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.Ticks() - b.Ticks()); }

std::string DateTime::ToString() const { return ToString("G"); }

std::string DateTime::ToString(std::string_view format) const {
  std::string out;
  out.reserve(32);
  FormatCustom(out, ticks_, ResolvePattern(format));
  return out;
}

bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& out) {
  // ToString reads an empty format as "G", but parsing refuses it.
  if (format.empty()) return false;
  Parser p(text);
  ParseResult r;
  // The whole text must be used up, so a trailing space already makes the match fail.
  if (!p.Run(ResolvePattern(format), r) || !p.AtEnd()) return false;
  return Build(r, out);
}

DateTime DateTime::ParseExactOrMin(std::string_view text, std::string_view format) {
  DateTime d;
  return TryParseExact(text, format, d) ? d : MinValue();
}

bool DateTime::TryParse(std::string_view text, DateTime& out) {
  // Trims the ends and turns each run of white space into one space, because the patterns match
  // spaces literally.
  std::string norm;
  norm.reserve(text.size());
  for (char c : text) {
    if (IsSpace(c)) {
      if (!norm.empty() && norm.back() != ' ') norm += ' ';
    } else {
      norm += c;
    }
  }
  if (!norm.empty() && norm.back() == ' ') norm.pop_back();

  // Tried in this order, each against the whole text, and the first match wins. With slashes the
  // month comes first unless the text starts with a four-digit year: "3/4/2024" is 4 March.
  static constexpr std::string_view kForms[] = {
      "M/d/yyyy h:mm:ss tt", "M/d/yyyy h:mm tt", "M/d/yyyy H:mm:ss.FFFFFFF", "M/d/yyyy H:mm", "M/d/yyyy",
      "yyyy/M/d H:mm:ss.FFFFFFF", "yyyy/M/d H:mm", "yyyy/M/d", "yyyy-M-d H:mm:ss.FFFFFFF",
      "yyyy-M-d'T'H:mm:ss.FFFFFFF", "yyyy-M-d H:mm", "yyyy-M-d'T'H:mm", "yyyy-M-d",
  };
  for (std::string_view form : kForms)
    if (TryParseExact(norm, form, out)) return true;
  return false;
}

}  // namespace engine
