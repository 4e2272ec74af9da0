#pragma once
// The reward board of the ranking screen: the next rank reward, its target rank and amount, and
// the claim button, which can be pressed exactly while the player ranks at or above the target.
#include <functional>
#include <memory>
#include <string>

#include "appcore/Statics/Records.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gameplay/Helper.h"

namespace Ashgrove::WorldRanking::UI {

class RewardBoardView : public BehaviourBase {
public:
    static inline const engine::Color TXT_COLOR_REWARDABLE{0.9686f, 0.6509f, 0.0901f, 1.0f};
    static inline const engine::Color TXT_COLOR{1, 1, 1, 1};
    static constexpr const char* ANI_IDLE = "Idle";
    static constexpr const char* ANI_SHOW = "Show";
    static constexpr const char* ANI_BTN_IDLE = "Idle";
    static constexpr const char* ANI_BTN_REWARDABLE = "Rewardable";
    static constexpr int REWARD_TYPE_COIN = 1;
    static constexpr int REWARD_TYPE_GEM = 2;

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Image> _imgBG;
    engine::Ref<engine::TMP_Text> _txtMyGoal;
    engine::Ref<engine::TMP_Text> _txtRanking;
    engine::Ref<engine::Button> _btn;
    engine::Ref<engine::Animator> _btnAnimator;
    engine::Ref<engine::Image> _imgBtnBG;
    engine::Ref<engine::TMP_Text> _txtReward;
    engine::Ref<engine::Image> _imgCoin;
    engine::Ref<engine::TMP_Text> _txtCoin;
    engine::Ref<engine::Transform> _mark_SpreadHUD;
    std::shared_ptr<engine::Sprite> _sprCoin;
    std::shared_ptr<engine::Sprite> _sprGem;
    std::shared_ptr<engine::Sprite> _sprBtnBG;
    std::shared_ptr<engine::Sprite> _sprBtnRewardableBG;

    void Init();
    void Refresh();
    void Show();
    void Hide();
    void Release();
    // Keeps only the first action given.
    void RegistReddotAction(std::function<void(bool)> action);
    // Pays the shown reward when it can be claimed now, records it and refreshes.
    void OnPressButton();

    // 999 -> "999", 1500 -> "1.50K", 12345 -> "12.3K", 250000 -> "250K", 1500000 -> "1.50M".
    static std::string ToCurrencyStr(int currencyCount);
    // The target-rank text: the rank with its ordinal suffix ("7th", "3rd", "1.50Kth").
    static std::string RankText(int targetRank);

    const std::shared_ptr<Korvane::Statics::WorldRankingRewardData>& ShownData() const { return _data; }
    bool ShownRewardable() const { return _rewardable; }

    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Routine Co_Transition(const char* state, bool interactable);
    void SetReddot(bool on);

    std::function<void(bool)> _activeReddot;
    std::shared_ptr<Korvane::Statics::WorldRankingRewardData> _data;
    bool _rewardable = false;
    engine::Coroutine _coSequence;
    engine::EventToken _btnToken = 0;
};

}  // namespace Ashgrove::WorldRanking::UI
