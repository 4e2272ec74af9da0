/*
 * Turns a sheet name into a typed parse: ParseStatic finds the name in a fixed table of record
 * types and hands the JSON to DataBase::Parse for that type, while static initialisation registers
 * a factory under RegisteredName.
 */
#include "appcore/Statics/Parser.h"

#include <memory>

#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"

namespace Korvane::Statics {

namespace {

struct Entry {
    std::string_view name;
    void (*parse)(std::string_view);
};

template <class T>
constexpr Entry E() {
    return {T::TypeName, [](std::string_view json) { DataBase::Parse<T>(json); }};
}

constexpr Entry kSheets[] = {
    E<NameData>(),          E<EventRVRewardData>(),       E<SkinShop>(),
    E<WorldRankingRewardData>(), E<ShopExtensionData>(),  E<ChristmasEventData>(),
    E<SnackEventData>(),    E<SeasonEventCurrencyData>(), E<SeasonEventCurrencyRegenData>(),
    E<WorldRankingData>(),  E<SkinData>(),                E<StageData>(),
    E<ShadowReward>(),      E<RemoteConfig>(),
};

const bool g_registered = IParser::Register(std::string(Parser::RegisteredName), [] {
    return std::unique_ptr<IParser>(new Parser());
});

}  // namespace

void Parser::ParseStatic(std::string_view key, std::string_view jsonString) {
    if (key.empty()) return;
    // A name outside kSheets ends the loop with nothing parsed, so a new record type needs its
    // entry there.
    for (const Entry& e : kSheets)
        if (e.name == key) {
            e.parse(jsonString);
            return;
        }
}

}  // namespace Korvane::Statics
