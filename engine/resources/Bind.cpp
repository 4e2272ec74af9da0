/*
 * Fills a component's object, component, record and list fields from the named descendants of its
 * object. BindByName passes a Binder to the component's Reflect, and each reflected field calls
 * back into the matching method. Records and list items are visited through further Binders that
 * share one Report, so a failure at any depth makes the result false while the remaining fields
 * are still tried.
 */
#include "engine/resources/Bind.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace engine {

namespace {

// Object and component fields accept any of these; RecordField and ListField test for CLS_ and
// LIST_ themselves.
constexpr std::string_view kPrefixes[] = {"BTN_", "GO_", "TMP_", "IMG_", "RTF_", "SR_", "AMT_", "CLS_", "LIST_"};

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string TypeLabel(std::type_index t) {
    if (const ComponentTypeInfo* info = FindComponentType(t)) return info->fullName;
    int status = 0;
    // The demangler returns memory from malloc, so the pointer must release it with free.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(t.name());
}

// The first descendant (breadth first, inactive ones included) with that name.
GameObject* FindPart(GameObject* root, const std::string& name) {
    // The search starts at the children, so the root never matches itself. Among duplicates the
    // shallowest wins, then the earliest in child order.
    std::deque<Transform*> queue(root->transform()->children().begin(), root->transform()->children().end());
    while (!queue.empty()) {
        Transform* t = queue.front();
        queue.pop_front();
        if (t->gameObject()->name() == name) return t->gameObject();
        for (Transform* c : t->children()) queue.push_back(c);
    }
    return nullptr;
}

struct Report {
    std::string context;
    bool log;
    bool ok = true;
    void Error(const std::string& field, const std::string& message) {
        // Recorded even when logging is off, since BindByName returns it.
        ok = false;
        if (log) Debug::LogError(context + ": field '" + field + "': " + message);
    }
};

// Works in two modes. Without an element it looks names up below root_; with one, it stands for a
// single list item, and the field visited takes that object whatever its name.
class Binder final : public FieldVisitor {
public:
    Binder(GameObject* root, std::string prefix, Report& rep, GameObject* element = nullptr)
        : root_(root), prefix_(std::move(prefix)), rep_(rep), element_(element) {}
    bool reading() const override { return true; }

    using FieldVisitor::Field;
    // Plain values have no object to bind to, so these overloads leave them as they are.
    void Field(const char*, bool&) override {}
    void Field(const char*, int&) override {}
    void Field(const char*, long long&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, double&) override {}
    void Field(const char*, std::string&) override {}
    void Field(const char*, Vector2&) override {}
    void Field(const char*, Vector3&) override {}
    void Field(const char*, Vector4&) override {}
    void Field(const char*, Quaternion&) override {}
    void Field(const char*, Color&) override {}
    void Field(const char*, Rect&) override {}
    void Field(const char*, nlohmann::ordered_json&) override {}

protected:
    void EnumField(const char*, long long&, std::type_index) override {}
    void AssetField(const char*, std::type_index, std::function<bool(std::shared_ptr<Asset>)>,
                    std::function<std::shared_ptr<Asset>()>) override {}

    void ObjectRefField(const char* name, std::function<void(GameObject*)> set,
                        std::function<GameObject*()> get) override {
        if (element_) {
            set(element_);
            return;
        }
        // A reference that is already set is kept, and an unprefixed field is passed over without
        // an error.
        if (!IsBindPrefixed(name) || get()) return;
        if (GameObject* part = Part(name)) set(part);
    }

    void ComponentRefField(const char* name, std::type_index type, std::function<bool(Component*)> set,
                           std::function<Component*()> get) override {
        GameObject* part = element_;
        if (!part) {
            if (!IsBindPrefixed(name) || get()) return;
            part = Part(name);
            if (!part) return;
        }
        // The setter says whether it accepts a component, so the first one accepted in component
        // order is bound.
        for (auto& c : part->components())
            if (set(c.get())) return;
        rep_.Error(PathOf(name), "'" + part->name() + "' has no " + TypeLabel(type));
    }

    void RecordField(const char* name, std::function<void(FieldVisitor&)> visit) override {
        GameObject* part = element_;
        if (!part) {
            if (!StartsWith(name, "CLS_")) return;
            part = Part(name);
            if (!part) return;
        }
        // The inner Binder has no element, so the record's fields go back to lookup by name, now
        // below this part. For a list of records each item becomes such a root, which lets the
        // same child names repeat in every item.
        Binder inner(part, PathOf(name), rep_);
        visit(inner);
    }

    void ListField(const char* name, std::function<size_t()> size, std::function<void(size_t)> resize,
                   std::function<void(FieldVisitor&, size_t)> element) override {
        // A list that is itself a list item is skipped, and one that already has entries is left
        // alone.
        if (element_ || !StartsWith(name, "LIST_") || size() > 0) return;
        std::vector<GameObject*> items;
        // Numbering must start at 0 without gaps: with _0, _1 and _3 present only two items are
        // found. They may sit at any depth below the root.
        for (size_t i = 0;; ++i) {
            GameObject* item = FindPart(root_, std::string(name) + "_" + std::to_string(i));
            if (!item) break;
            items.push_back(item);
        }
        if (items.empty()) {
            GameObject* holder = FindPart(root_, name);
            if (!holder) {
                rep_.Error(PathOf(name), "no child named '" + std::string(name) + "_0' or '" + name + "'");
                return;
            }
            // A holder without children gives an empty list and no error.
            for (Transform* c : holder->transform()->children()) items.push_back(c->gameObject());
        }
        // The list gets its full size first, because the loop below visits entries by index.
        resize(items.size());
        const std::string base = PathOf(name);
        for (size_t i = 0; i < items.size(); ++i) {
            // Example of a resulting path: a field BTN_Buy in the third record of LIST_Rows is
            // reported as "LIST_Rows[2].BTN_Buy".
            Binder el(root_, base + "[" + std::to_string(i) + "]", rep_, items[i]);
            element(el, i);
        }
    }

private:
    std::string PathOf(const char* name) const {
        // For a list item the prefix already holds the list name and index, so nothing is
        // appended.
        if (element_ || !*name) return prefix_;
        return prefix_.empty() ? std::string(name) : prefix_ + "." + name;
    }
    GameObject* Part(const char* name) {
        GameObject* part = FindPart(root_, name);
        if (!part) rep_.Error(PathOf(name), "no child named '" + std::string(name) + "'");
        return part;
    }

    GameObject* root_;
    std::string prefix_;
    // Shared by reference with the nested Binders; it must outlive them all.
    Report& rep_;
    GameObject* element_;
};

}  // namespace

bool IsBindPrefixed(std::string_view fieldName) {
    for (std::string_view p : kPrefixes)
        if (StartsWith(fieldName, p)) return true;
    return false;
}

bool BindByName(Component& screen, const std::string& context, bool log) {
    GameObject* go = screen.gameObject();
    // A component without an object fails here with no log entry, whatever `log` says.
    if (!go) return false;
    Report rep{context.empty() ? go->transform()->path() + ": " + TypeNameOf(&screen) : context, log};
    Binder b(go, {}, rep);
    screen.Reflect(b);
    return rep.ok;
}

}  // namespace engine
