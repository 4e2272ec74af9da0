#pragma once
// .NET-style number text and composite formatting, culture fixed to en-US
// ("." decimal point, "," groups of three, "-" sign, "%" after the number).
//
// Default text (no format string), like the .NET runtime the game was made with:
//   bool   -> "True" / "False"
//   ints   -> decimal
//   float  -> 7 significant digits, trailing zeros trimmed ("G7"): 12.5f -> "12.5",
//             1e7f -> "1E+07", 123456789f -> "1.234568E+08", 0.00001f -> "1E-05"
//   double -> the same with 15 significant digits ("G15"): 1.0/3 -> "0.333333333333333"
//   Negative zero prints "0" here; infinities and NaN print "Infinity", "-Infinity", "NaN".
// Format strings:
//   standard: D[n] X[n]/x[n] (integers), F[n] N[n] P[n] E[n]/e[n] G[n] C[n] (all numbers),
//             R (shortest round-trip text, floating point). "G" without digits is the
//             default text. P writes "n%", C writes "$n" / "-$n".
//   custom:   0 # . , % \x2030(per mille) E0 E+0 E-0 'lit' "lit" \c and ';' sections
//             (positive;negative;zero).
// Rounding: halves round away from zero on the decimal digits, as .NET Core 3.0+ does.
//   F/N/P/E/C use the exact decimal value of the binary number: 0.125 "F2" -> "0.13",
//   2.5 "0" -> "3". Custom formats first take 7 (float) / 15 (double) significant digits,
//   then round: 1125/1000f "0.00" -> "1.13", 2.675 "0.00" -> "2.68".
// Negative values that round to zero keep their sign in standard formats like .NET Core 3.0+
//   (-0.001 "F2" -> "-0.00"); custom formats never write "-0".
// Nothing throws: a format string that does not apply (say "D2" for a float) gives the
// default text.

#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

// A value for composite formatting. Text (const char*, string_view, char) becomes std::string;
// big integers the game formats itself are passed as text too.
using FormatArg = std::variant<bool, int32_t, int64_t, uint32_t, uint64_t, float, double, std::string>;

template <class T>
FormatArg MakeFormatArg(const T& v) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, FormatArg>) {
    return v;
  } else if constexpr (std::is_same_v<U, bool>) {
    return FormatArg(std::in_place_type<bool>, v);
  } else if constexpr (std::is_same_v<U, char>) {
    return FormatArg(std::in_place_type<std::string>, 1, v);
  } else if constexpr (std::is_integral_v<U>) {
    if constexpr (std::is_signed_v<U>) {
      if constexpr (sizeof(U) <= 4)
        return FormatArg(std::in_place_type<int32_t>, static_cast<int32_t>(v));
      else
        return FormatArg(std::in_place_type<int64_t>, static_cast<int64_t>(v));
    } else {
      if constexpr (sizeof(U) <= 4)
        return FormatArg(std::in_place_type<uint32_t>, static_cast<uint32_t>(v));
      else
        return FormatArg(std::in_place_type<uint64_t>, static_cast<uint64_t>(v));
    }
  } else if constexpr (std::is_same_v<U, float>) {
    return FormatArg(std::in_place_type<float>, v);
  } else if constexpr (std::is_floating_point_v<U>) {
    return FormatArg(std::in_place_type<double>, static_cast<double>(v));
  } else if constexpr (std::is_pointer_v<std::decay_t<U>> &&
                       std::is_convertible_v<std::decay_t<U>, const char*>) {
    const char* p = v;
    return FormatArg(std::in_place_type<std::string>, p ? p : "");
  } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
    return FormatArg(std::in_place_type<std::string>, std::string_view(v));
  } else {
    static_assert(sizeof(U) == 0, "type cannot be formatted");
  }
}

// Composite formatting: "{index[,alignment][:format]}", "{{" and "}}" for braces. A bad item
// (no closing brace, bad index or alignment, index out of range) is copied as it stands,
// as is a lone '}'.
std::string FormatArgs(std::string_view composite, const FormatArg* args, size_t count);
inline std::string Format(std::string_view composite, std::initializer_list<FormatArg> args) {
  return FormatArgs(composite, args.begin(), args.size());
}
template <class... A>
std::string Format(std::string_view composite, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    return FormatArgs(composite, nullptr, 0);
  } else {
    const std::array<FormatArg, sizeof...(A)> list{MakeFormatArg(args)...};
    return FormatArgs(composite, list.data(), list.size());
  }
}

// Default text. (bool is a template so that text and pointers never pick it.)
template <std::same_as<bool> B>
std::string ToString(B v) {
  return v ? "True" : "False";
}
std::string ToString(char v);
std::string ToString(int32_t v);
std::string ToString(uint32_t v);
std::string ToString(int64_t v);
std::string ToString(uint64_t v);
std::string ToString(float v);
std::string ToString(double v);
// One format string, as value.ToString(format).
std::string ToString(int32_t v, std::string_view format);
std::string ToString(uint32_t v, std::string_view format);
std::string ToString(int64_t v, std::string_view format);
std::string ToString(uint64_t v, std::string_view format);
std::string ToString(float v, std::string_view format);
std::string ToString(double v, std::string_view format);
std::string ToString(const FormatArg& v, std::string_view format = {});

// Other integer types (short, long long, ...) go through the matching fixed-width overload.
template <std::integral T>
  requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, int32_t> &&
           !std::is_same_v<T, uint32_t> && !std::is_same_v<T, int64_t> && !std::is_same_v<T, uint64_t>)
std::string ToString(T v, std::string_view format = {}) {
  return ToString(MakeFormatArg(v), format);
}

// Appends the formatted value to out (no temporary string); used by the composite formatter.
void AppendFormatted(std::string& out, const FormatArg& v, std::string_view format);

}  // namespace engine
