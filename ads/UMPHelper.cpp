#include "ads/UMPHelper.h"

#include <memory>

#include "engine/core/MainThread.h"

namespace Korvane::Ads {

void UMPHelper::RunUMPProc(std::function<void()> doneCallback) {
    auto done = std::make_shared<std::function<void()>>(std::move(doneCallback));
    engine::MainThread::Post([done] {
        auto fn = std::move(*done);
        *done = nullptr;
        if (fn) fn();
    });
}

}  // namespace Korvane::Ads
