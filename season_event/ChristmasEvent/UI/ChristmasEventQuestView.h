#pragma once
// One quest row of the Christmas popup: the collectible's icon and name, a gauge with "x/y", and the
// claim button once the quest is complete; after the claim, the reward mark. Changes seen at a
// refresh are animated (the gauge grows, the claim button pops in, the reward mark is revealed).
#include "engine/ui/UI.h"
#include "season_event/EventViewsCommon.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::SeasonEvent::ChristmasEvent::UI {

class ChristmasEventQuestView_Base : public Korvane::UIv2::UIBase {
public:
    struct NotRewarded {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Button> BTN_Cheat;
        engine::Ref<engine::Button> BTN_Claim;
        engine::Ref<engine::GameObject> GO_FullGauge;
        engine::Ref<engine::GameObject> GO_ClaimDisabled;
        engine::Ref<engine::Image> IMG_QuestIcon;
        engine::Ref<engine::Image> IMG_RewardIcon;
        engine::Ref<engine::RectTransform> RTF_Gauge;
        engine::Ref<engine::Text> TMP_CurrencyName;
        engine::Ref<engine::Text> TMP_Gauge;
        engine::Ref<engine::Text> TMP_Claim;
        void Reflect(engine::FieldVisitor& v) { Core::ReflectNotRewardedParts(*this, v); }
    };
    struct Rewarded {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Image> IMG_RewardIcon;
        engine::Ref<engine::Text> TMP_Completed;
        void Reflect(engine::FieldVisitor& v) { Core::ReflectRewardedParts(*this, v); }
    };

    NotRewarded CLS_NotRewarded;
    Rewarded CLS_Rewarded;

    void Reflect(engine::FieldVisitor& v) override;
};

class ChristmasEventQuestView final : public Core::EventQuestView<ChristmasEventQuestView_Base> {
public:
    static const Core::QuestViewConfig& Configuration();
    ChristmasEventQuestView();
};

}  // namespace Ashgrove::SeasonEvent::ChristmasEvent::UI
