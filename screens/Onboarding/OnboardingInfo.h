#pragma once
// An onboarding step: a rectangle to point at and what its press does.
#include <utility>

#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"

namespace Ashgrove {

struct OnboardingInfo {
    engine::Ref<engine::RectTransform> RTF;
    engine::Event<> OnClick;

    OnboardingInfo(engine::RectTransform* rtf, engine::Event<> onClick) : RTF(rtf), OnClick(std::move(onClick)) {}
};

}  // namespace Ashgrove
