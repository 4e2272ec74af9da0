#pragma once
// The bars' fixture with the world ranking's static rows, a fresh manager and screen, and a log
// recorder. Row 1 is the million-ranker line of the shipped data; row 3 a small line (1,000
// rankers, fixed growth rate 0.5) where every rank near the top can be reached.
#include <string>
#include <vector>

#include "appcore/Core/FileSaveUtil.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "engine/core/Log.h"
#include "screens/PopupHelper.h"
#include "screens/WorldRanking/UI/WorldRankingView.h"
#include "screens/WorldRanking/WorldRankingManager.h"
#include "tests/screens/BarsFixture.h"

namespace world_ranking_test {

using Ashgrove::WorldRanking::WorldRankingManager;

class WorldRankingTest : public bars_test::BarsTest {
protected:
    static constexpr const char* kRankingRows = R"([{"id": "int"},
        {"id": 1, "high_ranker_begin_score_list": "60000,50000,52000,54000,56000,58000",
         "high_ranker_increase_rate_max": 0.6, "high_ranker_increase_rate_min": 0.3,
         "ranker_count": 1000000, "score_average": 120},
        {"id": 3, "high_ranker_begin_score_list": "1000,1100,1200,1300,1400,1500",
         "high_ranker_increase_rate_max": 0.5, "high_ranker_increase_rate_min": 0.5,
         "ranker_count": 1000, "score_average": 100}])";
    static constexpr const char* kRewardRows = R"([{"id": "int"},
        {"id": 101, "group": 1, "reward_type": 1, "reward_value": 1000, "target_rank": 900000},
        {"id": 102, "group": 1, "reward_type": 2, "reward_value": 10, "target_rank": 750000},
        {"id": 103, "group": 1, "reward_type": 1, "reward_value": 30000, "target_rank": 1000},
        {"id": 104, "group": 1, "reward_type": 2, "reward_value": 80, "target_rank": 100},
        {"id": 301, "group": 3, "reward_type": 1, "reward_value": 100, "target_rank": 900},
        {"id": 302, "group": 3, "reward_type": 2, "reward_value": 5, "target_rank": 7},
        {"id": 303, "group": 3, "reward_type": 2, "reward_value": 50, "target_rank": 1}])";

    void SetUp() override {
        BarsTest::SetUp();
        WorldRankingManager::ResetForTests();
        Ashgrove::PopupHelper::Reset();
        logHook_ = engine::Debug::AddLogHook([this](const std::string& text, const std::string&, engine::LogType type) {
            lines_.push_back(text);
            if (type == engine::LogType::Error) errors_.push_back(text);
        });
    }
    void TearDown() override {
        engine::Debug::RemoveLogHook(logHook_);
        WorldRankingManager::ResetForTests();
        Ashgrove::PopupHelper::Reset();
        BarsTest::TearDown();
    }

    // The sheets the ranking reads, with "WR_DATA_ID" = rowId; marks the database loaded.
    void LoadStatics(int rowId, const char* rankingRows = kRankingRows) {
        using namespace Korvane::Statics;
        DataBase::Parse<WorldRankingData>(rankingRows);
        DataBase::Parse<WorldRankingRewardData>(kRewardRows);
        DataBase::Parse<NameData>(R"([{"id": "int"}, {"id": 1, "name": "Ari"}, {"id": 2, "name": "Bora"},
            {"id": 3, "name": "Cato"}, {"id": 4, "name": "Dune"}, {"id": 5, "name": "Eun"}])");
        SetRemoteConfig(R"({"key": "WR_DATA_ID", "value": ")" + std::to_string(rowId) + R"("})");
        DataBase::SetInitialized();
    }
    // Statics gone and loaded again with other rows (a new configuration at the next launch).
    void ReloadStatics(int rowId, const char* rankingRows) {
        Korvane::Statics::DataBase::Clear();
        LoadStatics(rowId, rankingRows);
    }
    // The process restarts: the manager reads its file again.
    static WorldRankingManager* Relaunch() {
        WorldRankingManager::ResetForTests();
        return WorldRankingManager::Instance();
    }

    static std::string FileText() {
        return Korvane::Core::FileSaveUtil::Load(WorldRankingManager::FILE_NAME, true, true);
    }
    static void WriteFile(const std::string& text) {
        ASSERT_TRUE(Korvane::Core::FileSaveUtil::Save(WorldRankingManager::FILE_NAME, text, true, true));
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : lines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    static Ashgrove::WorldRanking::UI::WorldRankingView* View() { return WorldRankingManager::View(); }

    std::vector<std::string> lines_;
    std::vector<std::string> errors_;
    int logHook_ = 0;
};

}  // namespace world_ranking_test
