#pragma once
// The animated counter for arbitrary-precision amounts: CurrencyHUDBase with big integers. Icon
// counts and the counted part use a fixed factor of 10000 and whole-number division; the shown
// value is not rounded. It keeps a registry of its own.
#include <algorithm>
#include <cmath>
#include <string>

#include "toolkit/UI/CurrencyHUDCore.h"
#include "toolkit/Util/BigIntegerUtil.h"

namespace Korvane::UI {

struct BigIntCurrencyTraits {
    using Value = Korvane::Util::BigIntegerUtil::BigInteger;
    using Part = Value;
    static int IconCount(const Value& gain, float perValue) {
        const Value n = gain * static_cast<long long>(std::trunc(static_cast<double>(perValue) * 10000)) / 10000;
        if (n > 1000000) return 1000000;  // clamped to the counter's bounds afterwards
        if (n < -1000000) return -1000000;
        return n.convert_to<int>();
    }
    static Value Counted(const Value& gain, float progress) {
        const long long factor = std::min(10000LL, static_cast<long long>(std::trunc(static_cast<double>(progress) * 10000)));
        return gain * factor / 10000;
    }
    template <class Obtains>
    static Value Shown(const Value& value, const Obtains& obtains) {
        Value sum = value;
        for (const auto& o : obtains) sum += o.Current;
        return sum < 0 ? Value(0) : sum;
    }
    static std::string ToText(const Value& value) { return value.str(); }
};

class CurrencyHUDBase_BigInt : public detail::CurrencyHUD<BigIntCurrencyTraits> {};

}  // namespace Korvane::UI
