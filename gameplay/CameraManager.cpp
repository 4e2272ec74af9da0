/*
 * Eases the camera toward a goal computed from the target's position in each LateUpdate. Init must
 * run after Awake has found the camera, as it reads the starting size and offsets from the scene.
 * AddOrthoSize and OnBossFight then change what the goal is made of, and LateUpdate does the
 * gliding. A second manager in the scene marks itself inert and moves nothing.
 */
#include "gameplay/CameraManager.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/resources/ComponentRegistry.h"
#include "gameplay/SceneSingleton.h"

namespace Ashgrove {

ENGINE_REGISTER_COMPONENT(CameraManager, "Ashgrove::CameraManager");
ENGINE_REGISTER_COMPONENT(CameraMovement, "Ashgrove::CameraMovement");

using engine::Vector3;

CameraManager* CameraManager::Instance() { return SceneSingleton<CameraManager>::Get(); }

void CameraManager::Awake() {
    if (!SceneSingleton<CameraManager>::Claim(this, "CameraManager")) {
        _inert = true;
        return;
    }
    _mainCamera = GetComponent<engine::Camera>();
}

void CameraManager::OnDestroy() { SceneSingleton<CameraManager>::Release(this); }

void CameraManager::Init() {
    if (_inert) return;
    Vector3 p = transform()->position();
    // The z offset from the target: a camera starting at z = -45 follows at -40, so a target at z
    // = 3 gives a goal of -37.
    _bonusMovePos.z = p.z + 5.0f;
    _curOrthoSize = _mainCamera ? _mainCamera->orthographicSize : 0.0f;
    _followPosY = p.y;
    _bossFight = false;
}

float CameraManager::OrthoSize() const { return _mainCamera ? _mainCamera->orthographicSize : 0.0f; }

// Changes the goals alone; the visible size and position catch up in LateUpdate.
void CameraManager::AddOrthoSize(float amount) {
    _curOrthoSize += amount;
    _bonusMovePos.y += amount;
    _bonusMovePos.z -= amount;
}

void CameraManager::OnBossFight(bool active) {
    _bossFight = active;
    if (!active || !_mainCamera) return;
    _mainCamera->orthographic = false;
    _mainCamera->fieldOfView = 63.0f;
    // The tilt is set at once, while the position still eases over to the boss fight offsets.
    transform()->SetRotation(engine::Quaternion::Euler(BossFightRot()));
}

bool CameraManager::IsInViewport(const Vector3& pos) {
    CameraManager* self = Instance();
    engine::Camera* cam = self ? self->_mainCamera.get() : nullptr;
    if (!cam) return false;
    Vector3 v = cam->WorldToViewportPoint(pos);
    return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

void CameraManager::LateUpdate() {
    if (_inert || !_target || !_mainCamera) return;
    const float dt = engine::Time::deltaTime();
    const Vector3 t = _target->position();
    Vector3 goal;
    if (!_bossFight) {
        _mainCamera->orthographicSize = engine::Mathf::Lerp(_mainCamera->orthographicSize, _curOrthoSize, 2.0f * dt);
        goal = {t.x, _bonusMovePos.y + _followPosY, t.z + _bonusMovePos.z};
    } else {
        goal = {t.x + _endCamX, _endCamY, t.z + _endCamZ};
    }
    // At 60 frames per second this covers a quarter of the remaining way per frame. The clamp
    // keeps frames longer than 1/15 s from overshooting the goal.
    const float k = engine::Mathf::Clamp01(dt * _followLerpSpeed);
    const Vector3 p = transform()->position();
    transform()->SetPosition({p.x + (goal.x - p.x) * k, p.y + (goal.y - p.y) * k, p.z + (goal.z - p.z) * k});
}

void CameraMovement::Update() {
    // Around the world origin about the vertical axis: position and facing turn together.
    const engine::Quaternion q =
        engine::Quaternion::AngleAxis(kDegreesPerSecond * engine::Time::deltaTime(), Vector3::up());
    transform()->SetPositionAndRotation(q * transform()->position(), q * transform()->rotation());
}

}  // namespace Ashgrove
