// Plain-record JSON: declaration order, compact text, defaults kept for missing members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/JsonRecord.h"

using namespace engine;

namespace {

// No names are registered for this enum here, and the JSON carries its number: Gold comes out as
// "tier":3.
enum class Tier { Bronze = 1, Silver = 2, Gold = 3 };

// A plain struct with a non-virtual Reflect and no base class; SaveData holds it both as a single
// member and as list elements.
struct Reward {
    std::string id;
    int amount = 0;
    void Reflect(FieldVisitor& v) {
        v.Field("id", id);
        v.Field("amount", amount);
    }
};

struct SaveData {
    // The defaults that are not zero, such as 5 here, let the reading test tell a kept default
    // from a member that was merely zeroed.
    int coins = 5;
    float ratio = 0.1f;
    double big = 0;
    long long ticks = 0;
    bool muted = false;
    std::string name = "player";
    Tier tier = Tier::Bronze;
    Vector2 pos;
    Color tint = Color::white();
    std::vector<int> levels;
    std::vector<std::string> tags;
    Reward last;
    std::vector<Reward> history;
    void Reflect(FieldVisitor& v) {
        v.Field("coins", coins);
        v.Field("ratio", ratio);
        v.Field("big", big);
        v.Field("ticks", ticks);
        v.Field("muted", muted);
        v.Field("name", name);
        v.Field("tier", tier);
        v.Field("pos", pos);
        v.Field("tint", tint);
        v.Field("levels", levels);
        v.Field("tags", tags);
        v.Field("last", last);
        v.Field("history", history);
    }
};

TEST(RecordJson, WritesCompactInDeclarationOrder) {
    SaveData d;
    d.coins = 12;
    // A double is written in plain digits with ".0" and no exponent, while the long long below
    // stays a bare integer.
    d.big = 1e12;
    d.ticks = 638000000000000000LL;
    d.muted = true;
    d.name = "메뉴 \"q\"";
    d.tier = Tier::Gold;
    d.pos = {1.5f, -2};
    d.levels = {3, 1};
    d.last = {"gem", 2};
    d.history = {{"a", 1}};
    EXPECT_EQ(ToJson(d),
              "{\"coins\":12,\"ratio\":0.1,\"big\":1000000000000.0,\"ticks\":638000000000000000,\"muted\":true,"
              "\"name\":\"메뉴 \\\"q\\\"\",\"tier\":3,\"pos\":{\"x\":1.5,\"y\":-2.0},"
              "\"tint\":{\"r\":1.0,\"g\":1.0,\"b\":1.0,\"a\":1.0},\"levels\":[3,1],\"tags\":[],"
              "\"last\":{\"id\":\"gem\",\"amount\":2},\"history\":[{\"id\":\"a\",\"amount\":1}]}");

    SaveData back;
    // SaveData has no equality operator, so the round trip is judged by writing both records and
    // comparing the text.
    ASSERT_TRUE(FromJson(ToJson(d), back));
    EXPECT_EQ(ToJson(back), ToJson(d));
}

TEST(RecordJson, ReadingKeepsDefaultsAndRefusesInvalidText) {
    SaveData d;
    // The unknown "extra" is ignored and the string given for the bool is skipped, yet the read
    // still succeeds.
    ASSERT_TRUE(FromJson(R"({"coins": 40, "history": [{"id": "x"}], "extra": [1, 2], "muted": "yes"})", d));
    EXPECT_EQ(d.coins, 40);
    ASSERT_EQ(d.history.size(), 1u);
    EXPECT_EQ(d.history[0].id, "x");
    EXPECT_EQ(d.history[0].amount, 0);
    // Missing members and members of the wrong shape keep their defaults.
    EXPECT_EQ(d.name, "player");
    EXPECT_FLOAT_EQ(d.ratio, 0.1f);
    EXPECT_FALSE(d.muted);
    EXPECT_EQ(d.tier, Tier::Bronze);

    SaveData untouched;
    // The last three are valid JSON but not objects. The trailing-comma case names coins before
    // its error, so coins still being 5 afterwards shows that nothing from a refused text was
    // applied.
    for (const char* bad : {"", "{", "{\"coins\": 1,}", "[1]", "42", "null"}) {
        EXPECT_FALSE(FromJson(bad, untouched)) << bad;
    }
    EXPECT_EQ(untouched.coins, 5);
}

}  // namespace
