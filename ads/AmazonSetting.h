#pragma once
// The header-bidding settings asset at "Korvane/AmazonSetting": the app id and the slot ids of
// each platform. Loaded once; without the asset every id reads as empty and header bidding is off.
#include <memory>
#include <string>

#include "engine/resources/Resources.h"

namespace Korvane::Ads {

class AmazonSetting : public engine::SettingsAsset {
public:
    static constexpr const char* RESOURCE_PATH = "Korvane/AmazonSetting";

    struct SlotIds {
        std::string Banner;
        std::string Interstitial;
        std::string RewardedVideo;
        void Reflect(engine::FieldVisitor& v);
    };
    struct PlatformInfo {
        std::string Id;
        AmazonSetting::SlotIds SlotIds;
        void Reflect(engine::FieldVisitor& v);
    };

    // The asset, loaded on first use; null when it is missing.
    static std::shared_ptr<AmazonSetting> Instance();
    // Null-safe readers for the running platform (Android: the _aos record, else the _ios one).
    static std::string AppId();
    static std::string BannerSlotId();
    static std::string InterstitialSlotId();
    static std::string RewardedVideoSlotId();
    static void Release();  // tests

    const PlatformInfo& CurPlatform() const;
    void Reflect(engine::FieldVisitor& v) override;

    PlatformInfo _aosPlatformInfo;
    PlatformInfo _iosPlatformInfo;
};

}  // namespace Korvane::Ads
