#pragma once
// On the desktop host a full-screen ad or the consent form of the stand-ins appears as a plain
// dialog over the game, and the stand-in answers when the player presses one of its buttons.
// Headless (and in tests, unless a test turns it on) the stand-ins answer as scripted.
#include <functional>
#include <optional>

#include "engine/ui/UI.h"

namespace platform::ads {

class DesktopAdDialog : public engine::Behaviour {
public:
    enum class Kind { Interstitial, Rewarded, AppOpen, Consent };
    // True for "Watch to the end" and "Consent"; false for "Close" and "Decline".
    using Answer = std::function<void(bool accepted)>;

    // The one place that decides: a desktop window is up (not headless, video initialised),
    // unless a test set the mode.
    static bool Enabled();
    static void SetEnabledForTests(std::optional<bool> enabled);

    // Opens a dialog drawn over everything. `onAnswer` runs once, inside the press.
    static DesktopAdDialog* Open(Kind kind, Answer onAnswer);
    // The newest dialog still waiting for its press, or null.
    static DesktopAdDialog* Current();

    static constexpr int kSortingOrder = 30000;

    Kind kind() const { return kind_; }
    bool answered() const { return answered_; }

    // Only the buttons of the dialog's kind exist; the others stay null.
    engine::Ref<engine::Button> BTN_Watch;    // rewarded video: reward earned
    engine::Ref<engine::Button> BTN_Close;    // every ad: closed (no reward)
    engine::Ref<engine::Button> BTN_Consent;  // consent form
    engine::Ref<engine::Button> BTN_Decline;  // consent form

    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void Build();
    engine::Button* AddButton(engine::RectTransform* parent, const char* label, float x, float width,
                              const engine::Color& colour, bool accepted);
    void Choose(bool accepted);

    Kind kind_ = Kind::Interstitial;
    Answer onAnswer_;
    bool answered_ = false;
};

}  // namespace platform::ads
