// Scalar and vector helpers, the unit text of big integers and random enum values.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/Random.h"
#include "engine/resources/Reflect.h"
#include "tests/toolkit/LogCapture.h"
#include "toolkit/Util/BigIntegerUtil.h"
#include "toolkit/Util/EnumUtil.h"
#include "toolkit/Util/MathUtil.h"
#include "toolkit/Util/VectorExtensions.h"

using engine::Vector3;
using Korvane::Util::BigIntegerUtil;
using Korvane::Util::EnumUtil;
using Korvane::Util::MathUtil;
using Korvane::Util::VectorExtensions;
using toolkit_test::LogCapture;
using Big = BigIntegerUtil::BigInteger;

namespace {

// Checks numeric helpers against results worked out by hand, with most of the weight on edges:
// inputs outside the range, zero divisors, negative operands and integer overflow. The big integer
// tests treat formatting and parsing as a pair, first through separate tables and then as a round
// trip, and expect bad text to give zero plus one warning. The enum tests draw from names
// registered during static initialisation, so those registrations have to exist before a draw can
// return anything but the default. Log output is captured where a message is part of the result.
TEST(MathUtilTest, RemapAndInterpolation) {
    // The position within the first range is clamped before it is mapped: 15 in 0..10 counts as 1
    // and gives 200, while 2.5 counts as 0.25 and gives 125.
    EXPECT_FLOAT_EQ(MathUtil::Lerp_Percent_Between_A_and_B(0, 10, 15, 100, 200), 200);
    EXPECT_FLOAT_EQ(MathUtil::Lerp_Percent_Between_A_and_B(0, 10, -5, 100, 200), 100);
    EXPECT_FLOAT_EQ(MathUtil::Lerp_Percent_Between_A_and_B(0, 10, 2.5f, 100, 200), 125);
    // A range of zero width has no ratio to compute, so it acts as a step: a value at the bound
    // gives the end of the output range, and one below it gives the start.
    EXPECT_FLOAT_EQ(MathUtil::Lerp_Percent_Between_A_and_B(3, 3, 3, 100, 200), 200);
    EXPECT_FLOAT_EQ(MathUtil::Lerp_Percent_Between_A_and_B(3, 3, 2.9f, 100, 200), 100);
    // A descending range works too: (2.5 - 10) / (0 - 10) is 0.75.
    EXPECT_FLOAT_EQ(MathUtil::Lerp_Percent_Between_A_and_B(10, 0, 2.5f, 0, 1), 0.75f);

    // Integer overloads drop the fraction toward zero, so 5.5 becomes 5 and -5.5 becomes -5
    // whichever end comes first.
    EXPECT_EQ(MathUtil::Lerp(3, 8, 0.5f), 5);
    EXPECT_EQ(MathUtil::Lerp(8, 3, 0.5f), 5);  // 5.5 truncated toward zero
    EXPECT_EQ(MathUtil::Lerp(-3, -8, 0.5), -5);
    EXPECT_EQ(MathUtil::Lerp(0, 10, 2.0f), 10);
    EXPECT_EQ(MathUtil::Lerp(INT_MIN, INT_MAX, 1.0f), INT_MAX);  // saturates instead of overflowing
    EXPECT_EQ(MathUtil::Lerp(int64_t{0}, int64_t{10}, 0.75), 7);
    EXPECT_DOUBLE_EQ(MathUtil::Lerp(1.0, 3.0, -1.0), 1.0);
    // The middle argument is the control point: 0.25 * 0 + 0.5 * 1 + 0.25 * 0 is 0.5.
    EXPECT_FLOAT_EQ(MathUtil::Calc_Bezier(0, 1, 0, 0.5f), 0.5f);
}

TEST(MathUtilTest, WrappingAndDivision) {
    EXPECT_DOUBLE_EQ(MathUtil::Repeat(-1.0, 4.0), 3.0);
    EXPECT_DOUBLE_EQ(MathUtil::Repeat(9.0, 4.0), 1.0);
    // PingPong runs up to the length and back down: 5 is one past 4, so it reads 3. The integer
    // Repeat does the same when its last argument is true.
    EXPECT_DOUBLE_EQ(MathUtil::PingPong(5.0, 4.0), 3.0);
    EXPECT_DOUBLE_EQ(MathUtil::PingPong(3.0, 4.0), 3.0);
    EXPECT_EQ(MathUtil::Repeat(-1, 4, false), 3);
    EXPECT_EQ(MathUtil::Repeat(5, 4, true), 3);
    EXPECT_EQ(MathUtil::Repeat(5, 0, false), 0);  // no length: 0, not undefined

    int r = 99;
    EXPECT_EQ(MathUtil::DivRem(7, -1, r), -7);
    EXPECT_EQ(r, 0);
    // Integer division truncates toward zero, so -7 / 2 is -3 with remainder -1, and the remainder
    // takes the sign of the dividend.
    EXPECT_EQ(MathUtil::DivRem(-7, 2, r), -3);
    EXPECT_EQ(r, -1);
    // A zero divisor gives quotient 0 and hands the whole dividend back as the remainder, which
    // keeps quotient * divisor + remainder equal to the dividend.
    EXPECT_EQ(MathUtil::DivRem(7, 0, r), 0);
    EXPECT_EQ(r, 7);
    // The true quotient is one above INT_MAX, and the plain division is undefined in C++, so this
    // pair needs handling of its own.
    EXPECT_EQ(MathUtil::DivRem(INT_MIN, -1, r), INT_MIN);  // wraps
    EXPECT_EQ(r, 0);
    uint32_t ur = 0;
    EXPECT_EQ(MathUtil::DivRem(7u, 2u, ur), 3u);
    EXPECT_EQ(ur, 1u);
    double dr = 0;
    // The double overload floors, unlike the integer one: -7.5 / 2 is -3.75, which becomes -4, and
    // -7.5 + 8 leaves 0.5.
    EXPECT_DOUBLE_EQ(MathUtil::DivRem(-7.5, 2.0, dr), -4.0);
    EXPECT_DOUBLE_EQ(dr, 0.5);
    float fr = 0;
    EXPECT_FLOAT_EQ(MathUtil::DivRem(7.5f, 2.0f, fr), 3.0f);
    EXPECT_FLOAT_EQ(fr, 1.5f);
}

TEST(MathUtilTest, PowIntWraps) {
    EXPECT_EQ(MathUtil::PowInt(2, 10), 1024);
    EXPECT_EQ(MathUtil::PowInt(5, 0), 1);
    // A negative exponent gives 1, the same as exponent 0, and not a fraction.
    EXPECT_EQ(MathUtil::PowInt(5, -3), 1);
    EXPECT_EQ(MathUtil::PowInt(-3, 3), -27);
    // Overflow keeps the low 32 bits: 2^31 sets only the sign bit, and 2^32 leaves nothing.
    EXPECT_EQ(MathUtil::PowInt(2, 31), INT_MIN);
    EXPECT_EQ(MathUtil::PowInt(2, 32), 0);
    EXPECT_EQ(MathUtil::PowInt(10, 10), 1410065408);  // 10^10 mod 2^32
    EXPECT_EQ(MathUtil::PowInt(3, 2000000000), MathUtil::PowInt(3, 2000000000));
    EXPECT_EQ(MathUtil::PowInt(-1, INT_MAX), -1);
}

TEST(MathUtilTest, ClampAndOdd) {
    // In C++ -3 % 2 is -1, so a parity test that compares the remainder with 1 would miss negative
    // odd numbers.
    EXPECT_TRUE(MathUtil::IsOdd(-3));
    EXPECT_FALSE(MathUtil::IsOdd(uint64_t{4}));
    EXPECT_EQ(MathUtil::Clamp(5, 0, 3), 3);
    EXPECT_EQ(MathUtil::Clamp(int64_t{-5}, int64_t{0}, int64_t{3}), 0);
    EXPECT_DOUBLE_EQ(MathUtil::Clamp01(1.5), 1.0);
}

TEST(VectorExtensionsTest, BezierLerpAndIntegerDivision) {
    const Vector3 a(0, 0, 0), m(1, 2, 0), b(2, 0, 0);
    EXPECT_EQ(VectorExtensions::CalcBezier(a, m, b, 0.5f), Vector3(1, 1, 0));
    EXPECT_EQ(VectorExtensions::CalcBezier(a, m, b, 0), a);
    // At t = 2 the weights are 1, -4 and 4, so the point is -4 * (1, 2) + 4 * (2, 0) = (4, -8).
    // Lerp below does clamp, and stops at b for 1.5.
    EXPECT_EQ(VectorExtensions::CalcBezier(a, m, b, 2), Vector3(4, -8, 0));  // not clamped
    EXPECT_EQ(VectorExtensions::CalcBezier(a, m, m, b, 1), b);
    // The cubic weights at 0.5 are 1/8, 3/8, 3/8 and 1/8: x is 3 * 3/8 + 2 * 1/8 = 1.375, and y is
    // 3 * 3/8 twice, 2.25.
    EXPECT_EQ(VectorExtensions::CalcBezier(a, Vector3(0, 3, 0), Vector3(3, 3, 0), b, 0.5f), Vector3(1.375f, 2.25f, 0));
    EXPECT_EQ(VectorExtensions::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(VectorExtensions::Lerp(a, b, 0.25f), Vector3(0.5f, 0, 0));

    engine::Vector2Int rem;
    // Each component follows the integer rules by itself: x gives 3 remainder 1, while y with
    // divisor 0 gives 0 and keeps -7.
    EXPECT_EQ(VectorExtensions::DivRem({7, -7}, {2, 0}, rem), engine::Vector2Int(3, 0));
    EXPECT_EQ(rem, engine::Vector2Int(1, -7));
    // Remainder truncates, so -7.5 over 2 leaves -1.5 where the double DivRem leaves 0.5.
    EXPECT_EQ(VectorExtensions::Remainder(engine::Vector2(-7.5f, 7.5f), engine::Vector2(2, 2)),
              engine::Vector2(-1.5f, 1.5f));
    EXPECT_FLOAT_EQ(VectorExtensions::SqrDistance(Vector3(1, 2, 3), Vector3(2, 4, 6)), 14.0f);
    EXPECT_EQ(VectorExtensions::Clamp01(Vector3(-1, 0.5f, 2)), Vector3(0, 0.5f, 1));
}

// ---------------------------------------------------------------- unit text

TEST(UnitTextTest, SuffixTable) {
    // Suffixes count in base 26 without a zero digit, so lengths roll over at 26, then 26 + 676 =
    // 702, then 702 + 17576 = 18278. The rows sit on both sides of those steps.
    const std::pair<long long, const char*> cases[] = {{0, ""},    {1, "A"},    {26, "Z"},    {27, "AA"},
                                                       {28, "AB"}, {52, "AZ"},  {53, "BA"},   {702, "ZZ"},
                                                       {703, "AAA"}, {18278, "ZZZ"}, {18279, "AAAA"}};
    for (auto [n, s] : cases) EXPECT_EQ(BigIntegerUtil::GetUnitSuffix(n), s) << n;
}

TEST(UnitTextTest, ToUnitStringTable) {
    // Each suffix step stands for three decimal digits, and at most three digits are shown. The
    // rest is cut, not rounded, so 999999 gives "999A" and never "1000A". Z is step 26, which
    // makes 10^78 "1.00Z" and 10^81 "1.00AA".
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},
        {"999", "999"},
        {"1000", "1.00A"},
        {"1234", "1.23A"},
        {"12345", "12.3A"},
        {"123456", "123A"},
        {"999999", "999A"},
        {"1000000", "1.00B"},
        {"1234567", "1.23B"},
        {"-5", "-5"},
        {"-123", "-123"},
        {"-1234", "-1.23A"},
        {"-999999", "-999A"},
        {"-1000000", "-1.00B"},
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000", "1.00Z"},
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000", "1.00AA"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(BigIntegerUtil::ToUnitString(Big(value)), text) << value;
}

TEST(UnitTextTest, ParseTable) {
    // Decimals use up part of the zeros a suffix brings: "1.23A" is 123 with two decimals and
    // three zeros to add, so 1230.
    const std::pair<const char*, const char*> cases[] = {
        {"", "0"},          {"0", "0"},           {"999", "999"},       {"1.23A", "1230"},
        {"12.3A", "12300"}, {"123B", "123000000"}, {"1A", "1000"},      {"1.00B", "1000000"},
        {"-1.23A", "-1230"}, {".5A", "500"},       {"1.2", "12"},
        {"1AA", "1000000000000000000000000000000000000000000000000000000000000000000000000000000000"},
    };
    for (auto [text, value] : cases) {
        LogCapture log;
        EXPECT_EQ(BigIntegerUtil::ParseFromUnitString(text), Big(value)) << text;
        EXPECT_TRUE(log.lines.empty()) << text;
    }
}

TEST(UnitTextTest, RoundTripKeepsThreeDigits) {
    for (const char* v : {"1234", "98765", "123456789", "-45678", "31415926535897932384626"}) {
        const Big value(v);
        const std::string text = BigIntegerUtil::ToUnitString(value);
        // The texts are compared, not the numbers, because formatting loses digits: 1234 becomes
        // "1.23A", which parses to 1230 and formats as "1.23A" again.
        EXPECT_EQ(BigIntegerUtil::ToUnitString(BigIntegerUtil::ParseFromUnitString(text)), text) << v;
    }
}

TEST(UnitTextTest, InvalidTextWarnsAndGivesZero) {
    // Among the refused shapes are a suffix with no number, five digits in a row, lower case, a
    // second dot, a space, a double sign and a suffix of four letters.
    const char* invalid[] = {"A",     "12345",  "1a",   "1.2.3A", "1A2", "1 A", "-A",
                             "--1",   "1AAAA",  "1" "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"};
    for (const char* text : invalid) {
        LogCapture log;
        EXPECT_EQ(BigIntegerUtil::ParseFromUnitString(text), 0) << text;
        ASSERT_EQ(log.lines.size(), 1u) << text;
        EXPECT_EQ(log.lines[0].text, std::string("[ParseFromDigitString] Is Not Unit String!\n\nValue: ") + text);
        EXPECT_EQ(log.lines[0].type, engine::LogType::Warning);
    }
    LogCapture log;
    // A lone dot passes the shape check but holds no digits to convert, so it ends in a different
    // message from the texts above.
    EXPECT_EQ(BigIntegerUtil::ParseFromUnitString("."), 0);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"[ParseFromDigitString] Failed to Parse!\n\nValue: ."});
}

// ---------------------------------------------------------------- random enum values

enum class Fruit { Apple, Pear, Plum };
// The only value is 4 on purpose of contrast with 0: Lone{} is 0, so a default result cannot be
// mistaken for a drawn one.
enum class Lone { Only = 4 };
enum class Empty {};
// Storing the result in a constant makes the registration run during static initialisation. Empty
// gets none, so drawing from it finds no values.
const bool kFruitNames = engine::RegisterEnumNames<Fruit>({{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}, {"Plum", Fruit::Plum}});
const bool kLoneNames = engine::RegisterEnumNames<Lone>({{"Only", Lone::Only}});

TEST(EnumUtilTest, RandomValues) {
    ASSERT_TRUE(kFruitNames && kLoneNames);
    // A fixed seed makes the draws repeatable, so the coverage check on 200 draws does not pass or
    // fail by chance.
    engine::Random::InitState(5);
    bool seen[3] = {};
    // The cast indexes seen directly, which relies on the Fruit values running from 0 to 2; a new
    // enumerator needs a larger array.
    for (int i = 0; i < 200; ++i) seen[static_cast<int>(EnumUtil::GetRandomValue<Fruit>())] = true;
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    for (int i = 0; i < 50; ++i) {
        EXPECT_NE(EnumUtil::GetRandomValueWithIgnoreValue(Fruit::Pear), Fruit::Pear);
        EXPECT_EQ(EnumUtil::GetRandomValueWithIgnoreValues<Fruit>({Fruit::Apple, Fruit::Plum}), Fruit::Pear);
    }
    EXPECT_EQ(EnumUtil::GetRandomValue<Lone>(), Lone::Only);
    EXPECT_EQ(EnumUtil::GetRandomValueWithIgnoreValues<Lone>({}), Lone::Only);
}

TEST(EnumUtilTest, NothingLeftToDrawLogsAndGivesDefault) {
    LogCapture log;
    // Ignoring the sole value leaves no candidates and takes the same path as an enum without
    // names: an error line and the zero value.
    EXPECT_EQ(EnumUtil::GetRandomValueWithIgnoreValue(Lone::Only), Lone{});
    EXPECT_EQ(EnumUtil::GetRandomValue<Empty>(), Empty{});
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[EnumUtil.GetRandomValue] 해당 enum 은 값이 하나도 없습니다. enum: Lone",
                                                     "[EnumUtil.GetRandomValue] 해당 enum 은 값이 하나도 없습니다. enum: Empty"}));
    EXPECT_EQ(log.lines[0].type, engine::LogType::Error);
}

}  // namespace
