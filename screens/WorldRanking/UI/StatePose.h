#pragma once
// Gives the states of an animator a look: our animator only keeps time, so this behaviour reads
// the current state and its normalised time after every frame and sets the object's scale (on
// top of its editor scale) and the alpha of its canvas group. A state without a pose leaves both
// at the editor values.
//
// Template: {"type": "Ashgrove::WorldRanking::UI::StatePose", "fields": {"_animator": {"ref": "."},
//   "_poses": [{"state": "Show", "scaleFrom": [0.9, 0.9, 1], "alphaFrom": 0, "ease": "OutBack"}]}}
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Ease.h"
#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"
#include "gameplay/Helper.h"

namespace Ashgrove::WorldRanking::UI {

struct StatePoseDef {
    std::string state;
    engine::Vector3 scaleFrom = engine::Vector3::one();
    engine::Vector3 scaleTo = engine::Vector3::one();
    float alphaFrom = 1;
    float alphaTo = 1;
    engine::Ease ease = engine::Ease::OutCubic;
    // Extra scale swing (a looping state pulses by this much once per play).
    float pulse = 0;
    void Reflect(engine::FieldVisitor& v);
};

class StatePose : public BehaviourBase {
public:
    engine::Ref<engine::Animator> _animator;
    std::vector<StatePoseDef> _poses;

    void Awake() override;
    void LateUpdate() override;
    // Applies the pose of the animator's current state now.
    void Apply();
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Vector3 _baseScale = engine::Vector3::one();
    engine::Ref<engine::CanvasGroup> _group;
};

}  // namespace Ashgrove::WorldRanking::UI
