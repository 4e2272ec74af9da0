#pragma once
// Stand-ins for the two header-bidding SDKs. AmazonAds: start with an app id, ad-network info,
// logging and test switches, and video or banner bid requests for a slot, answered on a later
// frame with a response object or an error. StoreBidding: given only the app's store-page
// address at start. Every call is a journal line.
//
// Scripted by the "ads" section: "bid": "ok" (default) | "fail", "bidDelaySeconds" (default: the
// next frame).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::ads {

class AmazonAds {
public:
    struct AdResponse {
        std::string SlotId;
        int Width = 0;
        int Height = 0;
        std::string BidInfo;
        // What the mediation SDK is handed as the local extra parameter.
        nlohmann::ordered_json ToJson() const;
    };
    struct AdError {
        int Code = 0;
        std::string Message;
        nlohmann::ordered_json ToJson() const;
        std::string ToString() const;
    };
    using SuccessCallback = std::function<void(const AdResponse&)>;
    using FailureCallback = std::function<void(const AdError&)>;

    static void Initialize(const std::string& appId);
    static bool IsInitialized();
    static void SetAdNetworkInfo(const std::string& network);
    static void EnableLogging(bool value);
    static void EnableTesting(bool value);

    // One of the two callbacks is called once, on a later frame.
    static void RequestVideoBid(const std::string& slotId, int width, int height, SuccessCallback onSuccess,
                                FailureCallback onFailure);
    static void RequestBannerBid(const std::string& slotId, int width, int height, SuccessCallback onSuccess,
                                 FailureCallback onFailure);
    static int BidRequestCount();

    static void Reset();
};

class StoreBidding {
public:
    static void SetAppStoreUrl(const std::string& url);
    static const std::string& AppStoreUrl();
    static void Reset();
};

}  // namespace platform::ads
