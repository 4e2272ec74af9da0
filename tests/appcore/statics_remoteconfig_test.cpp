// Remote configuration: the cleaning rule, the null-safe readers, and the overlay from the
// A/B-testing stand-in (values, isChanged, late and missing answers).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "appcore/ABTest/ByteBrewABTestHelper.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "appcore/Tidewell/Util/StringExtension.h"
#include "engine/core/Files.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/PlatformConfig.h"
#include "platform/remoteconfig/ByteBrew.h"

using namespace Korvane::Statics;
using Korvane::Core::ABTestHelper::ByteBrewABTestHelper;
using Korvane::Tidewell::Util::StringExtension;

namespace {

// The values the overlay tests start from. The first row describes the key column; the others
// decide which keys a remote answer may change, since the overlay adds no rows of its own.
constexpr const char* kPacked = R"([{"key": ""},
    {"key": "IS_INTERVAL", "value": "60"}, {"key": "IS_N_SECSHOW", "value": "300;3"},
    {"key": "L_B_SPEED", "value": "1.5"}, {"key": "EVENT_POPUP", "value": "1"},
    {"key": "AOA_ENABLE", "value": "1"}, {"key": "WR_DATA_ID", "value": "1"}])";

// Spaces, control characters, quotes, square and curly brackets, the bar, the backslash and
// non-ASCII bytes are dropped wherever they stand, not just at the ends: "[1, 2]" becomes "1,2"
// and the date and time in the last case run together. Nothing is put in their place, so a value
// of dropped characters alone cleans to an empty string.
TEST(StaticsRemoteCleaning, KeepsOnlyTheAllowedCharacters) {
    struct Case {
        const char* remote;
        const char* clean;
    } cases[] = {
        {"90", "90"},
        {" ", ""},
        {"", ""},
        {"5;3", "5;3"},
        {"60\n", "60"},
        {"\t 1.25 \r\n", "1.25"},
        {"\"quoted\"", "quoted"},
        {"'single'", "single"},
        {"[1, 2]", "1,2"},
        {"{a|b\\c}", "abc"},
        {"a,./<>?;:~!@#$%^&*()_+-=`z", "a,./<>?;:~!@#$%^&*()_+-=`z"},
        {"+,-./0123456789:;<=", "+,-./0123456789:;<="},  // the whole range from + to =
        {">?@", ">?@"},
        {"값10", "10"},
        {"caf\xC3\xA9 \xF0\x9F\x90\x8D!", "caf!"},
        {"2026/12/18 02:53:41", "2026/12/1802:53:41"},
    };
    for (const auto& c : cases) EXPECT_EQ(ByteBrewABTestHelper::CleanValue(c.remote), c.clean) << "[" << c.remote << "]";
}

class StaticsRemoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::FrameLoop::ResetSystems();
        engine::MainThread::Clear();
        engine::Time::Reset();
        engine::PlatformConfig::Clear();
        platform::ByteBrew::Reset();
        DataBase::Clear();
        // Two scenes are listed so that a test can load the second one and see which objects
        // outlive the first.
        engine::SceneManager::SetBuildList({{"Boot", [](engine::Scene&) {}}, {"Main", [](engine::Scene&) {}}});
        engine::SceneManager::LoadSceneNow(0);
        engine::Debug::SetFilterLogType(engine::LogType::Log);
        // The hook captures this fixture, so TearDown has to remove it before the object goes
        // away. An error lands in both lists: lines holds the whole log, errors just the failures.
        hook_ = engine::Debug::AddLogHook([this](const std::string& text, const std::string&, engine::LogType type) {
            lines.push_back(text);
            if (type == engine::LogType::Error) errors.push_back(text);
        });
    }
    void TearDown() override {
        engine::Debug::RemoveLogHook(hook_);
        // dir_ stays empty in a test that made no resource folder. The error_code form of
        // remove_all keeps a failed clean-up from throwing out of TearDown.
        if (!dir_.empty()) {
            engine::Paths::SetResourcePath("");
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
        engine::Resources::UnloadAll();
        engine::PlatformConfig::Clear();
        platform::ByteBrew::Reset();
        engine::MainThread::Clear();
        engine::World::Reset();
        engine::FrameLoop::ResetSystems();
        DataBase::Clear();
    }

    // A resource folder holding the SDK's template, and the packed rows.
    void WithSdkTemplate(bool withTemplate = true) {
        // Process id plus a random number keeps test processes running side by side out of each
        // other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("ashgrove-remote-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        if (withTemplate)
            std::ofstream(dir_ / "ByteBrew.json") << R"({"name": "ByteBrew", "components": [{"type": "ByteBrew"}]})";
        engine::Paths::SetResourcePath(dir_.string());
        // Resources loaded earlier may still be held, and a template from another folder would
        // then hide that this one has none.
        engine::Resources::UnloadAll();
    }
    void Script(const char* section) {
        engine::PlatformConfig::Set(nlohmann::ordered_json::parse(std::string(R"({"remoteConfig": )") + section + "}"));
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Step(1.0 / 60.0);
    }
    // Steps frames until `done` or `seconds` of frame time pass; true when done in time.
    static bool WaitUpTo(double seconds, const std::function<bool()>& done) {
        // The limit counts from the current frame time, so waits can follow one another in a test.
        // The condition is checked before the clock: one that already holds returns true without a
        // frame, and one met by the last frame still counts. Five seconds are about 300 steps of
        // 1/60.
        const double end = engine::Time::timeAsDouble() + seconds;
        while (!done()) {
            if (engine::Time::timeAsDouble() >= end) return false;
            engine::FrameLoop::Step(1.0 / 60.0);
        }
        return true;
    }
    std::string Value(const char* key) { return StringExtension::RemoteConfigToString(key); }

    // Init, refresh, and wait for the answer: the calls start-up makes.
    std::vector<bool> Overlay(double budget = 5.0) {
        // Answers are collected in a list, not a flag, so a comparison with {true} also proves
        // that there was exactly one. If the service never gets ready, the refresh is still asked
        // for once the budget is spent.
        ByteBrewABTestHelper::Init();
        std::vector<bool> answers;
        WaitUpTo(budget, [] { return ByteBrewABTestHelper::IsInited(); });
        ByteBrewABTestHelper::UpdateRemoveConfig([&answers](bool changed) { answers.push_back(changed); });
        WaitUpTo(budget, [&answers] { return !answers.empty(); });
        Frames(3);  // nothing more comes
        return answers;
    }

    std::vector<std::string> lines, errors;

private:
    int hook_ = 0;
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(StaticsRemoteTest, ReadersGiveNeutralValuesForMissingKeys) {
    // Each reader parses the whole text or gives zero. "1.5" is 0 as int and long, not 1, and
    // 9000000000 is too big for an int, which gives 0 and not the largest int, while the long
    // reader returns it in full.
    DataBase::Parse<RemoteConfig>(R"([{"key": ""},
        {"key": "I", "value": "42"}, {"key": "F", "value": "1.5"}, {"key": "L", "value": "9000000000"},
        {"key": "BAD", "value": "abc"}, {"key": "EMPTY", "value": ""}, {"key": "NOVALUE"}])");
    struct Case {
        const char* key;
        std::string text;
        int i;
        long long l;
        float f;
    } cases[] = {
        {"I", "42", 42, 42, 42.f},       {"F", "1.5", 0, 0, 1.5f},        {"L", "9000000000", 0, 9000000000LL, 9e9f},
        {"BAD", "abc", 0, 0, 0.f},       {"EMPTY", "", 0, 0, 0.f},        {"NOVALUE", "", 0, 0, 0.f},
        {"MISSING", "", 0, 0, 0.f},      {"", "", 0, 0, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(StringExtension::RemoteConfigToString(c.key), c.text);
        EXPECT_EQ(StringExtension::RemoteConfigToInt(c.key), c.i);
        EXPECT_EQ(StringExtension::RemoteConfigToLong(c.key), c.l);
        EXPECT_FLOAT_EQ(StringExtension::RemoteConfigToFloat(c.key), c.f);
        // A float cannot hold 9000000000: 9e9f is 8999999488. The double reader keeps the exact
        // number, so this row needs the double literal; 42 and 1.5 are exact in both types.
        EXPECT_DOUBLE_EQ(StringExtension::RemoteConfigToDouble(c.key), static_cast<double>(c.f == 9e9f ? 9e9 : c.f));
    }
}

TEST_F(StaticsRemoteTest, OverlayReplacesChangedValuesOnly) {
    WithSdkTemplate();
    DataBase::Parse<RemoteConfig>(kPacked);
    // Covers a bare JSON number, a value that cleans to nothing, one with a trailing line break,
    // one equal to the packed value and a key without a row. WR_DATA_ID is left out to show that
    // silence about a key changes nothing.
    Script(R"({"values": {"IS_INTERVAL": 90, "IS_N_SECSHOW": "5;3", "L_B_SPEED": " ", "EVENT_POPUP": "0\n",
                          "AOA_ENABLE": "1", "UNKNOWN_KEY": "7"}})");
    EXPECT_EQ(Overlay(), std::vector<bool>{true});
    EXPECT_EQ(Value("IS_INTERVAL"), "90");
    EXPECT_EQ(Value("IS_N_SECSHOW"), "5;3");
    EXPECT_EQ(Value("L_B_SPEED"), "1.5");   // cleans to nothing: the packed value stands
    EXPECT_EQ(Value("EVENT_POPUP"), "0");   // the line break is gone
    EXPECT_EQ(Value("AOA_ENABLE"), "1");
    EXPECT_EQ(Value("WR_DATA_ID"), "1");    // unknown to the service
    EXPECT_FALSE(DataBase::ContainsKey<RemoteConfig>("UNKNOWN_KEY"));
    EXPECT_TRUE(errors.empty());

    const auto has = [this](const std::string& s) { return std::find(lines.begin(), lines.end(), s) != lines.end(); };
    EXPECT_TRUE(has("[Korvane.ByteBrewABTestHelper.Init] BEGIN"));
    EXPECT_TRUE(has("[Korvane.ByteBrewABTestHelper.Init] END | result: False"));  // initialises on a later frame
    EXPECT_TRUE(has("[Korvane.ByteBrewABTestHelper.UpdateRemoveConfig] CALL | ByteBrew.RemoteConfigsUpdated"));
    EXPECT_TRUE(has("[Korvane.ByteBrewABTestHelper.UpdateRemoveConfig] CALLBACK | ByteBrew.RemoteConfigsUpdated"));
    EXPECT_TRUE(has("[Korvane.ByteBrewABTestHelper.UpdateRemoveConfig] key: IS_INTERVAL,  cur: 60,  new: 90"));
    // The log shows the value after cleaning, so the single space sent for L_B_SPEED appears as
    // nothing, and the line is written although the packed value stays.
    EXPECT_TRUE(has("[Korvane.ByteBrewABTestHelper.UpdateRemoveConfig] key: L_B_SPEED,  cur: 1.5,  new: "));
    EXPECT_TRUE(has("[Korvane.ByteBrewABTestHelper.UpdateRemoveConfig] END | isChanged: True"));
    // The SDK object keeps itself across scene loads.
    engine::SceneManager::LoadSceneNow(1);
    EXPECT_NE(engine::GameObject::Find("ByteBrew"), nullptr);
}

TEST_F(StaticsRemoteTest, SameOrNoValuesLeaveIsChangedFalse) {
    WithSdkTemplate();
    DataBase::Parse<RemoteConfig>(kPacked);
    // Both values equal the packed ones, the second only once its spaces are removed, so the
    // comparison must follow the cleaning. Comparing the raw text would report a change.
    Script(R"({"values": {"IS_INTERVAL": "60", "L_B_SPEED": " 1.5 "}})");
    EXPECT_EQ(Overlay(), std::vector<bool>{false});
    EXPECT_EQ(Value("L_B_SPEED"), "1.5");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[Korvane.ByteBrewABTestHelper.UpdateRemoveConfig] END | isChanged: False"),
              lines.end());
}

// No rows are parsed here. The callback must still come, or start-up code waiting for it would use
// up its whole budget.
TEST_F(StaticsRemoteTest, NoRemoteConfigRowsReportsFalse) {
    WithSdkTemplate();
    EXPECT_EQ(Overlay(), std::vector<bool>{false});
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[Korvane.ByteBrewABTestHelper.UpdateRemoveConfig] END | not found remoteconfig. isChanged: FALSE"),
              lines.end());
}

TEST_F(StaticsRemoteTest, TheAnswerNeverComesInsideTheCall) {
    WithSdkTemplate();
    DataBase::Parse<RemoteConfig>(kPacked);
    Script(R"({"values": {"IS_INTERVAL": "90"}})");
    ByteBrewABTestHelper::Init();
    EXPECT_FALSE(ByteBrewABTestHelper::IsInited());
    int answers = 0;
    // A request made before initialisation is kept, not refused. The first frame initialises the
    // service and the second delivers the answer, so callers may rely on the call returning before
    // their callback runs.
    ByteBrewABTestHelper::UpdateRemoveConfig([&answers](bool) { ++answers; });  // asked before initialisation
    EXPECT_EQ(answers, 0);
    Frames(1);
    EXPECT_TRUE(ByteBrewABTestHelper::IsInited());
    EXPECT_EQ(answers, 0);
    Frames(1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(Value("IS_INTERVAL"), "90");
}

TEST_F(StaticsRemoteTest, MissingSdkTemplateLogsAndNeverInitialises) {
    WithSdkTemplate(false);
    DataBase::Parse<RemoteConfig>(kPacked);
    ByteBrewABTestHelper::Init();
    // With a template, one frame is enough to initialise, so ten leave ample room to show that it
    // does not happen. The failure is logged once, not on each frame.
    Frames(10);
    EXPECT_EQ(errors, std::vector<std::string>{"[ByteBrewABTestHelper.Init] ByteBrew 프리팹 로드에 실패했습니다."});
    EXPECT_FALSE(ByteBrewABTestHelper::IsInited());
}

// The two scripts fail at different stages: the first never reports itself ready, the second does
// but leaves the refresh unanswered. The caller sees the same in both, no callback, and has to
// rely on its own time limit.
TEST_F(StaticsRemoteTest, ScriptedSilenceTimesOutAndPackedValuesStand) {
    struct Case {
        const char* name;
        const char* script;
        bool inited;
    } cases[] = {
        {"never ready", R"({"neverReady": true, "values": {"IS_INTERVAL": "90"}})", false},
        {"never calls back", R"({"neverCallBack": true, "values": {"IS_INTERVAL": "90"}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not per case, so the state left by the previous script is
        // cleared by hand. The clock runs on, which is harmless because WaitUpTo measures from the
        // current time.
        platform::ByteBrew::Reset();
        engine::MainThread::Clear();
        DataBase::Clear();
        WithSdkTemplate();
        DataBase::Parse<RemoteConfig>(kPacked);
        Script(c.script);
        ByteBrewABTestHelper::Init();
        EXPECT_EQ(WaitUpTo(5.0, [] { return ByteBrewABTestHelper::IsInited(); }), c.inited);
        int answers = 0;
        ByteBrewABTestHelper::UpdateRemoveConfig([&answers](bool) { ++answers; });
        EXPECT_FALSE(WaitUpTo(5.0, [&answers] { return answers > 0; }));
        Frames(600);  // ten more seconds: still nothing, and nothing piles up in the queue
        EXPECT_EQ(answers, 0);
        EXPECT_EQ(Value("IS_INTERVAL"), "60");
        EXPECT_EQ(engine::MainThread::PendingCount(), 0u);
    }
}

TEST_F(StaticsRemoteTest, ALateServiceStillOverlaysAfterTheBudget) {
    WithSdkTemplate();
    DataBase::Parse<RemoteConfig>(kPacked);
    // Initialised at 7 s plus 0.5 s for the refresh puts the answer at about 7.5 s. The first wait
    // gives up at 5 s and the second would run to 10 s, so the answer falls inside the second.
    Script(R"({"initDelaySeconds": 7, "refreshDelaySeconds": 0.5, "values": {"IS_INTERVAL": "120"}})");
    ByteBrewABTestHelper::Init();
    EXPECT_FALSE(WaitUpTo(5.0, [] { return ByteBrewABTestHelper::IsInited(); }));  // the start-up budget runs out
    std::optional<bool> answer;
    ByteBrewABTestHelper::UpdateRemoveConfig([&answer](bool changed) { answer = changed; });
    EXPECT_EQ(Value("IS_INTERVAL"), "60");
    EXPECT_TRUE(WaitUpTo(5.0, [&answer] { return answer.has_value(); }));
    // The small tolerance allows for rounding when many steps of 1/60 are added up.
    EXPECT_GE(engine::Time::unscaledTimeAsDouble(), 7.0 + 0.5 - 1e-6);  // initialised at 7 s, then the refresh
    EXPECT_EQ(answer, std::optional<bool>(true));
    EXPECT_EQ(Value("IS_INTERVAL"), "120");
}
