#pragma once
// The build settings: a settings asset at "Korvane/BuildSetting", loaded on first use and kept.
//
// The repository holds placeholders ("SET_IN_ENVIRONMENT") for the keys, tokens and ad unit ids.
// Real values come at run time, in this order, the later winning:
//   1. the asset's own value;
//   2. the environment: ASHGROVE_ADJUST_KEY, ASHGROVE_ADJUST_SECRET, ASHGROVE_SLACK_BOT_TOKEN,
//      ASHGROVE_AD_SDK_KEY, ASHGROVE_AD_UNIT_<NAME> with NAME one of REWARDED_AOS,
//      INTERSTITIAL_AOS, BANNER_AOS, MREC_AOS, APPOPEN_AOS and the same with _IOS;
//   3. "settings.json" in the data folder: a JSON object with the asset's field names
//      ({"_adjust": "...", "_dev": false, ...}); text fields and the two switches only.
// A placeholder that is still there reads as empty. No value of these fields is ever logged.
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/resources/Resources.h"

namespace Korvane::BuildTools {

class BuildSetting : public engine::SettingsAsset {
public:
    static constexpr const char* RESOURCE_PATH = "Korvane/BuildSetting";
    static constexpr const char* PLACEHOLDER = "SET_IN_ENVIRONMENT";
    static constexpr const char* LOCAL_SETTINGS_FILE = "settings.json";
    // Chat channel of the error reporter when the asset names none.
    static constexpr const char* DEFAULT_SLACK_CHANNEL = "C0ASHGROVE0";

    enum class AdUnit { Rewarded, Interstitial, Banner, Mrec, AppOpen };

    // Loads the asset on first use; null (logged) when it is missing.
    static std::shared_ptr<BuildSetting> singleton();
    // Drops the kept asset so that the next read loads again (tests, a changed data folder).
    static void Release();

    static bool IS_DEV();
    static std::string CODE();
    static std::string ADJUST_KEY();
    static std::string ADJUST_SECRET();
    static std::string APPLE_STORE_ID();
    static std::string SLACK();  // the default channel when the asset's is empty
    static std::string DEVELOPER_ID();
    static std::shared_ptr<engine::Asset> PartnerLogo();  // none: the maker-only logo
    // The switch of the asset already loaded; false before, and it does not load it.
    static bool IS_ON_DEBUGLOG_AT_RELEASEMODE();
    // On Android the _aos field, on every other platform the _ios one.
    static std::string REWARDED_AD_ID();
    static std::string INTERSTITIAL_AD_ID();
    static std::string BANNER_AD_ID();
    static std::string MREC_AD_ID();
    static std::string APPOPEN_AD_ID();
    static std::string SLACK_BOT_TOKEN();
    static std::string AD_SDK_KEY();
    static std::string FIREBASE_URL();

    // The ad unit id of this asset for a platform.
    const std::string& AdUnitId(AdUnit unit, engine::RuntimePlatform platform) const;

    void Reflect(engine::FieldVisitor& v) override;
    // Applies the environment and the local settings file, then empties placeholders.
    void OnLoaded() override;

    // Fields in declaration order.
    bool _dev = false;
    std::string _code;
    std::string _adjust;
    std::string _adjust_secret;
    std::string _apple_store_id;
    std::string _slack;
    std::string _developerId;
    std::string _rewardedVideo_aos;
    std::string _interstitial_aos;
    std::string _banner_aos;
    std::string _rewardedVideo_ios;
    std::string _interstitial_ios;
    std::string _banner_ios;
    std::string _mrec_aos;
    std::string _mrec_ios;
    std::string _appopen_ads_aos;
    std::string _appopen_ads_ios;
    std::shared_ptr<engine::Asset> _partnerLogo;
    bool _isOnDebugLogAtReleaseMode = false;
    std::string _slackBotToken;
    std::string _adSdkKey;
    std::string _firebaseUrl;

private:
    void ApplyLocalFile();
};

}  // namespace Korvane::BuildTools
