// Number readers, lists, the stored date text, the record mapper and the shuffle.
#include <gtest/gtest.h>

#include <clocale>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/resources/Reflect.h"
#include "tests/toolkit/LogCapture.h"
#include "toolkit/Util/CollectionExtensions.h"
#include "toolkit/Util/StringExtensions.h"

using engine::DateTime;
using Korvane::Util::CollectionExtensions;
using Korvane::Util::StringExtensions;
using toolkit_test::LogCapture;

namespace {

// Feeds literal texts, JSON rows and small lists to the toolkit helpers and compares the results
// with hand-worked values. The number, list and date checks pin down which spellings parse and
// what comes back when one does not. The mapper checks parse a row, decode it into a record whose
// defaults differ from zero, then compare field by field. The shuffle checks work from seeds and
// also watch the state of the engine's shared random generator.
TEST(NumberTextTest, IntValueTable) {
    // The fallback of -1 marks a refusal. Outer spaces and a plus sign are accepted, but "1.5" is
    // refused rather than cut to 1, and 2147483648, one past the int maximum, gives the fallback
    // instead of wrapping.
    const struct {
        const char* text;
        int fallback;
        int expected;
    } cases[] = {
        {"12", -1, 12},         {" 7 ", -1, 7},       {"-3", -1, -3},      {"+4", -1, 4},
        {"1.5", -1, -1},        {"", -1, -1},         {"x", -1, -1},       {"2147483647", -1, 2147483647},
        {"2147483648", -1, -1}, {"1,000", -1, -1},    {"0x10", -1, -1},    {"12", 0, 12},
    };
    for (const auto& c : cases) EXPECT_EQ(CollectionExtensions::IntValue(c.text, c.fallback), c.expected) << c.text;
}

TEST(NumberTextTest, OtherReaders) {
    EXPECT_FLOAT_EQ(CollectionExtensions::FloatValue("2.5"), 2.5f);
    EXPECT_FLOAT_EQ(CollectionExtensions::FloatValue("1e3"), 1000.0f);
    EXPECT_FLOAT_EQ(CollectionExtensions::FloatValue("abc", 9.0f), 9.0f);
    EXPECT_DOUBLE_EQ(CollectionExtensions::DoubleValue(" -0.125 "), -0.125);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a reader that went through
    // double would return a neighbouring number.
    EXPECT_EQ(CollectionExtensions::LongValue("9007199254740993"), 9007199254740993LL);
    EXPECT_EQ(CollectionExtensions::LongValue("9223372036854775808", 5), 5);
    EXPECT_TRUE(CollectionExtensions::BoolValue("TRUE"));
    // "yes" is not read as a bool, so the result is the fallback passed in.
    EXPECT_TRUE(CollectionExtensions::BoolValue("yes", true));
    // One past the byte range gives the fallback 1; a plain cast would wrap 256 to 0. In the same
    // way "-1" as unsigned gives 3 below, not 4294967295.
    EXPECT_EQ(CollectionExtensions::ByteValue("256", 1), 1);
    EXPECT_EQ(CollectionExtensions::SbyteValue("-128"), -128);
    EXPECT_EQ(CollectionExtensions::UintValue("-1", 3), 3u);
}

TEST(NumberTextTest, FloatsReadTheSameUnderACommaLocale) {
    // Systems spell the same locale with either suffix, so both are tried until one can be set.
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    const char* set = nullptr;
    for (const char* name : locales)
        if ((set = std::setlocale(LC_ALL, name)) != nullptr) break;
    ASSERT_NE(set, nullptr) << "no comma-decimal locale installed: scripts/setup.sh generates de_DE.UTF-8";
    const float f = CollectionExtensions::FloatValue("1.5");
    const double d = CollectionExtensions::DoubleValue("1,5", -1);  // a group separator, not a decimal point
    // The locale belongs to the whole process, so both values are read into locals first and "C"
    // is put back before anything is compared. The assertion above can leave early without this
    // step, because a failed setlocale changes nothing.
    std::setlocale(LC_ALL, "C");
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_DOUBLE_EQ(d, 15.0);
}

TEST(NumberTextTest, NullOrEmpty) {
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(""));
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty("null"));
    // The cast selects the overload that takes a pointer to a string. The word "null" counts as
    // empty only in lower case, as the next checks show.
    EXPECT_TRUE(CollectionExtensions::IsNullOrEmpty(static_cast<const std::string*>(nullptr)));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty("NULL"));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty("Null"));
    EXPECT_FALSE(CollectionExtensions::IsNullOrEmpty(" "));
}

TEST(NumberTextTest, ToIntListTable) {
    // Empty pieces and "null" are dropped, while a piece that is no number stays in the list as 0:
    // "1,,x,null,4" gives 1, 0, 4. Upper-case "NULL" is not dropped and so becomes 0. With the
    // wrong separator, "1,2" is one unreadable piece and gives a single 0.
    const struct {
        const char* text;
        char separator;
        std::vector<int> expected;
    } cases[] = {
        {"1,,x,null,4", ',', {1, 0, 4}},
        {"", ',', {}},
        {"null", ',', {}},
        {"5", ',', {5}},
        {",,", ',', {}},
        {"1|2| 3 ", '|', {1, 2, 3}},
        {"1,2", '|', {0}},
        {"-1,NULL", ',', {-1, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(CollectionExtensions::ToIntList(c.text, c.separator), c.expected) << c.text;
    EXPECT_EQ(CollectionExtensions::ToStringList("a,,null,b"), (std::vector<std::string>{"a", "b"}));
}

TEST(StoredDateTest, RoundTripAndRejects) {
    const DateTime t(2026, 3, 5, 7, 4, 9);
    EXPECT_EQ(StringExtensions::DateTimeToString(t), "2026/03/05 07:04:09");
    EXPECT_EQ(StringExtensions::DateTimeToString(DateTime(2026, 12, 18, 2, 53, 41)), "2026/12/18 02:53:41");
    EXPECT_EQ(StringExtensions::ToDateTime("2026/03/05 07:04:09"), t);

    // The stored form is strict: slashes, two-digit fields, no outer spaces and a day that exists.
    // A refusal is reported as MinValue, not by an exception.
    const char* rejected[] = {"2026-03-05 07:04:09", "", " 2026/03/05 07:04:09", "2026/03/05 07:04:09 ",
                              "2026/3/5 07:04:09", "2026/03/05 7:04:09", "2026/02/30 00:00:00", "garbage"};
    for (const char* text : rejected) EXPECT_EQ(StringExtensions::ToDateTime(text), DateTime::MinValue()) << text;
    // With a format of its own the reader accepts other layouts, and a time that the format leaves
    // out becomes midnight.
    EXPECT_EQ(StringExtensions::ToDateTime("05.03.2026", "dd.MM.yyyy"), DateTime(2026, 3, 5));
}

// ---------------------------------------------------------------- record mapper

enum class ESkinGrade { Normal = 0, Rare = 1, Epic = 2, Legend = 3 };
// Registration runs while the program's globals are set up, so the names are known before a test
// decodes a grade. The stored result lets the mapper test assert that it took place.
const bool kGradeNames = engine::RegisterEnumNames<ESkinGrade>(
    {{"Normal", ESkinGrade::Normal}, {"Rare", ESkinGrade::Rare}, {"Epic", ESkinGrade::Epic},
     {"Legend", ESkinGrade::Legend}});

struct BaseRecord {
    int Id = -1;
    void Reflect(engine::FieldVisitor& v) { v.Field("Id", Id); }
};

// The defaults are chosen to differ from zero, empty and Normal. A field that the mapper resets
// can then be told from one it never touched, such as Ratio and Steps.
struct SkinRecord : BaseRecord {
    bool Enabled = true;
    long long Price = -1;
    float Speed = -1;
    double Ratio = 0.5;  // doubles are not mapped
    std::string Name = "unset";
    ESkinGrade Grade = ESkinGrade::Legend;
    std::vector<int> Steps{7};  // lists are not mapped
    void Reflect(engine::FieldVisitor& v) {
        // The base fields must be visited explicitly; without this call Id would keep its -1.
        BaseRecord::Reflect(v);
        v.Field("Enabled", Enabled);
        v.Field("Price", Price);
        v.Field("Speed", Speed);
        v.Field("Ratio", Ratio);
        v.Field("Name", Name);
        v.Field("Grade", Grade);
        v.Field("Steps", Steps);
    }
};

TEST(RecordMapperTest, FieldsByKind) {
    ASSERT_TRUE(kGradeNames);
    // A missing or unreadable value resets the field: the empty row turns Id from -1 to 0 and
    // Enabled from true to false. For Enabled, "yes" and even "0" give true, while "False" gives
    // false. Grade accepts an exact name or a number, so "rare" falls back to Normal and "7" is
    // kept although no name has that value. Keys are case-sensitive too: "id":5 does not disturb
    // the Id of 3.
    const struct {
        const char* row;
        int id;
        bool enabled;
        long long price;
        float speed;
        std::string name;
        ESkinGrade grade;
    } cases[] = {
        {R"({})", 0, false, 0, 0, "", ESkinGrade::Normal},
        {R"({"Id":"12","Enabled":"TRUE","Price":"9000000000","Speed":"1.25","Name":"Mint","Grade":"Rare"})", 12, true,
         9000000000LL, 1.25f, "Mint", ESkinGrade::Rare},
        {R"({"Id":12,"Enabled":true,"Price":42,"Speed":2.5,"Name":"a b","Grade":2})", 12, true, 42, 2.5f, "a b",
         ESkinGrade::Epic},
        {R"({"Id":"1.5","Enabled":"False","Price":"x","Speed":"fast","Grade":"rare"})", 0, false, 0, 0, "",
         ESkinGrade::Normal},
        {R"({"Id":" 3 ","Enabled":"yes","Grade":"Mythic"})", 3, true, 0, 0, "", ESkinGrade::Normal},
        {R"({"Enabled":"0","Grade":"7","Name":null})", 0, true, 0, 0, "", static_cast<ESkinGrade>(7)},
        {R"({"Id":3.0,"id":5,"Grade":"2"})", 3, false, 0, 0, "", ESkinGrade::Epic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const auto row = nlohmann::ordered_json::parse(c.row);
        SkinRecord r;
        ASSERT_TRUE(StringExtensions::DecodeTo(&row, r));
        EXPECT_EQ(r.Id, c.id);
        EXPECT_EQ(r.Enabled, c.enabled);
        EXPECT_EQ(r.Price, c.price);
        EXPECT_FLOAT_EQ(r.Speed, c.speed);
        EXPECT_EQ(r.Name, c.name);
        EXPECT_EQ(r.Grade, c.grade);
        EXPECT_DOUBLE_EQ(r.Ratio, 0.5);
        EXPECT_EQ(r.Steps, std::vector<int>{7});
    }
}

TEST(RecordMapperTest, AbsentRowIsRefused) {
    LogCapture log;
    SkinRecord r;
    // The null needs a typed pointer to choose the JSON type. A refused row leaves the record as
    // it was, unlike an empty row, which resets its mapped fields.
    EXPECT_FALSE(StringExtensions::DecodeTo(static_cast<const nlohmann::ordered_json*>(nullptr), r));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Not JsonClass!!!"});
    EXPECT_EQ(r.Name, "unset");
    // The nested braces build an object with one key, not an array. The mapper takes this
    // unordered JSON type as well as the ordered one used above.
    const nlohmann::json plain = {{"Name", "p"}};
    EXPECT_TRUE(StringExtensions::DecodeTo(&plain, r));
    EXPECT_EQ(r.Name, "p");
}

// ---------------------------------------------------------------- shuffle

std::vector<int> Iota(int n) {
    // The count must not be negative, since the cast would turn it into a huge size.
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST(ShuffleTest, SeededHalvesSwapAndTheGeneratorIsLeftAlone) {
    engine::Random::InitState(77);
    // A copy of the generator state, compared again after the shuffles, shows that neither the
    // seeded nor the unseeded form draws from or reseeds the shared generator.
    const engine::RandomState before = engine::Random::State();
    bool anyMoved = false;
    for (int seed : {1, 2, 99, -5}) {
        auto a = Iota(5), b = Iota(5);
        CollectionExtensions::Shuffle(a, seed);
        CollectionExtensions::Shuffle(b, seed);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a[4], 4);  // odd count: the last item stays
        // Sorting back to 0..4 proves that items were only reordered, with none lost or doubled.
        auto sorted = a;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, Iota(5));
        // A single seed may happen to leave the order unchanged, so movement is required only once
        // over all four seeds.
        anyMoved = anyMoved || a != Iota(5);
    }
    EXPECT_TRUE(anyMoved);
    // Without a seed the order cannot be predicted, so only the generator state is checked
    // afterwards.
    auto unseeded = Iota(6);
    CollectionExtensions::Shuffle(unseeded);
    EXPECT_EQ(engine::Random::State(), before);

    auto fy = Iota(4);
    CollectionExtensions::FisherYatesShuffle(fy, 8);
    EXPECT_NE(fy[3], 3);  // the last item always moves
    EXPECT_EQ(engine::Random::State(), before);

    std::vector<int> one{9};
    CollectionExtensions::Shuffle(one, 3);
    EXPECT_EQ(one, std::vector<int>{9});
    std::vector<std::string> names{"a", "b", "c", "d"};
    CollectionExtensions::Shuffle(names, 4);
    EXPECT_EQ(names.size(), 4u);
}

}  // namespace
