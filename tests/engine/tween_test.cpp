// Tweens: eases, timing, loops, kill semantics, targets, sequences, time scale, frame order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/runtime/FrameLoop.h"

using namespace engine;

namespace {

// Steps the frame loop by hand and checks what tweens have written, which callbacks have run and
// which handles are still active. The fixture resets the world, the clock and the tween system
// around each test, installs the tweens into the frame loop and loads an empty scene. Tests create
// tweens, call Frames to let game time pass and then read the result. A frame is normally 0.25 s,
// so four frames make one second and most expected values can be worked out from the ease formula.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        FrameLoop::ResetSystems();
        MainThread::Clear();
        Time::Reset();
        Tweens::Reset();
        // Installed after the frame loop's systems are reset, so the tween step is in place when
        // Frames starts stepping.
        Tweens::Install();
        SceneManager::SetBuildList({{"S", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
    }
    void TearDown() override {
        Tweens::Reset();
        World::Reset();
        FrameLoop::ResetSystems();
        Time::Reset();
    }
    // Quarter seconds add up exactly, so loop and end boundaries land where the test says.
    static void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) FrameLoop::Step(dt);
    }
    static Transform* MakeTransform(const std::string& name = "t") { return GameObject::Create(name)->transform(); }
};

// --- eases -------------------------------------------------------------------------

struct EaseCase {
    Ease ease;
    float at[4];  // t = 0, 0.25, 0.5, 1
};

TEST(TweenEase, SampledPointsFollowTheLibraryFormulas) {
    // OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. The ends must be exact: the bare formula
    // 2^(10(t - 1)) would give InExpo about 0.001 at t = 0, far outside the tolerance, where the
    // table wants 0. The back eases leave the range 0 to 1 on purpose.
    const EaseCase cases[] = {
        {Ease::Linear, {0, 0.25f, 0.5f, 1}},
        {Ease::InExpo, {0, 0.0055243f, 0.03125f, 1}},
        {Ease::OutExpo, {0, 0.8232233f, 0.96875f, 1}},
        {Ease::OutBack, {0, 0.8174101f, 1.0876975f, 1}},
        {Ease::OutCubic, {0, 0.578125f, 0.875f, 1}},
        {Ease::OutQuad, {0, 0.4375f, 0.75f, 1}},
        {Ease::InOutQuad, {0, 0.125f, 0.5f, 1}},
        {Ease::InBack, {0, -0.0641365f, -0.0876975f, 1}},
        {Ease::OutBounce, {0, 0.4726563f, 0.765625f, 1}},
        {Ease::InOutSine, {0, 0.1464466f, 0.5f, 1}},
    };
    const float ts[4] = {0, 0.25f, 0.5f, 1};
    for (const auto& c : cases)
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(EaseFunctions::Evaluate(c.ease, ts[i], 1), c.at[i], 1e-5f)
                << "ease " << static_cast<int>(c.ease) << " at " << ts[i];
    // Duration scales time, not the result.
    EXPECT_NEAR(EaseFunctions::Evaluate(Ease::OutBack, 1.0f, 2.0f), 1.0876975f, 1e-5f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndValuesReachTheTarget) {
    std::vector<float> seen;
    DOVirtual::Float(0, 8, 1, [&](float v) { seen.push_back(v); });
    Frames(4);
    // One call per frame, and none when the tween is created.
    ASSERT_EQ(seen.size(), 4u);
    // 8 * 0.4375 = 3.5 after a quarter of the time; a linear ease would give 2.
    EXPECT_FLOAT_EQ(seen[0], 8 * 0.4375f);
    EXPECT_FLOAT_EQ(seen[1], 8 * 0.75f);
    EXPECT_FLOAT_EQ(seen[3], 8);
}

TEST_F(TweenTest, OutBackOvershootsOnATransform) {
    Transform* t = MakeTransform();
    DOMoveX(t, 10, 1).SetEase(Ease::OutBack);
    Frames(2);
    // The table's OutBack value at half time, 1.0876975, times the distance of 10: the object is
    // past its target and comes back by the end.
    EXPECT_NEAR(t->position().x, 10.876975f, 1e-4f);
    Frames(2);
    EXPECT_FLOAT_EQ(t->position().x, 10);
}

TEST_F(TweenTest, CurveEaseReadsTheCurve) {
    float v = -1;
    DOVirtual::Float(0, 1, 1, [&](float x) { v = x; }).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
    Frames(1);
    // A curve with flat ends follows 3t² - 2t³, and at t = 0.25 that is 0.1875 - 0.03125 =
    // 0.15625.
    EXPECT_NEAR(v, 0.15625f, 1e-6f);
}

// --- timing ------------------------------------------------------------------------

TEST_F(TweenTest, DelayHoldsTheStartAndStartValuesAreReadAfterIt) {
    Transform* t = MakeTransform();
    int starts = 0;
    Tween tw = DOMoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Frames(1);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(tw.IsPlaying());
    t->SetPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    // The second quarter second uses up the delay of 0.5 s: the tween starts and reads its start
    // value, but has not moved yet.
    Frames(1);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(t->position().x, 2);
    Frames(2);
    // Half of the way from 2 to 10. Had the start been read at creation, this would be 5.
    EXPECT_FLOAT_EQ(t->position().x, 6);
    // Elapsed leaves out the delay: 1 s has passed since creation, 0.5 s of it in the tween.
    EXPECT_FLOAT_EQ(tw.Elapsed(), 0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(t->position().x, 10);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, RelativeFromAndRotation) {
    Transform* a = MakeTransform("a");
    a->SetPosition({1, 0, 0});
    // Relative makes the 2 an offset, so the move goes from 1 to 3 and is at 2 halfway.
    DOMoveX(a, 2, 1).SetRelative().SetEase(Ease::Linear);
    Transform* b = MakeTransform("b");
    b->SetPosition({1, 0, 0});
    // From swaps the ends: it runs from 5 back to the current 1, with 3 in the middle.
    DOMoveX(b, 5, 1).From().SetEase(Ease::Linear);
    EXPECT_FLOAT_EQ(b->position().x, 5);  // From jumps at once
    Transform* c = MakeTransform("c");
    c->SetEulerAngles({0, 350, 0});
    DORotate(c, {0, 10, 0}, 1).SetEase(Ease::Linear);  // the short way, through 0
    Frames(2);
    EXPECT_FLOAT_EQ(a->position().x, 2);
    EXPECT_FLOAT_EQ(b->position().x, 3);
    float yaw = c->eulerAngles().y;
    // Halfway between 350 and 10 by the short way is 0, which may read as slightly above 0 or
    // slightly below 360; taking the smaller distance accepts both. The long way round would give
    // 180.
    EXPECT_NEAR(std::min(yaw, 360 - yaw), 0, 1e-3f);
    Frames(2);
    EXPECT_FLOAT_EQ(a->position().x, 3);
    EXPECT_FLOAT_EQ(b->position().x, 1);
    EXPECT_NEAR(c->eulerAngles().y, 10, 1e-3f);
}

// --- loops -------------------------------------------------------------------------

struct LoopCase {
    LoopType type;
    float at1_25, at2_25, atEnd;
};

TEST_F(TweenTest, CountedLoopsByType) {
    // After 1.25 s the second loop is a quarter done. Restart is at 0.25 again, Yoyo runs
    // backwards from 1 and is at 0.75, and Incremental adds the finished loop for 1.25. With three
    // loops Yoyo ends on a forward pass, hence 1.
    const LoopCase cases[] = {
        {LoopType::Restart, 0.25f, 0.25f, 1},
        {LoopType::Yoyo, 0.75f, 0.25f, 1},
        {LoopType::Incremental, 1.25f, 2.25f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        float v = -1;
        int steps = 0, completes = 0;
        Tween tw = DOVirtual::Float(0, 1, 1, [&](float x) { v = x; })
                       .SetEase(Ease::Linear)
                       .SetLoops(3, c.type)
                       .OnStepComplete([&] { ++steps; })
                       .OnComplete([&] { ++completes; });
        // The duration includes the loops: 3 times 1 s.
        EXPECT_FLOAT_EQ(tw.Duration(), 3);
        Frames(5);
        EXPECT_FLOAT_EQ(v, c.at1_25);
        EXPECT_EQ(tw.CompletedLoops(), 1);
        Frames(4);
        EXPECT_FLOAT_EQ(v, c.at2_25);
        Frames(3);
        EXPECT_FLOAT_EQ(v, c.atEnd);
        // The last loop counts as a step too, while OnComplete runs once for the whole tween.
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(tw.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    float v = -1;
    int steps = 0, completes = 0;
    Tween tw = DOVirtual::Float(0, 1, 0.5f, [&](float x) { v = x; })
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Yoyo)
                   .OnStepComplete([&] { ++steps; })
                   .OnComplete([&] { ++completes; });
    EXPECT_TRUE(std::isinf(tw.Duration()));
    Frames(41);  // 10.25 s: 20 loops, a quarter into an even (forward) one
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(tw.IsPlaying());
    // 10.25 s are 20.5 loops of 0.5 s, so the value is halfway up a forward loop.
    EXPECT_FLOAT_EQ(v, 0.5f);
    tw.Complete();  // no effect with endless loops
    EXPECT_TRUE(tw.IsActive());
}

TEST_F(TweenTest, DelayedCallRepeatsWithLoops) {
    int calls = 0;
    DOVirtual::DelayedCall(0.5f, [&] { ++calls; }).SetLoops(3);
    Frames(1);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    // Calls come at 0.5, 1 and 1.5 s. These frames run on to 3 s to show that no fourth one
    // follows.
    Frames(10);
    EXPECT_EQ(calls, 3);
}

// --- control and kill --------------------------------------------------------------------

TEST_F(TweenTest, KillWithAndWithoutComplete) {
    Transform* t = MakeTransform();
    int completes = 0, kills = 0;
    Tween a = DOMoveX(t, 4, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Frames(1);
    a.Kill();
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(completes, 0);
    // A plain kill runs OnKill but not OnComplete and leaves the object where it was, at 1 of 4.
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(t->position().x, 1);
    a.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(kills, 1);
    Frames(2);
    EXPECT_FLOAT_EQ(t->position().x, 1);

    Tween b = DOMoveX(t, 9, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Frames(1);
    // Kill(true) jumps to the end value first, so both OnComplete and OnKill run.
    b.Kill(true);
    EXPECT_FLOAT_EQ(t->position().x, 9);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 2);

    // Completing a tween that keeps itself alive leaves it active but not playing.
    Tween c = DOMoveX(t, 0, 1).SetAutoKill(false);
    c.Complete();
    EXPECT_FLOAT_EQ(t->position().x, 0);
    EXPECT_TRUE(c.IsActive());
    EXPECT_FALSE(c.IsPlaying());
    EXPECT_TRUE(c.IsComplete());
}

TEST_F(TweenTest, PausePlayAndRestart) {
    Transform* t = MakeTransform();
    Tween tw = DOMoveX(t, 4, 1).SetEase(Ease::Linear);
    Frames(1);
    tw.Pause();
    // Time spent paused is not made up later: the next playing frame moves from 1 to 2.
    Frames(2);
    EXPECT_FLOAT_EQ(t->position().x, 1);
    EXPECT_FALSE(tw.IsPlaying());
    tw.Play();
    Frames(1);
    EXPECT_FLOAT_EQ(t->position().x, 2);
    tw.Restart();
    // Restart writes the start value at once, before another frame runs.
    EXPECT_FLOAT_EQ(t->position().x, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(t->position().x, 1);
}

TEST_F(TweenTest, KillByTargetByIdAndAll) {
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    DOMoveX(a, 1, 1);
    DOScale(a, 2.0f, 1);
    DOMoveX(b, 1, 1);
    // Without a setter the tween changes nothing, but it still runs and counts as active, which is
    // all this test needs.
    DOVirtual::Float(0, 1, 1, nullptr).SetId("counter");
    DOVirtual::Float(0, 1, 1, nullptr).SetId(7);
    EXPECT_TRUE(Tweens::IsTweening(a));
    // The move and the scale both have this transform as their target, and Kill returns how many
    // it ended.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    EXPECT_EQ(Tweens::Kill("counter"), 1);
    EXPECT_EQ(Tweens::Kill("counter"), 0);
    EXPECT_EQ(Tweens::Kill(7), 1);
    // Only the move of b is left: two tweens went by target and two by id.
    EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, TweenDiesSilentlyWithItsTarget) {
    GameObject* go = GameObject::Create("victim");
    Transform* t = go->transform();
    int callbacks = 0;
    // All three callbacks share a counter, so it would also show a complete or kill callback run
    // when the target goes away.
    Tween tw = DOMoveX(t, 5, 1).OnUpdate([&] { ++callbacks; }).OnComplete([&] { ++callbacks; }).OnKill([&] {
        ++callbacks;
    });
    Frames(1);
    EXPECT_EQ(callbacks, 1);
    Object::Destroy(go);
    Frames(1);  // the destroy happens at the end of this frame
    Frames(1);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(callbacks, 2);  // the update of the frame it was destroyed in, nothing after
    EXPECT_FALSE(Tweens::IsTweening(t));
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
    std::vector<std::string> log;
    // Declared before the callback that captures it by reference; the real tween is assigned
    // further down, before the first frame.
    Tween later;
    Tween self = DOVirtual::Float(0, 1, 1, [&](float) { log.push_back("self"); });
    self.OnUpdate([&] {
        later.Kill();
        self.Kill();
    });
    later = DOVirtual::Float(0, 1, 1, [&](float) { log.push_back("later"); });
    Tween made;
    DOVirtual::DelayedCall(0.25f, [&] {
        log.push_back("spawn");
        made = DOVirtual::Float(0, 1, 1, [&](float) { log.push_back("made"); });
    }, false);
    // The first tween kills both itself and the one after it, so "later" never logs although it
    // was active when the frame began. The tween made by the delayed call has to wait for the next
    // frame for its first update.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "spawn"}));
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(later.IsActive());
    EXPECT_TRUE(made.IsActive());
    Frames(1);
    EXPECT_EQ(log.back(), "made");

    // Killing everything from inside a callback, then carrying on.
    DOVirtual::DelayedCall(0.25f, [] { Tweens::KillAll(); }, false);
    Frames(1);
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
    // KillAll from a callback also ends the tweens updated earlier in the same frame.
    EXPECT_FALSE(made.IsActive());
}

TEST_F(TweenTest, IgnoreTimeScaleRunsAtTimeScaleZero) {
    // Frames still pass 0.25 s each, but scaled time stands still.
    Time::SetTimeScale(0);
    int unscaledCalls = 0, scaledCalls = 0;
    DOVirtual::DelayedCall(0.5f, [&] { ++unscaledCalls; });  // unscaled by default
    DOVirtual::DelayedCall(0.5f, [&] { ++scaledCalls; }, false);
    Transform* a = MakeTransform("a");
    Transform* b = MakeTransform("b");
    // SetUpdate(true) moves this tween to unscaled time, so two frames bring it to 0.5 while b
    // stays at 0.
    DOMoveX(a, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    DOMoveX(b, 1, 1).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(unscaledCalls, 1);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_FLOAT_EQ(a->position().x, 0.5f);
    EXPECT_FLOAT_EQ(b->position().x, 0);
}

// --- sequences -----------------------------------------------------------------------

TEST_F(TweenTest, SequenceTimingWithCallbacks) {
    std::vector<std::string> log;
    auto mark = [&](const char* what) { return [&log, what] { log.push_back(what + std::string("@") +
                                                                            std::to_string(Time::time())); }; };
    float a = -1, b = -1;
    Sequence s = Tweens::Sequence();
    // The first tween fills 0 to 1 s and Join starts the second along with it. "append" sits at 1
    // s, "insert" at 0.25 s, and the interval moves "end" to 1.5 s. The prepended callback goes to
    // the front and adds no length.
    s.Append(DOVirtual::Float(0, 1, 1, [&](float v) { a = v; }).SetEase(Ease::Linear))
        .Join(DOVirtual::Float(0, 1, 0.5f, [&](float v) { b = v; }).SetEase(Ease::Linear))
        .AppendCallback(mark("append"))
        .InsertCallback(0.25f, mark("insert"))
        .AppendInterval(0.5f)
        .AppendCallback(mark("end"))
        .PrependCallback(mark("first"))
        .OnComplete(mark("complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Frames(5);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    // "first" sits at 0 but runs in the first step, when the clock already shows 0.25. Callbacks
    // that fall in one step run in timeline order, with OnComplete last.
    EXPECT_EQ(log, (std::vector<std::string>{"first@0.250000", "insert@0.250000", "append@1.000000",
                                             "end@1.500000", "complete@1.500000"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequencedMovesStartFromWherePreviousOnesEnded) {
    Transform* t = MakeTransform();
    Sequence s = Tweens::Sequence();
    s.Append(DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear)).Append(DOMoveX(t, 3, 0.5f).SetEase(Ease::Linear));
    // Shifts both moves back by 0.25 s: they now run from 0.25 to 0.75 and from 0.75 to 1.25.
    s.PrependInterval(0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(t->position().x, 0);
    Frames(2);
    EXPECT_FLOAT_EQ(t->position().x, 1);
    Frames(1);
    // Halfway from 1 to 3. Had the second move read its start at creation, when x was 0, this
    // would be 1.5.
    EXPECT_FLOAT_EQ(t->position().x, 2);
    Frames(1);
    EXPECT_FLOAT_EQ(t->position().x, 3);
    // A tween driven by a sequence is not in the global update.
    EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, SequenceLoopsReplayCallbacksAndYoyoGoesBack) {
    int calls = 0;
    float v = -1;
    Sequence s = Tweens::Sequence();
    s.AppendCallback([&] { ++calls; })
        .Append(DOVirtual::Float(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Restart);
    // 1.25 s is a quarter into the second loop, so the callback at the front has run twice.
    Frames(5);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(v, 0.25f);
    Frames(4);
    EXPECT_FALSE(s.IsActive());

    float y = -1;
    Sequence yo = Tweens::Sequence();
    yo.Append(DOVirtual::Float(0, 1, 1, [&](float x) { y = x; }).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
    // The backward pass has covered a quarter, from 1 down to 0.75; three more frames end it at 0.
    Frames(5);
    EXPECT_FLOAT_EQ(y, 0.75f);
    Frames(3);
    EXPECT_FLOAT_EQ(y, 0);
}

TEST_F(TweenTest, KillingASequenceFromItsOwnCallback) {
    int after = 0;
    Sequence s = Tweens::Sequence();
    // Both callbacks sit at time 0, so the kill must stop the sequence in the middle of a step for
    // the second one not to run.
    s.AppendCallback([&] { s.Kill(); }).AppendCallback([&] { ++after; });
    Frames(2);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(s.IsActive());
}

// --- frame order and pooling ------------------------------------------------------------

struct OrderProbe : Behaviour {
    std::vector<float>* seen = nullptr;
    void Update() override { seen->push_back(transform()->position().x); }
    void LateUpdate() override { seen->push_back(transform()->position().x); }
};

TEST_F(TweenTest, TweensAdvanceBetweenUpdateAndLateUpdate) {
    std::vector<float> seen;
    GameObject* go = GameObject::Create("probe");
    go->AddComponent<OrderProbe>()->seen = &seen;
    DOMoveX(go->transform(), 4, 1).SetEase(Ease::Linear);
    Frames(1);
    // Update still sees 0, and LateUpdate sees the first quarter of the way to 4.
    EXPECT_EQ(seen, (std::vector<float>{0, 1}));
}

TEST_F(TweenTest, ThePoolStopsGrowing) {
    Transform* t = MakeTransform();
    const int before = Tweens::PoolSize();  // the pool lives for the process
    // These rounds fill the pool first. Each tween lasts one frame, and the second frame leaves
    // time for it to be returned before the next 20 are made.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) DOMoveX(t, float(i), 0.25f);
        Frames(2);
    }
    const int size = Tweens::PoolSize();
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 20; ++i) DOMoveX(t, float(i), 0.25f);
        Frames(2);
    }
    // 400 more tweens must be served from returned ones without a single new entry.
    EXPECT_EQ(Tweens::PoolSize(), size);
    // Compared with the size at the start, since earlier tests in the process may already have
    // filled the pool.
    EXPECT_LE(size - before, 40);
}

}  // namespace
