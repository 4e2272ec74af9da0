#pragma once
// A short bounce of its object's scale each time the button on the same object is clicked.
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace Korvane::UIv2 {

class SimpleClickAnimation : public engine::Behaviour {
public:
    enum class EAnimationStyle { Bounce = 0 };

    // A swell to about 1.2 at 30 % of the time and back to 1.
    static const std::vector<engine::Keyframe> BasicCurve;

    SimpleClickAnimation();

    // Set in the editor.
    EAnimationStyle _style = EAnimationStyle::Bounce;
    float _duration = 0.25f;
    engine::AnimationCurve _curve;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

    // Restarts the bounce (the pressed button's click calls it).
    void OnClickButton(engine::Button* button);

    bool IsPlaying() const { return _coPlayAnimation.IsRunning(); }
    const engine::Vector3& OriginalScale() const { return _orgScale; }

private:
    void HookButton();
    engine::Routine Co_PlayAnimation();

    engine::Coroutine _coPlayAnimation;
    engine::Vector3 _orgScale = engine::Vector3::one();
    engine::Ref<engine::Button> _hookedButton;
    engine::EventToken _hookToken = 0;
};

}  // namespace Korvane::UIv2
