/*
 * Caches one settings asset and answers id queries from it. Each static reader goes through
 * Instance(), which loads the asset on the first call, then CurPlatform() picks the record to
 * read. An empty string is returned when there is no asset. The cache is a function-local static
 * that Release() puts back to its unloaded state.
 */
#include "ads/AmazonSetting.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/resources/Reflect.h"

namespace Korvane::Ads {

ENGINE_REGISTER_SETTINGS(AmazonSetting, "Korvane::Ads::AmazonSetting");

namespace {
struct Kept {
    // Kept apart from the pointer so that a failed load is remembered: true with a null asset
    // means it was tried and not found.
    bool loaded = false;
    std::shared_ptr<AmazonSetting> asset;
};
Kept& K() {
    static Kept k;
    return k;
}
}  // namespace

void AmazonSetting::SlotIds::Reflect(engine::FieldVisitor& v) {
    v.Field("Banner", Banner);
    v.Field("Interstitial", Interstitial);
    v.Field("RewardedVideo", RewardedVideo);
}

void AmazonSetting::PlatformInfo::Reflect(engine::FieldVisitor& v) {
    v.Field("Id", Id);
    v.Field("SlotIds", SlotIds);
}

void AmazonSetting::Reflect(engine::FieldVisitor& v) {
    v.Field("_aosPlatformInfo", _aosPlatformInfo);
    v.Field("_iosPlatformInfo", _iosPlatformInfo);
}

std::shared_ptr<AmazonSetting> AmazonSetting::Instance() {
    Kept& k = K();
    if (!k.loaded) {
        // Set before the load, so a missing asset costs one attempt and one log line; later calls
        // return null until Release().
        k.loaded = true;
        k.asset = engine::Resources::Load<AmazonSetting>(RESOURCE_PATH);
        if (!k.asset)
            engine::Debug::Log(std::string("[Korvane.Ads.AmazonSetting] no settings asset at ") + RESOURCE_PATH +
                               "; header bidding is off");
    }
    return k.asset;
}

const AmazonSetting::PlatformInfo& AmazonSetting::CurPlatform() const {
    return engine::Application::platform() == engine::RuntimePlatform::Android ? _aosPlatformInfo : _iosPlatformInfo;
}

std::string AmazonSetting::AppId() {
    auto s = Instance();
    return s ? s->CurPlatform().Id : std::string();
}
std::string AmazonSetting::BannerSlotId() {
    auto s = Instance();
    return s ? s->CurPlatform().SlotIds.Banner : std::string();
}
std::string AmazonSetting::InterstitialSlotId() {
    auto s = Instance();
    return s ? s->CurPlatform().SlotIds.Interstitial : std::string();
}
std::string AmazonSetting::RewardedVideoSlotId() {
    auto s = Instance();
    return s ? s->CurPlatform().SlotIds.RewardedVideo : std::string();
}

// Pointers handed out earlier keep their asset alive; the next Instance() loads again.
void AmazonSetting::Release() { K() = Kept{}; }

}  // namespace Korvane::Ads
