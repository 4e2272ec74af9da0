#pragma once
// The follow camera of a match: eases toward its target with the zoom steps of the player's
// transformations, switches to the tilted perspective view of the boss fight, and tells whether a
// point is on screen.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Ashgrove {

class CameraManager : public engine::Behaviour {
public:
    static constexpr float _followLerpSpeed = 15.0f;
    static constexpr float _endCamX = 30.0f;
    static constexpr float _endCamY = 87.0f;
    static constexpr float _endCamZ = -80.0f;

    static CameraManager* Instance();

    // Takes the follow offset, size and height from where the camera stands now.
    void Init();
    void SetTarget(engine::Transform* target) { _target = target; }
    engine::Transform* Target() const { return _target.get(); }

    float OrthoSize() const;
    static engine::Vector3 BossFightRot() { return {37.0f, -15.0f, 0.0f}; }
    // One zoom step: a larger view, seen from higher up and further back.
    void AddOrthoSize(float amount);
    void OnBossFight(bool active);
    bool IsBossFight() const { return _bossFight; }
    // The point's viewport x and y both in [0, 1]; false without a camera manager.
    static bool IsInViewport(const engine::Vector3& pos);

    engine::Camera* MainCamera() const { return _mainCamera.get(); }
    float CurOrthoSize() const { return _curOrthoSize; }
    const engine::Vector3& BonusMovePos() const { return _bonusMovePos; }

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    bool _inert = false;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Transform> _target;
    float _curOrthoSize = 0;
    engine::Vector3 _bonusMovePos{0, 0, 0};
    float _followPosY = 0;
    bool _bossFight = false;
};

// A turntable: turns its object around the world origin about the vertical axis.
class CameraMovement : public engine::Behaviour {
public:
    static constexpr float kDegreesPerSecond = 75.0f;
    void Update() override;
};

}  // namespace Ashgrove
