#pragma once
// Editor-set fields of components and plain records, visited by name.
//
// A component or record lists its fields once:
//     void Reflect(engine::FieldVisitor& v) override {
//         v.Field("speed", speed);
//         v.Field("target", target);      // Ref<Transform>: a path inside the template
//         v.Field("clip", clip);          // std::shared_ptr<AudioClip>: a resource path
//         v.Field("steps", steps);        // std::vector<...> of any supported kind
//         v.Field("mode", mode);          // an enum with a registered name table
//     }
// Template readers, plain-record JSON readers and writers all go through this one list.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Component;
class FieldVisitor;

// Enum name tables: RegisterEnumNames<EMode>({{"Unknown", EMode::Unknown}, ...}).
struct EnumNames {
    std::vector<std::pair<std::string, long long>> entries;
    const std::string* NameOf(long long v) const;
    bool ValueOf(const std::string& name, long long& out) const;
};
const EnumNames* FindEnumNames(std::type_index t);
void RegisterEnumNamesRaw(std::type_index t, EnumNames names);
template <class E>
bool RegisterEnumNames(std::initializer_list<std::pair<const char*, E>> list) {
    EnumNames n;
    for (auto& [name, v] : list) n.entries.emplace_back(name, static_cast<long long>(v));
    RegisterEnumNamesRaw(std::type_index(typeid(E)), std::move(n));
    return true;
}

// The registered name of an enum value, or its number when it has none.
template <class E>
    requires std::is_enum_v<E>
std::string EnumToString(E v) {
    const long long raw = static_cast<long long>(v);
    if (const EnumNames* names = FindEnumNames(std::type_index(typeid(E))))
        if (const std::string* n = names->NameOf(raw)) return *n;
    return std::to_string(raw);
}

// Anything with `void Reflect(FieldVisitor&)` is a record.
template <class T>
concept Reflectable = requires(T& t, FieldVisitor& v) { t.Reflect(v); };

// Loaded assets (sprites, clips, materials, text assets, settings) derive from Asset.
class Asset : public Object {
public:
    using Object::Object;
    const std::string& resourcePath() const { return path_; }
    void SetResourcePath(std::string p) { path_ = std::move(p); }

private:
    std::string path_;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // Primitive kinds.
    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, long long& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, double& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, Vector2& v) = 0;
    virtual void Field(const char* name, Vector3& v) = 0;
    virtual void Field(const char* name, Vector4& v) = 0;
    virtual void Field(const char* name, Quaternion& v) = 0;
    virtual void Field(const char* name, Color& v) = 0;
    virtual void Field(const char* name, Rect& v) = 0;
    // Free-form JSON for fields with a shape of their own.
    virtual void Field(const char* name, nlohmann::ordered_json& v) = 0;

    // Enums by registered name (numbers are accepted too).
    template <class E>
        requires std::is_enum_v<E>
    void Field(const char* name, E& e) {
        long long raw = static_cast<long long>(e);
        EnumField(name, raw, std::type_index(typeid(E)));
        e = static_cast<E>(raw);
    }

    // References to objects or components: a path inside the tree being built.
    void Field(const char* name, Ref<GameObject>& r) {
        ObjectRefField(name, [&r](GameObject* go) { r = Ref<GameObject>(go); },
                       [&r]() -> GameObject* { return r.get(); });
    }
    template <class T>
        requires(std::is_base_of_v<Component, T>)
    void Field(const char* name, Ref<T>& r) {
        ComponentRefField(
            name, std::type_index(typeid(T)),
            [&r](Component* c) {
                T* t = c ? dynamic_cast<T*>(c) : nullptr;
                r = Ref<T>(t);
                return c == nullptr || t != nullptr;
            },
            [&r]() -> Component* { return r.get(); });
    }

    // Assets by resource path.
    template <class T>
        requires(std::is_base_of_v<Asset, T>)
    void Field(const char* name, std::shared_ptr<T>& a) {
        AssetField(
            name, std::type_index(typeid(T)),
            [&a](std::shared_ptr<Asset> p) {
                auto t = std::dynamic_pointer_cast<T>(p);
                a = t;
                return p == nullptr || t != nullptr;
            },
            [&a]() -> std::shared_ptr<Asset> { return a; });
    }

    // Nested records.
    template <class R>
        requires Reflectable<R>
    void Field(const char* name, R& rec) {
        RecordField(name, [&rec](FieldVisitor& v) { rec.Reflect(v); });
    }

    // Lists of any supported kind.
    template <class T>
    void Field(const char* name, std::vector<T>& list) {
        ListField(
            name, [&list]() { return list.size(); }, [&list](size_t n) { list.resize(n); },
            [&list](FieldVisitor& v, size_t i) { v.Field("", list[i]); });
    }

    // True while reading (fields are being set), false while writing.
    virtual bool reading() const = 0;

protected:
    virtual void EnumField(const char* name, long long& raw, std::type_index type) = 0;
    virtual void ObjectRefField(const char* name, std::function<void(GameObject*)> set,
                                std::function<GameObject*()> get) = 0;
    // `set` returns false when the component is of the wrong type.
    virtual void ComponentRefField(const char* name, std::type_index type, std::function<bool(Component*)> set,
                                   std::function<Component*()> get) = 0;
    virtual void AssetField(const char* name, std::type_index type, std::function<bool(std::shared_ptr<Asset>)> set,
                            std::function<std::shared_ptr<Asset>()> get) = 0;
    virtual void RecordField(const char* name, std::function<void(FieldVisitor&)> visit) = 0;
    virtual void ListField(const char* name, std::function<size_t()> size, std::function<void(size_t)> resize,
                           std::function<void(FieldVisitor&, size_t)> element) = 0;

    template <class T>
    friend struct ListElement;
};

}  // namespace engine
