/*
 * Reports ad revenue and impression milestones to Adjust. A shown interstitial or rewarded video
 * first raises two stored counters, then each new count is looked up as a possible milestone, and
 * an event goes out only if a token is found. Revenue takes a separate path that touches no
 * counter. The handlers share the user record, so the all-kinds count runs across both ad kinds.
 */
#include "appcore/AnalyticsV2/Handlers/AdsEventHandlers_Adjust.h"

#include "appcore/AnalyticsV2/DebugLogger.h"
#include "appcore/AnalyticsV2/Handlers/FirebaseHelper.h"
#include "appcore/Core/User.h"
#include "engine/core/Format.h"
#include "platform/attribution/Adjust.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

using ValueStyle = AdjustEventSettings::ESpecificValueStyle;

namespace {
// Raises the all-kinds counter and the kind's own one, saves the record, and answers both new
// counts. The record is loaded first when start-up has not done so yet.
std::pair<int, int> CountImpression(int (*kindCount)(), void (*setKindCount)(int)) {
    // This must come before the counters are read: adding one to a record not yet loaded, then
    // saving it, could replace the stored counts.
    if (!User::IsInitialize()) User::Init();
    User::SetAdImpressionCount(User::AdImpressionCount() + 1);
    setKindCount(kindCount() + 1);
    // Saving happens before any token is looked up, so the impression stays counted even if
    // sending the event later throws.
    User::Save();
    return {User::AdImpressionCount(), kindCount()};
}
}  // namespace

// Banners get this method unchanged, so they report revenue even though they count no impressions.
void AdjustAdsEventHandler::RevenuePaid(const std::string& adUnitId, const RevenuePaidInfo& info) {
    DebugLogger::Log(_className, "RevenuePaid", RevenueDebugText(adUnitId, info));
    platform::attribution::AdjustAdRevenue revenue("applovin_max_sdk");
    // The currency is fixed and nothing is converted, so info.Revenue must already be in US
    // dollars.
    revenue.setRevenue(info.Revenue, "USD");
    revenue.setAdRevenueNetwork(info.NetworkName);
    revenue.setAdRevenueUnit(info.AdUnitId);
    revenue.setAdRevenuePlacement(info.Placement);
    platform::attribution::Adjust::trackAdRevenue(revenue);
}

// A failed lookup and an empty token both end the call silently, so the debug line appears only
// for counts that really send an event.
void AdjustAdsEventHandler::TrySendImpressionEvent(ValueStyle valueStyle, int32_t value) {
    std::string token;
    if (!AdjustEventSettings::TryGetSpecificEventToken(valueStyle, AdjustEventSettings::ESpecificActionStyle::Allways,
                                                       value, token) ||
        token.empty())
        return;
    DebugLogger::Log(_className, "TrySendImpressionEvent",
                     engine::Format("valueStyle: {0},  value: {1}", std::string(ToString(valueStyle)), value));
    platform::attribution::Adjust::trackEvent(platform::attribution::AdjustEvent(token));
}

void InterstitialEventHandler_Adjust::Start(const std::string& placement) {
    DebugLogger::Log(_className, "Start", "placement: " + placement);
}

// One show can send no event, one, or two. With stored counts of 9 in all and 4 interstitials, it
// looks up a token for 10 under AdImpression_All and for 5 under AdImpression_Interstitial.
void InterstitialEventHandler_Adjust::Show(const std::string& placement) {
    DebugLogger::Log(_className, "Show", "placement: " + placement);
    const auto [all, interstitials] = CountImpression(&User::IsImpressionCount, &User::SetIsImpressionCount);
    TrySendImpressionEvent(ValueStyle::AdImpression_All, all);
    TrySendImpressionEvent(ValueStyle::AdImpression_Interstitial, interstitials);
}

// Works like the interstitial's Show but with the rewarded counter. After two interstitials and
// one rewarded video from zero, this call looks up 3 for all kinds and 1 for rewarded.
void RewardedEventHandler_Adjust::Show(const std::string& placement) {
    DebugLogger::Log(_className, "Show", "placement: " + placement);
    const auto [all, rewarded] = CountImpression(&User::RvImpressionCount, &User::SetRvImpressionCount);
    TrySendImpressionEvent(ValueStyle::AdImpression_All, all);
    TrySendImpressionEvent(ValueStyle::AdImpression_RewardedVideo, rewarded);
}

}  // namespace Korvane::Core::AnalyticsV2::Handlers
