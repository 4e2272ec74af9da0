/*
 * Runs one revive offer from Init to its answer. The ring and the number count down the same five
 * seconds while a delayed call brings up the no-thanks button. A press or the end of the count
 * answers the offer, and _answered lets only the first of these through. The two actions given to
 * Init are kept until then, and at most one of them is run.
 */
#include "screens/UI/ReviveView.h"

#include "appcore/Analytics/AnalyticsHelper.h"
#include "engine/core/Format.h"
#include "engine/resources/ComponentRegistry.h"
#include "appcore/EGameMode.h"
#include "screens/UI/ReviveAd.h"
#include "toolkit/Util/SimpleLoading.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(ReviveView, "Ashgrove::ReviveView");

void ReviveView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("BTN_Revive_AD", BTN_Revive_AD);
    v.Field("BTN_NoThanks", BTN_NoThanks);
    v.Field("IMG_ReviveFade", IMG_ReviveFade);
    v.Field("IMG_Revive_Circle", IMG_Revive_Circle);
    v.Field("TMP_CountDown", TMP_CountDown);
}

void ReviveView::Init(Action onRevive, Action noRevive) {
    _onRevive = std::move(onRevive);
    _noRevive = std::move(noRevive);
    _answered = false;
    gameObject()->SetActive(true);
    if (TMP_CountDown) TMP_CountDown->gameObject()->SetActive(true);
    if (BTN_Revive_AD) BTN_Revive_AD->gameObject()->SetActive(true);

    engine::Ref<engine::Image> ring = IMG_Revive_Circle;
    engine::Ref<engine::Text> number = TMP_CountDown;
    engine::Ref<ReviveView> self(this);
    if (ring) ring->SetFillAmount(1);
    if (number) number->SetText(engine::Format("{0}", static_cast<int>(kCountDownSeconds)));
    // The steps hold their own reference to the image and test it each time, so they never reach
    // through this view.
    _ring = engine::DOVirtual::Float(1, 0, kCountDownSeconds, [ring](float v) {
                if (ring) ring->SetFillAmount(v);
            })
                .SetEase(engine::Ease::Linear)
                .SetTarget(gameObject());
    _number = engine::DOVirtual::Int(static_cast<int>(kCountDownSeconds), 0, kCountDownSeconds, [number](int v) {
                  if (number) number->SetText(engine::Format("{0}", v));
              })
                  .SetEase(engine::Ease::Linear)
                  .SetTarget(gameObject())
                  .OnComplete([self] {
                      // Nobody answered in time.
                      if (!self || self->_answered) return;
                      // Set before the action runs, so a late press finds the offer already
                      // closed. The time-out only hides the popup, while both buttons end in
                      // Destroy.
                      self->_answered = true;
                      self->gameObject()->SetActive(false);
                      if (self->_noRevive) self->_noRevive();
                  });
    engine::Ref<engine::Button> noThanks = BTN_NoThanks;
    // Of the three timers only this one is asked to ignore the time scale. At normal speed it
    // fires halfway through the count, 2.5 s of 5.
    _reveal = engine::DOVirtual::DelayedCall(
                  kNoThanksDelay,
                  [noThanks] {
                      if (noThanks) noThanks->gameObject()->SetActive(true);
                  },
                  true)
                  .SetTarget(gameObject());
}

void ReviveView::OnButtonEvent(engine::Button* button) {
    if (BTN_Revive_AD && button == BTN_Revive_AD.get()) OnPressRevive();
    else if (BTN_NoThanks && button == BTN_NoThanks.get()) OnPressNoThanks();
}

// The reveal is stopped only on the video path, where the popup stays alive behind the ad and the
// timer would switch the hidden no-thanks button back on.
void ReviveView::PauseTimers(bool alsoReveal) {
    _ring.Pause();
    _number.Pause();
    if (alsoReveal) _reveal.Pause();
}

void ReviveView::OnPressRevive() {
    if (_answered) return;
    _answered = true;
    PauseTimers(true);
    if (TMP_CountDown) TMP_CountDown->gameObject()->SetActive(false);
    if (BTN_Revive_AD) BTN_Revive_AD->gameObject()->SetActive(false);
    if (BTN_NoThanks) BTN_NoThanks->gameObject()->SetActive(false);
    Korvane::Util::SimpleLoading::ShowPartsOfScreen();
    engine::Ref<ReviveView> self(this);
    // The actions are taken by value: the answer may come after the popup's scene is gone.
    ReviveAd::Show([self, onRevive = _onRevive, noRevive = _noRevive](bool earned) {
        // A video that did not earn the reward counts as a refusal and runs noRevive.
        if (earned) {
            if (onRevive) onRevive();
            Korvane::Tidewell::Analytics::AnalyticsHelper::SendDesignEvent(
                EGameMode::Main, Korvane::Tidewell::Analytics::SubCategory::RVVC);
        } else if (noRevive) {
            noRevive();
        }
        // Reached on both outcomes, so the loading cover raised before the video always comes down
        // once the answer arrives.
        Korvane::Util::SimpleLoading::HidePartsOfScreen();
        if (self) engine::Object::Destroy(self->gameObject());
    });
}

void ReviveView::OnPressNoThanks() {
    if (_answered) return;
    _answered = true;
    PauseTimers(false);
    // The action runs before Destroy, while the view that holds it is still whole.
    if (_noRevive) _noRevive();
    engine::Object::Destroy(gameObject());
}

}  // namespace Ashgrove
