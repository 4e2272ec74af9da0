/*
 * Supplies the plain functions that the popup templates call, together with the factories that
 * build each event's popup. Keeping them here spares the shared header the sound, currency,
 * loading and build-setting services. The two countdown texts are worked out from a time span
 * alone and hold no state.
 */
#include "season_event/EventViews.h"

#include <string>

#include "appcore/BuildTools/BuildSetting.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "gameplay/SoundManager.h"
#include "screens/PopupHelper.h"
#include "season_event/ChristmasEvent/UI/ChristmasEventView.h"
#include "season_event/CurrencyManager.h"
#include "screens/SaveFiles.h"
#include "season_event/SnackEvent/UI/SnackEventView.h"
#include "toolkit/Util/SimpleLoading.h"

namespace Ashgrove::SeasonEvent {

namespace {
template <class View>
engine::Component* MakeView(const std::string& prefabPath) {
    // The popup is made as its concrete type but handed out as a plain component pointer, the type
    // both factories share.
    auto prefab = engine::Resources::Load<engine::Template>(prefabPath);
    // A root without a parent: the event object keeps it across scene loads.
    return prefab ? engine::InstantiateAs<View>(*prefab) : nullptr;
}
}  // namespace

void InstallEventViews() {
    SnackEvent::SnackEventManager::ViewFactory = &MakeView<SnackEvent::UI::SnackEventView>;
    ChristmasEvent::ChristmasEventManager::ViewFactory = &MakeView<ChristmasEvent::UI::ChristmasEventView>;
}

namespace Core {

std::string EventLeftTimeText(engine::TimeSpan left) {
    std::string out;
    int units = 0;
    // Appends one unit and counts it; the count is what limits the text to two units.
    auto add = [&](int value, const char* letter) {
        out += std::to_string(value) + letter;
        ++units;
    };
    if (left.Days() > 0) add(left.Days(), "d ");
    if (left.Hours() > 0) add(left.Hours(), "h ");
    // Days and hours may have used both places already. 2 days, 5 hours and 10 minutes give "2d 5h
    // ", while 2 days and 10 minutes give "2d 10m ", since a zero unit takes no place.
    if (left.Minutes() > 0 && units < 2) add(left.Minutes(), "m ");
    if (left.Seconds() > 0 && units < 2) add(left.Seconds(), "s ");
    return units ? out : "0s ";
}

std::string AdsLeftTimeText(engine::TimeSpan left) {
    // A cool-down over a day shows all its hours.
    const int64_t hours = static_cast<int64_t>(left.Days()) * 24 + left.Hours();
    return engine::Format("Free in:\n{0:D2}:{1:D2}:{2:D2}", hours, left.Minutes(), left.Seconds());
}

void PlayEventButtonClick() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClick();
}

void AddCheatCurrency(ECurrencyType type) { CurrencyManager::Instance().TryAddCurrencyValue(type, 100); }

bool IsDevelopmentBuild() { return Korvane::BuildTools::BuildSetting::IS_DEV(); }

void ShowBusyIndicator() { Korvane::Util::SimpleLoading::ShowPartsOfScreen(); }
void HideBusyIndicator() { Korvane::Util::SimpleLoading::HidePartsOfScreen(); }

void ReportPopupActive(bool active) { PopupHelper::Invoke(active); }

std::string detail::CurrencyLabel(ECurrencyType type) { return SaveFiles::CurrencyName(type); }

}  // namespace Core
}  // namespace Ashgrove::SeasonEvent
