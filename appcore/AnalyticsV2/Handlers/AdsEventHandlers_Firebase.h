#pragma once
// The Firebase ad handlers, one per ad kind: every step of the kind goes out as the kind's event
// with its action, placement and first-show flag (failures with the error's source and code).

#include "appcore/AnalyticsV2/Handlers/FirebaseHelper.h"

namespace Korvane::Core::AnalyticsV2::Handlers {

class InterstitialEventHandler_Firebase final : public FirebaseAdsEventHandler {
public:
    static constexpr const char* FIRST_SHOW_KEY = "av2_ieh_if";
    InterstitialEventHandler_Firebase()
        : FirebaseAdsEventHandler("InterstitialEventHandler_Firebase", EFirebaseEvent::ad_interstitial,
                                  FIRST_SHOW_KEY) {}
    // The impression of an ad whose unit id is not one of ours.
    void SendInvalidUnitIdEvent(const RevenuePaidInfo& info);
};

class RewardedEventHandler_Firebase final : public FirebaseAdsEventHandler {
public:
    static constexpr const char* FIRST_SHOW_KEY = "av2_reh_if";
    RewardedEventHandler_Firebase()
        : FirebaseAdsEventHandler("RewardedEventHandler_Firebase", EFirebaseEvent::ad_rewarded, FIRST_SHOW_KEY) {}
    void SendInvalidUnitIdEvent(const RevenuePaidInfo& info);
};

class BannerEventHandler_Firebase final : public FirebaseAdsEventHandler {
public:
    static constexpr const char* FIRST_SHOW_KEY = "av2_beh_if";
    BannerEventHandler_Firebase()
        : FirebaseAdsEventHandler("BannerEventHandler_Firebase", EFirebaseEvent::ad_banner, FIRST_SHOW_KEY) {}

protected:
    // A banner's placement is its ad unit id: hidden in the debug lines.
    void LogStep(const char* operation, const std::string& placement, bool isFirst) override;
};

// Writes its lines straight to the engine log, in every build.
class NativeAdEventHandler_Firebase final : public FirebaseAdsEventHandler {
public:
    static constexpr const char* FIRST_SHOW_KEY = "av2_naeh_if";
    NativeAdEventHandler_Firebase()
        : FirebaseAdsEventHandler("NativeAdEventHandler_Firebase", EFirebaseEvent::ad_native, FIRST_SHOW_KEY) {}

protected:
    void LogStep(const char* operation, const std::string& placement, bool isFirst) override;
    void LogClick(const std::string& adUnitId) override;
    void LogFail(const char* operation, const std::string& placement, const ErrorInfo& errorInfo) override;
    void LogRevenue(const std::string& adUnitId, const RevenuePaidInfo& info) override;

private:
    static void Line(const char* operation, const std::string& text);
};

}  // namespace Korvane::Core::AnalyticsV2::Handlers
