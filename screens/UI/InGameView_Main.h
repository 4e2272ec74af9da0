#pragma once
// The main mode's HUD: the clock with its last-seconds alert, the boss's level, the time-over
// and boss-fight banners, the revive popup and the way to the result screens.
#include <functional>

#include "engine/anim/Tween.h"
#include "screens/UI/InGameView.h"

namespace Ashgrove::UI {

class InGameView_Main : public InGameView {
public:
    using Action = std::function<void()>;
    static constexpr const char* PATH_RANKINGVIEW = "UI/RankingView";
    static constexpr const char* PATH_REWARDVIEW = "UI/RewardView";
    static constexpr const char* PATH_REVIVEVIEW = "UI/ReviveView";
    static constexpr float kTimeOverFade = 0.7f;

    void Init() override;
    void OnEnd() override;
    void SetBossLevel(int level);
    void RefreshGameTime(float leftTime);
    void ShowReviveView(Action onRevive, Action noRevive);
    void ShowTimeOver(Action callback);
    void ShowBossFight(float fadeDuration);
    void ShowEndView(float delayTime, bool showShadow) override;

    // "mm:ss" of the clock for t seconds left: whole seconds, halves to even; empty below 0.
    static std::string TimeText(float leftTime);
    bool IsTimerAlertRunning() const { return _isTimmerAction; }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Ref<engine::GameObject> _bossRank;
    engine::Ref<engine::GameObject> _leftTime;
    engine::Ref<engine::Text> _bossLevel;
    engine::Ref<engine::Text> _timeText;
    engine::Ref<engine::Text> _timeAlertText;
    engine::Ref<engine::RectTransform> _bossFightText;
    engine::Ref<engine::RectTransform> _welldoneText;

private:
    engine::Routine Co_WaitTouch(bool showShadow, engine::Ref<engine::GameObject> board);
    engine::Routine Co_NextFrame(Action action);
    void OpenRankingView(bool showShadow);

    bool _isTimmerAction = false;
    engine::Tween _alertPulse;
};

}  // namespace Ashgrove::UI
