/*
 * Reads and writes the season event's save files as encoded text and reports what is wrong with
 * them through RecordCheck. Load and Save handle the raw text; Reject and Clamped let a caller
 * report a problem it finds later, while interpreting that text. WholeNumber and CurrencyName
 * convert single values, with a fallback for input that does not fit.
 */
#include "screens/SaveFiles.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "appcore/Core/FileSaveUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"

namespace Ashgrove::SeasonEvent::SaveFiles {

using Korvane::Core::FileSaveUtil;

namespace {
// Shared by Load and Save, which must agree on it for a saved file to be readable again.
constexpr bool kEncode = true;

int Clamp(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
}  // namespace

std::string Load(std::string_view fileName, std::string_view owner) {
    Korvane::Core::RecordCheck check(std::string(owner), std::string(fileName), kEncode);
    std::string text = check.Load(kEncode);
    // Damaged text is reported and replaced by an empty string, so callers must accept empty as a
    // fresh start.
    if (check.damaged()) {
        check.Report("starting afresh");
        return {};
    }
    return text;
}

bool Save(std::string_view fileName, std::string_view text) {
    return FileSaveUtil::Save(fileName, text, kEncode, kEncode);
}

void Reject(std::string_view fileName, std::string_view owner, std::string_view why) {
    Korvane::Core::RecordCheck check(std::string(owner), std::string(fileName), kEncode);
    check.Damaged(std::string(why));
    check.Report("starting afresh");
}

void Clamped(std::string_view fileName, std::string_view owner, std::string_view what) {
    Korvane::Core::RecordCheck check(std::string(owner), std::string(fileName), kEncode);
    check.Clamped(std::string(what));
    check.Report("");
}

// A missing key or a non-object gives 0 without a report. Values outside the int range are
// clamped, and text or types that are not numbers give 0; both are reported if check is not null.
int WholeNumber(const nlohmann::json& object, const char* key, Korvane::Core::RecordCheck* check) {
    if (!object.is_object()) return 0;
    auto it = object.find(key);
    if (it == object.end()) return 0;
    const std::string name = std::string("\"") + key + "\"";
    auto held = [&](long long v) {
        const int c = Clamp(v);
        if (check && c != v) check->Clamped(name + " " + it->dump() + " is outside the 32-bit range");
        return c;
    };
    if (it->is_string()) {
        int64_t v = 0;
        if (engine::TryParseInt64(it->get_ref<const std::string&>(), v)) return held(v);
        uint64_t u = 0;
        // Too large for a signed 64-bit value but still a number, so it is clamped to INT_MAX and
        // not treated as damage.
        if (engine::TryParseUInt64(it->get_ref<const std::string&>(), u)) return held(LLONG_MAX);
        if (check) check->Damaged(name + " is " + Korvane::Core::RecordCheck::Quote(it->get_ref<const std::string&>()) + ", not a whole number");
        return 0;
    }
    if (it->is_number_integer()) {
        if (it->is_number_unsigned()) {
            const auto u = it->get<unsigned long long>();
            // Capped before the cast, which could otherwise turn a huge value negative and clamp
            // it to the wrong end.
            return held(u > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(u));
        }
        return held(it->get<long long>());
    }
    if (it->is_number_float()) {
        // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2. The limits are tested
        // before the cast, because converting an out-of-range double to int is undefined.
        const double d = std::trunc(it->get<double>());
        if (d >= static_cast<double>(INT_MAX)) return held(LLONG_MAX);
        if (d <= static_cast<double>(INT_MIN)) return held(LLONG_MIN);
        return static_cast<int>(d);
    }
    if (check) check->Damaged(name + " is " + it->type_name() + ", not a whole number");
    return 0;
}

std::string CurrencyName(ECurrencyType type) {
    switch (type) {
        case ECurrencyType::Unknown: return "Unknown";
        case ECurrencyType::Apple: return "Apple";
        case ECurrencyType::Christmas_Beads: return "Christmas_Beads";
        case ECurrencyType::Christmas_Leaves: return "Christmas_Leaves";
        case ECurrencyType::Christmas_Bells: return "Christmas_Bells";
        case ECurrencyType::Christmas_SantaGloves: return "Christmas_SantaGloves";
        case ECurrencyType::Christmas_Cane: return "Christmas_Cane";
        case ECurrencyType::Snack_CupCake_Blue: return "Snack_CupCake_Blue";
        case ECurrencyType::Snack_Donut_Black: return "Snack_Donut_Black";
        case ECurrencyType::Snack_Donut_Pink: return "Snack_Donut_Pink";
        case ECurrencyType::Snack_Pudding: return "Snack_Pudding";
        case ECurrencyType::Snack_CupCake_Pink: return "Snack_CupCake_Pink";
    }
    // A value without a name above comes back as its decimal number, so the result is never empty.
    return std::to_string(static_cast<int>(type));
}

}  // namespace Ashgrove::SeasonEvent::SaveFiles
