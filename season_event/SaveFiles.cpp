/*
 * Reads and writes season-event save text through FileSaveUtil and turns loosely typed JSON fields
 * into ints. A load that fails is routed through Reject, which moves the file aside and logs, and
 * the caller gets an empty string. Number parsing saturates at the int limits instead of wrapping.
 */
#include "season_event/SaveFiles.h"

#include <climits>
#include <cmath>

#include "appcore/Core/FileSaveUtil.h"
#include "engine/core/Log.h"
#include "toolkit/Util/CollectionExtensions.h"

namespace Ashgrove::SeasonEvent::SaveFiles {

using Korvane::Core::FileSaveUtil;

namespace {
// Shared by load, save and move-aside so that all three calls pass the same flags; text saved
// under one setting has to be loaded under it too.
constexpr bool kEncode = true;

int Clamp(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
}  // namespace

std::string Load(std::string_view fileName, std::string_view owner) {
    FileSaveUtil::LoadStatus status = FileSaveUtil::LoadStatus::Missing;
    std::string text = FileSaveUtil::Load(fileName, kEncode, kEncode, status);
    if (status == FileSaveUtil::LoadStatus::Failed) {
        Reject(fileName, owner, "could not be read or decoded");
        return {};
    }
    return text;
}

bool Save(std::string_view fileName, std::string_view text) {
    return FileSaveUtil::Save(fileName, text, kEncode, kEncode);
}

// The move comes first because the log line reports where the file went; an empty result simply
// leaves that part out.
void Reject(std::string_view fileName, std::string_view owner, std::string_view why) {
    const std::string moved = FileSaveUtil::MoveAside(fileName, kEncode);
    engine::Debug::LogError("[" + std::string(owner) + "] \"" + std::string(fileName) + "\" " + std::string(why) +
                            (moved.empty() ? "" : "; moved aside to " + moved) + ". Starting afresh.");
}

// Accepts a number stored as a string, integer or float. A non-object, an absent key or another
// JSON type gives 0, so callers cannot tell those from a stored 0.
int WholeNumber(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return 0;
    auto it = object.find(key);
    if (it == object.end()) return 0;
    if (it->is_string())
        return Clamp(Korvane::Util::CollectionExtensions::LongValue(it->get_ref<const std::string&>(), 0));
    if (it->is_number_integer()) {
        // Unsigned values are compared before narrowing: one above the long long range would turn
        // negative in Clamp's parameter and end up as INT_MIN. Here 3000000000 gives 2147483647.
        if (it->is_number_unsigned()) {
            const auto u = it->get<unsigned long long>();
            return u > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(u);
        }
        return Clamp(it->get<long long>());
    }
    if (it->is_number_float()) {
        // Truncates toward zero, so -2.7 gives -2. NaN must be caught before the cast, since it
        // fails both range comparisons and converting it to int is undefined.
        const double d = std::trunc(it->get<double>());
        if (std::isnan(d)) return 0;
        if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
        if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
        return static_cast<int>(d);
    }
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
    // Reached when the value matches no case above; the name is then its decimal number.
    return std::to_string(static_cast<int>(type));
}

}  // namespace Ashgrove::SeasonEvent::SaveFiles
