/*
 * Passes the match's calls on to a HUD view through one checked reference, turning snakes into
 * plain HudSnake values on the way. A derived adapter sets _view in its Create and adds the calls
 * peculiar to its mode.
 */
#pragma once
// What every mode's HUD adapter forwards to its view: the calls of IMatchView, shared by the
// main and the season-event HUD. A missing view (destroyed with its scene) makes each call a no-op.
#include <array>

#include "engine/core/Object.h"
#include "gameplay/Match/MatchSnakes.h"
#include "gameplay/Match/MatchView.h"
#include "screens/UI/InGameView.h"

namespace Ashgrove {

// A null snake gives a default HudSnake, so empty ranking places need no check by the caller. A
// snake without a game object keeps the default name, but its level and isPlayer are still filled
// in.
inline UI::HudSnake ToHudSnake(IMatchSnake* s) {
    UI::HudSnake h;
    if (!s) return h;
    if (engine::GameObject* go = s->SnakeObject()) h.name = go->name();
    h.level = s->Level();
    h.isPlayer = s->IsPlayer();
    return h;
}

// Interface is the match-side contract being implemented, View the HUD class that must offer
// methods of the same names. EAbilityType is redeclared because names from a dependent base are
// not found unqualified.
template <class Interface, class View>
class HudAdapter : public Interface {
public:
    using EAbilityType = typename Interface::EAbilityType;

    void Init() override {
        if (_view) _view->Init();
    }
    void Show() override {
        if (_view) _view->Show();
    }
    void Hide() override {
        if (_view) _view->Hide();
    }
    void StartNavigate() override {
        if (_view) _view->StartNavigate();
    }
    void StopNavigate() override {
        if (_view) _view->StopNavigate();
    }
    void OnEnd() override {
        if (_view) _view->OnEnd();
    }
    void ShowEndView(float delayTime, bool showShadow) override {
        if (_view) _view->ShowEndView(delayTime, showShadow);
    }
    void RefreshBuffValue(EAbilityType type, int value) override {
        if (_view) _view->RefreshBuffValue(type, value);
    }
    void RefreshRanking(IMatchSnake* player, const std::array<IMatchSnake*, 3>& rankers) override {
        if (_view)
            _view->RefreshRanking(ToHudSnake(player),
                                  {ToHudSnake(rankers[0]), ToHudSnake(rankers[1]), ToHudSnake(rankers[2])});
    }
    void RefreshPlayerRank(IMatchSnake* player, int rank) override {
        if (_view) _view->RefreshPlayerRank(ToHudSnake(player), rank);
    }
    void RefreshAliveSnakeCount(int count) override {
        if (_view) _view->RefreshAliveSnakeCount(count);
    }
    // Without a view the result is the zero vector, which a caller cannot tell from a real
    // position of zero.
    engine::Vector3 GetScreenPosition(const engine::Vector3& position) override {
        return _view ? _view->GetScreenPosition(position) : engine::Vector3{0, 0, 0};
    }

protected:
    engine::Ref<View> _view;
};

}  // namespace Ashgrove
