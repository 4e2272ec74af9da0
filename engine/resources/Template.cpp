/*
 * Builds live GameObject trees from JSON nodes, and clones live trees by writing them back to the
 * same JSON and building that. A build runs in stages: nodes become suspended objects, references
 * met in their fields are queued, Finish sets them once the tree is complete, and then the caller
 * activates the root. One TemplateBuilder holds the queue for one build, including nodes that come
 * from nested templates. A clone also parks outside objects and assets in the builder and refers
 * to them by index, so writing and building must share that builder. Templates arrive through the
 * ".json" loader registered at the end.
 */
#include "engine/resources/Template.h"

#include <optional>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Files.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Bind.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Counts nesting of "instance" nodes, not of children. The outermost template builds at depth 0
// and an instance node met at depth 16 is refused, so a template that contains itself stops after
// 16 nested copies.
constexpr int kMaxInstanceDepth = 16;

// A Transform subclass chosen by the presence of its key in a node. The block under that key is
// read and written through `reflect`.
struct TransformKind {
    std::string key;
    TransformFactory create;
    TransformReflect reflect;
    std::optional<std::type_index> type;  // learnt on first use, not during static start-up
};
// A function-local static, so registrations that run during static start-up find the list already
// constructed. Adding a kind may move the elements, so a pointer from FindKind or KindOf must not
// be kept across a registration.
std::vector<TransformKind>& Kinds() {
    static std::vector<TransformKind> k;
    return k;
}
TransformKind* FindKind(const std::string& key) {
    for (auto& k : Kinds())
        if (k.key == key) return &k;
    return nullptr;
}
// Creates one throwaway transform to read its dynamic type, then remembers the answer in the
// entry.
std::type_index KindType(TransformKind& k) {
    if (!k.type) {
        std::unique_ptr<Transform> sample = k.create();
        k.type = std::type_index(typeid(*sample));
    }
    return *k.type;
}
// Matches the exact dynamic type, so a class derived from a registered kind is not found. Null
// means the transform has no kind block; a plain Transform gets that answer before any sample is
// created.
TransformKind* KindOf(Transform* t) {
    const std::type_index type(typeid(*t));
    if (type == std::type_index(typeid(Transform))) return nullptr;
    for (auto& k : Kinds())
        if (KindType(k) == type) return &k;
    return nullptr;
}

// What reference paths are relative to: a template's root, or a scene's list of roots.
struct RefBase {
    // Left null at the start of a template or clone build. The first object built fills it in.
    GameObject* root = nullptr;
    // Points at the caller's list, which is still growing while nodes are built, so look names up
    // in it only after the last root was added.
    const std::vector<GameObject*>* sceneRoots = nullptr;
};

// A reference waiting for its target to exist. It copies the base in force where the field was
// read, so a path inside a nested template stays relative to that template even when it is
// resolved at the end of the outer build.
struct Fixup {
    RefBase base;
    std::string where;
    RefRequest req;
};

}  // namespace

// ---------------------------------------------------------------- building

struct TemplateBuilder {
    // When false, schema errors found by this builder are dropped. The build itself runs the same
    // way.
    bool report = true;
    std::vector<Fixup> fixups;
    std::vector<std::pair<Ref<Component>, std::string>> created;  // bound by name once the tree is built
    // Clones: what lies outside the original's tree, referred to by index.
    std::vector<Ref<Object>> external;
    // Assets used by the original of a clone, referred to by index as "$asset". The clone thus
    // shares the same asset objects and needs no path to load them again.
    std::vector<std::shared_ptr<Asset>> assets;
    bool bind = true;

    // Schema errors of a template are logged on its first use only.
    static bool FirstUse(const Template& t) {
        // Asking also sets the flag, so this is called once per build. Nested templates are built
        // by the same builder and follow the outermost template's answer.
        const bool first = !t.reported_;
        t.reported_ = true;
        return first;
    }

    void Error(const std::string& msg) const {
        if (report) Debug::LogError(msg);
    }

    struct FieldCtx final : ReadContext {
        TemplateBuilder& b;
        std::string where;
        RefBase base;
        FieldCtx(TemplateBuilder& builder, std::string w, RefBase rb) : b(builder), where(std::move(w)), base(rb) {}
        void Error(const std::string& field, const std::string& message) override {
            b.Error(where + ": field '" + field + "': " + message);
        }
        // Queued because the target may be a later sibling or a child that has not been built yet.
        // Finish resolves it.
        void Reference(RefRequest req) override { b.fixups.push_back({base, where, std::move(req)}); }
        std::shared_ptr<Asset> LoadAsset(std::type_index type, const Json& value, std::string& error) override {
            if (value.is_object() && value.contains("$asset")) {
                size_t i = value["$asset"].get<size_t>();
                // An index outside the list gives null instead of reading past the end.
                return i < b.assets.size() ? b.assets[i] : nullptr;
            }
            return LoadAssetForField(type, value, error);
        }
    };

    void ReadFields(const Json& fields, const std::string& where, RefBase base,
                    const std::function<void(FieldVisitor&)>& reflect) {
        FieldCtx ctx(*this, where, base);
        if (!fields.is_object()) {
            Error(where + ": \"fields\" must be an object");
            return;
        }
        JsonFieldReader r(fields, ctx);
        reflect(r);
        // Comes after `reflect`, when the visitor has named its fields and the keys left over can
        // be told apart.
        r.ReportUnknown();
    }

    // name, active, layer, tag, transform and the transform kind's block.
    void ApplyCommon(GameObject* go, const Json& node, const std::string& where, RefBase base) {
        if (auto it = node.find("active"); it != node.end()) {
            if (it->is_boolean())
                go->SetActive(it->get<bool>());
            else
                Error(where + ": \"active\" must be true or false");
        }
        if (auto it = node.find("layer"); it != node.end()) {
            // -1 means "leave the layer alone": an unknown name or a bad value is reported and the
            // object keeps the layer it has.
            int layer = -1;
            if (it->is_string()) {
                layer = LayerMask::NameToLayer(it->get<std::string>());
                if (layer < 0) Error(where + ": no layer named '" + it->get<std::string>() + "'");
            } else if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() < 32) {
                // The range was tested as a long long before this narrowing. Read as an int first,
                // a value such as 4294967297 could wrap to 1 and pass as a layer.
                layer = it->get<int>();
            } else {
                Error(where + ": \"layer\" must be a layer name or a number from 0 to 31");
            }
            if (layer >= 0) go->SetLayer(layer);
        }
        if (auto it = node.find("tag"); it != node.end()) {
            if (it->is_string())
                go->SetTag(it->get<std::string>());
            else
                Error(where + ": \"tag\" must be a string");
        }
        if (auto it = node.find("transform"); it != node.end()) ApplyTransform(go->transform(), *it, where);
        for (auto& k : Kinds()) {
            auto it = node.find(k.key);
            if (it == node.end()) continue;
            // The transform was made when the object was created and cannot change kind here. This
            // matters for instances, where the nested template picked the kind and the outer node
            // can only adjust its fields.
            if (KindOf(go->transform()) != &k) {
                Error(where + ": \"" + k.key + "\" on an object whose transform is not of that kind");
                continue;
            }
            Transform* t = go->transform();
            ReadFields(*it, where + ": " + k.key, base,
                       [&](FieldVisitor& v) { k.reflect(*t, v); });
        }
    }

    void ApplyTransform(Transform* t, const Json& block, const std::string& where) {
        // Starts from the transform's current values, so a block on an instance can change the
        // position and keep the template's rotation and scale. The initialiser follows the
        // declaration order (position, scale, rotation), which differs from the order in Reflect;
        // keep the two lists of members in step when adding one.
        struct Block {
            Vector3 position, scale;
            Quaternion rotation;
            void Reflect(FieldVisitor& v) {
                v.Field("position", position);
                v.Field("rotation", rotation);
                v.Field("scale", scale);
            }
        } b{t->localPosition(), t->localScale(), t->localRotation()};
        if (!block.is_object()) {
            Error(where + ": \"transform\" must be an object");
            return;
        }
        // A copy, because the shorthand below rewrites the block and the template's own JSON is
        // shared by later builds.
        Json j = block;
        // A single number means a uniform scale: 2 becomes [2, 2, 2], which then reads like a
        // written-out vector.
        if (auto s = j.find("scale"); s != j.end() && s->is_number()) *s = Json::array({*s, *s, *s});
        struct Ctx final : ReadContext {
            const TemplateBuilder& b;
            std::string where;
            Ctx(const TemplateBuilder& builder, std::string w) : b(builder), where(std::move(w)) {}
            void Error(const std::string& field, const std::string& message) override {
                b.Error(where + ": transform: field '" + field + "': " + message);
            }
        } ctx(*this, where);
        JsonFieldReader r(j, ctx);
        b.Reflect(r);
        r.ReportUnknown();
        t->SetLocalPosition(b.position);
        t->SetLocalRotation(b.rotation);
        t->SetLocalScale(b.scale);
    }

    // Creates the listed components in order. A bad entry is reported and skipped, and the rest of
    // the list still loads. The order matters to clones, whose component references are indexes
    // into this sequence.
    void AddComponents(GameObject* go, const Json& list, const std::string& where, RefBase base) {
        if (!list.is_array()) {
            Error(where + ": \"components\" must be a list");
            return;
        }
        for (const Json& entry : list) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                Error(where + ": a component needs \"type\"");
                continue;
            }
            const std::string typeName = entry["type"].get<std::string>();
            const ComponentTypeInfo* info = FindComponentType(typeName);
            if (!info) {
                Error(where + ": component " + typeName + ": unknown component type");
                continue;
            }
            std::unique_ptr<Component> c = info->create();
            const std::string cwhere = where + ": component " + info->fullName;
            // An object gets its one transform at creation, so a registered transform type is
            // refused as a listed component.
            if (dynamic_cast<Transform*>(c.get())) {
                Error(cwhere + ": transforms come from the \"transform\" block");
                continue;
            }
            for (auto it = entry.begin(); it != entry.end(); ++it)
                if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled")
                    Error(cwhere + ": unknown key '" + it.key() + "'");
            if (auto f = entry.find("fields"); f != entry.end()) {
                // The fields are read while the component is still detached and owned by `c`. The
                // raw pointer is used only during this call, before ownership moves to the object.
                Component* raw = c.get();
                ReadFields(*f, cwhere, base,
                           [raw](FieldVisitor& v) { raw->Reflect(v); });
            }
            if (auto e = entry.find("enabled"); e != entry.end()) {
                if (!e->is_boolean())
                    Error(cwhere + ": \"enabled\" must be true or false");
                else if (c->IsBehaviour())
                    static_cast<Behaviour*>(c.get())->SetEnabled(e->get<bool>());
            }
            // Added after its fields and enabled state were set, so the object receives a
            // component that is already filled in.
            Component* added = go->AddComponentInstance(std::move(c));
            // Remembered for name binding in Finish. Clones skip this.
            if (bind) created.emplace_back(added, cwhere);
        }
    }

    // Builds one node and, by recursion, its children. It returns null when the node is not an
    // object or its instance cannot be built; the caller then goes on without it. `base` is passed
    // by reference so that the first object built becomes the root for all that follow. `depth`
    // passes to children unchanged, and `parentPath` serves error messages only.
    GameObject* BuildNode(const Json& node, Transform* parent, const std::string& file, const std::string& parentPath,
                          RefBase& base, int depth) {
        const std::string here = file + ": " + (parentPath.empty() ? std::string("(root)") : parentPath);
        if (!node.is_object()) {
            Error(here + ": an object must be a JSON object");
            return nullptr;
        }
        if (node.contains("instance")) return BuildInstance(node, parent, file, parentPath, base, depth);

        std::string name = "GameObject";
        if (auto it = node.find("name"); it != node.end()) {
            if (it->is_string())
                name = it->get<std::string>();
            else
                Error(here + ": \"name\" must be a string");
        }
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        const std::string where = file + ": " + path;

        // The keys are scanned before the object exists because its transform has to be handed
        // over at creation. If a node names two kinds, the last one met is created and ApplyCommon
        // reports the block that does not match.
        TransformKind* kind = nullptr;
        for (auto it = node.begin(); it != node.end(); ++it) {
            static const char* const known[] = {"name",       "active",   "layer",   "tag",
                                                "transform",  "components", "children", "comment"};
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (ok) continue;
            if (TransformKind* k = FindKind(it.key())) {
                kind = k;
                continue;
            }
            if (it.key() == "rect")
                Error(where + ": no transform kind \"rect\" is registered (the UI module registers it)");
            else if (it.key() == "overrides")
                Error(where + ": \"overrides\" belongs to an instance");
            else
                Error(where + ": unknown key '" + it.key() + "'");
        }

        // Suspended, so nothing wakes while fields, children and references are still being filled
        // in. Whoever started the build activates the root.
        GameObject* go = GameObject::CreateSuspended(name, kind ? kind->create() : std::make_unique<Transform>());
        // Must come before any fields are read: each queued reference copies `base`, and a copy
        // taken earlier would hold no root. Scene builds leave the root null and look paths up in
        // the list of roots.
        if (!base.root && !base.sceneRoots) base.root = go;
        if (parent) go->transform()->SetParent(parent, false);
        ApplyCommon(go, node, where, base);
        if (auto it = node.find("components"); it != node.end()) AddComponents(go, *it, where, base);
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array())
                Error(where + ": \"children\" must be a list");
            else
                for (const Json& child : *it) BuildNode(child, go->transform(), file, path, base, depth);
        }
        return go;
    }

    // Builds the named template as a subtree, then lays this node's own keys over it: name, common
    // settings, overrides, extra children. A null return means nothing was built for this node.
    GameObject* BuildInstance(const Json& node, Transform* parent, const std::string& file,
                              const std::string& parentPath, RefBase& base, int depth) {
        const std::string here = file + ": " + (parentPath.empty() ? std::string("(root)") : parentPath);
        const Json& inst = node["instance"];
        if (!inst.is_string()) {
            Error(here + ": \"instance\" must be a resource path");
            return nullptr;
        }
        const std::string ipath = inst.get<std::string>();
        if (depth >= kMaxInstanceDepth) {
            Error(here + ": instance '" + ipath + "': templates nest too deep (a template that contains itself?)");
            return nullptr;
        }
        std::shared_ptr<Template> t = Resources::Load<Template>(ipath);
        if (!t) {
            Error(here + ": instance '" + ipath + "': no such template");
            return nullptr;
        }
        // A scene may hold several roots, whereas an instance stands for exactly one object. Past
        // this check roots() has one element, because Parse wraps a non-scene document in a
        // one-element list.
        if (t->isScene()) {
            Error(here + ": instance '" + ipath + "' is a scene file");
            return nullptr;
        }
        // A fresh base, so references written inside the nested template resolve from its own root
        // and not from the outer one.
        RefBase inner;
        GameObject* go = BuildNode(t->roots()[0], parent, t->file(), "", inner, depth + 1);
        if (!go) return nullptr;
        // Applies when the outer template's root is itself an instance. Paths written in the outer
        // file then start from the same object as those of the nested template.
        if (!base.root && !base.sceneRoots) base.root = go;
        // ApplyCommon does not read the name, so it is set here. Renaming comes before `path` is
        // formed, and before Finish, so messages and reference lookups use the new name.
        if (auto it = node.find("name"); it != node.end()) {
            if (it->is_string())
                go->SetName(it->get<std::string>());
            else
                Error(here + ": \"name\" must be a string");
        }
        const std::string path = parentPath.empty() ? go->name() : parentPath + "/" + go->name();
        const std::string where = file + ": " + path;
        for (auto it = node.begin(); it != node.end(); ++it) {
            static const char* const known[] = {"instance",  "name",      "active",   "layer",  "tag",
                                                "transform", "overrides", "children", "comment"};
            bool ok = FindKind(it.key()) != nullptr;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) Error(where + ": unknown key '" + it.key() + "' on an instance");
        }
        ApplyCommon(go, node, where, base);
        // Runs before the extra children are added, so an override path reaches the nested
        // template's objects and not the children listed on this node. References in overrides
        // take the outer `base`, since they are written in the outer file.
        if (auto it = node.find("overrides"); it != node.end()) ApplyOverrides(go, *it, where, ipath, base);
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array())
                Error(where + ": \"children\" must be a list");
            else
                for (const Json& child : *it) BuildNode(child, go->transform(), file, path, base, depth);
        }
        return go;
    }

    // {"Child/Path": {"ComponentType": {fields}, "GameObject": {"active": false, ...}}, ".": {...}}
    void ApplyOverrides(GameObject* instanceRoot, const Json& overrides, const std::string& where,
                        const std::string& templatePath, RefBase base) {
        if (!overrides.is_object()) {
            Error(where + ": \"overrides\" must be an object");
            return;
        }
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            const std::string& target = it.key();
            const std::string owhere = where + ": override '" + target + "'";
            GameObject* go = instanceRoot;
            // "." and the empty key mean the instance root. Other paths start below it and leave
            // its name out: "Panel/Title", not "Menu/Panel/Title".
            if (target != "." && !target.empty()) {
                Transform* t = instanceRoot->transform()->Find(target);
                if (!t) {
                    Error(owhere + ": no such object in " + templatePath);
                    continue;
                }
                go = t->gameObject();
            }
            if (!it.value().is_object()) {
                Error(owhere + ": expected {\"ComponentType\": {fields}}");
                continue;
            }
            for (auto c = it.value().begin(); c != it.value().end(); ++c) {
                if (c.key() == "GameObject") {
                    // ApplyCommon does not handle the name. Later override paths are looked up by
                    // name, so entries after this one have to use the new name.
                    if (c.value().contains("name") && c.value()["name"].is_string())
                        go->SetName(c.value()["name"].get<std::string>());
                    ApplyCommon(go, c.value(), owhere, base);
                    continue;
                }
                Component* comp = FindComponentByName(go, c.key());
                if (!comp) {
                    Error(owhere + ": no component " + c.key() + " on that object");
                    continue;
                }
                ReadFields(c.value(), owhere + ": component " + TypeNameOf(comp),
                           base, [comp](FieldVisitor& v) { comp->Reflect(v); });
            }
        }
    }

    // "Transform" gives the object's transform whatever its kind. Another name must be a
    // registered type and match the component's exact type, so naming a base class does not find a
    // derived component. With duplicates the first one is returned.
    static Component* FindComponentByName(GameObject* go, const std::string& name) {
        if (name == "Transform") return go->transform();
        const ComponentTypeInfo* info = FindComponentType(name);
        if (!info) return nullptr;
        for (auto& c : go->components())
            if (std::type_index(typeid(*c)) == info->type) return c.get();
        return nullptr;
    }

    // Finds the object a "ref" path names, or null. In a scene the first part names a root:
    // "Hud/Panel/Title" picks the root "Hud" and finds "Panel/Title" below it. In a template the
    // root is implied, so the same object is "Panel/Title", and "." or an empty path is the root
    // itself. A leading "./" is dropped in both.
    static GameObject* ResolvePath(const RefBase& base, std::string path) {
        if (path.rfind("./", 0) == 0) path = path.substr(2);
        if (base.sceneRoots) {
            const auto slash = path.find('/');
            const std::string first = path.substr(0, slash);
            for (GameObject* r : *base.sceneRoots) {
                // The first root with the name decides. If the rest of the path is not below it, a
                // second root of the same name is not tried.
                if (r->name() != first) continue;
                if (slash == std::string::npos) return r;
                Transform* t = r->transform()->Find(path.substr(slash + 1));
                return t ? t->gameObject() : nullptr;
            }
            return nullptr;
        }
        if (!base.root) return nullptr;
        if (path.empty() || path == ".") return base.root;
        Transform* t = base.root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    // Handles three forms of reference: "$external" and "$clone", written by CloneWriter, and
    // "ref", written by hand in data files. The first half finds an object (`target`) or one exact
    // component (`direct`); the second half hands over what the field asks for.
    void Resolve(Fixup& f) {
        RefRequest& r = f.req;
        const Json& v = r.value;
        auto fail = [&](const std::string& msg) { Error(f.where + ": field '" + r.field + "': " + msg); };
        GameObject* target = nullptr;
        Component* direct = nullptr;
        if (v.contains("$external")) {
            const size_t i = v["$external"].get<size_t>();
            Object* o = i < external.size() ? external[i].get() : nullptr;
            if (auto* go = dynamic_cast<GameObject*>(o))
                target = go;
            else
                direct = dynamic_cast<Component*>(o);
            if (!target && !direct) {  // the original's target has gone since
                if (r.component)
                    r.setComponent(nullptr);
                else
                    r.setObject(nullptr);
                return;
            }
        } else if (v.contains("$clone")) {
            // Walks child indexes down from the clone's root. [] is the root itself and [2, 0] is
            // the first child of its third child. Indexes are used because sibling names may
            // repeat.
            target = f.base.root;
            for (const Json& idx : v["$clone"]) {
                const int i = idx.get<int>();
                if (!target || i < 0 || i >= target->transform()->childCount()) {
                    target = nullptr;
                    break;
                }
                target = target->transform()->GetChild(i)->gameObject();
            }
            if (target && v.contains("$component")) {
                const size_t k = v["$component"].get<size_t>();
                direct = k < target->components().size() ? target->components()[k].get() : nullptr;
            }
            if (!target) {
                fail("the cloned reference lost its target");
                return;
            }
        } else if (auto p = v.find("ref"); p != v.end() && p->is_string()) {
            // A stray key is reported, but the reference is still resolved.
            for (auto it = v.begin(); it != v.end(); ++it)
                if (it.key() != "ref" && it.key() != "component") fail("unknown key '" + it.key() + "' in a reference");
            target = ResolvePath(f.base, p->get<std::string>());
            if (!target) {
                fail("no object at '" + p->get<std::string>() + "'");
                return;
            }
        } else {
            fail("expected {\"ref\": \"Path\"} or null");
            return;
        }

        if (!r.component) {
            // Without a `target`, the reference named a component outside the tree, and an object
            // field takes the object that owns it.
            r.setObject(target ? target : direct->gameObject());
            return;
        }
        if (direct) {
            // setComponent doubles as the type check: false means the component does not fit the
            // field.
            if (!r.setComponent(direct)) fail("the referenced component is not of the field's type");
            return;
        }
        const std::string shown = v.contains("ref") ? "'" + v["ref"].get<std::string>() + "'" : "the target";
        if (auto cn = v.find("component"); cn != v.end()) {
            if (!cn->is_string()) {
                fail("\"component\" must be a type name");
                return;
            }
            Component* c = FindComponentByName(target, cn->get<std::string>());
            if (!c) {
                fail("no component " + cn->get<std::string>() + " on " + shown);
                return;
            }
            if (!r.setComponent(c)) fail("component " + cn->get<std::string>() + " is not of the field's type");
            return;
        }
        // With no component named, each one is offered in turn and the first that the field
        // accepts is kept. When several would fit, their order on the object decides, and data
        // that needs another one must name it in "component".
        for (auto& c : target->components())
            if (r.setComponent(c.get())) return;
        const ComponentTypeInfo* info = FindComponentType(r.type);
        fail("no " + (info ? info->fullName : std::string("component of the field's type")) + " on " + shown);
    }

    // References, then name binding; the tree is complete but nothing woke yet.
    void Finish() {
        // Goes in the order queued. An override is queued after the nested template's own
        // reference for the same field, so the override is set last and wins.
        for (size_t i = 0; i < fixups.size(); ++i) Resolve(fixups[i]);
        fixups.clear();
        // The handle is checked because a component may be gone by now. Binding comes after the
        // explicit references have been set.
        for (auto& [c, where] : created)
            if (Component* comp = c.get()) BindByName(*comp, where, report);
        created.clear();
    }
};

// ---------------------------------------------------------------- templates

std::shared_ptr<Template> Template::Parse(std::string_view text, std::string file, std::string& error) {
    // A resource folder can be the player's own (ASHGROVE_RESOURCES): read it as outside input.
    // Ours nest under 20 deep; the bound leaves room for deep object trees.
    constexpr int kMaxTemplateDepth = 256;
    Json doc;
    std::string why;
    if (!TryParseJson(text, doc, &why, kMaxTemplateDepth)) {
        error = "not valid JSON: " + why;
        return nullptr;
    }
    if (!doc.is_object()) {
        error = "a template is a JSON object";
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->file_ = std::move(file);
    // The "roots" key alone makes a document a scene. Requiring a non-empty list here is what lets
    // users of a parsed template take roots()[0] without checking.
    if (auto r = doc.find("roots"); r != doc.end()) {
        if (!r->is_array() || r->empty()) {
            error = "\"roots\" must be a non-empty list of objects";
            return nullptr;
        }
        t->scene_ = true;
        t->roots_ = std::move(*r);
    } else {
        // The whole document is the single root, wrapped in a list so that both kinds of file are
        // read through roots().
        t->roots_ = Json::array({std::move(doc)});
    }
    return t;
}

// Registering a key again replaces the entry in place, so pointers to it stay valid, and clears
// the learnt type so that KindType reads it from the new factory.
bool RegisterTransformKind(const std::string& key, TransformFactory create, TransformReflect reflect) {
    if (TransformKind* k = FindKind(key)) {
        *k = {key, std::move(create), std::move(reflect), std::nullopt};
        return true;
    }
    Kinds().push_back({key, std::move(create), std::move(reflect), std::nullopt});
    return true;
}

// Instantiates with a veto. `accept` sees the finished tree, with references set and names bound,
// before anything wakes. If it returns false the tree is destroyed and the result is null. An
// empty `accept` takes everything.
GameObject* InstantiateChecked(const Template& t, Transform* parent, const std::function<bool(GameObject*)>& accept) {
    TemplateBuilder b;
    b.report = TemplateBuilder::FirstUse(t);
    if (t.isScene()) b.Error(t.file() + ": a scene file cannot be instantiated as a template");
    RefBase base;
    GameObject* root = b.BuildNode(t.roots()[0], parent, t.file(), "", base, 0);
    if (!root) return nullptr;
    b.Finish();
    if (accept && !accept(root)) {
        Object::DestroyImmediate(root);  // suspended: nothing woke, so nothing is told
        return nullptr;
    }
    root->Activate();
    return root;
}

GameObject* Instantiate(const Template& t, Transform* parent) { return InstantiateChecked(t, parent, nullptr); }

// Builds all roots before resolving any reference, so objects under one root can refer to those
// under another, in either direction. Queued references point at the local `roots` list, so Finish
// has to run before this function returns. A root that fails to build is left out and the others
// still load.
void BuildSceneFromTemplate(const Template& sceneFile) {
    TemplateBuilder b;
    b.report = TemplateBuilder::FirstUse(sceneFile);
    std::vector<GameObject*> roots;
    RefBase base;
    base.sceneRoots = &roots;
    for (const Json& node : sceneFile.roots())
        if (GameObject* go = b.BuildNode(node, nullptr, sceneFile.file(), "", base, 0)) roots.push_back(go);
    b.Finish();
    // Waking one root can run code that destroys another, so each is checked just before its turn.
    for (GameObject* go : roots)
        if (go->IsAlive()) go->Activate();
}

// Only the path is stored here. The file is loaded when the returned function runs, so registering
// a scene costs no file access and a missing file is reported at that time.
SceneEntry RegisterSceneFile(std::string sceneName, std::string resourcePath) {
    return {std::move(sceneName), [path = std::move(resourcePath)](Scene&) {
                std::shared_ptr<Template> t = Resources::Load<Template>(path);
                if (!t) {
                    Debug::LogError("Scene file '" + path + "' not found");
                    return;
                }
                BuildSceneFromTemplate(*t);
            }};
}

// ---------------------------------------------------------------- clones of live objects

namespace {

// Writes a live tree as a node that BuildNode can read. References inside the tree become child
// indexes, while outside objects and assets become slots in the builder's lists, so the node has
// meaning only to that same builder. Call Index on the root before Write.
struct CloneWriter final : WriteContext {
    GameObject* root;
    TemplateBuilder& b;
    // Per original component: its index among the clone's components, or -1 when it is not cloned.
    std::unordered_map<const Component*, int> cloneIndex;

    CloneWriter(GameObject* r, TemplateBuilder& builder) : root(r), b(builder) { plain = false; }

    // Climbs from `go` to the root collecting sibling indexes, then reverses them. For the first
    // child of the root's third child it collects 0, 2 and writes [2, 0]. Climbing past the top
    // without meeting the root returns false, which means the object lies outside the cloned tree.
    bool PathTo(GameObject* go, Json& out) const {
        std::vector<int> idx;
        for (GameObject* g = go; g != root; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
            if (!g) return false;
            idx.push_back(g->transform()->GetSiblingIndex());
        }
        out = Json::array();
        for (auto it = idx.rbegin(); it != idx.rend(); ++it) out.push_back(*it);
        return true;
    }
    Json External(Object* o) {
        b.external.emplace_back(o);
        return Json{{"$external", b.external.size() - 1}};
    }
    Json ObjectRef(GameObject* go) override {
        Json p;
        if (PathTo(go, p)) return Json{{"$clone", p}};
        return External(go);
    }
    Json ComponentRef(Component* c) override {
        Json p;
        if (!PathTo(c->gameObject(), p)) return External(c);
        auto it = cloneIndex.find(c);
        // The component is inside the tree but is not cloned, so the reference becomes null
        // instead of pointing back at the original.
        if (it == cloneIndex.end() || it->second < 0) return nullptr;
        return Json{{"$clone", p}, {"$component", it->second}};
    }
    Json AssetRef(const std::shared_ptr<Asset>& a) override {
        if (!a) return nullptr;
        b.assets.push_back(a);
        return Json{{"$asset", b.assets.size() - 1}};
    }

    // Numbers components by the place they will have in the clone. For a transform, A, an
    // unregistered component and B the indexes are 0, 1, -1 and 2. The whole tree is numbered
    // before writing starts, because a field may refer to a component further on.
    void Index(GameObject* go) {
        int next = 1;  // the transform is always first
        cloneIndex[go->transform()] = 0;
        for (auto& c : go->components()) {
            if (c.get() == go->transform()) continue;
            const bool ok = FindComponentType(std::type_index(typeid(*c))) != nullptr;
            cloneIndex[c.get()] = ok ? next++ : -1;
        }
        for (Transform* t : go->transform()->children()) Index(t->gameObject());
    }

    // Leaves out values that match what a new object gets anyway (active, layer 0, tag "Untagged",
    // enabled) and writes the rest. Children keep their order, since "$clone" paths are sibling
    // indexes.
    Json Write(GameObject* go) {
        Json node = Json::object();
        node["name"] = go->name();
        if (!go->activeSelf()) node["active"] = false;
        if (go->layer() != 0) node["layer"] = go->layer();
        if (go->tag() != "Untagged") node["tag"] = go->tag();
        Transform* t = go->transform();
        const Vector3 p = t->localPosition(), s = t->localScale();
        const Quaternion q = t->localRotation();
        node["transform"] = {{"position", {p.x, p.y, p.z}}, {"rotation", {q.x, q.y, q.z, q.w}}, {"scale", {s.x, s.y, s.z}}};
        if (TransformKind* k = KindOf(t)) {
            Json block = Json::object();
            JsonFieldWriter w(block, *this);
            k->reflect(*t, w);
            node[k->key] = std::move(block);
        }
        Json comps = Json::array();
        for (auto& c : go->components()) {
            if (c.get() == t) continue;
            // Must skip the same components as Index does. If the two rules differed, the
            // "$component" indexes would point at the wrong neighbours.
            const ComponentTypeInfo* info = FindComponentType(std::type_index(typeid(*c)));
            if (!info) {
                Debug::LogError("Instantiate: " + go->transform()->path() + ": component " + TypeNameOf(c.get()) +
                                " is not registered and cannot be cloned");
                continue;
            }
            Json fields = Json::object();
            JsonFieldWriter w(fields, *this);
            c->Reflect(w);
            Json entry{{"type", info->fullName}, {"fields", std::move(fields)}};
            if (c->IsBehaviour() && !static_cast<Behaviour*>(c.get())->enabled()) entry["enabled"] = false;
            comps.push_back(std::move(entry));
        }
        if (!comps.empty()) node["components"] = std::move(comps);
        Json kids = Json::array();
        for (Transform* ct : t->children()) kids.push_back(Write(ct->gameObject()));
        if (!kids.empty()) node["children"] = std::move(kids);
        return node;
    }
};

// Writing fills the builder's lists of outside objects and assets, building reads them back, and
// Finish turns the indexes into pointers. Null or dead originals give null.
GameObject* Clone(GameObject* original, Transform* parent) {
    if (!original || !original->IsAlive()) return nullptr;
    TemplateBuilder b;
    b.bind = false;  // a clone keeps exactly the original's field values
    CloneWriter w(original, b);
    w.Index(original);
    const Json node = w.Write(original);
    RefBase base;
    GameObject* go = b.BuildNode(node, parent, "clone of " + original->name(), "", base, 0);
    if (!go) return nullptr;
    go->SetName(original->name() + "(Clone)");
    // The node holds local values, which would misplace a root-level copy of a child object, so
    // position and rotation are taken from the original in world space. Under a given parent the
    // local values stand. Scale stays the local one in both cases.
    if (!parent) go->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
    b.Finish();
    go->Activate();
    return go;
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) { return Clone(original, parent); }

// Clones the whole object that owns the component and returns the matching component of the copy.
Component* InstantiateComponent(Component* original, Transform* parent) {
    if (!original || !original->gameObject()) return nullptr;
    GameObject* src = original->gameObject();
    // The clone holds the transform and then the registered components, in order.
    int index = 0;
    // Counts the components ahead of the original that the clone will also have. With a transform,
    // A, an unregistered component and B, asking for B counts the transform and A, giving 2, and B
    // is at index 2 in the clone.
    for (auto& c : src->components()) {
        if (c.get() == original) break;
        if (c.get() == src->transform() || FindComponentType(std::type_index(typeid(*c)))) ++index;
    }
    // An unregistered component has no counterpart in a clone. Testing this first avoids leaving
    // behind a copy that nobody asked for.
    if (original != src->transform() && !FindComponentType(std::type_index(typeid(*original)))) return nullptr;
    GameObject* go = Clone(src, parent);
    if (!go || static_cast<size_t>(index) >= go->components().size()) return nullptr;
    return go->components()[static_cast<size_t>(index)].get();
}

// ---------------------------------------------------------------- loader

namespace {
// Registers the loader during static start-up, which is what lets Resources::Load<Template> find
// ".json" files.
const bool g_templateLoader = RegisterAssetLoader<Template>(
    {".json"}, [](const std::string& fullPath, const std::string& resourcePath) -> std::shared_ptr<Template> {
        // Used in messages and kept by the template as its file name. The actual read uses
        // `fullPath`.
        const std::string file = resourcePath + ".json";
        std::string text;
        if (!ReadFile(fullPath, text)) {
            Debug::LogError(file + ": cannot be read");
            return nullptr;
        }
        std::string error;
        auto t = Template::Parse(text, file, error);
        // Parse only fills in `error`, so the reason is logged here, with the file name, before
        // null is returned.
        if (!t) Debug::LogError(file + ": " + error);
        return t;
    });
}  // namespace

}  // namespace engine
