#pragma once
// What items, rewarded boosts, the revive and the match's growth of enemies do to a snake.

namespace Ashgrove {

class IItemAction {
public:
    virtual ~IItemAction() = default;
    virtual void BoostSpeed() = 0;
    virtual void ActiveInvincible() = 0;
    virtual void TryAddBody(bool levelUp, bool skipBounce) = 0;
    virtual void ActiveMagnet(float duration) = 0;
};

}  // namespace Ashgrove
