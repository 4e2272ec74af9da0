#pragma once
// One cell of a point quadtree. Inner cells route to their four children; leaves keep the items.
// The whole tree is made up front down to the depth limit.
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"

namespace Korvane::Util::Quadtree {

// Items are told apart by equality (hashed with Hash), so two different items never replace each
// other even when their hash codes collide.
template <class T, class Hash = std::hash<T>, class KeyEqual = std::equal_to<T>>
class PointNode {
public:
    struct Data {
        T Target;
        engine::Vector2 Pos;
    };

    static constexpr int CHILD_NODE_SIZE = 4;

    PointNode(engine::Vector2 center, engine::Vector2 size, int depthSelf, int depthLimit)
        : Center(center),
          Size(size.x, size.y, 0.0f),
          _depthSelf(depthSelf),
          _depthLimit(depthLimit),
          _boundLeftBottom(center - size * 0.5f),
          _boundRightTop(center + size * 0.5f) {
        if (IsLastDepth()) return;
        const engine::Vector2 half = size * 0.5f;
        const engine::Vector2 quarter = size * 0.25f;
        // Left-bottom, right-bottom, left-top, right-top.
        const engine::Vector2 offsets[CHILD_NODE_SIZE] = {
            {-quarter.x, -quarter.y}, {quarter.x, -quarter.y}, {-quarter.x, quarter.y}, {quarter.x, quarter.y}};
        _childNodes.reserve(CHILD_NODE_SIZE);
        for (const auto& o : offsets)
            _childNodes.push_back(std::make_unique<PointNode>(center + o, half, depthSelf + 1, depthLimit));
    }
    PointNode(const PointNode&) = delete;
    PointNode& operator=(const PointNode&) = delete;

    const engine::Vector2 Center;
    const engine::Vector3 Size;  // z is 0

    // A limit below this node's own depth makes it a leaf as well.
    bool IsLastDepth() const { return _depthSelf >= _depthLimit; }
    int DepthSelf() const { return _depthSelf; }
    int DepthLimit() const { return _depthLimit; }
    engine::Vector2 BoundLeftBottom() const { return _boundLeftBottom; }
    engine::Vector2 BoundRightTop() const { return _boundRightTop; }
    const std::vector<std::unique_ptr<PointNode>>& ChildNodes() const { return _childNodes; }
    // Items held by this node itself (leaves only hold any).
    size_t Count() const { return _dataSet.size(); }
    bool Contains(const T& t) const { return _index.count(t) != 0; }
    const std::list<Data>& DataSet() const { return _dataSet; }

    // Borders included.
    bool InBound(engine::Vector2 pos) const {
        return _boundLeftBottom.x <= pos.x && pos.x <= _boundRightTop.x && _boundLeftBottom.y <= pos.y &&
               pos.y <= _boundRightTop.y;
    }

    // Stores t at pos in the leaf that contains pos (a point on a shared border goes to the earlier
    // child) and returns that leaf; the same item again in that leaf only moves. Null when no cell
    // contains pos (logged) or the tree was cleared.
    PointNode* Add(const T& t, engine::Vector2 pos) {
        if (!_cleared) {
            if (IsLastDepth()) {
                if (auto it = _index.find(t); it != _index.end()) {
                    it->second->Pos = pos;
                } else {
                    _dataSet.push_back(Data{t, pos});
                    _index.emplace(t, std::prev(_dataSet.end()));
                }
                return this;
            }
            for (auto& child : _childNodes)
                if (child->InBound(pos)) return child->Add(t, pos);
        }
        engine::Debug::LogError(engine::Format("[Korvane.Util.Quadtree.Node.Add] 정보를 추가하지 못했습니다. pos: ({0:F2}, {1:F2})",
                                               pos.x, pos.y));
        return nullptr;
    }

    void Remove(const T& t) {
        if (IsLastDepth()) {
            if (auto it = _index.find(t); it != _index.end()) {
                _dataSet.erase(it->second);
                _index.erase(it);
            }
            return;
        }
        for (auto& child : _childNodes) child->Remove(t);
    }

    // The item nearest pos within the leaf that contains pos; a closer item of a neighbouring leaf
    // is not seen. Ties go to the item stored first.
    bool TryGetNearby(engine::Vector2 pos, T& value) const {
        if (!IsLastDepth()) {
            for (auto& child : _childNodes)
                if (child->InBound(pos)) return child->TryGetNearby(pos, value);
            return Fail(value);
        }
        if (_dataSet.empty()) return Fail(value);
        const Data* best = nullptr;
        float bestSqr = 0;
        for (const Data& d : _dataSet) {
            const float sqr = (d.Pos - pos).sqrMagnitude();
            if (!best || sqr < bestSqr) {
                best = &d;
                bestSqr = sqr;
            }
        }
        value = best->Target;
        return true;
    }

    // Empties the subtree for good: children and items are dropped and later calls store nothing.
    void Clear() {
        for (auto& child : _childNodes) child->Clear();
        _childNodes.clear();
        _index.clear();
        _dataSet.clear();
        _cleared = true;
    }

private:
    static bool Fail(T& value) {
        if constexpr (std::is_default_constructible_v<T> && std::is_assignable_v<T&, T>) value = T{};
        return false;
    }

    int _depthSelf;
    int _depthLimit;
    engine::Vector2 _boundLeftBottom;
    engine::Vector2 _boundRightTop;
    // Insertion order, so that ties are decided the same way on every run.
    std::list<Data> _dataSet;
    std::unordered_map<T, typename std::list<Data>::iterator, Hash, KeyEqual> _index;
    std::vector<std::unique_ptr<PointNode>> _childNodes;
    bool _cleared = false;
};

}  // namespace Korvane::Util::Quadtree
