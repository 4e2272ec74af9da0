#pragma once
// A body or tail segment; spare ones wait in the object manager's pool.
#include "gameplay/Snake/SnakePart.h"

namespace Ashgrove {

class SnakeBody : public SnakePart {
public:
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
