/*
 * Answers in-app review calls from configuration instead of from a store. Both calls read their
 * scripted error at once, journal the call and hand AnswerLater a lambda that journals the result
 * and then runs the caller's callback. A successful request gives out a numbered PlayReviewInfo,
 * which the caller passes on to the launch.
 */
#include "platform/review/Review.h"

#include "engine/runtime/PlatformConfig.h"
#include "platform/StandIn.h"

namespace platform::review {

namespace {
// Starts at 1, so the first ids given out differ from the default 0 of a PlayReviewInfo.
int g_nextInfo = 1;
}

const char* Name(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
    }
    return "NoError";
}

ReviewErrorCode ErrorOf(const std::string& name) {
    // Matching against Name keeps the spellings in one place. A new error code needs a case there
    // and an entry in this list, or its scripted name reads as NoError.
    for (auto c : {ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::ErrorRequestingFlow,
                   ReviewErrorCode::ErrorLaunchingFlow})
        if (name == Name(c)) return c;
    return ReviewErrorCode::NoError;
}

void ReviewManager::RequestReviewFlow(RequestCallback onComplete) {
    const ReviewErrorCode error =
        ErrorOf(SectionText(engine::PlatformConfig::Section(SectionName), "requestError", ""));
    SdkJournal().Record("Review", "RequestReviewFlow");
    // The error is captured by value, so the answer keeps what the section said when the call was
    // made.
    AnswerLater(0, [error, cb = std::move(onComplete)] {
        SdkJournal().Record("Review", "RequestReviewFlow.Complete", {{"error", Name(error)}});
        // Without a callback the result is still journalled, but no id is used up.
        if (!cb) return;
        if (error != ReviewErrorCode::NoError)
            cb(std::nullopt, error);
        else
            cb(PlayReviewInfo{g_nextInfo++}, ReviewErrorCode::NoError);
    });
}

void ReviewManager::LaunchReviewFlow(const PlayReviewInfo& info, LaunchCallback onComplete) {
    const ReviewErrorCode error =
        ErrorOf(SectionText(engine::PlatformConfig::Section(SectionName), "launchError", ""));
    SdkJournal().Record("Review", "LaunchReviewFlow", {{"info", info.id}});
    AnswerLater(0, [error, cb = std::move(onComplete)] {
        SdkJournal().Record("Review", "LaunchReviewFlow.Complete", {{"error", Name(error)}});
        if (cb) cb(error);
    });
}

}  // namespace platform::review
