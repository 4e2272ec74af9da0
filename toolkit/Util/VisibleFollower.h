#pragma once
// Objects that appear one frame after this one is enabled and vanish with it at once.
#include <vector>

#include "engine/core/GameObject.h"

namespace Korvane::Util {

class VisibleFollower : public engine::Behaviour {
public:
    // Set in the editor; entries may be empty.
    std::vector<engine::Ref<engine::GameObject>> _followers;

    void OnEnable() override;
    void OnDisable() override;
    // Shows or hides every listed object now.
    void SetVisibleFollowers(bool visible);

    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Routine Co_ShowNextFrame();
    engine::Coroutine _showRoutine;
};

// An empty scene-behaviour base.
class BehaviourBase : public engine::Behaviour {};

}  // namespace Korvane::Util
