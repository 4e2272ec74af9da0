/*
 * Turns text into integers, floating-point values and bools without consulting the process locale.
 * The integer entry points share one sign-and-magnitude reader and then apply the range of their
 * own type, while the float and double ones try a numeric grammar first and named symbols second.
 * Text is trimmed before matching, and the whole remainder has to match. Failure is reported by
 * returning false with the output zeroed, not by throwing.
 */
#include "engine/core/Parse.h"

#include <charconv>
#include <limits>
#include <string>

namespace engine {

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsWhite(s[b])) ++b;
  while (e > b && IsWhite(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Folds ASCII letters only, by hand, so the locale plays no part and other bytes have to match
// exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Sign and magnitude of an integer text; false on bad text or a magnitude above 2^64-1.
bool ParseIntegerText(std::string_view text, bool& negative, uint64_t& magnitude) {
  std::string_view s = Trim(text);
  negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // The magnitude is written only when from_chars succeeds, so a caller must not read it after a
  // false return.
  if (s.empty() || !IsDigit(s[0])) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), magnitude, 10);
  // The pointer check rejects trailing characters: "12a" parses as 12 but stops at the "a", so it
  // fails.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

template <class T>
bool ParseSigned(std::string_view text, T& out) {
  out = 0;
  bool negative;
  uint64_t mag;
  if (!ParseIntegerText(text, negative, mag)) return false;
  // The negative range reaches one further than the positive one. For int32_t the limit is
  // 2147483647, or 2147483648 after a minus sign, so "-2147483648" passes and "2147483648" fails.
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
  if (mag > limit) return false;
  // Negating in unsigned arithmetic avoids signed overflow for the smallest value, whose magnitude
  // does not fit in T.
  out = negative ? static_cast<T>(0 - mag) : static_cast<T>(mag);
  return true;
}

// Numeric text following .NET's number grammar; false if it does not match.
template <class T>
bool ParseNumberText(std::string_view s, T& out) {
  const size_t n = s.size();
  size_t i = 0;
  std::string clean;
  clean.reserve(n + 8);
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    // from_chars accepts a leading minus but not a plus, so the plus is dropped from the cleaned
    // text.
    clean += negative ? "-" : "";
    ++i;
  }
  bool digits = false, point = false, nonZero = false;
  long magnitude = 0;  // decimal exponent of the leading digit, plus one
  // Commas after the first digit are skipped without checking group sizes, so "1,2,34" reads as
  // 1234. A comma after the point ends the loop, and the text is then rejected.
  for (; i < n; ++i) {
    char c = s[i];
    if (IsDigit(c)) {
      digits = true;
      clean += c;
      if (c != '0') nonZero = true;
      // Traced: "123.4" ends with magnitude 3, and "0.005" with -2.
      if (!point && nonZero) ++magnitude;
      if (point && !nonZero) --magnitude;
    } else if (c == '.' && !point) {
      point = true;
      clean += c;
    } else if (c == ',' && digits && !point) {
      // group separator
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (s[j] == '+' || s[j] == '-')) {
      expNegative = s[j] == '-';
      ++j;
    }
    // Without a digit after the "e", i stays on it and the full-length check below fails, so "1e"
    // is rejected.
    if (j < n && IsDigit(s[j])) {
      // Digits stop being added once the value reaches 1,000,000, so it stays below 10,000,000 and
      // cannot overflow however long the exponent is.
      long exp = 0;
      for (; j < n && IsDigit(s[j]); ++j)
        if (exp < 1'000'000) exp = exp * 10 + (s[j] - '0');
      if (expNegative) exp = -exp;
      clean += 'e';
      clean += std::to_string(exp);
      magnitude += exp;
      i = j;
    }
  }
  if (i != n) return false;
  auto r = std::from_chars(clean.data(), clean.data() + clean.size(), out, std::chars_format::general);
  // from_chars reports overflow and underflow with the same code, so the magnitude tells them
  // apart: "1e400" gives 401 and becomes infinity, "1e-400" gives -399 and becomes zero.
  if (r.ec == std::errc::result_out_of_range) {
    T big = magnitude > 0 ? std::numeric_limits<T>::infinity() : T(0);
    out = negative ? -big : big;
    return true;
  }
  return r.ec == std::errc() && r.ptr == clean.data() + clean.size();
}

template <class T>
bool ParseSymbol(std::string_view s, T& out) {
  constexpr T inf = std::numeric_limits<T>::infinity();
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    bool negative = s[0] == '-';
    std::string_view rest = s.substr(1);
    if (EqualsNoCase(rest, "NaN")) {
      out = std::numeric_limits<T>::quiet_NaN();
      return true;
    }
    if (EqualsNoCase(rest, "Infinity") || rest == "\xE2\x88\x9E") {
      out = negative ? -inf : inf;
      return true;
    }
    return false;
  }
  if (EqualsNoCase(s, "NaN")) {
    out = std::numeric_limits<T>::quiet_NaN();
    return true;
  }
  if (EqualsNoCase(s, "Infinity") || s == "\xE2\x88\x9E") {
    out = inf;
    return true;
  }
  return false;
}

template <class T>
bool ParseFloating(std::string_view text, T& out) {
  std::string_view s = Trim(text);
  if (ParseNumberText(s, out) || ParseSymbol(s, out)) return true;
  out = 0;
  return false;
}

}  // namespace

bool TryParseInt(std::string_view text, int32_t& out) { return ParseSigned(text, out); }
bool TryParseInt64(std::string_view text, int64_t& out) { return ParseSigned(text, out); }

bool TryParseUInt64(std::string_view text, uint64_t& out) {
  out = 0;
  bool negative;
  uint64_t mag;
  // A negative non-zero value is refused here instead of wrapping to a large unsigned one.
  if (!ParseIntegerText(text, negative, mag) || (negative && mag != 0)) return false;
  out = mag;
  return true;
}

bool TryParseFloat(std::string_view text, float& out) { return ParseFloating(text, out); }
bool TryParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }

bool TryParseBool(std::string_view text, bool& out) {
  out = false;
  // Trimmed here and not with Trim because NULs count as padding for bools but not for numbers.
  size_t b = 0, e = text.size();
  while (b < e && (IsWhite(text[b]) || text[b] == '\0')) ++b;
  while (e > b && (IsWhite(text[e - 1]) || text[e - 1] == '\0')) --e;
  std::string_view s = text.substr(b, e - b);
  if (EqualsNoCase(s, "True")) {
    out = true;
    return true;
  }
  return EqualsNoCase(s, "False");
}

}  // namespace engine
