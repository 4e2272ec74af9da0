#pragma once
// A segment of a snake: its head or a body segment. Contacts find a segment from its collider
// through a registry that the play scene empties at every scene change.
#include <memory>
#include <unordered_map>

#include "engine/anim/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

namespace Ashgrove {

class SnakeBase;

class SnakePart : public engine::Behaviour {
public:
    // Creation step: origin scale, the paused bounce sequence, the collider's registry entry.
    void Awake() override;
    void OnDestroy() override;

    // The shape a skin gives this segment; null (a skin without that shape) changes nothing.
    virtual void SetMesh(const engine::MeshShape* mesh) = 0;
    virtual void OnCut(bool showFX) = 0;

    engine::Transform* FXTF() const { return _fxTF ? _fxTF.get() : transform(); }
    SnakeBase* GetSnakeBase() const { return _snakeBase.get(); }
    // Sets the owner; the colliders of one owner never meet each other.
    void SetSnakeBase(SnakeBase* owner);
    const engine::Vector3& OriginScale() const { return _originScale; }
    void SetOriginScale(const engine::Vector3& s) { _originScale = s; }
    engine::MeshRenderer* MainRenderer() const { return _mainRenderer.get(); }
    void SetMainRenderer(engine::MeshRenderer* r) { _mainRenderer = r; }
    engine::Collider* MainCollider() const { return _mainCollider.get(); }
    void SetEnableCollider(bool enable);
    // Restarts the bounce (a scale pop) when the segment is active.
    void PlayBounce();
    void PauseBounce() { _bounceSequence.Pause(); }

    // The segment registered for a collider, or none.
    static SnakePart* Identify(const engine::Collider* col);
    static void ClearIdentifier();
    static size_t IdentifierCount() { return _identifierDict ? _identifierDict->size() : 0; }

    void Reflect(engine::FieldVisitor& v) override;

protected:
    engine::Ref<engine::MeshRenderer> _mainRenderer;
    engine::Ref<engine::Collider> _mainCollider;
    engine::Ref<engine::Transform> _fxTF;
    engine::Ref<SnakeBase> _snakeBase;
    engine::Vector3 _originScale{1, 1, 1};
    engine::Sequence _bounceSequence;

private:
    void Register();
    static inline std::unique_ptr<std::unordered_map<const engine::Collider*, SnakePart*>> _identifierDict;
};

}  // namespace Ashgrove
