#pragma once
// What the in-match HUD reads of the running match, and the screens and services it calls that
// live elsewhere. The play scene's match manager fills both when it creates its HUD; every member
// may stay empty (the HUD then skips that piece).
#include <functional>
#include <map>
#include <utility>
#include <vector>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "appcore/EGameMode.h"

namespace Ashgrove::UI {

// One snake as the rank rows show it.
struct HudSnake {
    std::string name;  // the snake's scene-object name
    int level = 0;
    bool isPlayer = false;
};

struct InGameSource {
    // IngameManager::Player: whether the match has its player snake.
    std::function<bool()> HasPlayer;
    // Player::head: world position and up axis of the player's head.
    std::function<engine::Vector3()> PlayerHeadPosition;
    std::function<engine::Vector3()> PlayerHeadUp;  // empty: world up
    // Player::rank (1-based among all snakes).
    std::function<int()> PlayerRank;
    // IngameManager::CrownTransfrom: world position of the crown; false when there is none.
    std::function<bool(engine::Vector3&)> CrownPosition;
    // The player's per-match counts of collected event items (event currency id, count), in the
    // order the match collected them.
    using ItemCounts = std::vector<std::pair<int, int>>;
    std::function<ItemCounts()> PlayerEventItemCounts;
    // GameStateManager::Instance.Mode: the play scene's mode.
    std::function<EGameMode()> SceneMode;

    static InGameSource& Current();
    static void Reset() { Current() = {}; }
};

// Calls out of the HUD into screens and services built elsewhere.
struct InGameLinks {
    // GameStateManager::Instance.OnStart().
    std::function<void()> StartMatch;
    // SoundManager::PlayBGM().
    std::function<void()> PlayBGM;
    // TopView::Instance: hide it, and OnEndView() when the result screens come.
    std::function<void()> HideTopView;
    std::function<void()> TopViewOnEndView;
    // MiddleView::Instance: hide it; Show() then OnEventReady() at the event match's start.
    std::function<void()> HideMiddleView;
    std::function<void()> MiddleViewShowEventReady;
    // RankingView::Init(showShadow, waitTouch) on the board just created from "UI/RankingView".
    std::function<void(engine::GameObject* board, bool showShadow, std::function<void()> waitTouch)> InitRankingView;
    // RewardView::Init(showShadow) on the screen just created from "UI/RewardView".
    std::function<void(engine::GameObject* screen, bool showShadow)> InitRewardView;
    // EventRewardView::Init(seasonEventType) then ShowReward(counts) on the event result screen.
    std::function<void(engine::GameObject* screen, int seasonEventType, const InGameSource::ItemCounts& counts)>
        InitEventRewardView;

    static InGameLinks& Current();
    static void Reset() { Current() = {}; }
};

}  // namespace Ashgrove::UI
