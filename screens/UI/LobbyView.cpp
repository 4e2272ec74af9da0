/*
 * Shows and hides the lobby's start screen, keeps its label pulsing and turns a press of the start
 * button into GameStateManager::OnStart. Show may run many times on the same view, so it rebuilds
 * the pulse from the rest scale each time. The onboarding path gets its overlay from Blind and
 * hands it a callback that reveals the apple counter before the caller's own step.
 */
#include "screens/UI/LobbyView.h"

#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/UserData.h"
#include "engine/core/Format.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "gameplay/GameStateManager.h"
#include "screens/UI/TopView.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove::UI {

ENGINE_REGISTER_COMPONENT(LobbyView, "Ashgrove::UI::LobbyView");

void LobbyView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("BTN_TapToStart", BTN_TapToStart);
    v.Field("GO_UpgradeButton", GO_UpgradeButton);
    v.Field("GO_Stage", GO_Stage);
    v.Field("RTF_StretchRect", RTF_StretchRect);
    v.Field("TMP_TapToStart", TMP_TapToStart);
    v.Field("TMP_StageText", TMP_StageText);
}

void LobbyView::Reflect(engine::FieldVisitor& v) {
    LobbyView_Base::Reflect(v);
    v.Field("_blind", _blind);
    v.Field("_tapToStartScale", _tapToStartScale);
}

void LobbyView::Show() {
    if (GO_Stage) {
        const bool dev = Korvane::BuildTools::BuildSetting::IS_DEV();
        GO_Stage->SetActive(dev);
        if (dev && TMP_StageText)
            TMP_StageText->SetText(engine::Format("STAGE : {0} ", UserData::Stage) + "\n" +
                                   engine::Format(" TotalAttemptCount : {0}", UserData::TotalAttemptCount));
    }
    if (GO_UpgradeButton) GO_UpgradeButton->SetActive(true);
    gameObject()->SetActive(true);

    if (TMP_TapToStart) {
        // Every lobby entry comes here again: the pulse of the last entry goes first, so the
        // label never carries two scale loops at once.
        _pulse.Kill();
        engine::Transform* label = TMP_TapToStart->transform();
        // A killed pulse can leave the label at an in-between size, so the rest scale is restored
        // before the new loop starts from it. With a rest scale of 1.0 the label swings between
        // 1.0 and 1.1, taking 0.8 seconds each way.
        label->SetLocalScale(engine::Vector3::one() * _tapToStartScale);
        _pulse = engine::DOScale(label, _tapToStartScale * kPulseScale, kPulseSeconds)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void LobbyView::Hide() { gameObject()->SetActive(false); }

void LobbyView::HideUpgradeView() {
    if (GO_UpgradeButton) GO_UpgradeButton->SetActive(false);
}

void LobbyView::OnButtonEvent(engine::Button* button) {
    if (button != BTN_TapToStart.get()) return;
    if (GameStateManager* manager = GameStateManager::Instance()) manager->OnStart();
}

OnboardingBlind* LobbyView::Blind() {
    // A failed load leaves _blind empty, so the next call tries again.
    if (!_blind)
        _blind = Korvane::Util::ObjectUtil::LoadAndInstantiate<OnboardingBlind>(PATH_BLIND, transform());
    return _blind.get();
}

void LobbyView::ShowButtonOnboarding(engine::RectTransform* buttonRect, std::function<void()> callback) {
    OnboardingBlind* blind = Blind();
    // Without an overlay there is no press to wait for, and the callback does not run.
    if (!blind) return;
    blind->Appear(buttonRect, [callback = std::move(callback)] {
        if (TopView* top = TopView::Instance()) top->ShowAppleHUD();
        if (callback) callback();
    });
}

}  // namespace Ashgrove::UI
