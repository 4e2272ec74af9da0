// Animator stand-in, animation curves and the legacy clip player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/runtime/FrameLoop.h"

using namespace engine;
using json = nlohmann::ordered_json;

namespace {

// Reads template-shaped JSON into reflected fields (just the kinds these components use).
class JsonReader final : public FieldVisitor {
public:
    explicit JsonReader(const json& j) : j_(j) {}
    bool reading() const override { return true; }
    void Field(const char* n, bool& v) override { Read(n, v); }
    void Field(const char* n, int& v) override { Read(n, v); }
    void Field(const char* n, long long& v) override { Read(n, v); }
    void Field(const char* n, float& v) override { Read(n, v); }
    void Field(const char* n, double& v) override { Read(n, v); }
    void Field(const char* n, std::string& v) override { Read(n, v); }
    // Vectors, colours and rectangles are accepted but not read, so such fields keep their current
    // value.
    void Field(const char*, Vector2&) override {}
    void Field(const char*, Vector3&) override {}
    void Field(const char*, Vector4&) override {}
    void Field(const char*, Quaternion&) override {}
    void Field(const char*, Color&) override {}
    void Field(const char*, Rect&) override {}
    void Field(const char* n, json& v) override {
        if (const json* x = At(n)) v = *x;
    }
    using FieldVisitor::Field;

protected:
    // An enum may be given as a number or as a name, such as "Greater", which is looked up among
    // the names registered for its type. A missing member, or a type with no registered names,
    // leaves raw as it was.
    void EnumField(const char* n, long long& raw, std::type_index type) override {
        const json* x = At(n);
        if (!x) return;
        if (x->is_number()) raw = x->get<long long>();
        else if (const EnumNames* names = FindEnumNames(type)) names->ValueOf(x->get<std::string>(), raw);
    }
    void ObjectRefField(const char*, std::function<void(GameObject*)>, std::function<GameObject*()>) override {}
    void ComponentRefField(const char*, std::type_index, std::function<bool(Component*)>,
                           std::function<Component*()>) override {}
    void AssetField(const char*, std::type_index, std::function<bool(std::shared_ptr<Asset>)>,
                    std::function<std::shared_ptr<Asset>()>) override {}
    // Visits the nested object with a reader of its own; a missing member leaves the whole record
    // at its defaults.
    void RecordField(const char* n, std::function<void(FieldVisitor&)> visit) override {
        if (const json* x = At(n)) {
            JsonReader r(*x);
            visit(r);
        }
    }
    // The list is resized to fit before its elements are visited, so an empty array empties it,
    // while a missing member or one that is not an array leaves it alone. Each element is wrapped
    // in an object under the empty name, because a visitor finds values by name and an element has
    // none.
    void ListField(const char* n, std::function<size_t()>, std::function<void(size_t)> resize,
                   std::function<void(FieldVisitor&, size_t)> element) override {
        const json* x = At(n);
        if (!x || !x->is_array()) return;
        resize(x->size());
        for (size_t i = 0; i < x->size(); ++i) {
            json wrapper = {{"", (*x)[i]}};
            JsonReader r(wrapper);
            element(r, i);
        }
    }

private:
    // The empty name asks for the value itself: the wrapped list element if there is one,
    // otherwise the whole node. A real name needs an object that contains it. Null means absent,
    // and callers then keep the field's current value.
    const json* At(const char* n) const {
        if (*n == 0) return j_.contains("") ? &j_[""] : &j_;
        return j_.is_object() && j_.contains(n) ? &j_[n] : nullptr;
    }
    // Absent members keep their defaults. A value that cannot convert to T makes get throw, which
    // fails the test.
    template <class T>
    void Read(const char* n, T& v) {
        if (const json* x = At(n)) v = x->get<T>();
    }
    // Held by reference, so the JSON must outlive the reader; callers keep it in a local declared
    // before the reader.
    const json& j_;
};

// Notes each event name before running react, so an event is on record even when the reaction
// switches state.
struct Receiver : Behaviour, IAnimationEventReceiver {
    std::vector<std::string> heard;
    std::function<void(const std::string&)> react;
    void OnAnimationEvent(const std::string& f) override {
        heard.push_back(f);
        if (react) react(f);
    }
};

// The numbers here carry the tests. Attack lists End (0.4) before Hit (0.1), so reading must sort
// them. combo starts at 2 and Fast needs more than 2, so Idle stays put until combo is raised.
// Fast runs at speed 2, so its one second lasts half a second. The attack parameter is used by a
// transition but not declared in the list.
const char* kAnimatorJson = R"({
  "defaultState": "Idle",
  "parameters": [{"name": "dead", "type": "Bool"}, {"name": "combo", "type": "Int", "defaultInt": 2}],
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true, "events": [{"time": 0.5, "function": "Blink"}]},
    {"name": "Attack", "length": 0.5, "events": [{"time": 0.4, "function": "End"}, {"time": 0.1, "function": "Hit"}]},
    {"name": "Dead", "length": 2.0},
    {"name": "Fast", "length": 1.0, "speed": 2}
  ],
  "transitions": [
    {"from": "Idle", "to": "Attack", "condition": {"parameter": "attack", "mode": "If"}},
    {"from": "Attack", "to": "Idle", "exitTime": 1.0},
    {"from": "Any", "to": "Dead", "condition": {"parameter": "dead", "mode": "If"}},
    {"from": "Idle", "to": "Fast", "condition": {"parameter": "combo", "mode": "Greater", "threshold": 2}}
  ]
})";

// The engine keeps its world, frame loop, clock and tweens in global state, so each test resets
// them first. The animator system is installed after the loop's systems are reset, and a scene is
// loaded so that objects have somewhere to live.
class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        FrameLoop::ResetSystems();
        MainThread::Clear();
        Time::Reset();
        Tweens::Reset();
        Animator::InstallSystem();
        SceneManager::SetBuildList({{"S", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
    }
    void TearDown() override {
        World::Reset();
        FrameLoop::ResetSystems();
        Time::Reset();
    }
    // Four default frames make one second. 0.25 is exact in binary, so summed times hit event
    // times and state ends without rounding error.
    static void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) FrameLoop::Step(dt);
    }
    // An animator built the way templates build it: fields first, then activation.
    Animator* MakeAnimator(Receiver** receiver = nullptr) {
        // The object stays suspended until its fields are read, so activation already sees the
        // states and the default state. The receiver sits on the same object, where the animator's
        // events reach it.
        auto* go = GameObject::CreateSuspended("hero", std::make_unique<Transform>());
        auto info = FindComponentType("Animator");
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return a pointer.
        EXPECT_NE(info, nullptr);
        auto* anim = static_cast<Animator*>(go->AddComponentInstance(info->create()));
        json j = json::parse(kAnimatorJson);
        JsonReader r(j);
        anim->Reflect(r);
        auto* rec = go->AddComponent<Receiver>();
        go->Activate();
        if (receiver) *receiver = rec;
        return anim;
    }
};

TEST_F(AnimTest, TemplateFieldsAndNormalisedTime) {
    Animator* a = MakeAnimator();
    ASSERT_EQ(a->states.size(), 4u);
    EXPECT_EQ(a->states[1].events[0].function, "Hit");  // events are kept in time order
    EXPECT_EQ(a->transitions[3].condition.mode, AnimatorConditionMode::Greater);
    EXPECT_EQ(a->GetInteger("combo"), 2);
    auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_FLOAT_EQ(info.length, 1);
    EXPECT_TRUE(info.loop);
    Frames(10);  // a looping state's normalised time counts its loops
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f);
    a->Play("Fast", -1, 0);
    // The reported length allows for the state's speed: 1.0 / 2 = 0.5. One 0.25 frame is therefore
    // half of it.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimTest, TriggersExitTimesAndAnyState) {
    Animator* a = MakeAnimator();
    Frames(1);
    // The next frame enters Attack at time 0. Attack lasts 0.5, so the two frames after that bring
    // it to 0.5 and then 1.0, where the exit time sends it back to Idle.
    a->SetTrigger("attack");
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FALSE(a->GetBool("attack"));  // consumed by the transition
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    Frames(1);  // normalised time reaches 1: back to Idle
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // The condition is strictly greater: the default of 2 did not fire it, 3 does.
    a->SetInteger("combo", 3);
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Fast"));
    a->SetBool("dead", true);
    Frames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
    // dead stays true throughout. If the transition fired again each frame, the time would keep
    // restarting instead of reaching 5 seconds / 2 = 2.5. It also shows that a state without loop
    // counts on past 1.
    Frames(20);  // an any-state transition does not re-enter the state it leads to
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 20 * 0.25f / 2);
    a->ResetTrigger("attack");
}

TEST_F(AnimTest, PlayKeepsTimeOfTheSameStateUnlessAskedToRestart) {
    Animator* a = MakeAnimator();
    Frames(2);
    // Asking for the current state without a time does nothing, so the 0.5 reached after two
    // frames stays. Giving a time, even 0, moves it there.
    a->Play("Idle");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    a->Play("Idle", -1, 0);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    a->Play("Dead", 0, 0.5f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    std::vector<std::string> warnings;
    // The hook captures a local by reference, so it is removed straight after the one call it
    // watches.
    int hook = Debug::AddLogHook([&](const std::string& t, const std::string&, LogType) { warnings.push_back(t); });
    // An unknown state is reported once, and the current state keeps playing.
    a->Play("Nope");
    Debug::RemoveLogHook(hook);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Nope"), std::string::npos);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
}

TEST_F(AnimTest, EventsFireOncePerCrossingIncludingJumpsAndLoops) {
    Receiver* rec = nullptr;
    Animator* a = MakeAnimator(&rec);
    Frames(1);
    EXPECT_TRUE(rec->heard.empty());
    Frames(1);  // 0.5: Blink
    Frames(1);
    EXPECT_EQ(rec->heard, (std::vector<std::string>{"Blink"}));
    Frames(1, 2.0);  // 0.75 -> 2.75: crosses 1.5 and 2.5
    EXPECT_EQ(rec->heard.size(), 3u);

    rec->heard.clear();
    a->Play("Attack", -1, 0);
    // Attack lasts 0.5, so a 0.6 step passes Hit at 0.1, End at 0.4 and the exit time all at once.
    // Both events must be heard before the transition to Idle.
    Frames(1, 0.6);  // one frame jumps over both events, in time order, once each
    EXPECT_EQ(rec->heard, (std::vector<std::string>{"Hit", "End"}));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // exit time passed in that frame
    Frames(1, 0.6);  // Attack's events stay behind; Idle starts over and blinks
    EXPECT_EQ(rec->heard, (std::vector<std::string>{"Hit", "End", "Blink"}));
}

TEST_F(AnimTest, AnEventThatSwitchesStateStopsTheRestOfTheFrame) {
    Receiver* rec = nullptr;
    Animator* a = MakeAnimator(&rec);
    // Plays another state from inside the event call, while the animator is still working through
    // the frame's events.
    rec->react = [a](const std::string& f) {
        if (f == "Hit") a->Play("Dead", -1, 0);
    };
    a->Play("Attack", -1, 0);
    Frames(1, 0.6);
    // Hit at 0.1 switches to Dead, so End at 0.4 is not sent, Attack's exit to Idle is not taken,
    // and Dead does not receive the rest of the 0.6 step: its time is still 0.
    EXPECT_EQ(rec->heard, (std::vector<std::string>{"Hit"}));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

TEST_F(AnimTest, EventAtTheStartFiresOnEntry) {
    Receiver* rec = nullptr;
    Animator* a = MakeAnimator(&rec);
    // Index 2 is Dead, 2 seconds long and not looping, so these events sit exactly on its start
    // and its end.
    a->states[2].events = {{0.0f, "Fall"}, {2.0f, "Rest"}};
    a->Play("Dead", -1, 0);
    Frames(1);
    EXPECT_EQ(rec->heard, (std::vector<std::string>{"Fall"}));
    // Nine frames in all make 2.25 seconds, past the end, so Rest fires. Eight more add nothing,
    // since a state that does not loop must not repeat its events.
    Frames(8);
    EXPECT_EQ(rec->heard, (std::vector<std::string>{"Fall", "Rest"}));
    Frames(8);
    EXPECT_EQ(rec->heard.size(), 2u);
}

TEST_F(AnimTest, SpeedEnabledUpdateModeAndReenable) {
    Animator* a = MakeAnimator();
    // A time scale of 0 stops an animator in the normal mode, while unscaled time still moves it:
    // 2 frames of 0.25 give 0.5.
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    Frames(2);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    Time::SetTimeScale(1);
    // A speed of 0 holds the state where it is, keeping the 0.5 reached before.
    a->speed = 0;
    Frames(2);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    a->speed = 2;
    a->SetEnabled(false);
    Frames(2);
    a->SetEnabled(true);  // re-enabling starts over at the default state
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    // One frame at speed 2 moves 0.25 * 2 = 0.5, counted from the restart; the frames spent
    // disabled add nothing.
    Frames(1);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

// Within a single frame Update sees the old time, 0, and LateUpdate the new one, 0.25. Code that
// reads animation state in Update is therefore one step behind.
TEST_F(AnimTest, AnimatorsStepBetweenUpdateAndLateUpdate) {
    struct Probe : Behaviour {
        Animator* a = nullptr;
        std::vector<float> seen;
        void Update() override { seen.push_back(a->GetCurrentAnimatorStateInfo(0).normalizedTime); }
        void LateUpdate() override { seen.push_back(a->GetCurrentAnimatorStateInfo(0).normalizedTime); }
    };
    Animator* a = MakeAnimator();
    auto* p = a->gameObject()->AddComponent<Probe>();
    p->a = a;
    Frames(1);
    EXPECT_EQ(p->seen, (std::vector<float>{0, 0.25f}));
}

// --- curves -------------------------------------------------------------------------

TEST(AnimationCurveTest, HermiteKeysAndWrapModes) {
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(lin.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(lin.Evaluate(2), 1);   // clamped
    EXPECT_FLOAT_EQ(lin.Evaluate(-1), 0);
    // With flat tangents the curve is 3t² - 2t³, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625. In
    // the next check time 1 is halfway between the keys, which gives the middle value 3.
    EXPECT_FLOAT_EQ(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(AnimationCurve::EaseInOut(0, 2, 2, 4).Evaluate(1), 3);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 7).Evaluate(0.3f), 7);

    // The first key leaves with slope 2 and the second arrives flat. At t = 0.5 the end value adds
    // 0.5 and the slope 0.125 * 2 = 0.25, making 0.75.
    AnimationCurve steep({Keyframe(0, 0, 0, 2), Keyframe(1, 1, 0, 0)});
    EXPECT_FLOAT_EQ(steep.Evaluate(0.5f), 0.75f);

    // The post mode governs times after the last key and the pre mode times before the first. At
    // 1.25, Loop wraps to 0.25 and PingPong runs back to 0.75; at -0.25, a looping pre mode gives
    // 0.75.
    lin.postWrapMode = WrapMode::Loop;
    EXPECT_FLOAT_EQ(lin.Evaluate(1.25f), 0.25f);
    lin.postWrapMode = WrapMode::PingPong;
    EXPECT_FLOAT_EQ(lin.Evaluate(1.25f), 0.75f);
    lin.preWrapMode = WrapMode::Loop;
    EXPECT_FLOAT_EQ(lin.Evaluate(-0.25f), 0.75f);

    AnimationCurve built;
    EXPECT_FLOAT_EQ(built.Evaluate(3), 0);
    // AddKey returns the index where the key landed. The second call puts time 0 in front and
    // pushes the key at time 1 to index 1; a key at a time already taken is refused with -1 and
    // the old one stays.
    EXPECT_EQ(built.AddKey(1, 5), 0);
    EXPECT_EQ(built.AddKey(0, 1), 0);  // kept in time order
    EXPECT_EQ(built.AddKey(0, 9), -1);
    EXPECT_FLOAT_EQ(built[1].value, 5);
}

TEST(AnimationCurveTest, CopiesAreIndependentWhicheverSideChanges) {
    const AnimationCurve base = AnimationCurve::Linear(0, 0, 1, 1);
    // Each copy is changed by a different route: AddKey, RemoveKey, SetKeys and Reflect. A route
    // that wrote into keys still shared with base would show up in the checks on base below.
    AnimationCurve added = base, removed = base, set = base, read = base;
    added.AddKey(0.5f, 2);
    removed.RemoveKey(0);
    set.SetKeys({Keyframe(0, 4)});
    json j = json::parse(R"({"keys": [{"time": 0, "value": 9}]})");
    JsonReader r(j);
    read.Reflect(r);
    EXPECT_EQ(added.length(), 3);
    EXPECT_EQ(removed.length(), 1);
    // A curve with one key has that key's value at any time, hence 4 here and 9 for the curve read
    // from JSON.
    EXPECT_FLOAT_EQ(set.Evaluate(0.5f), 4);
    EXPECT_FLOAT_EQ(read.Evaluate(0.5f), 9);
    ASSERT_EQ(base.length(), 2);
    EXPECT_FLOAT_EQ(base.Evaluate(0.5f), 0.5f);
    // And the other way round: the original changing leaves its copy alone.
    AnimationCurve original = AnimationCurve::Linear(0, 0, 1, 1);
    const AnimationCurve copy = original;
    original.AddKey(0.5f, 3);
    EXPECT_EQ(copy.length(), 2);
    EXPECT_FLOAT_EQ(copy.Evaluate(0.5f), 0.5f);
}

TEST(AnimationCurveTest, ReadsKeysFromTemplateJson) {
    // The keys are listed in reverse and leave out some tangents. Once sorted, with missing
    // tangents at 0, they form the same curve as steep above, so 0.75 is expected again. The wrap
    // mode comes in by name.
    json j = json::parse(R"({"keys": [{"time": 1, "value": 1}, {"time": 0, "value": 0, "outTangent": 2}],
                             "postWrapMode": "Loop"})");
    AnimationCurve c;
    JsonReader r(j);
    c.Reflect(r);
    ASSERT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.75f);
    EXPECT_EQ(c.postWrapMode, WrapMode::Loop);
}

// --- legacy player ------------------------------------------------------------------------

TEST_F(AnimTest, LegacyAnimationPlaysClipsByWrapMode) {
    auto* go = GameObject::Create("legacy");
    auto* rec = go->AddComponent<Receiver>();
    auto* anim = go->AddComponent<Animation>();
    // Pop is given no wrap mode and plays once. It is added first, which makes it the clip that
    // Play starts when called without a name.
    anim->AddClip("Pop", 0.5f);
    anim->AddClip("Spin", 1.0f, WrapMode::Loop);
    anim->AddClip("Hold", 0.5f, WrapMode::ClampForever);
    anim->clips[0].events = {{0.25f, "Popped"}};
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(anim->Play());  // the first clip when no default is named
    EXPECT_TRUE(anim->IsPlaying("Pop"));
    // One frame lands exactly on the event's time of 0.25, and that counts as reaching it.
    Frames(1);
    EXPECT_EQ(rec->heard, (std::vector<std::string>{"Popped"}));
    Frames(1);
    EXPECT_FALSE(anim->isPlaying());  // Once stops and rewinds at the end
    EXPECT_FLOAT_EQ((*anim)["Pop"]->time, 0);

    anim->Play("Spin");
    // Six frames are 1.5 seconds of a one-second clip; a looping clip counts its laps instead of
    // starting back at 0.
    Frames(6);
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    EXPECT_FLOAT_EQ(anim->GetState("Spin")->normalizedTime(), 1.5f);
    anim->Play("Hold");
    EXPECT_FALSE(anim->IsPlaying("Spin"));
    // One second into a half-second clip, ClampForever holds the time at the end, 0.5, and the
    // clip still counts as playing until Stop.
    Frames(4);
    EXPECT_TRUE(anim->IsPlaying("Hold"));
    EXPECT_FLOAT_EQ(anim->GetState("Hold")->time, 0.5f);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    // Play reports an unknown clip name by returning false.
    EXPECT_FALSE(anim->Play("Missing"));
}

}  // namespace
