/*
 * Offers one currency bonus at a time for a rewarded video and decides when the next video may be
 * asked for. Init comes first: it reads the saved time and the cool-down, builds the candidates,
 * then takes up the saved offer or draws another. TryWatchToAds checks the cool-down and the
 * pending flags, starts the video and, on an earned reward, stores the time and draws the next
 * offer before it answers the caller. The candidate objects stay in _owned while _rewardList and
 * _currentReward point to them, so leaving the draw never destroys one.
 */
#include "season_event/Event/AdsWatchingInfo.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ads/Tidewell/Ads/AdsHelper.h"
#include "appcore/Analytics/AnalyticsHelper.h"
#include "appcore/Statics/DataBase.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Parse.h"
#include "engine/core/Random.h"
#include "gameplay/RVRewardManager.h"
#include "screens/SaveFiles.h"
#include "toolkit/Util/CollectionExtensions.h"
#include "toolkit/Util/LogClassPrinter.h"
#include "toolkit/Util/SimpleLoading.h"
#include "toolkit/Util/StringExtensions.h"

namespace Ashgrove::SeasonEvent::Core {

using engine::Clock;
using engine::DateTime;
using Korvane::Util::CollectionExtensions;

namespace {

// An index in [0, count) from the engine's generator, on a sequence of its own: drawing an offer
// (in the lobby, at a match start) never shifts the random numbers of a seeded match.
int DrawIndex(int count) {
    // Kept across calls and shared by every event's draw. The game's state is put aside, the
    // private one is set for a single Range call and stored again, then the game's state goes
    // back.
    static std::optional<engine::RandomState> own;
    const engine::RandomState game = engine::Random::State();
    if (own) {
        engine::Random::SetState(*own);
    } else {
        // The first seed is taken from the game's own sequence; the step this costs it is undone
        // when the saved state is restored below.
        engine::Random::InitState(static_cast<int>(engine::Random::NextUInt() ^ 0x5eed5eedu));
    }
    const int index = engine::Random::Range(0, count);
    own = engine::Random::State();
    engine::Random::SetState(game);
    return index;
}

}  // namespace

// --- AdsWatchReward --------------------------------------------------------------------------

AdsWatchReward::AdsWatchReward(const EventConfig& config, int adsIndex) {
    // For adsIndex 3 the keys are "ad_quest3_reward_id" and "ad_quest3_amount". The first holds
    // the id of a currency record, not an ECurrencyType value. Without a record the constructor
    // stops with RewardAmount still 0, and Init drops the candidate.
    const std::string idKey = engine::Format(FORMAT_KEY_REWARD_REWARD_ID, adsIndex);
    auto idRow = config.sheetRow(idKey);
    const int id = idRow ? CollectionExtensions::IntValue(idRow->value) : 0;
    _currency = Korvane::Statics::DataBase::Get<Korvane::Statics::SeasonEventCurrencyData>(id);
    if (!_currency) {
        engine::Debug::LogError(std::string(config.adsRewardTag) + " " +
                                engine::Format("해당 인덱스의 재화 정보를 찾을 수 없습니다. index: {0},  key: {1},  value: {2}",
                                               adsIndex, idKey, id));
        return;
    }
    auto amountRow = config.sheetRow(engine::Format(FORMAT_KEY_AMOUNT, adsIndex));
    RewardAmount = amountRow ? CollectionExtensions::IntValue(amountRow->value) : 0;
    if (RewardAmount == 0)
        engine::Debug::LogError(std::string(config.adsRewardTag) + " " +
                                engine::Format("해당 인덱스의 개수 정보를 찾을 수 없습니다. index: {0}", adsIndex));
}

ECurrencyType AdsWatchReward::CurrencyTypeEnum() const {
    return _currency ? _currency->CurrencyTypeEnum : ECurrencyType::Unknown;
}

std::shared_ptr<engine::Sprite> AdsWatchReward::RewardSprite() const {
    return _currency ? _currency->ThumbnailSprite() : nullptr;
}

// --- AdsWatchingInfo -------------------------------------------------------------------------

AdsWatchingInfo::AdsWatchingInfo(const EventConfig& config)
    : _config(config), _logPrinter(config.adsPrinter, "#5f9ea0") {}

AdsWatchingInfo::~AdsWatchingInfo() = default;

void AdsWatchingInfo::Init(const std::set<ECurrencyType>& ignoreSet) {
    LoadLastDate();
    auto cool = _config.sheetRow(Korvane::Statics::SeasonEventSheetKeys::ad_cooltime);
    // Without a cool-down row the wait is INT_MAX seconds, about 68 years after the last watched
    // bonus.
    _intervalForWatchAds = cool ? CollectionExtensions::IntValue(cool->value) : INT_MAX;

    for (int i = 1; i <= 5; ++i) {
        auto reward = std::make_unique<AdsWatchReward>(_config, i);
        const ECurrencyType type = reward->CurrencyTypeEnum();
        if (!reward->HasCurrency() || type == ECurrencyType::Unknown || ignoreSet.count(type)) continue;
        // A video that pays nothing is never offered.
        if (reward->RewardAmount <= 0) continue;
        // Each currency may stand in the list only once, because AddIgnoreType erases just the
        // first match.
        if (std::any_of(_rewardList.begin(), _rewardList.end(),
                        [type](const AdsWatchReward* r) { return r->CurrencyTypeEnum() == type; })) {
            _logPrinter.Warning("Init", engine::Format("candidate {0} offers {1} again; left out", i,
                                                             SaveFiles::CurrencyName(type)));
            continue;
        }
        // The raw pointer has to be taken before the move empties reward; the object itself stays
        // at the same address.
        _rewardList.push_back(reward.get());
        _owned.push_back(std::move(reward));
    }

    LoadCurrentRewardType();
    // A saved offer counts only if its currency is still a candidate. If its quest was completed
    // meanwhile, ignoreSet kept it out of the list, and a new offer is drawn and saved.
    auto it = std::find_if(_rewardList.begin(), _rewardList.end(), [this](const AdsWatchReward* r) {
        return r->CurrencyTypeEnum() == _currentRewardType;
    });
    if (_currentRewardType != ECurrencyType::Unknown && it != _rewardList.end())
        _currentReward = *it;
    else
        CalcCurrentReward();
}

// Both ways out save the type, so the file follows the offer in memory; an empty draw stores
// Unknown. The early return also keeps DrawIndex from being called with a count of 0.
void AdsWatchingInfo::CalcCurrentReward() {
    if (_rewardList.empty()) {
        _logPrinter.Log("CalcCurrentReward", _config.adsEmptyDrawLine);
        _currentRewardType = ECurrencyType::Unknown;
        _currentReward = nullptr;
        SaveCurrentRewardType();
        return;
    }
    const int index = DrawIndex(static_cast<int>(_rewardList.size()));
    _currentReward = _rewardList[static_cast<size_t>(index)];
    _currentRewardType = _currentReward->CurrencyTypeEnum();
    SaveCurrentRewardType();
    _logPrinter.Log("CalcCurrentReward",
                         engine::Format("type: {0}", SaveFiles::CurrencyName(_currentRewardType)));
}

void AdsWatchingInfo::TryWatchToAds(std::function<void(bool)> done) {
    // With a last bonus at 12:00:00 and an interval of 300, a request at 12:04:59 is refused and
    // one at 12:05:00 goes on. Every refusal answers done(false) at once.
    const DateTime end = _lastDateForWatchAds.AddSeconds(_intervalForWatchAds);
    const DateTime now = Clock::Now();
    if (now < end) {
        _logPrinter.Warning("TryWatchToAds",
                                 engine::Format(_config.adsCooldownWarning, end.ToString(), now.ToString()));
        if (done) done(false);
        return;
    }
    // One bonus video at a time: a second answer would pay the bonus twice.
    if (_isWatching) {
        _logPrinter.Warning("TryWatchToAds", "a bonus video is already pending");
        if (done) done(false);
        return;
    }
    // A video another lobby screen asked for is still pending: leave it and its busy indicator alone.
    if (Ashgrove::RVRewardManager::IsShowing) {
        _logPrinter.Warning("TryWatchToAds", "a rewarded video is already in progress");
        if (done) done(false);
        return;
    }
    // Both flags are set before Show, so an answer that came during that call would still find
    // them set and clear them; set afterwards, they would stay on.
    _isWatching = true;
    Ashgrove::RVRewardManager::IsShowing = true;
    Korvane::Util::SimpleLoading::ShowPartsOfScreen();
    std::weak_ptr<bool> alive = _life;
    auto answer = [this, alive, done = std::move(done)](bool earned) {
        // The shared flag and the busy indicator are reset even if this object is gone, since
        // other screens depend on them. Members are touched only behind the alive check.
        Ashgrove::RVRewardManager::IsShowing = false;
        Korvane::Util::SimpleLoading::HidePartsOfScreen();
        if (alive.lock()) {
            _isWatching = false;
            if (earned) {
                // The cool-down runs from the answer, not from the request.
                _lastDateForWatchAds = Clock::Now();
                SaveLastDate();
                CalcCurrentReward();
                Korvane::Tidewell::Analytics::AnalyticsHelper::SendDesignEvent(
                    _config.gameMode, Korvane::Tidewell::Analytics::SubCategory::RVVC);
            }
        }
        // Runs even when this object no longer exists, so the caller's callback must check the
        // lifetime of whatever it uses itself.
        if (done) done(earned);
    };
    Korvane::Tidewell::Ads::AdsHelper::RewardedVideo::Show(_config.adsPlacement, std::move(answer));
}

void AdsWatchingInfo::AddIgnoreType(ECurrencyType type) {
    _logPrinter.Log("AddIgnoreType", engine::Format("type: {0}", SaveFiles::CurrencyName(type)));
    auto it = std::find_if(_rewardList.begin(), _rewardList.end(),
                           [type](const AdsWatchReward* r) { return r->CurrencyTypeEnum() == type; });
    // Erased before the redraw, so the same currency cannot come up again. If it was the last
    // candidate, CalcCurrentReward leaves no current offer.
    if (it != _rewardList.end()) _rewardList.erase(it);
    if (_currentReward && _currentReward->CurrencyTypeEnum() == type) CalcCurrentReward();
}

std::vector<ECurrencyType> AdsWatchingInfo::Candidates() const {
    std::vector<ECurrencyType> out;
    for (const AdsWatchReward* r : _rewardList) out.push_back(r->CurrencyTypeEnum());
    return out;
}

void AdsWatchingInfo::LoadLastDate() {
    const std::string text = SaveFiles::Load(_config.adsLastDateFile, _config.adsPrinter);
    if (text.empty()) return;
    _lastDateForWatchAds = Korvane::Util::StringExtensions::ToDateTime(text);
    // MinValue is taken as the sign that the text could not be read as a date; it is also the
    // member's value when nothing is stored.
    if (_lastDateForWatchAds == engine::DateTime::MinValue())
        SaveFiles::Reject(_config.adsLastDateFile, _config.adsPrinter, "holds no date");
    if (_config.adsLogsDateLines) engine::Debug::Log("LoadLastDate " + text);
}

void AdsWatchingInfo::LoadCurrentRewardType() {
    const std::string text = SaveFiles::Load(_config.adsCurrentRewardFile, _config.adsPrinter);
    const int id = CollectionExtensions::IntValue(text);
    // An undefined number becomes Unknown, which makes Init draw a new offer.
    _currentRewardType = IsDefinedCurrency(id) ? static_cast<ECurrencyType>(id) : ECurrencyType::Unknown;
    if (int parsed = 0; !text.empty() && (!engine::TryParseInt(text, parsed) || !IsDefinedCurrency(parsed)))
        SaveFiles::Reject(_config.adsCurrentRewardFile, _config.adsPrinter, "holds no currency");
}

void AdsWatchingInfo::SaveLastDate() {
    const std::string text = Korvane::Util::StringExtensions::DateTimeToString(_lastDateForWatchAds);
    SaveFiles::Save(_config.adsLastDateFile, text);
    if (_config.adsLogsDateLines) engine::Debug::Log("SaveLastDate " + text);
}

void AdsWatchingInfo::SaveCurrentRewardType() {
    // Stored as the enum's number, so renumbering ECurrencyType would change what existing files
    // mean.
    SaveFiles::Save(_config.adsCurrentRewardFile, std::to_string(static_cast<int>(_currentRewardType)));
}

}  // namespace Ashgrove::SeasonEvent::Core
