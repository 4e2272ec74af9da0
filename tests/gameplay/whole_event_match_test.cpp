// A whole Snack event match of the real game binary, headless, with the autopilot steering. The
// player enters the way the game offers it: a player who has started three matches and has not
// seen the event's introduction, on a day inside the Snack period, gets the Snack introduction in
// the lobby, whose start button opens an event match free of the entry price. After the death the
// event result screen pays, and "No, thanks" goes back to the lobby.
//
// The run is deterministic for a seed; the death comes when a stronger snake catches the player.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "appcore/Core/FileSaveUtil.h"
#include "appcore/UserData.h"
#include "engine/core/Files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSeed = 5;
constexpr const char* kNow = "2026/12/25 12:00:00";  // inside the Snack period of the shipped data
constexpr const char* kEnd = "[IngameManager] 이벤트 매치가 끝났습니다";
// The introduction's start button.
constexpr const char* kEntry = "SnackEventOnboardingPopup.BTN_Start";

class WholeEventMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ashgrove-event-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir, ec);
    }
    template <class F>
    void InData(F f) const {
        engine::Paths::SetPersistentDataPath((dir / "data").string());
        f();
        engine::Paths::SetPersistentDataPath("");
    }
    // The progress record of a player with three matches started and the introduction pending.
    void PrepareRecord() const {
        const nlohmann::json record = {{"Version", "1"},
                                       {"CurPlayStage", "1"},
                                       {"TotalAttemptCount", "3"},
                                       {"Player_TotalAttempts", "3"},
                                       {"Event_Onboarding_Done", "false"}};
        InData([&] {
            ASSERT_TRUE(Korvane::Core::FileSaveUtil::Save(Ashgrove::UserData::FILE_NAME, record.dump(), true, true));
        });
    }
    nlohmann::json Record() const {
        std::string text;
        InData([&] { text = Korvane::Core::FileSaveUtil::Load(Ashgrove::UserData::FILE_NAME, true, true); });
        auto j = nlohmann::json::parse(text, nullptr, false);
        EXPECT_TRUE(j.is_object()) << text;
        return j;
    }
    static int Int(const nlohmann::json& r, const char* key) {
        return r.contains(key) ? std::atoi(r[key].get<std::string>().c_str()) : -1;
    }
    static float Float(const nlohmann::json& r, const char* key) {
        return r.contains(key) ? std::strtof(r[key].get<std::string>().c_str(), nullptr) : -1.0f;
    }
    static size_t Count(const std::string& log, const std::string& what) {
        size_t n = 0;
        for (size_t p = log.find(what); p != std::string::npos; p = log.find(what, p + 1)) ++n;
        return n;
    }
    int Run(const std::string& script, std::string& log) const {
        std::ofstream(dir / "script.txt") << script;
        const std::string cmd = std::string("'") + ASHGROVE_BINARY + "' --headless --autoplay --seed " +
                                std::to_string(kSeed) + " --now '" + kNow + "' --data-dir '" +
                                (dir / "data").string() + "' --script '" + (dir / "script.txt").string() + "' > '" +
                                (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir / "out.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        log = ss.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
};

TEST_F(WholeEventMatchTest, TheSnackIntroductionLeadsToAnEventMatchItsResultsAndBackToTheLobby) {
    PrepareRecord();
    const std::string script = std::string("until-line Ready 20\nseconds 2\npress ") + kEntry +
                               "\n"
                               "until-line \"1 페이즈\" 10\nuntil-line Playing 10\n"
                               "seconds 20\nscreenshot shots/event_match.png\n"
                               "until-log \"" + kEnd + "\" 900\n"
                               "seconds 6\nscreenshot shots/event_result.png\n"
                               "press EventRewardView.BTN_NoThanks\nuntil-line Ready 10\n";
    std::string log;
    const int code = Run(script, log);
    ASSERT_EQ(code, 0) << log;

    EXPECT_EQ(Count(log, "\nPlaying\n"), 1u);
    EXPECT_EQ(Count(log, kEnd), 1u);
    EXPECT_EQ(Count(log, "1 페이즈"), 1u);
    EXPECT_LT(log.find("1 페이즈"), log.find("\nPlaying\n"));
    EXPECT_EQ(log.find("[E]"), std::string::npos) << log;
    for (const char* shot : {"event_match.png", "event_result.png"}) EXPECT_TRUE(fs::exists(dir / "data" / "shots" / shot));

    // The match's counters in the progress record the lobby saved.
    const auto rec = Record();
    EXPECT_EQ(Int(rec, "EventAttemptCount"), 1);
    EXPECT_EQ(Int(rec, "TotalEventAttemptCount"), 1);
    EXPECT_EQ(Int(rec, "TotalAttemptCount"), 4);
    EXPECT_GT(Float(rec, "TotalEventPlaytime"), 20.0f);
    // The lobby's own match set-up starts the next try's play time afresh.
    EXPECT_EQ(Float(rec, "EventTryPlaytime"), 0.0f);
    EXPECT_GT(Int(rec, "EventTryEndLevel"), 0);
    EXPECT_EQ(Int(rec, "JamCoin"), 1);
    // The main mode's stage counters stay.
    EXPECT_EQ(Int(rec, "CurPlayStage"), 1);
    EXPECT_EQ(Int(rec, "Player_TryAttempts"), 0);
}

}  // namespace
