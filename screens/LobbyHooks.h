#pragma once
// What the lobby calls in views and services that are built elsewhere: the middle and top bars,
// and the bottom banner. Each unset hook does nothing.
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

    static void Call(const Callback& hook) {
        if (hook) hook();
    }
};

}  // namespace Ashgrove
