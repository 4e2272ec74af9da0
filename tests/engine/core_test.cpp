// Object lifecycle, frame order, routines, handles and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/runtime/FrameLoop.h"

using namespace engine;

namespace {

// Pins down the order in which the engine calls objects, routines, callbacks and systems. Probe
// behaviours and systems append to this shared trace, or routines to a log of their own, while the
// CoreTest fixture steps whole frames; the tests then compare the complete sequence, so an extra
// or missing call fails as surely as a swapped one. The fixture empties the trace before each
// test, and tests with several stages clear it between them.
std::vector<std::string> g_trace;

// Records each lifecycle callback under its id, so that one trace can hold the calls of several
// objects in order.
struct Tracer : Behaviour {
    // On an active object Awake and OnEnable run inside AddComponent, before a caller can set the
    // id, so those two entries still read "t".
    std::string id = "t";
    void Awake() override { g_trace.push_back(id + ".Awake"); }
    void OnEnable() override { g_trace.push_back(id + ".OnEnable"); }
    void Start() override { g_trace.push_back(id + ".Start"); }
    void Update() override { g_trace.push_back(id + ".Update"); }
    void LateUpdate() override { g_trace.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_trace.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(id + ".OnDestroy"); }
};

// A behaviour with no callbacks: it carries routines, invokes and finds without adding to the
// trace.
struct Host : Behaviour {};

// Starts each test in a fresh world with scene A loaded, so an object named "inA" is already
// there. The trace is cleared after the world reset, which drops whatever that reset may have
// added.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        FrameLoop::ResetSystems();
        MainThread::Clear();
        Time::Reset();
        g_trace.clear();
        SceneManager::SetBuildList({{"A", [](Scene&) { GameObject::Create("inA"); }},
                                    {"B", [](Scene&) { GameObject::Create("inB"); }}});
        SceneManager::LoadSceneNow(0);
    }
    void TearDown() override {
        World::Reset();
        FrameLoop::ResetSystems();
    }
    // Steps of 1/60 s; waits given in seconds are counted in these, so 0.04 s needs three.
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) FrameLoop::Step(1.0 / 60.0);
    }
};

TEST_F(CoreTest, LifecycleOrderAcrossFrames) {
    auto* go = GameObject::Create("x");
    go->AddComponent<Tracer>();
    // Awake and OnEnable have run before AddComponent returns, while Start waits for the first
    // frame.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
    Frame();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"t.Awake", "t.OnEnable", "t.Start", "t.Update", "t.LateUpdate"}));
    g_trace.clear();
    go->SetActive(false);
    go->SetActive(true);
    Object::Destroy(go);
    // Toggling takes effect inside the calls, but Destroy has only marked the object. Start does
    // not come back in the frame below, as it runs once in a component's life.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"t.OnDisable", "t.OnEnable"}));
    Frame();  // the destroy happens at the end of this frame, after its updates
    EXPECT_EQ(g_trace, (std::vector<std::string>{"t.OnDisable", "t.OnEnable", "t.Update", "t.LateUpdate",
                                                 "t.OnDisable", "t.OnDestroy"}));
}

TEST_F(CoreTest, InactiveObjectDefersAwakeUntilActivated) {
    auto* go = GameObject::Create("x");
    go->SetActive(false);
    auto* t = go->AddComponent<Tracer>();
    EXPECT_TRUE(g_trace.empty());
    EXPECT_FALSE(t->awoken());
    // The first activation does the whole wake-up that AddComponent held back.
    go->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
    // A destroyed object that never woke gets no destroy callback.
    g_trace.clear();
    auto* sleeper = GameObject::Create("s");
    sleeper->SetActive(false);
    sleeper->AddComponent<Tracer>()->id = "s";
    Object::DestroyImmediate(sleeper);
    EXPECT_TRUE(g_trace.empty());
}

TEST_F(CoreTest, ChildFollowsParentActivation) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Tracer>()->id = "c";
    parent->SetActive(false);
    // The child's own flag is untouched by its parent; only its state in the hierarchy changes,
    // and that is what drives OnEnable and OnDisable.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(g_trace.back(), "c.OnDisable");
    parent->SetActive(true);
    EXPECT_EQ(g_trace.back(), "c.OnEnable");
}

TEST_F(CoreTest, RefReadsNullAfterDestroyAtEndOfFrame) {
    auto* go = GameObject::Create("x");
    auto* comp = go->AddComponent<Host>();
    Ref<GameObject> rgo(go);
    Ref<Host> rc(comp);
    Object::Destroy(go);
    EXPECT_TRUE(rgo);  // still alive until the end of the frame
    Frame();
    // Both handles read null, although only the object was destroyed: its components go with it.
    EXPECT_FALSE(rgo);
    EXPECT_FALSE(rc);
    EXPECT_TRUE(rc == nullptr);
    // A handle whose target is gone also equals one that was never set, so code need not tell the
    // two apart.
    EXPECT_TRUE(rc == Ref<Host>());
}

TEST_F(CoreTest, DestroyingComponentKeepsObject) {
    auto* go = GameObject::Create("x");
    auto* t = go->AddComponent<Tracer>();
    Ref<Tracer> r(t);
    // Destroying a component is deferred to the end of the frame as well, and takes neither the
    // object nor its other components.
    Object::Destroy(t);
    Frame();
    EXPECT_FALSE(r);
    EXPECT_NE(go->GetComponent<Transform>(), nullptr);
    EXPECT_EQ(go->GetComponent<Tracer>(), nullptr);
}

TEST_F(CoreTest, SceneLoadKeepsOnlyPersistentObjects) {
    auto* keep = GameObject::Create("keep");
    // Marking the root is enough: the child added afterwards ends up in the persistent scene with
    // it.
    GameObject::DontDestroyOnLoad(keep);
    auto* child = GameObject::Create("child", keep->transform());
    Ref<GameObject> gone(GameObject::Find("inA"));
    ASSERT_TRUE(gone);
    int loaded = 0;
    EventToken token = SceneManager::sceneLoaded().Add([&](Scene* s) {
        ++loaded;
        EXPECT_EQ(s->name(), "B");
    });
    SceneManager::LoadScene("B");
    EXPECT_TRUE(gone);  // the load happens at the end of the frame
    Frame();
    EXPECT_FALSE(gone);
    // The handler captures a local counter, so it must be removed before the test ends.
    SceneManager::sceneLoaded().Remove(token);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    EXPECT_EQ(GameObject::Find("keep"), keep);
    EXPECT_EQ(child->scene(), SceneManager::PersistentScene());
    // An unknown scene name is refused at the call, not at the end of the frame.
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
}

TEST_F(CoreTest, FindsIncludeInactiveOnRequest) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Host>();
    auto* b = GameObject::Create("b");
    b->AddComponent<Host>();
    b->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Host>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Host>(true).size(), 2u);
    // A find by name skips inactive objects; FindObjectsOfType takes a flag to include them.
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    auto* c = GameObject::Create("c", a->transform());
    // A slash walks from parent to child, starting at a root when called on GameObject and below
    // the transform when called on a Transform.
    EXPECT_EQ(GameObject::Find("a/c"), c);
    EXPECT_EQ(a->transform()->Find("c"), c->transform());
}

// ---------------------------------------------------------------- routines

struct RoutineCase {
    const char* name;
    // Builds the routine around the caller's log. The routine keeps the reference across its
    // waits, so the log has to outlive it.
    Routine (*make)(std::vector<int>& log);
    std::vector<std::vector<int>> perFrame;  // log contents after start, then after each frame
};

// A wait of zero seconds goes straight on, so 2 is logged before StartCoroutine returns; only
// NextFrame costs a frame.
Routine ZeroWait(std::vector<int>& log) {
    log.push_back(1);
    co_await WaitForSeconds(0);
    log.push_back(2);
    co_await NextFrame();
    log.push_back(3);
}

Routine Child(std::vector<int>& log) {
    log.push_back(10);
    co_return;
}
// Awaiting a routine that ends without waiting costs no frame, so 10 and 11 are both logged at the
// start.
Routine NestedNoWait(std::vector<int>& log) {
    co_await Child(log);
    log.push_back(11);
    co_await NextFrame();
    log.push_back(12);
}

Routine WaitingChild(std::vector<int>& log) {
    co_await NextFrame();
    log.push_back(20);
}
// The parent resumes in the same frame in which its child ends: 20 and 21 appear together.
Routine NestedWait(std::vector<int>& log) {
    co_await WaitingChild(log);
    log.push_back(21);
}

// Two frames give 0.033 s, still short of 0.04; the third gives 0.05 and ends the wait.
Routine TimedWait(std::vector<int>& log) {
    co_await WaitForSeconds(0.04f);  // past after the third frame of 1/60 s
    log.push_back(30);
}

Routine EndOfFrameWait(std::vector<int>& log) {
    co_await WaitForEndOfFrame();
    log.push_back(40);
}

// The first list in each row is the log straight after StartCoroutine, and list i is the log after
// frame i. Logs are cumulative, so each list repeats the one before it.
const RoutineCase kRoutineCases[] = {
    {"zero wait costs no frame", ZeroWait, {{1, 2}, {1, 2, 3}}},
    {"nested routine without wait continues at once", NestedNoWait, {{10, 11}, {10, 11, 12}}},
    {"nested routine wait holds the parent", NestedWait, {{}, {20, 21}}},
    {"scaled wait ends on the first frame past it", TimedWait, {{}, {}, {}, {30}}},
    {"end-of-frame wait resumes in the same frame", EndOfFrameWait, {{}, {40}}},
};

TEST_F(CoreTest, RoutineSemanticsTable) {
    for (const auto& c : kRoutineCases) {
        SCOPED_TRACE(c.name);
        auto* go = GameObject::Create("r");
        auto* h = go->AddComponent<Host>();
        std::vector<int> log;
        Coroutine co = h->StartCoroutine(c.make(log));
        EXPECT_EQ(log, c.perFrame[0]);
        for (size_t i = 1; i < c.perFrame.size(); ++i) {
            Frame();
            EXPECT_EQ(log, c.perFrame[i]) << "after frame " << i;
        }
        // One frame beyond the last row, by which time each routine in the table has run to its
        // end.
        Frame();
        EXPECT_FALSE(co.IsRunning());
        Object::DestroyImmediate(go);
    }
}

// Counts once at the start and once per frame: after the start and two frames n is 3.
Routine Forever(int& n) {
    while (true) {
        ++n;
        co_await NextFrame();
    }
}

TEST_F(CoreTest, RoutinesStopWithTheirObject) {
    auto* go = GameObject::Create("r");
    auto* h = go->AddComponent<Host>();
    int n = 0;
    Coroutine co = h->StartCoroutine(Forever(n));
    Frame(2);
    EXPECT_EQ(n, 3);
    // Deactivating stops the routine at once, and activating again does not bring it back.
    go->SetActive(false);
    EXPECT_FALSE(co.IsRunning());
    go->SetActive(true);
    Frame(2);
    EXPECT_EQ(n, 3);  // deactivation ended it for good
    // Disabling the behaviour alone keeps its routines, as the engine does.
    co = h->StartCoroutine(Forever(n));
    // A disabled behaviour keeps its routines; what ends them is the object being deactivated or
    // destroyed.
    h->SetEnabled(false);
    Frame();
    EXPECT_TRUE(co.IsRunning());
    Object::Destroy(go);
    Frame();
    EXPECT_FALSE(co.IsRunning());
    // Inactive objects refuse to start routines.
    auto* off = GameObject::Create("off");
    auto* oh = off->AddComponent<Host>();
    off->SetActive(false);
    // The call still returns a handle, one that is simply not running.
    EXPECT_FALSE(oh->StartCoroutine(Forever(n)).IsRunning());
}

// Takes a pointer to the handle because StartCoroutine returns it only after the first part has
// run. It is read after the first wait, when the caller has stored it.
Routine StopsItself(Behaviour* b, int& n, Coroutine* self) {
    ++n;
    co_await NextFrame();
    ++n;
    b->StopCoroutine(*self);  // stopped while running: it ends at its next wait
    co_await NextFrame();
    ++n;
}

TEST_F(CoreTest, RoutineStoppedFromInsideEndsAtItsWait) {
    auto* h = GameObject::Create("r")->AddComponent<Host>();
    int n = 0;
    Coroutine self;
    self = h->StartCoroutine(StopsItself(h, n, &self));
    EXPECT_EQ(n, 1);
    Frame();
    // The second count is reached, since stopping does not cut off code that is already running;
    // the third, after the next wait, never is.
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(self.IsRunning());
    Frame();
    EXPECT_EQ(n, 2);
}

// The predicate reads the caller's flag by reference, so later changes to it are seen; flag and
// counter must outlive the wait.
Routine PredicateWait(bool& flag, int& n) {
    co_await WaitUntil([&] { return flag; });
    ++n;
}

TEST_F(CoreTest, PredicateWaitsCheckOncePerFrame) {
    auto* h = GameObject::Create("r")->AddComponent<Host>();
    bool flag = true;
    int n = 0;
    h->StartCoroutine(PredicateWait(flag, n));
    EXPECT_EQ(n, 1);  // already true: no frame spent
    flag = false;
    // The flag is false now, so this second routine waits through three frames and goes on in the
    // first frame that finds it true.
    h->StartCoroutine(PredicateWait(flag, n));
    Frame(3);
    EXPECT_EQ(n, 1);
    flag = true;
    Frame();
    EXPECT_EQ(n, 2);
}

TEST_F(CoreTest, ScaledWaitStandsStillAtTimeScaleZero) {
    auto* h = GameObject::Create("r")->AddComponent<Host>();
    std::vector<int> log;
    Time::SetTimeScale(0);
    h->StartCoroutine(TimedWait(log));
    // At scale 0 scaled time does not advance, so no number of frames would end the wait.
    Frame(10);
    EXPECT_TRUE(log.empty());
    Time::SetTimeScale(1);
    // Three frames at normal scale are enough for 0.04 s; the fourth is a margin.
    Frame(4);
    EXPECT_EQ(log, std::vector<int>{30});
}

TEST_F(CoreTest, InvokeRunsNextFrameAndCanBeCancelled) {
    auto* h = GameObject::Create("r")->AddComponent<Host>();
    int a = 0, b = 0;
    // Even with a delay of zero the function does not run inside the call, which leaves time to
    // cancel it by name.
    h->Invoke("a", 0, [&] { ++a; });
    h->Invoke("b", 0, [&] { ++b; });
    EXPECT_EQ(a, 0);
    EXPECT_TRUE(h->IsInvoking("a"));
    h->CancelInvoke("b");
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    h->Invoke("a", 1.0f, [&] { ++a; });
    h->CancelInvoke();
    // 70 frames are about 1.17 s, past the 1 s delay, so the unchanged count shows that the cancel
    // without a name took effect.
    Frame(70);
    EXPECT_EQ(a, 1);
}

// ---------------------------------------------------------------- frame order

struct OrderProbe : Behaviour {
    void Start() override { g_trace.push_back("Start"); }
    void Update() override { g_trace.push_back("Update"); }
    void LateUpdate() override { g_trace.push_back("LateUpdate"); }
};

// Waits before it logs, so starting it outside a frame adds nothing to the trace.
Routine TraceRoutine() {
    while (true) {
        co_await NextFrame();
        g_trace.push_back("routine");
    }
}
Routine TraceEnd() {
    while (true) {
        co_await WaitForEndOfFrame();
        g_trace.push_back("endOfFrame");
    }
}

// Fixes the order of a whole frame: a posted callback runs after input and before Start, contacts
// come before Update, and routines waiting for the next frame resume between Update and the
// animation phase.
TEST_F(CoreTest, FrameOrder) {
    FrameLoop::AddSystem(FramePhase::Input, [] { g_trace.push_back("input"); });
    FrameLoop::AddSystem(FramePhase::Contacts, [] { g_trace.push_back("contacts"); });
    FrameLoop::AddSystem(FramePhase::Animation, [] { g_trace.push_back("tweens"); });
    FrameLoop::AddSystem(FramePhase::Render, [] { g_trace.push_back("render"); });
    auto* go = GameObject::Create("o");
    auto* p = go->AddComponent<OrderProbe>();
    p->StartCoroutine(TraceRoutine());
    p->StartCoroutine(TraceEnd());
    MainThread::Post([] { g_trace.push_back("callback"); });
    Frame();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"input", "callback", "Start", "contacts", "Update", "routine",
                                                 "tweens", "LateUpdate", "render", "endOfFrame"}));
}

TEST_F(CoreTest, PostedCallbacksNeverRunInsideTheCall) {
    int n = 0;
    MainThread::Post([&] {
        ++n;
        MainThread::Post([&] { ++n; });  // posted while draining: next frame
    });
    EXPECT_EQ(n, 0);
    Frame();
    // Only the outer callback has run. Deferring one posted from inside it keeps a callback that
    // posts itself again from holding up the frame for ever.
    EXPECT_EQ(n, 1);
    Frame();
    EXPECT_EQ(n, 2);
    // A delay of 3 means the third frame from now: two frames leave n at 2 and the next one runs
    // it.
    MainThread::PostAfterFrames(3, [&] { ++n; });
    Frame(2);
    EXPECT_EQ(n, 2);
    Frame();
    EXPECT_EQ(n, 3);
}

TEST(EventTest, HandlersMayRemoveThemselvesAndAddOthers) {
    Event<int> e;
    std::vector<int> seen;
    EventToken self = 0;
    // The token is captured by reference, as Add returns it only after the handler exists. The
    // handler goes on using its captures after removing itself, so the event must keep it alive
    // until it returns.
    self = e.Add([&](int v) {
        seen.push_back(v);
        e.Remove(self);
        e.Add([&](int w) { seen.push_back(100 + w); });
    });
    e.Add([&](int v) { seen.push_back(10 + v); });
    e.Invoke(1);
    // The handler added during the call is not run in that same call, while the one after the
    // removed handler is neither skipped nor repeated.
    EXPECT_EQ(seen, (std::vector<int>{1, 11}));
    e.Invoke(2);
    // The older handler comes first, then the added one with 100 + 2.
    EXPECT_EQ(seen, (std::vector<int>{1, 11, 12, 102}));
    EXPECT_EQ(e.size(), 2u);
}

// ---------------------------------------------------------------- transforms

TEST_F(CoreTest, TransformHierarchyKeepsWorldPose) {
    auto* parent = GameObject::Create("p");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("c", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    // +z of the parent points along +x after a 90 degree yaw; scale 2 doubles the offset.
    Vector3 wp = child->transform()->position();
    // The local offset of 1 is doubled to 2 and turned onto +x, giving 10 + 2 = 12.
    EXPECT_NEAR(wp.x, 12, 1e-4);
    EXPECT_NEAR(wp.z, 0, 1e-4);
    Vector3 f = child->transform()->forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    // Passing true keeps the world pose: the local values are worked out anew, so the parent's
    // scale of 2 moves into the child.
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->position().x, 12, 1e-4);
    EXPECT_NEAR(child->transform()->localScale().x, 2, 1e-4);
    EXPECT_EQ(child->scene(), SceneManager::GetActiveScene());
    // Passing false keeps the local values instead, so (12, 0, 0) is now read in the parent's
    // space and the child moves in the world.
    child->transform()->SetParent(parent->transform(), false);
    EXPECT_NEAR(child->transform()->localPosition().z, 0, 1e-4);  // unchanged local after the round trip
    EXPECT_EQ(parent->transform()->childCount(), 1);
}

TEST_F(CoreTest, SettingTheValuesATransformHoldsMovesNothing) {
    auto* parent = GameObject::Create("p")->transform();
    Transform* child = GameObject::Create("c", parent)->transform();
    parent->SetLocalPosition({1, 2, 3});
    parent->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    parent->SetLocalScale({2, 2, 2});
    // The version rises with each real change, so comparing it shows whether a setter did
    // anything. A child's version also moves when its parent does.
    const uint32_t p0 = parent->version(), c0 = child->version();
    parent->SetLocalPosition({1, 2, 3});
    // Writing back what was just read must match bit for bit, so the setter may not alter a
    // rotation it already holds.
    parent->SetLocalRotation(parent->localRotation());
    parent->SetLocalScale({2, 2, 2});
    parent->SetLocalPositionAndRotation(parent->localPosition(), parent->localRotation());
    EXPECT_EQ(parent->version(), p0);
    EXPECT_EQ(child->version(), c0);
    // Any other bits are a move, the sign of a zero included; children follow.
    parent->SetLocalScale({2, 2, 2.0001f});
    EXPECT_GT(child->version(), c0);
    const uint32_t p1 = parent->version();
    parent->SetLocalPosition({1, 2, 3});      // held already
    parent->SetLocalPosition({-0.0f, 2, 3});  // a move
    // Only the sign bit differs here, and -0.0f == 0.0f is true, so a comparison with == would
    // miss this move and leave the count at p1 + 1.
    parent->SetLocalPosition({0.0f, 2, 3});   // and back
    EXPECT_EQ(parent->version(), p1 + 2);
}

}  // namespace
