#pragma once
// What the lobby calls in the middle and top bars and the bottom banner. An unset hook calls the
// real view or ad service; tests set fakes.
#include <functional>

#include "appcore/Statics/SeasonEventTypes.h"
#include "engine/ui/RectTransform.h"

namespace Ashgrove {

struct LobbyHooks {
    using Callback = std::function<void()>;

    // MiddleView::Instance: Show, Hide, ShowSnackEventOnboardingPopup, ShowEventButton(type, cb).
    static inline Callback MiddleShow;
    static inline Callback MiddleHide;
    static inline Callback MiddleShowSnackOnboarding;
    static inline std::function<void(SeasonEvent::ESeasonEventType, std::function<void(engine::RectTransform*)>)>
        MiddleShowEventButton;
    // TopView::Instance: Show, Hide.
    static inline Callback TopShow;
    static inline Callback TopHide;
    // AdsHelper::Banner::Load(Bottom) then Banner::Show.
    static inline Callback BannerLoadBottom;
    static inline Callback BannerShow;

    static void Reset() {
        MiddleShow = MiddleHide = MiddleShowSnackOnboarding = nullptr;
        MiddleShowEventButton = nullptr;
        TopShow = TopHide = nullptr;
        BannerLoadBottom = BannerShow = nullptr;
    }

    // The hook when set, else `real`.
    template <class Real>
    static void Call(const Callback& hook, Real&& real) {
        if (hook) hook();
        else real();
    }
};

}  // namespace Ashgrove
