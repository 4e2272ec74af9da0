/*
 * Fills and animates the leader board from the lists in WorldRankingManager::RecentInfo.
 * LeaderBoardView picks one of two layouts by IsEntered, switches the other off and refreshes the
 * chosen one. Each layout returns its pooled rows, takes new ones through Place and keeps their
 * pointers in _nodes. Both lists are read as worst entry first, so ranks count down as the index
 * goes up. Init has to run before Refresh, since without a pool Refresh shows nothing, and Refresh
 * before Show, since Show takes no rows itself.
 */
#include "screens/WorldRanking/UI/LeaderBoardView.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "screens/WorldRanking/WorldRankingManager.h"

namespace Ashgrove::WorldRanking::UI {

ENGINE_REGISTER_COMPONENT(HighRankLayout, "Ashgrove::WorldRanking::UI::HighRankLayout");
ENGINE_REGISTER_COMPONENT(LowRankLayout, "Ashgrove::WorldRanking::UI::LowRankLayout");
ENGINE_REGISTER_COMPONENT(LeaderBoardView, "Ashgrove::WorldRanking::UI::LeaderBoardView");

namespace {

// The pool is null without a template node. The layouts test for that before using it, so a
// missing origin gives an empty board.
std::unique_ptr<RankerNodePool> MakePool(const engine::Ref<RankerNodeView>& origin,
                                         const engine::Ref<engine::Transform>& root, int capacity) {
    if (!origin) return nullptr;
    return std::make_unique<RankerNodePool>(origin.get(), root.get(), capacity);
}

// Takes a node for one entry and places it at the mark; none when the pool, the mark or the
// entry is missing.
RankerNodeView* Place(RankerNodePool* pool, const engine::Ref<engine::Transform>& mark, const RankingDataPtr& entry,
                      int rank, int playerRank) {
    // Checked before Get, so a missing mark or entry never takes a node out of the pool.
    if (!pool || !mark || !entry) return nullptr;
    RankerNodeView* node = pool->Get();
    if (!node) return nullptr;
    node->SetWorldPosition(mark->position());
    node->Refresh(rank, entry->Name, entry->Score, rank == playerRank);
    return node;
}

template <class Pool>
void PlayAll(Pool* pool, bool show) {
    if (!pool) return;
    for (RankerNodeView* node : pool->CloneActives()) {
        if (!node || !node->IsAlive()) continue;
        if (show)
            node->Show();
        else
            node->Hide();
    }
}

void SetActive(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}

}  // namespace

// ---- HighRankLayout

void HighRankLayout::Reflect(engine::FieldVisitor& v) {
    v.Field("_marks", _marks);
    v.Field("_origin", _origin);
    v.Field("_root", _root);
}

void HighRankLayout::Init() {
    if (_pool) return;
    _pool = MakePool(_origin, _root, HIGH_RANKER_COUNT);
}

void HighRankLayout::Refresh() {
    // Cleared ahead of the pool test, so Nodes() is empty rather than stale when there is no pool.
    _nodes.clear();
    if (!_pool) return;
    // The rows of the previous refresh go back first; otherwise they would stay in use beside the
    // new ones.
    _pool->ReturnAll();
    const RecentRankingInfo& info = WorldRankingManager::RecentInfo();
    const auto& list = info.HighRankingDatas;
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < HIGH_RANKER_COUNT; ++i) {
        // The lowest entry (the one the player pushed out) is not shown.
        if (i + 1 >= n || i >= static_cast<int>(_marks.size())) break;
        // With seven entries, i = 0 puts list[1] at the first mark as rank 6, and i = 5 puts
        // list[6] at the last mark as rank 1.
        const int rank = n - 1 - i;
        if (RankerNodeView* node = Place(_pool.get(), _marks[static_cast<size_t>(i)], list[static_cast<size_t>(i + 1)],
                                         rank, info.PlayerRank))
            _nodes.push_back(node);
    }
}

void HighRankLayout::Show() { PlayAll(_pool.get(), true); }
void HighRankLayout::Hide() { PlayAll(_pool.get(), false); }

void HighRankLayout::Release() {
    _nodes.clear();
    if (_pool) _pool->Clear();
}

// ---- LowRankLayout

void LowRankLayout::Reflect(engine::FieldVisitor& v) {
    v.Field("_highRankMarks", _highRankMarks);
    v.Field("_lowRankMarks", _lowRankMarks);
    v.Field("_goDot", _goDot);
    v.Field("_origin", _origin);
    v.Field("_root", _root);
}

void LowRankLayout::Init() {
    _nodes.clear();
    // A repeated Init keeps the pool and clears it, whereas HighRankLayout leaves an existing pool
    // untouched.
    if (_pool) {
        _pool->Clear();
        return;
    }
    _pool = MakePool(_origin, _root, HIGH_RANKER_MARKS_COUNT + LOW_RANKER_MARKS_COUNT);
}

void LowRankLayout::Refresh() {
    _nodes.clear();
    if (!_pool) return;
    _pool->ReturnAll();
    const RecentRankingInfo& info = WorldRankingManager::RecentInfo();
    const auto& high = info.HighRankingDatas;
    const int highCount = static_cast<int>(high.size());
    for (int i = 0; i < HIGH_RANKER_MARKS_COUNT; ++i) {
        // The last three entries are the top three: with seven entries, at runs 4, 5, 6 for ranks
        // 3, 2, 1. With two entries i = 0 gives -1 and is skipped, but the others still land on
        // the marks of ranks 2 and 1, which is why the loop continues instead of breaking.
        const int at = highCount - HIGH_RANKER_MARKS_COUNT + i;
        if (at < 0 || i >= static_cast<int>(_highRankMarks.size())) continue;
        if (RankerNodeView* node = Place(_pool.get(), _highRankMarks[static_cast<size_t>(i)],
                                         high[static_cast<size_t>(at)], HIGH_RANKER_MARKS_COUNT - i, info.PlayerRank))
            _nodes.push_back(node);
    }
    const auto& low = info.LowRankingDatas;
    const int lowCount = static_cast<int>(low.size());
    for (int i = 0; i < LOW_RANKER_MARKS_COUNT; ++i) {
        // Aligned to the end of the list in the same way. LowTopRank belongs to the last entry:
        // with three entries and a LowTopRank of 10 the marks get ranks 12, 11 and 10.
        const int at = lowCount - LOW_RANKER_MARKS_COUNT + i;
        if (at < 0 || i >= static_cast<int>(_lowRankMarks.size())) continue;
        if (RankerNodeView* node = Place(_pool.get(), _lowRankMarks[static_cast<size_t>(i)],
                                         low[static_cast<size_t>(at)], info.LowTopRank + 2 - i, info.PlayerRank))
            _nodes.push_back(node);
    }
}

void LowRankLayout::Show() {
    PlayAll(_pool.get(), true);
    // The dot is switched by Show and Hide and not by Refresh, so it appears only once Show has
    // been called.
    if (auto* dot = _goDot.get()) dot->SetActive(true);
}

void LowRankLayout::Hide() {
    PlayAll(_pool.get(), false);
    if (auto* dot = _goDot.get()) dot->SetActive(false);
}

void LowRankLayout::Release() {
    _nodes.clear();
    if (_pool) _pool->Clear();
}

// Unlike after Release, the next Init builds a new pool from the current _origin and _root.
void LowRankLayout::DropPool() {
    Release();
    _pool.reset();
}

// ---- LeaderBoardView

void LeaderBoardView::Reflect(engine::FieldVisitor& v) {
    v.Field("_lowRankLayout", _lowRankLayout);
    v.Field("_highRankLayout", _highRankLayout);
}

void LeaderBoardView::Init() {
    if (auto* low = _lowRankLayout.get()) low->Init();
    if (auto* high = _highRankLayout.get()) high->Init();
    // Both layouts stay off until Refresh picks one.
    Hide();
}

void LeaderBoardView::Refresh() {
    LowRankLayout* low = _lowRankLayout.get();
    HighRankLayout* high = _highRankLayout.get();
    if (WorldRankingManager::RecentInfo().IsEntered) {
        if (low) {
            // Hidden while still active, because a row ignores Hide once it is inactive in the
            // hierarchy.
            low->Hide();
            SetActive(low, false);
        }
        if (high) {
            // Activated before Refresh, because a row taken from the pool plays its show state
            // only while it is active in the hierarchy.
            SetActive(high, true);
            high->Refresh();
        }
    } else {
        if (low) {
            SetActive(low, true);
            low->Refresh();
        }
        if (high) {
            high->Hide();
            SetActive(high, false);
        }
    }
}

// Both layouts are told to play, whichever is in use; rows under a switched-off layout ignore it
// through their activeInHierarchy test.
void LeaderBoardView::Show() {
    if (auto* low = _lowRankLayout.get()) low->Show();
    if (auto* high = _highRankLayout.get()) high->Show();
}

void LeaderBoardView::Hide() {
    if (auto* low = _lowRankLayout.get()) {
        low->Hide();
        SetActive(low, false);
    }
    if (auto* high = _highRankLayout.get()) {
        high->Hide();
        SetActive(high, false);
    }
}

// The low layout loses its pool, while the high one keeps its cleared pool for the next Init to
// reuse.
void LeaderBoardView::Release() {
    if (auto* low = _lowRankLayout.get()) low->DropPool();
    if (auto* high = _highRankLayout.get()) high->Release();
}

}  // namespace Ashgrove::WorldRanking::UI
