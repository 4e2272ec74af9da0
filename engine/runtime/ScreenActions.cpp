/*
 * Finds live components by their registered type name and walks their reflected fields to the
 * buttons these refer to. Press splits its argument into view and field path, finds the view, lets
 * FieldFinder descend to the named reference, then checks the button before pressing it.
 * PressableNow goes the other way: it visits the active hierarchy and lets PressableLister build a
 * path for each reference to a pressable button. Both visitors rest on RefVisitor, which reduces
 * the plain field kinds to one Leaf call.
 */
#include "engine/runtime/ScreenActions.h"

#include <algorithm>
#include <vector>

#include "engine/core/Parse.h"
#include "engine/core/Pressable.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace engine {

namespace {

struct Segment {
    std::string name;
    // Minus one marks a segment without brackets; "LIST_X[2]" gives the name LIST_X and index 2.
    long index = -1;  // LIST_X[2]
};

bool ParseFieldPath(const std::string& s, std::vector<Segment>& out) {
    size_t start = 0;
    // The comparison includes the end of the string so that "A." yields an empty last part, which
    // is refused below; an empty path fails the same way.
    while (start <= s.size()) {
        auto dot = s.find('.', start);
        std::string part = s.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        Segment seg;
        if (auto br = part.find('['); br != std::string::npos) {
            if (part.back() != ']') return false;
            int32_t i = 0;
            // The text between the first '[' and the final ']' must be one whole number. For
            // "A[2]" that is "2"; "A[1][2]" leaves "1][2", so a segment carries one index at most.
            if (!TryParseInt(part.substr(br + 1, part.size() - br - 2), i) || i < 0) return false;
            seg.index = i;
            part = part.substr(0, br);
        }
        if (part.empty()) return false;
        seg.name = part;
        out.push_back(seg);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return !out.empty();
}

// What FieldFinder reports back. An out-of-range index also counts as found, and a reference with
// both pointers null is a field that exists but is not set.
struct FindResult {
    bool found = false;  // the path names a field
    bool reference = false;
    bool outOfRange = false;
    GameObject* object = nullptr;
    Component* component = nullptr;
};

// A visitor that sees only references, records and lists: every other field kind goes to Leaf.
class RefVisitor : public FieldVisitor {
public:
    bool reading() const override { return false; }

    using FieldVisitor::Field;
    void Field(const char* n, bool&) override { Leaf(n); }
    void Field(const char* n, int&) override { Leaf(n); }
    void Field(const char* n, long long&) override { Leaf(n); }
    void Field(const char* n, float&) override { Leaf(n); }
    void Field(const char* n, double&) override { Leaf(n); }
    void Field(const char* n, std::string&) override { Leaf(n); }
    void Field(const char* n, Vector2&) override { Leaf(n); }
    void Field(const char* n, Vector3&) override { Leaf(n); }
    void Field(const char* n, Vector4&) override { Leaf(n); }
    void Field(const char* n, Quaternion&) override { Leaf(n); }
    void Field(const char* n, Color&) override { Leaf(n); }
    void Field(const char* n, Rect&) override { Leaf(n); }
    void Field(const char* n, nlohmann::ordered_json&) override { Leaf(n); }

protected:
    // Does nothing by default, so a visitor interested only in references can ignore plain values.
    virtual void Leaf(const char*) {}
    void EnumField(const char* n, long long&, std::type_index) override { Leaf(n); }
    void AssetField(const char* n, std::type_index, std::function<bool(std::shared_ptr<Asset>)>,
                    std::function<std::shared_ptr<Asset>()>) override {
        Leaf(n);
    }
};

// Walks a component's Reflect list to the field a dotted path names.
class FieldFinder final : public RefVisitor {
public:
    // With `element` set, the visitor stands on a list item already chosen by its index, so names
    // are no longer compared while `at` still points at the list's segment. For
    // CLS_Top.LIST_Tabs[1], the record matches at 0, an inner finder matches the list at 1, and an
    // element finder, also at 1, takes the reference.
    FieldFinder(const std::vector<Segment>& segs, size_t at, FindResult& res, bool element = false)
        : segs_(segs), at_(at), res_(res), element_(element) {}

protected:
    void ObjectRefField(const char* n, std::function<void(GameObject*)>, std::function<GameObject*()> get) override {
        // A reference must be the last segment: a path cannot continue into the object it points
        // at.
        if (!Hit(n) || !Last()) return;
        res_.found = res_.reference = true;
        res_.object = get();
    }
    void ComponentRefField(const char* n, std::type_index, std::function<bool(Component*)>,
                           std::function<Component*()> get) override {
        if (!Hit(n) || !Last()) return;
        res_.found = res_.reference = true;
        res_.component = get();
    }
    void RecordField(const char* n, std::function<void(FieldVisitor&)> visit) override {
        if (!Hit(n)) return;
        if (Last()) {
            res_.found = true;
            return;
        }
        FieldFinder inner(segs_, at_ + 1, res_);
        visit(inner);
    }
    void ListField(const char* n, std::function<size_t()> size, std::function<void(size_t)>,
                   std::function<void(FieldVisitor&, size_t)> element) override {
        // An item that is itself a list is not entered, because the segment's single index has
        // already been used.
        if (element_ || segs_[at_].name != n) return;
        if (segs_[at_].index < 0) {
            res_.found = true;  // the list itself
            return;
        }
        const auto i = static_cast<size_t>(segs_[at_].index);
        if (i >= size()) {
            // Setting both flags lets Press say that the list is too short rather than that the
            // field is missing.
            res_.found = res_.outOfRange = true;
            return;
        }
        FieldFinder el(segs_, at_, res_, true);
        element(el, i);
    }

private:
    // Outside a list item, an indexed segment matches no plain field, so "BTN[0]" on a single
    // reference finds nothing.
    bool Hit(const char* n) const { return element_ || (segs_[at_].name == n && segs_[at_].index < 0); }
    bool Last() const { return at_ + 1 == segs_.size(); }
    void Leaf(const char* n) override {
        if (Hit(n) && Last()) res_.found = true;
    }

    const std::vector<Segment>& segs_;
    size_t at_;
    FindResult& res_;
    bool element_;
};

// The button a reference leads to: the referenced component when it is one, else the first one
// on the referenced object.
IPressable* PressableAt(Component* component, GameObject* target) {
    IPressable* p = component ? dynamic_cast<IPressable*>(component) : nullptr;
    // Looks through the object's components only while no button has been found; a null target
    // leaves the result null.
    for (size_t i = 0; !p && target && i < target->components().size(); ++i)
        p = dynamic_cast<IPressable*>(target->components()[i].get());
    return p;
}

// Collects the paths of a view's references that lead to a button a player could press now.
class PressableLister final : public RefVisitor {
public:
    // Bounds the work on long lists. Items past this count are not listed, though Press can still
    // reach them by index.
    static constexpr size_t kMaxListItems = 256;

    PressableLister(std::string prefix, std::vector<std::string>& out, bool element = false)
        : prefix_(std::move(prefix)), out_(out), element_(element) {}

protected:
    void ObjectRefField(const char* n, std::function<void(GameObject*)>, std::function<GameObject*()> get) override {
        Add(n, nullptr, get());
    }
    void ComponentRefField(const char* n, std::type_index, std::function<bool(Component*)>,
                           std::function<Component*()> get) override {
        Component* c = get();
        Add(n, c, c ? c->gameObject() : nullptr);
    }
    void RecordField(const char* n, std::function<void(FieldVisitor&)> visit) override {
        // In a list item the prefix is already the full item path, so a record there extends
        // "V.LIST_Rows[2]" to "V.LIST_Rows[2]." before its own fields are added.
        PressableLister inner(Path(n) + ".", out_);
        visit(inner);
    }
    void ListField(const char* n, std::function<size_t()> size, std::function<void(size_t)>,
                   std::function<void(FieldVisitor&, size_t)> element) override {
        const size_t count = std::min(size(), kMaxListItems);
        for (size_t i = 0; i < count; ++i) {
            PressableLister el(Path(n) + "[" + std::to_string(i) + "]", out_, true);
            element(el, i);
        }
    }

private:
    // Outside a list item the prefix ends in a dot and takes the field name; in one it is
    // complete, and the name passed in is dropped.
    std::string Path(const char* n) const { return element_ ? prefix_ : prefix_ + n; }
    void Add(const char* n, Component* component, GameObject* target) {
        if (!target || !target->activeInHierarchy()) return;
        IPressable* p = PressableAt(component, target);
        std::string why;
        if (!p || !p->CanPress(why)) return;
        std::string path = Path(n);
        // Two live views of the same type produce equal paths, and one entry is enough since Press
        // resolves the name to the first such view.
        if (std::find(out_.begin(), out_.end(), path) == out_.end()) out_.push_back(std::move(path));
    }

    std::string prefix_;
    std::vector<std::string>& out_;
    bool element_;
};

bool TypeMatches(const Component* c, const std::string& view) {
    // Dereferencing gives the run-time type, so the name must be that of the component's own
    // class; the name of a base class does not match.
    const ComponentTypeInfo* info = FindComponentType(std::type_index(typeid(*c)));
    return info && (info->fullName == view || info->shortName == view);
}

bool LiveAndActive(const Component* c) {
    if (!c->IsAlive() || c->IsDestroyRequested() || !c->gameObject()->activeInHierarchy()) return false;
    // Only behaviours carry an enabled flag, so the cast is valid only after the IsBehaviour test.
    return !c->IsBehaviour() || static_cast<const Behaviour*>(c)->enabled();
}

// The first live, active component of that type in the loaded scene or the persistent set.
Component* FindView(const std::string& view, bool& inactiveExists) {
    Component* found = nullptr;
    World::ForEachRoot([&](GameObject* root) {
        std::vector<Transform*> stack{root->transform()};
        // Once a view is found, this condition also makes the callback do nothing for the
        // remaining roots.
        while (!stack.empty() && !found) {
            Transform* t = stack.back();
            stack.pop_back();
            for (auto& c : t->gameObject()->components()) {
                if (!TypeMatches(c.get(), view)) continue;
                if (LiveAndActive(c.get())) {
                    found = c.get();
                    break;
                }
                // Inactive objects are searched too, so that Press can tell a view that is
                // switched off from one that is absent. The flag covers only what was visited
                // before a match, so it is conclusive only when nothing was found.
                inactiveExists = true;
            }
            // Children go on the stack in reverse so the first child is popped first: with
            // children A and B, A and its whole subtree are visited before B.
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
        }
    });
    return found;
}

}  // namespace

Component* ScreenActions::FindLiveView(const std::string& view, bool* inactiveExists) {
    bool inactive = false;
    Component* found = FindView(view, inactive);
    if (inactiveExists) *inactiveExists = inactive;
    return found;
}

bool ScreenActions::Press(const std::string& arg, std::string& error) {
    // The first dot splits the argument: "LobbyView.CLS_Top.LIST_Tabs[1]" becomes view "LobbyView"
    // and field "CLS_Top.LIST_Tabs[1]".
    const auto dot = arg.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == arg.size()) {
        error = "expected VIEW.FIELD";
        return false;
    }
    const std::string view = arg.substr(0, dot);
    const std::string field = arg.substr(dot + 1);
    // What the messages show of the names asked for.
    const std::string viewText = Echo(view), named = viewText + "." + Echo(field);
    std::vector<Segment> path;
    if (!ParseFieldPath(field, path)) {
        error = "'" + Echo(field) + "' is not a field path";
        return false;
    }
    bool inactive = false;
    Component* v = FindView(view, inactive);
    if (!v) {
        if (!FindComponentType(view))
            error = "no component type is registered as '" + viewText + "'";
        else
            error = inactive ? "the " + viewText + " is not active" : "no live " + viewText;
        return false;
    }
    FindResult res;
    FieldFinder finder(path, 0, res);
    v->Reflect(finder);
    if (!res.found) {
        error = viewText + " has no field '" + Echo(field) + "'";
        return false;
    }
    // This has to come before the reference test, because a short list leaves `reference` false
    // and would get the wrong message.
    if (res.outOfRange) {
        error = named + ": the list is shorter";
        return false;
    }
    if (!res.reference) {
        error = named + " is not a reference to something pressable";
        return false;
    }
    // A component reference is judged by the object it sits on, so the checks below work the same
    // for both kinds of reference.
    GameObject* target = res.component ? res.component->gameObject() : res.object;
    if (!target) {
        error = named + " is not set";
        return false;
    }
    IPressable* p = PressableAt(res.component, target);
    if (!p) {
        error = named + " ('" + target->name() + "') is not a button";
        return false;
    }
    if (!target->activeInHierarchy()) {
        error = named + " ('" + target->name() + "') is inactive";
        return false;
    }
    std::string why;
    if (!p->CanPress(why)) {
        error = named + " cannot be pressed" + (why.empty() ? std::string() : ": " + why);
        return false;
    }
    p->Press();
    return true;
}

std::vector<std::string> ScreenActions::PressableNow() {
    std::vector<std::string> out;
    World::ForEachRoot([&](GameObject* root) {
        std::vector<Transform*> stack{root->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            // Skipping an inactive object also skips its children, which cannot be active in the
            // hierarchy under an inactive parent.
            if (!t->gameObject()->activeInHierarchy()) continue;
            for (auto& c : t->gameObject()->components()) {
                // Buttons name their own parts; the views that hold them are what a script presses.
                if (!LiveAndActive(c.get()) || dynamic_cast<IPressable*>(c.get())) continue;
                const ComponentTypeInfo* info = FindComponentType(std::type_index(typeid(*c)));
                if (!info) continue;
                // The short name is preferred, with the full name used when it is empty; the
                // lister expects its prefix to end in a dot.
                PressableLister lister((info->shortName.empty() ? info->fullName : info->shortName) + ".", out);
                c->Reflect(lister);
            }
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
        }
    });
    return out;
}

std::string ScreenActions::Echo(std::string_view text) {
    constexpr size_t kShown = 80;
    if (text.size() <= kShown) return std::string(text);
    // The byte at `cut` is the first one dropped. If it continues a UTF-8 character, the cut moves
    // back to that character's lead byte: a three-byte character at 79 to 81 moves it from 80 to
    // 79, so the character is left out whole.
    size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

Vector2 ScreenActions::ToScreen(double x, double y) {
    // Multiplying by the double first keeps the division in floating point, so fractions of a
    // pixel survive.
    return {static_cast<float>(x * Screen::width() / Screen::kVirtualWidth),
            static_cast<float>(y * Screen::height() / Screen::kVirtualHeight)};
}

}  // namespace engine
