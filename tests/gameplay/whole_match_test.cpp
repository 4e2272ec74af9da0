// Whole matches of the real game binary, headless, with the autopilot steering: the 80-second
// clock, the time-over, the boss fight and its outcome in the saved progress record; and, with
// no script, the autopilot playing match after match through the screens on its own.
//
// The runs are deterministic for a seed, but any change to the game's tuning or to what draws
// random numbers turns a seed's match another way; so the scripted tests try seeds in turn (each
// on a fresh data folder) until one plays the match they are about, and the asserts follow the
// branch the log shows where they can.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "appcore/Core/FileSaveUtil.h"
#include "appcore/UserData.h"
#include "engine/core/Files.h"

namespace {

namespace fs = std::filesystem;

// Seeds tried for a player who outlives the clock, or who is caught by a stronger snake with
// more than 10 s left (the revive offer then runs out): a few matches in ten outlive the clock.
constexpr int kFirstSeed = 1;
constexpr int kSeedsToTry = 60;
// A seed for the unscripted run.
constexpr int kSoakSeed = 3;

constexpr const char* kTimeOver = "[IngameManager] 제한 시간이 끝났습니다.";
constexpr const char* kBossFight = "[IngameManager] 보스전을 시작합니다";
constexpr const char* kBossWon = "[IngameManager] 보스전 승리";
constexpr const char* kBossLost = "[IngameManager] 보스전 패배";
constexpr const char* kCaught = "[IngameManager] 적에게 잡혀 매치가 끝났습니다.";
constexpr float kLimit = 80.0f;
constexpr float kFrame = 1.0f / 60.0f;

// From the lobby to the results: a player's start, then (after the match) a touch on the ranking
// board and no thanks to the reward, which goes back to a fresh lobby.
constexpr const char* kStart = "until-line Ready 20\nseconds 1.5\npress LobbyView.BTN_TapToStart\n";
constexpr const char* kResults = "seconds 6\ntap 450 1350\nseconds 8\npress RewardView.BTN_NoThanks\nuntil-line Ready 20\n";

struct RunResult {
    int exitCode = -1;
    std::string log;
};

class WholeMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ashgrove-match-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    RunResult Run(const std::string& extra) const {
        const std::string cmd = std::string("'") + ASHGROVE_BINARY + "' --headless --autoplay --data-dir '" +
                                (dir / "data").string() + "' " + extra + " > '" + (dir / "out.txt").string() +
                                "' 2>&1";
        RunResult r;
        const int status = std::system(cmd.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(dir / "out.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        r.log = ss.str();
        return r;
    }
    RunResult RunScript(int seed, const std::string& script) const {
        std::ofstream(dir / "script.txt") << script;
        return Run("--seed " + std::to_string(seed) + " --script '" + (dir / "script.txt").string() + "'");
    }
    // The first seed whose run of the script succeeds and passes `wanted`, each on a fresh data
    // folder; the folder of that run is kept. Fails the test when none does.
    template <class Wanted>
    RunResult RunFirstSeed(const std::string& script, Wanted wanted) const {
        RunResult r;
        for (int seed = kFirstSeed; seed < kFirstSeed + kSeedsToTry; ++seed) {
            std::error_code ec;
            fs::remove_all(dir / "data", ec);
            fs::create_directories(dir / "data");
            r = RunScript(seed, script);
            if (r.exitCode == 0 && wanted(r)) return r;
        }
        ADD_FAILURE() << "no seed in " << kSeedsToTry << " plays this match; last run:\n" << r.log;
        return r;
    }

    // The saved progress record, field by field (every value is stored as text).
    nlohmann::json Record() const {
        engine::Paths::SetPersistentDataPath((dir / "data").string());
        const std::string text = Korvane::Core::FileSaveUtil::Load(Ashgrove::UserData::FILE_NAME, true, true);
        engine::Paths::SetPersistentDataPath("");
        auto j = nlohmann::json::parse(text, nullptr, false);
        EXPECT_TRUE(j.is_object()) << text;
        return j;
    }
    static int Int(const nlohmann::json& record, const char* key) {
        return record.contains(key) ? std::atoi(record[key].get<std::string>().c_str()) : -1;
    }
    static float Float(const nlohmann::json& record, const char* key) {
        return record.contains(key) ? std::strtof(record[key].get<std::string>().c_str(), nullptr) : -1.0f;
    }

    static size_t Count(const std::string& log, const std::string& what) {
        size_t n = 0;
        for (size_t p = log.find(what); p != std::string::npos; p = log.find(what, p + 1)) ++n;
        return n;
    }
    // The seconds left on the clock at each death the log reports.
    static std::vector<float> LeftAtDeaths(const std::string& log) {
        std::vector<float> out;
        const std::regex re("적에게 잡혀 매치가 끝났습니다\\. 남은 시간 ([0-9]+\\.[0-9])초");
        for (auto it = std::sregex_iterator(log.begin(), log.end(), re); it != std::sregex_iterator(); ++it)
            out.push_back(std::stof((*it)[1].str()));
        return out;
    }

    fs::path dir;
};

TEST_F(WholeMatchTest, TheClockRunsOutThenTheBossFightDecidesTheStage) {
    // No time-over in the first 79.9 s of play (the press runs one frame of it), then within the
    // next second; the fight starts after the banner and is decided within its 8 s.
    const std::string script = std::string(kStart) + "seconds 79.9\nuntil-log \"" + kTimeOver + "\" 1\n" +
                               "until-log \"" + kBossFight + "\" 10\nuntil-log \"] 보스전 \" 15\n" + kResults;
    const RunResult r = RunFirstSeed(script, [](const RunResult&) { return true; });
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(Count(r.log, "Autopilot on\n"), 1u);
    EXPECT_EQ(Count(r.log, "\nPlaying\n"), 1u);
    EXPECT_EQ(Count(r.log, kCaught), 0u);
    EXPECT_LT(r.log.find("\nPlaying\n"), r.log.find(kTimeOver));
    EXPECT_LT(r.log.find(kTimeOver), r.log.find(kBossFight));
    EXPECT_EQ(r.log.find("[E]"), std::string::npos) << r.log;

    const bool won = Count(r.log, kBossWon) == 1;
    ASSERT_NE(won, Count(r.log, kBossLost) == 1) << "one decision, either way:\n" << r.log;
    EXPECT_LT(r.log.find(kBossFight), r.log.find(won ? kBossWon : kBossLost));
    // The results went back to a fresh lobby on the stage the record names.
    EXPECT_NE(r.log.find(won ? "[IngameManager] 2스테이지를 준비합니다." : "[IngameManager] 1스테이지를 준비합니다."),
              std::string::npos);

    const auto rec = Record();
    EXPECT_EQ(Int(rec, "TotalAttemptCount"), 1);
    EXPECT_EQ(Int(rec, "Player_TotalAttempts"), 1);
    EXPECT_NEAR(Float(rec, "Player_TotalPlaytime"), kLimit, 3 * kFrame);
    if (won) {
        EXPECT_EQ(Int(rec, "CurPlayStage"), 2);
        for (const char* perStage : {"Player_TryAttempts", "Player_ReviveAttempts", "EventAttemptCount",
                                     "CurrentStageISWatchCount", "CurrentStageRVWatchCount"})
            EXPECT_EQ(Int(rec, perStage), 0) << perStage;
        EXPECT_EQ(Float(rec, "Player_StagePlaytime"), 0.0f);
    } else {
        EXPECT_EQ(Int(rec, "CurPlayStage"), 1);
        EXPECT_EQ(Int(rec, "Player_TryAttempts"), 1);
        EXPECT_NEAR(Float(rec, "Player_StagePlaytime"), kLimit, 3 * kFrame);
    }
}

TEST_F(WholeMatchTest, CaughtByAStrongerSnakeTheStageStays) {
    const std::string script = std::string(kStart) + "until-log \"" + kCaught + "\" 90\n" + kResults;
    const RunResult r = RunFirstSeed(script, [](const RunResult& run) {
        const std::vector<float> left = LeftAtDeaths(run.log);
        return left.size() == 1 && left[0] > 10.0f;
    });
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(Count(r.log, kTimeOver), 0u);
    EXPECT_EQ(Count(r.log, kBossFight), 0u);
    const std::vector<float> left = LeftAtDeaths(r.log);
    ASSERT_EQ(left.size(), 1u) << r.log;
    // Caught with more than 10 s left: the revive was offered and, unanswered, ran out.
    EXPECT_GT(left[0], 10.0f);
    EXPECT_NE(r.log.find("[IngameManager] 1스테이지를 준비합니다.", r.log.find(kCaught)), std::string::npos);

    const auto rec = Record();
    EXPECT_EQ(Int(rec, "CurPlayStage"), 1);
    EXPECT_EQ(Int(rec, "Player_TryAttempts"), 1);
    EXPECT_EQ(Int(rec, "Player_TotalAttempts"), 1);
    EXPECT_EQ(Int(rec, "Player_ReviveAttempts"), 0);
    EXPECT_EQ(rec.value("IsCurStageTryReviveAttempt", ""), "false");
    // The clock stood still from the death on: the play time is what the clock had used.
    EXPECT_NEAR(Float(rec, "Player_StagePlaytime"), kLimit - left[0], 0.05f + 2 * kFrame);
}

TEST_F(WholeMatchTest, WithoutAScriptTheAutopilotPlaysMatchAfterMatch) {
    // 200 s of game time: at least two whole matches.
    const RunResult r = Run("--seed " + std::to_string(kSoakSeed) + " --frames 12000");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    const size_t starts = Count(r.log, "\nPlaying\n");
    const size_t rewards = Count(r.log, "Autopilot pressed RewardView.BTN_NoThanks");
    EXPECT_GE(starts, 2u) << r.log;
    EXPECT_GE(rewards, 2u) << r.log;
    // Every start came from the lobby's button, every match left through both result screens.
    EXPECT_EQ(Count(r.log, "Autopilot pressed LobbyView.BTN_TapToStart"), starts);
    EXPECT_EQ(Count(r.log, "Autopilot tapped the ranking board"), rewards);
    // Each result screen leads back to a lobby; the run may end inside the last one's fade.
    const size_t readies = Count(r.log, "\nReady\n");
    ASSERT_GE(readies, 1u);
    const size_t returned = readies - 1;
    EXPECT_TRUE(rewards == returned || rewards == returned + 1) << rewards << " rewards, " << readies << " lobbies";
    EXPECT_EQ(r.log.find("[E]"), std::string::npos) << r.log;

    // A revive is offered for a death with more than 10 s left; the autopilot turns each down.
    const std::vector<float> left = LeftAtDeaths(r.log);
    size_t offers = 0;
    for (float l : left) offers += l > 10.0f;
    EXPECT_EQ(Count(r.log, "Autopilot pressed ReviveView.BTN_NoThanks"), offers);

    // Saved at each return to the lobby: the finished matches, and the clock time they used.
    const auto rec = Record();
    EXPECT_EQ(static_cast<size_t>(Int(rec, "TotalAttemptCount")), returned);
    EXPECT_EQ(Int(rec, "Player_ReviveAttempts"), 0);
    if (Count(r.log, kTimeOver) == 0) {
        float played = 0;
        for (size_t i = 0; i < returned && i < left.size(); ++i) played += kLimit - left[i];
        EXPECT_NEAR(Float(rec, "Player_StagePlaytime"), played, 0.1f * static_cast<float>(returned) + 0.1f);
    }
}

}  // namespace
