/*
 * Gives each test its own save folder, engine world and static sheets, then tears them down again.
 * SetUp clears shared state, builds the user and one empty scene, and parses the sheets last.
 * ResetStatics runs at both ends of a test because the managers, hooks and sheet tables are static
 * and outlive the fixture object. During a test, LoadStatics can be called again with edited
 * sheets, Restart imitates a new run, and StartApp, Frame and Seconds drive the frame loop.
 */
#pragma once
// A fresh data folder and world with the shipped resources and static sheets, the clock standing
// at a chosen moment, and the season-event services forgotten so that the first use of each
// builds it from what is on disk, as at the start of a run.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/fixtures/FreshEngine.h"
#include "ads/Tidewell/Ads/AdsHelper.h"
#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Core/App.h"
#include "appcore/Core/User.h"
#include "appcore/SceneChangeHelper.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Records.h"
#include "appcore/UserData.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/MainThread.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/PlatformConfig.h"
#include "engine/runtime/Systems.h"
#include "gameplay/RVRewardManager.h"
#include "screens/Onboarding/SnackView.h"
#include "screens/PopupHelper.h"
#include "gameplay/Skin/SkinManager.h"
#include "screens/Skin/SkinShopManager.h"
#include "screens/UI/LobbyLinks.h"
#include "season_event/CurrencyManager.h"
#include "season_event/CurrencyRegenerator.h"
#include "season_event/SeasonEventLinks.h"
#include "season_event/SeasonEventManager.h"
#include "tests/appcore/SaveFolderFixture.h"
#include "toolkit/Util/SimpleLoading.h"

namespace season_event_test {

using Ashgrove::SeasonEvent::CurrencyManager;
using Ashgrove::SeasonEvent::CurrencyRegenerator;
using Ashgrove::SeasonEvent::ECurrencyType;
using Ashgrove::SeasonEvent::SeasonEventManager;
using Ashgrove::SeasonEvent::ChristmasEvent::ChristmasEventManager;
using Ashgrove::SeasonEvent::SnackEvent::SnackEventManager;
using engine::DateTime;

class SeasonEventTest : public ashgrove_test::SaveFolderFixture {
protected:
    // Default step, one frame at 60 per second; Frame and Seconds accept another to cover long
    // spans in fewer steps.
    static constexpr double kDt = 1.0 / 60;

    void SetUp() override {
        SaveFolderFixture::SetUp();
        engine::Debug::SetFilterLogType(engine::LogType::Log);
        ashgrove_test::FreshEngine();
        engine::PlatformConfig::Clear();
        // Must come before the Init calls, since it ends by releasing the user, and before
        // LoadStatics, since it empties the sheet tables.
        ResetStatics();
        Korvane::Core::User::Init();
        Ashgrove::UserData::Init();
        // The build list holds a single scene whose builder adds nothing, so index 0 loads an
        // empty scene for tests to fill.
        engine::SceneManager::SetBuildList({{"Main", [](engine::Scene&) {}}});
        engine::SceneManager::LoadSceneNow(0);
        LoadStatics();
    }
    void TearDown() override {
        // Runs before the world is torn down, while the objects that the hooks and services may
        // refer to still exist. The base class goes last, mirroring SetUp.
        ResetStatics();
        engine::World::Reset();
        engine::FrameLoop::ResetSystems();
        engine::MainThread::Clear();
        engine::Resources::UnloadAll();
        engine::PlatformConfig::Clear();
        engine::Paths::SetResourcePath("");
        SaveFolderFixture::TearDown();
    }
    static void ResetStatics() {
        SeasonEventManager::ResetForTests();
        CurrencyRegenerator::ResetForTests();
        CurrencyManager::ResetForTests();
        // A factory from FakeViewFactory::Make captures a pointer to that object, often a local of
        // the test, so one left set here would dangle in the next test.
        SnackEventManager::ViewFactory = nullptr;
        ChristmasEventManager::ViewFactory = nullptr;
        Ashgrove::Skin::SkinShopManager::Reset();
        Ashgrove::SkinManager::Reset();
        Korvane::Statics::DataBase::Clear();
        Korvane::Tidewell::Ads::AdsHelper::ResetForTests();
        Ashgrove::RVRewardManager::ResetForTests();
        Korvane::Util::SimpleLoading::ResetForTests();
        Ashgrove::UI::LobbyLinks::Reset();
        Ashgrove::UI::SnackView::IsChristmasLive = nullptr;
        Korvane::Tidewell::Analytics::AnalyticsHelper::Sources.LiveEventCompletedQuestCount = nullptr;
        Ashgrove::PopupHelper::Reset();
        Ashgrove::SceneChangeHelper::RemoveAllListners();
        Korvane::Core::App::ResetStatics();
        Korvane::Core::User::Release();
    }

    static nlohmann::ordered_json Sheet(const std::string& file) {
        std::string text;
        // EXPECT rather than ASSERT because the function returns a value. A failed read is
        // recorded but does not stop here, and parse then throws if the text is not valid JSON.
        EXPECT_TRUE(engine::ReadFile(engine::JoinPath(ASHGROVE_RESOURCE_DIR, "text/statics/" + file + ".json"), text));
        return nlohmann::ordered_json::parse(text);
    }
    // Sets a key of a key-value sheet (adding the row when missing), or removes it (nullptr).
    static void SetKey(nlohmann::ordered_json& sheet, const std::string& key, const char* value) {
        // Only the first row with the key is changed. Erasing invalidates the iterator, which is
        // harmless because the function returns straight after. Removing a key that is absent does
        // nothing.
        for (auto it = sheet.begin(); it != sheet.end(); ++it)
            if ((*it).value("key", "") == key) {
                if (value)
                    (*it)["value"] = value;
                else
                    sheet.erase(it);
                return;
            }
        // The sheet is an array, so this appends one object such as {"key": "a", "value": "3"}.
        // Values are stored as strings, even numeric ones.
        if (value) sheet.push_back({{"key", key}, {"value", value}});
    }
    using SheetEdit = std::function<void(nlohmann::ordered_json& snack, nlohmann::ordered_json& christmas,
                                         nlohmann::ordered_json& remoteConfig, nlohmann::ordered_json& regen)>;
    // The shipped sheets the season events read, edited first when asked.
    static void LoadStatics(const SheetEdit& edit = {}) {
        using namespace Korvane::Statics;
        DataBase::Clear();
        auto snack = Sheet("SnackEventData_1"), christmas = Sheet("ChristmasEventData_1");
        auto remote = Sheet("RemoteConfig_1"), regen = Sheet("SeasonEventCurrencyRegenData_1");
        // The edit works on parsed copies before they are dumped and handed to the tables, so the
        // files on disk stay as shipped. Only these four sheets can be edited; the three read
        // below are loaded unchanged.
        if (edit) edit(snack, christmas, remote, regen);
        DataBase::Parse<SnackEventData>(snack.dump());
        DataBase::Parse<ChristmasEventData>(christmas.dump());
        DataBase::Parse<RemoteConfig>(remote.dump());
        DataBase::Parse<SeasonEventCurrencyRegenData>(regen.dump());
        DataBase::Parse<SeasonEventCurrencyData>(Sheet("SeasonEventCurrencyData_1").dump());
        DataBase::Parse<SkinData>(Sheet("SkinData_1").dump());
        DataBase::Parse<SkinShop>(Sheet("SkinShop_1").dump());
    }

    // A new run: only what is on disk (files and preferences) is remembered.
    static void Restart() {
        // Unlike ResetStatics, this leaves the sheets, view factories, ad state and user in place,
        // so edits passed to LoadStatics still apply after the restart.
        SeasonEventManager::ResetForTests();
        CurrencyRegenerator::ResetForTests();
        CurrencyManager::ResetForTests();
        engine::PlayerPrefs::Reload();
    }
    static void At(const DateTime& now) { engine::Clock::SetFixed(now); }

    // The app object hosts the regeneration ticker; its own start-up chain is stopped at once.
    void StartApp() {
        auto* go = engine::GameObject::Create("App");
        app = go->AddComponent<Korvane::Core::App>();
        Frame();
        app->StopAllCoroutines();
        // Sets the log filter from SetUp again, now that the app has been created and has run a
        // frame.
        engine::Debug::SetFilterLogType(engine::LogType::Log);
    }
    static void Frame(int n = 1, double dt = kDt) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::Step(dt);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so 1 second at the default step
    // gives 60 frames even if the division lands just below. A span under half a step runs none.
    static void Seconds(double s, double dt = kDt) { Frame(static_cast<int>(s / dt + 0.5), dt); }

    // The answer the platform file gives to every rewarded video.
    static void Rewarded(const std::string& answer) {
        engine::PlatformConfig::Set({{"ads", {{"rewarded", answer}}}});
    }
    static int Balance(ECurrencyType type) { return CurrencyManager::Instance().GetCurrencyValue(type); }
    static void SetBalance(ECurrencyType type, int value) {
        auto& store = CurrencyManager::Instance();
        // The store is changed by a difference, so the target is turned into one: going from 7 to
        // 3 adds -4.
        store.TryAddCurrencyValue(type, value - store.GetCurrencyValue(type));
    }

    // Null until StartApp runs. The game object owns the component, so this pointer must not be
    // deleted or used after the world is reset.
    Korvane::Core::App* app = nullptr;
};

}  // namespace season_event_test
