#pragma once
// The developers' ad test panel. For now a stub: opening it only logs.
namespace Korvane::Ads {

class AdTestUI {
public:
    static void Create();
};

}  // namespace Korvane::Ads
