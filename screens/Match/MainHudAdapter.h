#pragma once
// The main mode's HUD ("UI/InGameView_Main") as the match manager sees it, and what the HUD reads
// of the running match.
#include <memory>

#include "engine/core/Object.h"
#include "screens/Match/HudAdapter.h"
#include "screens/UI/InGameView_Main.h"

namespace Ashgrove {

class IngameManager;

class MainHudAdapter : public HudAdapter<IMainMatchView, UI::InGameView_Main> {
public:
    // Creates the HUD from its template and points the HUD's match source at `manager`; null
    // when the template is missing.
    static std::unique_ptr<IMainMatchView> Create(IngameManager* manager, const char* path);
    // Points the HUD's match source (player, rank, crown, scene mode) at `manager`; the event
    // mode's HUD shares it.
    static void LinkSource(IngameManager* manager);
    // Makes this the HUD every main-mode match creates (at start-up).
    static void Install();

    void SetBossLevel(int level) override;
    void RefreshGameTime(float leftTime) override;
    void ShowReviveView(Action onRevive, Action noRevive) override;
    void ShowTimeOver(Action callback) override;

    UI::InGameView_Main* View() const { return _view.get(); }
};

}  // namespace Ashgrove
