/*
 * Sends a ratings-prompt analytics event, then runs the store's review in two chained callbacks:
 * the request yields a review info, and the launch uses it.
 */
#include "appcore/Core/InappReview.h"

#include <memory>

#include "appcore/AnalyticsV2/AnalyticsSender.h"
#include "engine/core/Log.h"
#include "platform/review/Review.h"

namespace Korvane::Core {

void InappReview::Show() {
    using namespace platform::review;
    using engine::Debug;
    AnalyticsV2::AnalyticsSender::CustomEvent().Send("prompt_ratings");

    Debug::Log("Review - Request");
    // Both lambdas capture this shared pointer, so the manager stays alive after Show() returns,
    // until the last callback is dropped.
    auto manager = std::make_shared<ReviewManager>();
    manager->RequestReviewFlow([manager](std::optional<PlayReviewInfo> info, ReviewErrorCode error) {
        Debug::Log("Review - Complete");
        // The launch below dereferences info, so a missing one ends here even without an error
        // code.
        if (error != ReviewErrorCode::NoError || !info) {
            Debug::Log(std::string("Review - ErrorCode : $") + Name(error));
            return;
        }
        Debug::Log("Review - LaunchReviewFlow");
        manager->LaunchReviewFlow(*info, [manager](ReviewErrorCode launchError) {
            Debug::Log("Review - LaunchReviewFlow - complete");
            if (launchError == ReviewErrorCode::ErrorLaunchingFlow)
                Debug::Log("Review - LaunchReviewFlow - ErrorLaunchingFlow");
        });
    });
    Debug::Log("Review - Wait");
}

}  // namespace Korvane::Core
