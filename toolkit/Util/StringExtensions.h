#pragma once
// The stored date text and the record mapper.
//
// Save files hold a moment as "yyyy/MM/dd HH:mm:ss" (en-US, local time, no zone).
// DecodeTo fills a record from a JSON row by field name; the record lists its public fields
// (base-class fields included) in `void Reflect(engine::FieldVisitor&)`, and enumeration
// fields need a name table (engine::RegisterEnumNames).
#include <functional>
#include <string>
#include <string_view>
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
};

}  // namespace Korvane::Util
