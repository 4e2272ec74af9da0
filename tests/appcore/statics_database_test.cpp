// The static database: header flags, indexes, replaced and bad rows, and the records' own lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace Korvane::Statics;
using TYPE_BY = DataBase::TYPE_BY;

namespace {

struct Line {
    engine::LogType type;
    std::string text;
};

// The database and the log are global, so each test starts from an empty database and gathers its
// log lines through a hook of its own. Tests can then check both what was stored and what was
// reported.
class StaticsDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataBase::Clear();
        engine::Debug::SetFilterLogType(engine::LogType::Log);
        hook_ = engine::Debug::AddLogHook([this](const std::string& text, const std::string&, engine::LogType type) {
            lines.push_back({type, text});
        });
    }
    void TearDown() override {
        // The hook captures this, so it has to go before the fixture is destroyed; a line logged
        // later would be pushed into a dead vector.
        engine::Debug::RemoveLogHook(hook_);
        DataBase::Clear();
    }
    // Matches by substring, so a test can pin just the tag and the id of a message and leave the
    // rest of its wording free.
    int Count(engine::LogType type, const std::string& part) const {
        int n = 0;
        for (auto& l : lines)
            if (l.type == type && l.text.find(part) != std::string::npos) ++n;
        return n;
    }
    int Errors() const {
        int n = 0;
        for (auto& l : lines) n += l.type == engine::LogType::Error;
        return n;
    }
    std::vector<Line> lines;

private:
    int hook_ = 0;
};

// Keeps the list's order, so one comparison checks both which records are held and where they
// stand.
std::vector<std::string> Names(const std::vector<std::shared_ptr<NameData>>& list) {
    std::vector<std::string> out;
    for (auto& n : list) out.push_back(n->name);
    return out;
}

}  // namespace

// The first element of a sheet is a header, not a row: the presence of "id" or "key" in it decides
// which indexes the rows below enter.
TEST_F(StaticsDbTest, HeaderFlagsChooseTheIndexes) {
    // The value beside a header name does not matter: "int", 0 and null all switch the index on.
    struct Case {
        const char* header;
        bool byId, byKey;
    } cases[] = {
        {R"({"id": "int"})", true, false},
        {R"({"key": "string"})", false, true},
        {R"({"id": 0, "key": null})", true, true},
        {R"({})", false, false},
        {R"("not an object")", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // Sheets add to what is loaded, so without this the ids from the first case would still be
        // found in the second, which expects none.
        DataBase::Clear();
        const std::string sheet = std::string("[") + c.header +
                                  R"(, {"id": 7, "key": "seven", "value": "7"}, {"id": 8, "key": "eight", "value": "8"}])";
        DataBase::Parse<RemoteConfig>(sheet);
        EXPECT_EQ(DataBase::Get<RemoteConfig>(7) != nullptr, c.byId);
        EXPECT_EQ(DataBase::Get<RemoteConfig>("seven") != nullptr, c.byKey);
        EXPECT_EQ(DataBase::ContainsKey<RemoteConfig>("eight"), c.byKey);
        // GetCount covers the id index alone: with a key-only header it gives 0 although both rows
        // can be reached by key.
        EXPECT_EQ(DataBase::GetCount<RemoteConfig>(), c.byId ? 2 : 0);
        EXPECT_EQ(DataBase::GetValues<RemoteConfig>(TYPE_BY::ID).size(), c.byId ? 2u : 0u);
        EXPECT_EQ(DataBase::GetValues<RemoteConfig>(TYPE_BY::KEY).size(), c.byKey ? 2u : 0u);
        const std::vector<std::string> keys = c.byKey ? std::vector<std::string>{"seven", "eight"} : std::vector<std::string>{};
        const std::vector<int> ids = c.byId ? std::vector<int>{7, 8} : std::vector<int>{};
        EXPECT_EQ(DataBase::GetKeys<RemoteConfig>(), keys);
        EXPECT_EQ(DataBase::GetIds<RemoteConfig>(), ids);
    }
    EXPECT_TRUE(DataBase::GetValues<RemoteConfig>(static_cast<TYPE_BY>(5)).empty());
    // A header that names no index, or is not an object at all, leaves the rows unindexed without
    // an error.
    EXPECT_EQ(Errors(), 0);
}

// A repeated id takes over the slot of the earlier row. Id 1 goes from 10 to 11 and stays first,
// the second sheet turns 20 into 21 in second place, and the new id 3 goes to the end, giving 11,
// 21, 30.
TEST_F(StaticsDbTest, LaterRowsReplaceInPlaceAndLaterSheetsAdd) {
    DataBase::Parse<StageData>(R"([{"id": ""},
        {"id": 1, "boss_level": 10}, {"id": 2, "boss_level": 20}, {"id": 1, "boss_level": 11}])");
    DataBase::Parse<StageData>(R"([{"id": ""}, {"id": 3, "boss_level": 30}, {"id": 2, "boss_level": 21}])");
    std::vector<int> levels;
    for (auto& s : DataBase::GetValuesToList<StageData>(TYPE_BY::ID)) levels.push_back(s->boss_level);
    EXPECT_EQ(levels, (std::vector<int>{11, 21, 30}));  // order of first appearance
    EXPECT_EQ(DataBase::GetIds<StageData>(), (std::vector<int>{1, 2, 3}));

    DataBase::Parse<RemoteConfig>(R"([{"key": ""},
        {"key": "AOA_ENABLE", "value": "1"}, {"key": "IS_ON", "value": "1"}, {"key": "AOA_ENABLE", "value": "0"}])");
    EXPECT_EQ(DataBase::Get<RemoteConfig>("AOA_ENABLE")->value, "0");
    EXPECT_EQ(DataBase::GetKeys<RemoteConfig>(), (std::vector<std::string>{"AOA_ENABLE", "IS_ON"}));
    // Types do not share indexes.
    EXPECT_EQ(DataBase::Get<ShopExtensionData>("AOA_ENABLE"), nullptr);
    // Id 1 is loaded for StageData at this point, so the null comes from asking for another type
    // and not from an unused id.
    EXPECT_EQ(DataBase::Get<SkinData>(1), nullptr);
}

// Only ids above zero get into the index here: 0, a missing id and -4 stay out, which leaves 101
// and a count of 1. All four objects still reach ParseJson, so the record's own list holds four.
TEST_F(StaticsDbTest, RowsOutsideTheIndexStillGetParseJson) {
    DataBase::Parse<SkinData>(R"([{"id": ""},
        {"id": 0, "grade": 2}, {"grade": 3}, {"id": -4, "grade": 1}, 17, "text", null, [1, 2],
        {"id": "101", "grade": "1", "type": 1, "ability_type": 3, "ability_value": "2.5"}])");
    EXPECT_EQ(DataBase::GetCount<SkinData>(), 1);
    ASSERT_EQ(SkinData::SkinDataList.size(), 4u);  // the non-object elements are skipped
    // Entry 0 is the row with id 0, which the index refused; its grade 2 was still turned into the
    // enum.
    EXPECT_EQ(SkinData::SkinDataList[0]->ESkinGrade, ESkinGrade::Rare);
    auto skin = DataBase::Get<SkinData>(101);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->id, 101);  // the mapper also fills the record's own id, from text too
    EXPECT_EQ(skin->EAbilityType, EAbilityType::Gold_Amount);
    EXPECT_FLOAT_EQ(skin->ability_value, 2.5f);
    EXPECT_EQ(skin->ESkinType, ESkinType::Normal);
}

// Covers a header with no rows, an empty array, roots that are not arrays, JSON cut short, and
// blank text. Each has to end in the same single error.
TEST_F(StaticsDbTest, UnusableSheetsLogOneErrorAndAddNothing) {
    const char* sheets[] = {
        R"([{"id": ""}])", R"([])", R"({"id": 1})", R"(3)", R"("[]")", R"([{"id": ""}, {"id": 1)", "", "   ",
    };
    for (const char* s : sheets) {
        SCOPED_TRACE(s);
        // The hook keeps appending to this vector, so it is emptied for each sheet to make the
        // count of 1 apply to that sheet alone.
        lines.clear();
        DataBase::Parse<StageData>(s);
        EXPECT_EQ(Count(engine::LogType::Error, "Static - StageData이 비어있습니다."), 1);
        EXPECT_EQ(DataBase::GetCount<StageData>(), 0);
    }
    lines.clear();
    // The cast picks the overload that takes a pointer. A null pointer returns silently, unlike an
    // empty string, which logs the error above.
    DataBase::Parse<StageData>(static_cast<const std::string*>(nullptr));
    EXPECT_TRUE(lines.empty());
}

TEST_F(StaticsDbTest, NameDataSkipsDuplicateIdsAndFallsBackWhenEmpty) {
    EXPECT_EQ(NameData::GetRandomName(), std::string(NameData::FallbackName));  // nothing loaded: no crash
    DataBase::Parse<NameData>(R"([{"id": ""},
        {"id": 1, "name": "Ada"}, {"id": 2, "name": "Bo"}, {"id": 1, "name": "Cy"}, {"id": 3, "name": "Di"}])");
    // In the record's own list the first row of an id wins, the reverse of the index rule shown
    // with StageData: "Ada" stays and "Cy" is dropped with an error.
    EXPECT_EQ(Count(engine::LogType::Error, "[NameData - ParseJson] ID(1)"), 1);
    EXPECT_EQ(Names(NameData::DataList()), (std::vector<std::string>{"Ada", "Bo", "Di"}));
    EXPECT_EQ(NameData::_dataDict.size(), 3u);
    // A fixed seed makes the 200 draws the same on each run, so a failure can be repeated.
    engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        const std::string n = NameData::GetRandomName();
        EXPECT_TRUE(n == "Ada" || n == "Bo" || n == "Di") << n;
    }
}

TEST_F(StaticsDbTest, SkinShopSortsEachCategoryAndSurvivesBadCategories) {
    DataBase::Parse<SkinShop>(R"([{"id": ""},
        {"id": 10, "category": 0, "order": 1},
        {"id": 11, "category": 1, "order": 2, "price_type": 6, "unlock_type": 3},
        {"id": 12, "category": 1, "order": 1},
        {"id": 23, "category": 2, "order": 3}, {"id": 21, "category": 2, "order": 1}, {"id": 22, "category": 2, "order": 2},
        {"id": 13, "category": 1, "order": 0},
        {"id": 99, "category": 9, "order": 1}])");
    // A null list becomes an empty vector, so a missing category shows up as a failed comparison
    // and not as a crash.
    auto ids = [](ESkinShopCategory c) {
        std::vector<int> out;
        if (auto* list = SkinShop::GetSkinShopDataList(c))
            for (auto& r : *list) out.push_back(r->id);
        return out;
    };
    EXPECT_EQ(ids(ESkinShopCategory::Rare), (std::vector<int>{21, 22, 23}));
    // Row 13 arrives after the category 2 rows have begun, which is logged as an error below, but
    // its order 0 still sorts it ahead of 12 and 11.
    EXPECT_EQ(ids(ESkinShopCategory::Common), (std::vector<int>{13, 12, 11}));  // the stray row joins its list
    // A known category without rows gives null, not an empty list, so callers have to test the
    // pointer.
    EXPECT_EQ(SkinShop::GetSkinShopDataList(ESkinShopCategory::Epic), nullptr);
    EXPECT_EQ(SkinShop::GetSkinShopDataList(ESkinShopCategory::Unknown), nullptr);
    EXPECT_EQ(Count(engine::LogType::Error, "[SkinShop - ParseJson] ID(10) : unknown category 0"), 1);
    EXPECT_EQ(Count(engine::LogType::Error, "[SkinShop - ParseJson] ID(99) : unknown category 9"), 1);
    EXPECT_EQ(Count(engine::LogType::Error, "[SkinShop - ParseJson] ID(13) : the rows of category 1"), 1);
    auto row = DataBase::Get<SkinShop>(11);
    EXPECT_EQ(row->EPriceType(), CurrencyType::Apple);
    EXPECT_EQ(row->ESkinUnlockType(), ESkinUnlockType::Event_Unlock);
    // Rows 10 and 99 are refused by the category lists only; they count among the eight here.
    EXPECT_EQ(DataBase::GetCount<SkinShop>(), 8);  // the database itself keeps every row
}

TEST_F(StaticsDbTest, WorldRankingRowsNeedSixScores) {
    DataBase::Parse<WorldRankingData>(R"([{"id": ""},
        {"id": 1, "high_ranker_begin_score_list": "500,100,300,200,600,400"},
        {"id": 2, "high_ranker_begin_score_list": "1,2,3,4,5"},
        {"id": 3, "high_ranker_begin_score_list": "9,9,1,2,3,4"},
        {"id": 1, "high_ranker_begin_score_list": "1,2,3,4,5,6"}])");
    std::shared_ptr<WorldRankingData> row;
    ASSERT_TRUE(WorldRankingData::TryGetData(1, row));
    // The text "500,100,300,200,600,400" is split into six numbers and sorted ascending, so the
    // sheet may list them in any order.
    EXPECT_EQ(row->HighRankerBeginScoreList, (std::vector<int>{100, 200, 300, 400, 500, 600}));
    EXPECT_EQ(Count(engine::LogType::Error, "[WorldRankingData - ParseJson] ID(2) : 상위 랭커 수와 상위 랭커 점수 데이터의 "
                                            "개수가 같지 않습니다. 시트를 확인해주세요."),
              1);
    // row still holds the record of id 1 when it goes in; a failed lookup has to reset it so that
    // a caller cannot go on with the old one.
    EXPECT_FALSE(WorldRankingData::TryGetData(2, row));
    EXPECT_EQ(row, nullptr);
    EXPECT_EQ(Count(engine::LogType::Warning, "[WorldRankingData - TryGetData] 유효하지 않은 id(2)입니다."), 1);
    // Id 3 has two equal scores, 9 and 9. That is logged, but the row is kept, as the lookup below
    // shows.
    EXPECT_EQ(Count(engine::LogType::Error, "[WorldRankingData - BeginScoreAscendingComparer]"), 1);
    EXPECT_TRUE(WorldRankingData::TryGetData(3, row));
    EXPECT_EQ(Count(engine::LogType::Error, "[WorldRankingData - ParseJson] ID(1) : duplicate id"), 1);
    ASSERT_TRUE(WorldRankingData::TryGetData(1, row));
    EXPECT_EQ(row->HighRankerBeginScoreList.front(), 100);  // the first row of id 1 stays
}

// Ranks are unique within a group and ids across all groups. In group 1, id 4 repeats rank 10 and
// is dropped, leaving ranks 1, 10, 100 as ids 2, 3, 1. In group 2, id 2 is already taken by group
// 1, so only id 5 remains.
TEST_F(StaticsDbTest, WorldRankingRewardGroupsSortByRankAndSkipDuplicates) {
    DataBase::Parse<WorldRankingRewardData>(R"([{"id": ""},
        {"id": 1, "group": 1, "target_rank": 100}, {"id": 2, "group": 1, "target_rank": 1},
        {"id": 3, "group": 1, "target_rank": 10}, {"id": 4, "group": 1, "target_rank": 10},
        {"id": 2, "group": 2, "target_rank": 5}, {"id": 5, "group": 2, "target_rank": 5}])");
    const std::vector<std::shared_ptr<WorldRankingRewardData>>* list = nullptr;
    ASSERT_TRUE(WorldRankingRewardData::TryGetDataListByGroup(1, list));
    std::vector<int> ids;
    for (auto& r : *list) ids.push_back(r->id);
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 1}));
    ASSERT_TRUE(WorldRankingRewardData::TryGetDataListByGroup(2, list));
    EXPECT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front()->id, 5);
    EXPECT_EQ(Count(engine::LogType::Error, "ID(4) : rank 10 is already in group 1"), 1);
    EXPECT_EQ(Count(engine::LogType::Error, "[WorldRankingRewardData - ParseJson] ID(2) : duplicate id"), 1);
    EXPECT_FALSE(WorldRankingRewardData::TryGetDataListByGroup(3, list));
    // The pointer was still on group 2's list, so this checks that a miss clears it.
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(Count(engine::LogType::Warning, "[WorldRankingRewardData - TryGetDataListByGroup] "), 1);
    std::shared_ptr<WorldRankingRewardData> one;
    EXPECT_FALSE(WorldRankingRewardData::TryGetData(42, one));
    EXPECT_EQ(Count(engine::LogType::Warning, "[WorldRankingRewardData - TryGetData] "), 1);
}

TEST_F(StaticsDbTest, SmallerRecordRules) {
    // The enum is derived from the row's id: 203 is a known currency, while 999 falls back to
    // Unknown and the row is still indexed.
    DataBase::Parse<SeasonEventCurrencyData>(R"([{"id": ""}, {"id": 999, "name": "x"}, {"id": 203, "name": "y"}])");
    EXPECT_EQ(DataBase::Get<SeasonEventCurrencyData>(999)->CurrencyTypeEnum, Ashgrove::SeasonEvent::ECurrencyType::Unknown);
    EXPECT_EQ(DataBase::Get<SeasonEventCurrencyData>(203)->CurrencyTypeEnum,
              Ashgrove::SeasonEvent::ECurrencyType::Snack_Donut_Pink);

    DataBase::Parse<ShadowReward>(R"([{"id": ""},
        {"id": 1, "reward_value": 201}, {"id": 2, "reward_value": 102}, {"id": 3, "reward_value": 201}])");
    ASSERT_NE(ShadowReward::SelectSkinID(201), nullptr);
    // The search goes by reward_value, not by id. Rows 1 and 3 both carry 201, and the first one
    // is returned.
    EXPECT_EQ(ShadowReward::SelectSkinID(201)->id, 1);
    EXPECT_EQ(ShadowReward::SelectSkinID(555), nullptr);

    DataBase::Parse<EventRVRewardData>(R"([{"id": ""}, {"id": 1, "item_id": 105, "seasonevent_type": 1, "prob": "12.5"}])");
    auto rv = DataBase::Get<EventRVRewardData>(1);
    EXPECT_EQ(rv->CurrencyType, Ashgrove::SeasonEvent::ECurrencyType::Christmas_Cane);
    EXPECT_EQ(rv->SeasonEventType, Ashgrove::SeasonEvent::ESeasonEventType::Christmas);
    EXPECT_FLOAT_EQ(rv->prob, 12.5f);

    // Here the enum comes from currency_id and not from the row's own id, so row 2 becomes Apple
    // through 100 and row 1 is Unknown through 7.
    DataBase::Parse<SeasonEventCurrencyRegenData>(R"([{"id": ""}, {"id": 1, "currency_id": 7}, {"id": 2, "currency_id": 100}])");
    EXPECT_EQ(DataBase::Get<SeasonEventCurrencyRegenData>(1)->CurrencyTypeEnum, Ashgrove::SeasonEvent::ECurrencyType::Unknown);
    EXPECT_EQ(DataBase::Get<SeasonEventCurrencyRegenData>(2)->CurrencyTypeEnum, Ashgrove::SeasonEvent::ECurrencyType::Apple);
}

TEST_F(StaticsDbTest, ClearEmptiesIndexesAndRecordLists) {
    DataBase::Parse<NameData>(R"([{"id": ""}, {"id": 1, "name": "Ada"}])");
    DataBase::Parse<SkinData>(R"([{"id": ""}, {"id": 1}])");
    DataBase::SetInitialized();
    auto kept = DataBase::Get<NameData>(1);
    DataBase::Clear();
    // Clear also takes back the initialized flag, not just the data.
    EXPECT_FALSE(DataBase::Initialized());
    EXPECT_EQ(DataBase::Get<NameData>(1), nullptr);
    // These lists are static members of the record types, outside the indexes; if Clear missed
    // them, rows would pile up from one load to the next.
    EXPECT_TRUE(NameData::DataList().empty());
    EXPECT_TRUE(SkinData::SkinDataList.empty());
    EXPECT_EQ(kept->name, "Ada");  // a reader's reference outlives the index
}
