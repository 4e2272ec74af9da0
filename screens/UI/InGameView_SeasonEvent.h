#pragma once
// The season-event mode's HUD: the event item counters, the start after the countdown, and the
// way to the event result screen.
#include <string>

#include "screens/UI/InGameView.h"

namespace Ashgrove::UI {

class InGameView_SeasonEvent : public InGameView {
public:
    static constexpr const char* PATH_EVENTREWARDVIEW = "UI/EventRewardView";
    static constexpr const char* PATH_EVENTITEMHUD = "UI/EventItemHUD";

    void Init() override;
    void OnStartDelay();
    void OnEndDelay();
    void OnEnd() override;
    void ShowEndView(float delayTime, bool showShadow) override;

    // The scene mode's name ("Snack"), and its season-event type (Christmas 1, Snack 2, else 0).
    static std::string ModeName();
    static int SeasonEventType();

    engine::Ref<engine::GameObject> _eventRewardView;
    engine::Ref<engine::RectTransform> _eventItemHud;
};

}  // namespace Ashgrove::UI
