#pragma once
// A body or tail segment. Spare ones wait in the object manager's pool; a segment decides its own
// side of a head's contact (cut, or the shield when its snake defends).
#include "gameplay/Snake/SnakePart.h"

namespace Ashgrove {

class SnakeBody : public SnakePart {
public:
    void SetMesh(const engine::MeshShape* mesh) override;
    // Falls off: splash and bubble when on screen, feed while playing, then back to the pool.
    void OnCut(bool showFX) override;
    // Records the current local scale as the origin scale.
    virtual void Initialize();

    void OnTriggerEnter(engine::Collider* other) override;

    // Pool bookkeeping: a segment is queued once.
    bool OnPoolPush() {
        if (_inPool) return false;
        _inPool = true;
        return true;
    }
    void OnPoolPop() { _inPool = false; }
    bool IsInPool() const { return _inPool; }

private:
    bool _inPool = false;
};

}  // namespace Ashgrove
