// Frame-timed waits, delayed callbacks, routine slots and the re-arming waiter.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/runtime/FrameLoop.h"
#include "toolkit/Util/BehaviourExtensions.h"
#include "toolkit/Util/CoroutineUtil.h"

using namespace engine;
using Korvane::Util::BehaviourExtensions;
using Korvane::Util::CoroutineUtil;
using Korvane::Util::CoroutineWaiter;

namespace {

struct Host : Behaviour {};

// Four steps make one second at time scale 1, so the expected frame counts below are the seconds
// times four. Another step size would change them.
constexpr double kDt = 0.25;  // exact in binary, so clock sums are exact too

class RoutineHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These resets act on static engine state that outlives a fixture, so a routine, queued
        // call or clock value left by an earlier test would otherwise leak into this one.
        World::Reset();
        FrameLoop::ResetSystems();
        MainThread::Clear();
        Time::Reset();
        SceneManager::SetBuildList({{"A", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    void TearDown() override {
        // WaitTable leaves the scale of its last case, 0, behind, so it is put back to 1 here.
        Time::SetTimeScale(1);
        World::Reset();
        FrameLoop::ResetSystems();
    }
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) FrameLoop::Step(kDt);
    }
    Host* host = nullptr;
};

// Makes the end of a routine visible as a flag: the line after the await runs once inner has
// finished. The flag is written through a pointer, so it must outlive the routine, or the routine
// must be stopped first.
Routine Track(Routine inner, bool* done) {
    co_await inner;
    *done = true;
}

// A predicate that counts its calls and answers `value`.
struct Probe {
    bool value = false;
    int calls = 0;
    // The returned function captures this, not copies of the fields, so the counts land in the
    // probe itself. The probe has to stay at its address for as long as a routine may still ask.
    CoroutineUtil::Predicate Fn() {
        return [this] {
            ++calls;
            return value;
        };
    }
};

constexpr int kNever = -1;

struct WaitCase {
    const char* name;
    std::function<Routine(Probe&)> make;
    bool predicateValue;
    float timeScale;
    int framesToEnd;     // 0: ends in the frame it starts; kNever: still waiting after 40 frames
    int predicateCalls;  // up to the end (or over the 40 frames)
};

TEST_F(RoutineHelpersTest, WaitTable) {
    using C = CoroutineUtil;
    // The counts follow from the 0.25 step. At half speed a frame adds 0.125, so one second takes
    // 8 frames. An or-wait asks at its start and after frames 1 to 3, then ends on time at frame
    // 4: 4 calls. An and-wait of one second first asks at frame 4, so through frame 40 it asks 37
    // times. A plain until asks once at the start and once in each of 40 frames: 41.
    const WaitCase cases[] = {
        {"zero seconds costs no frame", [](Probe&) { return C::WaitForSeconds(0); }, false, 1, 0, 0},
        {"negative seconds costs no frame", [](Probe&) { return C::WaitForSeconds(-2); }, false, 1, 0, 0},
        {"one second is four frames", [](Probe&) { return C::WaitForSeconds(1); }, false, 1, 4, 0},
        {"scaled wait stands still at scale 0", [](Probe&) { return C::WaitForSeconds(1); }, false, 0, kNever, 0},
        {"scaled wait at half speed", [](Probe&) { return C::WaitForSeconds(1); }, false, 0.5f, 8, 0},
        {"unscaled wait runs at scale 0", [](Probe&) { return C::WaitForSecondsUnscaled(1); }, false, 0, 4, 0},
        {"real-time wait runs at scale 0", [](Probe&) { return C::WaitForSecondsRealtime(1); }, false, 0, 4, 0},
        {"until without predicate", [](Probe&) { return C::WaitUntil(nullptr); }, false, 1, 0, 0},
        {"until already true", [](Probe& p) { return C::WaitUntil(p.Fn()); }, true, 1, 0, 1},
        {"until false keeps asking", [](Probe& p) { return C::WaitUntil(p.Fn()); }, false, 1, kNever, 41},
        {"while without predicate", [](Probe&) { return C::WaitWhile(nullptr); }, false, 1, 0, 0},
        {"while already false", [](Probe& p) { return C::WaitWhile(p.Fn()); }, false, 1, 0, 1},
        {"or-until true ends at once", [](Probe& p) { return C::WaitForSecondsOrUntil(5, p.Fn()); }, true, 1, 0, 1},
        {"or-until false lasts the time, asking each step",
         [](Probe& p) { return C::WaitForSecondsOrUntil(1, p.Fn()); }, false, 1, 4, 4},
        {"and-until true lasts the time, asked once at its end",
         [](Probe& p) { return C::WaitForSecondsAndUntil(5, p.Fn()); }, true, 1, 20, 1},
        {"and-until false never ends", [](Probe& p) { return C::WaitForSecondsAndUntil(1, p.Fn()); }, false, 1,
         kNever, 37},
        {"or-while false ends at once", [](Probe& p) { return C::WaitForSecondsOrWhile(5, p.Fn()); }, false, 1, 0, 1},
        {"or-while true lasts the time", [](Probe& p) { return C::WaitForSecondsOrWhile(1, p.Fn()); }, true, 1, 4, 4},
        {"and-while false lasts the time", [](Probe& p) { return C::WaitForSecondsAndWhile(5, p.Fn()); }, false, 1,
         20, 1},
        {"and-while true never ends", [](Probe& p) { return C::WaitForSecondsAndWhile(1, p.Fn()); }, true, 1, kNever,
         37},
        {"combined without predicate is a timed wait", [](Probe&) { return C::WaitForSecondsAndUntil(1, nullptr); },
         false, 1, 4, 0},
        {"unscaled or-until at scale 0", [](Probe& p) { return C::WaitForSecondsUnscaledOrUntil(1, p.Fn()); }, false,
         0, 4, 4},
        {"unscaled and-until at scale 0", [](Probe& p) { return C::WaitForSecondsUnscaledAndUntil(1, p.Fn()); }, true,
         0, 4, 1},
        {"unscaled or-while at scale 0", [](Probe& p) { return C::WaitForSecondsUnscaledOrWhile(1, p.Fn()); }, false,
         0, 0, 1},
        {"unscaled and-while at scale 0", [](Probe& p) { return C::WaitForSecondsUnscaledAndWhile(1, p.Fn()); },
         false, 0, 4, 1},
        {"real-time or-until at scale 0", [](Probe& p) { return C::WaitForSecondsRealtimeOrUntil(1, p.Fn()); }, false,
         0, 4, 4},
        {"real-time and-until at scale 0", [](Probe& p) { return C::WaitForSecondsRealtimeAndUntil(1, p.Fn()); },
         true, 0, 4, 1},
        {"real-time or-while at scale 0", [](Probe& p) { return C::WaitForSecondsRealtimeOrWhile(1, p.Fn()); }, true,
         0, 4, 4},
        {"real-time and-while at scale 0", [](Probe& p) { return C::WaitForSecondsRealtimeAndWhile(1, p.Fn()); },
         false, 0, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        Probe probe;
        probe.value = c.predicateValue;
        bool done = false;
        // The first step runs inside StartCoroutine, so a wait that costs no frame has set done
        // before the loop below is reached, and frames stays 0.
        host->StartCoroutine(Track(c.make(probe), &done));
        int frames = 0;
        while (!done && frames < 40) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(done ? frames : kNever, c.framesToEnd);
        EXPECT_EQ(probe.calls, c.predicateCalls);
        // Needed for the endless cases: their routines hold pointers to this pass's probe and
        // done, which go out of scope here.
        host->StopAllCoroutines();
    }
}

TEST_F(RoutineHelpersTest, InvokeFormsAndTheirFrames) {
    int zeroWait = 0, nextFrame = 0, endOfFrame = 0, halfSecond = 0;
    BehaviourExtensions::Invoke(host, CoroutineUtil::WaitForSeconds(0), [&] { ++zeroWait; });
    // With no wait given, the callback is put off to the next frame, unlike the zero-second wait
    // above, which runs it inside the call.
    BehaviourExtensions::Invoke(host, [&] { ++nextFrame; });
    BehaviourExtensions::Invoke(host, CoroutineUtil::WaitForEndOfFrame, [&] { endOfFrame = Time::frameCount(); });
    BehaviourExtensions::Invoke(host, CoroutineUtil::WaitForSeconds(0.5), [&] { ++halfSecond; });
    EXPECT_EQ(zeroWait, 1);  // in the frame the routine started
    EXPECT_EQ(nextFrame, 0);
    EXPECT_EQ(endOfFrame, 0);
    Frame();
    EXPECT_EQ(nextFrame, 1);
    EXPECT_EQ(endOfFrame, 1);  // after the first frame's drawing
    EXPECT_EQ(halfSecond, 0);
    Frame();
    EXPECT_EQ(halfSecond, 1);
    Frame(4);
    EXPECT_EQ(zeroWait + nextFrame + halfSecond, 3);
    // An empty callback is allowed.
    EXPECT_FALSE(BehaviourExtensions::Invoke(host, CoroutineUtil::WaitForSeconds(0), nullptr).IsRunning());
}

TEST_F(RoutineHelpersTest, InvokedCallbackStopsWithItsBehaviour) {
    int n = 0;
    BehaviourExtensions::Invoke(host, CoroutineUtil::WaitForSeconds(0.5), [&] { ++n; });
    // Deactivating the object ends the routine while its wait is pending. The four frames that
    // follow cover a full second, twice the delay, so a surviving callback would have run.
    host->gameObject()->SetActive(false);
    Frame(4);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(BehaviourExtensions::Invoke(nullptr, [&] { ++n; }).IsRunning());
}

// Counts before it waits, so starting it already gives one tick and each later frame adds one. It
// does not end by itself and has to be stopped.
Routine Forever(int* ticks) {
    while (true) {
        ++*ticks;
        co_await NextFrame();
    }
}

TEST_F(RoutineHelpersTest, SwapCoroutineKeepsOnlyTheLatest) {
    Coroutine slot;
    int a = 0, b = 0;
    BehaviourExtensions::SwapCoroutine(host, slot, Forever(&a));
    EXPECT_TRUE(slot.IsRunning());
    BehaviourExtensions::SwapCoroutine(host, slot, Forever(&b));
    Frame(2);
    EXPECT_EQ(a, 1);  // stopped after its first step
    EXPECT_EQ(b, 3);
    // An empty routine as the replacement still stops the old one, and it leaves the slot equal to
    // a default handle, not just a handle to a finished routine.
    BehaviourExtensions::SwapCoroutine(host, slot, Routine());
    EXPECT_FALSE(slot.IsRunning());
    EXPECT_EQ(slot, Coroutine());
    BehaviourExtensions::SwapCoroutine(host, slot, Routine());  // again: harmless
    Frame();
    EXPECT_EQ(b, 3);
    EXPECT_EQ(Routines::RunningCount(), 0u);

    BehaviourExtensions::SwapCoroutine(host, slot, Forever(&a));
    BehaviourExtensions::ReleaseCoroutine(host, slot);
    EXPECT_EQ(slot, Coroutine());
    BehaviourExtensions::ReleaseCoroutine(host, slot);
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineHelpersTest, StopAllAndStartCoroutine) {
    int a = 0, b = 0, c = 0;
    host->StartCoroutine(Forever(&a));
    host->StartCoroutine(Forever(&b));
    // The stop has to come before the start, or the new routine would be stopped with the others.
    // The result is a and b held at 1 tick and c at 2 after one frame.
    Coroutine co = BehaviourExtensions::StopAllAndStartCoroutine(host, Forever(&c));
    Frame();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    EXPECT_TRUE(co.IsRunning());
    EXPECT_EQ(Routines::RunningCount(), 1u);
}

TEST_F(RoutineHelpersTest, CancelAndInvokeReplacesPendingCalls) {
    std::vector<std::string> calls;
    host->Invoke("Other", 0.5f, [&] { calls.push_back("Other"); });
    BehaviourExtensions::CancelAndInvoke(host, "Close", 0.5f, [&] { calls.push_back("Close1"); });
    // Cancels by name: Close1 goes, while Other, pending under a different name, stays. Both
    // survivors fall due after two frames; the third frame would show a Close1 that had merely
    // been delayed.
    BehaviourExtensions::CancelAndInvoke(host, "Close", 0.5f, [&] { calls.push_back("Close2"); });
    Frame(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"Other", "Close2"}));

    calls.clear();
    host->Invoke("Other", 0.5f, [&] { calls.push_back("Other"); });
    // This form drops pending calls under other names too, so Other does not arrive.
    BehaviourExtensions::CancelAllAndInvoke(host, "Close", 0.5f, [&] { calls.push_back("Close"); });
    Frame(3);
    EXPECT_EQ(calls, std::vector<std::string>{"Close"});
}

Routine WaitOn(CoroutineWaiter* w, int* released) {
    co_await w->Wait();
    ++*released;
}

TEST_F(RoutineHelpersTest, WaiterReleasesOneWaitPerSignalAndRearms) {
    CoroutineWaiter waiter;
    int released = 0;
    waiter.Signal();  // before any wait: the next wait ends at its first step
    host->StartCoroutine(WaitOn(&waiter, &released));
    EXPECT_EQ(released, 1);

    // The early signal was used up by the first wait. If it stayed set, this one would end at its
    // first step and released would be 2 before the second Signal.
    host->StartCoroutine(WaitOn(&waiter, &released));  // armed again
    Frame(3);
    EXPECT_EQ(released, 1);
    waiter.Signal();
    Frame();
    EXPECT_EQ(released, 2);

    host->StartCoroutine(WaitOn(&waiter, &released));
    Frame(2);
    EXPECT_EQ(released, 2);
}

}  // namespace
