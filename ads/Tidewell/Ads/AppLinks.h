#pragma once
// Fills the app object's and loader's ad-service links with this floor's services. Called once
// at start-up, before the app object is created.
namespace Korvane::Tidewell::Ads {

void InstallAppLinks();

}  // namespace Korvane::Tidewell::Ads
