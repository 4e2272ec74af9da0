#pragma once
// The leader board of the ranking screen: the top six once the player is among them (high
// layout), else the top three, a dot, and the player between two generated neighbours (low
// layout). Nodes are pooled clones of a template node placed at the layouts' marks.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/Helper.h"
#include "screens/WorldRanking/UI/RankerNodeView.h"
#include "toolkit/Util/ObjectPool.h"

namespace Ashgrove::WorldRanking::UI {

using RankerNodePool = Korvane::Util::ObjectPool<RankerNodeView>;

class HighRankLayout : public BehaviourBase {
public:
    static constexpr int HIGH_RANKER_COUNT = 6;

    // Sixth place first, first place last.
    std::vector<engine::Ref<engine::Transform>> _marks;
    engine::Ref<RankerNodeView> _origin;
    engine::Ref<engine::Transform> _root;

    void Init();
    void Refresh();
    void Show();
    void Hide();
    void Release();
    // The nodes handed out by the last Refresh, in mark order.
    const std::vector<RankerNodeView*>& Nodes() const { return _nodes; }

    void Reflect(engine::FieldVisitor& v) override;

private:
    std::unique_ptr<RankerNodePool> _pool;
    std::vector<RankerNodeView*> _nodes;
};

class LowRankLayout : public BehaviourBase {
public:
    static constexpr int HIGH_RANKER_MARKS_COUNT = 3;
    static constexpr int LOW_RANKER_MARKS_COUNT = 3;

    // Third place first, first place last.
    std::vector<engine::Ref<engine::Transform>> _highRankMarks;
    // The player's group, worst rank first.
    std::vector<engine::Ref<engine::Transform>> _lowRankMarks;
    engine::Ref<engine::GameObject> _goDot;
    engine::Ref<RankerNodeView> _origin;
    engine::Ref<engine::Transform> _root;

    void Init();
    void Refresh();
    void Show();
    void Hide();
    void Release();
    // Clears and drops the pool.
    void DropPool();
    // The nodes handed out by the last Refresh: the top marks' first, then the low marks'.
    const std::vector<RankerNodeView*>& Nodes() const { return _nodes; }

    void Reflect(engine::FieldVisitor& v) override;

private:
    std::unique_ptr<RankerNodePool> _pool;
    std::vector<RankerNodeView*> _nodes;
};

class LeaderBoardView : public BehaviourBase {
public:
    engine::Ref<LowRankLayout> _lowRankLayout;
    engine::Ref<HighRankLayout> _highRankLayout;

    void Init();
    void Refresh();
    void Show();
    void Hide();
    void Release();

    void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Ashgrove::WorldRanking::UI
