// The development error reporter against the chat service stand-in, inside a booted game.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <thread>

#include "SaveFolderFixture.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/Core/App.h"
#include "appcore/Core/Loader.h"
#include "appcore/Core/SlackLogger.h"
#include "appcore/Core/User.h"
#include "appcore/Scenes/GameScenes.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Helper.h"
#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/PlatformConfig.h"
#include "engine/runtime/Systems.h"
#include "gameplay/GameStateManager.h"
#include "platform/StandIn.h"
#include "platform/analytics/AnalyticsPlatform.h"
#include "platform/attribution/Adjust.h"
#include "platform/chat/ChatWebApi.h"
#include "platform/firebase/Firebase.h"
#include "platform/remoteconfig/ByteBrew.h"
#include "platform/social/Facebook.h"
#include "tests/fixtures/WholeGameReset.h"

namespace {

using Korvane::Core::SlackLogger;
using nlohmann::ordered_json;
using platform::chat::ChatWebApi;

// Simulated seconds per frame. Frame counts in the tests convert at 60 to the second: Run(300) is
// 5 s.
constexpr double kDt = 1.0 / 60.0;
// Written into the settings by Boot and later searched for in the journal and the log, so it has
// to be a text that would not turn up there by chance.
constexpr const char* kToken = "test-bot-token-5150";

// Clears the reporter's static state along with the rest of the app. It runs before each test and
// is also handed to ShutDownGame as the reset to use there.
void ResetGame() {
    ashgrove_test::ResetAppCore();
    SlackLogger::ResetStatics();
}

// A test boots the game up to the end of its start-up chain, logs an error or calls
// SlackLogger::Send, and steps frames while the report goes out. The requests collected by
// ChatWebApi and the captured log lines then show what was sent and how the report ended.
class SlackLoggerTest : public ashgrove_test::SaveFolderFixture {
protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        engine::Paths::SetResourcePath("");
        engine::Resources::UnloadAll();
        engine::World::Reset();
        engine::FrameLoop::ResetSystems();
        // Installed after ResetSystems, so that a test works with one fresh set and not with what
        // an earlier test left behind.
        engine::InstallEngineSystems();
        engine::Time::Reset();
        engine::Application::ResetQuit();
        engine::Screen::SetSize(engine::Screen::kVirtualWidth, engine::Screen::kVirtualHeight);
        ResetGame();
    }
    void TearDown() override {
        ashgrove_test::ShutDownGame(ResetGame);
        SaveFolderFixture::TearDown();
    }

    // A booted game past its start-up chain, in a development build (or not) with a bot token and
    // a developer from the data folder's local settings.
    void Boot(bool dev = true) {
        // The pieces join into one JSON object: {"_dev": true, "_slackBotToken":
        // "test-bot-token-5150", "_developerId": "U0DEV7"}. The stream is a temporary, so the file
        // is closed and complete at the end of this statement, before the settings are used again.
        std::ofstream(dir / "settings.json") << (dev ? R"({"_dev": true, )" : R"({"_dev": false, )")
                                             << R"("_slackBotToken": ")" << kToken
                                             << R"(", "_developerId": "U0DEV7"})";
        // Settings held from before are let go, so that the file just written takes effect when
        // the game boots.
        Korvane::BuildTools::BuildSetting::Release();
        engine::SceneManager::SetBuildList(Ashgrove::GameScenes::BuildList());
        // A failing ASSERT leaves only Boot, not the calling test. It also requires this method to
        // return void.
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(0));
        ASSERT_TRUE(RunUntil("[Korvane.App.Start] End", 600));
        // Start from a clean reporter: whatever start-up logged is not under test.
        Run(400);
        // Start-up errors may already have used up the once-per-trace rule. The reset forgets
        // them, and emptying `lines` keeps Count and RunUntil from matching old entries.
        SlackLogger::ResetStatics();
        lines.clear();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine::FrameLoop::Step(kDt);
    }
    // Compares the whole text, not a part of it, so the expected line has to be given exactly as
    // logged.
    bool Logged(const std::string& text) const {
        for (const auto& l : lines)
            if (l.text == text) return true;
        return false;
    }
    int Count(const std::string& text) const {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of equal lines.
        for (const auto& l : lines) n += l.text == text;
        return n;
    }
    bool RunUntil(const std::string& text, int maxFrames) {
        // The log is checked before each step, so a line that is already there costs no frame. The
        // final look after the loop catches one that came in the last step.
        for (int i = 0; i < maxFrames && !Logged(text); ++i) engine::FrameLoop::Step(kDt);
        return Logged(text);
    }
    static const std::vector<ChatWebApi::Received>& Requests() { return ChatWebApi::ReceivedRequests(); }
    static std::string Field(const ChatWebApi::Received& r, const char* name) {
        const std::string* v = r.form.Find(name);
        return v ? *v : "<none>";
    }
    // Keeps the order of the form, so comparing with a list checks the field order as well as the
    // set of names.
    static std::vector<std::string> Names(const ChatWebApi::Received& r) {
        std::vector<std::string> names;
        for (const auto& f : r.form.fields) names.push_back(f.name);
        return names;
    }
};

TEST_F(SlackLoggerTest, AnErrorIsReportedAsMessageThreadReplyAndScreenshot) {
    Boot();
    engine::Debug::LogError("NullReference at the lobby");
    // "End" is the last line of a successful report. Waiting for it means that all three requests
    // have been made before they are counted.
    ASSERT_TRUE(RunUntil("SEND_TO_SLACK] End", 400));
    // ("Begin." is logged inside the log hook, so it reaches the sinks but no other hook.)
    for (const char* step : {"SEND_TO_SLACK] Send main message.",
                             "SEND_TO_SLACK] Send thread message.", "SEND_TO_SLACK] Send screenshop message."})
        EXPECT_EQ(Count(step), 1) << step;

    // Guards the three index accesses below. The order is fixed because the reply and the upload
    // both need the thread id that comes from the first answer.
    ASSERT_EQ(Requests().size(), 3u);
    const auto& main = Requests()[0];
    const auto& reply = Requests()[1];
    const auto& upload = Requests()[2];
    EXPECT_EQ(main.path, "/api/chat.postMessage");
    EXPECT_EQ(Names(main), (std::vector<std::string>{"token", "channel", "text", "attachments", "icon_emoji", "username"}));
    EXPECT_EQ(Field(main, "token"), kToken);
    EXPECT_EQ(Field(main, "channel"), Korvane::BuildTools::BuildSetting::DEFAULT_SLACK_CHANNEL);
    // The text ends with a mention of the developer, built from the `_developerId` that Boot
    // wrote: "U0DEV7" becomes "<@U0DEV7>" on a line of its own.
    EXPECT_EQ(Field(main, "text"), "`이슈 발생!`  Android  v" + engine::Application::version() + "  " +
                                       engine::Application::productName() + "\n<@U0DEV7>");
    EXPECT_EQ(Field(main, "attachments"),
              R"([{"color":"ff5040","title":"Exception type","text":"NullReference at the lobby"}])");
    EXPECT_EQ(Field(main, "icon_emoji"), ":" + Korvane::BuildTools::BuildSetting::CODE() + ":");
    EXPECT_EQ(Field(main, "username"), engine::Application::productName());

    EXPECT_EQ(reply.path, "/api/chat.postMessage");
    EXPECT_EQ(Names(reply),
              (std::vector<std::string>{"token", "thread_ts", "channel", "attachments", "icon_emoji", "username"}));
    // Taken from the reply and compared again at the upload, which shows that both were put under
    // one thread.
    const std::string thread = Field(reply, "thread_ts");
    EXPECT_FALSE(thread.empty());
    const ordered_json attachments = ordered_json::parse(Field(reply, "attachments"));
    // Three device entries plus the call stack. The loop below relies on this count.
    ASSERT_EQ(attachments.size(), 4u);
    const std::pair<const char*, std::string> device[] = {{"Device Name", engine::SystemInfo::deviceName()},
                                                          {"Device Model", engine::SystemInfo::deviceModel()},
                                                          {"Operating System", engine::SystemInfo::operatingSystem()}};
    // Both sides are dumped to text from ordered JSON, so the key order color, title, text is
    // checked as well as the values.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(attachments[i].dump(), ordered_json({{"color", "5040ff"}, {"title", device[i].first},
                                                       {"text", "- " + device[i].second}})
                                             .dump());
    EXPECT_EQ(attachments[3]["color"], "50ff40");
    EXPECT_EQ(attachments[3]["title"], "Callstack");
    EXPECT_FALSE(attachments[3]["text"].get<std::string>().empty());  // the log gives none: taken at the call

    // The screenshot goes into the main message's thread as an RGB PNG.
    EXPECT_EQ(upload.path, "/api/files.upload");
    EXPECT_EQ(Names(upload), (std::vector<std::string>{"token", "thread_ts", "channels", "icon_emoji", "username"}));
    EXPECT_EQ(Field(upload, "thread_ts"), thread);
    EXPECT_EQ(Field(upload, "channels"), Field(main, "channel"));
    // The file part is optional, so this check has to stop the test before the accesses through
    // `->` below.
    ASSERT_TRUE(upload.form.file.has_value());
    EXPECT_EQ(upload.form.file->field, "file");
    EXPECT_EQ(upload.form.file->fileName, "screenshot.png");
    EXPECT_EQ(upload.form.file->contentType, "image/png");
    const std::string& png = upload.form.file->bytes;
    // Index 25 is read below, so there must be more than 25 bytes; a PNG header alone is longer
    // than that.
    ASSERT_GT(png.size(), 26u);
    // The first byte of a PNG signature is not a letter, so the name starts at offset 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The offset adds up from the PNG layout: 8 bytes of signature, 4 of chunk length, 4 of chunk
    // type, 4 of width, 4 of height and 1 of bit depth make 25, the position of the colour type.
    EXPECT_EQ(static_cast<int>(png[25]), 2);  // colour type: RGB, no alpha
    // The screenshot is also left in the save folder, byte for byte the same as what was uploaded.
    EXPECT_EQ(Raw("screen_shot.png"), png);

    // The token never shows in the clear: not in the journal, not in the log.
    const std::string journal = Raw(ChatWebApi::JournalFileName);
    // The request itself carries the real token, as checked above; the journal entry has to show
    // the masked form instead.
    EXPECT_EQ(journal.find(kToken), std::string::npos);
    EXPECT_NE(journal.find(R"("token":"********")"), std::string::npos);
    EXPECT_NE(journal.find(R"("call":"/api/files.upload")"), std::string::npos);
    for (const auto& l : lines) EXPECT_EQ(l.text.find(kToken), std::string::npos) << l.text;
}

TEST_F(SlackLoggerTest, AStackTraceIsReportedOncePerProcess) {
    Boot();
    // The trace decides, not the message: the second call has a new text but the same trace and is
    // dropped, while the third has a new trace and goes out.
    SlackLogger::Send("first message", "at Lobby.Open()\n");
    SlackLogger::Send("another message", "at Lobby.Open()\n");
    SlackLogger::Send("other place", "at Shop.Buy()\n");
    // The log gives no stack trace: the call site is the trace, so a repeated line is one report.
    for (int i = 0; i < 3; ++i) engine::Debug::LogError("repeated " + std::to_string(i));
    // A line logged on another thread is reported from the main loop.
    std::thread([] { SlackLogger::Send("from a worker", "at Worker.Run()\n"); }).join();
    // Picks out the main messages by their "text" field, which the thread reply and the upload do
    // not have, and returns the reported message from the first attachment of each.
    auto mainMessages = [] {
        std::vector<std::string> conditions;
        for (const auto& r : Requests())
            if (r.form.Find("text")) conditions.push_back(ordered_json::parse(Field(r, "attachments"))[0]["text"]);
        return conditions;
    };
    // No frame has run since the calls, so main messages from this thread are posted at once. The
    // worker's message is not here yet although its thread has been joined: it waits for the main
    // loop.
    EXPECT_EQ(mainMessages(), (std::vector<std::string>{"first message", "other place", "repeated 0"}));
    Run(1);
    // Four traces: Lobby.Open, Shop.Buy, the call site of the LogError loop, and Worker.Run. The
    // seven calls in total come down to these.
    EXPECT_EQ(SlackLogger::ReportedHashes().size(), 4u);
    EXPECT_EQ(SlackLogger::AdditionalDatas().size(), 3u);  // gathered once
    EXPECT_TRUE(SlackLogger::IsInited());
    // 300 frames are 5 s, enough for all four reports to reach their last line.
    Run(300);
    EXPECT_EQ(Count("SEND_TO_SLACK] End"), 4);
    EXPECT_EQ(mainMessages(),
              (std::vector<std::string>{"first message", "other place", "repeated 0", "from a worker"}));
}

// The token and the developer are still set here, so the development flag alone keeps the reporter
// quiet.
TEST_F(SlackLoggerTest, AReleaseBuildNeverPosts) {
    Boot(/*dev=*/false);
    // Covers both ways in: an error that arrives through the log, and a direct call to Send.
    engine::Debug::LogError("release error");
    SlackLogger::Send("direct", "at Direct()\n");
    Run(300);
    EXPECT_TRUE(Requests().empty());
    EXPECT_FALSE(Logged("SEND_TO_SLACK] Begin."));
    // The reporter turns back before its own set-up, so not even the device data is gathered.
    EXPECT_FALSE(SlackLogger::IsInited());
    EXPECT_FALSE(engine::FileExists(In(ChatWebApi::JournalFileName)));
}

TEST_F(SlackLoggerTest, EachFailureEndsItsReportWithOneLine) {
    Boot();
    // `answers` are used up in request order, and an empty object stands for a normal successful
    // answer. `requests` is how many calls were made by the time the report stopped, and
    // `screenshot` whether the picture had been saved by then.
    struct Case {
        const char* name;
        ordered_json answers;
        const char* line;
        size_t requests;
        bool screenshot;
    };
    // Each request can fail in transport, and the first two can also succeed with an answer that
    // yields no thread id. For example, [{}, {"error": ...}] lets the main message through and
    // fails the reply, which gives two requests and no picture.
    const Case cases[] = {
        {"main message fails", ordered_json::parse(R"([{"error": "Cannot resolve destination host"}])"),
         "SEND_TO_SLACK] Failed to send main message.", 1, false},
        {"main message answers nothing", ordered_json::parse(R"([{"body": ""}])"),
         "SEND_TO_SLACK] Failed to send main message.", 1, false},
        {"main answer is not an object", ordered_json::parse(R"([{"body": "[\"ts\"]"}])"),
         "SEND_TO_SLACK] Failed to parse thread ts", 1, false},
        {"thread reply fails", ordered_json::parse(R"([{}, {"error": "Request timeout"}])"),
         "SEND_TO_SLACK] Failed to send thread message.", 2, false},
        {"thread answer is not an object", ordered_json::parse(R"([{}, {"body": "<html>busy</html>"}])"),
         "SEND_TO_SLACK] Failed to parse thread ts2", 2, false},
        {"upload fails", ordered_json::parse(R"([{}, {}, {"error": "Request timeout"}])"),
         "SEND_TO_SLACK] Failed to send screenshop message.", 3, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the requests of the case before, since the count below is for one case only. The
        // old screenshot is removed for the same reason.
        ChatWebApi::Reset();
        std::filesystem::remove(dir / "screen_shot.png");
        lines.clear();
        ordered_json config = ordered_json::object();
        // An answer takes 0.25 s, which is 15 frames, so every failure arrives some frames after
        // its request and not inside the call to Send.
        config["chat"] = {{"answers", c.answers}, {"delay", 0.25}};
        engine::PlatformConfig::Set(config);
        // Each case needs its own trace, "trace 1" to "trace 6". With a repeated one the
        // once-per-trace rule would drop the report and the expected line would never come.
        SlackLogger::Send(c.name, "trace " + std::to_string(++n));
        ASSERT_TRUE(RunUntil(c.line, 400));
        // Runs on for over 3 s after the failure, so that a second failure line, a further request
        // or a late "End" would show up in the checks below.
        Run(200);
        EXPECT_EQ(Count(c.line), 1);
        EXPECT_EQ(Requests().size(), c.requests);
        EXPECT_EQ(engine::FileExists(In("screen_shot.png")), c.screenshot);
        EXPECT_FALSE(Logged("SEND_TO_SLACK] End"));
    }
}

}  // namespace
