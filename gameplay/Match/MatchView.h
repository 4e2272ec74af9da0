#pragma once
// What the match manager asks of its in-match HUD, and the lobby screens it calls around a match.
// The mode's HUD adapter implements IMatchView; the lobby, top and middle bars plug their calls
// into MatchLinks. Every link may stay empty: the match then skips that piece.
#include <array>
#include <functional>

#include "appcore/Statics/Data.h"
#include "engine/math/Math.h"

namespace Ashgrove {

class IMatchSnake;

class IMatchView {
public:
    using Action = std::function<void()>;
    using EAbilityType = Korvane::Statics::EAbilityType;
    virtual ~IMatchView() = default;

    virtual void Init() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void StartNavigate() = 0;
    virtual void StopNavigate() = 0;
    virtual void OnEnd() = 0;
    virtual void ShowEndView(float delayTime, bool showShadow) = 0;
    virtual void RefreshBuffValue(EAbilityType type, int value) = 0;
    // The three highest-ranked snakes; `player` is null (the rows find the player themselves).
    virtual void RefreshRanking(IMatchSnake* player, const std::array<IMatchSnake*, 3>& rankers) = 0;
    virtual void RefreshPlayerRank(IMatchSnake* player, int rank) = 0;
    virtual void RefreshAliveSnakeCount(int count) = 0;
    // A point of the arena as a point of the HUD canvas.
    virtual engine::Vector3 GetScreenPosition(const engine::Vector3& position) = 0;
};

// The main mode's HUD.
class IMainMatchView : public IMatchView {
public:
    virtual void SetBossLevel(int level) = 0;
    virtual void RefreshGameTime(float leftTime) = 0;
    virtual void ShowReviveView(Action onRevive, Action noRevive) = 0;
    virtual void ShowTimeOver(Action callback) = 0;
};

// The season-event mode's HUD.
class IEventMatchView : public IMatchView {
public:
    // The start countdown is over: the HUD starts the match.
    virtual void OnStartDelay() = 0;
    // The opening is over: rank rows and item counters come in.
    virtual void OnEndDelay() = 0;
};

struct MatchLinks {
    std::function<void()> LobbyShow;                    // Lobby::Show()
    std::function<void()> LobbyHide;                    // Lobby::Hide()
    std::function<void()> MiddleBarRefreshRVButtonInfo;  // middle bar RefreshRVButtonInfo()
    std::function<void()> MiddleBarHide;                // middle bar Hide()
    std::function<void()> TopBarOnStart;                // top bar OnStart()
    std::function<void()> MiddleBarOnEventEnd;          // middle bar OnEventEnd()
    // FadeView::DoFade(duration, isFadeIn, then); unset: `then` runs at once.
    std::function<void(float duration, bool isFadeIn, std::function<void()> then)> Fade;
    // CountDownView ShowCountDown_Start(onEnd) and ShowCountDown_AD(onCountdown); unset: the
    // callback runs at once, so the match still starts (and the ad is still asked for).
    std::function<void(std::function<void()> onEnd)> CountDownStart;
    std::function<void(std::function<void()> onCountdown)> CountDownAD;

    static MatchLinks& Current() {
        static MatchLinks links;
        return links;
    }
    static void Reset() { Current() = {}; }
};

}  // namespace Ashgrove
