// The world ranking: placing the player on the simulated line, the high rankers' growth, the
// "world_ranking" file (damaged ones included), rank rewards paid once, and the ranking screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "appcore/Core/User.h"
#include "appcore/UserData.h"
#include "screens/UI/LobbyLinks.h"
#include "screens/UI/MiddleView.h"
#include "tests/screens/ShownText.h"
#include "tests/screens/WorldRankingFixture.h"

using namespace Ashgrove::WorldRanking;
using Ashgrove::UserData;
using Ashgrove::UI::LobbyLinks;
using Korvane::Core::FileSaveUtil;
using Korvane::Core::User;
using UI::RankerNodeView;
using UI::RewardBoardView;

namespace world_ranking_test {
namespace {

// The player's rank, in the ranking's own words: rank by place in the shown lists.
void ExpectListsAgreeWithRanks(const RecentRankingInfo& info) {
    // The lists are sorted from the lowest score up, so a better rank sits at a higher index. The
    // comparisons are between pointers: the list must hold the player's own record, not an equal
    // copy.
    const auto& player = info.PlayerRankingData;
    if (info.IsEntered) {
        // Six high rankers plus the player make seven. Rank 1 is at index 6 and rank 4 at index 3.
        ASSERT_EQ(info.HighRankingDatas.size(), 7u);
        EXPECT_EQ(info.HighRankingDatas[static_cast<size_t>(7 - info.PlayerRank)], player);
    } else {
        ASSERT_EQ(info.HighRankingDatas.size(), 6u);
        ASSERT_EQ(info.LowRankingDatas.size(), 3u);
        // Place j holds rank LowTopRank + 2 - j; the player sits at its own rank.
        EXPECT_EQ(info.LowRankingDatas[static_cast<size_t>(info.LowTopRank + 2 - info.PlayerRank)], player);
        // Equal scores are allowed, because on a long line several neighbouring ranks share one
        // score.
        for (size_t j = 1; j < 3; ++j)
            EXPECT_LE(info.LowRankingDatas[j - 1]->Score, info.LowRankingDatas[j]->Score);
    }
    for (size_t j = 1; j < info.HighRankingDatas.size(); ++j)
        EXPECT_LE(info.HighRankingDatas[j - 1]->Score, info.HighRankingDatas[j]->Score);
}

// The expected values fit a straight line from rank 1,000,000 at 0 points to rank 6 at 50,000
// points, with fractions cut off. 25,000 points give 1,000,000 - 25,000 x 999,994 / 50,000 =
// 500,003, and one point gives 999,980. Negative scores count as last place.
TEST_F(WorldRankingTest, RankAndScoreOnTheMillionLine) {
    LoadStatics(1);
    WorldRankingManager* m = WorldRankingManager::Instance();
    ASSERT_EQ(m->RankerCount(), 1000000);
    ASSERT_EQ(m->HRScoreMin(), 50000);  // the lowest start, whatever the sheet's order
    struct Case {
        int score, rank;
    };
    for (Case c : {Case{25000, 500003}, Case{0, 1000000}, Case{-3, 1000000}, Case{50000, 6}, Case{1, 999980}}) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(m->OnScoreToRanking(c.score), c.rank);
    }
    // The way back also cuts fractions, so it is not an exact inverse: ranks 500,001 and 500,002
    // both give 25,000 points. Rank 7 gives 49,999.95, cut to 49,999. Rank 0 does not exist and is
    // answered with -1 and a log line.
    for (Case c : {Case{25000, 500001}, Case{25000, 500002}, Case{49999, 7}, Case{0, 1000000}, Case{-1, 0}}) {
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(m->OnRankingToScore(c.rank), c.score);
    }
    EXPECT_TRUE(Logged("ranking(0)이 0 이하입니다."));

    // The player at 25,000: neighbours 500,001 and 500,002 at the same score.
    UserData::TotalScore = 25000;
    // The second argument decides whether the high rankers may grow; false keeps the starting
    // scores in place, so the expected ranks hold.
    WorldRankingManager::Refresh(false, false);
    const RecentRankingInfo& info = WorldRankingManager::RecentInfo();
    EXPECT_FALSE(info.IsEntered);
    EXPECT_EQ(info.PlayerRank, 500003);
    EXPECT_EQ(info.LowTopRank, 500001);
    for (const auto& e : info.LowRankingDatas) EXPECT_EQ(e->Score, 25000);
    ExpectListsAgreeWithRanks(info);
}

TEST_F(WorldRankingTest, PlacesThePlayerAboveOrAmongTheGeneratedRanks) {
    LoadStatics(3);  // 1,000 rankers, the lowest high ranker at 1,000 points
    WorldRankingManager::Instance();
    struct Case {
        int score;
        bool entered;
        int rank, lowTopRank;
    };
    // Below the high rankers the line decides: 997 points give 1,000 - 997 x 994 / 1,000 = 8.98,
    // cut to 8. Among them the rank is one more than the number of better scores: at 1,250 the
    // rankers with 1,300, 1,400 and 1,500 are ahead, so the rank is 4. The low group's top rank is
    // 0 once the player has entered.
    const Case cases[] = {
        {0, false, 1000, 998},  // a new player: last, neighbours 998 and 999
        {997, false, 8, 7},     // neighbours 7 and 9
        {998, false, 7, 7},     // neighbours 8 and 9
        {1000, false, 7, 7},    // level with the lowest high ranker is not among them
        {1001, true, 6, 0},
        {1250, true, 4, 0},
        {1450, true, 2, 0},
        {1500, true, 1, 0},  // level with the best: the player ranks first
        {90000, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The cases run on one manager, so what an earlier case left behind must not show in the
        // next.
        UserData::TotalScore = c.score;
        WorldRankingManager::Refresh(false, false);
        const RecentRankingInfo& info = WorldRankingManager::RecentInfo();
        EXPECT_EQ(info.IsEntered, c.entered);
        EXPECT_EQ(info.PlayerRank, c.rank);
        EXPECT_EQ(info.LowTopRank, c.lowTopRank);
        EXPECT_EQ(info.PlayerRankingData->Score, c.score);
        EXPECT_EQ(info.PlayerRankingData->Name, "Player");
        ExpectListsAgreeWithRanks(info);
    }
    // A player who drops back below the lowest high ranker is ranked on the line again.
    UserData::TotalScore = 10;
    WorldRankingManager::Refresh(false, false);
    EXPECT_FALSE(WorldRankingManager::RecentInfo().IsEntered);
}

TEST_F(WorldRankingTest, HighRankersGrowByTheScorePlayedSinceTheirLastGrowth) {
    LoadStatics(3);  // rate 0.5
    WorldRankingManager* m = WorldRankingManager::Instance();
    // Copies the numbers out, so that `start` keeps the old scores while the rankers grow.
    auto scores = [m] {
        std::vector<int> s;
        for (const auto& hr : m->HighRankers()) s.push_back(hr->Score);
        return s;
    };
    const std::vector<int> start = scores();
    EXPECT_EQ(start, (std::vector<int>{1000, 1100, 1200, 1300, 1400, 1500}));
    const int plays = m->PlayCount();

    // The total score is cumulative, and growth takes the difference since the last growth: (400 -
    // 0) x 0.5 = 200 for each ranker.
    UserData::TotalScore = 400;  // one match of 400 points
    WorldRankingManager::Refresh(true, true);
    for (size_t i = 0; i < start.size(); ++i) EXPECT_EQ(scores()[i], start[i] + 200);
    EXPECT_EQ(m->PlayCount(), plays + 1);

    // The screen's refresh lets nobody grow; what was played still counts at the next growth.
    UserData::TotalScore = 500;
    WorldRankingManager::Refresh(true, false);
    for (size_t i = 0; i < start.size(); ++i) EXPECT_EQ(scores()[i], start[i] + 200);
    // The 100 points played since the last growth add 100 x 0.5 = 50, which makes 250 in all. Had
    // the refresh above used them up, the scores would have stayed at +200.
    WorldRankingManager::Refresh(true, true);
    for (size_t i = 0; i < start.size(); ++i) EXPECT_EQ(scores()[i], start[i] + 250);
    // Nothing played: nothing grows, no play counted.
    WorldRankingManager::Refresh(true, true);
    for (size_t i = 0; i < start.size(); ++i) EXPECT_EQ(scores()[i], start[i] + 250);
    EXPECT_EQ(m->PlayCount(), plays + 2);
}

TEST_F(WorldRankingTest, SavesAndLoadsTheHighRankers) {
    LoadStatics(3);
    WorldRankingManager* m = WorldRankingManager::Instance();
    EXPECT_TRUE(Logged("상위 랭커 데이터 초기화 완료 (누적 데이터 없음)"));
    // 600 points at rate 0.5 give the rankers a delta of 300, the value looked for in the file
    // below.
    UserData::TotalScore = 600;
    WorldRankingManager::Refresh(true, true);

    // The ordered type keeps the keys as they stand in the file, so their order is checked too;
    // the plain json type would sort them.
    const nlohmann::ordered_json file = nlohmann::ordered_json::parse(FileText());
    std::vector<std::string> keys;
    for (auto it = file.begin(); it != file.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"play_count", "player_recent_rewarded_normalized_rank",
                                              "player_earn_score_average", "high_ranker_increase_rate_min",
                                              "high_ranker_increase_rate_max", "high_ranker_list"}));
    EXPECT_EQ(file["play_count"], 1);
    EXPECT_EQ(file["player_earn_score_average"], 100);
    ASSERT_EQ(file["high_ranker_list"].size(), 6u);
    EXPECT_EQ(file["high_ranker_list"][0]["score_delta"], 300);
    // Name and content are encoded on disk.
    EXPECT_FALSE(std::filesystem::exists(data_ / WorldRankingManager::FILE_NAME));
    EXPECT_TRUE(std::filesystem::exists(FileSaveUtil::PathOf(WorldRankingManager::FILE_NAME, true)));

    // The records are copied by value, because the manager that owns them is replaced by the
    // relaunch.
    std::vector<RankingData> before;
    for (const auto& hr : m->HighRankers()) before.push_back(*hr);
    // The collected log is emptied, so the lines looked for next must come from the relaunch.
    lines_.clear();
    m = Relaunch();
    EXPECT_TRUE(Logged("기존 데이터를 로드합니다."));
    // An RNR of 1 means that no reward has been claimed yet.
    EXPECT_TRUE(Logged("PC(1), PES_AVG(100), HR_R_MIN(0.5), HR_R_MAX(0.5), RNR(1)"));
    ASSERT_EQ(m->HighRankers().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(m->HighRankers()[i]->Score, before[i].Score);
        EXPECT_EQ(m->HighRankers()[i]->Name, before[i].Name);
    }
    EXPECT_EQ(m->PlayCount(), 1);

    // New starting scores alone: names and deltas stay, on the new starts.
    static constexpr const char* kMovedStarts = R"([{"id": "int"},
        {"id": 3, "high_ranker_begin_score_list": "2000,2100,2200,2300,2400,2500",
         "high_ranker_increase_rate_max": 0.5, "high_ranker_increase_rate_min": 0.5,
         "ranker_count": 1000, "score_average": 100}])";
    // A score is its start plus the saved delta, so the first ranker moves from 1,000 + 300 to
    // 2,000 + 300. The first row of the sheet gives column types, not data.
    ReloadStatics(3, kMovedStarts);
    m = Relaunch();
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(m->HighRankers()[i]->Score, before[i].Score + 1000);
        EXPECT_EQ(m->HighRankers()[i]->Name, before[i].Name);
    }

    // A new average or new rates: rebuilt from the saved values and the play count.
    static constexpr const char* kNewRates = R"([{"id": "int"},
        {"id": 3, "high_ranker_begin_score_list": "2000,2100,2200,2300,2400,2500",
         "high_ranker_increase_rate_max": 0.9, "high_ranker_increase_rate_min": 0.4,
         "ranker_count": 1000, "score_average": 100}])";
    // Only the rates differ from the previous sheet, and that is enough to discard the saved
    // deltas: the first ranker drops from 2,300 to 2,050.
    ReloadStatics(3, kNewRates);
    lines_.clear();
    m = Relaunch();
    EXPECT_TRUE(Logged("랭킹 데이터가 변경되었습니다. 상위 랭커 데이터를 재구성합니다."));
    for (size_t i = 0; i < 6; ++i)  // floor(0.5 x 100 x 1 + begin)
        EXPECT_EQ(m->HighRankers()[i]->Score, 2050 + 100 * static_cast<int>(i));
    // The new rates are written back as well, so that the file matches the sheet again.
    const nlohmann::json saved = nlohmann::json::parse(FileText());
    EXPECT_FLOAT_EQ(saved["high_ranker_increase_rate_max"].get<float>(), 0.9f);
}

TEST_F(WorldRankingTest, ADamagedFileIsMovedAsideAndTheRankingStartsFresh) {
    LoadStatics(3);
    const std::string stored = FileSaveUtil::PathOf(WorldRankingManager::FILE_NAME, true);
    struct Case {
        const char* what;
        std::string text;  // through the store; empty: raw bytes that do not decode
    };
    // The first three cases decode but fail at different depths: broken JSON, valid JSON that is
    // no object, and an object whose ranker list is not an array. The last fails before there is
    // any text to parse.
    const Case cases[] = {
        {"not JSON", "{\"play_count\": 3, \"high_ranker_li"},
        {"not an object", "[1, 2, 3]"},
        {"no list", "{\"play_count\": 3, \"high_ranker_list\": {\"score_delta\": 5}}"},
        {"undecodable", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset, Instance() would return the manager already in memory and the damaged
        // file would not be read.
        WorldRankingManager::ResetForTests();
        // The file set aside by the previous case is removed, so that its presence below belongs
        // to this one.
        std::filesystem::remove(stored + ".bad");
        if (c.text.empty()) {
            // Written straight to the stored path, as WriteFile would encode the text and make it
            // decodable.
            std::FILE* f = std::fopen(stored.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs("%%% not base64 %%%", f);
            std::fclose(f);
        } else {
            WriteFile(c.text);
        }
        errors_.clear();
        WorldRankingManager* m = WorldRankingManager::Instance();
        EXPECT_FALSE(errors_.empty());
        EXPECT_TRUE(std::filesystem::exists(stored + ".bad"));
        ASSERT_EQ(m->HighRankers().size(), 6u);
        EXPECT_EQ(m->HRScoreMin(), 1000);
        EXPECT_EQ(m->PlayCount(), 0);
        // A sound file replaces it.
        const nlohmann::json fresh = nlohmann::json::parse(FileText(), nullptr, false);
        ASSERT_TRUE(fresh.is_object());
        EXPECT_EQ(fresh["high_ranker_list"].size(), 6u);
    }
}

TEST_F(WorldRankingTest, TamperedValuesAreReadSafely) {
    LoadStatics(3);
    // Each value breaks a different rule: a negative play count, a normalized rank above 1, a
    // negative delta, a delta that is text, one too large for an int, and three entries where six
    // are expected. The average and the rates match the sheet, so the deltas are kept and not
    // rebuilt.
    WriteFile(R"({"play_count": -4, "player_recent_rewarded_normalized_rank": 7.5,
                  "player_earn_score_average": 100, "high_ranker_increase_rate_min": 0.5,
                  "high_ranker_increase_rate_max": 0.5,
                  "high_ranker_list": [{"score_delta": -900, "name": "Low"}, {"score_delta": "lots"},
                                       {"score_delta": 3000000000, "name": "Huge"}]})");
    WorldRankingManager* m = WorldRankingManager::Instance();
    const auto& hr = m->HighRankers();
    ASSERT_EQ(hr.size(), 6u);
    EXPECT_EQ(hr[0]->Score, 1000);  // a negative delta would sink the whole line to 0
    EXPECT_EQ(hr[0]->Name, "Low");
    // The text delta costs the entry its progress, and with no name in the file it is given a new
    // one.
    EXPECT_EQ(hr[1]->Score, 1100);
    EXPECT_FALSE(hr[1]->Name.empty());
    // 1,200 + 3,000,000,000 does not fit an int, so the score stops at the largest int instead of
    // wrapping to a negative number.
    EXPECT_EQ(hr[2]->Score, 2147483647);
    for (size_t i = 3; i < 6; ++i) {  // lost entries start again at their starting score
        EXPECT_EQ(hr[i]->Score, 1000 + 100 * static_cast<int>(i));
        EXPECT_FALSE(hr[i]->Name.empty());
    }
    EXPECT_EQ(m->PlayCount(), 0);
    // 7.5 is pulled back to 1, which reads as nothing claimed, so the offer starts with the first
    // reward, 900 of 1,000.
    EXPECT_FLOAT_EQ(m->RewardedNormalizedRank(), 1.0f);
    bool claimable = true;
    auto next = WorldRankingManager::GetNextRewardData(claimable);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->target_rank, 900);
}

TEST_F(WorldRankingTest, RewardsAreOfferedInOrderAndPaidOnce) {
    LoadStatics(1);
    User::SetCoin(0);
    WorldRankingManager::Instance();
    RewardBoardView* board = View()->_rewardBoardView.get();
    ASSERT_NE(board, nullptr);
    std::vector<bool> reddot;
    // Records the red dot's switches in order; the tests look at the last one.
    WorldRankingManager::RegistReddotAction([&](bool on) { reddot.push_back(on); });

    // First run: the highest target below RC, not claimable from the last rank.
    bool claimable = true;
    auto next = WorldRankingManager::GetNextRewardData(claimable);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->target_rank, 900000);
    EXPECT_FALSE(claimable);
    board->_btn->Press();  // a press the board would not take pays nothing
    EXPECT_EQ(User::Coin(), 0);

    // 6,000 points give 1,000,000 - 6,000 x 999,994 / 50,000, cut to 880,000. A reward is
    // claimable once the rank is at or above its target, and 880,000 is better than 900,000.
    UserData::TotalScore = 6000;  // rank 880,000
    WorldRankingManager::Refresh(true, false);
    next = WorldRankingManager::GetNextRewardData(claimable);
    EXPECT_TRUE(claimable);
    EXPECT_TRUE(board->_btn->interactable());
    ASSERT_FALSE(reddot.empty());
    EXPECT_TRUE(reddot.back());
    EXPECT_EQ(board->_txtRanking->text(), "900Kth");
    EXPECT_EQ(board->_txtCoin->text(), "1.00K");
    EXPECT_EQ(board->_imgCoin->sprite(), board->_sprCoin);

    // The first press pays and moves the board on to the next reward, which rank 880,000 does not
    // reach, so the second press has nothing to claim.
    board->_btn->Press();
    board->_btn->Press();  // a second press before anything else changed
    EXPECT_EQ(User::Coin(), 1000);
    EXPECT_FALSE(User::IsDirty());  // kept at once, not at the next scene change
    // The claim is kept as a share of the ranker count: 900,000 / 1,000,000 = 0.9.
    EXPECT_TRUE(Logged("RNR Update (0.9)"));
    next = WorldRankingManager::GetNextRewardData(claimable);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->target_rank, 750000);
    EXPECT_FALSE(claimable);
    EXPECT_FALSE(board->_btn->interactable());
    EXPECT_FALSE(reddot.back());
    EXPECT_EQ(board->_imgCoin->sprite(), board->_sprGem);

    // The claim survives a restart.
    Relaunch();
    next = WorldRankingManager::GetNextRewardData(claimable);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->target_rank, 750000);

    // After the 1,000th-rank reward the next is the best target below it.
    auto row = [](int target) {
        for (const auto& r : WorldRankingManager::Instance()->RewardList())
            if (r->target_rank == target) return r;
        return WorldRankingManager::RewardPtr();
    };
    bool unused = false;
    // CompleteReward is called directly, past the board and its check of the rank, so the player
    // at 880,000 can finish this reward. The targets between 750,000 and 1,000 are passed over
    // with it.
    WorldRankingManager::CompleteReward(row(1000));
    EXPECT_EQ(WorldRankingManager::GetNextRewardData(unused)->target_rank, 100);
    // An older row cannot offer claimed rewards again.
    WorldRankingManager::CompleteReward(row(100));
    // If this moved the claimed rank back to 0.9, the next offer would be 750,000 again. It stays
    // at the lowest target, below which there is nothing left.
    WorldRankingManager::CompleteReward(row(900000));
    EXPECT_EQ(WorldRankingManager::GetNextRewardData(unused), nullptr);
}

TEST_F(WorldRankingTest, ClaimingTheLastRewardPaysGemsAndTurnsTheRedDotOff) {
    LoadStatics(3);
    UserData::SetJamCoin(0);
    WorldRankingManager::Instance();
    std::vector<bool> reddot;
    WorldRankingManager::RegistReddotAction([&](bool on) { reddot.push_back(on); });
    // A second registration must be ignored; if it were called, the test would fail at that
    // moment.
    WorldRankingManager::RegistReddotAction([&](bool) { ADD_FAILURE() << "only the first switch is kept"; });
    RewardBoardView* board = View()->_rewardBoardView.get();

    // 5,000 points beat the best ranker's 1,500, so the three targets are claimable in a row
    // without another refresh.
    UserData::TotalScore = 5000;  // first place
    WorldRankingManager::Refresh(true, false);
    for (int target : {900, 7, 1}) {
        SCOPED_TRACE(target);
        ASSERT_NE(board->ShownData(), nullptr);
        EXPECT_EQ(board->ShownData()->target_rank, target);
        EXPECT_TRUE(board->ShownRewardable());
        EXPECT_TRUE(reddot.back());
        // The press itself has to bring up the next reward, because the loop checks the board
        // straight after it.
        board->_btn->Press();
    }
    EXPECT_EQ(UserData::JamCoin(), 55);
    EXPECT_EQ(User::Coin(), 100);
    EXPECT_FALSE(reddot.back());
    // With no reward left the board holds a null record and shows dashes, and its button is off.
    EXPECT_EQ(board->ShownData(), nullptr);
    EXPECT_EQ(board->_txtRanking->text(), "-");
    EXPECT_EQ(board->_txtCoin->text(), "-");
    EXPECT_FALSE(board->_btn->interactable());
}

TEST_F(WorldRankingTest, CurrencyAndRankTexts) {
    struct Case {
        int n;
        const char* text;
    };
    // Below 1,000 the number stands as it is. Above that, two decimals are shown under 10 units
    // and one under 100, both rounded, so 9,999 becomes "10.00K" and 99,999 becomes "100.0K". From
    // 100 units on the fraction is cut: 999,999 stays "999K". Millions are the largest unit, hence
    // "2000M".
    for (Case c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1.00K"}, Case{1500, "1.50K"}, Case{9999, "10.00K"},
                   Case{12345, "12.3K"}, Case{99999, "100.0K"}, Case{250000, "250K"}, Case{999999, "999K"},
                   Case{1500000, "1.50M"}, Case{12345678, "12.3M"}, Case{2000000000, "2000M"}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(RewardBoardView::ToCurrencyStr(c.n), c.text);
    }
    // Ranks use the same shortening with an ordinal ending; a shortened rank ends in "th".
    for (Case c : {Case{1500, "1.50Kth"}, Case{250000, "250Kth"}, Case{7, "7th"}, Case{3, "3rd"}, Case{1, "1st"}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(RewardBoardView::RankText(c.n), c.text);
    }
}

TEST_F(WorldRankingTest, WithoutConfigurationNothingIsSavedOrOffered) {
    // The static data is not loaded yet.
    WorldRankingManager* m = WorldRankingManager::Instance();
    EXPECT_TRUE(Logged("Korvane.Statics.DataBase가 초기화되지 않았습니다."));
    // -1 marks the configuration as absent, which keeps it apart from a real count.
    EXPECT_EQ(m->RankerCount(), -1);
    UserData::TotalScore = 500;
    // Growth is allowed here and points were played, yet no file may appear: saving without a
    // configuration would store rankers built from nothing. The player's own score is still taken
    // over.
    WorldRankingManager::Refresh(true, true);
    EXPECT_EQ(WorldRankingManager::RecentInfo().PlayerRankingData->Score, 500);
    EXPECT_TRUE(FileText().empty());
    // Starts as true to show that the call clears it when there is no reward to offer.
    bool claimable = true;
    EXPECT_EQ(WorldRankingManager::GetNextRewardData(claimable), nullptr);
    EXPECT_FALSE(claimable);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->_rewardBoardView->_txtRanking->text(), "-");
}

TEST_F(WorldRankingTest, ARemoteIdWithoutRowFallsBackToThePackedRow) {
    LoadStatics(42);
    WorldRankingManager* m = WorldRankingManager::Instance();
    EXPECT_TRUE(Logged("유효하지 않은 ID(42)입니다."));
    // The same values as row 1 gives, so the rewards and ranks work as usual despite the unknown
    // id.
    EXPECT_EQ(m->RankerCount(), 1000000);
    EXPECT_EQ(m->HRScoreMin(), 50000);
    bool claimable = false;
    EXPECT_EQ(WorldRankingManager::GetNextRewardData(claimable)->target_rank, 900000);
}

TEST_F(WorldRankingTest, WithoutItsTemplateTheRankingRunsAndTheLobbyIsNotLeftWaiting) {
    const std::filesystem::path empty = data_ / "no_resources";
    std::filesystem::create_directories(empty);
    // Has to happen before the manager is first used, since the view's template is looked for when
    // it is built.
    engine::Paths::SetResourcePath(empty.string());
    LoadStatics(3);
    int hidden = 0;
    WorldRankingManager::Show([&] { ++hidden; });
    // The callback runs at once when there is no view to close later; a lobby waiting for it would
    // otherwise wait for good.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(View(), nullptr);
    EXPECT_TRUE(Logged("WorldRankingManager WorldRanking/WorldRankingView에 프리팹이 없습니다."));
    UserData::TotalScore = 1250;
    WorldRankingManager::Refresh(true, false);
    EXPECT_EQ(WorldRankingManager::RecentInfo().PlayerRank, 4);
    // Nothing is checked after this call: it must simply cope with having no view.
    WorldRankingManager::RegistReddotAction([](bool) {});
}

// ---- the screen

TEST_F(WorldRankingTest, LeaderBoardShowsTheTopThreeAndThePlayersGroup) {
    LoadStatics(1);
    UserData::TotalScore = 25000;
    WorldRankingManager::Show();
    // Forty frames of 1/64 s, 0.625 s, let the opening finish.
    Frame(40);
    UI::WorldRankingView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsShown());
    UI::LowRankLayout* low = view->_leaderBoardView->_lowRankLayout.get();
    EXPECT_TRUE(low->gameObject()->activeSelf());
    EXPECT_FALSE(view->_leaderBoardView->_highRankLayout->gameObject()->activeSelf());
    EXPECT_TRUE(low->_goDot->activeSelf());
    const auto& nodes = low->Nodes();
    ASSERT_EQ(nodes.size(), 6u);
    // Both groups are listed from the lower place up, so the top three come as 3, 2, 1 and the
    // player, last in its group, sits at index 3.
    const int ranks[] = {3, 2, 1, 500003, 500002, 500001};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        RankerNodeView* n = nodes[i];
        EXPECT_EQ(n->Rank(), ranks[i]);
        EXPECT_EQ(n->IsPlayer(), ranks[i] == 500003);
        // The first three nodes take the marks of the upper group and the other three those of the
        // lower, whose index starts again at 0.
        const auto& mark = i < 3 ? low->_highRankMarks[i] : low->_lowRankMarks[i - 3];
        EXPECT_NEAR(n->transform()->position().y, mark->position().y, 0.01f);
        // The top three show a medal in place of the rank text.
        EXPECT_EQ(n->_txtRank->gameObject()->activeSelf(), ranks[i] > 3);
    }
    RankerNodeView* player = nodes[3];
    EXPECT_EQ(player->_txtName->text(), "Player");
    EXPECT_EQ(player->_txtScore->text(), "25000");
    EXPECT_EQ(player->_txtRank->text(), "500003");
    EXPECT_EQ(player->_imgBG->sprite(), player->_sprPlayerBG);
    EXPECT_EQ(player->_txtName->color(), RankerNodeView::TXT_COLOR_PLAYER);
    EXPECT_EQ(nodes[4]->_imgBG->color(), RankerNodeView::BG_COLOR);
    EXPECT_EQ(nodes[2]->_imgMedal->sprite(), nodes[2]->_sprGold);
    EXPECT_EQ(nodes[2]->_txtMedal->text(), "1");
}

TEST_F(WorldRankingTest, AMarkedUpNicknameIsShownAsTypedOnItsNode) {
    LoadStatics(1);
    UserData::TotalScore = 25000;
    // A nickname that contains markup characters. The node has to show them as text and must not
    // let them style the label.
    const std::string name = screens_test::MarkedUpNames()[0];
    UserData::SetPlayer_NickName(name);
    WorldRankingManager::Show();
    Frame(40);
    UI::WorldRankingView* view = View();
    ASSERT_NE(view, nullptr);
    const auto& nodes = view->_leaderBoardView->_lowRankLayout->Nodes();
    ASSERT_EQ(nodes.size(), 6u);
    EXPECT_EQ(screens_test::ShownText(nodes[3]->_txtName.get()), name);
    EXPECT_TRUE(screens_test::UnstyledFrom(nodes[3]->_txtName.get(), "<"));
}

TEST_F(WorldRankingTest, LeaderBoardShowsTheTopSixWithThePlayerAmongThem) {
    LoadStatics(3);
    struct Case {
        int score, place;
    };
    for (Case c : {Case{1250, 4}, Case{1450, 2}}) {
        SCOPED_TRACE(c.place);
        UserData::TotalScore = c.score;
        WorldRankingManager::Show();
        Frame(40);
        UI::WorldRankingView* view = View();
        ASSERT_TRUE(view->IsShown());
        UI::HighRankLayout* high = view->_leaderBoardView->_highRankLayout.get();
        EXPECT_TRUE(high->gameObject()->activeSelf());
        EXPECT_FALSE(view->_leaderBoardView->_lowRankLayout->gameObject()->activeSelf());
        const auto& nodes = high->Nodes();
        // The list behind this layout has seven entries with the player among them, but six places
        // are shown, so the lowest ranker is left out.
        ASSERT_EQ(nodes.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(nodes[i]->Rank(), 6 - static_cast<int>(i));
            EXPECT_NEAR(nodes[i]->transform()->position().y, high->_marks[i]->position().y, 0.01f);
        }
        // Nodes run from rank 6 to rank 1, so fourth place is index 2 and second place is index 4.
        RankerNodeView* player = nodes[static_cast<size_t>(6 - c.place)];
        EXPECT_TRUE(player->IsPlayer());
        EXPECT_EQ(player->_txtName->text(), "Player");
        if (c.place == 4) {
            EXPECT_TRUE(player->_txtRank->gameObject()->activeSelf());
            EXPECT_EQ(player->_txtRank->text(), "4");
        } else {
            EXPECT_FALSE(player->_txtRank->gameObject()->activeSelf());
            EXPECT_EQ(player->_imgMedal->sprite(), player->_sprSilver);
        }
        // The view needs time to close before the next case, as a Show during the closing would be
        // ignored.
        view->Hide();
        Frame(30);
    }
}

TEST_F(WorldRankingTest, ShowAndHideRunOnceAtATime) {
    LoadStatics(3);
    std::vector<bool> popup;
    // Notes when the view reports itself as an open popup and when it stops doing so.
    Ashgrove::PopupHelper::AddListner([&](bool on) { popup.push_back(on); });
    WorldRankingManager::Instance();
    UI::WorldRankingView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->gameObject()->activeSelf());  // built hidden
    EXPECT_FALSE(view->_canvasGroup->blocksRaycasts);

    int hidden = 0;
    UserData::WorldRanking_Visit_Count = 0;
    WorldRankingManager::Show([&] { ++hidden; });
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_TRUE(view->IsBusy());
    EXPECT_FALSE(view->_canvasGroup->interactable);  // no touches while it opens
    // Adding 100 makes a wrongly kept second callback easy to tell from the first, which adds 1.
    WorldRankingManager::Show([&] { hidden += 100; });  // ignored while opening
    view->Hide();                                       // ignored too
    EXPECT_EQ(UserData::WorldRanking_Visit_Count, 1);
    EXPECT_EQ(popup, std::vector<bool>{true});
    Frame(40);
    EXPECT_TRUE(view->IsShown());
    EXPECT_TRUE(view->_canvasGroup->blocksRaycasts);

    view->_btnClose->Press();
    // The callback and the popup notice come when closing starts, while the view itself stays
    // active until its closing has run.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(popup, (std::vector<bool>{true, false}));
    // This press and the later Hide() must not run the callback again or send another popup
    // notice, which the final counts confirm.
    view->_btnClose->Press();  // still closing
    Frame(40);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_FALSE(view->_canvasGroup->interactable);
    view->Hide();  // nothing up: nothing happens
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(popup.size(), 2u);
}

TEST_F(WorldRankingTest, TheLobbyOpensTheRankingAndShowsItsRedDot) {
    LoadStatics(3);
    // Joins the ranking to the lobby: the button opens the view and reward changes switch the dot.
    // It is done before the lobby view is shown.
    WorldRankingManager::InstallLobbyLinks();
    Ashgrove::UI::MiddleView* mid = Ashgrove::UI::MiddleView::Instance();
    ASSERT_NE(mid, nullptr);
    mid->Show();
    EXPECT_FALSE(mid->GO_WorldRankingReddot->activeSelf());

    UserData::TotalScore = 400;  // rank below 900: the first reward is claimable
    WorldRankingManager::Refresh(true, true);
    EXPECT_TRUE(mid->GO_WorldRankingReddot->activeSelf());
    // Showing the lobby again must keep a dot that is already on.
    mid->Show();
    EXPECT_TRUE(mid->GO_WorldRankingReddot->activeSelf());

    mid->BTN_WorldRanking->Press();
    Frame(40);
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(View()->IsShown());
    // Claiming the reward for rank 900 leaves rank 7 as the next target, out of reach at 400
    // points, so the dot goes off without another refresh.
    View()->_rewardBoardView->_btn->Press();
    EXPECT_FALSE(mid->GO_WorldRankingReddot->activeSelf());
}

}  // namespace
}  // namespace world_ranking_test
