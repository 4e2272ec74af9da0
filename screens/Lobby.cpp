#include "screens/Lobby.h"

#include "ads/InterstitialManager.h"
#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Core/InappReview.h"
#include "appcore/Core/User.h"
#include "appcore/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameplay/GameStateManager.h"
#include "screens/LobbyHooks.h"
#include "screens/UI/FadeView.h"
#include "screens/Shop/ShopManager.h"
#include "season_event/CurrencyManager.h"
#include "season_event/SeasonEventManager.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove {

namespace {
using Korvane::Tidewell::Analytics::AnalyticsHelper;
using Korvane::Tidewell::Analytics::SubCategory;
using SeasonEvent::ESeasonEventType;

// EInterstitialPlacement values of the end-of-match request.
constexpr int kPlacementUnknown = 0;
constexpr int kPlacementEndGame = 1;
constexpr int kPlacementEventEndGame = 2;

int EndGamePlacement(EGameMode lastMode) {
    switch (lastMode) {
        case EGameMode::Main: return kPlacementEndGame;
        case EGameMode::Christmas:
        case EGameMode::Snack: return kPlacementEventEndGame;
        default: return kPlacementUnknown;
    }
}

void EventOnboarding() {
    SeasonEvent::IEventManager* live = SeasonEvent::SeasonEventManager::Instance().GetLatestLiveManagerInstance();
    if (!live) return;  // stays pending for a later entry
    switch (live->SeasonEventTypeEnum()) {
        case ESeasonEventType::Snack:
            LobbyHooks::Call(LobbyHooks::MiddleShowSnackOnboarding);
            UserData::Onboarding_Done = true;
            UserData::Save();
            break;
        case ESeasonEventType::Christmas:
            if (LobbyHooks::MiddleShowEventButton) {
                SeasonEvent::IEventManager* christmas = live;
                LobbyHooks::MiddleShowEventButton(ESeasonEventType::Christmas, [christmas](engine::RectTransform*) {
                    christmas->ShowPopup(nullptr, nullptr);
                    UserData::Onboarding_Done = true;
                    UserData::Save();
                });
            }
            break;
        default: break;
    }
}

void EventPopup() {
    switch (GameStateManager::PrePlayGameMode()) {
        case EGameMode::Unknown:
            if (SeasonEvent::IEventManager* live =
                    SeasonEvent::SeasonEventManager::Instance().GetLatestLiveManagerInstance())
                live->ShowTodayPopup();
            break;
        case EGameMode::Christmas:
            if (SeasonEvent::ChristmasEventManager::Instance)
                SeasonEvent::ChristmasEventManager::Instance->ShowPopup(nullptr, nullptr);
            break;
        case EGameMode::Snack:
            if (SeasonEvent::SnackEventManager::Instance)
                SeasonEvent::SnackEventManager::Instance->ShowPopup(
                    nullptr, [](bool start) { AnalyticsHelper::SendCustomEventInvoluntaryEventPopupClose(start); });
            break;
        default: break;
    }
}
}  // namespace

void Lobby::Init() {
    if (_initiated) return;
    SeasonEvent::CurrencyManager::Instance().RefreshListner(SeasonEvent::ECurrencyType::Apple);
    Shop::ShopManager::Instance().RefreshOnChangeRVCount();
    if (!_lobbyView) {
        UI::LobbyView* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<UI::LobbyView>(PATH, nullptr);
        if (!view) {
            engine::Debug::LogError(std::string("LobbyView ") + PATH + "에 프리팹이 없습니다.");
            return;
        }
        _lobbyView = engine::Ref<UI::LobbyView>(view);
        engine::GameObject::DontDestroyOnLoad(view->gameObject());
    }
    _initiated = true;
}

void Lobby::Show() {
    Init();
    const int n = UserData::TotalAttemptCount;
    const bool mainScene = GameStateManager::Mode() == EGameMode::Main;

    if (n >= 1 && !Korvane::Core::User::IsOnOpenAppAds()) {
        Korvane::Core::User::SetIsOnOpenAppAds(true);
        Korvane::Core::User::Save();
    }
    if (n == 2) Korvane::Core::InappReview::Show();
    if (n >= 3) {
        LobbyHooks::Call(LobbyHooks::BannerLoadBottom);
        LobbyHooks::Call(LobbyHooks::BannerShow);
        if (mainScene && !UserData::Onboarding_Done) EventOnboarding();
        if (mainScene && UserData::Onboarding_Done) EventPopup();
    }
    if (n >= 4 && mainScene) {
        InterstitialAds::InterstitialManager::EndGame::Show(EndGamePlacement(GameStateManager::PrePlayGameMode()), [] {
            ++UserData::CurrentStageISWatchCount;
            ++UserData::TotalIsWatchCount;
            UserData::Save();
            AnalyticsHelper::SendDesignEvent(EGameMode::Main, SubCategory::ISVC);
        });
        InterstitialAds::InterstitialManager::Lobby::PlayTimer();
    }

    LobbyHooks::Call(LobbyHooks::MiddleShow);
    LobbyHooks::Call(LobbyHooks::TopShow);
    UI::FadeView::DoFade(1.0f, false, nullptr);
    if (_lobbyView) _lobbyView->Show();

    if (n == 0) {
        // Before the first match only the tap-to-start label stays.
        LobbyHooks::Call(LobbyHooks::MiddleHide);
        if (_lobbyView) _lobbyView->HideUpgradeView();
        LobbyHooks::Call(LobbyHooks::TopHide);
    }
}

void Lobby::Hide() {
    Init();
    if (_lobbyView) _lobbyView->Hide();
}

void Lobby::ResetForTests() {
    if (UI::LobbyView* view = _lobbyView.get()) engine::Object::DestroyImmediate(view->gameObject());
    _lobbyView.reset();
    _initiated = false;
}

}  // namespace Ashgrove
