// The point quadtree: cells made up front, items routed to the leaf that holds them, nearest
// item within one leaf only.
#include <gtest/gtest.h>

#include <string>

#include "tests/toolkit/LogCapture.h"
#include "toolkit/Util/Quadtree/PointTree.h"

using engine::Vector2;
using Korvane::Util::Quadtree::PointTree;
using toolkit_test::LogCapture;

namespace {

using Tree = PointTree<int>;

// Which of the root's four leaves holds the item (-1 when none).
int LeafOf(const Tree& tree, int item) {
    const auto& leaves = tree.Root().ChildNodes();
    for (size_t i = 0; i < leaves.size(); ++i)
        if (leaves[i]->Contains(item)) return static_cast<int>(i);
    return -1;
}

TEST(QuadtreeTest, BuildsEveryCellUpFrontInChildOrder) {
    Tree tree({0, 0}, {8, 8}, 3);
    const auto& root = tree.Root();
    ASSERT_EQ(root.ChildNodes().size(), 4u);
    EXPECT_FALSE(root.IsLastDepth());
    const Vector2 centres[] = {{-2, -2}, {2, -2}, {-2, 2}, {2, 2}};
    for (size_t i = 0; i < 4; ++i) {
        const auto& child = *root.ChildNodes()[i];
        EXPECT_EQ(child.Center, centres[i]) << i;
        EXPECT_EQ(child.Size, engine::Vector3(4, 4, 0));
        EXPECT_EQ(child.DepthSelf(), 2);
        ASSERT_EQ(child.ChildNodes().size(), 4u);
        for (const auto& leaf : child.ChildNodes()) {
            EXPECT_TRUE(leaf->IsLastDepth());
            EXPECT_TRUE(leaf->ChildNodes().empty());
            EXPECT_EQ(leaf->Size, engine::Vector3(2, 2, 0));
        }
    }
    EXPECT_EQ(root.ChildNodes()[3]->ChildNodes()[0]->Center, Vector2(1, 1));
}

TEST(QuadtreeTest, ItemsLandInTheLeafThatContainsThem) {
    Tree tree({0, 0}, {8, 8}, 2);
    struct Case {
        int item;
        Vector2 pos;
        int leaf;
    };
    const Case cases[] = {
        {1, {1, 1}, 3},      // right-top
        {2, {0, 0}, 0},      // the shared corner goes to the first child
        {3, {-3, -1}, 0},    // left-bottom
        {4, {3, -3}, 1},     // right-bottom
        {5, {0, 2}, 2},      // on the left-top / right-top border: the earlier child
        {6, {4, 4}, 3},      // the outer corner is inside
        {7, {-4, 4}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(tree.Add(c.item, c.pos));
        EXPECT_EQ(LeafOf(tree, c.item), c.leaf) << c.item;
    }
    EXPECT_EQ(tree.Count(), 7u);
}

TEST(QuadtreeTest, PositionOutsideTheTreeIsLoggedAndNotStored) {
    Tree tree({0, 0}, {8, 8}, 2);
    LogCapture log;
    EXPECT_FALSE(tree.Add(9, {5, 0}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "[Korvane.Util.Quadtree.Node.Add] 정보를 추가하지 못했습니다. pos: (5.00, 0.00)");
    EXPECT_EQ(log.lines[0].type, engine::LogType::Error);
    EXPECT_EQ(LeafOf(tree, 9), -1);
    EXPECT_EQ(tree.Count(), 0u);

    // An item already stored stays where it was when its new place is outside.
    tree.Add(9, {1, 1});
    EXPECT_FALSE(tree.Add(9, {-4.5f, 0}));
    EXPECT_EQ(LeafOf(tree, 9), 3);
}

TEST(QuadtreeTest, NearestItemWithinTheQueriedLeafOnly) {
    Tree tree({0, 0}, {8, 8}, 2);
    tree.Add(1, {3, 3});
    tree.Add(2, {1, 1});
    tree.Add(3, {1, 3});  // as far from (1, 2) as item 2: the earlier one wins
    tree.Add(4, {-0.5f, 2});  // closest to (0.5, 2), but in the left-top leaf
    int found = -1;
    ASSERT_TRUE(tree.TryGetNearby({2.5f, 2.5f}, found));
    EXPECT_EQ(found, 1);
    ASSERT_TRUE(tree.TryGetNearby({1, 2}, found));
    EXPECT_EQ(found, 2);
    ASSERT_TRUE(tree.TryGetNearby({0.5f, 2}, found));
    EXPECT_EQ(found, 2);

    // An empty leaf answers no, whatever the others hold; so does a point outside.
    found = 7;
    EXPECT_FALSE(tree.TryGetNearby({2, -2}, found));
    EXPECT_EQ(found, 0);
    EXPECT_FALSE(tree.TryGetNearby({9, 9}, found));
}

TEST(QuadtreeTest, AnItemAddedAgainMovesInsteadOfStayingTwice) {
    Tree tree({0, 0}, {8, 8}, 2);
    tree.Add(1, {1, 1});
    tree.Add(1, {2, 2});  // same leaf: only its position changes
    EXPECT_EQ(tree.Root().ChildNodes()[3]->Count(), 1u);
    tree.Add(1, {-2, -2});  // another leaf: it leaves the old one
    EXPECT_EQ(LeafOf(tree, 1), 0);
    EXPECT_EQ(tree.Root().ChildNodes()[3]->Count(), 0u);
    int found = -1;
    EXPECT_FALSE(tree.TryGetNearby({2, 2}, found));
    EXPECT_EQ(tree.Count(), 1u);

    tree.Remove(1);
    tree.Remove(42);  // not stored: nothing happens
    EXPECT_EQ(LeafOf(tree, 1), -1);
    EXPECT_FALSE(tree.TryGetNearby({-2, -2}, found));
}

TEST(QuadtreeTest, DifferentItemsWithTheSameHashAreBothKept) {
    struct SameHash {
        size_t operator()(const std::string&) const { return 7; }
    };
    PointTree<std::string, SameHash> tree({0, 0}, {8, 8}, 2);
    tree.Add("apple", {1, 1});
    tree.Add("pear", {3, 3});
    EXPECT_EQ(tree.Root().ChildNodes()[3]->Count(), 2u);
    std::string found;
    ASSERT_TRUE(tree.TryGetNearby({0.5f, 0.5f}, found));
    EXPECT_EQ(found, "apple");
    ASSERT_TRUE(tree.TryGetNearby({3.5f, 3}, found));
    EXPECT_EQ(found, "pear");
    tree.Remove("apple");
    ASSERT_TRUE(tree.TryGetNearby({0.5f, 0.5f}, found));
    EXPECT_EQ(found, "pear");
}

TEST(QuadtreeTest, ClearedTreeHoldsAndTakesNothing) {
    Tree tree({0, 0}, {8, 8}, 2);
    tree.Add(1, {1, 1});
    tree.Clear();
    EXPECT_TRUE(tree.Root().ChildNodes().empty());
    EXPECT_EQ(tree.Count(), 0u);
    int found = -1;
    EXPECT_FALSE(tree.TryGetNearby({1, 1}, found));
    LogCapture log;
    EXPECT_FALSE(tree.Add(2, {1, 1}));
    EXPECT_TRUE(log.Contains("[Korvane.Util.Quadtree.Node.Add]"));
    EXPECT_FALSE(tree.TryGetNearby({1, 1}, found));
    tree.Remove(2);
}

TEST(QuadtreeTest, SingleLeafTreeAndADepthBelowOne) {
    Tree one({0, 0}, {2, 2}, 1);
    EXPECT_TRUE(one.Root().IsLastDepth());
    one.Add(5, {0.5f, 0.5f});
    int found = -1;
    ASSERT_TRUE(one.TryGetNearby({-1, -1}, found));
    EXPECT_EQ(found, 5);

    LogCapture log;
    Tree zero({0, 0}, {2, 2}, 0);  // held to a single leaf, logged
    EXPECT_TRUE(log.Contains("depthLimit: 0"));
    EXPECT_TRUE(zero.Root().IsLastDepth());
    EXPECT_TRUE(zero.Add(1, {0, 0}));
}

}  // namespace
