/*
 * Adapts the shared popup, Core::EventView, to the Christmas event through a config and two hooks.
 * Both Show overloads end in Open with no close callback. OnFirstOpen rearranges the start and ads
 * buttons, and OnHiding undoes that, so the same view can be shown normally afterwards.
 */
#include "season_event/ChristmasEvent/UI/ChristmasEventView.h"

#include "engine/resources/ComponentRegistry.h"

namespace Ashgrove::SeasonEvent::ChristmasEvent::UI {

ENGINE_REGISTER_COMPONENT(ChristmasEventView, "Ashgrove::SeasonEvent::ChristmasEvent::UI::ChristmasEventView");

namespace {
const Core::EventViewConfig kConfig{
    "[Korvane.ChristmasEventView.Init]",
    "[Korvane.ChristmasEventView.OnTryGetReward]",
    false,  // no close callback
    true,   // the popup hides after a start whatever the answer
    false,  // the start button's animator is only used by the first-open mode
};

engine::RectTransform* RectOf(engine::Button* b) {
    return b ? dynamic_cast<engine::RectTransform*>(b->transform()) : nullptr;
}
}  // namespace

const Core::EventViewConfig& ChristmasEventView::Configuration() { return kConfig; }

ChristmasEventView::ChristmasEventView() : Core::EventView<ChristmasEventView_Base, ChristmasEventQuestView>(kConfig) {}

// Passing false selects the bool overload, so a popup opened through the base interface is not in
// first-open mode.
void ChristmasEventView::Show(std::function<void()> onHideCallback, std::function<void(bool)>) {
    Show(std::move(onHideCallback), false);
}

void ChristmasEventView::Show(std::function<void()> onHideCallback, bool firstOpen) {
    Open(std::move(onHideCallback), nullptr, firstOpen);
}

void ChristmasEventView::OnFirstOpen() {
    if (BTN_Ads) BTN_Ads->gameObject()->SetActive(false);
    if (engine::RectTransform* rt = RectOf(BTN_Start.get())) {
        // Saved before the move because OnHiding restores from it; only x changes, so the button
        // keeps its height.
        _startPosBeforeFirstOpen = rt->anchoredPosition();
        rt->SetAnchoredPosition({0, _startPosBeforeFirstOpen.y});
    }
    if (_startBtnAni) {
        _startBtnAni->SetEnabled(true);
        _startBtnAni->Play(kBounceState);
    }
    _inFirstOpen = true;
}

void ChristmasEventView::OnHiding() {
    // After a normal showing there is no saved position, and restoring one would misplace the
    // start button.
    if (!_inFirstOpen) return;
    _inFirstOpen = false;
    if (BTN_Ads) BTN_Ads->gameObject()->SetActive(true);
    if (engine::RectTransform* rt = RectOf(BTN_Start.get())) rt->SetAnchoredPosition(_startPosBeforeFirstOpen);
    if (_startBtnAni) _startBtnAni->SetEnabled(false);
}

}  // namespace Ashgrove::SeasonEvent::ChristmasEvent::UI
