#include "season_event/SnackEvent/UI/SnackEventView.h"

#include "engine/resources/ComponentRegistry.h"

namespace Ashgrove::SeasonEvent::SnackEvent::UI {

ENGINE_REGISTER_COMPONENT(SnackEventView, "Ashgrove::SeasonEvent::SnackEvent::UI::SnackEventView");

namespace {
const Core::EventViewConfig kConfig{
    "[Korvane.SnackEventView.Init]",
    "[Korvane.SnackEventView.OnTryGetReward]",
    true,   // the close callback hears close (false) and start (true)
    false,  // a refused start leaves the popup to the event, which has closed it already
    true,   // the start button's animator follows the button
};
}  // namespace

const Core::EventViewConfig& SnackEventView::Configuration() { return kConfig; }

SnackEventView::SnackEventView() : Core::EventView<SnackEventView_Base, SnackEventQuestView>(kConfig) {}

}  // namespace Ashgrove::SeasonEvent::SnackEvent::UI
