#pragma once
// The coin reward after a main-mode match: the coins earned, a multiplier bar whose arrow sweeps
// over the slots x2 x3 x4 x3 x2 (bought with a rewarded video), a no-thanks button, the gem for a
// match that reached the boss fight and the silhouette-skin progress; then back to the lobby.
#include <memory>
#include <vector>

#include "appcore/Statics/Records.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove {

class RewardView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Button> BTN_NoThanks;
    engine::Ref<engine::Button> BTN_AD;
    engine::Ref<engine::GameObject> GO_JamImage;
    engine::Ref<engine::GameObject> GO_CoinReward;
    engine::Ref<engine::GameObject> GO_ShadowReward;
    engine::Ref<engine::Image> IMG_PercentBG;
    engine::Ref<engine::Image> IMG_SkinTitleBG;
    engine::Ref<engine::Image> IMG_SkinBG;
    engine::Ref<engine::Image> IMG_CoinTitleBG;
    engine::Ref<engine::Image> IMG_MoneyBG;
    engine::Ref<engine::Image> IMG_SkinBGLine;
    engine::Ref<engine::Image> IMG_RandomBoxBG;
    engine::Ref<engine::Image> IMG_Arrow;
    engine::Ref<engine::Image> IMG_Skin;
    engine::Ref<engine::Image> IMG_Coin;
    engine::Ref<engine::RectTransform> RTF_CoinImage;
    engine::Ref<engine::TMP_Text> TMP_Percent;
    engine::Ref<engine::TMP_Text> TMP_CoinAD;
    engine::Ref<engine::TMP_Text> TMP_JamCount;
    engine::Ref<engine::TMP_Text> TMP_CoinCount;
    engine::Ref<engine::TMP_Text> TMP_NewSkin;

    void Reflect(engine::FieldVisitor& v) override;
};

namespace UI {

class RewardView : public RewardView_Base {
public:
    static constexpr const char* VIEW_SKIN_REWARD_PATH = "Skin/UI/SkinRewardView";
    static constexpr float kSweepSeconds = 1.0f;

    std::vector<engine::Ref<engine::TMP_Text>> _rvMultiplyTMPs;
    int _rvMultiplyValue = 2;
    bool _isStopMultiply = false;

    // playerAlive: the match reached the boss fight.
    void Init(bool playerAlive);
    void ShowSkinRewardView(const Korvane::Statics::ShadowReward& shadowReward);
    void ShowMulitplyRV();
    void OnButtonEvent(engine::Button* button) override;

    // The slot (0-based) whose boundaries [b0 + k s, b0 + (k + 1) s) hold x, or -1 (an end
    // boundary or outside).
    static int SlotAt(float x, float b0, float s, int n);
    // The multiplier of a slot: 2, 3, 4, 3, 2; 0 for a slot beyond the fifth.
    static int MultiplierOfSlot(int slot);
    // Silhouette fill for `remaining` matches left of `playCount`, in [0, 1]; a row that needs
    // no match reads as full.
    static float ShadowFill(int remaining, int playCount);

    bool IsBarRunning() const { return _barRunning; }
    int EarnedCoin() const { return _earned; }

    void Reflect(engine::FieldVisitor& v) override;
    void Update() override;

private:
    void StartBar();
    void StepBar(float dt);
    void HideButtons();
    void Pay(engine::Button* from, int multiplier);
    void ExitSequence();
    void Pop(engine::Transform* t);

    int _earned = 0;
    bool _barRunning = false;
    float _t = 0, _b0 = 0, _s = 0;
    int _slots = 0;
    engine::Vector2 _start, _end;
};

}  // namespace UI
}  // namespace Ashgrove
