// Whole event matches in-process, from the shipped scenes and templates with every link of the
// game installed: start-up, the lobby, a switch to the event scene (as the event popup's start
// does), the opening, a match steered by the autopilot, the death, the event result screen and
// the way back to the lobby. Captures of the match and of the result screen go to the data folder
// (and to $ASHGROVE_KEEP_SHOTS when it is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ads/AdManager.h"
#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "appcore/Core/App.h"
#include "appcore/Core/Loader.h"
#include "appcore/Core/SlackLogger.h"
#include "appcore/Core/User.h"
#include "appcore/SceneChangeHelper.h"
#include "appcore/Scenes/GameScenes.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Helper.h"
#include "appcore/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlPainter.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/PlatformConfig.h"
#include "engine/runtime/Script.h"
#include "engine/runtime/Systems.h"
#include "gameplay/Autopilot.h"
#include "gameplay/GameStateManager.h"
#include "gameplay/IngameManager_SeasonEvent.h"
#include "gameplay/Match/MatchView.h"
#include "gameplay/Player.h"
#include "screens/Shop/ShopManager.h"
#include "screens/Shop/UI/ShopView.h"
#include "season_event/CurrencyRegenerator.h"
#include "season_event/SeasonEventManager.h"
#include "season_event/ChristmasEvent/UI/ChristmasEventView.h"
#include "season_event/SnackEvent/UI/SnackEventOnboardingPopup.h"
#include "platform/ads/AdsStandIn.h"
#include "platform/ads/MaxSdk.h"
#include "platform/StandIn.h"
#include "platform/analytics/AnalyticsPlatform.h"
#include "platform/attribution/Adjust.h"
#include "platform/firebase/Firebase.h"
#include "platform/remoteconfig/ByteBrew.h"
#include "platform/social/Facebook.h"
#include "screens/CountDownView.h"
#include "screens/GameLinks.h"
#include "season_event/EventViews.h"
#include "season_event/StartupLinks.h"
#include "screens/Lobby.h"
#include "screens/Result/EventRVRewardManager.h"
#include "screens/Result/EventRewardView.h"
#include "season_event/SnackEvent/UI/SnackEventView.h"
#include "screens/Result/ResultHooks.h"
#include "screens/UI/FadeView.h"
#include "screens/UI/InGameSource.h"
#include "screens/UI/InGameView_SeasonEvent.h"
#include "screens/UI/LobbyLinks.h"
#include "season_event/CurrencyManager.h"
#include "tests/appcore/SaveFolderFixture.h"
#include "tests/fixtures/WholeGameReset.h"
#include "toolkit/Util/SimpleLoading.h"

namespace {

using Ashgrove::EGameMode;
using Ashgrove::EGameState;
using Ashgrove::UserData;
using Ashgrove::SeasonEvent::CurrencyManager;
using Ashgrove::SeasonEvent::ECurrencyType;


class EventSceneTest : public ashgrove_test::SaveFolderFixture {
protected:
    void SetUp() override {
        SaveFolderFixture::SetUp();
        BeforeStart();
        engine::Clock::SetFixed(engine::DateTime(2026, 12, 22, 10, 0, 0));  // both events live
        ASSERT_TRUE(ashgrove_test::BootWholeGame(opts, 7));
    }
    // What the device holds before anything of the game is read.
    virtual void BeforeStart() {}
    void TearDown() override {
        ashgrove_test::ShutDownWholeGame();
        SaveFolderFixture::TearDown();
    }
    void Script(const std::string& text) { ASSERT_EQ(engine::Script::Run(text, opts, "event"), 0) << text; }
    void Shot(const std::string& name) {
        Script("screenshot shots/" + name + "\n");
        engine::PixelBuffer px;
        ASSERT_TRUE(engine::DecodeImageFile((dir / "shots" / name).string(), px, nullptr));
        EXPECT_EQ(px.width, 900);
        EXPECT_EQ(px.height, 1600);
        if (const char* keep = std::getenv("ASHGROVE_KEEP_SHOTS"))
            std::filesystem::copy_file(dir / "shots" / name, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    static Ashgrove::IngameManager_SeasonEvent* Match() {
        return dynamic_cast<Ashgrove::IngameManager_SeasonEvent*>(Ashgrove::IngameManager::Instance());
    }
    size_t Errors() const { return Count(engine::LogType::Error) + Count(engine::LogType::Exception); }

    engine::HostOptions opts;
};

TEST_F(EventSceneTest, ASnackMatchFromTheLobbyToItsResultsAndBack) {
    // The lobby of a player who has played before.
    Script("until-line Ready 20\nseconds 8\n");
    ASSERT_EQ(Ashgrove::GameStateManager::Mode(), EGameMode::Main);
    UserData::TotalAttemptCount = 5;
    UserData::Onboarding_Done = true;  // the introduction was seen
    const int coins = Korvane::Core::User::Coin(), gems = UserData::Jam;
    lines.clear();

    // What the event popup's start button does.
    Ashgrove::SceneChangeHelper::LoadScene(EGameMode::Snack);
    Script("until-line Ready 5\nseconds 2\n");
    Ashgrove::IngameManager_SeasonEvent* match = Match();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->EventMode(), EGameMode::Snack);
    EXPECT_EQ(Ashgrove::GameStateManager::State(), EGameState::Ready);
    EXPECT_EQ(match->Enemys().size(), 12u);
    EXPECT_TRUE(Logged("1 페이즈"));
    EXPECT_FLOAT_EQ(match->InterstitialInterval(), 90.0f);
    Shot("event_countdown.png");

    Script("until-line Playing 6\nseconds 3\n");
    Shot("event_opening.png");
    Script("seconds 40\n");
    ASSERT_EQ(Ashgrove::GameStateManager::State(), EGameState::Playing) << "the autopilot was caught early";
    Shot("event_match.png");
    EXPECT_EQ(UserData::EventAttemptCount, 1);
    EXPECT_NEAR(UserData::EventTryPlaytime, 43.0f, 0.5f);

    // The end: the tally of the match is what the result screen credits.
    auto* player = dynamic_cast<Ashgrove::Player*>(match->Player());
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->EventItemCountDict().empty()) << "no collectible in 43 s of play";
    std::map<ECurrencyType, int> before;
    // An invincible snake cannot die: wait out a shield it picked up.
    for (int i = 0; i < 600 && player->Invincibility(); ++i) engine::FrameLoop::Step(opts.dt);
    const auto tally = player->EventItemCountDict();
    for (const auto& [type, n] : tally) before[type] = CurrencyManager::Instance().GetCurrencyValue(type);
    const int earned = player->EarnedCoin();
    player->Die();
    EXPECT_EQ(Ashgrove::GameStateManager::State(), EGameState::End);
    Script("seconds 2.1\n");
    auto* screen = engine::FindObjectOfType<Ashgrove::UI::EventRewardView>(true);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->SeasonEventType(), Ashgrove::SeasonEvent::ESeasonEventType::Snack);
    Script("seconds 2\n");
    ASSERT_TRUE(screen->IsBarRunning());
    for (const auto& [type, n] : tally)
        EXPECT_EQ(CurrencyManager::Instance().GetCurrencyValue(type), before[type] + n) << static_cast<int>(type);
    Script("seconds 2.2\n");
    Shot("event_result.png");

    Script("press EventRewardView.BTN_NoThanks\nseconds 1\n");
    EXPECT_EQ(Korvane::Core::User::Coin(), coins + earned / 2);
    EXPECT_EQ(UserData::Jam, gems + 1);
    Script("until-line Ready 6\nseconds 1\n");
    EXPECT_EQ(Ashgrove::GameStateManager::Mode(), EGameMode::Main);
    EXPECT_EQ(Ashgrove::GameStateManager::PrePlayGameMode(), EGameMode::Snack);
    // Back from an event match the lobby opens that event's popup again.
    auto* popup = engine::FindObjectOfType<Ashgrove::SeasonEvent::SnackEvent::UI::SnackEventView>(true);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
    Shot("event_popup_after_match.png");
    EXPECT_EQ(Errors(), 0u);
    for (const auto& l : lines)
        if (l.type == engine::LogType::Error) ADD_FAILURE() << l.text;
}

TEST_F(EventSceneTest, TheChristmasSceneOpensWithItsOwnHudAndTuning) {
    Script("until-line Ready 20\nseconds 6\n");
    lines.clear();
    Ashgrove::SceneChangeHelper::LoadScene(EGameMode::Christmas);
    Script("until-line Playing 10\nseconds 9\n");
    Ashgrove::IngameManager_SeasonEvent* match = Match();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->EventMode(), EGameMode::Christmas);
    EXPECT_EQ(match->EventData()->_eventItemType.front(), Ashgrove::GameItemType::Beads);
    auto* hud = engine::FindObjectOfType<Ashgrove::UI::InGameView_SeasonEvent>(true);
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->_eventItemHud);
    EXPECT_EQ(hud->_eventItemHud->gameObject()->name(), "EventItemHUD_Christmas");
    EXPECT_TRUE(hud->_eventItemHud->gameObject()->activeInHierarchy());
    Shot("event_christmas.png");

    // Its results, and the video through the ad layer's stand-in (which pays by default).
    auto* player = dynamic_cast<Ashgrove::Player*>(match->Player());
    ASSERT_NE(player, nullptr);
    for (int i = 0; i < 600 && player->Invincibility(); ++i) engine::FrameLoop::Step(opts.dt);
    player->Die();
    Script("seconds 6\n");
    auto* screen = engine::FindObjectOfType<Ashgrove::UI::EventRewardView>(true);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->SeasonEventType(), Ashgrove::SeasonEvent::ESeasonEventType::Christmas);
    Shot("event_christmas_result.png");
    const Ashgrove::EventRVRewardInstance* bonus = screen->BonusUnderArrow();
    ASSERT_NE(bonus, nullptr);
    const ECurrencyType type = bonus->Type();
    const int count = bonus->Count(), before = CurrencyManager::Instance().GetCurrencyValue(type);
    EXPECT_EQ(static_cast<int>(type) / 100, 1);
    Script("press EventRewardView.BTN_AD\nseconds 1.5\n");
    EXPECT_EQ(CurrencyManager::Instance().GetCurrencyValue(type), before + count);
    Script("until-line Ready 6\n");
    EXPECT_EQ(Ashgrove::GameStateManager::PrePlayGameMode(), EGameMode::Christmas);
    EXPECT_EQ(Errors(), 0u);
    for (const auto& l : lines)
        if (l.type == engine::LogType::Error) ADD_FAILURE() << l.text;
}

// Every way a player taps into the event match, from a lobby that opens its popups by itself.
// Taps are at the buttons' places on the 900 x 1600 screen.
constexpr const char* kTapPopupPlay = "tap 605 1333";    // the event popup's start button
constexpr const char* kTapPopupClose = "tap 825 211";    // the event popup's close button
constexpr const char* kTapOnboardingPlay = "tap 448 1167";
constexpr const char* kTapShopVideo = "tap 448 1233";    // the shop's apples-for-a-video tile
constexpr const char* kTapShopClose = "tap 810 251";
constexpr const char* kTapSnackButton = "tap 811 401";   // the middle bar's Snack event button

class EventEntryTest : public EventSceneTest {
protected:
    void BeforeStart() override {
        // The event side keeps its stores for the process: start them from this device's files.
        Ashgrove::SeasonEvent::SeasonEventManager::ResetForTests();
        Ashgrove::SeasonEvent::CurrencyRegenerator::ResetForTests();
        CurrencyManager::ResetForTests();
        Ashgrove::Shop::ShopManager::ResetForTests();
        // A player of five matches; the Snack introduction still to come unless seen.
        WriteEncoded(UserData::FILE_NAME, std::string(R"({"TotalAttemptCount":"5","Event_Onboarding_Done":")") +
                                              (onboardingSeen ? "true" : "false") + "\"}");
        if (apples >= 0) {
            WriteEncoded("se_c_em", R"([{"t":"100","v":")" + std::to_string(apples) + "\"}]");
            WriteEncoded("ag_se_cr_100", "2026/12/22 09:59:00");  // seen before: no first fill
        }
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    // At the match's first Playing frame nothing of the lobby is left over it.
    void ExpectTheMatchUncovered() {
        Script("until-line Playing 20\n");
        ASSERT_EQ(Ashgrove::GameStateManager::Mode(), EGameMode::Snack);
        ASSERT_EQ(Ashgrove::GameStateManager::State(), EGameState::Playing);
        using namespace Ashgrove::SeasonEvent;
        EXPECT_FALSE(Shown(engine::FindObjectOfType<SnackEvent::UI::SnackEventOnboardingPopup>(true)));
        EXPECT_FALSE(Shown(engine::FindObjectOfType<SnackEvent::UI::SnackEventView>(true)));
        EXPECT_FALSE(Shown(engine::FindObjectOfType<ChristmasEvent::UI::ChristmasEventView>(true)));
        EXPECT_FALSE(Shown(engine::FindObjectOfType<Ashgrove::Shop::UI::ShopView>(true)));
        Shot("event_entry_first_playing_frame.png");
    }

    bool onboardingSeen = false;
    int apples = -1;  // -1: as a first sight fills them
};

TEST_F(EventEntryTest, StartFromTheDailyPopupOverTheIntroduction) {
    Script("until-line Ready 20\nseconds 10\n");
    ASSERT_TRUE(Shown(engine::FindObjectOfType<Ashgrove::SeasonEvent::SnackEvent::UI::SnackEventOnboardingPopup>(true)));
    Script(std::string(kTapPopupPlay) + "\n");
    ExpectTheMatchUncovered();
}

TEST_F(EventEntryTest, StartFromTheIntroductionOnceTheDailyPopupIsClosed) {
    Script("until-line Ready 20\nseconds 10\n" + std::string(kTapPopupClose) + "\nseconds 1\n" + kTapOnboardingPlay + "\n");
    ExpectTheMatchUncovered();
}

// A player who has seen the introduction and holds fewer apples than the price of 5.
class EventEntryShortOfApplesTest : public EventEntryTest {
protected:
    EventEntryShortOfApplesTest() {
        onboardingSeen = true;
        apples = 2;
    }
};

TEST_F(EventEntryShortOfApplesTest, StartAfterBuyingApplesInTheShop) {
    Script("until-line Ready 20\nseconds 10\n" + std::string(kTapPopupPlay) + "\nseconds 2\n");
    ASSERT_TRUE(Shown(engine::FindObjectOfType<Ashgrove::Shop::UI::ShopView>(true)));
    Script(std::string(kTapShopVideo) + "\nseconds 2\n" + kTapShopClose + "\nseconds 2\n");
    EXPECT_EQ(CurrencyManager::Instance().GetCurrencyValue(ECurrencyType::Apple), 12);
    Script(std::string(kTapSnackButton) + "\nseconds 1\n" + kTapPopupPlay + "\n");
    ExpectTheMatchUncovered();
}

}  // namespace
