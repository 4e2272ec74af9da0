/*
 * Imitates two bidding SDKs on one static State, with journal lines for their calls and answers.
 * Both bid methods lead to RequestBid, which settles success or failure at once and leaves the
 * answer to Later. Initialize has to come before a request: one made too early fails even if
 * Initialize follows during the delay. An answer in flight is dropped by DropAnswers or by
 * AmazonAds::Reset, and then neither callback runs.
 */
#include "platform/ads/AmazonAds.h"

#include "platform/StandIn.h"
#include "platform/ads/AdsStandIn.h"
#include "platform/ads/MaxSdk.h"

namespace platform::ads {

namespace {

struct State {
    int generation = 0;
    bool initialized = false;
    bool hasAppId = false;
    std::string network;
    // Counts failed requests as well; Reset sets it back to 0.
    int bids = 0;
    int nextBid = 1;
    // Belongs to StoreBidding, so AmazonAds::Reset carries it over and only StoreBidding::Reset
    // clears it.
    std::string storeUrl;
};
State& S() {
    static State s;
    return s;
}

void RequestBid(const char* kind, const std::string& slotId, int width, int height, AmazonAds::SuccessCallback onSuccess,
                AmazonAds::FailureCallback onFailure) {
    const nlohmann::ordered_json& section = MaxSdk::ScriptSection();
    // Decided now, so a script change during the delay has no effect on this request. The entry
    // may be a flag, with false read as "fail"; a text other than "fail" counts as success.
    const bool fails = !S().initialized || EntryText(section, "bid", "ok", "ok", "fail") == "fail";
    ++S().bids;
    AdsJournal().Record("AmazonAds", kind, {{"slotId", slotId}, {"width", width}, {"height", height}});
    const int generation = S().generation;
    const int bid = S().nextBid++;
    // Even a delay of 0 goes through the queue, so a callback never runs inside the request and
    // the caller can finish its own set-up first.
    Later(SectionNumber(section, "bidDelaySeconds", 0),
          [generation, bid, fails, slotId, width, height, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
              if (generation != S().generation) return;
              if (fails) {
                  AmazonAds::AdError error{S().initialized ? 204 : -1,
                                           S().initialized ? "No bid" : "The SDK is not initialized"};
                  // Journalled before the callback, so that lines the callback causes come after
                  // it, and also when no callback was given.
                  AdsJournal().Record("AmazonAds", "OnFailure", {{"slotId", slotId}, {"code", error.Code}});
                  if (onFailure) onFailure(error);
                  return;
              }
              AmazonAds::AdResponse response{slotId, width, height, "stand-in-bid-" + std::to_string(bid)};
              AdsJournal().Record("AmazonAds", "OnSuccess", {{"slotId", slotId}});
              if (onSuccess) onSuccess(response);
          });
}

}  // namespace

nlohmann::ordered_json AmazonAds::AdResponse::ToJson() const {
    return {{"slotId", SlotId}, {"width", Width}, {"height", Height}, {"bidInfo", BidInfo}};
}
nlohmann::ordered_json AmazonAds::AdError::ToJson() const { return {{"code", Code}, {"message", Message}}; }
std::string AmazonAds::AdError::ToString() const { return "AdError(" + std::to_string(Code) + ", " + Message + ")"; }

void AmazonAds::Initialize(const std::string& appId) {
    // Only the presence of the id is kept and journalled, not the id itself. A later call with an
    // empty id makes the SDK uninitialized again.
    S().hasAppId = !appId.empty();
    S().initialized = S().hasAppId;
    AdsJournal().Record("AmazonAds", "Initialize", {{"hasAppId", S().hasAppId}});
}
bool AmazonAds::IsInitialized() { return S().initialized; }
void AmazonAds::SetAdNetworkInfo(const std::string& network) {
    S().network = network;
    AdsJournal().Record("AmazonAds", "SetAdNetworkInfo", {{"network", network}});
}
void AmazonAds::EnableLogging(bool value) { AdsJournal().Record("AmazonAds", "EnableLogging", {{"value", value}}); }
void AmazonAds::EnableTesting(bool value) { AdsJournal().Record("AmazonAds", "EnableTesting", {{"value", value}}); }

void AmazonAds::RequestVideoBid(const std::string& slotId, int width, int height, SuccessCallback onSuccess,
                                FailureCallback onFailure) {
    RequestBid("RequestVideoBid", slotId, width, height, std::move(onSuccess), std::move(onFailure));
}
void AmazonAds::RequestBannerBid(const std::string& slotId, int width, int height, SuccessCallback onSuccess,
                                 FailureCallback onFailure) {
    RequestBid("RequestBannerBid", slotId, width, height, std::move(onSuccess), std::move(onFailure));
}
int AmazonAds::BidRequestCount() { return S().bids; }

void AmazonAds::Reset() {
    // Both values are read before State{} wipes them. If the generation was 4, waiting answers
    // hold 4, find 5 and end silently; starting again from 0 could let an old answer match.
    const int generation = S().generation + 1;
    const std::string storeUrl = S().storeUrl;
    S() = State{};
    S().generation = generation;
    S().storeUrl = storeUrl;
}

void StoreBidding::SetAppStoreUrl(const std::string& url) {
    S().storeUrl = url;
    AdsJournal().Record("StoreBidding", "SetAppStoreUrl", {{"url", url}});
}
const std::string& StoreBidding::AppStoreUrl() { return S().storeUrl; }
void StoreBidding::Reset() { S().storeUrl.clear(); }

}  // namespace platform::ads
