#pragma once
// Our animator keeps only state time, so what the editor's clips would move is posed here from
// the current state and its normalised time, after the animators have stepped.
//
// PopupAnimatorPose: a popup's "Show" state fades its group in and pops its panel to full size,
// "Hide" fades it out and shrinks it. ToggleSwitchPose: a switch's "On" state slides the dot to
// the right and tints the track, "Off" slides it back.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/UI.h"

namespace Ashgrove::UI {

class PopupAnimatorPose : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::CanvasGroup> _group;
    engine::Ref<engine::Transform> _panel;
    std::string _showState = "Show";
    std::string _hideState = "Hide";
    float _closedScale = 0.85f;

    // Applies the pose of the animator's current state now.
    void Apply();
    void LateUpdate() override { Apply(); }
    void Reflect(engine::FieldVisitor& v) override;
};

class ToggleSwitchPose : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::RectTransform> _dot;
    engine::Ref<engine::Image> _track;
    engine::Ref<engine::Graphic> _onLabel;
    engine::Ref<engine::Graphic> _offLabel;
    engine::Color _onColor{0.30f, 0.78f, 0.40f, 1};
    engine::Color _offColor{0.42f, 0.46f, 0.55f, 1};
    float _dotOnX = 40;
    float _dotOffX = -40;

    // 1 when fully on, 0 when fully off.
    float OnAmount() const;
    void Apply();
    void LateUpdate() override { Apply(); }
    void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Ashgrove::UI
