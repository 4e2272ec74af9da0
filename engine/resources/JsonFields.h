#pragma once
// Reading and writing Reflect field lists as JSON. Templates, scene files, settings assets and
// plain-record JSON all go through these two visitors; what differs is the context they report to.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/resources/Reflect.h"

namespace engine {

using Json = nlohmann::ordered_json;

// A reference field met while reading; the context decides when and how to resolve it.
struct RefRequest {
    Json value;           // the JSON value as written ({"ref": ...} and the like)
    std::string field;    // "target", "steps[2].target"
    bool component = false;
    std::type_index type = std::type_index(typeid(void));  // the field's component type
    std::function<void(GameObject*)> setObject;
    std::function<bool(Component*)> setComponent;
};

class ReadContext {
public:
    virtual ~ReadContext() = default;
    // A value of the wrong shape. `field` is the dotted field path.
    virtual void Error(const std::string& field, const std::string& message) = 0;
    // A non-null reference value. The default refuses references.
    virtual void Reference(RefRequest req);
    // A non-null asset value; returns the asset or null with `error` set.
    virtual std::shared_ptr<Asset> LoadAsset(std::type_index type, const Json& value, std::string& error);
    // Members the field list does not name are reported (templates) or ignored (plain records).
    bool reportUnknownMembers = true;
};

// Sets the fields of a record from a JSON object (or, in element mode, one value of a list).
class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const Json& node, ReadContext& ctx, std::string prefix = {}, bool element = false);
    bool reading() const override { return true; }

    using FieldVisitor::Field;
    void Field(const char* name, bool& v) override;
    void Field(const char* name, int& v) override;
    void Field(const char* name, long long& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, double& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, Vector2& v) override;
    void Field(const char* name, Vector3& v) override;
    void Field(const char* name, Vector4& v) override;
    void Field(const char* name, Quaternion& v) override;
    void Field(const char* name, Color& v) override;
    void Field(const char* name, Rect& v) override;
    void Field(const char* name, Json& v) override;

    // Reports the members of the object that no field took (when the context asks for it).
    void ReportUnknown();

protected:
    void EnumField(const char* name, long long& raw, std::type_index type) override;
    void ObjectRefField(const char* name, std::function<void(GameObject*)> set,
                        std::function<GameObject*()> get) override;
    void ComponentRefField(const char* name, std::type_index type, std::function<bool(Component*)> set,
                           std::function<Component*()> get) override;
    void AssetField(const char* name, std::type_index type, std::function<bool(std::shared_ptr<Asset>)> set,
                    std::function<std::shared_ptr<Asset>()> get) override;
    void RecordField(const char* name, std::function<void(FieldVisitor&)> visit) override;
    void ListField(const char* name, std::function<size_t()> size, std::function<void(size_t)> resize,
                   std::function<void(FieldVisitor&, size_t)> element) override;

private:
    const Json* Find(const char* name);
    std::string PathOf(const char* name) const;
    void Fail(const char* name, const std::string& message) { ctx_.Error(PathOf(name), message); }
    template <size_t N>
    bool Floats(const char* name, const Json& j, float (&out)[N], const char* const* keys, const char* expected);

    const Json& node_;
    ReadContext& ctx_;
    std::string prefix_;
    bool element_;
    std::unordered_set<std::string> seen_;
};

// What a writer does with references and assets.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    // Return a discarded value to leave the member out.
    virtual Json ObjectRef(GameObject* go);
    virtual Json ComponentRef(Component* c);
    virtual Json AssetRef(const std::shared_ptr<Asset>& a);
    // Plain-record style ({"x":1,"y":2}, enums as numbers) or template style ([1,2], enums by name).
    bool plain = true;
};

// Builds a JSON object from a record's fields, in declaration order.
class JsonFieldWriter final : public FieldVisitor {
public:
    JsonFieldWriter(Json& out, WriteContext& ctx, bool element = false);
    bool reading() const override { return false; }

    using FieldVisitor::Field;
    void Field(const char* name, bool& v) override { Put(name, v); }
    void Field(const char* name, int& v) override { Put(name, v); }
    void Field(const char* name, long long& v) override { Put(name, v); }
    void Field(const char* name, float& v) override;
    void Field(const char* name, double& v) override { Put(name, v); }
    void Field(const char* name, std::string& v) override { Put(name, v); }
    void Field(const char* name, Vector2& v) override;
    void Field(const char* name, Vector3& v) override;
    void Field(const char* name, Vector4& v) override;
    void Field(const char* name, Quaternion& v) override;
    void Field(const char* name, Color& v) override;
    void Field(const char* name, Rect& v) override;
    void Field(const char* name, Json& v) override { Put(name, v); }

protected:
    void EnumField(const char* name, long long& raw, std::type_index type) override;
    void ObjectRefField(const char* name, std::function<void(GameObject*)> set,
                        std::function<GameObject*()> get) override;
    void ComponentRefField(const char* name, std::type_index type, std::function<bool(Component*)> set,
                           std::function<Component*()> get) override;
    void AssetField(const char* name, std::type_index type, std::function<bool(std::shared_ptr<Asset>)> set,
                    std::function<std::shared_ptr<Asset>()> get) override;
    void RecordField(const char* name, std::function<void(FieldVisitor&)> visit) override;
    void ListField(const char* name, std::function<size_t()> size, std::function<void(size_t)> resize,
                   std::function<void(FieldVisitor&, size_t)> element) override;

private:
    void Put(const char* name, Json value);
    Json Floats(std::initializer_list<std::pair<const char*, float>> parts);

    Json& out_;
    WriteContext& ctx_;
    bool element_;
};

// A float as the shortest decimal that reads back to the same float (0.1f writes as 0.1).
double FloatForJson(float f);
// Compact (or 4-space indented) UTF-8 text; invalid UTF-8 is replaced, never thrown on.
std::string DumpJson(const Json& j, bool pretty = false);

}  // namespace engine
