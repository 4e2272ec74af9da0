/*
 * Passes the main HUD's parts to the visitor under their member names; the holder does not derive
 * InGameView_Base, so the shared parts are listed here too, and a new field needs its own line.
 */
#include "screens/UI/InGameViewHolders.h"

namespace Ashgrove::UI {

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

}  // namespace Ashgrove::UI
