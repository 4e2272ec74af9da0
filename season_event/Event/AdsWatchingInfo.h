#pragma once
// A season event's bonus for a rewarded video: a fixed amount of one collectible, drawn from up to
// five candidates of the event's sheet ("ad_quest{i}_reward_id", "ad_quest{i}_amount"), then a
// cool-down ("ad_cooltime" seconds). A candidate whose quest is complete leaves the draw. The time
// of the last watched bonus and the offered currency survive a restart in two small files.
// Crediting a watched bonus is the event object's work.
#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "appcore/Statics/Records.h"
#include "engine/core/DateTime.h"
#include "engine/render/Sprite.h"
#include "season_event/Event/EventConfig.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace Ashgrove::SeasonEvent::Core {

// One candidate.
class AdsWatchReward {
public:
    static constexpr const char* FORMAT_KEY_REWARD_REWARD_ID = "ad_quest{0}_reward_id";
    static constexpr const char* FORMAT_KEY_REWARD_ID = FORMAT_KEY_REWARD_REWARD_ID;
    static constexpr const char* FORMAT_KEY_AMOUNT = "ad_quest{0}_amount";

    // Reads candidate adsIndex (1 to 5) of the event's sheet.
    AdsWatchReward(const EventConfig& config, int adsIndex);

    int RewardAmount = 0;
    ECurrencyType CurrencyTypeEnum() const;
    std::shared_ptr<engine::Sprite> RewardSprite() const;
    bool HasCurrency() const { return _currency != nullptr; }

private:
    std::shared_ptr<Korvane::Statics::SeasonEventCurrencyData> _currency;
};

class IAdsWatchinginfo {
public:
    virtual ~IAdsWatchinginfo() = default;
    virtual engine::DateTime LastDateForWatchAds() const = 0;
    virtual int IntervalForWatchAds() const = 0;
    // The current offer, or null when no candidate is left.
    virtual const AdsWatchReward* CurrentReward() const = 0;
};

class AdsWatchingInfo : public IAdsWatchinginfo {
public:
    static constexpr bool USE_ENCODE = true;

    explicit AdsWatchingInfo(const EventConfig& config);
    ~AdsWatchingInfo() override;

    engine::DateTime LastDateForWatchAds() const override { return _lastDateForWatchAds; }
    int IntervalForWatchAds() const override { return _intervalForWatchAds; }
    const AdsWatchReward* CurrentReward() const override { return _currentReward; }

    // Loads both files, builds the candidates without the currencies in ignoreSet, and restores
    // the saved offer or draws a new one.
    void Init(const std::set<ECurrencyType>& ignoreSet);
    // Draws a new offer among the candidates (the previous one included).
    void CalcCurrentReward();
    // Shows the bonus video once the cool-down is over; done(true) only when the reward was earned,
    // which starts the cool-down and draws the next offer.
    void TryWatchToAds(std::function<void(bool)> done);
    // Takes a currency out of the draw; a current offer of it is replaced.
    void AddIgnoreType(ECurrencyType type);

    // The candidates still in the draw, in sheet order.
    std::vector<ECurrencyType> Candidates() const;
    // A bonus video has been asked for and not yet answered.
    bool IsWatching() const { return _isWatching; }

private:
    void LoadLastDate();
    void LoadCurrentRewardType();
    void SaveLastDate();
    void SaveCurrentRewardType();

    const EventConfig& _config;
    Korvane::Util::LogClassPrinter _logPrinter;
    std::vector<std::unique_ptr<AdsWatchReward>> _owned;  // every candidate built, also those taken out
    std::vector<AdsWatchReward*> _rewardList;
    ECurrencyType _currentRewardType = ECurrencyType::Unknown;
    engine::DateTime _lastDateForWatchAds = engine::DateTime::MinValue();
    int _intervalForWatchAds = INT_MAX;
    AdsWatchReward* _currentReward = nullptr;
    bool _isWatching = false;
    // Answers of a video that arrive after this object is gone change nothing.
    std::shared_ptr<bool> _life = std::make_shared<bool>(true);
};

}  // namespace Ashgrove::SeasonEvent::Core
