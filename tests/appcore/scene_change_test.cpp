// Scene switching: listeners at request time, the records saved before the next scene is
// built, scenes by mode name, the build list, and the full-reload loader.
#include "appcore/Core/User.h"
#include "appcore/SceneChangeHelper.h"
#include "appcore/Scenes/GameScenes.h"
#include "appcore/Scenes/SceneUtil.h"
#include "appcore/UserData.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/runtime/FrameLoop.h"

#include "SaveFolderFixture.h"

using Ashgrove::EGameMode;
using Ashgrove::SceneChangeHelper;
using Ashgrove::UserData;

namespace {

// Shared log of listener calls, in call order. It is global because First and Second are plain
// functions with nothing to capture, and since it outlives a test, SetUp has to empty it.
std::vector<std::string> g_calls;

// Records the scene that is active at the moment of the call, so the entry itself tells whether
// the listener ran before or after the switch: "first:Loading" means the old scene still stood.
void First() { g_calls.push_back("first:" + engine::SceneManager::GetActiveScene()->name()); }
void Second() { g_calls.push_back("second"); }

// A listener target with state. Two instances share the method Hit but log different names, which
// lets a test see that removal goes by target and not by function alone.
struct Counter {
    std::string name;
    void Hit() { g_calls.push_back(name); }
};

// Each test starts in "Loading" with a four-scene build list whose builders note their names in
// `built`. Requests go through SceneChangeHelper, and Frame() then carries out the pending load,
// so a test can look at the state between the request and the switch.
class SceneChangeTest : public ashgrove_test::SaveFolderFixture {
protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        engine::World::Reset();
        engine::FrameLoop::ResetSystems();
        engine::MainThread::Clear();
        engine::Time::Reset();
        // Listeners are static and would leak in from an earlier test. They go before
        // HookUserData, so the hook is set up on an empty list.
        SceneChangeHelper::RemoveAllListners();
        SceneChangeHelper::HookUserData();  // other suites unhook it
        Korvane::Core::User::Release();
        g_calls.clear();
        built.clear();
        // Makes a build-list entry that logs its name and creates one root object: scene("Snack")
        // pushes "Snack" and creates "SnackRoot". The inner lambda copies `name` because the build
        // list keeps it after this call's argument is gone.
        auto scene = [this](const std::string& name) {
            return engine::SceneEntry{name, [this, name](engine::Scene&) {
                                          built.push_back(name);
                                          engine::GameObject::Create(name + "Root");
                                      }};
        };
        // The position in the list is the build index: Loading 0, Main 1, Christmas 2, Snack 3.
        // ScenesAreNamedAfterTheModes depends on this order. Only "Main" gets its own builder,
        // which also reads the save files.
        engine::SceneManager::SetBuildList(
            {scene("Loading"), {"Main", [this](engine::Scene&) { OnMainBuilt(); }}, scene("Christmas"), scene("Snack")});
        engine::SceneManager::LoadSceneNow(0);
        // The immediate load above has already logged "Loading"; clearing it leaves only the
        // builds a test causes itself.
        built.clear();
    }
    void TearDown() override {
        SceneChangeHelper::RemoveAllListners();
        Korvane::Core::User::Release();
        // The hook is static and may hold a Ref to an object of the finished test, so it is
        // dropped before the world is reset.
        Korvane::Util::SceneUtil::RegistDontDestroy = nullptr;
        engine::World::Reset();
        SaveFolderFixture::TearDown();
    }
    // One step is enough to turn a pending load into the active scene, which is why the tests call
    // this once for each switch.
    static void Frame() { engine::FrameLoop::Step(1.0 / 60); }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->name(); }

    // What the next scene's root would find when it is created.
    void OnMainBuilt() {
        built.push_back("Main");
        // Read while the scene is being built, so the two strings keep what was on disk at that
        // moment. Files are stored under the Base64 form of the record's name; a missing file
        // gives an empty string.
        playerDataAtBuild = engine::FileExists(In(Korvane::Core::ExtensionMethod::EncodeToBase64("PlayerData")))
                                ? Decoded("PlayerData")
                                : "";
        userDataAtBuild = engine::FileExists(In(Korvane::Core::ExtensionMethod::EncodeToBase64("UserData")))
                              ? Decoded("UserData")
                              : "";
    }

    // Names of the scenes whose builders have run, in order. Empty means that no switch has
    // happened since SetUp.
    std::vector<std::string> built;
    std::string playerDataAtBuild;
    std::string userDataAtBuild;
};

TEST_F(SceneChangeTest, ListenersRunAtTheRequestWhileTheOldSceneStands) {
    SceneChangeHelper::AddListner(&First);
    SceneChangeHelper::AddListner(&Second);
    SceneChangeHelper::LoadScene(EGameMode::Christmas);
    // No frame has passed yet, so both calls came from within LoadScene, in the order in which
    // they were added.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first:Loading", "second"}));
    EXPECT_EQ(ActiveScene(), "Loading");
    EXPECT_TRUE(engine::SceneManager::IsLoadPending());
    Frame();
    EXPECT_EQ(ActiveScene(), "Christmas");
    EXPECT_EQ(g_calls.size(), 2u);  // the load itself fires nothing
}

// Five registrations are made: a, a, b, Second, Second. Removing a's Hit and Second once each
// takes four of them away, and only b's is left, although b uses the same method as a.
TEST_F(SceneChangeTest, RemoveTakesEveryRegistrationOfTheSameFunctionAndTarget) {
    Counter a{"a"}, b{"b"};
    SceneChangeHelper::AddListner(&a, &Counter::Hit);
    SceneChangeHelper::AddListner(&a, &Counter::Hit);
    SceneChangeHelper::AddListner(&b, &Counter::Hit);
    SceneChangeHelper::AddListner(&Second);
    SceneChangeHelper::AddListner(&Second);
    // No frame follows, so the scene never changes here. The request alone fires the listeners,
    // and a second request may follow while the first is pending.
    SceneChangeHelper::LoadScene(EGameMode::Main);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "a", "b", "second", "second"}));

    SceneChangeHelper::RemoveListner(&a, &Counter::Hit);
    SceneChangeHelper::RemoveListner(&Second);
    SceneChangeHelper::RemoveListner(&First);  // never added: nothing
    g_calls.clear();
    SceneChangeHelper::LoadScene(EGameMode::Main);
    EXPECT_EQ(g_calls, std::vector<std::string>{"b"});
    EXPECT_EQ(SceneChangeHelper::ListenerCount(), 1u);
}

TEST_F(SceneChangeTest, BothRecordsAreSavedBeforeTheNextSceneIsBuilt) {
    Korvane::Core::User::Init();  // a first run saves a new record at once
    UserData::Init();
    UserData::Init();  // registers its saves once, however often it runs
    // One save for each of the two records. A second UserData::Init that registered again would
    // make this 3.
    EXPECT_EQ(SceneChangeHelper::ListenerCount(), 2u);
    const std::string playerFile = In(Korvane::Core::ExtensionMethod::EncodeToBase64("PlayerData"));
    const std::string userFile = In(Korvane::Core::ExtensionMethod::EncodeToBase64("UserData"));
    // User::Init has just written this file. It is deleted so that finding it later proves that
    // the scene request wrote it; the next line makes sure of the same for the player record.
    ASSERT_TRUE(engine::RemoveFile(userFile));
    ASSERT_FALSE(engine::FileExists(playerFile));

    UserData::Jam = 37;
    Korvane::Core::User::SetCoin(1234);
    SceneChangeHelper::LoadScene(EGameMode::Main);

    // Written at the request, before the frame ends.
    EXPECT_NE(Decoded("PlayerData").find("\"JamCoin\":\"37\""), std::string::npos);
    // The coin is stored as a JSON number, while the jam count above is stored as a quoted string,
    // so the two search texts differ in their quotes.
    EXPECT_NE(Decoded("UserData").find("\"coin\":1234"), std::string::npos);
    // The save also clears the dirty flag, and the empty `built` list shows that no scene builder
    // had run by then.
    EXPECT_FALSE(Korvane::Core::User::IsDirty());
    EXPECT_TRUE(built.empty());

    Frame();
    EXPECT_EQ(ActiveScene(), "Main");
    // These strings were captured by OnMainBuilt, so they show what the new scene could read
    // during its own construction, not what is on disk now.
    EXPECT_NE(playerDataAtBuild.find("\"JamCoin\":\"37\""), std::string::npos);
    EXPECT_NE(userDataAtBuild.find("\"coin\":1234"), std::string::npos);
}

TEST_F(SceneChangeTest, ScenesAreNamedAfterTheModes) {
    struct Case {
        EGameMode mode;
        const char* scene;
        int buildIndex;
    };
    const Case cases[] = {
        {EGameMode::Main, "Main", 1},
        {EGameMode::Christmas, "Christmas", 2},
        {EGameMode::Snack, "Snack", 3},
    };
    // The cases run one after another in the same world, so each switch starts from the scene the
    // case before it left active.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(SceneChangeHelper::SceneNameOf(c.mode), c.scene);
        EXPECT_EQ(Ashgrove::GameScenes::BuildIndexOf(c.mode), c.buildIndex);
        SceneChangeHelper::LoadScene(c.mode);
        Frame();
        EXPECT_EQ(ActiveScene(), c.scene);
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), c.buildIndex);
    }
    // A value outside the enum has no name and comes back as its number in text. Such a name
    // matches no scene in the list.
    EXPECT_EQ(SceneChangeHelper::SceneNameOf(static_cast<EGameMode>(7)), "7");
    EXPECT_EQ(Ashgrove::GameScenes::BuildIndexOf(EGameMode::Unknown), -1);
}

TEST_F(SceneChangeTest, AModeWithoutASceneStaysButStillTellsTheListeners) {
    SceneChangeHelper::AddListner(&Second);
    // Errors are compared with an earlier count, so that one logged during set-up cannot satisfy
    // the check below.
    const size_t errorsBefore = Count(engine::LogType::Error);
    SceneChangeHelper::LoadScene(EGameMode::Unknown);
    // The listeners are told before it is known whether the scene exists, so they must not take
    // the call as proof that a switch will follow.
    EXPECT_EQ(g_calls, std::vector<std::string>{"second"});
    EXPECT_GT(Count(engine::LogType::Error), errorsBefore);
    Frame();
    EXPECT_EQ(ActiveScene(), "Loading");
}

TEST_F(SceneChangeTest, TheGameBuildListPutsEachPlaySceneAtItsModesIndex) {
    bool loadingBuilt = false;
    // The builder handed in becomes that of entry 0. The test calls it directly further down,
    // which proves the wiring without loading a scene.
    auto list = Ashgrove::GameScenes::BuildList([&loadingBuilt](engine::Scene&) { loadingBuilt = true; });
    // Must stop the test on a mismatch: the loop below indexes `names`, which has exactly four
    // elements.
    ASSERT_EQ(list.size(), 4u);
    const char* names[] = {"Loading", "Main", "Christmas", "Snack"};
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].name, names[i]);
    list[0].build(*engine::SceneManager::GetActiveScene());
    EXPECT_TRUE(loadingBuilt);
}

// Four objects cover the cases: "App" is kept and rescued by the hook, "KeptView" is kept and
// active, "HiddenKept" is kept but inactive, and "SceneObject" simply belongs to the old scene.
TEST_F(SceneChangeTest, FullReloadDropsKeptObjectsButTheAppObject) {
    engine::GameObject* app = engine::GameObject::Create("App");
    engine::GameObject::DontDestroyOnLoad(app);
    engine::GameObject* kept = engine::GameObject::Create("KeptView");
    engine::GameObject::CreateWith<engine::Transform>("Child", kept->transform());
    engine::GameObject::DontDestroyOnLoad(kept);
    engine::GameObject* hidden = engine::GameObject::Create("HiddenKept");
    hidden->SetActive(false);
    engine::GameObject::DontDestroyOnLoad(hidden);
    engine::GameObject* local = engine::GameObject::Create("SceneObject");
    // A Ref turns false once its object is destroyed. After the frame the raw pointers may dangle,
    // so the later checks go through these.
    engine::Ref<engine::GameObject> rApp(app), rKept(kept), rHidden(hidden), rLocal(local);

    // Called during the full reload, after kept objects have been let go. It switches the app
    // object back on and marks it as persistent again; without it the app would go down with the
    // old scene.
    Korvane::Util::SceneUtil::RegistDontDestroy = [rApp] {
        rApp->SetActive(true);
        engine::GameObject::DontDestroyOnLoad(rApp.get());
    };
    ASSERT_TRUE(Korvane::Util::SceneUtil::LoadSceneCompletely("Snack"));
    // Before the frame ends, the kept object is switched off and moved into the active scene. That
    // is what makes the ordinary scene change destroy it.
    EXPECT_FALSE(kept->activeSelf());
    EXPECT_EQ(kept->scene(), engine::SceneManager::GetActiveScene());
    EXPECT_TRUE(app->activeSelf());
    EXPECT_EQ(app->scene(), engine::SceneManager::PersistentScene());
    Frame();
    EXPECT_EQ(ActiveScene(), "Snack");
    EXPECT_TRUE(rApp);
    EXPECT_FALSE(rKept);
    EXPECT_FALSE(rLocal);
    EXPECT_TRUE(rHidden);  // only active objects are let go
    // The reload's own helper object must not survive the switch either.
    EXPECT_EQ(engine::GameObject::Find("[SceneUtil.Anchor]"), nullptr);
    // The build list has four entries, so index 12 is refused with false.
    EXPECT_FALSE(Korvane::Util::SceneUtil::LoadSceneCompletely(12));
}

}  // namespace
