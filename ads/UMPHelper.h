#pragma once
// The consent step of start-up. For now a stub: no consent form, the step simply answers on the
// next frame. Start-up waits for its answer without a time limit, so every path calls back.
#include <functional>

namespace Korvane::Ads {

class UMPHelper {
public:
    // Calls `doneCallback` exactly once, on a later frame.
    static void RunUMPProc(std::function<void()> doneCallback);
};

}  // namespace Korvane::Ads
