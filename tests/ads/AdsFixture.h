#pragma once
// A fresh world with the engine's systems and a data folder of its own, every ad state and SDK
// stand-in reset, the clock standing still, Firebase ready so that ad reports reach the
// analytics journal, and helpers for remote configuration, a configured network and the reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/fixtures/FreshEngine.h"
#include "ads/AdManager.h"
#include "ads/Adapter/IAdapter.h"
#include "ads/AmazonSetting.h"
#include "ads/AppOpenAdManager.h"
#include "ads/InterstitialManager.h"
#include "ads/UMPHelper.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/Core/App.h"
#include "appcore/Core/User.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "appcore/UserData.h"
#include "engine/core/Clock.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/PlatformConfig.h"
#include "engine/runtime/Systems.h"
#include "platform/StandIn.h"
#include "platform/ads/AdsStandIn.h"
#include "platform/ads/AmazonAds.h"
#include "platform/ads/MaxSdk.h"
#include "platform/ads/MobileAds.h"
#include "platform/ads/Ump.h"
#include "platform/analytics/AnalyticsPlatform.h"
#include "tests/appcore/FirebaseJournal.h"
#include "tests/appcore/SaveFolderFixture.h"

namespace ads_test {

using Json = nlohmann::ordered_json;

// An adapter the test answers by hand.
struct FakeAdapter : Korvane::Ads::Adapter::IAdapter {
    InterstitialCallback interstitial;
    RewardedCallback rewarded;
    std::string lastPlacement;
    bool ready = false;
    int loads = 0, inits = 0, interstitialRequests = 0, rewardedRequests = 0;

    void OnApplicationPause(bool) override {}
    void Init() override { ++inits; }
    void LoadBanner(Korvane::Ads::AdManager::BannerPosiiton) override {}
    void HideBanner() override {}
    void ShowBanner() override {}
    void LoadInterstitial() override { ++loads; }
    void ShowInterstitial(InterstitialCallback cb, const std::string& placement, bool, float) override {
        ++interstitialRequests;
        lastPlacement = placement;
        interstitial = std::move(cb);
    }
    void HideInterstitial() override {}
    void CancelInterstitial() override {}
    bool IsInterstitialReady() override { return ready; }
    bool IsRewardedVideoReady() override { return ready; }
    void ShowRewardedVideo(RewardedCallback cb, const std::string& placement, bool, float) override {
        ++rewardedRequests;
        lastPlacement = placement;
        rewarded = std::move(cb);
    }
    bool IsMRECReady() override { return false; }
    void ShowMREC() override {}
    void HideMREC() override {}
};

class AdsTest : public ashgrove_test::SaveFolderFixture {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        SaveFolderFixture::SetUp();
        ashgrove_test::FreshEngine();
        engine::PlatformConfig::Clear();
        Korvane::Statics::DataBase::Clear();
        ResetAds();
        Korvane::Core::AnalyticsV2::AnalyticsSender::Reset();
        platform::analytics::ResetReadiness();
        platform::analytics::SetReady(platform::analytics::Service::Firebase, true);
        Korvane::Core::App::SetIsInitedFirebase(true);
        Korvane::Core::User::Release();
        Korvane::Core::User::Init();
        Korvane::Core::User::LastAdTime() = engine::Clock::Now();  // kept in memory across records
        Ashgrove::UserData::Init();
        engine::SceneManager::SetBuildList({{"Main", [](engine::Scene&) {}}});
        engine::SceneManager::LoadSceneNow(0);
    }
    void TearDown() override {
        engine::World::Reset();
        ResetAds();
        engine::FrameLoop::ResetSystems();
        engine::MainThread::Clear();
        engine::PlatformConfig::Clear();
        Korvane::Statics::DataBase::Clear();
        Korvane::Core::AnalyticsV2::AnalyticsSender::Reset();
        platform::analytics::ResetReadiness();
        Korvane::Core::App::SetIsInitedFirebase(false);
        Korvane::Core::User::Release();
        Ashgrove::UserData::Init();
        engine::Resources::UnloadAll();
        engine::Paths::SetResourcePath("");
        SaveFolderFixture::TearDown();
    }

    static void ResetAds() {
        using namespace Korvane::Ads;
        AdManager::ResetForTests();
        AdManager::AdapterFactory = nullptr;
        Ashgrove::InterstitialAds::InterstitialManager::Lobby::ResetForTests();
        Ashgrove::InterstitialAds::InterstitialManager::EndGame::ResetForTests();
        UMPHelper::ResetForTests();
        AppOpenAdManager::ResetForTests();
        AmazonSetting::Release();
        Korvane::BuildTools::BuildSetting::Release();
        platform::ads::MaxSdk::Reset();
        platform::ads::AmazonAds::Reset();
        platform::ads::StoreBidding::Reset();
        platform::ads::ump::ResetStandIn();
        platform::ads::mobileads::AppOpenAd::Reset();
        platform::ads::DropAnswers();
        platform::DropPendingAnswers();
    }

    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Step(kDt);
    }
    static void Seconds(double s) { Frame(static_cast<int>(s / kDt + 0.5)); }
    // Moves the local clock on by `s` seconds.
    static void Later(double s) { engine::Clock::SetFixed(engine::Clock::Now().AddSeconds(s)); }

    // Remote-configuration rows, as the static data would hold them: {"IS_ON", "1"}, ...
    static void SetRemoteConfig(const std::vector<std::pair<std::string, std::string>>& rows) {
        Json sheet = Json::array({Json{{"key", "string"}}});
        for (const auto& [k, v] : rows) sheet.push_back(Json{{"key", k}, {"value", v}});
        Korvane::Statics::DataBase::Clear();
        Korvane::Statics::DataBase::Parse<Korvane::Statics::RemoteConfig>(sheet.dump());
    }
    // Rules that let every interstitial through.
    static void OpenGate() {
        SetRemoteConfig({{"IS_ON", "1"}, {"IS_START_LV", "0"}, {"IS_INTERVAL", "0"}, {"IS_N_SECSHOW", "0;100"}});
        Korvane::Core::User::LastAdTime() = engine::Clock::Now().AddSeconds(-60);
    }

    // A build with an ad SDK key and ad unit ids, through the data folder's local settings.
    void UseNetwork(Json extra = Json::object()) const {
        Json settings = {{"_adSdkKey", "test-sdk-key"},        {"_interstitial_ios", "is-unit"},
                         {"_rewardedVideo_ios", "rv-unit"},    {"_banner_ios", "banner-unit"},
                         {"_mrec_ios", ""},                    {"_appopen_ads_ios", "aoa-unit"}};
        for (auto it = extra.begin(); it != extra.end(); ++it) settings[it.key()] = it.value();
        std::ofstream(dir / "settings.json") << settings.dump();
        // The settings asset is cached with the resources; read it again.
        engine::Resources::UnloadAll();
        Korvane::BuildTools::BuildSetting::Release();
    }
    // A header-bidding settings asset in a resource folder of the test's own (the shipped
    // resources hold none); the build settings come along from the shipped folder.
    void UseAmazonSetting(const std::string& appId, const std::string& slot) {
        const auto res = dir / "res";
        std::filesystem::create_directories(res / "Korvane");
        std::filesystem::copy_file(std::filesystem::path(ASHGROVE_RESOURCE_DIR) / "Korvane/BuildSetting.json",
                                   res / "Korvane/BuildSetting.json", std::filesystem::copy_options::overwrite_existing);
        const Json info = {{"Id", appId}, {"SlotIds", {{"Banner", slot}, {"Interstitial", slot}, {"RewardedVideo", slot}}}};
        std::ofstream(res / "Korvane/AmazonSetting.json")
            << Json{{"type", "Korvane::Ads::AmazonSetting"}, {"fields", {{"_aosPlatformInfo", info}, {"_iosPlatformInfo", info}}}}
                   .dump();
        engine::Paths::SetResourcePath(res.string());
        engine::Resources::UnloadAll();
        Korvane::Ads::AmazonSetting::Release();
        Korvane::BuildTools::BuildSetting::Release();
    }

    // Ad reports that reached Firebase, as "Operation:placement" (ad delegators of `kind`:
    // "Interstitial", "Rewarded", "Banner"; revenue as "RevenuePaid:<ad unit>") or the custom
    // event names (kind "Custom").
    std::vector<std::string> Reports(const std::string& kind) const {
        const auto journal = In(platform::analytics::kJournalFileName);
        if (kind == "Custom") return ashgrove_test::FirebaseCustomEvents(journal);
        std::vector<std::string> out;
        for (const auto& e : ashgrove_test::FirebaseEvents(journal)) {
            // A paid ad's impression event names no ad kind: it shows with every kind.
            if (e.name == "ad_impression") {
                out.push_back("RevenuePaid:" + e.parameters.value("ad_unit_name", ""));
                continue;
            }
            if (e.name != ashgrove_test::FirebaseAdEvent(kind)) continue;
            out.push_back(ashgrove_test::AdStepOf(e.parameters.value("action", "")) + ":" +
                          e.parameters.value("placement", ""));
        }
        return out;
    }
    // Lines of the ad stand-ins' journal whose call is `call`.
    std::vector<Json> AdJournal(const std::string& service, const std::string& call) const {
        std::vector<Json> out;
        std::ifstream in(In("ads_journal.jsonl"));
        for (std::string line; std::getline(in, line);) {
            Json j = Json::parse(line);
            if (j["service"] == service && j["call"] == call) out.push_back(std::move(j));
        }
        return out;
    }
};

}  // namespace ads_test
