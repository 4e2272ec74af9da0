#pragma once
// A quadtree of 2D points, built whole at construction down to a fixed depth. It finds the
// nearest item within the leaf cell of a query point only. One owner at a time, not thread-safe.
//
//   PointTree<int> tree({0, 0}, {8, 8}, 2);   // four leaves of 4 x 4
//   tree.Add(7, {1, 1});
//   int found;
//   if (tree.TryGetNearby({1.5f, 1}, found)) ...
#include <memory>
#include <unordered_map>

#include "toolkit/Util/Quadtree/PointNode.h"

namespace Korvane::Util::Quadtree {

template <class T, class Hash = std::hash<T>, class KeyEqual = std::equal_to<T>>
class PointTree {
public:
    using Node = PointNode<T, Hash, KeyEqual>;

    // 4^(depth - 1) leaves are made up front, so the depth is held to this.
    static constexpr int MAX_DEPTH_LIMIT = 10;

    PointTree(engine::Vector2 center, engine::Vector2 size, int depthLimit) {
        if (depthLimit < 1 || depthLimit > MAX_DEPTH_LIMIT) {
            engine::Debug::LogError(engine::Format(
                "[Korvane.Util.Quadtree.PointTree] 깊이 제한이 정상적이지 않습니다. depthLimit: {0}", depthLimit));
            depthLimit = depthLimit < 1 ? 1 : MAX_DEPTH_LIMIT;
        }
        _rootNode = std::make_unique<Node>(center, size, 1, depthLimit);
    }

    // Stores t at pos. An item already stored elsewhere moves to its new cell; a position outside
    // the tree is logged and changes nothing.
    bool Add(const T& t, engine::Vector2 pos) {
        Node* leaf = _rootNode->Add(t, pos);
        if (!leaf) return false;
        auto it = _leafOf.find(t);
        if (it == _leafOf.end()) {
            _leafOf.emplace(t, leaf);
        } else if (it->second != leaf) {
            it->second->Remove(t);
            it->second = leaf;
        }
        return true;
    }

    void Remove(const T& t) {
        auto it = _leafOf.find(t);
        if (it == _leafOf.end()) return;
        it->second->Remove(t);
        _leafOf.erase(it);
    }

    // Drops every node's items and children; the tree stores nothing afterwards.
    void Clear() {
        _rootNode->Clear();
        _leafOf.clear();
    }

    bool TryGetNearby(engine::Vector2 pos, T& value) const { return _rootNode->TryGetNearby(pos, value); }

    size_t Count() const { return _leafOf.size(); }
    const Node& Root() const { return *_rootNode; }

private:
    std::unique_ptr<Node> _rootNode;
    std::unordered_map<T, Node*, Hash, KeyEqual> _leafOf;
};

}  // namespace Korvane::Util::Quadtree
