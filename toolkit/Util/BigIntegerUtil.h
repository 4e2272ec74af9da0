#pragma once
// Short unit text for big integers: groups of three digits get a letter suffix
// (A = thousands, B = millions, ..., Z, AA, AB, ...), keeping three significant digits:
// 1234 -> "1.23A", 12345 -> "12.3A", 123456 -> "123A", -1234 -> "-1.23A".
#include <string>
#include <string_view>

#include <boost/multiprecision/cpp_int.hpp>

namespace Korvane::Util {

class BigIntegerUtil {
public:
    using BigInteger = boost::multiprecision::cpp_int;

    static constexpr char ALPHABET_START_CHAR = 'A';
    static constexpr int ALPHABET_COUNT = 26;
    // The longest suffix the parser takes ("ZZZ", 18278 groups of three digits).
    static constexpr size_t MaxSuffixLength = 3;

    // The suffix of `groups` groups of three digits (bijective base 26); empty for 0.
    static std::string GetUnitSuffix(long long groups);

    static std::string ToUnitString(const BigInteger& value);
    // The inverse (digits beyond the third are lost): "1.23A" -> 1230, "123B" -> 123000000.
    // Text that is not unit text logs a warning and gives 0.
    static BigInteger ParseFromUnitString(std::string_view text);
};

}  // namespace Korvane::Util
