// The transform tween helpers: named poses and curves, changes over time that follow their end
// pose, Bezier paths, shakes, their refusals, and the older single-target variant.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/toolkit/LogCapture.h"
#include "tests/toolkit/ToolkitUiFixture.h"
#include "toolkit/Util/SimpleTF/SimpleTransformer.h"
#include "toolkit/Util/SimpleTF/SimpleTransformer2.h"

using namespace engine;
using Korvane::Util::SimpleTF::SimpleTransformer;
using Korvane::Util::SimpleTF::SimpleTransformer2;
using Korvane::Util::SimpleTF::SimpleTransformInfo;
using toolkit_test::LogCapture;
using EOption = SimpleTransformer2::EOption;

namespace {

// Drives the tween helpers one simulated frame at a time and compares the target's transform with
// values worked out by hand. The fixture makes a tweener, a target and two curves; each test adds
// named poses, starts a change and steps it with Frame. A frame lasts 1/16 second, so the common
// duration of 0.25 takes four frames and two of them reach the middle. The single-target variant
// reuses the same fixture with a pose under a moved and turned parent, so that world and local
// values differ.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Distance in the x-z plane; height is left out because shakes are meant to move only across the
// floor.
float Horizontal(const Vector3& a, const Vector3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

class TransformerTest : public toolkit_test::ToolkitUiTest {
protected:
    void SetUp() override {
        // The base fixture goes first, before this one creates objects in its scene.
        ToolkitUiTest::SetUp();
        tf = GameObject::Create("TF")->AddComponent<SimpleTransformer2>();
        target = GameObject::Create("Target")->transform();
        tf->_curves.push_back({"Linear", AnimationCurve::Linear(0, 0, 1, 1)});
        tf->_curves.push_back({"Double", AnimationCurve::Linear(0, 0, 1, 2)});  // overshoots past half time
    }
    // Builds a pose object without listing it in a tweener, so the caller decides who knows it.
    // The parent is attached before the position and angles are set, so those are world values
    // even under a turned parent; the scale is local.
    SimpleTransformInfo* Pose(const std::string& key, Vector3 pos, Vector3 euler = {}, Vector3 scale = {1, 1, 1},
                              Transform* parent = nullptr) {
        auto* go = GameObject::Create("Pose_" + key, parent);
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        go->transform()->SetLocalScale(scale);
        auto* info = go->AddComponent<SimpleTransformInfo>();
        info->Key = key;
        return info;
    }
    // Lists the pose with the multi-target tweener under its key. Adding the same key twice is
    // allowed.
    SimpleTransformInfo* AddPose(const std::string& key, Vector3 pos, Vector3 euler = {}, Vector3 scale = {1, 1, 1}) {
        SimpleTransformInfo* info = Pose(key, pos, euler, scale);
        tf->_infos.push_back(info);
        return info;
    }

    SimpleTransformer2* tf = nullptr;
    Transform* target = nullptr;
};

TEST_F(TransformerTest, PosesAndCurvesByKey) {
    AddPose("A", {9, 9, 9});
    tf->_infos.push_back(nullptr);  // empty entries are skipped
    SimpleTransformInfo* a = AddPose("A", {1, 2, 3}, {0, 30, 0}, {2, 2, 2});  // the later entry wins
    EXPECT_EQ(tf->GetTransform("A"), a->transform());
    ExpectNear(tf->GetPosition("A"), {1, 2, 3});
    ExpectNear(tf->GetRotation("A"), {0, 30, 0});
    ExpectNear(tf->GetScale("A"), {2, 2, 2});
    // An empty key and an unknown one give the same answer, null or zero. A zero vector from these
    // getters can therefore also mean that the pose is missing, and GetTransform tells the two
    // apart.
    for (const char* key : {"", "B"}) {
        EXPECT_EQ(tf->GetTransform(key), nullptr);
        EXPECT_EQ(tf->GetPosition(key), Vector3::zero());
        EXPECT_EQ(tf->GetRotation(key), Vector3::zero());
        EXPECT_EQ(tf->GetScale(key), Vector3::zero());
        EXPECT_EQ(tf->GetCurve(key), nullptr);
    }
    ASSERT_NE(tf->GetCurve("Double"), nullptr);
    EXPECT_FLOAT_EQ(tf->GetCurve("Double")->Evaluate(0.5f), 1.0f);
    // A pose destroyed later reads as unknown.
    Object::DestroyImmediate(a->gameObject());
    // The first "A" at 9, 9, 9 is still alive in the list, yet the lookup does not fall back to
    // it.
    EXPECT_EQ(tf->GetTransform("A"), nullptr);
}

TEST_F(TransformerTest, ChangeImmediateCopiesTheChosenChannels) {
    AddPose("End", {1, 2, 3}, {0, 90, 0}, {3, 3, 3});
    struct Case {
        EOption option;
        bool pos, rot, scale;
    };
    const Case cases[] = {
        {EOption::Position, true, false, false},
        {EOption::Rotation, false, true, false},
        {EOption::Scale, false, false, true},
        {EOption::Position | EOption::Scale, true, false, true},
        {EOption::Position | EOption::Rotation | EOption::Scale, true, true, true},
    };
    for (const Case& c : cases) {
        // Each case starts from the same neutral transform, otherwise a channel copied by an
        // earlier case would look as if this one had written it.
        target->SetPosition({0, 0, 0});
        target->SetRotation(Quaternion::identity());
        target->SetLocalScale({1, 1, 1});
        tf->ChangeImmediate(target, c.option, "End");
        SCOPED_TRACE(static_cast<int>(c.option));
        ExpectNear(target->position(), c.pos ? Vector3(1, 2, 3) : Vector3::zero());
        EXPECT_NEAR(target->eulerAngles().y, c.rot ? 90 : 0, 1e-3);
        ExpectNear(target->localScale(), c.scale ? Vector3(3, 3, 3) : Vector3::one());
    }

    // Each refused call logs one line and the lines are compared in call order. The log is
    // captured from here on, after the successful copies.
    LogCapture log;
    tf->ChangeImmediate(nullptr, EOption::Position, "End");
    tf->ChangeImmediate(target, EOption::Position, "");
    tf->ChangeImmediate(target, EOption::Position, "Nowhere");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[SimpleTransformer2.ChangeImmediate] 타겟을 찾을 수 없습니다.",
                               "[SimpleTransformer2.ChangeImmediate] 변경할 정보의 키가 없습니다.",
                               "[SimpleTransformer2.ChangeImmediate] 해당 키의 정보를 찾을 수 없습니다. key: Nowhere"}));
}

TEST_F(TransformerTest, ChangeBlendsFrameByFrameTowardTheMovingEndPose) {
    SimpleTransformInfo* end = AddPose("End", {4, 0, 0}, {0, 90, 0}, {3, 3, 3});
    int done = 0;
    // The overload without a begin key blends from where the target stands at the call.
    Coroutine c = tf->Change(target, EOption::Position | EOption::Rotation | EOption::Scale, 0.25f, "End", "Linear",
                             [&] { ++done; });
    EXPECT_TRUE(c.IsRunning());
    ExpectNear(target->position(), {0, 0, 0});  // the first step is at time 0
    Frame(2);                                    // half-way
    ExpectNear(target->position(), {2, 0, 0});
    EXPECT_NEAR(target->eulerAngles().y, 45, 1e-2);
    ExpectNear(target->localScale(), {2, 2, 2});
    // At three quarters of the time the result is 0 + (8 - 0) * 0.75 = 6. The start stays fixed
    // while the end is read anew; with the old end the target would be at 3.
    end->transform()->SetPosition({8, 0, 0});  // the end pose moves: the blend follows it
    Frame();
    ExpectNear(target->position(), {6, 0, 0});
    EXPECT_EQ(done, 0);
    Frame();
    ExpectNear(target->position(), {8, 0, 0});
    EXPECT_NEAR(target->eulerAngles().y, 90, 1e-3);
    ExpectNear(target->localScale(), {3, 3, 3});
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(c.IsRunning());
    // Extra frames show that the callback does not fire again after the finish.
    Frame(3);
    EXPECT_EQ(done, 1);
}

TEST_F(TransformerTest, ChangeFromABeginPoseAndUnclampedBlends) {
    AddPose("Begin", {-2, 0, 0});
    AddPose("End", {2, 0, 0});
    // Far from both poses, so the check right after the call shows that the begin pose is applied
    // at once and the target's own place is ignored.
    target->SetPosition({100, 0, 0});
    // Clamped: the doubled curve is held at 1 from half time on.
    tf->Change(target, EOption::Position, 0.25f, "Begin", "End", "Double");
    ExpectNear(target->position(), {-2, 0, 0});
    Frame(3);
    ExpectNear(target->position(), {2, 0, 0});
    Frame();
    // Unclamped: the blend runs past the end pose and comes back to it at the finish.
    target->SetPosition({-2, 0, 0});
    int done = 0;
    tf->Change(target, EOption::Position, 0.25f, "End", "Double", [&] { ++done; }, false);
    // The way from -2 to 2 is 4 long, so 1.5 of it lands on 4. On the last frame the curve is at
    // 2, which would give 6, but the finish sets the end pose itself.
    Frame(3);  // curve 1.5: past the end by half the way
    ExpectNear(target->position(), {4, 0, 0});
    Frame();
    ExpectNear(target->position(), {2, 0, 0});
    EXPECT_EQ(done, 1);
}

TEST_F(TransformerTest, RefusedChangesLogAndStillCallBack) {
    AddPose("Mid", {0, 4, 0});
    AddPose("End", {4, 0, 0});
    // A case pairs one call that is wrong in a single argument with the exact text it must log.
    // The done callback is handed in by the loop, so each case counts its own calls.
    struct Case {
        std::function<Coroutine(SimpleTransformer2::DoneCallback)> call;
        std::string text;
    };
    // The ranged and the plain Bezier calls share the second prefix, so a log line does not tell
    // which of the two was used.
    const std::string c = "[SimpleTransformer2.Change] ";
    const std::string b = "[SimpleTransformer2.ChangeBezier] ";
    const EOption P = EOption::Position;
    const auto U = SimpleTransformer2::EUpdateOption::Update;
    const Case cases[] = {
        {[&](auto d) { return tf->Change(nullptr, P, 1, "End", "Linear", d); }, c + "타겟을 찾을 수 없습니다."},
        {[&](auto d) { return tf->Change(target, P, 1, "", "End", "Linear", d); }, c + "시작 정보의 키가 없습니다."},
        {[&](auto d) { return tf->Change(target, P, 1, "", "Linear", d); }, c + "끝 정보의 키가 없습니다."},
        {[&](auto d) { return tf->Change(target, P, 1, "End", "", d); }, c + "커브 정보의 키가 없습니다."},
        {[&](auto d) { return tf->Change(target, P, 1, "X", "End", "Linear", d); },
         c + "시작 정보를 찾을 수 없습니다. key: X"},
        {[&](auto d) { return tf->Change(target, P, 1, "Y", "Linear", d); }, c + "끝 정보를 찾을 수 없습니다. key: Y"},
        {[&](auto d) { return tf->Change(target, P, 1, "End", "Bumpy", d); },
         c + "커브 정보를 찾을 수 없습니다. key: Bumpy"},
        {[&](auto d) { return tf->Change(target, static_cast<EOption>(0), 1, "End", "Linear", d); },
         c + "해당 옵션을 실행할 수 없습니다. option: 0"},
        {[&](auto d) { return tf->Change(target, static_cast<EOption>(8), 1, "End", "Linear", d); },
         c + "해당 옵션을 실행할 수 없습니다. option: 8"},
        {[&](auto d) { return tf->ChangePositionBezier(nullptr, U, 1, "Mid", "End", "Linear", d); },
         b + "타겟을 찾을 수 없습니다."},
        {[&](auto d) { return tf->ChangePositionBezier(target, U, 1, "", "End", "Linear", d); },
         b + "중간 정보의 키가 없습니다."},
        {[&](auto d) { return tf->ChangePositionBezier(target, U, 1, "Mid", "", "Linear", d); },
         b + "끝 정보의 키가 없습니다."},
        {[&](auto d) { return tf->ChangePositionBezier(target, U, 1, "Mid", "End", "", d); },
         b + "커브 정보의 키가 없습니다."},
        {[&](auto d) { return tf->ChangeRangePositionBezier(target, U, 1, "M", {}, "End", {}, "Linear", d); },
         b + "중간 정보를 찾을 수 없습니다. key: M"},
        {[&](auto d) { return tf->ChangePositionBezier(target, U, 1, "Mid", "E", "Linear", d); },
         b + "끝 정보를 찾을 수 없습니다. key: E"},
        {[&](auto d) { return tf->ChangePositionBezier(target, U, 1, "Mid", "End", "C", d); },
         b + "커브 정보를 찾을 수 없습니다. key: C"},
    };
    for (const Case& k : cases) {
        // A fresh capture per case keeps the lines of earlier refusals out of the comparison.
        LogCapture log;
        int done = 0;
        Coroutine co = k.call([&] { ++done; });
        // A refusal is complete when the call returns: the coroutine is not running and the
        // callback has already fired once, with no frame in between. Callers that wait for the
        // callback are therefore not left hanging.
        EXPECT_FALSE(co.IsRunning()) << k.text;
        EXPECT_EQ(done, 1) << k.text;
        EXPECT_EQ(log.Texts(), std::vector<std::string>{k.text});
    }
    // Without a callback a refusal only logs.
    LogCapture log;
    tf->Change(target, P, 1, "End", "Bumpy");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(TransformerTest, BezierPathPerFrameOrPerFixedStep) {
    AddPose("Mid", {0, 4, 0});
    AddPose("End", {4, 0, 0});
    int done = 0;
    tf->ChangePositionBezier(target, SimpleTransformer2::EUpdateOption::Update, 0.25f, "Mid", "End", "Linear",
                             [&] { ++done; });
    Frame(2);
    // At half time the curve weighs start, middle and end by 0.25, 0.5 and 0.25. With the start at
    // zero this gives x = 0.25 * 4 = 1 and y = 0.5 * 4 = 2.
    ExpectNear(target->position(), {1, 2, 0});
    Frame(2);
    ExpectNear(target->position(), {4, 0, 0});
    EXPECT_EQ(done, 1);

    // Fixed steps count the fixed step time, here twice the frame time.
    Time::SetFixedDeltaTime(0.125f);
    target->SetPosition({0, 0, 0});
    tf->ChangePositionBezier(target, SimpleTransformer2::EUpdateOption::FixedUpdate, 0.25f, "Mid", "End", "Linear",
                             [&] { ++done; });
    // One call now advances the path by 0.125 of 0.25 seconds, so it reaches the middle point that
    // took two frames above.
    Frame();
    ExpectNear(target->position(), {1, 2, 0});
    Frame();
    ExpectNear(target->position(), {4, 0, 0});
    EXPECT_EQ(done, 2);
}

TEST_F(TransformerTest, RangedBezierSpreadsOnlyTheGivenAxes) {
    AddPose("Mid", {0, 4, 0});
    AddPose("End", {4, 0, 0});
    // A fixed seed makes the five random paths the same on each run.
    Random::InitState(11);
    for (int run = 0; run < 5; ++run) {
        target->SetPosition({0, 0, 0});
        // The vector after each key is the full width of the spread around that pose. An end width
        // of 4 on z may thus land up to 2 to either side, while x and y, with width 0, must hit
        // the end pose exactly.
        tf->ChangeRangePositionBezier(target, SimpleTransformer2::EUpdateOption::Update, 0.25f, "Mid", {2, 0, 0},
                                      "End", {0, 0, 4}, "Linear");
        Frame(2);
        EXPECT_NEAR(target->position().y, 2, 1e-4);  // no spread on y anywhere
        Frame(2);
        const Vector3 p = target->position();
        EXPECT_FLOAT_EQ(p.x, 4);
        EXPECT_FLOAT_EQ(p.y, 0);
        EXPECT_LE(std::fabs(p.z), 2.0f);
    }
}

TEST_F(TransformerTest, ShakeSwingsOnTheFloorAndEndsAtTheOrigin) {
    Random::InitState(3);
    struct Case {
        bool toSmall;
        std::vector<float> swings;
    };
    // Expected distance from the origin at the end of each leg. Shrinking starts at the full range
    // of 1 and halves each time; growing starts at 1 * 0.5^3 = 0.125 and doubles. The closing 0 is
    // the way back.
    const Case cases[] = {{true, {1, 0.5f, 0.25f, 0}}, {false, {0.125f, 0.25f, 0.5f, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toSmall);
        const Vector3 origin{1, 5, 1};
        target->SetPosition(origin);
        // Three swings and the way back, a quarter second (four frames) each.
        Coroutine co = tf->Shake(target, 0.75f, 3, 1.0f, 0.5f, c.toSmall);
        // Each leg starts where the last one ended, not at the origin, so the straightness check
        // has to carry that point along.
        Vector3 legStart = origin;
        for (size_t leg = 0; leg < c.swings.size(); ++leg) {
            Frame(2);
            const Vector3 half = target->position();
            Frame(2);
            const Vector3 p = target->position();
            EXPECT_NEAR(Horizontal(p, origin), c.swings[leg], 1e-4) << leg;
            EXPECT_FLOAT_EQ(p.y, 5);
            ExpectNear(half, Vector3::Lerp(legStart, p, 0.5f));  // straight and even
            legStart = p;
        }
        // Compared exactly, not within a tolerance: repeated shakes must not let the target drift.
        EXPECT_EQ(target->position(), origin);
        EXPECT_FALSE(co.IsRunning());
    }
    // No swings, or no target, gives a coroutine that is not running.
    EXPECT_FALSE(tf->Shake(target, 1, 0, 1).IsRunning());
    EXPECT_FALSE(tf->Shake(nullptr, 1, 3, 1).IsRunning());

    // A ratio of 0 growing toward the largest swing stays still instead of going astray.
    target->SetPosition({0, 0, 0});
    tf->Shake(target, 0.5f, 2, 1.0f, 0.0f, false);
    // Eight frames cover the two swings, each with a range of 0.
    Frame(8);
    EXPECT_EQ(target->position(), Vector3::zero());
}

TEST_F(TransformerTest, ShakeRangeAndBezierHelpers) {
    // The range times the ratio raised to the count: 2 * 0.5^3 = 0.25. A count of zero or below
    // returns the range unchanged, so -1 gives 2 and not 4.
    EXPECT_FLOAT_EQ(SimpleTransformer2::CalcShakeToLargeRange(2, 0.5f, 3), 0.25f);
    EXPECT_FLOAT_EQ(SimpleTransformer2::CalcShakeToLargeRange(2, 0.5f, 0), 2);
    EXPECT_FLOAT_EQ(SimpleTransformer2::CalcShakeToLargeRange(2, 0.5f, -1), 2);
    const Vector3 s{0, 0, 0}, m{0, 4, 0}, e{4, 0, 0};
    EXPECT_EQ(SimpleTransformer2::LerpBezier(s, m, e, 0), s);
    EXPECT_EQ(SimpleTransformer2::LerpBezier(s, m, e, 1), e);
    // The weights at a quarter are 0.5625, 0.375 and 0.0625, hence x = 0.0625 * 4 = 0.25 and y =
    // 0.375 * 4 = 1.5.
    ExpectNear(SimpleTransformer2::LerpBezier(s, m, e, 0.25f), {0.25f, 1.5f, 0});
}

TEST_F(TransformerTest, ADestroyedTargetEndsTheChangeWithoutItsCallback) {
    AddPose("End", {4, 0, 0});
    int done = 0;
    Coroutine c = tf->Change(target, EOption::Position, 0.25f, "End", "Linear", [&] { ++done; });
    Frame();
    // Destroyed in mid-change, after one of four frames. The five frames that follow would have
    // been enough to finish, so a callback count of 0 means that the change was dropped and not
    // merely late.
    Object::Destroy(target->gameObject());
    Frame(5);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(done, 0);
}

// ---------------------------------------------------------------- the single-target variant

class SimpleTransformerTest : public TransformerTest {
protected:
    void SetUp() override {
        // Has to run first, because it creates the target that is handed to the older tweener
        // below.
        TransformerTest::SetUp();
        old = GameObject::Create("Old")->AddComponent<SimpleTransformer>();
        old->_target = target;
        old->_curves.push_back({"Linear", AnimationCurve::Linear(0, 0, 1, 1)});
        auto* parent = GameObject::Create("Parent")->transform();
        // With the parent at x 10 and turned by 90 degrees, the pose's local position differs from
        // its world x of 14, and its world angle of 180 is 90 locally. A mix-up of the two spaces
        // therefore shows in the numbers.
        parent->SetPosition({10, 0, 0});
        parent->SetEulerAngles({0, 90, 0});
        pose = Pose("P", {14, 0, 0}, {0, 180, 0}, {2, 2, 2}, parent);
        old->_infos.push_back(pose);
    }
    SimpleTransformer* old = nullptr;
    SimpleTransformInfo* pose = nullptr;
};

TEST_F(SimpleTransformerTest, ImmediateCopiesWorldOrLocalValues) {
    old->ChangeLocalPositionImmediate("P");
    // The target has no parent, so its world position equals its local one and can be compared
    // directly with the pose's local value.
    ExpectNear(target->position(), pose->transform()->localPosition());
    old->ChangePositionImmediate("P");
    ExpectNear(target->position(), {14, 0, 0});
    old->ChangeLocalRotationImmediate("P");
    EXPECT_NEAR(target->eulerAngles().y, 90, 1e-3);
    old->ChangeRotationImmediate("P");
    EXPECT_NEAR(target->eulerAngles().y, 180, 1e-3);
    old->ChangeLocalScaleImmediate("P");
    ExpectNear(target->localScale(), {2, 2, 2});
}

TEST_F(SimpleTransformerTest, ChangeWaitsItsDelayThenBlendsAndClearsItsSlot) {
    // The delay comes before the duration in the arguments: two frames of waiting, then four of
    // blending. The channel counts as changing from the call on, during the delay too.
    old->ChangePosition("P", "Linear", 0.125f, 0.25f);
    EXPECT_TRUE(old->IsChangingPosition());
    Frame(2);  // the delay is over; the first step is at 0
    ExpectNear(target->position(), {0, 0, 0});
    Frame(2);
    ExpectNear(target->position(), {7, 0, 0});
    // A new change of the channel replaces the running one, from where the target is now.
    old->ChangeLocalPosition("P", "Linear", 0, 0.25f);
    const Vector3 local = pose->transform()->localPosition();
    Frame(2);
    ExpectNear(target->position(), Vector3::Lerp({7, 0, 0}, local, 0.5f));
    Frame(2);
    ExpectNear(target->position(), local);
    EXPECT_FALSE(old->IsChangingPosition());

    // With no delay and no duration the end value is set inside the call, and the channel is free
    // again without a frame.
    old->ChangeLocalScale("P", "Linear", 0, 0);  // nothing to wait for: done at once
    ExpectNear(target->localScale(), {2, 2, 2});
    EXPECT_FALSE(old->IsChangingScale());
    old->ChangeRotation("P", "Linear", 0, 0.25f);
    Frame(2);
    // Halfway from 0 to the world angle of 180. This equals the pose's local angle, so only the
    // final check proves that the world value was used.
    EXPECT_NEAR(target->eulerAngles().y, 90, 1e-2);
    EXPECT_TRUE(old->IsChangingRotation());
    Frame(2);
    EXPECT_NEAR(target->eulerAngles().y, 180, 1e-3);
}

TEST_F(SimpleTransformerTest, ErrorsNameTheOperation) {
    LogCapture log;
    old->ChangeRotationImmediate("X");
    old->ChangeLocalPosition("X", "Linear", 0, 1);
    // The pose exists here, so the error can only come from the unknown curve.
    old->ChangeLocalPosition("P", "Y", 0, 1);
    // Cleared only after the key errors were provoked, since those calls need a valid target to
    // fail on their keys alone.
    old->_target = nullptr;
    old->ChangeLocalScale("P", "Linear", 0, 1);
    old->ChangePositionImmediate("P");
    const std::string t = "[SimpleTF.SimpleTransformer.";
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{t + "ChangeRotationImmediate] 해당 키의 정보를 찾을 수 없습니다. key: X",
                                                     t + "ChangeLocalPosition] 해당 키의 정보를 찾을 수 없습니다. key: X",
                                                     t + "ChangeLocalPosition] 해당 키의 커브를 찾을 수 없습니다. key: Y",
                                                     t + "ChangeLocalScale] 타겟이 지정되지 않았습니다.",
                                                     t + "ChangePositionImmediate] 타겟이 지정되지 않았습니다."}));
    // Failed calls must not leave a channel marked as changing, or callers polling these flags
    // would wait for a change that never started.
    EXPECT_FALSE(old->IsChangingPosition());
    EXPECT_FALSE(old->IsChangingScale());
}

}  // namespace
