/*
 * Fills the function slots through which match, HUD, counters and result screens reach one another
 * without direct calls. The lambdas look up their target when called, so installing needs no
 * screen or match to exist yet, and a new match is picked up without installing again. If the
 * target is absent, a slot does nothing, returns a neutral value or runs the caller's continuation
 * so that the game goes on. Install before the counters start, since EventItemHUD tests its link
 * once in _Start.
 */
#include "screens/GameLinks.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "gameplay/GameStateManager.h"
#include "gameplay/IngameManager.h"
#include "gameplay/Match/MatchView.h"
#include "gameplay/Player.h"
#include "gameplay/SoundManager.h"
#include "screens/CountDownView.h"
#include "screens/Lobby.h"
#include "screens/Match/EventHudAdapter.h"
#include "screens/Match/MainHudAdapter.h"
#include "screens/PopupHelper.h"
#include "screens/Result/EventRVRewardManager.h"
#include "screens/Result/EventRewardView.h"
#include "screens/Result/RankingView.h"
#include "screens/Result/ResultHooks.h"
#include "screens/Result/RewardView.h"
#include "screens/Shop/ShopLinks.h"
#include "screens/Skin/SkinShopManager.h"
#include "screens/UI/FadeView.h"
#include "screens/UI/InGameSource.h"
#include "screens/UI/InGameView.h"
#include "screens/UI/LobbyLinks.h"
#include "screens/UI/MiddleView.h"
#include "screens/UI/TopView.h"
#include "screens/WorldRanking/WorldRankingManager.h"

namespace Ashgrove {

namespace {
// Null when there is no IngameManager, or when it has no player yet.
IMatchPlayer* MatchPlayer() {
    IngameManager* m = IngameManager::Instance();
    return m ? m->Player() : nullptr;
}
// The cast gives null both for no player and for a match player of another class, so callers need
// a single test.
Player* EventPlayer() { return dynamic_cast<Player*>(MatchPlayer()); }
}  // namespace

void InstallGameplayScreens() {
    MainHudAdapter::Install();
    EventHudAdapter::Install();
    Skin::SkinShopManager::Install();
    // Taken by reference, as are the tables below: assigning to a copy would leave the shared
    // slots empty.
    GameStateManager::StartLinks& start = GameStateManager::Links();
    start.EventRVRewardManagerInit = [] { EventRVRewardManager::Init(); };
    start.WorldRankingRefresh = [] { WorldRanking::WorldRankingManager::Refresh(true, true); };
}

void InstallGameLinks() {
    // Included here, so a caller of InstallGameLinks need not call InstallGameplayScreens as well.
    InstallGameplayScreens();
    MatchLinks& match = MatchLinks::Current();
    match.LobbyShow = [] { Lobby::Show(); };
    match.LobbyHide = [] { Lobby::Hide(); };
    match.MiddleBarRefreshRVButtonInfo = [] {
        if (UI::MiddleView* m = UI::MiddleView::Instance()) m->RefreshRVButtonInfo();
    };
    match.MiddleBarHide = [] {
        if (UI::MiddleView* m = UI::MiddleView::Instance()) m->Hide();
    };
    match.TopBarOnStart = [] {
        if (UI::TopView* t = UI::TopView::Instance()) t->OnStart();
    };
    match.MiddleBarOnEventEnd = [] {
        if (UI::MiddleView* m = UI::MiddleView::Instance()) m->OnEventEnd();
    };
    match.Fade = [](float duration, bool isFadeIn, std::function<void()> then) {
        UI::FadeView::DoFade(duration, isFadeIn, std::move(then));
    };
    match.CountDownStart = [](std::function<void()> onEnd) {
        // Instance() creates the overlay on first use and returns null if its prefab is missing.
        // onEnd is moved only in the branch that hands it over, so the other branch can still call
        // it.
        if (CountDownView* c = CountDownView::Instance())
            c->ShowCountDown_Start(std::move(onEnd));
        else if (onEnd)
            onEnd();  // no overlay: the match starts at once
    };
    // Without an overlay the callback runs at once, with no five-second wait.
    match.CountDownAD = [](std::function<void()> onCountdown) {
        if (CountDownView* c = CountDownView::Instance())
            c->ShowCountDown_AD(std::move(onCountdown));
        else if (onCountdown)
            onCountdown();
    };

    UI::InGameLinks& hud = UI::InGameLinks::Current();
    hud.StartMatch = [] {
        if (GameStateManager* g = GameStateManager::Instance()) g->OnStart();
    };
    hud.PlayBGM = [] {
        if (SoundManager* s = SoundManager::Instance()) s->PlayBGM();
    };
    hud.HideTopView = [] {
        if (UI::TopView* t = UI::TopView::Instance()) t->Hide();
    };
    hud.TopViewOnEndView = [] {
        if (UI::TopView* t = UI::TopView::Instance()) t->OnEndView();
    };
    hud.HideMiddleView = [] {
        if (UI::MiddleView* m = UI::MiddleView::Instance()) m->Hide();
    };
    hud.MiddleViewShowEventReady = [] {
        if (UI::MiddleView* m = UI::MiddleView::Instance()) {
            m->Show();
            m->OnEventReady();
        }
    };
    hud.InitRankingView = [](engine::GameObject* board, bool showShadow, std::function<void()> waitTouch) {
        // Covers both a null board and a board without a RankingView.
        RankingView* view = board ? board->GetComponent<RankingView>() : nullptr;
        if (!view) {
            // A board without its screen still lets the player go on.
            if (waitTouch) waitTouch();
            return;
        }
        // The view reports a bool that this slot's callback does not take, so the wrapper drops
        // it.
        view->Init(showShadow, [waitTouch](bool) {
            if (waitTouch) waitTouch();
        });
    };
    hud.InitRewardView = [](engine::GameObject* screen, bool showShadow) {
        if (UI::RewardView* view = screen ? screen->GetComponent<UI::RewardView>() : nullptr) view->Init(showShadow);
    };
    hud.InitEventRewardView = [](engine::GameObject* screen, int seasonEventType, const UI::InGameSource::ItemCounts& counts) {
        auto* view = screen ? screen->GetComponent<UI::EventRewardView>() : nullptr;
        if (!view) return;
        UI::EventRewardView::InfoDict info;
        // Ids are cast by number, so the source must use the numbering of ECurrencyType. Entries
        // keep the order of counts.
        for (const auto& [id, count] : counts) info.emplace_back(static_cast<SeasonEvent::ECurrencyType>(id), count);
        // Init sets the event type before ShowReward is given the items.
        view->Init(static_cast<SeasonEvent::ESeasonEventType>(seasonEventType));
        view->ShowReward(info);
    };

    // The event match's player, for the item counters of the event HUD.
    using ECurrencyType = SeasonEvent::ECurrencyType;
    // Separates two cases for EventItemHUD: nullopt when there is no match, 0 when there is one
    // but its player is not a Player. The return type is spelled out because the two returns have
    // different types.
    UI::LobbyLinks::GetEventItemCount = [](ECurrencyType type) -> std::optional<int> {
        if (!IngameManager::Instance()) return std::nullopt;
        Player* p = EventPlayer();
        return p ? p->GetGetEventItemCount(type) : 0;
    };
    // The listener is attached to the current player. Without one it is discarded and the token is
    // 0, so a counter has to start after the player exists to receive counts.
    UI::LobbyLinks::RegistOnGetEventItem = [](ECurrencyType type, std::function<void(int)> listener) {
        Player* p = EventPlayer();
        return p ? static_cast<UI::LobbyLinks::Token>(p->RegistOnGetEventItem(type, std::move(listener))) : 0;
    };
    // Looks the player up again; if it is gone, nothing is removed.
    UI::LobbyLinks::UnregistOnGetEventItem = [](ECurrencyType type, UI::LobbyLinks::Token token) {
        if (Player* p = EventPlayer()) p->UnregistOnGetEventItem(type, static_cast<engine::EventToken>(token));
    };
    UI::LobbyLinks::GetPlayerHeadScreenPos = [] {
        IngameManager* m = IngameManager::Instance();
        return m ? m->GetPlayerHeadScreenPos() : engine::Vector3{0, 0, 0};
    };

    // Without a player the result screens get rank 1, and level and earned coins of 0 from the two
    // hooks below.
    ResultHooks::PlayerRank = [] {
        IMatchPlayer* p = MatchPlayer();
        return p ? p->Rank() : 1;
    };
    ResultHooks::PlayerLevel = [] {
        IMatchPlayer* p = MatchPlayer();
        return p ? p->Level() : 0;
    };
    ResultHooks::PlayerEarnedCoin = [] {
        IMatchPlayer* p = MatchPlayer();
        return p ? p->EarnedCoin() : 0;
    };
    // Names follow the ranking order, but null snakes and snakes without an object are skipped. A
    // ranking of A, null, B gives A, B, so a name's index is not necessarily its rank.
    ResultHooks::RankedSnakeNames = [] {
        std::vector<std::string> names;
        if (IngameManager* m = IngameManager::Instance())
            for (IMatchSnake* s : m->SnakeRanking())
                if (engine::GameObject* go = s ? s->SnakeObject() : nullptr) names.push_back(go->name());
        return names;
    };

    // What the bars and counters reach in the popup notifier, the fade and the match.
    UI::LobbyLinks::AddPopupListener = [](std::function<void(bool)> listener) {
        return static_cast<UI::LobbyLinks::Token>(PopupHelper::AddListner(std::move(listener)));
    };
    // Takes the token returned by AddPopupListener and casts it back to the notifier's own type.
    UI::LobbyLinks::RemovePopupListener = [](UI::LobbyLinks::Token token) {
        PopupHelper::RemoveListner(static_cast<engine::EventToken>(token));
    };
    UI::LobbyLinks::DoFade = [](float duration, bool isFadeIn, UI::LobbyLinks::Callback then) {
        UI::FadeView::DoFade(duration, isFadeIn, std::move(then));
    };
    UI::LobbyLinks::GetPlayerHeadScreenPos = [] {
        IngameManager* m = IngameManager::Instance();
        return m ? m->GetPlayerHeadScreenPos() : engine::Vector3{0, 0, 0};
    };

    Shop::InstallShopLinks();
    // The crown arrow widens when the player's snake transforms.
    Player::AddNavigationOffsetHook = [](float offset) {
        // Searches for the view on each call, so none has to be stored; outside a match screen the
        // offset is ignored.
        if (UI::InGameView* view = engine::FindObjectOfType<UI::InGameView>()) view->AddNavigationOffset(offset);
    };
}

}  // namespace Ashgrove
