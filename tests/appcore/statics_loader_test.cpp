// The sheet loader over a resource folder: the versions index, missing and bad sheets, and
// every record type decoding the game's own sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Helper.h"
#include "appcore/Statics/Parser.h"
#include "appcore/Statics/Records.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"

using namespace Korvane::Statics;
using TYPE_BY = DataBase::TYPE_BY;

namespace {

// Resets the global state a load touches: the database, the Helper, the loaded resources and the
// log hook. A test that calls Sheet works on a temporary resource folder; one that never does
// reads the game's own sheets.
class StaticsLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataBase::Clear();
        Helper::Reset();
        // Tests reuse the same resource names in different folders, so nothing loaded earlier may
        // stay around to answer for them.
        engine::Resources::UnloadAll();
        engine::Debug::SetFilterLogType(engine::LogType::Log);
        hook_ = engine::Debug::AddLogHook([this](const std::string& text, const std::string&, engine::LogType type) {
            // Plain log lines are left out, so a test can demand that either vector is empty or
            // holds exact entries.
            if (type == engine::LogType::Warning) warnings.push_back(text);
            if (type == engine::LogType::Error) errors.push_back(text);
        });
    }
    void TearDown() override {
        engine::Debug::RemoveLogHook(hook_);
        // An empty dir_ means Sheet was never called, so the resource path was not changed and
        // there is no folder to delete.
        if (!dir_.empty()) {
            engine::Paths::SetResourcePath("");
            // With an error code remove_all reports a failure there instead of throwing, so a
            // folder that cannot be deleted does not fail the test.
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
        engine::Resources::UnloadAll();
        Helper::Reset();
        DataBase::Clear();
    }

    // A resource folder of our own holding text/statics/<name>.json files.
    void Sheet(const std::string& name, const std::string& text) {
        // The first call makes the folder and redirects the resource path; later calls add to it.
        // The process id and a random number in the name keep parallel runs apart.
        if (dir_.empty()) {
            dir_ = std::filesystem::temp_directory_path() /
                   ("ashgrove-statics-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
            std::filesystem::create_directories(dir_ / "text" / "statics");
            engine::Paths::SetResourcePath(dir_.string());
        }
        // The stream is a temporary, closed at the end of this statement, so the text is on file
        // before a load reads it. Writing the same name again replaces the old content.
        std::ofstream(dir_ / "text" / "statics" / (name + ".json")) << text;
    }

    // Loads through the registered parser; the listener's answers.
    std::vector<bool> LoadAll() {
        // Init has to come before Load: without a parser, Load answers false.
        Helper::Init(IParser::Create("Korvane.Statics.Parser"));
        std::vector<bool> answers;
        // The answers are collected in a vector so that a comparison with {true} also proves there
        // was exactly one. The lambda refers to a local, which relies on Load answering before it
        // returns.
        Helper::Load([&answers](bool ok) { answers.push_back(ok); });
        return answers;
    }

    std::vector<std::string> warnings, errors;

private:
    int hook_ = 0;
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(StaticsLoaderTest, ParserIsRegisteredByName) {
    // The cast is non-null only if the name produced an object and that object is a Parser, so one
    // check covers both.
    EXPECT_NE(dynamic_cast<Parser*>(IParser::Create("Korvane.Statics.Parser").get()), nullptr);
    EXPECT_EQ(IParser::Create("Korvane.Statics.Nothing"), nullptr);
    // Unknown and empty sheet names are ignored.
    Parser p;
    p.ParseStatic("", R"([{"id": ""}, {"id": 1}])");
    // The record type Locale exists, but the parser has no branch that fills it from this name.
    p.ParseStatic("Locale", R"([{"key": ""}, {"key": "k", "en": "x"}])");
    // Names have to match in full: "StageDataX" must not be taken for StageData, whose count stays
    // 0.
    p.ParseStatic("StageDataX", R"([{"id": ""}, {"id": 1}])");
    EXPECT_EQ(DataBase::GetCount<StageData>(), 0);
    EXPECT_EQ(DataBase::Get<Locale>("k"), nullptr);
    EXPECT_TRUE(errors.empty());
}

TEST_F(StaticsLoaderTest, LoadsTheIndexedSheetsInOrderAndNamesTheMissingOnes) {
    // The index maps a sheet name to its version, and the two form the resource name: "StageData":
    // 3 leads to StageData_3.
    Sheet("versions", R"({"StageData": 3, "NameData": 2, "UnknownSheet": 1, "SkinData": "1", "ShadowReward": 1})");
    Sheet("StageData_3", R"([{"id": ""}, {"id": 1, "boss_level": 12}])");
    // A decoy with another version: boss_level 12 below, and not 99, shows that the index chose
    // the file.
    Sheet("StageData_1", R"([{"id": ""}, {"id": 1, "boss_level": 99}])");
    // This sheet is in the folder but has no record type, so it adds nothing and no warning names
    // it.
    Sheet("UnknownSheet_1", R"([{"id": ""}, {"id": 1}])");
    Sheet("SkinData_0", R"([{"id": ""}, {"id": 101}])");  // a version that is not a number reads as 0
    Sheet("ShadowReward_1", R"([{"id": ""}, {"id": 1)");  // broken: logged, the load goes on
    // The answer is true even though one sheet is missing and another is broken; single sheets do
    // not decide the result.
    EXPECT_EQ(LoadAll(), std::vector<bool>{true});

    EXPECT_EQ(DataBase::Get<StageData>(1)->boss_level, 12);
    EXPECT_EQ(DataBase::GetCount<SkinData>(), 1);
    EXPECT_EQ(DataBase::GetCount<NameData>(), 0);
    EXPECT_EQ(DataBase::GetCount<ShadowReward>(), 0);
    // NameData_2 is not packed: one line names it, and the others load.
    EXPECT_EQ(warnings, std::vector<std::string>{"Static - the sheet NameData (text/statics/NameData_2) is not in the "
                                                 "package; its records stay empty."});
    // Searches for the line and does not compare the whole vector, since the broken JSON may log
    // other errors as well.
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Static - ShadowReward이 비어있습니다."), errors.end());
    // The index is kept as compact JSON: the spaces are gone, but the order of the names and the
    // quoted "1" survive.
    EXPECT_EQ(Helper::staticVersions(),
              R"({"StageData":3,"NameData":2,"UnknownSheet":1,"SkinData":"1","ShadowReward":1})");

    std::string text;
    // LoadData takes the version from its caller and not from the index, so the unlisted version 1
    // can be read. Version 2 has no file and gives false.
    EXPECT_TRUE(Helper::LoadData("StageData", 1, text));
    EXPECT_NE(text.find("99"), std::string::npos);
    EXPECT_FALSE(Helper::LoadData("StageData", 2, text));
}

// An index that is absent, cut short, or valid JSON but not an object is treated alike: one false
// answer, no versions kept, no records.
TEST_F(StaticsLoaderTest, AMissingOrBadIndexReportsFailureOnce) {
    struct Case {
        const char* name;
        const char* versions;  // null: no index at all
    } cases[] = {{"missing", nullptr}, {"array", "[1, 2]"}, {"broken", "{\"StageData\": "}, {"number", "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Helper::Reset();
        engine::Resources::UnloadAll();
        // A good sheet lies in the folder in each case, so the count of 0 shows that sheets are
        // not loaded without an index.
        Sheet("StageData_1", R"([{"id": ""}, {"id": 1}])");
        // The cases share one folder, so each has to overwrite the index or, for a null entry,
        // delete it.
        if (c.versions) Sheet("versions", c.versions);
        else std::filesystem::remove(std::filesystem::path(engine::Paths::ResourcePath()) / "text/statics/versions.json");
        EXPECT_EQ(LoadAll(), std::vector<bool>{false});
        EXPECT_EQ(Helper::staticVersions(), "");
        EXPECT_EQ(DataBase::GetCount<StageData>(), 0);
    }
    // Without Init there is no parser: still one answer, no crash.
    Helper::Reset();
    std::vector<bool> answers;
    Helper::Load([&answers](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
}

// The game's own sheets, as start-up loads them.
TEST_F(StaticsLoaderTest, EveryRecordTypeDecodesItsAuthoredSheet) {
    // No Sheet call comes before this, so the load reads the default resource path. It is an
    // ASSERT because later lines dereference records without a check.
    ASSERT_EQ(LoadAll(), std::vector<bool>{true});
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(errors.empty()) << errors.front();

    // Sheets indexed by key alone are counted through GetKeys, because GetCount sees the id index
    // and would give 0 for them.
    struct Count {
        const char* sheet;
        int records;
        int expected;
    } counts[] = {
        {"StageData", DataBase::GetCount<StageData>(), 40},
        {"NameData", DataBase::GetCount<NameData>(), 120},
        {"SkinData", DataBase::GetCount<SkinData>(), 27},
        {"SkinShop", DataBase::GetCount<SkinShop>(), 22},
        {"ShadowReward", DataBase::GetCount<ShadowReward>(), 5},
        {"WorldRankingData", DataBase::GetCount<WorldRankingData>(), 2},
        {"WorldRankingRewardData", DataBase::GetCount<WorldRankingRewardData>(), 24},
        {"SeasonEventCurrencyData", DataBase::GetCount<SeasonEventCurrencyData>(), 11},
        {"SeasonEventCurrencyRegenData", DataBase::GetCount<SeasonEventCurrencyRegenData>(), 1},
        {"EventRVRewardData", DataBase::GetCount<EventRVRewardData>(), 10},
        {"RemoteConfig", static_cast<int>(DataBase::GetKeys<RemoteConfig>().size()), 20},
        {"ChristmasEventData", static_cast<int>(DataBase::GetKeys<ChristmasEventData>().size()), 38},
        {"SnackEventData", static_cast<int>(DataBase::GetKeys<SnackEventData>().size()), 38},
        {"ShopExtensionData", static_cast<int>(DataBase::GetKeys<ShopExtensionData>().size()), 4},
    };
    for (const auto& c : counts) EXPECT_EQ(c.records, c.expected) << c.sheet;

    // Stages: boss levels rise from one a whole match reaches.
    auto stages = DataBase::GetValues<StageData>(TYPE_BY::ID);
    ASSERT_GE(stages.size(), 30u);
    EXPECT_EQ(stages.front()->id, 1);
    EXPECT_EQ(stages.front()->boss_level, 500);
    // Starts at 1 to compare each stage with the one before it; equal neighbours fail too. It
    // follows index order, so the sheet has to list its stages in rising order.
    for (size_t i = 1; i < stages.size(); ++i) EXPECT_GT(stages[i]->boss_level, stages[i - 1]->boss_level) << i;
    for (auto& s : stages) {
        EXPECT_LE(s->boss_level_easy, s->boss_level);
        // A reference across sheets: a boss skin id without a row in SkinData fails here, with the
        // stage id as the message.
        EXPECT_NE(DataBase::Get<SkinData>(s->boss_skin_id), nullptr) << s->id;
    }

    // Names: every row drawable, Korean text intact.
    EXPECT_EQ(NameData::DataList().size(), 120u);
    EXPECT_EQ(DataBase::Get<NameData>(120)->name, "번개");

    // Skins: 101 first, the derived enums, the shop's categories in order.
    ASSERT_FALSE(SkinData::SkinDataList.empty());
    EXPECT_EQ(SkinData::SkinDataList.front()->id, 101);
    EXPECT_EQ(DataBase::Get<SkinData>(901)->ESkinType, ESkinType::Boss);
    EXPECT_EQ(DataBase::Get<SkinData>(301)->ESkinGrade, ESkinGrade::Epic);
    EXPECT_EQ(DataBase::Get<SkinData>(102)->EAbilityType, EAbilityType::Gold_Amount);
    EXPECT_EQ(DataBase::Get<SkinData>(101)->skin_path, "Skin/Skin_101");
    // The sum over the three categories has to reach the 22 rows counted above, which proves that
    // no shop row was refused for its category.
    size_t tiles = 0;
    for (auto cat : {ESkinShopCategory::Common, ESkinShopCategory::Rare, ESkinShopCategory::Epic}) {
        auto* list = SkinShop::GetSkinShopDataList(cat);
        // A category without rows yields null, so this has to stop the test before the list is
        // used.
        ASSERT_NE(list, nullptr);
        tiles += list->size();
        // A strict comparison, so two rows of one category with the same order fail as well.
        for (size_t i = 1; i < list->size(); ++i) EXPECT_LT((*list)[i - 1]->order, (*list)[i]->order);
        for (auto& row : *list) EXPECT_NE(DataBase::Get<SkinData>(row->skin_id), nullptr) << row->id;
    }
    EXPECT_EQ(tiles, 22u);
    EXPECT_EQ(DataBase::Get<SkinShop>(401)->ESkinUnlockType(), ESkinUnlockType::Event_Unlock);
    EXPECT_EQ(DataBase::Get<SkinShop>(203)->EPriceType(), CurrencyType::Jem);
    EXPECT_EQ(ShadowReward::SelectSkinID(302)->play_count, 10);

    // World ranking: both rows usable, the reward groups sorted.
    std::shared_ptr<WorldRankingData> wr;
    ASSERT_TRUE(WorldRankingData::TryGetData(1, wr));
    EXPECT_EQ(wr->ranker_count, 1000000);
    EXPECT_EQ(wr->HighRankerBeginScoreList, (std::vector<int>{38000, 42500, 47000, 53000, 61000, 72000}));
    EXPECT_FLOAT_EQ(wr->high_ranker_increase_rate_min, 0.3f);
    ASSERT_TRUE(WorldRankingData::TryGetData(2, wr));
    for (int group : {1, 2}) {
        const std::vector<std::shared_ptr<WorldRankingRewardData>>* rewards = nullptr;
        ASSERT_TRUE(WorldRankingRewardData::TryGetDataListByGroup(group, rewards));
        EXPECT_EQ(rewards->size(), 12u);
        EXPECT_EQ(rewards->front()->target_rank, 1);
    }

    // Season events.
    using Ashgrove::SeasonEvent::ECurrencyType;
    EXPECT_EQ(DataBase::Get<SeasonEventCurrencyData>(100)->CurrencyTypeEnum, ECurrencyType::Apple);
    EXPECT_EQ(DataBase::Get<SeasonEventCurrencyData>(205)->CurrencyTypeEnum, ECurrencyType::Snack_CupCake_Pink);
    for (auto& c : DataBase::GetValues<SeasonEventCurrencyData>(TYPE_BY::ID))
        EXPECT_NE(c->CurrencyTypeEnum, ECurrencyType::Unknown) << c->id;
    auto regen = DataBase::GetValues<SeasonEventCurrencyRegenData>(TYPE_BY::ID);
    ASSERT_EQ(regen.size(), 1u);
    EXPECT_EQ(regen[0]->CurrencyTypeEnum, ECurrencyType::Apple);
    EXPECT_EQ(regen[0]->interval, 600);
    EXPECT_EQ(regen[0]->max, 30);
    for (auto& rv : DataBase::GetValues<EventRVRewardData>(TYPE_BY::ID)) {
        // The enum's number is the currency's id, so casting it back finds the row in the currency
        // sheet; a reward for an unlisted currency fails.
        EXPECT_NE(DataBase::Get<SeasonEventCurrencyData>(static_cast<int>(rv->CurrencyType)), nullptr) << rv->id;
        EXPECT_LE(rv->min_item_count, rv->max_item_count);
    }
    EXPECT_EQ(DataBase::Get<ChristmasEventData>(ChristmasEventData::event_start_date)->value, "2026.12.15");
    EXPECT_EQ(DataBase::Get<SnackEventData>(SnackEventData::quest5_reward_id)->value, "505");
    EXPECT_EQ(DataBase::Get<ShopExtensionData>(ShopExtensionData::apple_ad_product_amount)->value, "10");

    // Remote configuration: every key the game reads has a packed default.
    for (const char* k : {RemoteConfig::IS_ON, RemoteConfig::IS_N_SECSHOW, RemoteConfig::IS_START_LV,
                          RemoteConfig::IS_INTERVAL, RemoteConfig::IS_EVT_INTERVAL, RemoteConfig::IS_RESULT_INTERVAL,
                          RemoteConfig::S_RV_VALUE, RemoteConfig::L_B_MAGNET, RemoteConfig::L_B_SPEED,
                          RemoteConfig::L_B_LEVEL, RemoteConfig::EVENT_MAGNET, RemoteConfig::EVENT_SPEED,
                          RemoteConfig::EVENT_LEVEL, RemoteConfig::WR_DATA_ID, RemoteConfig::IS_LOBBY_CNTDN_DELAY,
                          RemoteConfig::IS_LOBBY_CNTDN, RemoteConfig::IS_LOBBY_ON, RemoteConfig::EVENT_POPUP,
                          RemoteConfig::BOSS_LEVEL_EASY, "AOA_ENABLE"})
        EXPECT_TRUE(DataBase::ContainsKey<RemoteConfig>(k)) << k;
    // The value stays as raw text, with both numbers in one string; splitting at the semicolon is
    // left to the reader of the setting.
    EXPECT_EQ(DataBase::Get<RemoteConfig>(RemoteConfig::IS_N_SECSHOW)->value, "300;3");
}

// The remote-store path, which the game does not start: packed sheets are preferred, the rest
// fetched; a failed index request falls back to the packed sheets.
TEST_F(StaticsLoaderTest, RemoteStoreLoadFetchesWhatThePackageLacks) {
    // The server load is a coroutine, so unlike the other tests this one needs a clean world, a
    // scene to hold its host object, and frames to run.
    engine::World::Reset();
    engine::FrameLoop::ResetSystems();
    engine::MainThread::Clear();
    engine::Time::Reset();
    engine::SceneManager::SetBuildList({{"Boot", [](engine::Scene&) {}}});
    engine::SceneManager::LoadSceneNow(0);
    // The packed index lacks NameData, which only the server's index lists. That difference tells
    // the two paths apart below.
    Sheet("versions", R"({"StageData": 1})");
    Sheet("StageData_1", R"([{"id": ""}, {"id": 1, "boss_level": 5}])");
    // Points the persistent path at the temporary folder, so the versions.txt checked at the end
    // is deleted with it in TearDown.
    engine::Paths::SetPersistentDataPath(engine::Paths::ResourcePath());

    std::vector<std::string> asked;
    bool serverUp = true;
    // The lambda holds references to asked and serverUp, so it has to be unset before the test
    // returns, as is done at the end.
    Helper::SetRemoteFetch([&](const std::string& url, std::function<void(bool, std::string)> done) {
        asked.push_back(url);
        std::string body;
        if (url.ends_with("/versions.json")) body = R"({"StageData": 1, "NameData": 9})";
        if (url.ends_with("/NameData/data.json")) body = R"([{"id": ""}, {"id": 1, "name": "Remote"}])";
        // The reply is posted and not called directly, so it arrives after the request has
        // returned and the coroutine really has to wait. done, body and serverUp are copied, since
        // the closure outlives this call.
        engine::MainThread::Post([done, body, serverUp] { done(serverUp, body); });
    });
    auto* host = engine::GameObject::Create("host")->AddComponent<engine::Behaviour>();
    for (bool up : {true, false}) {
        SCOPED_TRACE(up);
        serverUp = up;
        asked.clear();
        // Without this the NameData row fetched in the first round would still be there in the
        // second, which expects none.
        DataBase::Clear();
        Helper::Init(IParser::Create("Korvane.Statics.Parser"));
        // The coroutine's callback refers to this vector, which lives for one round only, so the
        // ten frames below have to be enough to finish the load.
        std::vector<bool> answers;
        host->StartCoroutine(Helper::Co_LoadFromServer([&answers](bool ok) { answers.push_back(ok); }));
        for (int i = 0; i < 10; ++i) engine::FrameLoop::Step(1.0 / 60.0);
        EXPECT_EQ(answers, std::vector<bool>{true});
        EXPECT_EQ(DataBase::Get<StageData>(1)->boss_level, 5);
        // With the server up there are two requests, the index and NameData; StageData_1 is packed
        // and is not asked for. With it down, the index request fails and nothing more is asked.
        EXPECT_EQ(asked.size(), up ? 2u : 1u);
        EXPECT_EQ(DataBase::Get<NameData>(1) != nullptr, up);
    }
    EXPECT_TRUE(engine::FileExists(engine::JoinPath(engine::Paths::ResourcePath(), "versions.txt")));
    Helper::SetRemoteFetch(nullptr);
    engine::Paths::SetPersistentDataPath("");
    engine::World::Reset();
}
