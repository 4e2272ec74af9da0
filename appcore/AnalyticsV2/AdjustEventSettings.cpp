/*
 * Loads the attribution token asset and answers lookups by event. The asset's two lists are
 * exposed to the engine through Reflect, Init turns them into maps, and the static lookups fetch
 * the shared asset from Instance and query those maps. Init has to run before a lookup: an object
 * with filled lists but no maps finds nothing.
 */
#include "appcore/AnalyticsV2/AdjustEventSettings.h"

#include "engine/resources/Reflect.h"

namespace Korvane::Core::AnalyticsV2 {

using Self = AdjustEventSettings;

ENGINE_REGISTER_SETTINGS(AdjustEventSettings, "Korvane::Core::AnalyticsV2::AdjustEventSettings");

namespace {
// Each string repeats its enumerator's spelling, "Allways" included; data that uses a name stops
// matching once the name is changed here. A false result from one registration skips those after
// it.
const bool g_enums = engine::RegisterEnumNames<Self::EFirstOpenStyle>({{"Unknown", Self::EFirstOpenStyle::Unknown},
                                                                       {"App", Self::EFirstOpenStyle::App},
                                                                       {"Shop", Self::EFirstOpenStyle::Shop},
                                                                       {"Shop_RewardedVideo",
                                                                        Self::EFirstOpenStyle::Shop_RewardedVideo}}) &&
                     engine::RegisterEnumNames<Self::ESpecificValueStyle>(
                         {{"Unknown", Self::ESpecificValueStyle::Unknown},
                          {"Level", Self::ESpecificValueStyle::Level},
                          {"AdImpression_All", Self::ESpecificValueStyle::AdImpression_All},
                          {"AdImpression_Interstitial", Self::ESpecificValueStyle::AdImpression_Interstitial},
                          {"AdImpression_RewardedVideo", Self::ESpecificValueStyle::AdImpression_RewardedVideo},
                          {"AdImpression_Banner", Self::ESpecificValueStyle::AdImpression_Banner}}) &&
                     engine::RegisterEnumNames<Self::ESpecificActionStyle>(
                         {{"Unknown", Self::ESpecificActionStyle::Unknown},
                          {"Start", Self::ESpecificActionStyle::Start},
                          {"End", Self::ESpecificActionStyle::End},
                          {"Allways", Self::ESpecificActionStyle::Allways}});

// A function-local static is built on first use, so the pointer is ready even for a caller that
// runs during static initialisation. It is returned by reference so that Instance can fill it and
// Release can empty it.
std::shared_ptr<AdjustEventSettings>& Kept() {
    static std::shared_ptr<AdjustEventSettings> instance;
    return instance;
}
}  // namespace

// Without a default case, compilers that check enum switches can point out a new enumerator. A
// number outside the enum passes the switch and gets the last return.
const char* ToString(AdjustEventSettings::ESpecificValueStyle v) {
    switch (v) {
        case Self::ESpecificValueStyle::Unknown: return "Unknown";
        case Self::ESpecificValueStyle::Level: return "Level";
        case Self::ESpecificValueStyle::AdImpression_All: return "AdImpression_All";
        case Self::ESpecificValueStyle::AdImpression_Interstitial: return "AdImpression_Interstitial";
        case Self::ESpecificValueStyle::AdImpression_RewardedVideo: return "AdImpression_RewardedVideo";
        case Self::ESpecificValueStyle::AdImpression_Banner: return "AdImpression_Banner";
    }
    return "Unknown";
}

// The strings are the keys handed to the visitor and are independent of the C++ names, so renaming
// a member must leave its string alone.
void AdjustEventSettings::FirstOpenEventInfo::Reflect(engine::FieldVisitor& v) {
    v.Field("FirstOpenStyleEnum", FirstOpenStyleEnum);
    v.Field("EventToken", EventToken);
}

void AdjustEventSettings::SpecificValueEventInfo::Reflect(engine::FieldVisitor& v) {
    v.Field("ValueStyleEnum", ValueStyleEnum);
    v.Field("ActionStyleEnum", ActionStyleEnum);
    v.Field("Value", Value);
    v.Field("EventToken", EventToken);
}

// Only the lists are visited; the maps are derived from them by Init.
void AdjustEventSettings::Reflect(engine::FieldVisitor& v) {
    v.Field("_firstOpenEventInfos", _firstOpenEventInfos);
    v.Field("_specificValueEventInfos", _specificValueEventInfos);
}

AdjustEventSettings* AdjustEventSettings::Instance() {
    (void)g_enums;
    auto& kept = Kept();
    if (!kept) {
        kept = engine::Resources::Load<AdjustEventSettings>(RESOURCE_PATH);
        // Init runs before the pointer is handed out, so callers of Instance find the maps already
        // built.
        if (kept) kept->Init();
    }
    return kept.get();
}

// Pointers from Instance must not be used after this, as the kept reference may be the last one.
// The next Instance call loads the asset and builds the maps again.
void AdjustEventSettings::Release() { Kept().reset(); }

// Level, Start and 12 give "10_1_12". The numbers of the enums are used, not their names, and the
// underscores keep the three parts distinct. Init and TryGetSpecificToken must both build keys
// here, or entries would not be found.
std::string AdjustEventSettings::MilestoneKey(ESpecificValueStyle valueStyle, ESpecificActionStyle actionStyle,
                                              int32_t value) {
    return std::to_string(static_cast<int32_t>(valueStyle)) + "_" + std::to_string(static_cast<int32_t>(actionStyle)) +
           "_" + std::to_string(value);
}

void AdjustEventSettings::Init() {
    // An existing map marks its list as done, so entries added to the list after the first Init
    // are not picked up.
    if (!_firstOpenEventInfoSet) {
        _firstOpenEventInfoSet = std::make_unique<std::unordered_map<EFirstOpenStyle, FirstOpenEventInfo>>();
        for (const auto& info : _firstOpenEventInfos) {
            // Unknown is the default of a new entry, so a row left unfilled never becomes a token.
            if (info.FirstOpenStyleEnum == EFirstOpenStyle::Unknown) continue;
            (*_firstOpenEventInfoSet)[info.FirstOpenStyleEnum] = info;
        }
    }
    if (!_specificValueEventInfoSet) {
        _specificValueEventInfoSet = std::make_unique<std::unordered_map<std::string, SpecificValueEventInfo>>();
        for (const auto& info : _specificValueEventInfos) {
            // One Unknown style is enough to drop an entry: Level combined with an Unknown action
            // is left out too.
            if (info.ValueStyleEnum == ESpecificValueStyle::Unknown ||
                info.ActionStyleEnum == ESpecificActionStyle::Unknown)
                continue;
            (*_specificValueEventInfoSet)[MilestoneKey(info.ValueStyleEnum, info.ActionStyleEnum, info.Value)] = info;
        }
    }
}

bool AdjustEventSettings::TryGetFirstOpenToken(EFirstOpenStyle style, std::string& token) const {
    // Cleared first, so a miss cannot leave the caller with a token from an earlier lookup.
    token.clear();
    if (!_firstOpenEventInfoSet) return false;
    const auto it = _firstOpenEventInfoSet->find(style);
    if (it == _firstOpenEventInfoSet->end()) return false;
    // True means that an entry exists; its token is copied as the asset has it, even if that is
    // empty text.
    token = it->second.EventToken;
    return true;
}

bool AdjustEventSettings::TryGetSpecificToken(ESpecificValueStyle valueStyle, ESpecificActionStyle actionStyle,
                                              int32_t value, std::string& token) const {
    token.clear();
    if (!_specificValueEventInfoSet) return false;
    // The match is exact: an entry for value 10 does not answer for 11. Allways is no wildcard
    // either, as its number 3 is part of the key and is found only when the caller asks with
    // Allways.
    const auto it = _specificValueEventInfoSet->find(MilestoneKey(valueStyle, actionStyle, value));
    if (it == _specificValueEventInfoSet->end()) return false;
    token = it->second.EventToken;
    return true;
}

bool AdjustEventSettings::TryGetFirstOpenEventToken(EFirstOpenStyle style, std::string& token) {
    const AdjustEventSettings* s = Instance();
    // Without an asset the member lookup that would clear the token never runs, so it is cleared
    // here to keep the same result as a miss.
    if (!s) {
        token.clear();
        return false;
    }
    return s->TryGetFirstOpenToken(style, token);
}

bool AdjustEventSettings::TryGetSpecificEventToken(ESpecificValueStyle valueStyle, ESpecificActionStyle actionStyle,
                                                   int32_t value, std::string& token) {
    const AdjustEventSettings* s = Instance();
    // Same handling as in TryGetFirstOpenEventToken: no asset looks to the caller like a milestone
    // without an entry.
    if (!s) {
        token.clear();
        return false;
    }
    return s->TryGetSpecificToken(valueStyle, actionStyle, value, token);
}

}  // namespace Korvane::Core::AnalyticsV2
