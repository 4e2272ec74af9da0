// Trigger contacts: enter semantics, filters, shapes and sweeps, as tables of frames.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/runtime/FrameLoop.h"

using namespace engine;

namespace {

// Shared by the recorders of a test. Frame() clears it before stepping, so a line logged between
// two frames is never part of an expected result.
std::vector<std::string> g_log;

// Logs "receiver<other" for every enter it hears.
struct Recorder : Behaviour {
    // Optional reaction of a case. It runs after the line is logged, so a reaction that destroys
    // the other object cannot lose the entry or make name() read a dead collider.
    std::function<void(Collider*)> onEnter;
    void OnTriggerEnter(Collider* other) override {
        g_log.push_back(name() + "<" + other->name());
        if (onEnter) onEnter(other);
    }
};

int Layer(const char* name) { return LayerMask::NameToLayer(name); }

// The objects of one case, by name.
struct Field {
    // Non-owning pointers: destroying an object leaves its entry behind, so a case must not look
    // that name up again. The helpers below use at(), which throws on an unknown name, while
    // c["x"] would insert a null pointer.
    std::map<std::string, Collider*> c;
    GameObject* go(const std::string& n) { return c.at(n)->gameObject(); }
    Recorder* rec(const std::string& n) { return go(n)->GetComponent<Recorder>(); }
    // Sets the world position on the ground plane, y = 0, whatever the parent is.
    void move(const std::string& n, float x, float z) { go(n)->transform()->SetPosition({x, 0, z}); }

    // Creation order matters: when a pair meets, the object created first hears it first, and the
    // expected logs rely on that. Reusing a name replaces its entry in the map.
    SphereCollider* circle(const std::string& n, float x, float z, float r, int layer = 0, Transform* parent = nullptr) {
        auto* g = GameObject::Create(n, parent);
        g->SetLayer(layer);
        g->transform()->SetPosition({x, 0, z});
        auto* col = g->AddComponent<SphereCollider>();
        col->SetRadius(r);
        g->AddComponent<Recorder>();
        c[n] = col;
        return col;
    }
    // The size holds full lengths, so {4, 1, 1} reaches 2 units to each side along x. The yaw is
    // in degrees about the vertical axis.
    BoxCollider* box(const std::string& n, float x, float z, Vector3 size, float yaw, int layer = 0) {
        auto* g = GameObject::Create(n);
        g->SetLayer(layer);
        g->transform()->SetPositionAndRotation({x, 0, z}, Quaternion::Euler(0, yaw, 0));
        auto* col = g->AddComponent<BoxCollider>();
        col->SetSize(size);
        g->AddComponent<Recorder>();
        c[n] = col;
        return col;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // The engine's state is global, so it is reset before each test, and physics is installed
    // after those resets. The single scene's builder adds nothing, which leaves the world with
    // only what the test creates.
    void SetUp() override {
        World::Reset();
        FrameLoop::ResetSystems();
        MainThread::Clear();
        Time::Reset();
        Physics::Reset();
        Physics::Install();
        g_log.clear();
        SceneManager::SetBuildList({{"A", [](Scene&) {}}});
        SceneManager::LoadSceneNow(0);
    }
    // Physics::Reset also drops ignored layer pairs, which the LayerMatrix case leaves behind.
    void TearDown() override {
        World::Reset();
        FrameLoop::ResetSystems();
        Physics::Reset();
    }
    // One frame; returns what it logged.
    static std::vector<std::string> Frame(double dt = 1.0 / 60.0) {
        // Clearing first makes the returned copy hold this frame's enters alone.
        g_log.clear();
        FrameLoop::Step(dt);
        return g_log;
    }
};

using Log = std::vector<std::string>;
const Log kNone;

// A case: build the field, then for each step do something and expect one frame's enters.
struct Step {
    // May be empty, written as nullptr in the table; the step then just runs another frame.
    std::function<void(Field&)> act;
    // Compared as a whole vector, so the order and the number of entries count too.
    Log expect;
};
struct ContactCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    std::function<void(Field&)> setup;
    std::vector<Step> steps;
};

// Without this GoogleTest would print the parameter as raw bytes. It is found through its
// argument's namespace, so it must stay beside the struct.
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class ContactCases : public PhysicsTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactCases, EntersAsExpected) {
    const ContactCase& tc = GetParam();
    // Reactions capture the field by reference, so it has to live until the last frame has run.
    Field f;
    tc.setup(f);
    // State carries over from step to step. EXPECT_EQ lets later steps run after a mismatch, and
    // the trace tells which step failed, counting from 0.
    for (size_t i = 0; i < tc.steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        if (tc.steps[i].act) tc.steps[i].act(f);
        EXPECT_EQ(Frame(), tc.steps[i].expect);
    }
}

const Log kAB{"a<b", "b<a"};
// Two circles of radius 1 with centres 1.5 apart: less than the 2 units at which they would just
// touch, so they overlap. This and kAB must be defined before the table, which copies them while
// it is initialised.
auto Pair = [](Field& f) {
    f.circle("a", 0, 0, 1);
    f.circle("b", 1.5f, 0, 1);
};

// Moving b to (1.2, 0.3) leaves the centres about 1.24 apart, still under 2, so the contact goes
// on and nothing is logged. At 5 units the pair separates silently, since only enters are
// recorded, and coming back counts as a new contact.
const std::vector<ContactCase> kContactCases = {
    {"EnterOnceThenNoRepeatWhileOverlapping", Pair, {{nullptr, kAB}, {nullptr, kNone}, {[](Field& f) { f.move("b", 1.2f, 0.3f); }, kNone}}},
    {"ReEnterAfterSeparation",
     Pair,
     {{nullptr, kAB}, {[](Field& f) { f.move("b", 5, 0); }, kNone}, {[](Field& f) { f.move("b", 1, 0); }, kAB}}},
    {"EnableWhileOverlappingFiresNextPass",
     [](Field& f) {
         // b is disabled before the first pass, so the pair is unknown until b is enabled and then
         // enters like a new one.
         Pair(f);
         f.c["b"]->SetEnabled(false);
     },
     {{nullptr, kNone},
      {[](Field& f) { f.c["b"]->SetEnabled(true); }, kAB},
      {nullptr, kNone},
      // Out and back in between two passes still counts as leaving.
      {[](Field& f) {
           f.c["b"]->SetEnabled(false);
           f.c["b"]->SetEnabled(true);
       },
       kAB}}},
    {"ObjectActivatedWhileOverlapping",
     Pair,
     {{nullptr, kAB},
      {[](Field& f) { f.go("a")->SetActive(false); }, kNone},
      {nullptr, kNone},
      {[](Field& f) { f.go("a")->SetActive(true); }, kAB}}},
    {"SameRootFiltered",
     [](Field& f) {
         // a and b overlap at distance 1 but share a root, so they ignore each other. c has no
         // parent and meets both, at distances 1 and about 1.41.
         auto* root = GameObject::Create("snake");
         f.circle("a", 0, 0, 1, 0, root->transform());
         f.circle("b", 1, 0, 1, 0, root->transform());
         f.circle("c", 0, 1, 1);
     },
     {{nullptr, {"a<c", "c<a", "b<c", "c<b"}}}},
    {"SameOwnerTagFiltered",
     [](Field& f) {
         // Here the snake is not a parent, so the roots differ and only the equal owner keeps a
         // and b apart. Once b's owner is cleared a<b and b<a appear, while the contacts with c
         // are already known and stay silent.
         auto* snake = GameObject::Create("snake");
         Pair(f);
         f.circle("c", 0, 1, 1);
         f.c["a"]->SetOwner(snake);
         f.c["b"]->SetOwner(snake);
     },
     {{nullptr, {"a<c", "c<a", "b<c", "c<b"}},
      // A new owner takes effect at the next pass; the pair is new then.
      {[](Field& f) { f.c["b"]->SetOwner(nullptr); }, kAB}}},
    {"ReceiverDeactivatedEarlierInPassSkipped",
     [](Field& f) {
         // All three circles overlap. a's first call switches b off, so b hears neither a nor c
         // later in the same pass. c<b is still delivered: c is active, and b still exists as the
         // other side.
         Pair(f);
         f.circle("c", 0, 1, 1);
         f.rec("a")->onEnter = [&f](Collider* o) {
             if (o->name() == "b") f.go("b")->SetActive(false);
         };
     },
     {{nullptr, {"a<b", "a<c", "c<a", "c<b"}}}},
    {"ReceiverDestroyedEarlierInPassSkipped",
     [](Field& f) {
         // As in the case before, but b no longer exists after a's first call, so c<b is dropped
         // along with b's own calls.
         Pair(f);
         f.circle("c", 0, 1, 1);
         f.rec("a")->onEnter = [&f](Collider* o) {
             if (o->name() == "b") Object::DestroyImmediate(f.go("b"));
         };
     },
     {{nullptr, {"a<b", "a<c", "c<a"}}}},
    {"DisabledBehaviourNotCalled",
     [](Field& f) {
         // Only the listener is disabled. The collider of b still takes part, so a hears it.
         Pair(f);
         f.rec("b")->SetEnabled(false);
     },
     {{nullptr, {"a<b"}}}},
    {"LayerMatrix",
     [](Field& f) {
         f.circle("a", 0, 0, 1, Layer("Head Part"));
         f.circle("b", 1.5f, 0, 1, Layer("Wall"));
         f.circle("c", 0, 1.5f, 1, Layer("Head Part"));
         // b and c are about 2.12 apart and never touch, so only a-b and a-c matter. The rule is
         // set as wall and head but lifted as head and wall, so the order of the arguments must
         // not matter. Ignoring heads against heads then ends a-c, which is why c's new layer
         // makes that pair enter again.
         Physics::IgnoreLayerCollision(Layer("Wall"), Layer("Head Part"));
     },
     {{nullptr, {"a<c", "c<a"}},
      {[](Field&) { Physics::IgnoreLayerCollision(Layer("Head Part"), Layer("Wall"), false); }, {"a<b", "b<a"}},
      {[](Field&) { Physics::IgnoreLayerCollision(Layer("Head Part"), Layer("Head Part")); }, kNone},
      // A layer switch is seen at the next pass.
      {[](Field& f) { f.go("c")->SetLayer(Layer("GameItem")); }, {"a<c", "c<a"}}}},
    {"BoxTurnedByYaw",
     [](Field& f) {
         // Unturned, a reaches z = 0.5 and b starts at z = 1, so they are apart. A yaw of 90
         // degrees makes a reach z = 2 and it covers b.
         f.box("a", 0, 0, {4, 1, 1}, 0);  // long along x
         f.circle("b", 0, 1.5f, 0.5f);
         f.box("c", 3, 3, {1, 1, 4}, 0);  // long along z
     },
     {{nullptr, kNone},
      {[](Field& f) { f.go("a")->transform()->SetRotation(Quaternion::Euler(0, 90, 0)); }, kAB},
      {[](Field& f) { f.move("b", 20, 20); }, kNone},
      // Turned 45 degrees its long axis runs from (-1.41, 1.41) to (1.41, -1.41).
      {[](Field& f) {
           f.go("a")->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
           // b lies about 2.8 units out along the long axis, so with radius 0.5 it ends 0.3 short
           // of a's end at 2. The upright bounds of a reach 1.77 on x and b starts at 1.48, so a
           // test of bounds alone would report a false contact.
           f.move("b", 1.98f, -1.98f);
       },
       kNone},
      {[](Field& f) { f.move("b", 1.3f, 1.3f); }, kNone},
      {[](Field& f) { f.move("b", 1.3f, -1.3f); }, kAB},
      // Box against box: the bounds overlap, the turned shapes do not, until a is turned back.
      {[](Field& f) {
           f.move("b", 20, 20);
           // The bounds of a now reach x = 3.0, past c's left side at 2.5. The nearest corner of
           // c, (2.5, 1), is about 0.8 from a's long axis, more than its half width of 0.5.
           f.go("a")->transform()->SetPosition({1.23f, 0, 1.14f});
       },
       kNone},
      {[](Field& f) { f.go("a")->transform()->SetRotation(Quaternion::identity()); }, {"a<c", "c<a"}}}},
    {"ParentMoveCarriesChild",
     [](Field& f) {
         // Only the parent moves. With a's offset of 10 the centres end up 1.6 apart and then 1.4,
         // on either side of the 1.5 units at which radii 0.5 and 1 touch.
         auto* parent = GameObject::Create("p");
         f.circle("a", 10, 0, 1, 0, parent->transform());
         f.circle("b", 0, 0, 1);
         f.go("a")->transform()->SetLocalScale({0.5f, 1, 0.5f});  // radius 0.5
     },
     {{nullptr, kNone},
      {[](Field& f) { f.go("a")->transform()->parent()->SetPosition({-8.4f, 0, 0}); }, kNone},
      {[](Field& f) { f.go("a")->transform()->parent()->SetPosition({-8.6f, 0, 0}); }, kAB}}},
    {"WorldScaleApplied",
     [](Field& f) {
         auto* parent = GameObject::Create("p");
         parent->transform()->SetLocalScale({2, 1, 3});
         f.circle("a", 0, 0, 1, 0, parent->transform());  // radius 3 from the larger of x and z
         // Reach is 3 + 0.6 = 3.6, so b touches at 3.5 and not at 3.7. Scaling the radius by x
         // alone would give 2.6 and miss both.
         f.circle("b", 3.5f, 0, 0.6f);
     },
     {{nullptr, kAB},
      {[](Field& f) { f.move("b", 3.7f, 0); }, kNone},
      {[](Field& f) {
           f.move("b", 0, 0);
           f.c["a"]->SetCenter({0, 0, 2});  // 6 units out in world space
           // The map holds plain colliders. The cast is valid because b was made by circle().
           static_cast<SphereCollider*>(f.c["b"])->SetRadius(0.1f);
       },
       kNone},
      {[](Field& f) { f.move("b", 0, 6); }, kAB}}},
};

INSTANTIATE_TEST_SUITE_P(Physics, ContactCases, ::testing::ValuesIn(kContactCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A head of radius 0.5 runs at 60 units per second through a wall one unit thick.
struct SweepCase {
    const char* name;
    double fps;
    bool continuous;
    // How often the head must hear the wall over the whole run.
    int enters;
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class WallSweep : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(WallSweep, FastHeadMeetsWall) {
    const SweepCase& tc = GetParam();
    Field f;
    f.box("wall", 30.5f, 0, {1, 1, 20}, 0, Layer("Wall"));
    auto* head = f.circle("head", 0, 0.3f, 0.5f, Layer("Head Part"));
    head->SetContinuous(tc.continuous);
    const double dt = 1.0 / tc.fps;
    int enters = 0;
    // The small margin absorbs rounding in the summed t, so the frame at one second is not lost.
    // The head runs from x = 0.25 to 60.25 and the wall fills 30 to 31. At 1 fps there are just
    // two frames, one on each side of the wall, so only the sweep can find it.
    for (double t = 0; t <= 1.0 + 1e-9; t += dt) {
        f.move("head", static_cast<float>(60.0 * t) + 0.25f, 0.3f);
        for (auto& line : Frame(dt))
            if (line == "head<wall") ++enters;
    }
    EXPECT_EQ(enters, tc.enters);
}

INSTANTIATE_TEST_SUITE_P(Physics, WallSweep,
                         ::testing::Values(SweepCase{"At60Fps", 60, true, 1}, SweepCase{"At20Fps", 20, true, 1},
                                           SweepCase{"At1FpsSwept", 1, true, 1},
                                           SweepCase{"At1FpsWithoutSweepTunnels", 1, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, QueryBetweenPassesKeepsTheSweep) {
    // A query refreshes the moved head before the pass; the pass still sweeps from where the head was
    // at the last pass, and the sweep ends with that pass.
    Field f;
    f.box("wall", 30.5f, 0, {1, 1, 20}, 0);
    f.circle("head", 20, 0, 0.5f)->SetContinuous(true);
    std::vector<Collider*> out;
    // This pass records x = 20 as the place the next sweep starts from.
    EXPECT_EQ(Frame(), kNone);
    f.move("head", 40, 0);
    // Called for its effect on the moved head, not for its result. The path from 20 to 40 crosses
    // the wall at 30 to 31, and the next frame must still report that.
    Physics::OverlapCircle({0, 0, 0}, 1, ~0, out);
    EXPECT_EQ(Frame(), (Log{"wall<head", "head<wall"}));
    EXPECT_EQ(Frame(), kNone);  // standing beyond the wall, apart from it
    f.move("head", 30.5f, 0);
    EXPECT_EQ(Frame(), (Log{"wall<head", "head<wall"}));
}

TEST_F(PhysicsTest, EveryActiveBehaviourOfBothObjectsIsCalled) {
    Field f;
    Pair(f);
    // Each recorder logs its own line before its reaction, which is why "second" follows the
    // second a<b. Both listeners of a run before b is told.
    auto* second = f.go("a")->AddComponent<Recorder>();
    second->onEnter = [](Collider*) { g_log.push_back("second"); };
    EXPECT_EQ(Frame(), (Log{"a<b", "a<b", "second", "b<a"}));
}

TEST_F(PhysicsTest, OverlapCircleFiltersByLayerAndState) {
    Field f;
    const int item = Layer("GameItem");
    f.circle("i1", 0, 0, 0.5f, item);
    f.circle("i2", 2, 0, 0.5f, item);
    f.circle("far", 9, 0, 0.5f, item);
    f.circle("body", 1, 0, 0.5f, Layer("Body Part"));
    f.box("wall", 0, -2, {10, 1, 1}, 0, Layer("Wall"));
    f.circle("off", 1, 1, 0.5f, item)->SetEnabled(false);
    // Runs a pass first, so that the changes further down happen after it and before any other.
    Frame();
    std::vector<Collider*> out;
    // i1 and i2 are 1 unit away and come within 0.5 of the centre. body has the wrong layer, off
    // is disabled, and the wall's near side is 1.5 away: beyond 1.2, but within the 1.6 of the
    // next query.
    EXPECT_EQ(Physics::OverlapCircle({1, 0, 0}, 1.2f, LayerMask::GetMask({"GameItem", "Wall"}), out), 2);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], f.c["i1"]);
    EXPECT_EQ(out[1], f.c["i2"]);
    Physics::OverlapCircle({1, 0, 0}, 1.6f, LayerMask::GetMask({"Wall"}), out);
    // The vector is refilled by each query, not appended to. Matches come in creation order.
    EXPECT_EQ(out, (std::vector<Collider*>{f.c["wall"]}));
    // Moves since the last pass count at once.
    f.move("far", 1, 0.5f);
    f.go("i1")->SetActive(false);
    Physics::OverlapCircle({1, 0, 0}, 1.2f, LayerMask::GetMask({"GameItem"}), out);
    EXPECT_EQ(out, (std::vector<Collider*>{f.c["i2"], f.c["far"]}));
}

TEST_F(PhysicsTest, LargeCollidersAndCellSizeChanges) {
    // A collider far larger than the grid cells is still met, whatever the cell size.
    Field f;
    f.box("zone", 0, 0, {5000, 1, 5000}, 0);
    f.circle("a", 1000, 1000, 1);
    EXPECT_EQ(Frame(), (Log{"zone<a", "a<zone"}));
    // Changing the cell size must not forget known contacts: the next frame reports b alone, while
    // the pair count of 2 still includes zone and a.
    Physics::SetCellSize(1.0f);
    f.circle("b", -1000, 500, 1);
    EXPECT_EQ(Frame(), (Log{"zone<b", "b<zone"}));
    EXPECT_EQ(Physics::stats().pairs, 2);
}

TEST_F(PhysicsTest, LayerMatrixIsSymmetricAndResets) {
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(6, 9));
    // Set in one order and read in both. Neither number has to name a layer.
    Physics::IgnoreLayerCollision(9, 6);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(6, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 6));
    Physics::Reset();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(6, 9));
}

// Lists the field names a component reflects.
struct NameLister : FieldVisitor {
    // In the order the component visits them, which the test compares as well.
    std::vector<std::string> names;
    // One override per field type, so that a field of any kind leaves its name. The values are not
    // touched.
    void Field(const char* n, bool&) override { names.push_back(n); }
    void Field(const char* n, int&) override { names.push_back(n); }
    void Field(const char* n, long long&) override { names.push_back(n); }
    void Field(const char* n, float&) override { names.push_back(n); }
    void Field(const char* n, double&) override { names.push_back(n); }
    void Field(const char* n, std::string&) override { names.push_back(n); }
    void Field(const char* n, Vector2&) override { names.push_back(n); }
    void Field(const char* n, Vector3&) override { names.push_back(n); }
    void Field(const char* n, Vector4&) override { names.push_back(n); }
    void Field(const char* n, Quaternion&) override { names.push_back(n); }
    void Field(const char* n, Color&) override { names.push_back(n); }
    void Field(const char* n, Rect&) override { names.push_back(n); }
    void Field(const char* n, nlohmann::ordered_json&) override { names.push_back(n); }
    bool reading() const override { return false; }

protected:
    // References, assets, records and lists add only their own name. The callbacks are never
    // invoked, so nested fields do not appear in the list.
    void EnumField(const char* n, long long&, std::type_index) override { names.push_back(n); }
    void ObjectRefField(const char* n, std::function<void(GameObject*)>, std::function<GameObject*()>) override {
        names.push_back(n);
    }
    void ComponentRefField(const char* n, std::type_index, std::function<bool(Component*)>,
                           std::function<Component*()>) override {
        names.push_back(n);
    }
    void AssetField(const char* n, std::type_index, std::function<bool(std::shared_ptr<Asset>)>,
                    std::function<std::shared_ptr<Asset>()>) override {
        names.push_back(n);
    }
    void RecordField(const char* n, std::function<void(FieldVisitor&)>) override { names.push_back(n); }
    void ListField(const char* n, std::function<size_t()>, std::function<void(size_t)>,
                   std::function<void(FieldVisitor&, size_t)>) override {
        names.push_back(n);
    }
};

TEST_F(PhysicsTest, CollidersAreRegisteredWithTheirFields) {
    // The first element spells out its pair type so that the list's type can be deduced; the
    // second can then use bare braces.
    for (auto [type, fields] : {std::pair<const char*, std::vector<std::string>>{
                                    "SphereCollider", {"center", "radius", "isTrigger", "enabled"}},
                                {"BoxCollider", {"center", "size", "isTrigger", "enabled"}}}) {
        SCOPED_TRACE(type);
        const ComponentTypeInfo* info = FindComponentType(type);
        ASSERT_NE(info, nullptr);
        auto comp = info->create();
        EXPECT_EQ(TypeNameOf(comp.get()), type);
        NameLister lister;
        comp->Reflect(lister);
        EXPECT_EQ(lister.names, fields);
    }
    // This second name is only checked for being known, not for what it creates.
    EXPECT_NE(FindComponentType("CircleCollider"), nullptr);
}

}  // namespace
