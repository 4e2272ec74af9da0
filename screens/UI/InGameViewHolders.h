#pragma once
// Reference holders of the per-mode HUD templates. The per-mode HUDs share InGameView_Base
// instead, so nothing derives from these; they only name the parts of their templates.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::UI {

class InGameView_Main_Base : public Korvane::UIv2::UIBase {
public:
    struct Rank {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Image> IMG_BG;
        engine::Ref<engine::Text> TMP_Info;
        engine::Ref<engine::Text> TMP_Level;
        void Reflect(engine::FieldVisitor& v);
    };
    struct Buff {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Text> TMP_Value;
        void Reflect(engine::FieldVisitor& v);
    };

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

class InGameView_SeasonEvent_Base : public Korvane::UIv2::UIBase {
public:
    struct Rank {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Image> IMG_BG;
        engine::Ref<engine::Text> TMP_Info;
        engine::Ref<engine::Text> TMP_Level;
        void Reflect(engine::FieldVisitor& v);
    };
    struct Buff {
        engine::Ref<engine::GameObject> GO_Self;
        engine::Ref<engine::RectTransform> RTF_Self;
        engine::Ref<engine::Text> TMP_Value;
        void Reflect(engine::FieldVisitor& v);
    };

    std::vector<Rank> LIST_CLS_Rank;
    Buff CLS_GoldBuff;
    Buff CLS_SpeedBuff;
    Buff CLS_EXPBuff;
    engine::Ref<engine::GameObject> GO_Joystick;
    engine::Ref<engine::GameObject> GO_Buff;
    engine::Ref<engine::Text> TMP_AliveCount;
    engine::Ref<engine::RectTransform> RTF_StretchRect;
    engine::Ref<engine::RectTransform> RTF_TargetAnchor;
    engine::Ref<engine::RectTransform> RTF_Navigation;
    engine::Ref<engine::RectTransform> RTF_Arrow;
    engine::Ref<engine::RectTransform> RTF_Crown;

    void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Ashgrove::UI
