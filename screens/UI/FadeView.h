#pragma once
// The full-screen fade over everything: black out (isFadeIn true) or clear, with a callback.
// Made on first use from its template and kept for the whole run.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "toolkit/UIv2/UIBase.h"

namespace Ashgrove::UI {

class FadeView_Base : public Korvane::UIv2::UIBase {
public:
    engine::Ref<engine::Image> IMG_Fade;
    void Reflect(engine::FieldVisitor& v) override;
};

class FadeView : public FadeView_Base {
public:
    static constexpr const char* PATH_FADEVIEW = "UI/FadeView";

    // The view, or null (logged) when the template is missing.
    static FadeView* Instance();
    // Starts a fade; a running one is not stopped, each runs to its end and calls its own callback.
    // Without a view the callback runs at once, so the flow that waits on it goes on.
    static void DoFade(float actionDuration, bool isFadeIn, std::function<void()> callback = {});
    // Forgets and destroys the view (tests).
    static void ResetForTests();

private:
    static inline engine::Ref<FadeView> _instance;
};

}  // namespace Ashgrove::UI
