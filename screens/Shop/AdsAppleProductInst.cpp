/*
 * Keeps a daily count of rewarded videos and pays event currency for each one earned. The
 * constructor loads count and date and then lets UpdateInst refill them, an order that matters
 * because the refill compares the loaded date and overwrites the loaded count. TryGetApple checks
 * offer, count and locks before it asks for a video, and OnVideoAnswered releases the locks,
 * spends the use and credits the live event. Count and date are saved as separate files.
 */
#include "screens/Shop/AdsAppleProductInst.h"

#include <algorithm>

#include <memory>
#include <string>

#include "ads/Tidewell/Ads/AdsHelper.h"
#include "appcore/Analytics/AnalyticsHelper.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Parse.h"
#include "gameplay/RVRewardManager.h"
#include "screens/SeasonEventHooks.h"
#include "screens/Shop/ShopExtensionDataHelper.h"
#include "screens/SaveFiles.h"
#include "toolkit/Util/StringExtensions.h"

namespace Ashgrove::Shop {

namespace {
using Korvane::Tidewell::Ads::AdsHelper;
using Korvane::Tidewell::Ads::ERewardedPlacement;
using Korvane::Tidewell::Analytics::AnalyticsHelper;
using Korvane::Tidewell::Analytics::SubCategory;
using Korvane::Util::StringExtensions;
using SeasonEvent::ESeasonEventType;
namespace SaveFiles = SeasonEvent::SaveFiles;

constexpr const char* kOwner = "Shop.AdsAppleProductInst";
}  // namespace

AdsAppleProductInst::AdsAppleProductInst() : _logPrinter("AdsAppleProductInst", "#98fb98") {
    LoadCount();
    LoadLastUsedDate();
    UpdateInst();
}

// Asked of the helper on each call, so a changed limit takes effect at the next refill or load.
int AdsAppleProductInst::MaxCount() const { return ShopExtensionDataHelper::Instance().LimitCountForAdsAppleProduct(); }

bool AdsAppleProductInst::HasOffer() const { return ShopExtensionDataHelper::Instance().HasAmountOfAdsAppleProduct(); }

void AdsAppleProductInst::LoadCount() {
    // Zero stands when the file is missing or unusable. On a first run the date is missing too, so
    // UpdateInst refills straight away.
    _leftCount = 0;
    const std::string text = SaveFiles::Load(SAVE_FILE_NAME_COUNT, kOwner);
    if (text.empty()) return;
    int value = 0;
    if (!engine::TryParseInt(text, value)) {
        // Kept aside rather than written over; the day's uses read as spent until the next refill.
        SaveFiles::Reject(SAVE_FILE_NAME_COUNT, kOwner, "holds no count");
        return;
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With a limit of 5, a stored 9 becomes 5 and a stored -2 becomes 0.
    _leftCount = std::clamp(value, 0, std::max(MaxCount(), 0));
    if (_leftCount != value)
        SaveFiles::Clamped(SAVE_FILE_NAME_COUNT, kOwner,
                           engine::Format("count {0} is outside 0..{1}; read as {2}", value, MaxCount(), _leftCount));
}

void AdsAppleProductInst::LoadLastUsedDate() {
    _lastUsedDate = engine::DateTime::MinValue();
    const std::string text = SaveFiles::Load(SAVE_FILE_NAME_DATE, kOwner);
    if (text.empty()) return;
    _lastUsedDate = StringExtensions::ToDateTime(text);
    // The minimum date doubles as the mark for unreadable text. It lies before today, so the
    // constructor's UpdateInst then refills the count.
    if (_lastUsedDate == engine::DateTime::MinValue()) SaveFiles::Reject(SAVE_FILE_NAME_DATE, kOwner, "holds no date");
}

void AdsAppleProductInst::SaveCount() { SaveFiles::Save(SAVE_FILE_NAME_COUNT, std::to_string(_leftCount)); }

void AdsAppleProductInst::SaveLastUsedDate() {
    SaveFiles::Save(SAVE_FILE_NAME_DATE, StringExtensions::DateTimeToString(_lastUsedDate));
}

void AdsAppleProductInst::UpdateInst() {
    const engine::DateTime today = engine::Clock::Today();
    // A date equal to today or later leaves the count alone, so a clock set back brings no refill.
    if (!(_lastUsedDate < today)) return;
    _lastUsedDate = today;
    _leftCount = MaxCount();
    _logPrinter.Log("UpdateInst", engine::Format("refilled to {0} on {1}", _leftCount,
                                                 StringExtensions::DateTimeToString(today)));
    // The count goes first: if the run ends between the two saves, the old date remains and the
    // refill is simply repeated. The other way round, the new date would stand beside the old
    // count for the rest of the day.
    SaveCount();
    SaveLastUsedDate();
}

void AdsAppleProductInst::TryGetApple(DoneCallback done) {
    // Refilling here as well covers a run that stays open past midnight.
    UpdateInst();
    if (!HasOffer()) {
        _logPrinter.Error("TryGetApple", "no apple amount to pay; nothing is offered");
        if (done) done(false);
        return;
    }
    // One video at a time, also across the lobby's screens (the shared in-progress flag).
    if (_lockedProc || _leftCount <= 0 || RVRewardManager::IsShowing) {
        if (done) done(false);
        return;
    }
    // _lockedProc is lowered only in OnVideoAnswered, so the ad service has to answer each
    // request, earned or not, before another can be made.
    _lockedProc = true;
    RVRewardManager::IsShowing = true;
    // The quota lives as long as its manager (the run); the answer comes later on the main loop.
    AdsHelper::RewardedVideo::Show(ERewardedPlacement::AdsAppleProduct,
                                   [this, done = std::move(done)](bool earned) { OnVideoAnswered(earned, done); });
}

void AdsAppleProductInst::OnVideoAnswered(bool earned, const DoneCallback& done) {
    // Both flags are lowered before done runs, so the callback may ask for the next video itself.
    _lockedProc = false;
    RVRewardManager::IsShowing = false;
    // The offer is checked again because the answer comes later than the request, and the amount
    // is read only now.
    if (earned && HasOffer()) {
        _leftCount -= 1;
        // The spent use is saved before the currency is credited: with 3 left, the file holds 2 by
        // the time the apples are added.
        SaveCount();
        const int amount = ShopExtensionDataHelper::Instance().AmountOfAdsAppleProduct();
        if (SeasonEvent::IEventManager* live = SeasonEventHooks::GetLatestLive()) {
            // The live event chooses the currency, so the same video pays into whichever event
            // started last.
            if (SeasonEventHooks::TryAddCurrencyValue) SeasonEventHooks::TryAddCurrencyValue(live->CurrencyTypeEnum(), amount);
            switch (live->SeasonEventTypeEnum()) {
                case ESeasonEventType::Christmas: AnalyticsHelper::SendDesignEvent("Christmas", SubCategory::RVVC); break;
                case ESeasonEventType::Snack: AnalyticsHelper::SendDesignEvent("Snack", SubCategory::RVVC); break;
                default: break;
            }
        }
    }
    if (done) done(earned);
}

}  // namespace Ashgrove::Shop
