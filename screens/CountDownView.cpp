/*
 * Runs two countdowns on one persistent overlay. The start countdown is driven by an animation:
 * its clip events reach CountDownNumber, which writes the numbers and passes the end on to the
 * AniTrigger, which holds the caller's callback. The interstitial countdown is a coroutine that
 * lowers a float each frame and redraws the text and the progress image from it.
 */
#include "screens/CountDownView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(CountDownView, "Ashgrove::CountDownView");
ENGINE_REGISTER_COMPONENT(CountDownNumber, "Ashgrove::CountDownNumber");

void CountDownView_Base::Reflect(engine::FieldVisitor& v) {
    v.Field("AMT_CountDown", AMT_CountDown);
    v.Field("GO_CountDown", GO_CountDown);
    v.Field("IMG_Progress", IMG_Progress);
    v.Field("TMP_Second", TMP_Second);
}

void CountDownView::Reflect(engine::FieldVisitor& v) {
    CountDownView_Base::Reflect(v);
    v.Field("_aniTrigger", _aniTrigger);
}

CountDownView* CountDownView::Instance() {
    if (_instance) return _instance.get();
    auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<CountDownView>(PATH_COUNTDOWNVIEW, nullptr);
    if (!view) {
        engine::Debug::LogError(std::string(PATH_COUNTDOWNVIEW) + "에 프리팹이 없습니다.");
        return nullptr;
    }
    // The overlay has to outlive scene changes, because _instance keeps pointing to it for later
    // calls.
    engine::GameObject::DontDestroyOnLoad(view->gameObject());
    _instance = view;
    return view;
}

void CountDownView::ResetForTests() {
    if (_instance) engine::Object::Destroy(_instance->gameObject());
    _instance = {};
}

// Rounding up keeps a second on show until it has fully passed: 4.2 gives "5", 4.0 gives "4", and
// "0" appears only once no time is left.
std::string CountDownView::SecondText(float remaining) {
    return engine::Format("{0}", static_cast<int>(std::ceil(remaining)));
}

void CountDownView::ShowCountDown_Start(Action onEnd) {
    if (GO_CountDown) GO_CountDown->SetActive(false);
    if (!AMT_CountDown) return;
    // The lambda holds its own reference and tests it after onEnd, since onEnd may have destroyed
    // the object.
    engine::Ref<engine::GameObject> animObject(AMT_CountDown->gameObject());
    if (_aniTrigger)
        _aniTrigger->Init([onEnd = std::move(onEnd), animObject] {
            if (onEnd) onEnd();
            if (animObject) animObject->SetActive(false);
        });
    // Re-activation restarts the animator from its first state.
    animObject->SetActive(false);
    animObject->SetActive(true);
}

void CountDownView::ShowCountDown_AD(Action onCountdown) {
    // One interstitial countdown at a time: a call made while one runs is ignored, and its
    // callback is not kept.
    if (_countDown) return;
    if (GO_CountDown) GO_CountDown->SetActive(true);
    _countDown = StartCoroutine(Co_CountDown(std::move(onCountdown)));
}

engine::Routine CountDownView::Co_CountDown(Action onCountdown) {
    float r = INTERSTITIAL_READY_SECONDS;
    if (TMP_Second) TMP_Second->SetText(engine::Format("{0}", static_cast<int>(INTERSTITIAL_READY_SECONDS)));
    if (IMG_Progress) IMG_Progress->SetFillAmount(1);
    while (r > 0) {
        co_await engine::NextFrame();
        r -= engine::Time::deltaTime();
        if (TMP_Second) TMP_Second->SetText(SecondText(r));
        // The last frame usually takes r below zero, hence the clamp. With 2.5 of the 5 seconds
        // left the fill is 0.5.
        if (IMG_Progress) IMG_Progress->SetFillAmount(std::clamp(r / INTERSTITIAL_READY_SECONDS, 0.0f, 1.0f));
    }
    // The callback runs while _countDown is still set, so IsAdCountDownRunning() is true inside it
    // and a new ShowCountDown_AD from there is ignored.
    if (onCountdown) onCountdown();
    _countDown = {};
    if (GO_CountDown) GO_CountDown->SetActive(false);
}

// Cancels without calling the interstitial callback. Clearing _countDown by hand is needed because
// the stopped coroutine never reaches the line that does so, and ShowCountDown_AD would refuse to
// start again.
void CountDownView::Release() {
    StopAllCoroutines();
    _countDown = {};
    if (AMT_CountDown) AMT_CountDown->gameObject()->SetActive(false);
    if (GO_CountDown) GO_CountDown->SetActive(false);
}

void CountDownNumber::Reflect(engine::FieldVisitor& v) { v.Field("_number", _number); }

void CountDownNumber::OnAnimationEvent(const std::string& function) {
    // Tests for a prefix; the 6 below is the length of "Count:", so "Count:3" leaves "3".
    if (function.rfind("Count:", 0) == 0) {
        const std::string n = function.substr(6);
        if (_number) _number->SetText(n == "0" ? "GO!" : n);
        // A small pop on each number.
        if (_number) {
            engine::Transform* t = _number->transform();
            // Jumps to 1.6 times the size and eases back to 1 in 0.35 seconds; OutBack overshoots
            // slightly before it settles.
            t->SetLocalScale(engine::Vector3::one() * 1.6f);
            engine::DOScale(t, 1.0f, 0.35f).SetEase(engine::Ease::OutBack);
        }
        return;
    }
    if (function == "OnEnd")
        if (auto* trigger = gameObject()->GetComponent<AniTrigger>()) trigger->OnEnd();
}

}  // namespace Ashgrove
