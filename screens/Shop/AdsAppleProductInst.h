#pragma once
// The daily quota of rewarded videos that pay event apples. It refills to the sheet's limit on
// the first use of a new local day; uses left from an earlier day do not carry over. Kept in two
// small files (name and text encoded): "ag_nas_aapi_c" the uses left as decimal text,
// "ag_nas_aapi_d" the day of the last refill as "yyyy/MM/dd 00:00:00".
//
//   auto quota = std::make_unique<AdsAppleProductInst>();   // loads, then refills when due
//   quota->TryGetApple([](bool earned) { ... });
//
// Main thread only; the video's answer comes later on the main loop.
#include <functional>

#include "engine/core/DateTime.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace Ashgrove::Shop {

class IAdsAppleProductInst {
public:
    virtual ~IAdsAppleProductInst() = default;
    virtual int LeftCount() const = 0;
    virtual int MaxCount() const = 0;
    // The sheet gives a usable number of apples per video; without one nothing is offered.
    virtual bool HasOffer() const = 0;
};

class AdsAppleProductInst final : public IAdsAppleProductInst {
public:
    using DoneCallback = std::function<void(bool)>;

    static constexpr const char* SAVE_FILE_NAME_COUNT = "ag_nas_aapi_c";
    static constexpr const char* SAVE_FILE_NAME_DATE = "ag_nas_aapi_d";

    AdsAppleProductInst();

    int LeftCount() const override { return _leftCount; }
    // The sheet's daily limit.
    int MaxCount() const override;
    bool HasOffer() const override;
    // The local midnight of the last refill; the minimum date before any.
    const engine::DateTime& LastUsedDate() const { return _lastUsedDate; }
    // A video for the quota has been asked for and not answered yet.
    bool IsPending() const { return _lockedProc; }

    // Refills (and saves both files) when the last refill was before today's local midnight.
    void UpdateInst();
    // Asks for one rewarded video. done(true) once it was earned: a use is spent and the sheet's
    // amount of apples goes to the latest live event's currency. done(false) at once with no use
    // left, without an offer (error line) or while another video for the quota is pending;
    // done(false) later for a video that was not earned (nothing spent).
    void TryGetApple(DoneCallback done);

    void LoadCount();
    void LoadLastUsedDate();
    void SaveCount();
    void SaveLastUsedDate();

private:
    void OnVideoAnswered(bool earned, const DoneCallback& done);

    Korvane::Util::LogClassPrinter _logPrinter;
    engine::DateTime _lastUsedDate = engine::DateTime::MinValue();
    bool _lockedProc = false;
    int _leftCount = 0;
};

}  // namespace Ashgrove::Shop
