/*
 * Fades and scales a popup's listed graphics between hidden and shown in one coroutine. Show and
 * Hide record the requested state and pass fixed end values to Begin, which stops a running
 * transition, calls its callback and starts Co_Directing. That routine calls Apply once per frame
 * and closes with Finish, which frees the coroutine slot before calling back.
 */
#include "toolkit/UI/Popup/ShowHideDirector.h"

#include "engine/core/Time.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Korvane::UI::Popup {

ENGINE_REGISTER_COMPONENT(ShowHideDirector, "Korvane::UI::Popup::ShowHideDirector");

ShowHideDirector::ShowHideDirector()
    : _curveForShow(engine::AnimationCurve::Linear(0, 0, 1, 1)), _curveForHide(engine::AnimationCurve::Linear(0, 0, 1, 1)) {}

void ShowHideDirector::Reflect(engine::FieldVisitor& v) {
    v.Field("_canvasGroupList", _canvasGroupList);
    v.Field("_rawImageList", _rawImageList);
    v.Field("_imageList", _imageList);
    v.Field("_transforms", _transforms);
    v.Field("_duration", _duration);
    v.Field("_curveForShow", _curveForShow);
    v.Field("_curveForHide", _curveForHide);
}

void ShowHideDirector::Show(Callback doneCallback, bool isImmediately) {
    // The flag separates "nothing requested yet" from IsShown's initial false, so a first Hide
    // still runs and puts the graphics in the hidden state.
    if (_isSetToIsShown && IsShown) return;
    _isSetToIsShown = true;
    // Set before Begin, because callbacks can run inside it and should read the new state.
    IsShown = true;
    Begin(0, 1, engine::Vector3(0, 0, 0), engine::Vector3(1, 1, 1), _curveForShow, isImmediately,
          std::move(doneCallback));
}

void ShowHideDirector::Hide(Callback doneCallback, bool isImmediately) {
    if (_isSetToIsShown && !IsShown) return;
    _isSetToIsShown = true;
    IsShown = false;
    Begin(1, 0, engine::Vector3(1, 1, 1), engine::Vector3(0, 0, 0), _curveForHide, isImmediately,
          std::move(doneCallback));
}

void ShowHideDirector::Begin(float alpha0, float alpha1, engine::Vector3 scale0, engine::Vector3 scale1,
                             const engine::AnimationCurve& curve, bool isImmediately, Callback doneCallback) {
    if (_coDirecting.IsRunning()) {
        StopCoroutine(_coDirecting);
        _coDirecting.reset();
        // The interrupted transition still owes its caller one call.
        if (Callback pending = std::exchange(_doneCallback, nullptr)) pending();
    }
    _doneCallback = std::move(doneCallback);
    // An immediate transition ends inside StartCoroutine, and its callback may already have
    // started the next one: keep the slot of the newest.
    const unsigned serial = ++_serial;
    // The curve goes in by address and is read across frames, so it must outlive the coroutine;
    // both curves are members of this object.
    engine::Coroutine co = StartCoroutine(Co_Directing(alpha0, alpha1, scale0, scale1, &curve, isImmediately));
    // If serial is 5 and the transition ends at once, Finish has raised _serial to 6, so the
    // finished coroutine is not stored.
    if (serial == _serial) _coDirecting = co;
}

engine::Routine ShowHideDirector::Co_Directing(float alpha0, float alpha1, engine::Vector3 scale0,
                                                engine::Vector3 scale1, const engine::AnimationCurve* curve,
                                                bool isImmediately) {
    if (!isImmediately) {
        const float dA = alpha1 - alpha0;
        const engine::Vector3 dS = scale1 - scale0;
        float t = 0;
        // A duration of zero or less skips the loop, which also avoids dividing by zero.
        while (t < _duration) {
            const float p = t / _duration;
            // With a duration of 0.25 and t at 0.1, p is 0.4: Show gives alpha 0.4, Hide gives
            // 0.6, while the scale uses the curve's value at 0.4.
            Apply(alpha0 + dA * p, scale0 + dS * curve->Evaluate(p));
            co_await engine::NextFrame();
            t += engine::Time::deltaTime();
        }
    }
    // The loop ends without drawing p = 1, so the exact end values are set here whatever the curve
    // returns there.
    Apply(alpha1, scale1);
    Finish();
}

void ShowHideDirector::Apply(float alpha, const engine::Vector3& scale) {
    for (auto& cg : _canvasGroupList)
        if (cg) cg->alpha = alpha;
    for (auto& raw : _rawImageList)
        if (raw) {
            // Only alpha is replaced; the tint stays, but an alpha set elsewhere is overwritten.
            engine::Color c = raw->color();
            c.a = alpha;
            raw->SetColor(c);
        }
    for (auto& image : _imageList)
        if (image) {
            engine::Color c = image->color();
            c.a = alpha;
            image->SetColor(c);
        }
    for (auto& t : _transforms)
        if (t) t->SetLocalScale(scale);
}

// The slot is emptied and the callback moved out before the call, so a callback may itself call
// Show or Hide without stopping this coroutine or losing the new callback.
void ShowHideDirector::Finish() {
    _coDirecting.reset();
    ++_serial;
    if (Callback done = std::exchange(_doneCallback, nullptr)) done();
}

}  // namespace Korvane::UI::Popup
