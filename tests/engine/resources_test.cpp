// Resources by path, templates and scene files, clones of live objects, name binding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Pressable.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Bind.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/runtime/FrameLoop.h"

using namespace engine;

namespace restest {

enum class Mode { Idle, Run, Jump };
// The registration runs during static initialisation, before any test; the bool exists only to
// give the call a place to run. Templates then spell modes by name, and an unlisted one such as
// 'Fly' is reported as an error.
const bool g_modeNames = RegisterEnumNames<Mode>({{"Idle", Mode::Idle}, {"Run", Mode::Run}, {"Jump", Mode::Jump}});

// Counts only TestMover::Awake calls, the one place that raises it; SetUp sets it back to zero for
// each test.
int g_awakes = 0;

struct TestLabel : Behaviour {
    std::string text;
    void Reflect(FieldVisitor& v) override { v.Field("text", text); }
};

struct TestButton : Behaviour, IPressable {
    bool interactable = true;
    int presses = 0;
    Ref<TestLabel> label;
    void Reflect(FieldVisitor& v) override {
        v.Field("interactable", interactable);
        v.Field("label", label);
    }
    // The reason is written only on refusal; when the button can be pressed, why is left as the
    // caller passed it.
    bool CanPress(std::string& why) const override {
        if (!interactable) why = "not interactable";
        return interactable;
    }
    void Press() override { ++presses; }
};

struct Step {
    float delay = 0;
    std::string label;
    void Reflect(FieldVisitor& v) {
        v.Field("delay", delay);
        v.Field("label", label);
    }
};

// Gathers the kinds of field a template can set: numbers, an enum, a colour, a vector, lists of
// records and of numbers, references to objects and components, and a shared asset. The two awake
// members stay out of Reflect because Awake fills them in.
struct TestMover : Behaviour {
    float speed = 1;
    int count = 0;
    Mode mode = Mode::Idle;
    Color tint;
    Vector3 offset;
    std::vector<Step> steps;
    std::vector<int> ids;
    Ref<GameObject> target;
    Ref<TestLabel> label;
    Ref<Transform> handle;
    Ref<GameObject> self;
    Ref<GameObject> external;
    std::shared_ptr<TextAsset> note;

    bool awakeSawTarget = false;
    int awakeChildCount = -1;

    void Reflect(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("count", count);
        v.Field("mode", mode);
        v.Field("tint", tint);
        v.Field("offset", offset);
        v.Field("steps", steps);
        v.Field("ids", ids);
        v.Field("target", target);
        v.Field("label", label);
        v.Field("handle", handle);
        v.Field("self", self);
        v.Field("external", external);
        v.Field("note", note);
    }
    void Awake() override {
        ++g_awakes;
        // Recorded at this moment because a test looking at target later could not tell whether it
        // was set before or after Awake.
        awakeSawTarget = static_cast<bool>(target);
        awakeChildCount = transform()->childCount();
    }
};

// Not a component, just a record inside TestScreen; its button is looked for under the child named
// after the CLS_Header field.
struct Header {
    Ref<TestButton> BTN_Close;
    void Reflect(FieldVisitor& v) { v.Field("BTN_Close", BTN_Close); }
};

// The field names are data here: a prefixed field is matched to an object of the same name in the
// tree. The unprefixed speed takes no part in the binding.
struct TestScreen : Behaviour {
    float speed = 0;
    Ref<TestButton> BTN_TapToStart;
    Ref<GameObject> GO_Panel;
    Ref<GameObject> GO_Explicit;
    Header CLS_Header;
    std::vector<Ref<TestLabel>> LIST_Items;
    std::vector<Ref<GameObject>> LIST_Slots;
    void Reflect(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("BTN_TapToStart", BTN_TapToStart);
        v.Field("GO_Panel", GO_Panel);
        v.Field("GO_Explicit", GO_Explicit);
        v.Field("CLS_Header", CLS_Header);
        v.Field("LIST_Items", LIST_Items);
        v.Field("LIST_Slots", LIST_Slots);
    }
};

struct BuildSetting : SettingsAsset {
    std::string version;
    int maxPlayers = 0;
    std::shared_ptr<TextAsset> note;
    // Kept out of Reflect, so a true value can only come from OnLoaded having run.
    bool loaded = false;
    void Reflect(FieldVisitor& v) override {
        v.Field("version", version);
        v.Field("maxPlayers", maxPlayers);
        v.Field("note", note);
    }
    void OnLoaded() override { loaded = true; }
};
// A second registered settings type, used to show that asking for a file under the wrong type
// gives null.
struct OtherSetting : SettingsAsset {};

// A transform kind of its own, standing in for the UI's rect transform.
struct BoxTransform : Transform {
    Vector2 size{1, 1};
};

// The registered string, not the C++ name, is what templates and error messages use; the namespace
// here is restest, but the string says ResTest.
ENGINE_REGISTER_COMPONENT(TestLabel, "ResTest::TestLabel");
ENGINE_REGISTER_COMPONENT(TestButton, "ResTest::TestButton");
ENGINE_REGISTER_COMPONENT(TestMover, "ResTest::TestMover");
ENGINE_REGISTER_COMPONENT(TestScreen, "ResTest::TestScreen");
ENGINE_REGISTER_SETTINGS(BuildSetting, "ResTest::BuildSetting");
ENGINE_REGISTER_SETTINGS(OtherSetting, "ResTest::OtherSetting");
// "testbox" is the JSON key that selects this kind and holds its own fields, while position and
// the like stay under "transform". The first function builds the object and the second visits its
// fields; the static_cast holds because the transform it gets was built by the first.
const bool g_boxKind = RegisterTransformKind(
    "testbox", [] { return std::make_unique<BoxTransform>(); },
    [](Transform& t, FieldVisitor& v) { v.Field("size", static_cast<BoxTransform&>(t).size); });

// Collects error lines while alive.
struct ErrorLog {
    // Lines of all log types are kept, marked "E: " or "L: ", so a check for an empty list means
    // nothing whatever was logged, not merely no errors.
    std::vector<std::string> lines;
    int token;
    ErrorLog() {
        // The hook captures this, so the object must stay where it was built, and the destructor
        // must remove the hook before the address goes stale.
        token = Debug::AddLogHook([this](const std::string& text, const std::string&, LogType type) {
            lines.push_back((type == LogType::Error ? "E: " : "L: ") + text);
        });
    }
    ~ErrorLog() { Debug::RemoveLogHook(token); }
    bool Has(const std::string& text) const {
        // The whole line has to match, prefix included, so a message logged as a plain line or
        // with other wording does not count.
        for (auto& l : lines)
            if (l == "E: " + text) return true;
        return false;
    }
    std::string All() const {
        std::string s;
        for (auto& l : lines) s += l + "\n";
        return s;
    }
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        FrameLoop::ResetSystems();
        MainThread::Clear();
        Time::Reset();
        // Loaded assets are cached by path, so the cache is emptied to make each test read its
        // fixtures anew.
        Resources::UnloadAll();
        Paths::SetResourcePath(std::string(ASHGROVE_FIXTURE_DIR) + "/resources");
        SceneManager::SetBuildList({{"Empty", nullptr}});
        SceneManager::LoadSceneNow(0);
        g_awakes = 0;
    }
    void TearDown() override {
        World::Reset();
        Resources::UnloadAll();
        Paths::SetResourcePath("");
    }
    static std::shared_ptr<Template> Load(const std::string& path) {
        auto t = Resources::Load<Template>(path);
        // ASSERT cannot be used in a function that returns a value, so a failed load is recorded
        // here and null is returned; callers that dereference the result check it themselves.
        EXPECT_TRUE(t) << path;
        return t;
    }
};

TEST_F(ResourcesTest, TemplateFieldsReferencesAndNestedInstances) {
    auto t = Load("UI/Panel");
    ASSERT_TRUE(t);
    // The hook goes in after the load, so the empty log below speaks for instantiation alone.
    ErrorLog log;
    TestMover* m = InstantiateAs<TestMover>(*t);
    ASSERT_TRUE(m) << log.All();
    EXPECT_TRUE(log.lines.empty()) << log.All();
    GameObject* root = m->gameObject();

    EXPECT_EQ(root->name(), "Panel");
    EXPECT_EQ(root->layer(), LayerMask::NameToLayer("UI"));
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(root->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(root->transform()->localEulerAngles().y, 90.0f, 1e-3f);

    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->count, 7);
    EXPECT_EQ(m->mode, Mode::Jump);
    // Compared as 8-bit channels, so small float differences in tint do not matter.
    EXPECT_EQ(Color32(m->tint), Color32(255, 0, 0, 128));
    EXPECT_EQ(m->offset, Vector3(1, 2, 3));
    ASSERT_EQ(m->steps.size(), 2u);
    EXPECT_FLOAT_EQ(m->steps[0].delay, 0.5f);
    EXPECT_EQ(m->steps[1].label, "b");
    // The values are out of numeric order, so this also checks that a list keeps the order it was
    // written in.
    EXPECT_EQ(m->ids, (std::vector<int>{3, 1, 2}));
    ASSERT_TRUE(m->note);
    EXPECT_EQ(m->note->text(), "hello, notes\n");

    // References resolve inside this clone, and were set before Awake ran on a complete tree.
    GameObject* handle = root->transform()->Find("Handle")->gameObject();
    EXPECT_EQ(m->target.get(), handle);
    EXPECT_FALSE(handle->activeSelf());
    EXPECT_EQ(m->handle.get(), handle->transform());
    EXPECT_EQ(m->self.get(), root);
    EXPECT_TRUE(m->awakeSawTarget);
    // Handle and PlayButton are the two direct children; the count was taken inside Awake, so the
    // nested instance was already attached by then.
    EXPECT_EQ(m->awakeChildCount, 2);

    // The nested instance: renamed, overridden, with its own references resolved inside itself.
    Transform* play = root->transform()->Find("PlayButton");
    ASSERT_TRUE(play);
    auto* button = play->gameObject()->GetComponent<TestButton>();
    auto* label = play->Find("Label")->gameObject()->GetComponent<TestLabel>();
    ASSERT_TRUE(button && label);
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(label->text, "Play");
    EXPECT_EQ(button->label.get(), label);
    // This reference crosses from the outer template into the nested instance and must land on the
    // very label the button refers to.
    EXPECT_EQ(m->label.get(), label);

    // A second instance is a separate tree with its own references; the template itself is untouched.
    TestMover* m2 = InstantiateAs<TestMover>(*t, root->transform());
    ASSERT_TRUE(m2);
    EXPECT_EQ(m2->transform()->parent(), root->transform());
    EXPECT_NE(m2->target.get(), m->target.get());
    EXPECT_EQ(m2->target.get(), m2->transform()->Find("Handle")->gameObject());
    EXPECT_EQ(Load("UI/Button").get(), Resources::Load<Template>("UI/Button").get());
    // One TestMover per instance, two instances.
    EXPECT_EQ(g_awakes, 2);
}

TEST_F(ResourcesTest, CloneOfLiveObjectPointsInsideTheClone) {
    auto t = Load("UI/Panel");
    TestMover* m = InstantiateAs<TestMover>(*t);
    ASSERT_TRUE(m);
    GameObject* outside = GameObject::Create("Outside");
    // The changes from here on are made to the live object only, so finding them in the clone
    // shows that it was copied from the object and not built again from the template. The template
    // gives two steps and the pushed one makes three.
    m->external = outside;
    m->speed = 9;
    m->steps.push_back({2, "c"});
    m->transform()->SetLocalPosition({5, 0, 0});

    // Given a component, Instantiate clones its whole object and returns the matching component on
    // the copy.
    TestMover* c = Instantiate(m);
    ASSERT_TRUE(c);
    ASSERT_NE(c, m);
    GameObject* root = c->gameObject();
    EXPECT_EQ(root->name(), "Panel(Clone)");
    EXPECT_EQ(root->transform()->position(), Vector3(5, 0, 0));
    EXPECT_FLOAT_EQ(c->speed, 9);
    EXPECT_EQ(c->mode, Mode::Jump);
    ASSERT_EQ(c->steps.size(), 3u);
    EXPECT_EQ(c->steps[2].label, "c");
    // The asset is shared by pointer, not duplicated, unlike the objects in the tree.
    EXPECT_EQ(c->note, m->note);

    // Inside references follow the clone; an outside one stays.
    EXPECT_EQ(c->target.get(), root->transform()->Find("Handle")->gameObject());
    EXPECT_EQ(c->self.get(), root);
    EXPECT_EQ(c->handle.get(), root->transform()->Find("Handle"));
    auto* clonedLabel = root->transform()->Find("PlayButton/Label")->gameObject()->GetComponent<TestLabel>();
    EXPECT_EQ(c->label.get(), clonedLabel);
    EXPECT_EQ(clonedLabel->text, "Play");
    EXPECT_EQ(root->transform()->Find("PlayButton")->gameObject()->GetComponent<TestButton>()->label.get(), clonedLabel);
    EXPECT_EQ(c->external.get(), outside);
    EXPECT_FALSE(root->transform()->Find("Handle")->gameObject()->activeSelf());
    EXPECT_TRUE(c->awakeSawTarget);
}

TEST_F(ResourcesTest, TransformKindsAreBuiltAndCloned) {
    std::string error;
    auto t = Template::Parse(R"({"name": "Box", "testbox": {"size": [3, 4]}, "transform": {"position": [1, 0, 0]},
                                 "children": [{"name": "Plain"}]})",
                             "inline.json", error);
    ASSERT_TRUE(t) << error;
    GameObject* go = Instantiate(*t);
    auto* box = dynamic_cast<BoxTransform*>(go->transform());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size, Vector2(3, 4));
    EXPECT_EQ(box->localPosition(), Vector3(1, 0, 0));
    // typeid of the dereferenced pointer gives the dynamic type, so this checks that the child is
    // exactly a Transform and did not take on its parent's kind.
    EXPECT_EQ(typeid(*go->transform()->GetChild(0)), typeid(Transform));

    // Differs from the template's 3 by 4, so the clone's size can only have come from the live
    // box.
    box->size = {7, 8};
    GameObject* clone = Instantiate(go);
    auto* cbox = dynamic_cast<BoxTransform*>(clone->transform());
    ASSERT_TRUE(cbox);
    EXPECT_EQ(cbox->size, Vector2(7, 8));
}

TEST_F(ResourcesTest, InstantiateAsWithoutTheComponentWakesNothingAndLeavesNothing) {
    auto t = Load("UI/Panel");
    // Counted after the load, so a difference could only come from the instantiation below.
    const size_t before = World::LiveGameObjectCount();
    // UI/Panel has a TestMover but no TestScreen. Zero awakes means the missing component is
    // noticed before any TestMover wakes, and the equal count means the tree built for the look-up
    // is gone again.
    EXPECT_EQ(InstantiateAs<TestScreen>(*t), nullptr);
    EXPECT_EQ(g_awakes, 0);
    EXPECT_EQ(World::LiveGameObjectCount(), before);
    EXPECT_EQ(InstantiateAs<TestMover>(std::shared_ptr<Template>()), nullptr);
}

TEST_F(ResourcesTest, BadTemplateNamesFileObjectAndField) {
    auto t = Load("UI/Bad");
    ErrorLog log;
    GameObject* go = Instantiate(*t);
    ASSERT_TRUE(go);
    // Messages run from the outside in: file, path of the object, component, then field.
    const std::string at = "UI/Bad.json: Bad/Child: component ResTest::TestMover: ";
    EXPECT_TRUE(log.Has(at + "field 'speed': expected a number")) << log.All();
    EXPECT_TRUE(log.Has(at + "field 'mode': unknown enum name 'Fly'")) << log.All();
    EXPECT_TRUE(log.Has(at + "field 'bogus': no such field")) << log.All();
    EXPECT_TRUE(log.Has(at + "field 'offset': expected [x, y, z]")) << log.All();
    EXPECT_TRUE(log.Has(at + "field 'target': no object at 'Nowhere'")) << log.All();
    EXPECT_TRUE(log.Has("UI/Bad.json: Bad/Child: component ResTest::NoSuchThing: unknown component type")) << log.All();
    // Five faulty fields and one unknown component make six; a seventh line would mean a fault
    // reported twice or a good field refused.
    EXPECT_EQ(log.lines.size(), 6u) << log.All();

    // The faulty fields were skipped, the rest applied.
    auto* m = go->transform()->Find("Child")->gameObject()->GetComponent<TestMover>();
    ASSERT_TRUE(m);
    // This is the default from TestMover, left alone because the template's value was no number;
    // count 4 was read from the same component.
    EXPECT_FLOAT_EQ(m->speed, 1);
    EXPECT_EQ(m->count, 4);
    EXPECT_EQ(m->mode, Mode::Idle);

    // Reported once per template, not on every instantiation.
    log.lines.clear();
    Instantiate(*t);
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

TEST_F(ResourcesTest, InvalidTemplateTextIsAnErrorNamingTheFile) {
    std::string error;
    // Malformed, a number out of range and nesting past any template's all read as bad JSON.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // 1e400 is beyond the largest double, about 1.8e308. The 200,000 nested arrays are well
    // formed, so they are refused for their depth alone; a recursive parser with no limit could
    // run out of stack on them.
    for (const std::string& text : {std::string("{\"name\": "), std::string("{\"name\": 1e400}"), deep}) {
        error.clear();
        EXPECT_FALSE(Template::Parse(text, "UI/Broken.json", error));
        EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    }
    // Valid JSON, but the top level of a template must be an object.
    EXPECT_FALSE(Template::Parse("[1, 2]", "UI/Broken.json", error));

    ErrorLog log;
    auto t = Template::Parse(R"({"name": "A", "children": [{"instance": "UI/Missing", "name": "X"},
                                 {"name": "B", "layer": "No Such Layer", "colour": 1}]})",
                             "UI/A.json", error);
    // Faults inside a well-formed tree do not make Parse fail; they are logged as errors and the
    // rest is still built.
    ASSERT_TRUE(t);
    Instantiate(*t);
    // A nested template that cannot be found is reported against the parent, A, since the object X
    // was never made.
    EXPECT_TRUE(log.Has("UI/A.json: A: instance 'UI/Missing': no such template")) << log.All();
    EXPECT_TRUE(log.Has("UI/A.json: A/B: no layer named 'No Such Layer'")) << log.All();
    EXPECT_TRUE(log.Has("UI/A.json: A/B: unknown key 'colour'")) << log.All();
}

TEST_F(ResourcesTest, ResourcePathsAreConfinedAndMissingOnesAreQuiet) {
    ErrorLog log;
    struct Case {
        const char* path;
        bool loads;
    };
    // Only the plain form loads: relative, with forward slashes and no extension.
    // "../resources/Data/Note" and "Data/../Data/Note" would lead back to a file that exists, yet
    // are refused because of their dot segments.
    const Case cases[] = {
        {"Data/Note", true},          {"Data/Nope", false},      {"Data", false},
        {"../resources/Data/Note", false}, {"Data/../Data/Note", false}, {"/Data/Note", false},
        {"Data\\Note", false},        {"Data//Note", false},     {"./Data/Note", false},
        {"Data/Note/", false},        {"", false},               {"C:/Data/Note", false},
        {"Data/Note.txt", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Resources::Load<TextAsset>(c.path) != nullptr, c.loads) << c.path;
    EXPECT_TRUE(log.lines.empty()) << log.All();

    // Cached for the process, until unloaded.
    auto a = Resources::Load<TextAsset>("Data/Note");
    EXPECT_EQ(a, Resources::Load<TextAsset>("Data/Note"));
    EXPECT_EQ(a->name(), "Note");
    EXPECT_EQ(a->resourcePath(), "Data/Note");
    // The old asset stays alive through a, so the newly loaded one cannot reuse its address and
    // comparing the pointers below is reliable.
    Resources::UnloadAll();
    EXPECT_NE(a, Resources::Load<TextAsset>("Data/Note"));
    // Asked as another type, the same path does not pretend.
    EXPECT_EQ(Resources::Load<Template>("Data/Note"), nullptr);
}

TEST_F(ResourcesTest, SettingsAssetsReadTheirRegisteredType) {
    auto s = Resources::Load<BuildSetting>("Settings/Build");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->version, "1.2.3");
    EXPECT_EQ(s->maxPlayers, 13);
    EXPECT_EQ(s->typeName(), "ResTest::BuildSetting");
    EXPECT_TRUE(s->loaded);
    ASSERT_TRUE(s->note);
    // An asset named by a settings field comes from the same cache as a direct load, so both are
    // one object.
    EXPECT_EQ(s->note, Resources::Load<TextAsset>("Data/Note"));
    EXPECT_EQ(Resources::Load<OtherSetting>("Settings/Build"), nullptr);
    // Asking for the base type gives the same cached object as asking for the registered type.
    EXPECT_EQ(Resources::Load<SettingsAsset>("Settings/Build"), s);
    // The same file is still readable as plain text.
    auto text = Resources::Load<TextAsset>("Settings/Build");
    ASSERT_TRUE(text);
    EXPECT_NE(text->text().find("ResTest::BuildSetting"), std::string::npos);
}

TEST_F(ResourcesTest, SceneFilePlacesInstancesWithOverridesAndCrossRootReferences) {
    // The position in this list is the scene's index: 0 loads Main and 1 loads Gone, which has no
    // file behind it.
    SceneManager::SetBuildList({RegisterSceneFile("Main", "scenes/Main"), RegisterSceneFile("Gone", "scenes/Gone")});
    ErrorLog log;
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    EXPECT_TRUE(log.lines.empty()) << log.All();
    auto roots = SceneManager::GetActiveScene()->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "World");
    GameObject* menu = roots[1]->transform()->Find("Menu")->gameObject();
    EXPECT_EQ(menu->transform()->Find("Label")->gameObject()->GetComponent<TestLabel>()->text, "Menu");
    auto* mover = roots[0]->GetComponent<TestMover>();
    // The mover sits under the first root and its target under the second, so both roots must be
    // built before references are resolved, and references resolved before Awake.
    EXPECT_EQ(mover->target.get(), menu);
    EXPECT_TRUE(mover->awakeSawTarget);

    // A missing file still counts as a completed load; the error line is the only sign of it.
    ASSERT_TRUE(SceneManager::LoadSceneNow(1));
    EXPECT_TRUE(log.Has("Scene file 'scenes/Gone' not found")) << log.All();
}

TEST_F(ResourcesTest, BindByNameFillsPrefixedFieldsFromTheTree) {
    ErrorLog log;
    // Nothing here calls BindByName; the binding happens as part of instantiating the template.
    TestScreen* s = InstantiateAs<TestScreen>(Load("UI/Screen"));
    ASSERT_TRUE(s);
    EXPECT_TRUE(log.lines.empty()) << log.All();
    Transform* root = s->transform();

    // The button lies under Panel, so the search by name goes deeper than the direct children.
    EXPECT_EQ(s->BTN_TapToStart.get(), root->Find("Panel/BTN_TapToStart")->gameObject()->GetComponent<TestButton>());
    EXPECT_EQ(s->GO_Panel.get(), root->Find("Panel/GO_Panel")->gameObject());
    // Set by the template, so not rebound by name.
    EXPECT_EQ(s->GO_Explicit.get(), root->Find("Other")->gameObject());
    // A CLS_ record binds inside its own child, not the BTN_Close directly under the root.
    EXPECT_EQ(s->CLS_Header.BTN_Close.get(),
              root->Find("CLS_Header/BTN_Close")->gameObject()->GetComponent<TestButton>());
    // Two ways to fill a list: LIST_Items takes numbered objects, with LIST_Items_1 at index 1,
    // while the third entry of LIST_Slots is simply called "c".
    ASSERT_EQ(s->LIST_Items.size(), 2u);
    EXPECT_EQ(s->LIST_Items[1].get(), root->Find("LIST_Items_1")->gameObject()->GetComponent<TestLabel>());
    ASSERT_EQ(s->LIST_Slots.size(), 3u);
    EXPECT_EQ(s->LIST_Slots[2]->name(), "c");
}

TEST_F(ResourcesTest, BindByNameReportsAMissingPart) {
    ErrorLog log;
    TestScreen* s = InstantiateAs<TestScreen>(Load("UI/ScreenMissing"));
    ASSERT_TRUE(s);  // the screen still loads; the part reads as null
    EXPECT_TRUE(log.Has("UI/ScreenMissing.json: LobbyView: component ResTest::TestScreen: field 'BTN_TapToStart': "
                        "no child named 'BTN_TapToStart'"))
        << log.All();
    EXPECT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_FALSE(s->BTN_TapToStart);
    EXPECT_TRUE(s->LIST_Items.empty());  // an empty holder is an empty list, not an error

    // Called by hand on a screen built in code.
    GameObject* go = GameObject::Create("Hand");
    auto* hand = go->AddComponent<TestScreen>();
    // The name matches but the object carries a TestLabel, which is a different error from having
    // no such child.
    GameObject::Create("BTN_TapToStart", go->transform())->AddComponent<TestLabel>();
    log.lines.clear();
    // One field that cannot be bound is enough for false. The other parts, such as GO_Panel, are
    // absent here too, so the test looks for a single line and does not count them. With no
    // template involved, the message starts at the object's name instead of a file.
    EXPECT_FALSE(BindByName(*hand));
    EXPECT_TRUE(log.Has("Hand: ResTest::TestScreen: field 'BTN_TapToStart': 'BTN_TapToStart' has no ResTest::TestButton"))
        << log.All();
}

}  // namespace restest
