#pragma once
// The attribution event tokens, a settings asset at "Korvane/AdjustEventSettings": the token of
// the app's first open, and the tokens of milestones (a stage started or cleared, an ad-impression
// count reached). Tokens are the short codes the attribution dashboard issues for each event;
// they ship with the app and are no secrets.
//
//   std::string token;
//   if (AdjustEventSettings::TryGetSpecificEventToken(ESpecificValueStyle::Level, ESpecificActionStyle::End, 3, token))
//       ...
//
// A missing asset answers every question with "not found".
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/resources/Resources.h"

namespace Korvane::Core::AnalyticsV2 {

class AdjustEventSettings : public engine::SettingsAsset {
public:
    static constexpr const char* RESOURCE_PATH = "Korvane/AdjustEventSettings";

    enum class EFirstOpenStyle : int32_t { Unknown = 0, App = 1, Shop = 2, Shop_RewardedVideo = 3 };
    enum class ESpecificValueStyle : int32_t {
        Unknown = 0,
        Level = 10,
        AdImpression_All = 20,
        AdImpression_Interstitial = 21,
        AdImpression_RewardedVideo = 22,
        AdImpression_Banner = 23,
    };
    enum class ESpecificActionStyle : int32_t { Unknown = 0, Start = 1, End = 2, Allways = 3 };

    struct FirstOpenEventInfo {
        EFirstOpenStyle FirstOpenStyleEnum = EFirstOpenStyle::Unknown;
        std::string EventToken;
        void Reflect(engine::FieldVisitor& v);
    };
    struct SpecificValueEventInfo {
        ESpecificValueStyle ValueStyleEnum = ESpecificValueStyle::Unknown;
        ESpecificActionStyle ActionStyleEnum = ESpecificActionStyle::Unknown;
        int32_t Value = 0;
        std::string EventToken;
        void Reflect(engine::FieldVisitor& v);
    };

    // The asset, loaded and initialised on the first access; null when it is missing (asked
    // again on a later access until it loads).
    static AdjustEventSettings* Instance();
    // Drops the kept asset (tests).
    static void Release();

    // Through Instance; false with an empty token when there is no entry (or no asset).
    static bool TryGetFirstOpenEventToken(EFirstOpenStyle style, std::string& token);
    static bool TryGetSpecificEventToken(ESpecificValueStyle valueStyle, ESpecificActionStyle actionStyle,
                                         int32_t value, std::string& token);

    // The lookups of this asset.
    bool TryGetFirstOpenToken(EFirstOpenStyle style, std::string& token) const;
    bool TryGetSpecificToken(ESpecificValueStyle valueStyle, ESpecificActionStyle actionStyle, int32_t value,
                             std::string& token) const;

    // "{value style}_{action style}_{value}" in decimal: Level End of stage 3 is "10_2_3".
    static std::string MilestoneKey(ESpecificValueStyle valueStyle, ESpecificActionStyle actionStyle, int32_t value);

    // Builds the lookup sets from the lists, each once. Entries with an Unknown style are left
    // out; a later entry with the same key replaces an earlier one.
    void Init();

    void Reflect(engine::FieldVisitor& v) override;

    std::vector<FirstOpenEventInfo> _firstOpenEventInfos;
    std::vector<SpecificValueEventInfo> _specificValueEventInfos;

private:
    std::unique_ptr<std::unordered_map<EFirstOpenStyle, FirstOpenEventInfo>> _firstOpenEventInfoSet;
    std::unique_ptr<std::unordered_map<std::string, SpecificValueEventInfo>> _specificValueEventInfoSet;
};

const char* ToString(AdjustEventSettings::ESpecificValueStyle v);

}  // namespace Korvane::Core::AnalyticsV2
