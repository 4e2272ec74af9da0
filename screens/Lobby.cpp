/*
 * Runs the lobby's entry steps and holds the single lobby view. Show first makes sure Init has
 * loaded the view, then uses TotalAttemptCount to decide which ads, review request and event
 * popups this entry gets, and finally brings up the bars, the fade and the view. Saved flags in
 * UserData and the mode reported by PrePlayGameMode steer the event and interstitial choices.
 * Calls to the bars and banner pass through LobbyHooks, so a set hook replaces the real view or
 * service.
 */
#include "screens/Lobby.h"

#include "ads/InterstitialManager.h"
#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Core/InappReview.h"
#include "appcore/Core/User.h"
#include "appcore/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameplay/GameStateManager.h"
#include "ads/Tidewell/Ads/AdsHelper.h"
#include "screens/LobbyHooks.h"
#include "screens/SeasonEventHooks.h"
#include "screens/UI/MiddleView.h"
#include "screens/UI/TopView.h"
#include "screens/UI/FadeView.h"
#include "screens/Shop/ShopManager.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove {

namespace {
using Korvane::Tidewell::Analytics::AnalyticsHelper;
using Korvane::Tidewell::Analytics::SubCategory;
using SeasonEvent::ESeasonEventType;

using Korvane::Tidewell::Ads::AdsHelper;
using Korvane::Tidewell::Ads::EInterstitialPlacement;

// Takes the mode played before this lobby entry, not the scene's current one. Christmas and Snack
// share one placement, and a mode without a case, such as Unknown at a first entry, gives Unknown.
EInterstitialPlacement EndGamePlacement(EGameMode lastMode) {
    switch (lastMode) {
        case EGameMode::Main: return EInterstitialPlacement::End_Game;
        case EGameMode::Christmas:
        case EGameMode::Snack: return EInterstitialPlacement::Event_End_Game;
        default: return EInterstitialPlacement::Unknown;
    }
}

void MiddleShow() {
    LobbyHooks::Call(LobbyHooks::MiddleShow, [] {
        if (UI::MiddleView* m = UI::MiddleView::Instance()) m->Show();
    });
}
void MiddleHide() {
    LobbyHooks::Call(LobbyHooks::MiddleHide, [] {
        if (UI::MiddleView* m = UI::MiddleView::Instance()) m->Hide();
    });
}
void TopShow() {
    LobbyHooks::Call(LobbyHooks::TopShow, [] {
        if (UI::TopView* t = UI::TopView::Instance()) t->Show();
    });
}
void TopHide() {
    LobbyHooks::Call(LobbyHooks::TopHide, [] {
        if (UI::TopView* t = UI::TopView::Instance()) t->Hide();
    });
}

// Offers the latest live event once. Snack sets and saves Onboarding_Done straight after asking
// for its popup, while Christmas leaves that to the event button's callback.
void EventOnboarding() {
    SeasonEvent::IEventManager* live = SeasonEventHooks::GetLatestLive();
    if (!live) return;  // stays pending for a later entry
    switch (live->SeasonEventTypeEnum()) {
        case ESeasonEventType::Snack:
            LobbyHooks::Call(LobbyHooks::MiddleShowSnackOnboarding, [] {
                if (UI::MiddleView* m = UI::MiddleView::Instance()) m->ShowSnackEventOnboardingPopup();
            });
            UserData::Onboarding_Done = true;
            UserData::Save();
            break;
        case ESeasonEventType::Christmas:
        {
            SeasonEvent::IEventManager* christmas = live;
            // The flag is set inside the callback, so if it never runs, Onboarding_Done stays
            // false and a later entry offers the onboarding again.
            auto opened = [christmas](engine::RectTransform*) {
                christmas->ShowPopup(nullptr, nullptr);
                UserData::Onboarding_Done = true;
                UserData::Save();
            };
            // Tested by hand because LobbyHooks::Call takes only hooks without arguments, and this
            // one needs the event type and the callback.
            if (LobbyHooks::MiddleShowEventButton) LobbyHooks::MiddleShowEventButton(ESeasonEventType::Christmas, opened);
            else if (UI::MiddleView* m = UI::MiddleView::Instance()) m->ShowEventButton(ESeasonEventType::Christmas, opened);
            break;
        }
        default: break;
    }
}

// Chooses by the mode played before: Unknown asks the live event for its once-a-day popup, an
// event mode reopens that event's own popup, and Main opens nothing. GetEvent may give null, in
// which case nothing opens.
void EventPopup() {
    switch (GameStateManager::PrePlayGameMode()) {
        case EGameMode::Unknown:
            if (SeasonEvent::IEventManager* live = SeasonEventHooks::GetLatestLive()) live->ShowTodayPopup();
            break;
        case EGameMode::Christmas:
            if (SeasonEvent::IEventManager* christmas = SeasonEventHooks::GetEvent(ESeasonEventType::Christmas))
                christmas->ShowPopup(nullptr, nullptr);
            break;
        case EGameMode::Snack:
            if (SeasonEvent::IEventManager* snack = SeasonEventHooks::GetEvent(ESeasonEventType::Snack))
                snack->ShowPopup(nullptr,
                                 [](bool start) { AnalyticsHelper::SendCustomEventInvoluntaryEventPopupClose(start); });
            break;
        default: break;
    }
}
}  // namespace

// Does its work once. When the prefab is missing, _initiated stays false, so the next Show or Hide
// tries again and repeats the currency and RV refreshes too.
void Lobby::Init() {
    if (_initiated) return;
    if (SeasonEventHooks::RefreshCurrencyListener) SeasonEventHooks::RefreshCurrencyListener(SeasonEvent::ECurrencyType::Apple);
    Shop::ShopManager::Instance().RefreshOnChangeRVCount();
    if (!_lobbyView) {
        UI::LobbyView* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<UI::LobbyView>(PATH, nullptr);
        if (!view) {
            engine::Debug::LogError(std::string("LobbyView ") + PATH + "에 프리팹이 없습니다.");
            return;
        }
        _lobbyView = engine::Ref<UI::LobbyView>(view);
        // The view is held in a static and reused by later scene loads, so it must outlive the
        // scene it was created in.
        engine::GameObject::DontDestroyOnLoad(view->gameObject());
    }
    _initiated = true;
}

// The thresholds add up as n grows. With n = 2 the entry switches app-open ads on if they are off
// and asks for a review; with n = 3 it shows the banner and event steps; with n = 4 the
// interstitial and lobby timer join in.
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
        LobbyHooks::Call(LobbyHooks::BannerLoadBottom,
                         [] { AdsHelper::Banner::Load(Korvane::Tidewell::Ads::EBannerPosition::Bottom); });
        LobbyHooks::Call(LobbyHooks::BannerShow, [] { AdsHelper::Banner::Show(); });
        if (mainScene && !UserData::Onboarding_Done) EventOnboarding();
        // The flag is read afresh here, so an onboarding that sets it at once, as Snack does, lets
        // EventPopup run in the same entry.
        if (mainScene && UserData::Onboarding_Done) EventPopup();
    }
    if (n >= 4 && mainScene) {
        // The watch counters and the analytics event belong to the callback, so they change only
        // when the interstitial manager runs it.
        InterstitialAds::InterstitialManager::EndGame::Show(EndGamePlacement(GameStateManager::PrePlayGameMode()), [] {
            ++UserData::CurrentStageISWatchCount;
            ++UserData::TotalIsWatchCount;
            UserData::Save();
            AnalyticsHelper::SendDesignEvent(EGameMode::Main, SubCategory::ISVC);
        });
        InterstitialAds::InterstitialManager::Lobby::PlayTimer();
    }

    MiddleShow();
    TopShow();
    UI::FadeView::DoFade(1.0f, false, nullptr);
    if (_lobbyView) _lobbyView->Show();

    if (n == 0) {
        // Before the first match only the tap-to-start label stays.
        MiddleHide();
        if (_lobbyView) _lobbyView->HideUpgradeView();
        TopHide();
    }
}

// May load the view itself when called before Show. The middle and top bars are left as they are.
void Lobby::Hide() {
    Init();
    if (_lobbyView) _lobbyView->Hide();
}

// Reference and flag are cleared together so that the next Init loads a fresh view.
void Lobby::ResetForTests() {
    if (UI::LobbyView* view = _lobbyView.get()) engine::Object::DestroyImmediate(view->gameObject());
    _lobbyView.reset();
    _initiated = false;
}

}  // namespace Ashgrove
