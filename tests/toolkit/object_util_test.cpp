// View creation and resource caches: placement, failure lines, missing components, the
// template registry, the per-type resource pool, the per-instance asset cache, and pools
// that clone an origin under a parent.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/runtime/FrameLoop.h"
#include "tests/toolkit/LogCapture.h"
#include "toolkit/Util/CachedAsset.h"
#include "toolkit/Util/ObjectPool.h"
#include "toolkit/Util/ObjectUtil.h"
#include "toolkit/Util/PrefabLoader.h"
#include "toolkit/Util/SimpleResourcePool.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Korvane::Util::CachedAsset;
using Korvane::Util::ObjectPool;
using Korvane::Util::ObjectUtil;
using Korvane::Util::PrefabLoader;
using Korvane::Util::SimpleResourcePool;
using toolkit_test::LogCapture;

namespace objutiltest {

// Loads or clones views and assets, then checks the returned object, the exact log lines and what
// is left alive afterwards. The object tests rebuild the world, the resource path and an empty
// scene each time, and step a frame by hand wherever destruction is deferred. The cache tests work
// on files in a temporary folder and count loader runs to tell a cached hit from a second load.
// Counters here are global and are zeroed in the fixtures' SetUp, while the prefab loader and the
// resource pool outlive a single test, so tests that use them must choose types, keys or paths
// that do not clash.
int g_wakes = 0;

// The value field marks where a clone came from: tests set it on an origin and expect the copy to
// carry the same number.
struct View : engine::Behaviour {
    int value = 0;
    void Reflect(engine::FieldVisitor& v) override { v.Field("value", value); }
};
// Counts Awake calls, so a test can tell a template that was refused up front from one that was
// instantiated and then removed.
struct Waker : engine::Behaviour {
    void Awake() override { ++g_wakes; }
};
// Registered as a component but never given a path format, which leads the prefab loader into its
// "no format" error.
struct Missing : engine::Behaviour {};
// The registered name, with its prefix, is what ObjectUtil prints in its errors; the prefab
// loader's lines print plain "View" instead.
ENGINE_REGISTER_COMPONENT(View, "ObjUtilTest::View");
ENGINE_REGISTER_COMPONENT(Waker, "ObjUtilTest::Waker");
ENGINE_REGISTER_COMPONENT(Missing, "ObjUtilTest::Missing");

// An asset type whose loader counts its loads.
int g_loads = 0;
struct Counted : engine::Asset {
    std::string text;
};
// Ties the .cnt extension to Counted. Kept in a constant so that the registration runs before the
// tests start.
const bool g_countedLoader = engine::RegisterAssetLoader<Counted>(
    {".cnt"}, [](const std::string& full, const std::string&) -> std::shared_ptr<Counted> {
        // Counted on entry, so each run of the loader shows up, while a path with no file is
        // expected never to get this far.
        ++g_loads;
        auto a = std::make_shared<Counted>();
        engine::ReadFile(full, a->text);
        return a;
    });

// These texts are compared in full, so a change of wording or punctuation in the toolkit has to be
// repeated here. Only kNoComponent ends in "type: ", ready for a type name; kCreateFailed gets
// that part added where it is used.
const std::string kCreateFailed = "[ObjectUtil.Instantiate] 오브젝트 생성에 실패했습니다.";
const std::string kNoPrefab = "[ObjectUtil.Instantiate] 프리팹을 찾을 수 없습니다.";
const std::string kNoComponent = "[ObjectUtil.Instantiate] 해당 컴포넌트를 찾을 수 없습니다. type: ";

class ObjectUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Old objects go first, then the systems, queued work, clock and cached resources, so the
        // scene loaded below starts from nothing an earlier test left behind.
        engine::World::Reset();
        engine::FrameLoop::ResetSystems();
        engine::MainThread::Clear();
        engine::Time::Reset();
        engine::Resources::UnloadAll();
        engine::Paths::SetResourcePath(std::string(ASHGROVE_FIXTURE_DIR) + "/resources");
        // The build list must be set before the load, since scene 0 is looked up by its position
        // in that list.
        engine::SceneManager::SetBuildList({{"Empty", nullptr}});
        engine::SceneManager::LoadSceneNow(0);
        // Zeroed last, so an Awake that runs while the scene loads is not counted against the
        // test.
        g_wakes = 0;
    }
    void TearDown() override {
        engine::World::Reset();
        engine::Resources::UnloadAll();
        engine::Paths::SetResourcePath("");
    }
    // Advances the engine by one step of 1/60 second. Destruction takes effect at the end of a
    // frame, so tests call this before checking that an object is gone.
    static void Frame() { engine::FrameLoop::Step(1.0 / 60); }
    // Keeps error lines only, in the order written; lines of other levels do not affect a test
    // that compares this result.
    static std::vector<std::string> Errors(const LogCapture& log) {
        std::vector<std::string> out;
        for (auto& l : log.lines)
            if (l.type == engine::LogType::Error) out.push_back(l.text);
        return out;
    }
};

// World positions come out of transform arithmetic, so they are compared within 1e-4 per axis
// instead of exactly.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(ObjectUtilTest, PlacementIsLocalAndOverridesTheTemplatesTransform) {
    GameObject* parent = GameObject::Create("Canvas");
    // The parent is moved, scaled and turned so that local and world values differ; with a parent
    // at the origin, a mix-up between the two would go unnoticed.
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    parent->transform()->SetRotation(Quaternion::Euler(0, 45, 0));

    struct Case {
        const char* name;
        bool withParent;
        bool explicitPlacement;
    };
    const Case cases[] = {
        {"root, defaults", false, false},
        {"root, given", false, true},
        {"parent, defaults", true, false},
        {"parent, given", true, true},
    };
    const Vector3 pos{1, 2, 3}, scale{0.5f, 4, 1};
    const Quaternion rot = Quaternion::Euler(10, 20, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform* p = c.withParent ? parent->transform() : nullptr;
        // Both forms load the same template. Without explicit values the result must be zero, one
        // and identity, whatever transform the template itself stores.
        View* v = c.explicitPlacement ? ObjectUtil::LoadAndInstantiate<View>("ObjectUtil/View", p, pos, scale, rot)
                                      : ObjectUtil::LoadAndInstantiate<View>("ObjectUtil/View", p);
        ASSERT_NE(v, nullptr);
        engine::Transform* t = v->transform();
        EXPECT_EQ(t->parent(), p);
        if (!p) {
            // A root object has no parent to take its scene from, so it has to land in the active
            // one.
            EXPECT_EQ(v->gameObject()->scene(), engine::SceneManager::GetActiveScene());
        }
        const Vector3 wantPos = c.explicitPlacement ? pos : Vector3::zero();
        const Vector3 wantScale = c.explicitPlacement ? scale : Vector3::one();
        const Quaternion wantRot = c.explicitPlacement ? rot : Quaternion::identity();
        EXPECT_EQ(t->localPosition(), wantPos);
        EXPECT_EQ(t->localScale(), wantScale);
        EXPECT_TRUE(t->localRotation() == wantRot);
        // World values match the local ones only without a parent, so this check is limited to the
        // root cases.
        if (!p) {
            ExpectNear(t->position(), wantPos);
            EXPECT_TRUE(t->rotation() == wantRot);
        }
    }
}

TEST_F(ObjectUtilTest, PathWithoutTemplateGivesNoneAndNoLine) {
    LogCapture log;
    EXPECT_EQ(ObjectUtil::LoadAndInstantiate<View>("ObjectUtil/Nothing", nullptr), nullptr);
    // No line of any level is expected, unlike the key form, where the prefab loader reports a
    // missing file as an error.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ObjectUtilTest, TemplateWithoutTheComponentIsRefusedBeforeAnythingWakes) {
    const size_t before = engine::World::LiveGameObjectCount();
    LogCapture log;
    EXPECT_EQ(ObjectUtil::LoadAndInstantiate<View>("ObjectUtil/Plain", nullptr), nullptr);
    EXPECT_EQ(Errors(log), std::vector<std::string>{kNoComponent + "ObjUtilTest::View"});
    EXPECT_EQ(g_wakes, 0);
    // Counted without stepping a frame: the refusal comes before an object is created, so there is
    // nothing waiting to be destroyed.
    EXPECT_EQ(engine::World::LiveGameObjectCount(), before);
    EXPECT_EQ(GameObject::Find("Plain"), nullptr);
}

TEST_F(ObjectUtilTest, LiveCloneWithoutTheComponentIsDestroyed) {
    GameObject* original = GameObject::Create("Original");
    // The original has a component, just not the requested one. For a live object the copy is made
    // first and searched afterwards, so it has to be cleaned up.
    original->AddComponent<Waker>();
    const size_t before = engine::World::LiveGameObjectCount();
    LogCapture log;
    EXPECT_EQ(ObjectUtil::Instantiate<View>(original, nullptr), nullptr);
    EXPECT_EQ(Errors(log), std::vector<std::string>{kNoComponent + "ObjUtilTest::View"});
    EXPECT_EQ(GameObject::Find("Original(Clone)"), nullptr);  // out of play at once
    // The clone can no longer be found by name straight away, but it still counts as live until
    // the frame ends, so the count is compared only after this step.
    Frame();
    EXPECT_EQ(engine::World::LiveGameObjectCount(), before);
    EXPECT_TRUE(original->IsAlive());
}

TEST_F(ObjectUtilTest, MissingTemplatesWriteTheCoreLineAndTheTypedLine) {
    // The untyped core writes the "no prefab" line and returns null; the typed wrapper then adds
    // this second line naming the component it was asked for.
    const std::string typed = kCreateFailed + " type: ObjUtilTest::View";
    struct Case {
        const char* name;
        std::function<View*()> call;
        std::vector<std::string> errors;
    };
    // The casts and the empty shared pointer pick the overload; a bare nullptr would not say which
    // kind of template is meant.
    const std::vector<Case> cases = {
        {"no data template", [] { return ObjectUtil::Instantiate<View>(std::shared_ptr<engine::Template>(), nullptr); },
         {kNoPrefab, typed}},
        {"no live object", [] { return ObjectUtil::Instantiate<View>(static_cast<GameObject*>(nullptr), nullptr); },
         {kNoPrefab, typed}},
        {"no component template", [] { return ObjectUtil::Instantiate<View>(static_cast<View*>(nullptr), nullptr); },
         {kNoPrefab, typed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(c.call(), nullptr);
        EXPECT_EQ(Errors(log), c.errors);
    }
    LogCapture log;
    // The untyped overload has no component to name, so only the core line appears.
    EXPECT_EQ(ObjectUtil::Instantiate(std::shared_ptr<engine::Template>(), nullptr), nullptr);
    EXPECT_EQ(Errors(log), std::vector<std::string>{kNoPrefab});
}

TEST_F(ObjectUtilTest, ComponentTemplateClonesItsObjectAndReturnsTheClonesComponent) {
    GameObject* rows = GameObject::Create("Rows");
    GameObject* origin = GameObject::Create("Row");
    // The odd scale shows that placement defaults replace the origin's own: the clone ends up at
    // scale one while its value of 42 is copied.
    origin->transform()->SetLocalScale({7, 7, 7});
    View* originView = origin->AddComponent<View>();
    originView->value = 42;
    View* clone = ObjectUtil::Instantiate(originView, rows->transform());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, originView);
    EXPECT_EQ(clone->value, 42);
    EXPECT_EQ(clone->transform()->parent(), rows->transform());
    EXPECT_EQ(clone->transform()->localScale(), Vector3::one());
}

TEST_F(ObjectUtilTest, KeyFormGoesThroughThePrefabLoader) {
    PrefabLoader& loader = PrefabLoader::Instance();
    // {0} is replaced by the key, so key 7 loads "ObjectUtil/Rows/Row_7". The formats live in a
    // shared loader and remain after this test.
    loader.AddResourcePathes({typeid(View)}, {"ObjectUtil/Rows/Row_{0}"});
    GameObject* parent = GameObject::Create("List");

    View* row = ObjectUtil::LoadAndInstantiate<View>(7, parent->transform());
    ASSERT_NE(row, nullptr);
    // The clone carries the template's own name, with no suffix added.
    EXPECT_EQ(row->gameObject()->name(), "Row7");
    EXPECT_EQ(loader.GetPrefab<View>(7), loader.GetPrefab<View>(7));

    LogCapture log;
    // Two separate failures follow: key 8 has a format but no file behind it, while Missing has no
    // format at all.
    EXPECT_EQ(ObjectUtil::LoadAndInstantiate<View>(8, parent->transform()), nullptr);
    EXPECT_EQ(loader.GetPrefab<Missing>(1), nullptr);
    EXPECT_EQ(Errors(log), (std::vector<std::string>{
                               "[PrefabLoader.GetPrefab] 프리팹 로드에 실패했습니다. type: View,  path: ObjectUtil/Rows/Row_8",
                               "[PrefabLoader.GetPrefab] pathFormat 이 지정되지 않은 리소스를 로드하려 합니다. type: Missing",
                           }));
    // The loader is shared by the whole process, so prefabs loaded here are dropped to keep them
    // from reaching later tests.
    loader.ClearAllPrefabs<View>();
}

TEST_F(ObjectUtilTest, AddResourcePathesRefusesMismatchedLists) {
    PrefabLoader& loader = PrefabLoader::Instance();
    // A known format is stored first, so each refused call can be shown to leave it untouched.
    loader.AddResourcePathes({typeid(Waker)}, {"Keep/{0}"});
    struct Case {
        const char* name;
        std::vector<std::type_index> types;
        std::vector<std::string> formats;
    };
    // The lists are matched by position, so their lengths must agree, and a call with nothing to
    // add is refused as well.
    const std::vector<Case> cases = {
        {"lengths differ", {typeid(Waker), typeid(View)}, {"A/{0}"}},
        {"no types", {}, {"A/{0}"}},
        {"no formats", {typeid(Waker)}, {}},
        {"both empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        loader.AddResourcePathes(c.types, c.formats);
        EXPECT_EQ(Errors(log), std::vector<std::string>{"[PrefabLoader.AddResourcePathes] 매개변수가 정상적이지 않습니다."});
        // For the first row this also rules out a partial update: Waker has a matching format in
        // the list, yet must not receive it.
        EXPECT_EQ(loader.PathFormatOf(typeid(Waker)), "Keep/{0}");
    }
    // A valid call for a known type replaces its format; the first one does not win.
    loader.AddResourcePathes({typeid(Waker)}, {"Other/{0}"});
    EXPECT_EQ(loader.PathFormatOf(typeid(Waker)), "Other/{0}");
}

TEST_F(ObjectUtilTest, LayersReachEveryDescendantAndSafeDestroyWaitsForTheFrameEnd) {
    View* v = ObjectUtil::LoadAndInstantiate<View>("ObjectUtil/View", nullptr);
    ASSERT_NE(v, nullptr);
    ObjectUtil::ChangeLayerWithAllChilds(v->gameObject(), 9);
    // Passing true includes inactive children. The template holds three transforms, the root and
    // two below it, and the count guards against a loop that checks only the root.
    std::vector<engine::Transform*> all = v->GetComponentsInChildren<engine::Transform>(true);
    ASSERT_EQ(all.size(), 3u);
    for (engine::Transform* t : all) EXPECT_EQ(t->gameObject()->layer(), 9) << t->name();
    ObjectUtil::ChangeLayerWithAllChilds(nullptr, 3);  // nothing

    // Ref turns false once its object is destroyed, so it can be tested after the frame, when the
    // raw pointer must no longer be used.
    engine::Ref<View> ref(v);
    ObjectUtil::SafeDestroy(static_cast<View*>(nullptr));
    ObjectUtil::SafeDestroy(v);
    // Still alive here: SafeDestroy only schedules the removal, and the next frame step carries it
    // out.
    EXPECT_TRUE(ref);
    Frame();
    EXPECT_FALSE(ref);
    ObjectUtil::SafeDestroy(ref);  // already gone: nothing
}

// ---------------------------------------------------------------- resource caches

class ResourceCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and a random number keep test runs on the same machine out of each
        // other's folders.
        dir = std::filesystem::temp_directory_path() /
              ("ashgrove-res-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir / "Data");
        // Assets cached from the previous root are dropped before the path changes, so a short
        // path cannot return a file from the old folder.
        engine::Resources::UnloadAll();
        engine::Paths::SetResourcePath(dir.string());
        g_loads = 0;
    }
    void TearDown() override {
        engine::Resources::UnloadAll();
        engine::Paths::SetResourcePath("");
        std::filesystem::remove_all(dir);
    }
    // ASSERT_TRUE inside a helper leaves only the helper: a failed write is recorded, but the
    // calling test goes on.
    void Write(const std::string& rel, const std::string& text) { ASSERT_TRUE(engine::WriteFileAtomic((dir / rel).string(), text)); }
    // Pool entries live for the process: each test uses paths of its own.
    std::string Unique(const std::string& base) { return base + std::to_string(std::random_device{}()); }
    std::filesystem::path dir;
};

TEST_F(ResourceCacheTest, PoolLoadsEachPathOnceAndRetriesFailures) {
    const std::string path = "Data/" + Unique("Coin");
    Write(path + ".cnt", "coin");
    auto first = SimpleResourcePool<Counted>::GetResource(path);
    ASSERT_TRUE(first);
    // Emptying the engine's cache separates the two layers: the same pointer and a load count of 1
    // can then come only from the pool's own reference.
    engine::Resources::UnloadAll();  // the pool keeps its own
    auto second = SimpleResourcePool<Counted>::GetResource(path);
    EXPECT_EQ(first, second);
    EXPECT_EQ(g_loads, 1);

    const std::string later = "Data/" + Unique("Later");
    const std::string line = "[SimpleResourcePool<Counted>.GetResource] 해당 경로의 리소스를 로드하지 못했습니다. path: " + later;
    {
        LogCapture log;
        EXPECT_FALSE(SimpleResourcePool<Counted>::GetResource(later));
        // Asked twice on purpose: a failure is not remembered, so each call tries again and writes
        // its own line.
        EXPECT_FALSE(SimpleResourcePool<Counted>::GetResource(later));
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{line, line}));
    }
    Write(later + ".cnt", "now");
    auto loaded = SimpleResourcePool<Counted>::GetResource(later);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->text, "now");
    // One load for the coin and one for the later file; the two failed calls did not reach the
    // loader.
    EXPECT_EQ(g_loads, 2);
}

TEST_F(ResourceCacheTest, CachedAssetKeysByTheShortPath) {
    Write("Data/Note.txt", "hello");
    // The folder given here is put in front of each name when loading, but the cache key stays the
    // short name, so "Note" is found and "Data/Note" is not.
    CachedAsset<engine::TextAsset> notes("Data");
    auto note = notes.Get("Note");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), "hello");
    EXPECT_TRUE(notes.IsCached("Note"));
    EXPECT_FALSE(notes.IsCached("Data/Note"));
    EXPECT_EQ(notes.Get("Note"), note);

    LogCapture log;
    EXPECT_FALSE(notes.Get(""));
    EXPECT_FALSE(notes.Get("Gone"));
    // The cast picks the pointer overload, which reports a null list as an error.
    notes.Caching(static_cast<const std::vector<std::string>*>(nullptr));
    EXPECT_FALSE(notes.Remove(""));
    // Whole lines are compared, level included: an empty path is an error for Get but only a
    // warning for Remove.
    EXPECT_EQ(log.lines, (std::vector<toolkit_test::LogLine>{
                             {"Get : 가 Empty 입니다.", engine::LogType::Error},
                             {"Get : Data/Gone는 존재하지 않는 Asset 입니다.", engine::LogType::Error},
                             {"Caching : paths가 null 입니다.", engine::LogType::Error},
                             {"Remove : path가 Empty 입니다.", engine::LogType::Warning},
                         }));
    EXPECT_FALSE(notes.IsCached("Gone"));  // failures are not kept

    EXPECT_TRUE(notes.Remove("Note"));
    // The result tells whether an entry was there, so removing the same name twice gives true and
    // then false.
    EXPECT_FALSE(notes.Remove("Note"));
    // Caching loads the listed names ahead of use, and they then count as cached without a Get.
    notes.Caching(std::vector<std::string>{"Note"});
    EXPECT_TRUE(notes.IsCached("Note"));
    notes.Clear();
    EXPECT_EQ(notes.Count(), 0u);

    // The flag is fixed per asset type: templates are marked as not unloadable, text assets as
    // unloadable.
    EXPECT_FALSE(CachedAsset<engine::Template>::isUnloadable);
    EXPECT_TRUE(CachedAsset<engine::TextAsset>::isUnloadable);
}

// ---------------------------------------------------------------- pools of clones

TEST_F(ObjectUtilTest, PoolClonesTheOriginUnderItsParentWithTheOriginsName) {
    GameObject* content = GameObject::Create("Content");
    GameObject* origin = GameObject::Create("RankerRow");
    View* originView = origin->AddComponent<View>();
    originView->value = 5;

    // The callback keeps a reference to this vector, so it is declared before the pool and
    // outlives it.
    std::vector<View*> initialised;
    // The last argument is how many clones are made up front; the callback runs once for each of
    // them during construction.
    ObjectPool<View> pool(originView, content->transform(), [&](View* v) { initialised.push_back(v); }, 3);
    ASSERT_EQ(pool.InactiveCount(), 3);
    EXPECT_EQ(initialised.size(), 3u);
    // The origin itself is not under content, so these three children are all clones.
    ASSERT_EQ(content->transform()->childCount(), 3);
    for (View* v : pool.GetInactives()) {
        EXPECT_NE(v, originView);
        EXPECT_EQ(v->gameObject()->name(), "RankerRow");
        EXPECT_EQ(v->transform()->parent(), content->transform());
        EXPECT_FALSE(v->gameObject()->activeSelf());
        EXPECT_EQ(v->value, 5);
    }

    // This overload takes no callback. The origin can serve several pools, and this one brings the
    // shared parent to 3 + 1 = 4 children.
    ObjectPool<View> plain(originView, content->transform(), 1);
    EXPECT_EQ(content->transform()->childCount(), 4);
    pool.Clear();
    plain.Clear();
    // Clearing leaves the clones attached until the frame ends, so the child count is read after
    // this step. The origin belongs to the caller and must survive.
    Frame();
    EXPECT_EQ(content->transform()->childCount(), 0);
    EXPECT_TRUE(origin->IsAlive());
}

}  // namespace objutiltest
