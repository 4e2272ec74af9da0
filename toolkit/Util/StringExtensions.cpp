#include "toolkit/Util/StringExtensions.h"

#include <cctype>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"

namespace Korvane::Util {

std::string StringExtensions::DateTimeToString(const engine::DateTime& t) {
    return t.ToString(DefaultFormatForDateTime);
}

engine::DateTime StringExtensions::ToDateTime(std::string_view s, std::string_view format) {
    if (s.empty()) return engine::DateTime::MinValue();
    return engine::DateTime::ParseExactOrMin(s, format);
}

namespace {

// A row member as text: strings as they are, numbers in their invariant text, flags as
// "True"/"False"; missing, null, objects and arrays read as empty.
template <class Json>
std::string MemberText(const Json& row, const char* name) {
    if (!row.is_object()) return {};
    auto it = row.find(name);
    if (it == row.end()) return {};
    const Json& m = *it;
    switch (m.type()) {
        case nlohmann::json::value_t::string: return m.template get<std::string>();
        case nlohmann::json::value_t::boolean: return engine::ToString(m.template get<bool>());
        case nlohmann::json::value_t::number_integer: return engine::ToString(m.template get<int64_t>());
        case nlohmann::json::value_t::number_unsigned: return engine::ToString(m.template get<uint64_t>());
        case nlohmann::json::value_t::number_float: return engine::ToString(m.template get<double>());
        default: return {};
    }
}

bool FlagOf(const std::string& text) {
    if (text.empty()) return false;
    std::string lower;
    lower.reserve(text.size());
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "false") return false;
    return true;  // "true" and any other non-empty text
}

// Reads the editor-set fields of a record from one JSON row. Kinds the mapper does not know
// (doubles, vectors, lists, nested records, references, assets) keep their values.
template <class Json>
class RowReader final : public engine::FieldVisitor {
public:
    explicit RowReader(const Json& row) : row_(row) {}

    bool reading() const override { return true; }

    void Field(const char* name, bool& v) override { v = FlagOf(MemberText(row_, name)); }
    void Field(const char* name, int& v) override { engine::TryParseInt(MemberText(row_, name), v); }
    void Field(const char* name, long long& v) override {
        int64_t out = 0;
        engine::TryParseInt64(MemberText(row_, name), out);
        v = out;
    }
    void Field(const char* name, float& v) override { engine::TryParseFloat(MemberText(row_, name), v); }
    void Field(const char*, double&) override {}
    void Field(const char* name, std::string& v) override { v = MemberText(row_, name); }
    void Field(const char*, engine::Vector2&) override {}
    void Field(const char*, engine::Vector3&) override {}
    void Field(const char*, engine::Vector4&) override {}
    void Field(const char*, engine::Quaternion&) override {}
    void Field(const char*, engine::Color&) override {}
    void Field(const char*, engine::Rect&) override {}
    void Field(const char*, nlohmann::ordered_json&) override {}
    using engine::FieldVisitor::Field;

protected:
    void EnumField(const char* name, long long& raw, std::type_index type) override {
        const std::string text = MemberText(row_, name);
        if (!text.empty()) {
            if (const engine::EnumNames* names = engine::FindEnumNames(type)) {
                long long value = 0;
                if (names->ValueOf(text, value)) {
                    raw = value;
                    return;
                }
            }
        }
        int32_t value = 0;
        engine::TryParseInt(text, value);  // a number is the value itself; anything else 0
        raw = value;
    }
    void ObjectRefField(const char*, std::function<void(engine::GameObject*)>,
                        std::function<engine::GameObject*()>) override {}
    void ComponentRefField(const char*, std::type_index, std::function<bool(engine::Component*)>,
                           std::function<engine::Component*()>) override {}
    void AssetField(const char*, std::type_index, std::function<bool(std::shared_ptr<engine::Asset>)>,
                    std::function<std::shared_ptr<engine::Asset>()>) override {}
    void RecordField(const char*, std::function<void(engine::FieldVisitor&)>) override {}
    void ListField(const char*, std::function<size_t()>, std::function<void(size_t)>,
                   std::function<void(engine::FieldVisitor&, size_t)>) override {}

private:
    const Json& row_;
};

template <class Json>
bool Decode(const Json* node, const StringExtensions::Reflector& reflect) {
    if (!node) {
        engine::Debug::Log("Not JsonClass!!!");
        return false;
    }
    RowReader<Json> reader(*node);
    if (reflect) reflect(reader);
    return true;
}

}  // namespace

bool StringExtensions::DecodeFields(const nlohmann::ordered_json* jsonNode, const Reflector& reflect) {
    return Decode(jsonNode, reflect);
}

bool StringExtensions::DecodeFields(const nlohmann::json* jsonNode, const Reflector& reflect) {
    return Decode(jsonNode, reflect);
}

std::string StringExtensions::ConvertClassString(std::string_view inValue) {
    std::string out;
    out.reserve(inValue.size());
    bool upper = true;
    for (char c : inValue) {
        if (c == '_') {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return out;
}

namespace {
// Byte length of the UTF-8 sequence that starts with `lead` (1 for stray bytes).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

std::string StringExtensions::Short(std::string_view o, int length) {
    if (length < 0) length = 0;
    size_t pos = 0;
    int chars = 0;
    while (pos < o.size() && chars < length) {
        pos += SequenceLength(static_cast<unsigned char>(o[pos]));
        ++chars;
    }
    if (pos >= o.size()) return std::string(o);
    return std::string(o.substr(0, pos)) + "...";
}

std::string StringExtensions::UTF8(std::string_view str) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    auto unit = [&](uint32_t u) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
    };
    for (size_t i = 0; i < str.size();) {
        const unsigned char lead = static_cast<unsigned char>(str[i]);
        size_t n = SequenceLength(lead);
        if (i + n > str.size()) n = 1;
        uint32_t cp = lead;
        if (n == 2) cp = lead & 0x1F;
        if (n == 3) cp = lead & 0x0F;
        if (n == 4) cp = lead & 0x07;
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(str[i + k]) & 0x3F);
        i += n;
        if (cp >= 32 && cp <= 126) {
            out += static_cast<char>(cp);
        } else if (cp > 0xFFFF) {  // a surrogate pair, as the UTF-16 text holds it
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out;
}

std::string StringExtensions::Join(const std::vector<std::string>& list, std::string_view delemiter) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += delemiter;
        out += list[i];
    }
    return out;
}

}  // namespace Korvane::Util
