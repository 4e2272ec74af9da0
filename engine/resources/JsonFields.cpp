/*
 * Moves values between C++ fields and JSON through one visitor interface: a record's Reflect names
 * its fields, and the visitor looks each name up in a JSON node or puts a value into one. A value
 * of the wrong shape goes to the context as an error with the field's path, and reading carries
 * on. Nested records and list elements are handled by short-lived child visitors that share the
 * context. References and assets are left to the context as well, so different kinds of JSON can
 * treat them differently.
 */
#include "engine/resources/JsonFields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

// ---------------------------------------------------------------- contexts

void ReadContext::Reference(RefRequest req) { Error(req.field, "references to objects are not allowed here"); }

std::shared_ptr<Asset> ReadContext::LoadAsset(std::type_index, const Json&, std::string& error) {
    error = "assets are not allowed here";
    return nullptr;
}

// A discarded value tells Put to write nothing, so with this base context a set reference leaves
// no member, while an empty one is written as null by the caller.
Json WriteContext::ObjectRef(GameObject*) { return Json(Json::value_t::discarded); }
Json WriteContext::ComponentRef(Component*) { return Json(Json::value_t::discarded); }
Json WriteContext::AssetRef(const std::shared_ptr<Asset>& a) {
    if (!a) return nullptr;
    if (a->resourcePath().empty()) return Json(Json::value_t::discarded);
    return Json{{"asset", a->resourcePath()}};
}

// A direct cast would keep the float's rounding, so 0.1f would print as 0.10000000149011612. Here
// to_chars gives "0.1" and strtod returns the double nearest to that, which prints as 0.1.
// Infinity and NaN skip this, and dump prints them as null.
double FloatForJson(float f) {
    if (!std::isfinite(f)) return static_cast<double>(f);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

std::string DumpJson(const Json& j, bool pretty) {
    return j.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

// ---------------------------------------------------------------- reader

JsonFieldReader::JsonFieldReader(const Json& node, ReadContext& ctx, std::string prefix, bool element)
    : node_(node), ctx_(ctx), prefix_(std::move(prefix)), element_(element) {}

// In element mode the prefix already names the value, as in "steps[2]". Otherwise prefix
// "steps[2]" and name "target" give "steps[2].target".
std::string JsonFieldReader::PathOf(const char* name) const {
    if (element_ || !*name) return prefix_;
    return prefix_.empty() ? std::string(name) : prefix_ + "." + name;
}

// Null means the member is absent, and the callers then leave the field as it was. In element mode
// the node itself is the value, whatever the name.
const Json* JsonFieldReader::Find(const char* name) {
    if (element_) return &node_;
    if (!node_.is_object()) return nullptr;
    auto it = node_.find(name);
    if (it == node_.end()) return nullptr;
    // Marked before the value is checked, so a member of the wrong shape gets its own error and is
    // not also reported as unknown.
    seen_.insert(name);
    return &*it;
}

// Must run after the fields were visited, since it compares the object's keys with the names Find
// has recorded.
void JsonFieldReader::ReportUnknown() {
    if (element_ || !ctx_.reportUnknownMembers || !node_.is_object()) return;
    for (auto it = node_.begin(); it != node_.end(); ++it)
        if (!seen_.count(it.key())) ctx_.Error(PathOf(it.key().c_str()), "no such field");
}

void JsonFieldReader::Field(const char* name, bool& v) {
    const Json* j = Find(name);
    if (!j) return;
    if (j->is_boolean())
        v = j->get<bool>();
    else
        Fail(name, "expected true or false");
}

namespace {
// A float holding a whole number counts, so 3.0 reads as 3 while 3.5 is refused. Use out just when
// the result is true, because it may be written before the range check fails.
bool WholeNumber(const Json& j, long long lo, long long hi, long long& out) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            auto u = j.get<unsigned long long>();
            // Compared before the cast, because 18446744073709551615 would become -1 as a signed
            // number and could pass the range test. This relies on hi not being negative.
            if (u > static_cast<unsigned long long>(hi)) return false;
            out = static_cast<long long>(u);
        } else {
            out = j.get<long long>();
        }
        return out >= lo && out <= hi;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || std::floor(d) != d || d < static_cast<double>(lo) || d > static_cast<double>(hi))
            return false;
        out = static_cast<long long>(d);
        return true;
    }
    return false;
}
}  // namespace

void JsonFieldReader::Field(const char* name, int& v) {
    const Json* j = Find(name);
    if (!j) return;
    long long n = 0;
    if (WholeNumber(*j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n))
        v = static_cast<int>(n);
    else
        Fail(name, "expected a whole number");
}

void JsonFieldReader::Field(const char* name, long long& v) {
    const Json* j = Find(name);
    if (!j) return;
    long long n = 0;
    if (WholeNumber(*j, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), n))
        v = n;
    else
        Fail(name, "expected a whole number");
}

void JsonFieldReader::Field(const char* name, float& v) {
    const Json* j = Find(name);
    if (!j) return;
    if (j->is_number())
        v = static_cast<float>(j->get<double>());
    else
        Fail(name, "expected a number");
}

void JsonFieldReader::Field(const char* name, double& v) {
    const Json* j = Find(name);
    if (!j) return;
    if (j->is_number())
        v = j->get<double>();
    else
        Fail(name, "expected a number");
}

void JsonFieldReader::Field(const char* name, std::string& v) {
    const Json* j = Find(name);
    if (!j) return;
    if (j->is_string())
        v = j->get<std::string>();
    else
        Fail(name, "expected a string");
}

// Takes an array of exactly N numbers or an object with some of the named parts. Callers first
// fill out with the field's current values, so missing parts keep them and {} succeeds without
// change. A failure can leave out partly overwritten, so callers pass a local copy and store it on
// success.
template <size_t N>
bool JsonFieldReader::Floats(const char* name, const Json& j, float (&out)[N], const char* const* keys,
                             const char* expected) {
    bool ok = false;
    if (j.is_array() && j.size() == N) {
        ok = true;
        for (size_t i = 0; i < N; ++i) ok = ok && j[i].is_number();
        if (ok)
            for (size_t i = 0; i < N; ++i) out[i] = static_cast<float>(j[i].get<double>());
    } else if (j.is_object() && j.size() <= N) {
        // The plain-record shape {"x": 1, "y": 2}; missing parts stay as they were.
        ok = true;
        for (auto it = j.begin(); it != j.end() && ok; ++it) {
            // Searches the first N names, so k reaching N means an unknown member. For a Vector2,
            // "y" gives k = 1, while "z" ends at k = 2 and fails although kXYZW contains it.
            size_t k = 0;
            while (k < N && it.key() != keys[k]) ++k;
            ok = k < N && it.value().is_number();
            if (ok) out[k] = static_cast<float>(it.value().template get<double>());
        }
    }
    if (!ok) Fail(name, expected);
    return ok;
}

namespace {
// The order of these names must match the order in which the Field methods fill their f arrays.
const char* const kXYZW[] = {"x", "y", "z", "w"};
const char* const kRGBA[] = {"r", "g", "b", "a"};
const char* const kRect[] = {"x", "y", "width", "height"};
}  // namespace

void JsonFieldReader::Field(const char* name, Vector2& v) {
    const Json* j = Find(name);
    float f[2] = {v.x, v.y};
    if (j && Floats(name, *j, f, kXYZW, "expected [x, y]")) v = {f[0], f[1]};
}

void JsonFieldReader::Field(const char* name, Vector3& v) {
    const Json* j = Find(name);
    float f[3] = {v.x, v.y, v.z};
    if (j && Floats(name, *j, f, kXYZW, "expected [x, y, z]")) v = {f[0], f[1], f[2]};
}

void JsonFieldReader::Field(const char* name, Vector4& v) {
    const Json* j = Find(name);
    float f[4] = {v.x, v.y, v.z, v.w};
    if (j && Floats(name, *j, f, kXYZW, "expected [x, y, z, w]")) v = {f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::Field(const char* name, Quaternion& v) {
    const Json* j = Find(name);
    if (!j) return;
    if (j->is_array() && j->size() == 3) {  // Euler degrees, as the transform block writes rotations
        float e[3] = {0, 0, 0};
        if (Floats(name, *j, e, kXYZW, "expected [x, y, z] degrees or [x, y, z, w]"))
            v = Quaternion::Euler(e[0], e[1], e[2]);
        return;
    }
    // An object such as {"x": 0, "y": 90, "z": 0} also ends up here, not in the degrees branch, so
    // its numbers are raw components and w keeps its current value.
    float f[4] = {v.x, v.y, v.z, v.w};
    if (Floats(name, *j, f, kXYZW, "expected [x, y, z] degrees or [x, y, z, w]")) v = {f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::Field(const char* name, Color& v) {
    const Json* j = Find(name);
    if (!j) return;
    if (j->is_string()) {
        Color c;
        if (TryParseHtmlString(j->get<std::string>(), c))
            v = c;
        else
            Fail(name, "expected a colour as \"#RRGGBBAA\" or [r, g, b, a]");
        return;
    }
    if (j->is_array() && j->size() == 3) {
        // Three numbers set alpha to 1, whatever it was before. The object form differs: {"r": 1}
        // keeps the current g, b and a.
        float f[3] = {0, 0, 0};
        if (Floats(name, *j, f, kRGBA, "expected a colour as \"#RRGGBBAA\" or [r, g, b, a]"))
            v = Color(f[0], f[1], f[2], 1.0f);
        return;
    }
    float f[4] = {v.r, v.g, v.b, v.a};
    if (Floats(name, *j, f, kRGBA, "expected a colour as \"#RRGGBBAA\" or [r, g, b, a]"))
        v = Color(f[0], f[1], f[2], f[3]);
}

void JsonFieldReader::Field(const char* name, Rect& v) {
    const Json* j = Find(name);
    float f[4] = {v.x, v.y, v.width, v.height};
    if (j && Floats(name, *j, f, kRect, "expected [x, y, width, height]")) v = Rect(f[0], f[1], f[2], f[3]);
}

void JsonFieldReader::Field(const char* name, Json& v) {
    if (const Json* j = Find(name)) v = *j;
}

// Numbers are tried first and need no registered name, so an enum without a table can still be
// read. On failure raw is unchanged, and the Field template casts that same value back into the
// enum.
void JsonFieldReader::EnumField(const char* name, long long& raw, std::type_index type) {
    const Json* j = Find(name);
    if (!j) return;
    long long n = 0;
    if (WholeNumber(*j, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), n)) {
        raw = n;
        return;
    }
    if (!j->is_string()) {
        Fail(name, "expected an enum name or number");
        return;
    }
    const EnumNames* names = FindEnumNames(type);
    const std::string s = j->get<std::string>();
    if (!names)
        Fail(name, "the enum has no registered names (got '" + s + "')");
    else if (!names->ValueOf(s, raw))
        Fail(name, "unknown enum name '" + s + "'");
}

// Null is applied at once, but an object goes to the context, which may resolve it later. The
// setter made by FieldVisitor holds a reference to the field itself, so the record must stay alive
// and in place until then.
void JsonFieldReader::ObjectRefField(const char* name, std::function<void(GameObject*)> set,
                                     std::function<GameObject*()>) {
    const Json* j = Find(name);
    if (!j) return;
    if (j->is_null()) {
        set(nullptr);
        return;
    }
    if (!j->is_object()) {
        Fail(name, "expected {\"ref\": \"Path\"} or null");
        return;
    }
    RefRequest r;
    r.value = *j;
    r.field = PathOf(name);
    r.setObject = std::move(set);
    ctx_.Reference(std::move(r));
}

void JsonFieldReader::ComponentRefField(const char* name, std::type_index type, std::function<bool(Component*)> set,
                                        std::function<Component*()>) {
    const Json* j = Find(name);
    if (!j) return;
    if (j->is_null()) {
        set(nullptr);
        return;
    }
    if (!j->is_object()) {
        Fail(name, "expected {\"ref\": \"Path\"} or null");
        return;
    }
    RefRequest r;
    r.value = *j;
    r.field = PathOf(name);
    r.component = true;
    r.type = type;
    r.setComponent = std::move(set);
    ctx_.Reference(std::move(r));
}

void JsonFieldReader::AssetField(const char* name, std::type_index type, std::function<bool(std::shared_ptr<Asset>)> set,
                                 std::function<std::shared_ptr<Asset>()>) {
    const Json* j = Find(name);
    if (!j) return;
    if (j->is_null()) {
        set(nullptr);
        return;
    }
    std::string error;
    std::shared_ptr<Asset> a = ctx_.LoadAsset(type, *j, error);
    if (!a) {
        Fail(name, error.empty() ? "asset not found" : error);
        return;
    }
    // The asset may be of another class, since LoadAssetForField looks up registered settings
    // types under the one SettingsAsset key. The cast in the setter then yields null, so the field
    // ends up empty and the mismatch is reported.
    if (!set(a)) Fail(name, "asset '" + a->resourcePath() + "' is not of the field's type");
}

// The child keeps its own set of seen names, so unknown members are judged per object and have to
// be reported here, before the child goes away.
void JsonFieldReader::RecordField(const char* name, std::function<void(FieldVisitor&)> visit) {
    const Json* j = Find(name);
    if (!j) return;
    if (!j->is_object()) {
        Fail(name, "expected an object");
        return;
    }
    JsonFieldReader child(*j, ctx_, PathOf(name));
    visit(child);
    child.ReportUnknown();
}

void JsonFieldReader::ListField(const char* name, std::function<size_t()>, std::function<void(size_t)> resize,
                                std::function<void(FieldVisitor&, size_t)> element) {
    const Json* j = Find(name);
    if (!j) return;
    if (!j->is_array()) {
        Fail(name, "expected a list");
        return;
    }
    // Done once, before the elements are visited: reference setters hold the address of their
    // element, and a later resize could move it. Elements that already existed keep values the
    // JSON does not mention, and [] empties the list.
    resize(j->size());
    const std::string base = PathOf(name);
    for (size_t i = 0; i < j->size(); ++i) {
        JsonFieldReader el((*j)[i], ctx_, base + "[" + std::to_string(i) + "]", true);
        element(el, i);
    }
}

// ---------------------------------------------------------------- writer

JsonFieldWriter::JsonFieldWriter(Json& out, WriteContext& ctx, bool element) : out_(out), ctx_(ctx), element_(element) {
    // Lets a record that writes no fields come out as {} rather than null. An element is left
    // alone because it may turn out to be a number, string or array.
    if (!element_ && !out_.is_object()) out_ = Json::object();
}

void JsonFieldWriter::Put(const char* name, Json value) {
    if (value.is_discarded()) return;
    if (element_)
        out_ = std::move(value);
    else
        out_[name] = std::move(value);
}

// The reader's Floats understands both shapes: plain gives {"x":1,"y":2}, otherwise the same parts
// become [1,2] and are told apart by order alone.
Json JsonFieldWriter::Floats(std::initializer_list<std::pair<const char*, float>> parts) {
    if (ctx_.plain) {
        Json o = Json::object();
        for (auto& [k, f] : parts) o[k] = FloatForJson(f);
        return o;
    }
    Json a = Json::array();
    for (auto& [k, f] : parts) a.push_back(FloatForJson(f));
    return a;
}

void JsonFieldWriter::Field(const char* name, float& v) { Put(name, FloatForJson(v)); }
void JsonFieldWriter::Field(const char* name, Vector2& v) { Put(name, Floats({{"x", v.x}, {"y", v.y}})); }
void JsonFieldWriter::Field(const char* name, Vector3& v) {
    Put(name, Floats({{"x", v.x}, {"y", v.y}, {"z", v.z}}));
}
void JsonFieldWriter::Field(const char* name, Vector4& v) {
    Put(name, Floats({{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}}));
}
void JsonFieldWriter::Field(const char* name, Quaternion& v) {
    Put(name, Floats({{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}}));
}
void JsonFieldWriter::Field(const char* name, Color& v) {
    Put(name, Floats({{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}}));
}
void JsonFieldWriter::Field(const char* name, Rect& v) {
    Put(name, Floats({{"x", v.x}, {"y", v.y}, {"width", v.width}, {"height", v.height}}));
}

// Falls back to the number when the context is plain, the enum has no table or the value has no
// name. The reader takes either form.
void JsonFieldWriter::EnumField(const char* name, long long& raw, std::type_index type) {
    if (!ctx_.plain)
        if (const EnumNames* names = FindEnumNames(type))
            if (const std::string* n = names->NameOf(raw)) {
                Put(name, *n);
                return;
            }
    Put(name, raw);
}

void JsonFieldWriter::ObjectRefField(const char* name, std::function<void(GameObject*)>, std::function<GameObject*()> get) {
    GameObject* go = get();
    // Null clears the field when read back, whereas a member left out lets the field keep the
    // value it had.
    Put(name, go ? ctx_.ObjectRef(go) : Json(nullptr));
}

void JsonFieldWriter::ComponentRefField(const char* name, std::type_index, std::function<bool(Component*)>,
                                        std::function<Component*()> get) {
    Component* c = get();
    Put(name, c ? ctx_.ComponentRef(c) : Json(nullptr));
}

void JsonFieldWriter::AssetField(const char* name, std::type_index, std::function<bool(std::shared_ptr<Asset>)>,
                                 std::function<std::shared_ptr<Asset>()> get) {
    Put(name, ctx_.AssetRef(get()));
}

void JsonFieldWriter::RecordField(const char* name, std::function<void(FieldVisitor&)> visit) {
    Json o = Json::object();
    JsonFieldWriter child(o, ctx_);
    visit(child);
    Put(name, std::move(o));
}

void JsonFieldWriter::ListField(const char* name, std::function<size_t()> size, std::function<void(size_t)>,
                                std::function<void(FieldVisitor&, size_t)> element) {
    Json a = Json::array();
    const size_t n = size();
    for (size_t i = 0; i < n; ++i) {
        // Starts as null, and Put leaves it so when the value is discarded. A dropped reference
        // therefore holds its place in the list, and later elements keep their index.
        Json el;
        JsonFieldWriter w(el, ctx_, true);
        element(w, i);
        a.push_back(el.is_discarded() ? Json(nullptr) : std::move(el));
    }
    Put(name, std::move(a));
}

}  // namespace engine
