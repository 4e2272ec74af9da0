#pragma once
// The stored date text, the record mapper and small text helpers.
//
// Save files hold a moment as "yyyy/MM/dd HH:mm:ss" (en-US, local time, no zone).
// DecodeTo fills a record from a JSON row by field name; the record lists its public fields
// (base-class fields included) in `void Reflect(engine::FieldVisitor&)`, and enumeration
// fields need a name table (engine::RegisterEnumNames).
// Texts are UTF-8; "character" below means a Unicode code point.
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "engine/resources/Reflect.h"

namespace Korvane::Util {

class StringExtensions {
public:
    static constexpr std::string_view DefaultFormatForDateTime = engine::kStoredDateFormat;

    static std::string DateTimeToString(const engine::DateTime& t);
    // Exact parse in the en-US culture without surrounding blanks; empty or non-matching text
    // gives the minimum date.
    static engine::DateTime ToDateTime(std::string_view s, std::string_view format = DefaultFormatForDateTime);

    // Per field: bool ("true"/"false" in any case, other non-empty text true), int and enum
    // (a registered name, exact case, else the number), long long, float (0 when the text
    // does not parse), text. Other kinds keep their values. A missing member reads as empty.
    // A null row logs "Not JsonClass!!!" and gives false.
    template <engine::Reflectable T>
    static bool DecodeTo(const nlohmann::ordered_json* jsonNode, T& o) {
        return DecodeFields(jsonNode, [&o](engine::FieldVisitor& v) { o.Reflect(v); });
    }
    template <engine::Reflectable T>
    static bool DecodeTo(const nlohmann::json* jsonNode, T& o) {
        return DecodeFields(jsonNode, [&o](engine::FieldVisitor& v) { o.Reflect(v); });
    }
    // The same for a record given by its field list.
    using Reflector = std::function<void(engine::FieldVisitor&)>;
    static bool DecodeFields(const nlohmann::ordered_json* jsonNode, const Reflector& reflect);
    static bool DecodeFields(const nlohmann::json* jsonNode, const Reflector& reflect);

    // Snake case to Pascal case: "max_level" -> "MaxLevel".
    static std::string ConvertClassString(std::string_view inValue);
    // `o` cut to `length` characters (code points) plus "..." when longer.
    static std::string Short(std::string_view o, int length = 7);
    // Every character outside 32..126 as "\u" and four lower-case hex digits (UTF-16 units).
    static std::string UTF8(std::string_view str);
    static std::string Join(const std::vector<std::string>& list, std::string_view delemiter = ",");
    // Arrays of texts; an absent (empty) array gives empty text.
    static std::string Join(std::span<const std::string> array, std::string_view delemiter = ",");

    // MD5 of the text's UTF-8 bytes as 32 lower-case hex digits.
    static std::string Md5Sum(std::string_view strToEncrypt);

    // One member per bool, int, float and double field (as JSON values) and per text field
    // that is not empty or "null", in field order. Other kinds are left out.
    template <engine::Reflectable T>
    static nlohmann::ordered_json EncodeToJsonClass(const T& o) {
        return EncodeFields([&o](engine::FieldVisitor& v) { const_cast<T&>(o).Reflect(v); });
    }
    static nlohmann::ordered_json EncodeFields(const Reflector& reflect);

    // The object's text (its ToString() when it has one, else its type's full name), a line
    // break, then "name:value" and a line break per field.
    template <engine::Reflectable T>
    static std::string Obj2String(const T& o) {
        std::string text;
        if constexpr (requires { { o.ToString() } -> std::convertible_to<std::string>; })
            text = o.ToString();
        else
            text = TypeText(typeid(T));
        return FieldsToString(text, [&o](engine::FieldVisitor& v) { const_cast<T&>(o).Reflect(v); });
    }
    static std::string FieldsToString(std::string_view objectText, const Reflector& reflect);

    // The save files' encoding: Base64 (RFC 4648, "=" padding, no line breaks) of the text's
    // UTF-16LE bytes, no byte-order mark. Ill-formed UTF-8 is encoded as U+FFFD.
    static std::string EncodeToBase64(std::string_view txt);
    // The UTF-16LE text that base64 encodes, as UTF-8. Blanks, tabs and line breaks are skipped.
    // None when base64 is not valid Base64 (error, when given, says why). A trailing odd byte
    // and unpaired surrogates decode as U+FFFD.
    static std::optional<std::string> DecodeFromBase64(std::string_view base64, std::string* error = nullptr);
    // The two halves.
    static std::string EncodeBase64Bytes(const std::vector<std::uint8_t>& bytes);
    static std::optional<std::vector<std::uint8_t>> DecodeBase64Bytes(std::string_view base64,
                                                                      std::string* error = nullptr);
    static std::vector<std::uint8_t> Utf8ToUtf16LE(std::string_view utf8);
    static std::string Utf16LEToUtf8(const std::vector<std::uint8_t>& bytes);

    // The text through UTF-16 and back: well-formed text is unchanged, ill-formed sequences
    // become U+FFFD.
    static std::string Unicode(std::string_view o);

    // Visits the characters from the last to the first; the callback gives each one's
    // replacement, or none to drop it. An ill-formed sequence reaches the callback as U+FFFD.
    // Without a callback the text is returned as it is.
    using CharReplacer = std::function<std::optional<char32_t>(char32_t)>;
    static std::string ReplaceChar(std::string_view value, const CharReplacer& callback);

private:
    static std::string TypeText(const std::type_info& type);
};

}  // namespace Korvane::Util
