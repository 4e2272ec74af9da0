#include "ads/AdTestUI.h"

#include "engine/core/Log.h"

namespace Korvane::Ads {

void AdTestUI::Create() { engine::Debug::Log("[Korvane.Ads.AdTestUI.Create] the ad test panel is not built yet"); }

}  // namespace Korvane::Ads
