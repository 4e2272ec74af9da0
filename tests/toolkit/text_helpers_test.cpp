// Text helpers (digest, record dumps, encodings, per-character replacement, joins) and the
// smaller list helpers (narrow-number lists, arrays in maps, the no-seed shuffles).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "appcore/Core/ExtensionMethod.h"
#include "engine/core/Random.h"
#include "engine/resources/Reflect.h"
#include "toolkit/Util/CollectionExtensions.h"
#include "toolkit/Util/StringExtensions.h"

using Korvane::Util::CollectionExtensions;
using Korvane::Util::StringExtensions;

namespace {

TEST(Md5SumTest, KnownDigests) {
    // MD5 works on 64-byte blocks and appends one marker byte and an 8-byte length, so up to 55
    // bytes fit in one block. The cases sit on both sides of that limit: 62 + 9 is 71 bytes.
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        // 62 bytes: the length no longer fits the last block, so the padding takes a second one.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        // 80 bytes: one whole block and then the tail.
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringExtensions::Md5Sum(c.text), c.digest) << c.text;
    // The UTF-8 bytes are hashed: the same as hashing the three bytes of U+00E9 + "t".
    EXPECT_EQ(StringExtensions::Md5Sum("\xC3\xA9t"), StringExtensions::Md5Sum(std::string("\xC3\xA9") + "t"));
    EXPECT_NE(StringExtensions::Md5Sum("\xC3\xA9t"), StringExtensions::Md5Sum("et"));
}

// ---------------------------------------------------------------- record dumps

enum class EGrade { Normal = 0, Rare = 1 };
const bool kGradeNames = engine::RegisterEnumNames<EGrade>({{"Normal", EGrade::Normal}, {"Rare", EGrade::Rare}});

struct Inner {
    int A = 1;
    void Reflect(engine::FieldVisitor& v) { v.Field("A", A); }
};

// One field of each kind, since the two dumps differ in what they keep. Big is above the 32-bit
// limit of 2147483647, and Null holds the word null as ordinary text.
struct DumpRecord {
    bool On = true;
    int Id = 7;
    long long Big = 9000000000LL;
    float Speed = 1.2f;
    double Ratio = 0.25;
    std::string Name = "Mint";
    std::string Empty;
    std::string Null = "null";
    EGrade Grade = EGrade::Rare;
    engine::Vector2 At{1, 2.5f};
    std::vector<int> Steps{3, 4};
    Inner In;
    void Reflect(engine::FieldVisitor& v) {
        v.Field("On", On);
        v.Field("Id", Id);
        v.Field("Big", Big);
        v.Field("Speed", Speed);
        v.Field("Ratio", Ratio);
        v.Field("Name", Name);
        v.Field("Empty", Empty);
        v.Field("Null", Null);
        v.Field("Grade", Grade);
        v.Field("At", At);
        v.Field("Steps", Steps);
        v.Field("In", In);
    }
};

struct Labelled {
    int N = 2;
    // Obj2String takes this text as its heading in place of the type's name, then still lists the
    // fields.
    std::string ToString() const { return "Labelled #" + std::to_string(N); }
    void Reflect(engine::FieldVisitor& v) { v.Field("N", N); }
};

TEST(RecordDumpTest, JsonClassKeepsPlainNumbersFlagsAndFilledTexts) {
    const DumpRecord r;
    // Dropped are the 64-bit number, the empty text, the text null, the enum, the vector, the list
    // and the nested record. Speed has to come out as 1.2, not as the longer digits of the float
    // widened to double.
    EXPECT_EQ(StringExtensions::EncodeToJsonClass(r).dump(), R"({"On":true,"Id":7,"Speed":1.2,"Ratio":0.25,"Name":"Mint"})");
    DumpRecord blank;
    blank.Name = "";
    EXPECT_EQ(StringExtensions::EncodeToJsonClass(blank).dump(), R"({"On":true,"Id":7,"Speed":1.2,"Ratio":0.25})");
}

TEST(RecordDumpTest, Obj2StringListsEveryField) {
    ASSERT_TRUE(kGradeNames);
    const DumpRecord r;
    const std::string text = StringExtensions::Obj2String(r);
    const std::string fields =
        "On:True\nId:7\nBig:9000000000\nSpeed:1.2\nRatio:0.25\nName:Mint\nEmpty:\nNull:null\nGrade:Rare\n"
        "At:(1, 2.5)\nSteps:[3, 4]\nIn:{A:1}\n";
    // Guards the subtraction below: on a shorter text the unsigned result would wrap round and
    // substr would throw. Only the tail is compared in full; the heading line just has to contain
    // the type's name.
    ASSERT_GE(text.size(), fields.size());
    EXPECT_EQ(text.substr(text.size() - fields.size()), fields);
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_NE(first.find("DumpRecord"), std::string::npos) << first;  // the type's name

    EXPECT_EQ(StringExtensions::Obj2String(Labelled{}), "Labelled #2\nN:2\n");
}

// ---------------------------------------------------------------- encodings

TEST(TextEncodingTest, Base64IsTheSaveFilesEncoding) {
    const char* texts[] = {"", "A", "UserData", "한글 \xF0\x9F\x98\x80"};
    for (const char* t : texts) {
        const std::string encoded = StringExtensions::EncodeToBase64(t);
        EXPECT_EQ(encoded, Korvane::Core::ExtensionMethod::EncodeToBase64(t)) << t;
        EXPECT_EQ(StringExtensions::DecodeFromBase64(encoded), std::optional<std::string>(t)) << t;
    }
    // Shows that the text is encoded as UTF-16, low byte first: A becomes the bytes 41 00, which
    // give QQA=. Plain UTF-8 would give QQ==.
    EXPECT_EQ(StringExtensions::EncodeToBase64("A"), "QQA=");
    std::string why;
    // Without the padding the length is not a multiple of four. The result is empty and the reason
    // goes to the optional second argument.
    EXPECT_FALSE(StringExtensions::DecodeFromBase64("QQA", &why).has_value());
    EXPECT_FALSE(why.empty());
}

TEST(TextEncodingTest, UnicodeRepairsOnlyBrokenSequences) {
    EXPECT_EQ(StringExtensions::Unicode("h\xC3\xA9llo \xF0\x9F\x98\x80"), "h\xC3\xA9llo \xF0\x9F\x98\x80");
    // EF BF BD is U+FFFD, the replacement character. The literal is split because b is a hex digit
    // and would otherwise be read as part of the escape.
    EXPECT_EQ(StringExtensions::Unicode("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    // Two bytes of an unfinished three-byte sequence yield one replacement character, not two.
    EXPECT_EQ(StringExtensions::Unicode("\xE2\x82"), "\xEF\xBF\xBD");  // cut short at the end
}

TEST(ReplaceCharTest, VisitsFromTheEndAndDropsOnNone) {
    std::u32string seen;
    // The input has six bytes but four characters, and the callback gets whole characters. It
    // walks from the last to the first, yet the output keeps the text's order: the minus and
    // U+D55C are dropped, a becomes a two-byte character, b stays.
    const std::string out = StringExtensions::ReplaceChar("a\xED\x95\x9C" "b-", [&seen](char32_t c) -> std::optional<char32_t> {
        seen += c;
        if (c == U'\uD55C' || c == U'-') return std::nullopt;
        if (c == U'a') return U'\u00E9';
        return c;
    });
    EXPECT_EQ(out, "\xC3\xA9" "b");
    EXPECT_EQ(seen, U"-b\uD55Ca");
    EXPECT_EQ(StringExtensions::ReplaceChar("keep", nullptr), "keep");
    EXPECT_EQ(StringExtensions::ReplaceChar("", [](char32_t c) { return std::optional<char32_t>(c); }), "");
}

TEST(JoinTest, ListAndArray) {
    EXPECT_EQ(StringExtensions::Join(std::vector<std::string>{"a", "", "b"}), "a,,b");
    const std::array<std::string, 3> arr{"x", "y", "z"};
    EXPECT_EQ(StringExtensions::Join(arr, " | "), "x | y | z");
    EXPECT_EQ(StringExtensions::Join(std::span<const std::string>{}), "");
    const std::string one[] = {"solo"};
    EXPECT_EQ(StringExtensions::Join(one, "-"), "solo");
}

// ---------------------------------------------------------------- lists

TEST(NarrowListTest, PiecesOutOfRangeReadAsZero) {
    // Out-of-range numbers turn into 0 and keep their place, while the piece null is left out:
    // four pieces give three values.
    EXPECT_EQ(CollectionExtensions::ToSbyteList("-128,128,null,7"), (std::vector<int8_t>{-128, 0, 7}));
    EXPECT_EQ(CollectionExtensions::ToShortList("32767,-32769"), (std::vector<int16_t>{32767, 0}));
    // The empty piece is left out too; 256, -1 and the letter each become 0.
    EXPECT_EQ(CollectionExtensions::ToByteList("1,,256,-1,x"), (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(CollectionExtensions::ToUshortList("65535|65536", '|'), (std::vector<uint16_t>{65535, 0}));
    EXPECT_EQ(CollectionExtensions::ToUintList("4294967295,4294967296, 5 "), (std::vector<uint32_t>{4294967295u, 0, 5}));
    EXPECT_EQ(CollectionExtensions::ToUlongList("18446744073709551615,-1"),
              (std::vector<uint64_t>{std::numeric_limits<uint64_t>::max(), 0}));
    EXPECT_TRUE(CollectionExtensions::ToByteList("null").empty());
}

TEST(GetOrNewArrayTest, CreatesOnceAndKeepsTheStoredArray) {
    std::map<std::string, std::vector<int>> src;
    std::vector<int>& made = CollectionExtensions::GetOrNewArray(src, "a", 3);
    EXPECT_EQ(made, (std::vector<int>{0, 0, 0}));
    made[1] = 9;
    // The key exists, so the requested length of 5 is ignored and the array of three comes back.
    // The first reference stays valid, because a std::map does not move its values on insertion.
    std::vector<int>& again = CollectionExtensions::GetOrNewArray(src, "a", 5);
    EXPECT_EQ(&again, &made);
    EXPECT_EQ(again, (std::vector<int>{0, 9, 0}));
    EXPECT_TRUE(CollectionExtensions::GetOrNewArray(src, "b", 0).empty());
    EXPECT_EQ(src.size(), 2u);
}

template <class C>
void ExpectPermutationWithLastInPlace(const C& shuffled, int n) {
    // Works on a copy sorted back into order; equality with 0 to n - 1 proves that nothing was
    // lost or doubled, whatever order the shuffle chose.
    std::vector<int> sorted(std::begin(shuffled), std::end(shuffled));
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(static_cast<size_t>(n));
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    if (n % 2 == 1) {
        EXPECT_EQ(*(std::end(shuffled) - 1), n - 1);  // odd count: the last never moves
    }
}

TEST(NoSeedShuffleTest, EveryNamePermutesAndLeavesTheGeneratorAlone) {
    // A known seed and a saved state; if one of the shuffles drew from the engine's generator, the
    // comparison at the end would fail.
    engine::Random::InitState(5);
    const engine::RandomState before = engine::Random::State();

    std::vector<int> v(7);
    std::iota(v.begin(), v.end(), 0);
    CollectionExtensions::ShuffleList(v);
    ExpectPermutationWithLastInPlace(v, 7);
    // Can go on with the already shuffled list, since the check needs only the same set of values
    // and the last one still in place.
    CollectionExtensions::ShuffleTList(v);
    ExpectPermutationWithLastInPlace(v, 7);
    CollectionExtensions::ShuffleIntList(v);
    ExpectPermutationWithLastInPlace(v, 7);

    int raw[5] = {0, 1, 2, 3, 4};
    CollectionExtensions::ShuffleArray(raw);
    ExpectPermutationWithLastInPlace(raw, 5);
    std::array<int, 5> arr{0, 1, 2, 3, 4};
    CollectionExtensions::ShffleTArray(arr);
    ExpectPermutationWithLastInPlace(arr, 5);
    CollectionExtensions::ShuffleIntArray(arr);
    ExpectPermutationWithLastInPlace(arr, 5);

    std::vector<std::string> names{"a", "b", "c"};
    CollectionExtensions::ShuffleStringList(names);
    EXPECT_EQ(names[2], "c");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));

    EXPECT_EQ(engine::Random::State(), before);
}

}  // namespace
