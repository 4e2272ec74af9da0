#include "screens/UI/InGameViewHolders.h"

namespace Ashgrove::UI {

namespace {
template <class Rank>
void ReflectRank(Rank& r, engine::FieldVisitor& v) {
    v.Field("GO_Self", r.GO_Self);
    v.Field("RTF_Self", r.RTF_Self);
    v.Field("IMG_BG", r.IMG_BG);
    v.Field("TMP_Info", r.TMP_Info);
    v.Field("TMP_Level", r.TMP_Level);
}
template <class Buff>
void ReflectBuff(Buff& b, engine::FieldVisitor& v) {
    v.Field("GO_Self", b.GO_Self);
    v.Field("RTF_Self", b.RTF_Self);
    v.Field("TMP_Value", b.TMP_Value);
}
}  // namespace

void InGameView_Main_Base::Rank::Reflect(engine::FieldVisitor& v) { ReflectRank(*this, v); }
void InGameView_Main_Base::Buff::Reflect(engine::FieldVisitor& v) { ReflectBuff(*this, v); }
void InGameView_SeasonEvent_Base::Rank::Reflect(engine::FieldVisitor& v) { ReflectRank(*this, v); }
void InGameView_SeasonEvent_Base::Buff::Reflect(engine::FieldVisitor& v) { ReflectBuff(*this, v); }

void InGameView_Main_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("LIST_CLS_Rank", LIST_CLS_Rank);
    v.Field("CLS_GoldBuff", CLS_GoldBuff);
    v.Field("CLS_SpeedBuff", CLS_SpeedBuff);
    v.Field("CLS_EXPBuff", CLS_EXPBuff);
    v.Field("GO_Joystick", GO_Joystick);
    v.Field("GO_Buff", GO_Buff);
    v.Field("TMP_Time", TMP_Time);
    v.Field("TMP_BossLevel", TMP_BossLevel);
    v.Field("RTF_StretchRect", RTF_StretchRect);
    v.Field("RTF_TargetAnchor", RTF_TargetAnchor);
    v.Field("RTF_Navigation", RTF_Navigation);
    v.Field("RTF_Arrow", RTF_Arrow);
    v.Field("RTF_Crown", RTF_Crown);
}

void InGameView_SeasonEvent_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("LIST_CLS_Rank", LIST_CLS_Rank);
    v.Field("CLS_GoldBuff", CLS_GoldBuff);
    v.Field("CLS_SpeedBuff", CLS_SpeedBuff);
    v.Field("CLS_EXPBuff", CLS_EXPBuff);
    v.Field("GO_Joystick", GO_Joystick);
    v.Field("GO_Buff", GO_Buff);
    v.Field("TMP_AliveCount", TMP_AliveCount);
    v.Field("RTF_StretchRect", RTF_StretchRect);
    v.Field("RTF_TargetAnchor", RTF_TargetAnchor);
    v.Field("RTF_Navigation", RTF_Navigation);
    v.Field("RTF_Arrow", RTF_Arrow);
    v.Field("RTF_Crown", RTF_Crown);
}

}  // namespace Ashgrove::UI
