#pragma once
// The result screen of a season-event match: half the coins earned and one gem; the event
// currencies collected, credited one by one to the event-currency store (the event's quests
// follow each credit); then a bar of random bonuses with a sweeping arrow, where the bonus under
// the arrow when the player asks for a rewarded video is credited once the video pays out.
// Afterwards it fades to black and goes back to the lobby. One template per event
// ("UI/EventRewardView_Snack", "UI/EventRewardView_Christmas").
#include <functional>
#include <utility>
#include <vector>

#include "ads/Tidewell/Ads/AdPlacements.h"
#include "appcore/Statics/SeasonEventTypes.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Routine.h"
#include "engine/ui/UI.h"
#include "appcore/EGameMode.h"
#include "screens/Result/EventRVRewardManager.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove {

class EventRewardView_Base : public Korvane::UIv2::UIBase {
public:
    struct Item {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Image> IMG_Icon;
        engine::Ref<engine::Text> TMP_Count;
        void Reflect(engine::FieldVisitor& v);
    };

    std::vector<Item> LIST_CLS_Item;
    engine::Ref<engine::Button> BTN_NoThanks;
    engine::Ref<engine::Button> BTN_AD;
    engine::Ref<engine::GameObject> GO_MoneyBG;
    engine::Ref<engine::GameObject> GO_RandomTitle;
    engine::Ref<engine::GameObject> GO_CoinTitle;
    engine::Ref<engine::GameObject> GO_CoinReward;
    engine::Ref<engine::GameObject> GO_RandomBox;
    engine::Ref<engine::GameObject> GO_Title;
    engine::Ref<engine::GameObject> GO_CollectedItem;
    engine::Ref<engine::GameObject> GO_ItemLayout;
    engine::Ref<engine::Image> IMG_Coin;
    engine::Ref<engine::Image> IMG_RandomBoxBG;
    engine::Ref<engine::Image> IMG_Arrow;
    engine::Ref<engine::Image> IMG_BonusItem;
    engine::Ref<engine::Image> IMG_Dimd;
    engine::Ref<engine::RectTransform> RTF_CoinImage;
    engine::Ref<engine::Text> TMP_BonusCount;
    engine::Ref<engine::Text> TMP_JamCount;
    engine::Ref<engine::Text> TMP_CoinCount;
    std::vector<engine::Ref<engine::Image>> LIST_IMG_Bonus;
    std::vector<engine::Ref<engine::Text>> LIST_TMP_Bonus;

    void Reflect(engine::FieldVisitor& v) override;
};

namespace UI {

class EventRewardView : public EventRewardView_Base {
public:
    using RewardCallback = std::function<void()>;
    using ECurrencyType = SeasonEvent::ECurrencyType;
    using ESeasonEventType = SeasonEvent::ESeasonEventType;
    using ERewardedPlacement = Korvane::Tidewell::Ads::ERewardedPlacement;
    // The collected currencies with their amounts, in the order they are credited.
    using InfoDict = std::vector<std::pair<ECurrencyType, int>>;

    static constexpr float kEnterDelay = 0.5f;      // before the first collected row, after the last
    static constexpr float kNoThanksDelay = 2.0f;   // the bar runs this long before "no thanks" shows
    static constexpr float kAdDelay = 0.5f;         // busy indicator before the video is asked for
    static constexpr float kLeaveDelay = 2.0f;      // after paying, before the fade
    static constexpr float kFadeDuration = 0.5f;

    void Init(ESeasonEventType seasonEventType);
    void ShowReward(const InfoDict& infoDict);
    void ShowMulitplyRV();
    void ShowNothanks();
    void OnButtonEvent(engine::Button* button) override;

    // The slot under the arrow at x, for the slot borders p_0 .. p_m (a border shared by two
    // slots counts for the later one); -1 outside them.
    static int SlotUnder(const std::vector<float>& borders, float x);
    // A slot picture's scale with the arrow at fraction f (0..1) across its slot.
    float SlotScale(float f) const;

    ESeasonEventType SeasonEventType() const { return _seasonEventType; }
    EGameMode Mode() const { return _mode; }
    ERewardedPlacement RewardPlacement() const { return _rewardPlacement; }
    const std::vector<EventRVRewardInstance>& RewardInstances() const { return _rvRewardInstances; }
    // The bonus under the arrow; null before the bar has run or over a slot without a bonus.
    const EventRVRewardInstance* BonusUnderArrow() const;
    bool IsStopMultiply() const { return _isStopMultiply; }
    bool IsBarRunning() const { return _barRunning; }
    int PaidCoin() const { return _earned / 2; }

    void Reflect(engine::FieldVisitor& v) override;

    // Editor values.
    float _arrowSweepTime = 1.0f;
    float _onSweepIconSize = 1.3f;
    engine::AnimationCurve _iconScaleCurve;
    engine::Ref<engine::RectTransform> _arrowStartPos;
    engine::Ref<engine::RectTransform> _arrowEndPos;

private:
    engine::Routine Co_ShowCollectedItems(InfoDict infoDict);
    engine::Routine Co_Bar();
    void StepBar(float dt);
    void Credit(ECurrencyType type, int amount);
    void HideButtons();
    void PayBase(engine::Button* coinFrom, engine::Button* jamFrom);
    void Leave(bool sendStageClear);
    void FailToLobby(const InfoDict& infoDict);

    std::vector<EventRVRewardInstance> _rvRewardInstances;
    int _rvInstance = -1;  // index into _rvRewardInstances
    bool _isStopMultiply = false;
    bool _barRunning = false;
    EGameMode _mode = EGameMode::Unknown;
    ESeasonEventType _seasonEventType = ESeasonEventType::Unknown;
    ERewardedPlacement _rewardPlacement = ERewardedPlacement::Unknown;
    RewardCallback _rewardCallback;
    int _earned = 0;

    // The bar's sweep.
    float _t = 0;
    engine::Vector2 _start, _end;
    std::vector<float> _borders;
};

}  // namespace UI
}  // namespace Ashgrove
