// The headless automation script and the platform file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Pressable.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/runtime/Automation.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/PlatformConfig.h"
#include "engine/runtime/Script.h"
#include "tests/fixtures/RunCommand.h"

using namespace engine;

namespace scripttest {

// Runs small text scripts through Script::Run against a scene built in code, then checks the
// return value, the frame counter, the captured log and the button press counts. The fixture
// resets the engine's global state and loads the scene before a test starts; the scene builder
// leaves pointers to its view and buttons in globals that the tests read and change. Scripts step
// the frame loop themselves, so game time moves by opts.dt per frame and expected frame numbers
// can be worked out by hand. The platform file test works on JSON files directly, and the last
// test starts the real executable to check its exit codes and output.
struct FakeButton : Behaviour, IPressable {
    bool interactable = true;
    int presses = 0;
    // Writes the reason only when it refuses; the script puts that text after "cannot be pressed:
    // " in its error.
    bool CanPress(std::string& why) const override {
        if (!interactable) why = "not interactable";
        return interactable;
    }
    void Press() override {
        ++presses;
        // The frame number shows when the press ran relative to the frame that follows it.
        Debug::Log("pressed at frame " + std::to_string(Time::frameCount()));
    }
};

// A plain struct, not a component, so that a field path has to pass through a nested object and
// then a list index.
struct Tabs {
    std::vector<Ref<FakeButton>> LIST_Tabs;
    void Reflect(FieldVisitor& v) { v.Field("LIST_Tabs", LIST_Tabs); }
};

// The fields cover the outcomes of a press: a bound button, a plain object without one, a
// reference never set, a nested list and a number that is no reference at all.
struct MenuView : Behaviour {
    Ref<FakeButton> BTN_Go;
    Ref<GameObject> GO_Plain;
    Ref<FakeButton> BTN_Unset;
    Tabs CLS_Top;
    int count = 0;
    // The strings given here, not the C++ member names, are what a script path such as
    // MenuView.BTN_Go is matched against.
    void Reflect(FieldVisitor& v) override {
        v.Field("BTN_Go", BTN_Go);
        v.Field("GO_Plain", GO_Plain);
        v.Field("BTN_Unset", BTN_Unset);
        v.Field("CLS_Top", CLS_Top);
        v.Field("count", count);
    }
};

// Logs "ready N" at frame 10.
struct Announcer : Behaviour {
    void Update() override {
        if (Time::frameCount() == 10) Debug::Log("ready " + std::to_string(Time::frameCount()));
    }
};

// Tests press through both the full registered name and the short MenuView, and the two must find
// the same type.
ENGINE_REGISTER_COMPONENT(MenuView, "ScriptTest::UI::MenuView");

// The scene builder assigns these three on each load, so they refer to the objects of the scene
// loaded last.
MenuView* g_view = nullptr;
FakeButton* g_go = nullptr;
FakeButton* g_tab = nullptr;

// Collects log lines for as long as it lives. The hook captures this, so the object has to stay
// where it was built until the destructor removes the hook.
struct Logged {
    std::vector<std::string> lines;
    int token;
    Logged() {
        token = Debug::AddLogHook([this](const std::string& t, const std::string&, LogType type) {
            // Stored as formatted, so errors are matched with their "[E] " prefix and warnings
            // with "[W] ", while plain messages carry no prefix.
            lines.push_back(Debug::FormatLine(type, t));
        });
    }
    ~Logged() { Debug::RemoveLogHook(token); }
    std::string All() const {
        std::string s;
        for (auto& l : lines) s += l + "\n";
        return s;
    }
    // Compares whole lines: a message that merely contains the text does not count.
    bool Has(const std::string& line) const {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
};

class ScriptTest : public ::testing::Test {
protected:
    // Clears the global state first and loads the scene last, so that each test begins at frame 0
    // with fresh objects.
    void SetUp() override {
        World::Reset();
        FrameLoop::ResetSystems();
        MainThread::Clear();
        Time::Reset();
        Application::ResetQuit();
        SceneManager::SetBuildList({{"Menu", [](Scene&) {
                                         GameObject* root = GameObject::Create("Menu");
                                         root->AddComponent<Announcer>();
                                         g_view = root->AddComponent<MenuView>();
                                         g_go = GameObject::Create("Go", root->transform())->AddComponent<FakeButton>();
                                         g_view->BTN_Go = g_go;
                                         g_view->GO_Plain = GameObject::Create("Plain", root->transform());
                                         g_tab = GameObject::Create("Tab", root->transform())->AddComponent<FakeButton>();
                                         // Slot 0 is null on purpose: index 0 gives "is not set",
                                         // index 1 a working button, and index 5 lies past the
                                         // end.
                                         g_view->CLS_Top.LIST_Tabs = {nullptr, g_tab};
                                     }}});
        SceneManager::LoadSceneNow(0);
        // 60 frames make one second of game time, so 0.5 s is 30 frames; a test may change this
        // between runs.
        opts.dt = 1.0 / 60.0;
        // Screenshot() gives access to the global hook itself, so the old one is kept here and put
        // back in TearDown.
        savedShot_ = Automation::Screenshot();
    }
    // Input handlers and the screenshot hook set by a test capture its local variables, so they
    // must not stay in place for the next test. Screen size and the quit request are global too.
    void TearDown() override {
        Script::ResetInput();
        Automation::Screenshot() = savedShot_;
        Application::ResetQuit();
        Screen::SetSize(Screen::kVirtualWidth, Screen::kVirtualHeight);
        World::Reset();
    }
    // The last argument is the script name that error messages start with, as in "t.txt:4:".
    int Run(const std::string& text) { return Script::Run(text, opts, "t.txt"); }

    HostOptions opts;
    Automation::ScreenshotFn savedShot_;
};

TEST_F(ScriptTest, FailingLineIsNamedAndNothingRunsOnASyntaxError) {
    Logged log;
    EXPECT_EQ(Run("# warm up\nframes 2\n\nbogus 3\n"), 1);
    EXPECT_TRUE(log.Has("[E] t.txt:4: bogus 3: unknown command 'bogus'")) << log.All();
    EXPECT_EQ(Time::frameCount(), 0);

    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"frames -1", "the frame count must be a whole number of at least 0"},
        {"frames 1.5", "the frame count must be a whole number of at least 0"},
        {"seconds", "expected seconds S"},
        {"tap 10", "expected tap X Y"},
        {"drag 0 0 1 x 1", "'x' is not a number (expected drag X1 Y1 X2 Y2 SECONDS)"},
        {"press MenuView", "expected press VIEW.FIELD"},
        {"until-log", "expected until-log TEXT [MAX_SECONDS]"},
        {"until-log \"open 3", "the quoted text has no closing quote"},
        {"screenshot shot.jpg", "the screenshot file must end in .png"},
    };
    for (const Case& c : cases) {
        // Without this, an error from an earlier case could satisfy a later check.
        log.lines.clear();
        EXPECT_EQ(Run(c.line), 1) << c.line;
        EXPECT_TRUE(log.Has("[E] t.txt:1: " + std::string(c.line) + ": " + c.error)) << log.All();
    }
}

TEST_F(ScriptTest, FramesAndSecondsCountGameTime) {
    EXPECT_EQ(Run("frames 5\nseconds 0.5\nframes 0\n"), 0);
    // 5 frames, then 0.5 s at 60 frames per second is 30, then 0: 35 in total.
    EXPECT_EQ(Time::frameCount(), 35);
    opts.dt = 0.25;
    EXPECT_EQ(Run("seconds 1"), 0);
    // With a step of 0.25 s one second is 4 frames, and 35 + 4 = 39.
    EXPECT_EQ(Time::frameCount(), 39);
}

TEST_F(ScriptTest, UntilLogStopsOnTheLineOrTimesOut) {
    Logged log;
    EXPECT_EQ(Run("until-log \"ready 10\" 1"), 0) << log.All();
    // The wait ends in the frame that logs the line, well before its limit of 1 s, or 60 frames.
    EXPECT_EQ(Time::frameCount(), 10);
    // Only lines logged after the command count.
    EXPECT_EQ(Run("until-line ready 10 0.5"), 1);
    // Without quotes the last word, 0.5, is the limit and "ready 10" the text. 0.5 s is 30 frames,
    // so the wait that started at frame 10 gives up at 40.
    EXPECT_EQ(Time::frameCount(), 40);
    EXPECT_TRUE(log.Has("[E] t.txt:1: until-line ready 10 0.5: no message was exactly \"ready 10\" within 0.5 s of game time"))
        << log.All();

    // The announcer logs when the count equals 10, so the counter must go back to 0 and the scene
    // be loaded again before the line can appear a second time.
    Time::Reset();
    World::Reset();
    SceneManager::LoadSceneNow(0);
    EXPECT_EQ(Run("until-line \"ready 10\""), 0);  // default limit, exact message
    EXPECT_EQ(Time::frameCount(), 10);
}

TEST_F(ScriptTest, PressCallsTheBoundButtonThenRunsAFrame) {
    Logged log;
    // The second path uses the full type name, goes through the nested struct and picks list entry
    // 1.
    EXPECT_EQ(Run("press MenuView.BTN_Go\npress ScriptTest::UI::MenuView.CLS_Top.LIST_Tabs[1]"), 0) << log.All();
    EXPECT_EQ(g_go->presses, 1);
    EXPECT_EQ(g_tab->presses, 1);
    // Each of the two presses runs one frame after calling the button, which is why the first
    // press still logs frame 0.
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_TRUE(log.Has("pressed at frame 0")) << log.All();

    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"press Nothing.BTN_Go", "no component type is registered as 'Nothing'"},
        {"press MenuView.BTN_Nope", "MenuView has no field 'BTN_Nope'"},
        {"press MenuView.count", "MenuView.count is not a reference to something pressable"},
        {"press MenuView.BTN_Unset", "MenuView.BTN_Unset is not set"},
        {"press MenuView.GO_Plain", "MenuView.GO_Plain ('Plain') is not a button"},
        {"press MenuView.CLS_Top.LIST_Tabs[0]", "MenuView.CLS_Top.LIST_Tabs[0] is not set"},
        {"press MenuView.CLS_Top.LIST_Tabs[5]", "MenuView.CLS_Top.LIST_Tabs[5]: the list is shorter"},
    };
    // A failed press names what could be pressed instead.
    const std::string both = "; on screen now: MenuView.BTN_Go, MenuView.CLS_Top.LIST_Tabs[1]";
    // Both buttons stay pressable throughout these cases, so the same suffix ends each message.
    for (const Case& c : cases) {
        log.lines.clear();
        EXPECT_EQ(Run(c.line), 1) << c.line;
        EXPECT_TRUE(log.Has("[E] t.txt:1: " + std::string(c.line) + ": " + c.error + both)) << log.All();
    }

    // Only buttons a player could press now are named.
    g_go->interactable = false;
    log.lines.clear();
    EXPECT_EQ(Run("frames 1\npress MenuView.BTN_Go"), 1);
    EXPECT_TRUE(log.Has("[E] t.txt:2: press MenuView.BTN_Go: MenuView.BTN_Go cannot be pressed: not interactable; "
                        "on screen now: MenuView.CLS_Top.LIST_Tabs[1]"))
        << log.All();
    g_go->interactable = true;
    g_go->gameObject()->SetActive(false);
    EXPECT_EQ(Run("press MenuView.BTN_Go"), 1);
    // Switching off the root also takes the tab button under it off screen, so the message has no
    // alternative left to name.
    g_view->gameObject()->SetActive(false);
    log.lines.clear();
    EXPECT_EQ(Run("press MenuView.BTN_Go"), 1);
    EXPECT_TRUE(log.Has("[E] t.txt:1: press MenuView.BTN_Go: the MenuView is not active; nothing on screen can be "
                        "pressed now"))
        << log.All();
    // Still the single press from the start: none of the refused ones reached Press.
    EXPECT_EQ(g_go->presses, 1);
}

// Every multi-byte sequence complete (lead byte, then as many continuation bytes as it announces).
bool WholeUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte give the length: 0xEA shifted right by 4 is 0xE, so 3
        // bytes. A stray continuation byte such as 0x80 matches no pattern and gives 0.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The length test comes before the loop below, so a sequence cut off at the end of the
        // string is refused without reading past it.
        if (n == 0 || i + n > s.size()) return false;
        // Continuation bytes have 10 as their top two bits: 0xB0 & 0xC0 is 0x80.
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

TEST_F(ScriptTest, NumbersOutOfRangeAndHugeLinesAreErrorsNamingTheLine) {
    Logged log;
    struct Case {
        std::string line;
        const char* error;  // what the message holds after the line's echo
    };
    const Case cases[] = {
        {"frames 1e300", "the frame count 1e+300 is out of range (at most 100000000)"},
        {"frames 100000001", "the frame count 100000001 is out of range"},
        {"seconds 1e300", "the time 1e+300 s is out of range (at most 1000000 s and 100000000 frames)"},
        {"until-log ready 1e30", "the time limit 1e+30 s is out of range"},
        {"until-line \"ready\" 2000000", "the time limit 2000000 s is out of range"},
        {"drag 0 0 1 1 1e9", "the drag time 1000000000 s is out of range"},
        {"tap 1e300 5", "the position 1e+300 is out of range (at most 100000 pixels either way)"},
        {"drag 0 -2e5 1 1 1", "the position -200000 is out of range"},
        {"advance-clock 1e300", "the clock step 1e+300 s is out of range"},
        {"advance-clock -4e9", "the clock step -4000000000 s is out of range"},
        {"until-log ready 1e400", "the time limit inf s is out of range"},
        {"seconds 1e400", "'1e400' is out of range (expected seconds S)"},
        {"tap NaN 1", "'NaN' is not a number (expected tap X Y)"},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        // The valid first line would move the frame count to 1 if ranges were checked only when a
        // command is reached.
        EXPECT_EQ(Run("frames 1\n" + c.line), 1) << c.line;
        EXPECT_EQ(Time::frameCount(), 0) << c.line;  // nothing ran
        // An ASSERT, because the checks below index the first line.
        ASSERT_EQ(log.lines.size(), 1u) << log.All();
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(log.lines[0].rfind("[E] t.txt:2: " + c.line + ": ", 0), 0u) << log.All();
        EXPECT_NE(log.lines[0].find(c.error), std::string::npos) << log.All();
    }
    // Limits a long run may use are still fine.
    EXPECT_EQ(Run("frames 0\nseconds 0\nadvance-clock 86400\nadvance-clock -86400\ntap -10 1700"), 0) << log.All();

    // A huge line is echoed cut short, its size noted, whatever part of it is at fault; the cut
    // falls between whole characters ("가" is three bytes, and the cut is not on a boundary).
    const std::string huge(5 * 1024 * 1024, 'x');
    // These 12 single-byte characters come before three-byte ones, so character boundaries in the
    // long part fall at multiples of three bytes.
    std::string hangul = "until-line x";
    while (hangul.size() < 3'000'000) hangul += "\xea\xb0\x80";
    // The oversized part sits in a different place each time: the command, a number, a field,
    // quoted text, a file path, a type name and multi-byte text.
    const std::string lines[] = {huge,
                                 "tap " + huge + " 1",
                                 "press MenuView." + huge,
                                 "until-line \"" + huge + "\" 0.1",
                                 "screenshot ../" + huge + ".png",
                                 "press Menu" + huge + ".BTN_Go",
                                 hangul + " 0.1"};
    for (const std::string& line : lines) {
        log.lines.clear();
        EXPECT_EQ(Run(line), 1);
        ASSERT_FALSE(log.lines.empty());
        // The until-line cases are valid and step frames until their limit, in which the announcer
        // may log as well, so the error is taken from the end of the log.
        const std::string& error = log.lines.back();
        EXPECT_LT(error.size(), 600u) << error.substr(0, 600);
        EXPECT_EQ(error.rfind("[E] t.txt:1: ", 0), 0u);
        // The size note marks that the echo was shortened.
        EXPECT_NE(error.find(" bytes)"), std::string::npos) << error.substr(0, 600);
        EXPECT_TRUE(WholeUtf8(error)) << error.substr(0, 600);
    }
}

TEST_F(ScriptTest, TapDragAndKeyGoThroughInputInScreenPixels) {
    std::vector<std::string> events;
    // Makes a handler that records its label, the position cut to whole pixels and the current
    // frame.
    auto at = [&](const char* what) {
        return [&events, what](const Vector2& p) {
            events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                             std::to_string(static_cast<int>(p.y)) + " @" + std::to_string(Time::frameCount()));
        };
    };
    Script::Input().down = at("down");
    Script::Input().move = at("move");
    Script::Input().up = at("up");
    Script::Input().key = [&](const std::string& k, bool down) {
        events.push_back((down ? "key+ " : "key- ") + k + " @" + std::to_string(Time::frameCount()));
    };
    // Half of the 900 x 1600 units that scripts use, so tap 450 800 arrives as 225,400.
    Screen::SetSize(450, 800);
    EXPECT_EQ(Run("tap 450 800\ndrag 0 0 900 1600 0.05\nkey space"), 0);
    // The drag lasts 0.05 s, which is 3 frames, with one move in each. A third of the way to
    // 900,1600 is 300,533.3, halved to 150,266.7 and cut to 150,266. Press and release always fall
    // in different frames.
    EXPECT_EQ(events, (std::vector<std::string>{"down 225,400 @0", "up 225,400 @1", "down 0,0 @2", "move 150,266 @3",
                                                "move 300,533 @4", "move 450,800 @5", "up 450,800 @6", "key+ space @7",
                                                "key- space @8"}));
    // Two frames for the tap, five for the drag and two for the key.
    EXPECT_EQ(Time::frameCount(), 9);
}

TEST_F(ScriptTest, ScreenshotNeedsTheHookAndStaysInTheDataFolder) {
    const std::string dir = (std::filesystem::temp_directory_path() / "ashgrove_script_test").string();
    std::filesystem::create_directories(dir);
    Paths::SetPersistentDataPath(dir);
    Logged log;
    Automation::Screenshot() = nullptr;
    EXPECT_EQ(Run("screenshot a.png"), 1);
    EXPECT_TRUE(log.Has("[E] t.txt:1: screenshot a.png: screenshots are not available in this build")) << log.All();

    std::vector<std::string> shots;
    // Stands in for the renderer: it writes no file and only records the path it was handed.
    Automation::Screenshot() = [&](const std::string& path, std::string&) {
        shots.push_back(path);
        return true;
    };
    EXPECT_EQ(Run("screenshot shots/a.png"), 0);
    EXPECT_EQ(Run("screenshot ../escape.png"), 1);
    EXPECT_EQ(Run("screenshot /tmp/abs.png"), 1);
    // Still one entry: the path that climbs out with ".." and the absolute path are refused before
    // the hook is called.
    ASSERT_EQ(shots.size(), 1u);
    // The hook receives the full path, already joined to the data folder.
    EXPECT_EQ(shots[0], JoinPath(dir, "shots/a.png"));
    Paths::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
}

TEST_F(ScriptTest, QuitEndsTheScript) {
    // Quitting counts as success, and the 100 frames after it do not run.
    EXPECT_EQ(Run("frames 1\nquit\nframes 100"), 0);
    EXPECT_TRUE(Application::isQuitRequested());
    EXPECT_EQ(Time::frameCount(), 1);
}

TEST_F(ScriptTest, PlatformFileIsCheckedAtLoad) {
    const auto dir = std::filesystem::temp_directory_path() / "ashgrove_platform_test";
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.json").string(), bad = (dir / "bad.json").string();
    // Holds a known section, a key with a leading underscore and a misspelt section.
    ASSERT_TRUE(WriteFileAtomic(good, R"({"ads": {"interstitial": "fail"}, "_note": "x", "adz": 1})"));
    ASSERT_TRUE(WriteFileAtomic(bad, "{\"ads\": "));

    Logged log;
    std::string error;
    ASSERT_TRUE(PlatformConfig::Load(good, error)) << error;
    EXPECT_EQ(PlatformConfig::Section("ads")["interstitial"], "fail");
    // A section that the file does not have reads as null, not as an error.
    EXPECT_TRUE(PlatformConfig::Section("consent").is_null());
    EXPECT_TRUE(log.Has("[W] Platform file " + good + ": unknown section 'adz' is ignored")) << log.All();
    // One line in all: "adz" is warned about and "_note" passes silently.
    EXPECT_EQ(log.lines.size(), 1u) << log.All();

    EXPECT_FALSE(PlatformConfig::Load(bad, error));
    EXPECT_EQ(error.rfind("the platform file " + bad + " is not valid JSON", 0), 0u) << error;
    // The message has to fit on one line of output.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // A failed load also drops what the earlier good file had set.
    EXPECT_TRUE(PlatformConfig::Get().empty());
    EXPECT_FALSE(PlatformConfig::Load((dir / "none.json").string(), error));
    EXPECT_TRUE(PlatformConfig::Load("", error));
    std::filesystem::remove_all(dir);
}

// The real executable: exit codes and the failing line on its output.
std::string RunBinary(const std::string& args, int& rc) {
    return ashgrove_test::RunCommand(std::string(ASHGROVE_BINARY) + " " + args, rc);
}

// Exit code 0 means the script ran through, 1 that one of its lines failed, and 2 that the program
// could not start with the files it was given.
TEST(ScriptBinary, ExitCodesAndMessages) {
    const auto dir = std::filesystem::temp_directory_path() / "ashgrove_script_binary";
    std::filesystem::create_directories(dir);
    const std::string d = dir.string();
    ASSERT_TRUE(WriteFileAtomic(d + "/ok.txt", "frames 3\nseconds 0.1\n"));
    ASSERT_TRUE(WriteFileAtomic(d + "/fail.txt", "frames 2\npress LobbyView.BTN_TapToStart\nframes 1\n"));
    ASSERT_TRUE(WriteFileAtomic(d + "/platform.json", "not json"));
    const std::string base = "--headless --data-dir " + d + " ";
    int rc = 0;

    std::string out = RunBinary(base + "--script " + d + "/ok.txt", rc);
    EXPECT_EQ(rc, 0) << out;

    out = RunBinary(base + "--script " + d + "/fail.txt", rc);
    EXPECT_EQ(rc, 1) << out;
    // Checked only up to the colon after the echoed line, so the test does not depend on why the
    // press failed.
    EXPECT_NE(out.find("fail.txt:2: press LobbyView.BTN_TapToStart: "), std::string::npos) << out;

    out = RunBinary(base + "--frames 1 --platform " + d + "/platform.json", rc);
    EXPECT_EQ(rc, 2) << out;
    // Exactly one newline: the error is the whole output, with no start-up messages around it.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("platform.json is not valid JSON"), std::string::npos) << out;

    out = RunBinary(base + "--script " + d + "/missing.txt", rc);
    EXPECT_EQ(rc, 2) << out;
    std::filesystem::remove_all(dir);
}

}  // namespace scripttest
