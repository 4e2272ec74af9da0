/*
 * Turns numbers into text and fills composite format strings. ToString, AppendFormatted and
 * FormatArgs lead numbers to AppendInteger or AppendFloating, which parse the format: a letter
 * with optional digits is a standard format, other text a custom one. Number carries the value
 * between the steps: one function fills its digits, RoundNumber shortens them, and a layout
 * function writes them to the output string. Rounding must come before layout, because the layout
 * functions do not round.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// The number paths mirror .NET's: a value becomes a decimal digit buffer (digits plus a
// decimal exponent), which is rounded half-up on its digits and then laid out by the
// standard or custom format. No locale-dependent C functions are used.

namespace engine {

namespace {

// A double has at most 767 significant decimal digits.
constexpr int kMaxDigits = 800;
// Upper limit that ParseStandard puts on the digits after a format letter: "F5000" is laid out
// with 999 decimals.
constexpr int kMaxPrecision = 999;

// A decimal value as characters without a point. 12.5 is digits 125 with scale 2, 0.05 is digit 5
// with scale -1, and zero is count 0 with scale 0. The digits have no terminator, so nothing may
// read past count.
struct Number {
  char dig[kMaxDigits];
  int count = 0;   // significant digits, no leading or trailing zeros
  int scale = 0;   // value = 0.d1d2d3... * 10^scale
  bool negative = false;
  // Decides in RoundNumber whether a value that rounds to zero keeps its minus sign: floats do,
  // integers do not.
  bool isFloat = false;
};

// Reads plain decimal text ("123.0450", no sign) into n.
void DigitsFromFixed(Number& n, const char* first, const char* last) {
  const char* point = std::find(first, last, '.');
  int pos = static_cast<int>(point - first);  // power of ten of the next digit, plus one
  n.count = 0;
  n.scale = 0;
  bool started = false;
  for (const char* p = first; p != last; ++p) {
    if (*p == '.') continue;
    --pos;
    if (!started) {
      // Leading zeros only move pos: in "0.05" the 5 is met with pos at -2, which gives scale -1.
      if (*p == '0') continue;
      started = true;
      n.scale = pos + 1;
    }
    // Zeros between digits are stored too, and only the tail is trimmed below: "10.50" becomes
    // digits 105 with scale 2.
    if (n.count < kMaxDigits) n.dig[n.count++] = *p;
  }
  while (n.count > 0 && n.dig[n.count - 1] == '0') --n.count;
  if (n.count == 0) n.scale = 0;
}

// The exact decimal value of a finite double.
void ExactDigits(double v, Number& n) {
  // signbit also sees the sign of -0.0, which a comparison with zero would miss.
  n.negative = std::signbit(v);
  n.isFloat = true;
  double a = std::fabs(v);
  // Zero leaves early because the count of trailing zero bits taken below is undefined for 0.
  if (a == 0) {
    n.count = 0;
    n.scale = 0;
    return;
  }
  int e = 0;
  double f = std::frexp(a, &e);
  // frexp gives f in [0.5, 1), so f * 2^53 is an integer that holds every bit of a.
  uint64_t mant = static_cast<uint64_t>(std::ldexp(f, 53));
  // Without its trailing zero bits, a is an odd integer times 2^k, and a negative k means exactly
  // -k decimals. For 0.125, e is -2 and mant is 2^52, so k = -2 - 53 + 52 = -3 and three decimals
  // give the full value.
  int k = e - 53 + __builtin_ctzll(mant);
  int fracDigits = k < 0 ? -k : 0;
  // The smallest subnormal, 2^-1074, needs 1074 decimals and the largest double 309 integer
  // digits, so either fits.
  char buf[1600];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, fracDigits);
  DigitsFromFixed(n, buf, r.ptr);
}

// Shortest round-trip digits (for "R").
template <class T>
void ShortestDigits(T v, Number& n) {
  n.negative = std::signbit(v);
  n.isFloat = true;
  // Staying in type T matters: a float gets the shortest text that identifies it among floats, not
  // among doubles.
  T a = std::fabs(v);
  n.count = 0;
  n.scale = 0;
  if (a == 0) return;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
  const char* ePos = std::find(buf, r.ptr, 'e');
  int exp = 0;
  // from_chars does not accept a leading '+', so it is stepped over. 12.5 prints as "1.25e+01",
  // which gives digits 125, exp 1 and scale 2.
  std::from_chars(ePos + 1 + (ePos[1] == '+'), r.ptr, exp);
  for (const char* p = buf; p != ePos; ++p)
    if (*p != '.') n.dig[n.count++] = *p;
  while (n.count > 0 && n.dig[n.count - 1] == '0') --n.count;
  n.scale = exp + 1;
}

// The text has no point, so DigitsFromFixed takes its end as the decimal point: 1200 gives digits
// 12 and scale 4.
void IntegerDigits(uint64_t mag, bool negative, Number& n) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, mag);
  n.negative = negative;
  n.isFloat = false;
  DigitsFromFixed(n, buf, r.ptr);
}

// Keeps the first pos digits and rounds on the next one. pos counts from the first significant
// digit, not from the decimal point, so callers that want decimals pass scale + decimals. A
// negative pos gives zero, while pos 0 can still round up, as 0.6 does to 1.
void RoundNumber(Number& n, int pos) {
  int i = 0;
  while (i < pos && i < n.count) ++i;
  // A run of 9s before the cut is dropped and the digit in front of it raised. 9.96 cut to two
  // digits loses both 9s and becomes a single 1 with scale 2, which is 10.
  if (i == pos && i < n.count && n.dig[i] >= '5') {
    while (i > 0 && n.dig[i - 1] == '9') --i;
    if (i > 0) {
      n.dig[i - 1]++;
    } else {
      n.scale++;
      n.dig[0] = '1';
      i = 1;
    }
  } else {
    while (i > 0 && n.dig[i - 1] == '0') --i;
  }
  // No digits left means zero, and scale goes back to 0 so that the layout functions do not pad
  // for a size the value no longer has.
  if (i == 0) {
    n.scale = 0;
    if (!n.isFloat) n.negative = false;
  }
  n.count = i;
}

// Pads with leading zeros up to minDigits; the -1 of an absent precision pads nothing.
void AppendUnsigned(std::string& out, uint64_t v, int minDigits = 0) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  for (int i = static_cast<int>(r.ptr - buf); i < minDigits; ++i) out += '0';
  out.append(buf, r.ptr);
}

void FormatExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign) {
  out += expChar;
  if (value < 0) {
    out += '-';
    value = -value;
  } else if (positiveSign) {
    out += '+';
  }
  AppendUnsigned(out, static_cast<uint64_t>(value), minDigits);
}

// Writes exactly the requested number of decimals and expects n to be rounded there already.
// Places past the stored digits become zeros, so digits 12 with scale 4 give 1200.
void FormatFixed(std::string& out, const Number& n, int decimals, bool groups) {
  int digPos = n.scale;
  int idx = 0;
  if (digPos > 0) {
    for (int k = 0; k < digPos; ++k) {
      // The comma goes before a digit when the number of integer digits still to write is a
      // multiple of three: with seven digits that is at k = 1 and k = 4, as in 1,234,567.
      if (groups && k > 0 && (digPos - k) % 3 == 0) out += ',';
      out += idx < n.count ? n.dig[idx++] : '0';
    }
  } else {
    out += '0';
  }
  if (decimals > 0) {
    out += '.';
    // A negative scale stands for zeros between the point and the first digit: 0.005 has scale -2,
    // so two zeros precede the 5. min keeps them within the requested decimals.
    if (digPos < 0) {
      int zeros = std::min(-digPos, decimals);
      out.append(static_cast<size_t>(zeros), '0');
      decimals -= zeros;
    }
    for (; decimals > 0; --decimals) out += idx < n.count ? n.dig[idx++] : '0';
  }
}

void FormatGeneral(std::string& out, const Number& n, int maxDigits, char expChar) {
  int digPos = n.scale;
  bool scientific = false;
  // Plain notation covers scales from -3 to maxDigits. 0.0001 has scale -3 and stays plain;
  // 0.00001 has scale -4 and becomes 1E-05. Setting digPos to 1 leaves one digit before the point.
  if (digPos > maxDigits || digPos < -3) {
    digPos = 1;
    scientific = true;
  }
  int idx = 0;
  if (digPos > 0) {
    do {
      out += idx < n.count ? n.dig[idx++] : '0';
    } while (--digPos > 0);
  } else {
    out += '0';
  }
  // The point appears only when fraction digits follow, so 12 prints without one.
  if (idx < n.count || digPos < 0) {
    out += '.';
    for (; digPos < 0; ++digPos) out += '0';
    while (idx < n.count) out += n.dig[idx++];
  }
  if (scientific) FormatExponent(out, n.scale - 1, expChar, 2, true);
}

// maxDigits counts all significant digits, including the one before the point. 1234.5 with "E2"
// arrives as digits 123 with scale 4 and maxDigits 3, and gives 1.23E+003.
void FormatScientific(std::string& out, const Number& n, int maxDigits, char expChar) {
  int idx = 0;
  out += n.count > 0 ? n.dig[idx++] : '0';
  if (maxDigits != 1) {
    out += '.';
    while (--maxDigits > 0) out += idx < n.count ? n.dig[idx++] : '0';
  }
  FormatExponent(out, n.count == 0 ? 0 : n.scale - 1, expChar, 3, true);
}

// Standard formats shared by integers and floating point. Returns false for a letter
// that is not one of them.
bool NumberToString(std::string& out, Number& n, char fmt, int precision) {
  switch (fmt) {
    case 'C':
    case 'c':
      if (precision < 0) precision = 2;
      // scale + precision is the number of digits before the cut: 12.345 has scale 2, so two
      // decimals keep four digits.
      RoundNumber(n, n.scale + precision);
      out += n.negative ? "-$" : "$";
      FormatFixed(out, n, precision, true);
      return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
      if (precision < 0) precision = 2;
      RoundNumber(n, n.scale + precision);
      if (n.negative) out += '-';
      FormatFixed(out, n, precision, fmt == 'N' || fmt == 'n');
      return true;
    case 'E':
    case 'e':
      if (precision < 0) precision = 6;
      ++precision;
      RoundNumber(n, precision);
      if (n.negative) out += '-';
      FormatScientific(out, n, precision, fmt);
      return true;
    case 'G':
    case 'g':
      // Both callers deal with "G" without a positive precision themselves, so precision is at
      // least 1 here.
      RoundNumber(n, precision);
      if (n.negative) out += '-';
      FormatGeneral(out, n, precision, fmt == 'g' ? 'e' : 'E');
      return true;
    case 'P':
    case 'p':
      if (precision < 0) precision = 2;
      // Raising the scale by two multiplies by 100: 0.1234 goes from scale 0 to 2, and "P1" prints
      // 12.3%. Zero has to keep scale 0.
      if (n.count > 0) n.scale += 2;
      RoundNumber(n, n.scale + precision);
      if (n.negative) out += '-';
      FormatFixed(out, n, precision, true);
      out += '%';
      return true;
    default:
      return false;
  }
}

// Returns the offset where a ';' section starts: 0 is positive, 1 negative, 2 zero. In "0;(0);-"
// section 1 starts at 2 and section 2 at 6. A missing or empty section gives 0, the first section,
// which FormatCustomNumber also takes as the cue to write the minus sign itself.
int FindSection(std::string_view f, int section) {
  if (section == 0) return 0;
  size_t src = 0;
  while (true) {
    if (src >= f.size()) return 0;
    char ch = f[src++];
    switch (ch) {
      case '\'':
      case '"':
        // Quoted text and escaped characters are passed over, so a ';' inside them does not end a
        // section.
        while (src < f.size() && f[src++] != ch) {
        }
        break;
      case '\\':
        if (src < f.size()) ++src;
        break;
      case ';':
        if (--section != 0) break;
        if (src < f.size() && f[src] != ';') return static_cast<int>(src);
        return 0;
      default:
        break;
    }
  }
}

// Matches the three UTF-8 bytes of the per-mille sign. The length test comes first, so a sequence
// cut off by the end of the text is not read.
bool IsPerMille(std::string_view f, size_t at) {
  return at + 2 < f.size() && f[at] == '\xE2' && f[at + 1] == '\x80' && f[at + 2] == '\xB0';
}

// Goes over one section twice. The first pass counts placeholders, finds the point, separators and
// scaling, and then rounds n to what the section can show; the second writes the text. n is scaled
// and rounded in place, so it no longer holds the original value afterwards.
void FormatCustomNumber(std::string& out, Number& n, std::string_view f) {
  const size_t outStart = out.size();
  const size_t len = f.size();
  int section = FindSection(f, n.count == 0 ? 2 : (n.negative ? 1 : 0));
  int digitCount, decimalPos, firstDigit, lastDigit, thousandPos, thousandCount = 0, scaleAdjust;
  bool scientific, thousandSeps;
  size_t src;
  char ch;
  // Repeats at most once: when rounding leaves zero, the zero section is scanned instead, and with
  // count 0 that round reaches the break. 0.001 with "0.0;-0.0;none" prints none.
  while (true) {
    digitCount = 0;
    decimalPos = -1;
    firstDigit = 0x7FFFFFFF;
    lastDigit = 0;
    scientific = false;
    thousandPos = -1;
    thousandSeps = false;
    scaleAdjust = 0;
    src = static_cast<size_t>(section);
    while (src < len && (ch = f[src++]) != ';') {
      switch (ch) {
        case '#':
          ++digitCount;
          break;
        case '0':
          // firstDigit is the index of the first '0' placeholder and lastDigit the index after the
          // last one. Between them zeros are written even where the value has no digit.
          if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
          ++digitCount;
          lastDigit = digitCount;
          break;
        case '.':
          if (decimalPos < 0) decimalPos = digitCount;
          break;
        case ',':
          // A comma without a placeholder before it, or after the point, has no effect.
          if (digitCount > 0 && decimalPos < 0) {
            if (thousandPos >= 0) {
              if (thousandPos == digitCount) {
                ++thousandCount;
                break;
              }
              thousandSeps = true;
            }
            thousandPos = digitCount;
            thousandCount = 1;
          }
          break;
        case '%':
          scaleAdjust += 2;
          break;
        case '\xE2':
          if (IsPerMille(f, src - 1)) {
            scaleAdjust += 3;
            src += 2;
          }
          break;
        case '\'':
        case '"':
          while (src < len && f[src++] != ch) {
          }
          break;
        case '\\':
          if (src < len) ++src;
          break;
        case 'E':
        case 'e':
          // An exponent needs a '0' after the letter, with an optional sign between them;
          // otherwise the letter is plain text.
          if ((src < len && f[src] == '0') ||
              (src + 1 < len && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0')) {
            while (++src < len && f[src] == '0') {
            }
            scientific = true;
          }
          break;
        default:
          break;
      }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    // Commas directly before the point divide by 1000 each: "0,," has two at position 1, takes 6
    // off the scale and prints 1234567 as 1. Elsewhere they ask for grouping, as in "#,##0".
    if (thousandPos >= 0) {
      if (thousandPos == decimalPos)
        scaleAdjust -= thousandCount * 3;
      else
        thousandSeps = true;
    }
    if (n.count != 0) {
      n.scale += scaleAdjust;
      // Scientific layout shows digitCount significant digits; the fixed one shows all integer
      // digits plus digitCount - decimalPos decimals.
      RoundNumber(n, scientific ? digitCount : n.scale + digitCount - decimalPos);
      if (n.count == 0) {
        int zeroSection = FindSection(f, 2);
        if (zeroSection != section) {
          section = zeroSection;
          continue;
        }
      }
    } else {
      n.scale = 0;
    }
    break;
  }

  // From here both are measured from the point: firstDigit is the number of integer places filled
  // with zeros, lastDigit is minus the number of such fraction places. "000.0#" gives 3 and -1.
  firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
  lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
  int digPos, adjust;
  if (scientific) {
    digPos = decimalPos;
    adjust = 0;
  } else {
    // digPos is the place being written: 1 is the units digit, 0 the first decimal. A positive
    // adjust counts integer digits that have no placeholder; a negative one counts placeholders
    // that come before the value's first digit.
    digPos = std::max(n.scale, decimalPos);
    adjust = n.scale - decimalPos;
  }
  // Group separators go after the digit at positions 4, 7, 10, ... counted from the
  // decimal point, as far as the written integer digits reach.
  int groupedDigits = 0;
  // 42 with "#,##0" reaches only 2 places, so the comma that would follow place 4 is left out.
  if (thousandSeps) groupedDigits = std::max(firstDigit, digPos + (adjust < 0 ? adjust : 0));
  auto separator = [&] {
    if (thousandSeps && digPos > 3 && (digPos - 1) % 3 == 0 && digPos - 1 < groupedDigits) out += ',';
  };

  src = static_cast<size_t>(section);
  bool decimalWritten = false;
  int cur = 0;
  while (src < len && (ch = f[src++]) != ';') {
    // Surplus integer digits go out before the first placeholder: 12345 with "0.0" has adjust 4,
    // so 1234 is written here and the '0' then writes the 5.
    if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
      while (adjust > 0) {
        out += cur < n.count ? n.dig[cur++] : '0';
        separator();
        --digPos;
        --adjust;
      }
    }
    switch (ch) {
      case '#':
      case '0': {
        char c;
        // 5 with "000" has adjust -2: the first two placeholders take no digit from the value and
        // write zeros, since places 3 and 2 lie within firstDigit 3. With "##0" firstDigit is 1
        // and they write nothing.
        if (adjust < 0) {
          ++adjust;
          c = digPos <= firstDigit ? '0' : '\0';
        } else {
          c = cur < n.count ? n.dig[cur++] : (digPos > lastDigit ? '0' : '\0');
        }
        if (c != '\0') {
          out += c;
          separator();
        }
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;
        // The point is written only when a decimal follows: 3 with "0.##" prints 3, while "0.00"
        // forces the point.
        if (lastDigit < 0 || (decimalPos < digitCount && cur < n.count)) {
          out += '.';
          decimalWritten = true;
        }
        break;
      case ',':
        break;
      case '\'':
      case '"':
        while (src < len && f[src] != ch) out += f[src++];
        if (src < len) ++src;
        break;
      case '\\':
        if (src < len) out += f[src++];
        break;
      case 'E':
      case 'e': {
        if (!scientific) {
          out += ch;
          if (src < len) {
            if (f[src] == '+' || f[src] == '-') out += f[src++];
            while (src < len && f[src] == '0') out += f[src++];
          }
          break;
        }
        bool positiveSign = false;
        int minDigits = 0;
        if (src < len && f[src] == '0') {
          ++minDigits;
        } else if (src + 1 < len && f[src] == '+' && f[src + 1] == '0') {
          positiveSign = true;
        } else if (src + 1 < len && f[src] == '-' && f[src + 1] == '0') {
        } else {
          out += ch;
          break;
        }
        while (++src < len && f[src] == '0') ++minDigits;
        if (minDigits > 10) minDigits = 10;
        // The mantissa shows decimalPos integer digits, so the exponent is lowered by that number:
        // 12345 with "0.00E+0" has scale 5 and gives 1.23E+4.
        FormatExponent(out, n.count == 0 ? 0 : n.scale - decimalPos, ch, minDigits, positiveSign);
        // A later exponent pattern in the same section is copied as text.
        scientific = false;
        break;
      }
      default:
        out += ch;  // '%', the per-mille sign and any other text are copied as they are
        break;
    }
  }
  // A value that rounded to zero gets no sign.
  if (n.negative && section == 0 && n.count != 0 && (n.scale != 0 || out.size() > outStart))
    out.insert(outStart, 1, '-');
}

// 'F', 12 from "F12"; 0 for a custom format. precision is -1 without digits.
char ParseStandard(std::string_view f, int& precision) {
  precision = -1;
  // f must not be empty; both callers handle that case before calling.
  char c = f[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return 0;
  if (f.size() == 1) return c;
  int value = 0;
  for (size_t i = 1; i < f.size(); ++i) {
    // At most nine digits are taken, which keeps value within int. A longer run, or any other
    // character, makes the whole text a custom format.
    if (f[i] < '0' || f[i] > '9' || i > 9) return 0;
    value = value * 10 + (f[i] - '0');
  }
  precision = std::min(value, kMaxPrecision);
  return c;
}

// The default text, and "G"/"g" without digits: negative zero prints as "0".
void AppendDefaultFloating(std::string& out, double v, int digits, char expChar = 'E') {
  Number n;
  ExactDigits(v, n);
  // 0.1f arrives widened to double with the digits 10000000149 and more; rounding to 7 leaves a
  // single 1, so it prints as 0.1.
  RoundNumber(n, digits);
  if (n.negative && n.count != 0) out += '-';
  FormatGeneral(out, n, digits, expChar);
}

void AppendFloating(std::string& out, double v, bool single, std::string_view f) {
  if (!std::isfinite(v)) {
    out += std::isnan(v) ? "NaN" : (v < 0 ? "-Infinity" : "Infinity");
    return;
  }
  const int defaultDigits = single ? 7 : 15;
  if (f.empty()) return AppendDefaultFloating(out, v, defaultDigits);
  int precision;
  char fmt = ParseStandard(f, precision);
  Number n;
  if (fmt == 0) {
    ExactDigits(v, n);
    RoundNumber(n, defaultDigits);
    FormatCustomNumber(out, n, f);
    return;
  }
  switch (fmt) {
    case 'R':
    case 'r':
      if (single)
        ShortestDigits(static_cast<float>(v), n);
      else
        ShortestDigits(v, n);
      if (n.negative) out += '-';
      // Allowing at least n.count digits keeps long round-trip texts in plain notation: the float
      // 16777216 has 8 digits and scale 8, which the default of 7 would turn into an exponent.
      FormatGeneral(out, n, std::max(n.count, defaultDigits), 'E');
      return;
    case 'G':
    case 'g':
      if (precision <= 0) return AppendDefaultFloating(out, v, defaultDigits, fmt == 'g' ? 'e' : 'E');
      break;
    default:
      break;
  }
  ExactDigits(v, n);
  if (!NumberToString(out, n, fmt, precision)) AppendDefaultFloating(out, v, defaultDigits);
}

// Sign and magnitude come apart so that one path serves signed and unsigned types. bytes is the
// width of the value's type and matters only for hex.
void AppendInteger(std::string& out, uint64_t mag, bool negative, int bytes, std::string_view f) {
  int precision = -1;
  char fmt = f.empty() ? 'D' : ParseStandard(f, precision);
  Number n;
  switch (fmt) {
    case 0:
      IntegerDigits(mag, negative, n);
      FormatCustomNumber(out, n, f);
      return;
    case 'X':
    case 'x': {
      // Hex shows two's complement: for -1 the subtraction wraps to 64 one bits, and the mask cuts
      // them to the type's width, FFFFFFFF for 4 bytes. At 8 bytes the mask is skipped, since a
      // shift by 64 is undefined.
      uint64_t bits = negative ? 0 - mag : mag;
      if (bytes < 8) bits &= (uint64_t{1} << (bytes * 8)) - 1;
      char buf[20];
      auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
      if (fmt == 'X')
        for (char* p = buf; p != r.ptr; ++p)
          if (*p >= 'a') *p = static_cast<char>(*p - 'a' + 'A');
      for (int i = static_cast<int>(r.ptr - buf); i < precision; ++i) out += '0';
      out.append(buf, r.ptr);
      return;
    }
    case 'G':
    case 'g':
      // Without digits, "G" is the plain decimal text and shares the path of 'D'.
      if (precision > 0) break;
      [[fallthrough]];
    case 'D':
    case 'd':
      if (negative) out += '-';
      AppendUnsigned(out, mag, precision);
      return;
    default:
      break;
  }
  IntegerDigits(mag, negative, n);
  if (!NumberToString(out, n, fmt, precision)) {
    if (negative) out += '-';
    AppendUnsigned(out, mag);
  }
}

// Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude 2^63 does
// not fit the signed type.
uint64_t Magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

// Length in characters (code points) of UTF-8 text.
size_t TextLength(std::string_view s) {
  // Bytes of the form 10xxxxxx continue a character and are not counted.
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void AppendFormatted(std::string& out, const FormatArg& v, std::string_view format) {
  // The case numbers are the positions of the types in FormatArg, so both must change together.
  // Bool and text ignore the format.
  switch (v.index()) {
    case 0: out += std::get<bool>(v) ? "True" : "False"; break;
    case 1: {
      int32_t x = std::get<int32_t>(v);
      AppendInteger(out, Magnitude(x), x < 0, 4, format);
      break;
    }
    case 2: {
      int64_t x = std::get<int64_t>(v);
      AppendInteger(out, Magnitude(x), x < 0, 8, format);
      break;
    }
    case 3: AppendInteger(out, std::get<uint32_t>(v), false, 4, format); break;
    case 4: AppendInteger(out, std::get<uint64_t>(v), false, 8, format); break;
    case 5: AppendFloating(out, std::get<float>(v), true, format); break;
    case 6: AppendFloating(out, std::get<double>(v), false, format); break;
    case 7: out += std::get<std::string>(v); break;
    default: break;
  }
}

std::string FormatArgs(std::string_view f, const FormatArg* args, size_t count) {
  // No reserve up front: most texts (a clock, a count, a level) fit in the string itself, and a
  // guess at the length would put every one of them on the heap.
  std::string out;
  const size_t len = f.size();
  size_t i = 0;
  while (i < len) {
    char c = f[i];
    if (c != '{' && c != '}') {
      size_t next = f.find_first_of("{}", i);
      if (next == std::string_view::npos) next = len;
      out.append(f.substr(i, next - i));
      i = next;
      continue;
    }
    if (i + 1 < len && f[i + 1] == c) {  // "{{" or "}}"
      out += c;
      i += 2;
      continue;
    }
    if (c == '}') {  // a lone closing brace stays as it is
      out += c;
      ++i;
      continue;
    }
    // An item: {index[,alignment][:format]}
    size_t p = i + 1;
    bool ok = p < len && IsDigit(f[p]);
    size_t index = 0;
    while (ok && p < len && IsDigit(f[p])) {
      index = index * 10 + static_cast<size_t>(f[p++] - '0');
      // The limit stops the item long before the number could overflow.
      if (index >= 1'000'000) ok = false;
    }
    while (ok && p < len && f[p] == ' ') ++p;
    long alignment = 0;
    if (ok && p < len && f[p] == ',') {
      ++p;
      while (p < len && f[p] == ' ') ++p;
      bool left = p < len && f[p] == '-';
      if (left) ++p;
      ok = p < len && IsDigit(f[p]);
      while (ok && p < len && IsDigit(f[p])) {
        alignment = alignment * 10 + (f[p++] - '0');
        if (alignment >= 1'000'000) ok = false;
      }
      if (left) alignment = -alignment;
      while (ok && p < len && f[p] == ' ') ++p;
    }
    std::string_view itemFormat;
    if (ok && p < len && f[p] == ':') {
      size_t start = ++p;
      while (p < len && f[p] != '}' && f[p] != '{') ++p;
      // A format runs to the next brace of either kind, so it cannot contain one; a '{' there
      // makes the item fail the check below.
      itemFormat = f.substr(start, p - start);
    }
    ok = ok && p < len && f[p] == '}' && index < count;
    if (!ok) {
      // Scanning resumes after the bad item's next '}', so braces inside the copied piece are not
      // looked at again.
      size_t close = f.find('}', i + 1);
      size_t end = close == std::string_view::npos ? len : close + 1;
      out.append(f.substr(i, end - i));
      i = end;
      continue;
    }
    i = p + 1;
    // Remembering where the item begins lets the padding measure and shift only its own text.
    // {0,5} puts three spaces before 42, {0,-5} puts them after it, and text longer than the width
    // is not cut.
    size_t start = out.size();
    AppendFormatted(out, args[index], itemFormat);
    size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    size_t written = TextLength(std::string_view(out).substr(start));
    if (written < width) {
      if (alignment > 0)
        out.insert(start, width - written, ' ');
      else
        out.append(width - written, ' ');
    }
  }
  return out;
}

std::string ToString(char v) { return std::string(1, v); }

// The empty format passed by these overloads selects the default text.
std::string ToString(int32_t v) { return ToString(v, {}); }
std::string ToString(uint32_t v) { return ToString(v, {}); }
std::string ToString(int64_t v) { return ToString(v, {}); }
std::string ToString(uint64_t v) { return ToString(v, {}); }
std::string ToString(float v) { return ToString(v, {}); }
std::string ToString(double v) { return ToString(v, {}); }

std::string ToString(int32_t v, std::string_view format) {
  std::string out;
  AppendInteger(out, Magnitude(v), v < 0, 4, format);
  return out;
}
std::string ToString(uint32_t v, std::string_view format) {
  std::string out;
  AppendInteger(out, v, false, 4, format);
  return out;
}
std::string ToString(int64_t v, std::string_view format) {
  std::string out;
  AppendInteger(out, Magnitude(v), v < 0, 8, format);
  return out;
}
std::string ToString(uint64_t v, std::string_view format) {
  std::string out;
  AppendInteger(out, v, false, 8, format);
  return out;
}
std::string ToString(float v, std::string_view format) {
  std::string out;
  // Widening to double is exact; the true flag is what keeps the 7-digit default of a float.
  AppendFloating(out, v, true, format);
  return out;
}
std::string ToString(double v, std::string_view format) {
  std::string out;
  AppendFloating(out, v, false, format);
  return out;
}
std::string ToString(const FormatArg& v, std::string_view format) {
  std::string out;
  AppendFormatted(out, v, format);
  return out;
}

}  // namespace engine
