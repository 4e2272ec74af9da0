/*
 * Converts big integers to a short text of up to three leading digits plus a letter suffix, and
 * back. The suffix counts groups of three digits beyond the first, written by GetUnitSuffix and
 * decoded inside ParseFromUnitString, so the two must change together. Writing cuts the lower
 * digits off, so a round trip returns a truncated value.
 */
#include "toolkit/Util/BigIntegerUtil.h"

#include "engine/core/Log.h"

namespace Korvane::Util {

std::string BigIntegerUtil::GetUnitSuffix(long long groups) {
    std::string suffix;
    long long n = groups;
    while (n >= 1) {
        // The letters count from 1 and there is no zero letter, hence the step down by one before
        // each division. With 26 letters from A, 1 gives A, 26 gives Z and 27 gives AA. Zero or
        // less gives an empty suffix.
        const long long k = n - 1;
        suffix.insert(suffix.begin(), static_cast<char>(ALPHABET_START_CHAR + k % ALPHABET_COUNT));
        n = k / ALPHABET_COUNT;
        if (k <= ALPHABET_COUNT - 1) break;
    }
    return suffix;
}

std::string BigIntegerUtil::ToUnitString(const BigInteger& value) {
    // The sign is written in front of the magnitude's unit text, so it never takes a digit's place.
    const bool negative = value.sign() < 0;
    const std::string digits = (negative ? BigInteger(-value) : value).str();
    const std::string sign = negative ? "-" : "";
    if (digits.size() < 4) return sign + digits;
    const size_t len = digits.size();
    const std::string suffix = GetUnitSuffix(static_cast<long long>((len - 1) / 3));
    // The remainder tells how many digits stand before the point. 12345 has five digits, so one
    // group and two leading digits: 12.3 plus the first suffix. Digits are cut, not rounded, so
    // 999999 shows 999.
    switch ((len - 1) % 3 + 1) {
        case 3: return sign + digits.substr(0, 3) + suffix;
        case 2: return sign + digits.substr(0, 2) + "." + digits.substr(2, 1) + suffix;
        default: return sign + digits.substr(0, 1) + "." + digits.substr(1, 2) + suffix;
    }
}

namespace {
// Every refusal made through here logs the text and yields 0; empty input yields 0 without a
// warning.
BigIntegerUtil::BigInteger Invalid(std::string_view text) {
    engine::Debug::LogWarning("[ParseFromDigitString] Is Not Unit String!\n\nValue: " + std::string(text));
    return 0;
}
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

BigIntegerUtil::BigInteger BigIntegerUtil::ParseFromUnitString(std::string_view text) {
    if (text.empty()) return 0;
    const bool negative = text.front() == '-';
    const size_t start = negative ? 1 : 0;
    std::string digits;
    bool afterPoint = false;
    int fractionDigits = 0;
    size_t suffixAt = std::string_view::npos;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (IsCapital(c)) {
            // A suffix needs something in front of it, so a lone letter is refused, also after a
            // minus sign.
            if (i == start) return Invalid(text);
            suffixAt = i;
            break;
        }
        if (c == '.') {
            if (afterPoint) return Invalid(text);
            afterPoint = true;
        } else if (IsDigit(c)) {
            // At most three digits in total, counted on both sides of the point, as ToUnitString
            // writes them.
            if (digits.size() == 3) return Invalid(text);
            digits += c;
            if (afterPoint) ++fractionDigits;
        } else {
            return Invalid(text);
        }
    }

    // The suffix is capitals only, and short enough that the value stays of a sane size.
    long long groups = 0;
    if (suffixAt != std::string_view::npos) {
        const std::string_view suffix = text.substr(suffixAt);
        // Checked before decoding, since the power of ten below grows with the decoded number.
        if (suffix.size() > MaxSuffixLength) return Invalid(text);
        for (char c : suffix) {
            if (!IsCapital(c)) return Invalid(text);
            // The inverse of GetUnitSuffix: with 26 letters from A, AA gives 1 * 26 + 1 = 27.
            groups = groups * ALPHABET_COUNT + (c - ALPHABET_START_CHAR + 1);
        }
    }

    if (digits.empty() && groups == 0) {
        engine::Debug::LogWarning("[ParseFromDigitString] Failed to Parse!\n\nValue: " + std::string(text));
        return 0;
    }
    BigInteger result = digits.empty() ? BigInteger(0) : BigInteger(digits);
    if (groups > 0) {
        // The point was dropped when the digits were collected, so each fraction digit takes one
        // zero off the first group. For 1.23 with a group count of 2, the digits are 123 and zeros
        // is 1 + 3 = 4, giving 1230000.
        const unsigned zeros = static_cast<unsigned>((fractionDigits < 3 ? 3 - fractionDigits : 0) + 3 * (groups - 1));
        result *= boost::multiprecision::pow(BigInteger(10), zeros);
    }
    return negative ? BigInteger(-result) : result;
}

}  // namespace Korvane::Util
