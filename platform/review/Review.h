#pragma once
// Stand-in for the store's in-app review service: request the review flow, then launch it with
// the information obtained. Both answer on a later frame; the "dialog" is a journal line. The
// game learns nothing about the user's answer. Scripted by the "review" section:
//
//   "review": {
//     "requestError": "ErrorRequestingFlow",  // the request fails with this error
//     "launchError": "ErrorLaunchingFlow"      // the launch fails with this error
//   }
#include <functional>
#include <optional>
#include <string>

namespace platform::review {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };
const char* Name(ReviewErrorCode code);
ReviewErrorCode ErrorOf(const std::string& name);  // NoError for an unknown name

struct PlayReviewInfo {
    int id = 0;
};

class ReviewManager {
public:
    static constexpr const char* SectionName = "review";

    using RequestCallback = std::function<void(std::optional<PlayReviewInfo> info, ReviewErrorCode error)>;
    using LaunchCallback = std::function<void(ReviewErrorCode error)>;

    void RequestReviewFlow(RequestCallback onComplete);
    void LaunchReviewFlow(const PlayReviewInfo& info, LaunchCallback onComplete);
};

}  // namespace platform::review
