#pragma once
// The lobby's "ADS IN n" badge: shows the countdown's number while it counts, hidden otherwise.
// Its template is "Interstitial/LobbyInterstitialCountdownView" (an animator with the integer
// "iState" and a text label).
#include "ads/CountdownInst.h"
#include "engine/anim/Animator.h"
#include "engine/ui/UI.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::InterstitialAds {

class LobbyInterstitialCountdownView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Animator> AMT_Rect;
    engine::Ref<engine::Text> TMP_Text;
    void Reflect(engine::FieldVisitor& v) override;
};

class LobbyInterstitialCountdownView : public LobbyInterstitialCountdownView_Base {
public:
    // The values of the animator integer "iState".
    enum class EState : int32_t { Default = 0, Show = 1, Hide = 2 };
    static int HASH_STATE();

    // The countdown stays owned by the lobby pacing; null logs an error and keeps none.
    void Init(const ICountdownInst* inst);
    void Update() override;

private:
    void ShowBadge(bool show);
    const ICountdownInst* _inst = nullptr;
};

}  // namespace Ashgrove::InterstitialAds
