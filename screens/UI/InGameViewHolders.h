#pragma once
// Reference holders of the per-mode HUD templates. The per-mode HUDs share InGameView_Base
// instead, so nothing derives from these; they only name the parts of their templates.
#include "screens/UI/InGameView.h"

namespace Ashgrove::UI {

// The main HUD: the shared parts without the alive counter, with the clock and the boss's level.
class InGameView_Main_Base : public Korvane::UIv2::UIBase {
public:
    using Rank = InGameView_Base::Rank;
    using Buff = InGameView_Base::Buff;

    std::vector<Rank> LIST_CLS_Rank;
    Buff CLS_GoldBuff;
    Buff CLS_SpeedBuff;
    Buff CLS_EXPBuff;
    engine::Ref<engine::GameObject> GO_Joystick;
    engine::Ref<engine::GameObject> GO_Buff;
    engine::Ref<engine::Text> TMP_Time;
    engine::Ref<engine::Text> TMP_BossLevel;
    engine::Ref<engine::RectTransform> RTF_StretchRect;
    engine::Ref<engine::RectTransform> RTF_TargetAnchor;
    engine::Ref<engine::RectTransform> RTF_Navigation;
    engine::Ref<engine::RectTransform> RTF_Arrow;
    engine::Ref<engine::RectTransform> RTF_Crown;

    void Reflect(engine::FieldVisitor& v) override;
};

// The event HUD holds exactly the shared parts.
class InGameView_SeasonEvent_Base : public InGameView_Base {};

}  // namespace Ashgrove::UI
