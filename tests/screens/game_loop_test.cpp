// The game loop through the real binary, headless: from a fresh data folder three matches are
// played through the screens the way a player does (tap to start, a bit of steering, tap the
// ranking board, "No, thanks" on the reward), watching the video when the revive popup comes in
// the first and buying an upgrade in the lobby before the second. After every run the saved
// records must hold what that step leaves: attempts, stage, coins, gems, silhouette progress,
// revives and upgrade counts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "appcore/Core/ExtensionMethod.h"
#include "tests/appcore/FirebaseJournal.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Korvane::Core::ExtensionMethod;

// Where a player taps: the first upgrade button (Level) in the lobby, anywhere on the board.
constexpr const char* kTapLevelUpgrade = "tap 166 1406";
constexpr const char* kTapBoard = "tap 450 800";

// One analytics event as the journal holds it: its frame, call, name and parameters.
struct Event {
    long long frame = 0;
    std::string call;
    std::string name;
    Json longs = Json::object();
    Json strings = Json::object();
};

class GameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ashgrove-loop-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(data());
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir_, ec);
    }
    fs::path data() const { return dir_ / "data"; }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Runs the game on the data folder with a script; returns the exit code, the output in log.
    int Run(const std::string& script, std::string& log) { return Run(script, log, data()); }
    int Run(const std::string& script, std::string& log, const fs::path& folder) {
        const fs::path file = dir_ / ("run" + std::to_string(++runs_) + ".txt");
        std::ofstream(file) << script;
        // A fixed seed and a date outside every season event, so that each run plays the same.
        const std::string cmd = std::string("'") + ASHGROVE_BINARY + "' --headless --seed 5 --now '2026/06/01 10:00:00'" +
                                " --data-dir '" + folder.string() + "' --script '" + file.string() + "' > '" +
                                (dir_ / "out.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        log = Read(dir_ / "out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A run that must succeed without an error line.
    void RunClean(const std::string& script, const fs::path& folder = {}) {
        std::string log;
        const int rc = Run(script, log, folder.empty() ? data() : folder);
        ASSERT_EQ(rc, 0) << log;
        ASSERT_EQ(log.find("[E]"), std::string::npos) << log;
    }

    // A saved record (name and text are both stored encoded), or null when there is none.
    Json Record(const std::string& name) const {
        const fs::path p = data() / ExtensionMethod::EncodeToBase64(name);
        if (!fs::exists(p)) return nullptr;
        auto text = ExtensionMethod::DecodeFromBase64(Read(p));
        if (!text) return nullptr;
        return Json::parse(*text, nullptr, false);
    }
    void WriteRecord(const std::string& name, const Json& value) const {
        std::ofstream(data() / ExtensionMethod::EncodeToBase64(name)) << ExtensionMethod::EncodeToBase64(value.dump());
    }
    // A field of the progress record (every value there is a string); `fresh` before there is a record.
    int Progress(const char* key, int fresh = -1) const {
        const Json r = Record("PlayerData");
        if (r.is_null()) return fresh;
        if (!r.is_object() || !r.contains(key)) return -1;
        return std::stoi(r[key].get<std::string>());
    }
    int Coins() const {
        const Json r = Record("UserData");
        if (r.is_null()) return 0;
        return r.is_object() ? r.value("coin", -1) : -1;
    }

    // The analytics events of a folder's journal from line `from` on, in order.
    static std::vector<Event> Events(const fs::path& folder, size_t from, size_t* lines = nullptr) {
        std::vector<Event> out;
        std::istringstream in(Read(folder / "analytics.jsonl"));
        std::string line;
        size_t n = 0;
        for (; std::getline(in, line); ++n) {
            if (n < from) continue;
            const Json j = Json::parse(line, nullptr, false);
            if (!j.is_object() || !j.contains("params")) continue;
            const Json& p = j["params"];
            Event e;
            e.frame = j.value("frame", 0LL);
            e.call = j.value("call", "");
            if (j.value("service", "") == "Firebase" && e.call == "LogEvent") {
                // A Firebase event: its name and its parameters by kind.
                e.call = "Firebase.LogEvent";
                e.name = p.value("name", "");
                const auto params = p.find("parameters");
                if (params != p.end() && params->is_object()) {
                    for (auto it = params->begin(); it != params->end(); ++it) {
                        if (it->is_number_integer()) e.longs[it.key()] = *it;
                        if (it->is_string()) e.strings[it.key()] = *it;
                    }
                }
            } else if (e.call == "NewDesignEvent") {
                e.name = p.value("eventId", "");  // "<mode>:PC"
            } else {
                e.name = p.value("eventName", "");
            }
            for (const Json& kv : p.value("longParams", Json::array())) e.longs[kv["Name"].get<std::string>()] = kv["Value"];
            for (const Json& kv : p.value("stringParams", Json::array()))
                e.strings[kv["Name"].get<std::string>()] = kv["Value"];
            out.push_back(std::move(e));
        }
        if (lines) *lines = n;
        return out;
    }
    // The events of this test's folder sent since the last call.
    std::vector<Event> NewEvents() { return Events(data(), seenEvents_, &seenEvents_); }
    static std::vector<Event> Named(const std::vector<Event>& events, const std::string& name) {
        std::vector<Event> out;
        for (const Event& e : events)
            // The custom events are the match's milestones; the GameAnalytics design event marks its start.
            if ((e.name == name && e.call == "Firebase.LogEvent" && !ashgrove_test::IsBuiltInFirebaseEvent(e.name)) ||
                (e.call == "NewDesignEvent" && e.name.ends_with(":" + name)))
                out.push_back(e);
        return out;
    }
    size_t Count(const std::string& file, const std::string& what) const {
        const std::string text = Read(data() / file);
        size_t n = 0;
        for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
        return n;
    }

    // What one match leaves in the records, from the state before it and how it ended.
    struct Progression {
        int attempts, stage, stageAttempts, coins, gems, shadowId, shadowLeft;
    };
    Progression Snapshot() const {
        return {Progress("TotalAttemptCount", 0), Progress("CurPlayStage", 1), Progress("Player_TryAttempts", 0),
                Coins(),
                Progress("JamCoin", 0),
                Progress("CurShadowRewardID", 0),
                Progress("CurShadowRewardPlayCount", 0)};
    }

    // One match from the app's start to the next lobby: the script a player follows. `play` is
    // what the player does right after the start (steering, the revive video); the long wait then
    // covers the rest of the match (a revive popup left to run out, time-over and boss fight
    // included), and the board waits for the tap.
    static std::string MatchScript(const std::string& play) {
        return std::string("until-log [Korvane.Loader.OnDestroy] 30\n"
                           "seconds 1\n"
                           "press LobbyView.BTN_TapToStart\n") +
               play + "seconds 110\n" + kTapBoard +
               "\n"
               "seconds 6\n"
               "press RewardView.BTN_NoThanks\n"
               "until-line Ready 10\n"
               "quit\n";
    }

    // What to play for a match in which the player watches the revive video as soon as the popup
    // comes: a run on a copy of the folder shows when the player dies (the game runs the same with
    // the same seed, date and records), and the real run presses the video a second after that.
    // Without a popup in that match the player only survives.
    std::string WatchReviveVideo() {
        const fs::path probe = dir_ / "probe";
        fs::remove_all(probe);
        fs::copy(data(), probe, fs::copy_options::recursive);
        size_t from = 0;
        Events(probe, 0, &from);
        EXPECT_NO_FATAL_FAILURE(RunClean(MatchScript(""), probe));
        const std::vector<Event> events = Events(probe, from);
        const auto starts = Named(events, "PC");  // sent in the frame of the start press
        const auto ends = Named(events, "Try_End");
        if (starts.empty() || ends.empty()) return "";
        // A death with more than 10 s left brings the popup; unanswered it ends the match 5 s later.
        if (ends[0].strings.value("TryEndReason", "").rfind("StageFail", 0) != 0) return "";
        if (ends[0].longs.value("TryPlaytime", 80) >= 70) return "";
        const long long popup = ends[0].frame - 5 * 60;
        return "frames " + std::to_string(popup + 60 - starts[0].frame) + "\npress ReviveView.BTN_Revive_AD\n";
    }

    // Plays one match and checks the records against the ones before: one more attempt; the coins
    // earned in the match paid once; a cleared boss advances the stage; reaching the boss fight
    // pays a gem and takes the silhouette one match further; a watched revive video counts.
    void PlayAndCheck(const std::string& play, int levelUpgrades) {
        const Progression before = Snapshot();
        const int revivesBefore = Progress("Player_TotalReviveAttempts", 0);
        ASSERT_NO_FATAL_FAILURE(RunClean(MatchScript(play)));
        const std::vector<Event> events = NewEvents();
        const auto starts = Named(events, "Stage_Start");
        const auto ends = Named(events, "Try_End");
        const auto endStatus = Named(events, "Try_End_STATUS");
        const auto clears = Named(events, "Stage_Clear_STATUS");
        ASSERT_EQ(ends.size(), 1u);
        ASSERT_EQ(endStatus.size(), 1u);
        ASSERT_EQ(clears.size(), 1u);  // the exit sequence of the reward screen ran once
        // The match read the bought upgrades.
        if (!starts.empty()) {
            EXPECT_EQ(starts[0].longs.value("LevelUpgrade", -1), levelUpgrades);
        }
        EXPECT_EQ(endStatus[0].longs.value("LevelUpgrade", -1), levelUpgrades);

        const std::string reason = ends[0].strings.value("TryEndReason", "");
        const bool cleared = reason.rfind("StageClear", 0) == 0;
        const bool bossFight = cleared || reason.rfind("BossFail", 0) == 0;
        ASSERT_TRUE(bossFight || reason.rfind("StageFail", 0) == 0) << reason;
        const int earned = endStatus[0].longs.value("TryReserveCoins", -1);
        const bool revived = play.find("ReviveView.BTN_Revive_AD") != std::string::npos;
        ASSERT_GE(earned, 0);
        SCOPED_TRACE(reason + ", earned " + std::to_string(earned) + (revived ? ", revived" : ""));

        const Progression after = Snapshot();
        EXPECT_EQ(after.attempts, before.attempts + 1);
        EXPECT_EQ(Progress("Player_TotalAttempts"), after.attempts);  // every match here is a main-mode one
        EXPECT_EQ(after.stage, before.stage + (cleared ? 1 : 0));
        EXPECT_EQ(after.stageAttempts, cleared ? 0 : before.stageAttempts + 1);
        EXPECT_EQ(after.coins, before.coins + earned);  // "No, thanks": the coins once, no multiplier
        EXPECT_EQ(clears[0].longs.value("ClearReserveCoins", -1), after.coins);
        EXPECT_EQ(after.gems, before.gems + (bossFight ? 1 : 0));
        if (bossFight) {
            // The first silhouette row: skin 102 over three boss-fight matches.
            const int left = before.shadowId == 102 ? before.shadowLeft - 1 : 2;
            EXPECT_EQ(after.shadowId, 102);
            EXPECT_EQ(after.shadowLeft, left);
        } else {
            EXPECT_EQ(after.shadowId, before.shadowId);
            EXPECT_EQ(after.shadowLeft, before.shadowLeft);
        }
        EXPECT_EQ(Progress("CurShadowRewardOrder"), 1);
        // One revive per match at most, and only with the video watched.
        EXPECT_EQ(Progress("Player_TotalReviveAttempts"), revivesBefore + (revived ? 1 : 0));
        EXPECT_EQ(endStatus[0].longs.value("TryReviveAttempt", -1), revived ? 1 : 0);
        EXPECT_EQ(Progress("upgrade_button_1"), levelUpgrades);
    }

    fs::path dir_;
    int runs_ = 0;
    size_t seenEvents_ = 0;
};

TEST_F(GameLoopTest, ThreeMatchesThroughTheScreensWithAnUpgradeBetween) {
    SCOPED_TRACE("data folder (kept on failure): " + data().string());
    // Match 1 from a fresh folder: the lobby shows only tap-to-start; the player does not steer
    // and watches the video to come back when the revive popup comes.
    const std::string revive = WatchReviveVideo();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(revive, "") << "the first match has no revive popup any more: pick another seed";
    ASSERT_NO_FATAL_FAILURE(PlayAndCheck(revive, 0));
    // The video came from the ad layer, placed as the revive's.
    EXPECT_EQ(Count("ads_journal.jsonl", R"("service":"MaxSdk","call":"Show.rewarded","params":{"placement":"InGame_Revive"})"), 1u);
    EXPECT_EQ(Count("ads_journal.jsonl", R"("service":"MaxSdk","call":"OnAdReceivedReward.rewarded")"), 1u);
    EXPECT_EQ(Progress("TotalAttemptCount"), 1);
    // The lobby after the first match switched app-open ads on and saved it.
    EXPECT_EQ(Record("UserData").value("isOnOpenAppAds", false), true);

    // In the lobby with 800 coins the player taps the first upgrade button: exactly its price.
    Json core = Record("UserData");
    ASSERT_TRUE(core.is_object());
    core["coin"] = 800;
    WriteRecord("UserData", core);
    ASSERT_NO_FATAL_FAILURE(RunClean(std::string("until-log [Korvane.Loader.OnDestroy] 30\nseconds 1\n") +
                                     kTapLevelUpgrade + "\nseconds 0.5\nquit\n"));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Progress("upgrade_button_1"), 1);
    EXPECT_EQ(Progress("upgrade_button_2"), 0);
    EXPECT_EQ(Progress("upgrade_button_3"), 0);
    EXPECT_EQ(Progress("TotalAttemptCount"), 1);  // the tap bought, it did not start a match
    EXPECT_TRUE(Named(NewEvents(), "Stage_Start").empty());

    // Match 2 with the extra level, steered up for a moment.
    ASSERT_NO_FATAL_FAILURE(PlayAndCheck("drag 450 1100 450 950 0.5\n", 1));
    // Match 3: the player steers left, then right.
    ASSERT_NO_FATAL_FAILURE(PlayAndCheck("drag 450 1100 300 1100 0.4\ndrag 450 1100 600 1100 0.4\n", 1));
    EXPECT_EQ(Progress("TotalAttemptCount"), 3);

    // The lobby entries by match count: the review prompt at each entry with two matches (after
    // the second match and at the start of the third run), the banner from three matches on.
    // (Counted at one service: ByteBrew takes the same custom event.)
    size_t prompts = 0;
    std::istringstream journal(Read(data() / "analytics.jsonl"));
    for (std::string line; std::getline(journal, line);)
        if (line.find("\"service\":\"Firebase\"") != std::string::npos &&
            line.find("prompt_ratings") != std::string::npos)
            ++prompts;
    EXPECT_EQ(prompts, 2u);
    EXPECT_EQ(Count("ads_journal.jsonl", "\"MaxSdk\",\"call\":\"Create.banner\""), 1u);
}

}  // namespace
