#pragma once
// Plain-record JSON, the way save data and web payloads are written: members in declaration
// order, compact; vectors and colours as {"x":..,"y":..} objects; enums as numbers; references
// to objects are left out. Reading into a record keeps the defaults of members the text does
// not have, and ignores members the record does not have or whose value has the wrong shape.
//
//     struct SaveData { int coins = 0; std::vector<std::string> owned;
//                       void Reflect(engine::FieldVisitor& v) { v.Field("coins", coins); v.Field("owned", owned); } };
//     std::string text = engine::ToJson(data);       // {"coins":12,"owned":["a"]}
//     SaveData back; engine::FromJson(text, back);   // false on text that is not a JSON object
#include <string>
#include <string_view>

#include "engine/core/JsonParse.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace detail {
struct LenientReadContext final : ReadContext {
    LenientReadContext() { reportUnknownMembers = false; }
    void Error(const std::string&, const std::string&) override {}
    void Reference(RefRequest) override {}
    std::shared_ptr<Asset> LoadAsset(std::type_index type, const Json& value, std::string& error) override {
        return LoadAssetForField(type, value, error);
    }
};
}  // namespace detail

template <Reflectable R>
Json ToJsonValue(const R& record) {
    Json out = Json::object();
    WriteContext ctx;
    JsonFieldWriter w(out, ctx);
    const_cast<R&>(record).Reflect(w);  // the writer only reads the fields
    return out;
}

template <Reflectable R>
std::string ToJson(const R& record, bool pretty = false) {
    return DumpJson(ToJsonValue(record), pretty);
}

template <Reflectable R>
bool FromJsonValue(const Json& j, R& record) {
    if (!j.is_object()) return false;
    detail::LenientReadContext ctx;
    JsonFieldReader r(j, ctx);
    record.Reflect(r);
    return true;
}

template <Reflectable R>
bool FromJson(std::string_view text, R& record) {
    Json j;
    if (!TryParseJson(text, j)) return false;
    return FromJsonValue(j, record);
}

}  // namespace engine
