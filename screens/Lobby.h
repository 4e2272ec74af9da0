#pragma once
// The lobby over the live "Main" play scene. Each main-mode scene load runs the entry sequence:
// by the number of matches started so far it switches app-open ads on, asks for a review, shows
// the bottom banner, the event onboarding and popup, the end-of-match interstitial and the idle
// countdown; then the bars, the fade-in and the lobby view with its pulsing tap-to-start.
#include "engine/core/Object.h"
#include "screens/UI/LobbyView.h"

namespace Ashgrove {

class Lobby {
public:
    static constexpr const char* PATH = "UI/LobbyView";

    static void Init();
    static void Show();
    static void Hide();

    static UI::LobbyView* View() { return _lobbyView.get(); }
    static bool IsInitiated() { return _initiated; }
    // Back to process-start state; destroys the view (tests).
    static void ResetForTests();

private:
    static inline bool _initiated = false;
    static inline engine::Ref<UI::LobbyView> _lobbyView;
};

}  // namespace Ashgrove
