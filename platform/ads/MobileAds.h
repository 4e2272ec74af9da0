#pragma once
// Stand-in for the mobile-ads SDK's app-open format: load an ad by ad unit id and orientation,
// show it, and its closed, failed, opened, impression and paid events. Answers come through the
// main-thread queue on a later frame. Scripted by the "appOpen" section of the platform file:
//
//   "appOpen": {
//     "load": "ok" | "fail",    // default ok; a load for an empty ad unit id always fails
//     "loadDelaySeconds": 0,    // unscaled; default: the next frame
//     "show": "ok" | "fail" | "fail_on_screen",  // fail: the ad cannot be shown;
//                               // fail_on_screen: it opens, then fails instead of closing
//     "frames": 1,              // frames the ad stays on screen before it closes (on the
//                               // desktop a dialog stays until the player closes it)
//     "valueMicros": 1500,      // the paid event's value
//     "currency": "USD",
//     "noValue": false          // the paid event comes without a value
//   }
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace platform::ads::mobileads {

enum class ScreenOrientation { Portrait, Landscape };

struct AdRequest {};

struct LoadAdError {
    int Code = 0;
    std::string Message;
    const std::string& GetMessage() const { return Message; }
};

struct AdError {
    int Code = 0;
    std::string Message;
    const std::string& GetMessage() const { return Message; }
};

struct AdValue {
    int64_t Value = 0;  // micros of the currency
    std::string CurrencyCode;
};

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
public:
    static constexpr const char* SectionName = "appOpen";
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error)>;

    static void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback onComplete);

    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<const AdError*> OnAdFullScreenContentFailed;
    engine::Event<> OnAdFullScreenContentOpened;
    engine::Event<> OnAdImpressionRecorded;
    engine::Event<const AdValue*> OnAdPaid;

    void Show();
    void Destroy();
    int Id() const { return id_; }

    static int LoadCount();
    static int ShowCount();
    static void Reset();

    explicit AppOpenAd(int id) : id_(id) {}

private:
    int id_ = 0;
    bool destroyed_ = false;
    bool shown_ = false;
};

}  // namespace platform::ads::mobileads
