#pragma once
// The fade-and-scale transition of a popup.
//
//     director->Hide(nullptr, true);            // at set-up
//     director->Show([this] { OnOpened(); });   // fades in over the duration
//
// Each transition's callback runs exactly once: at its end, or when a later Show or Hide
// interrupts it. A request for the state already requested does nothing and calls nothing; the
// very first request always runs. Alpha goes linearly; the scale follows the curve of the
// direction. A deactivated or destroyed director drops its running transition without calling.
#include <functional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class CanvasGroup;
class RawImage;
class Image;
}  // namespace engine

namespace Korvane::UI::Popup {

class ShowHideDirector : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    ShowHideDirector();

    void Show(Callback doneCallback, bool isImmediately = false);
    void Hide(Callback doneCallback, bool isImmediately = false);
    void SetDuration(float duration) { _duration = duration; }

    // The state last requested.
    bool IsShown = false;

    void Reflect(engine::FieldVisitor& v) override;

    // Editor values.
    std::vector<engine::Ref<engine::CanvasGroup>> _canvasGroupList;
    std::vector<engine::Ref<engine::RawImage>> _rawImageList;
    std::vector<engine::Ref<engine::Image>> _imageList;
    std::vector<engine::Ref<engine::Transform>> _transforms;
    float _duration = 0.25f;
    engine::AnimationCurve _curveForShow;
    engine::AnimationCurve _curveForHide;

private:
    void Begin(float alpha0, float alpha1, engine::Vector3 scale0, engine::Vector3 scale1,
               const engine::AnimationCurve& curve, bool isImmediately, Callback doneCallback);
    engine::Routine Co_Directing(float alpha0, float alpha1, engine::Vector3 scale0, engine::Vector3 scale1,
                                 const engine::AnimationCurve* curve, bool isImmediately);
    void Apply(float alpha, const engine::Vector3& scale);
    void Finish();

    engine::Coroutine _coDirecting;
    Callback _doneCallback;
    bool _isSetToIsShown = false;
    unsigned _serial = 0;
};

}  // namespace Korvane::UI::Popup
