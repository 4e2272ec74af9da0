/*
 * Simulates a world ranking on the device from a configuration row, a saved file and the player's
 * cumulative score. Refresh, Show and the reward calls go through Instance(), which on first use
 * loads the configuration, restores or seeds the high rankers, builds the hidden screen and
 * computes a first ranking. OnRefresh does the recurring work: it reads UserData, lets the high
 * rankers grow if asked, rebuilds _recentInfo, refreshes the screen and saves. Rewards compare the
 * player's rank in _recentInfo with the claimed fraction in _rewardedNormalizedRank. Without a
 * configuration the player stays unranked and nothing is written.
 */
#include "screens/WorldRanking/WorldRankingManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "appcore/Core/FileSaveUtil.h"
#include "appcore/Statics/DataBase.h"
#include "appcore/Tidewell/Util/StringExtension.h"
#include "appcore/UserData.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/resources/JsonRecord.h"
#include "screens/UI/LobbyLinks.h"
#include "screens/WorldRanking/UI/WorldRankingView.h"
#include "toolkit/Util/ObjectUtil.h"

namespace Ashgrove::WorldRanking {

using Korvane::Core::FileSaveUtil;
using Korvane::Statics::NameData;

namespace {

// Adds in 64 bits and then clamps, so 2147483000 + 1000 ends at 2147483647 instead of wrapping to
// a negative score.
int SaturatingAdd(int a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

// Converting an out-of-range double to int is undefined in C++, so the limits are tested before
// the cast. The cast drops the fraction toward zero; callers that need rounding down apply floor
// first.
int ToIntClamped(double v) {
    if (!(v == v)) return 0;  // NaN
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// A number member of the file; `fallback` when absent, or when not a number (noted as damage).
double Number(const nlohmann::json& node, const char* key, double fallback, Korvane::Core::RecordCheck& check) {
    // An absent key takes the fallback silently, while a value of the wrong type takes it and is
    // also noted in the check.
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (it->is_number()) return it->get<double>();
    check.Damaged(std::string("\"") + key + "\" is " + it->type_name() + ", not a number");
    return fallback;
}

// The file's lines name the file as the store knows it.

// The lobby reaches the ranking through its links from the start of the process.
[[maybe_unused]] const bool kLobbyLinksInstalled = (WorldRankingManager::InstallLobbyLinks(), true);

}  // namespace

// ---- creation

WorldRankingManager::WorldRankingManager() = default;

WorldRankingManager* WorldRankingManager::Instance() {
    if (!_instance) {
        // Set before Init: Init refreshes through the static entry points.
        _instance.reset(new WorldRankingManager());
        // With _instance already set, the Refresh call inside Init finds this object; otherwise it
        // would build another manager, and so on without end.
        _instance->Init();
    }
    return _instance.get();
}

void WorldRankingManager::Init() {
    _highRankerDataList.clear();
    _playerData = nullptr;
    _recentInfo = RecentRankingInfo{};

    const bool configured = LoadConfiguration();

    // The order of the test matters: OnTryLoad dereferences _data, so it may run only after the
    // configuration was loaded.
    if (configured && !OnTryLoad()) {
        ResetHighRankers();
        _logger.Log("Init", "상위 랭커 데이터 초기화 완료 (누적 데이터 없음)");
    }

    // Starting from the current total keeps start-up from counting as a play or as growth:
    // OnRefresh compares the total with both of these values and finds no difference.
    _playerData = std::make_shared<RankingData>(UserData::TotalScore, UserData::NickName);
    _scoreAtLastGrowth = UserData::TotalScore;

    // The screen is built before the first refresh, so that View() can already hand it to
    // OnRefresh.
    EnsureView();
    OnRefresh(true, false);
    _isInitlailzed = true;
    // This second pass runs with the initialised flag set. It asks for growth, but the gain since
    // _scoreAtLastGrowth is 0 while the total is unchanged, so the high rankers keep their scores.
    Refresh(true, true);
}

// Clears the old state first, so a failure leaves no row and no rewards. A missing reward group is
// logged but still counts as success: the ranking works without rewards.
bool WorldRankingManager::LoadConfiguration() {
    using Korvane::Statics::DataBase;
    _data = nullptr;
    _rewardList.clear();
    if (!DataBase::Initialized()) {
        _logger.Error("Init", "Korvane.Statics.DataBase가 초기화되지 않았습니다.");
        return false;
    }
    const int id = Korvane::Tidewell::Util::StringExtension::RemoteConfigToInt(Korvane::Statics::RemoteConfig::WR_DATA_ID);
    std::shared_ptr<WorldRankingData> row;
    int usedId = id;
    if (!WorldRankingData::TryGetData(id, row) || !row) {
        _logger.Error("Init", engine::Format("유효하지 않은 ID({0})입니다.", id));
        row = nullptr;
    } else if (row->ranker_count < MIN_RANKER_COUNT) {
        _logger.Error("Init", engine::Format("ID({0}) : ranker_count {1} leaves no room below the high rankers.", id,
                                             row->ranker_count));
        row = nullptr;
    }
    if (!row) {
        // A remote value naming no usable row falls back to the packed row with the lowest id, so
        // that the ranking still shows and the saved high rankers are not overwritten with nothing.
        for (const auto& [otherId, other] : WorldRankingData::_dataDict)
            if (other && other->ranker_count >= MIN_RANKER_COUNT) {
                row = other;
                usedId = otherId;
                _logger.Warning("Init", engine::Format("falling back to WorldRankingData ID({0}).", otherId));
                break;
            }
    }
    if (!row) return false;
    _data = row;

    // Looked up by usedId, not by the remote id, so that a fallback row comes with its own
    // rewards.
    const std::vector<RewardPtr>* rewards = nullptr;
    if (WorldRankingRewardData::TryGetDataListByGroup(usedId, rewards) && rewards) {
        _rewardList = *rewards;
        // GetNextRewardData walks this list from the back and relies on the ascending order. The
        // sort works on a copy of the list, leaving the one in the static data in its own order.
        std::sort(_rewardList.begin(), _rewardList.end(),
                  [](const RewardPtr& a, const RewardPtr& b) { return a->target_rank < b->target_rank; });
    } else {
        _logger.Error("Init", engine::Format("보상 데이터에 Group({0}) 데이터가 존재하지 않습니다. 시트를 확인해주세요.", usedId));
    }
    _logger.Log("Init", engine::Format("WorldRankingData Load Success. ID({0})", usedId) + "\n" + engine::ToJson(*_data));
    return true;
}

// Seeds a fresh ranking in which each high ranker stands at its begin score. Without a
// configuration the list just stays empty.
void WorldRankingManager::ResetHighRankers() {
    _highRankerDataList.clear();
    if (!_data) return;
    for (int begin : _data->HighRankerBeginScoreList)
        _highRankerDataList.push_back(std::make_shared<RankingData>(begin, NameData::GetRandomName(), begin));
    _playCount = 0;
    // 1 stands for the last rank, meaning nothing is claimed yet: with 1000 rankers, rewards with
    // a target from 1 to 999 are still open.
    _rewardedNormalizedRank = 1;
    _playerEarnScoreAVG = _data->score_average;
    _HRRateMin = _data->high_ranker_increase_rate_min;
    _HRRateMax = _data->high_ranker_increase_rate_max;
}

// ---- the file

bool WorldRankingManager::OnTryLoad() {
    // Needs _data to be set. False means the file gave nothing usable and the caller has to seed
    // the ranking; damage to single values or entries is reported but still ends in true, so the
    // remaining progress survives.
    Korvane::Core::RecordCheck check("WorldRankingManager", FILE_NAME);
    const std::string text = check.Load();
    nlohmann::json node;
    if (text.empty() || !check.ParseJson(text, node, false) || check.damaged()) {
        check.Report("starting from the configured values");
        _logger.Log("OnTryLoad", "node가 null입니다. 현재 설정값을 바탕으로 세팅합니다.");
        return false;
    }
    auto list = node.find(KEY_HIGH_RANKER_LIST);
    if (list == node.end() || !list->is_array()) {
        check.Damaged("has no high-ranker list");
        check.Report("starting from the configured values");
        _logger.Log("OnTryLoad", std::string(KEY_HIGH_RANKER_LIST) + "가 json파일에 존재하지 않습니다. 초기값");
        return false;
    }

    const int playCount = ToIntClamped(Number(node, KEY_PLAY_COUNT, 0, check));
    if (playCount < 0) check.Clamped("play count " + std::to_string(playCount) + " is below 0");
    _playCount = std::max(0, playCount);
    // The average and the two rates describe the configuration the file was saved under. They are
    // compared with the current row below to notice a change; an absent key falls back to the
    // current value and so counts as unchanged.
    _playerEarnScoreAVG = ToIntClamped(Number(node, KEY_SCORE_AVG, _data->score_average, check));
    _HRRateMin = static_cast<float>(Number(node, KEY_RATE_MIN, _data->high_ranker_increase_rate_min, check));
    _HRRateMax = static_cast<float>(Number(node, KEY_RATE_MAX, _data->high_ranker_increase_rate_max, check));
    // Outside 0..1 the offered reward would repeat claimed ones (above 1) or make no sense.
    const float rnr = static_cast<float>(Number(node, KEY_RNR, 1.0, check));
    _rewardedNormalizedRank = std::clamp(rnr, 0.0f, 1.0f);
    if (_rewardedNormalizedRank != rnr) check.Clamped("rewarded rank " + engine::ToString(rnr) + " is outside 0..1");
    // This pass only reports damage. The entries themselves are read further down, and only if the
    // configuration is unchanged.
    for (size_t i = 0; i < list->size() && i < static_cast<size_t>(HRC); ++i) {
        const auto& entry = (*list)[i];
        const std::string at = "high ranker " + std::to_string(i);
        if (!entry.is_object()) {
            check.Damaged(at + " is " + entry.type_name() + ", not a record");
            continue;
        }
        if (auto it = entry.find(RankingData::KEY_SCORE_DELTA); it != entry.end() && !it->is_number())
            check.Damaged(at + ": \"" + RankingData::KEY_SCORE_DELTA + "\" is not a number");
        if (auto it = entry.find(RankingData::KEY_NAME); it != entry.end() && !it->is_string())
            check.Damaged(at + ": \"" + RankingData::KEY_NAME + "\" is not text");
    }
    check.Report("the rest of the ranking is kept");
    _logger.Log("OnTryLoad", engine::Format("PC({0}), PES_AVG({1}), HR_R_MIN({2}), HR_R_MAX({3}), RNR({4})", _playCount,
                                            _playerEarnScoreAVG, _HRRateMin, _HRRateMax, _rewardedNormalizedRank));

    const std::vector<int>& begins = _data->HighRankerBeginScoreList;
    _highRankerDataList.clear();
    const bool changed = _playerEarnScoreAVG != _data->score_average ||
                         !engine::Mathf::Approximately(_HRRateMin, _data->high_ranker_increase_rate_min) ||
                         !engine::Mathf::Approximately(_HRRateMax, _data->high_ranker_increase_rate_max);
    // A changed configuration makes the saved scores unusable, so they are estimated anew from the
    // number of plays.
    if (changed) {
        _logger.Log("OnTryLoad", "랭킹 데이터가 변경되었습니다. 상위 랭커 데이터를 재구성합니다.");
        for (int begin : begins) {
            // Replays the growth at the minimum rate. With rate 0.5, average 100, 20 plays and
            // begin score 3000 the result is 0.5 * 100 * 20 + 3000 = 4000; the max below keeps it
            // from falling under the begin score.
            const float grown = _HRRateMin * static_cast<float>(_playerEarnScoreAVG) * static_cast<float>(_playCount) +
                                static_cast<float>(begin);
            const int score = std::max(begin, ToIntClamped(std::floor(grown)));
            _highRankerDataList.push_back(std::make_shared<RankingData>(score, NameData::GetRandomName(), begin));
        }
    } else {
        _logger.Log("OnTryLoad", "기존 데이터를 로드합니다.");
        // Runs over the configured begin scores rather than the saved list, so the configuration
        // sets length and order: a short list is filled up and surplus entries are ignored.
        for (size_t i = 0; i < begins.size(); ++i) {
            auto entry = std::make_shared<RankingData>();
            if (i < list->size() && (*list)[i].is_object())
                entry->Load((*list)[i], begins[i]);
            else
                entry->Load(nlohmann::json::object(), begins[i]);  // a lost entry starts at its begin score
            if (entry->Name.empty()) entry->Name = NameData::GetRandomName();
            _highRankerDataList.push_back(std::move(entry));
        }
    }
    return true;
}

nlohmann::ordered_json WorldRankingManager::ToJson() const {
    nlohmann::ordered_json node = nlohmann::ordered_json::object();
    node[KEY_PLAY_COUNT] = _playCount;
    node[KEY_RNR] = _rewardedNormalizedRank;
    node[KEY_SCORE_AVG] = _data ? _data->score_average : -1;
    node[KEY_RATE_MIN] = _data ? _data->high_ranker_increase_rate_min : -1.0f;
    node[KEY_RATE_MAX] = _data ? _data->high_ranker_increase_rate_max : -1.0f;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const RankingDataPtr& hr : _highRankerDataList) list.push_back(hr->Save());
    node[KEY_HIGH_RANKER_LIST] = std::move(list);
    return node;
}

// The list must hold exactly HRC entries, which also blocks a save after Release has emptied it.
bool WorldRankingManager::OnTrySave() {
    // Without a configuration there is nothing sound to write, and a write would replace the
    // saved high rankers.
    if (!_data || static_cast<int>(_highRankerDataList.size()) != HRC) return false;
    if (!FileSaveUtil::Save(FILE_NAME, ToJson().dump(), true, true)) {
        _logger.Error("OnTrySave", std::string(FILE_NAME) + " could not be written.");
        return false;
    }
    _logger.Log("OnTrySave", std::string(FILE_NAME) + " 저장 완료.");
    return true;
}

// ---- the ranking

int WorldRankingManager::RankerCount() const { return _data ? _data->ranker_count : -1; }

// Reads the first entry rather than searching for a minimum. Both conversions, OnRefresh and
// IsHighRank share this boundary, so they agree on where the high rankers begin.
int WorldRankingManager::HRScoreMin() const { return _highRankerDataList.empty() ? 0 : _highRankerDataList.front()->Score; }

// Walks down the line from the last rank at score 0 to rank HRC at the boundary score. With 1006
// rankers, a boundary of 4000 and a score of 1000: 1006 - 1000 / 4000 * 1000 = 756. Scores far
// above the boundary would give ranks below 1, hence the clamp.
int WorldRankingManager::OnScoreToRanking(int score) {
    const int rc = RankerCount();
    if (score <= 0) {
        _logger.Log("OnScoreToRanking", engine::Format("score({0})이 0 이하입니다. 반환 랭킹값은 {1}입니다.", score, rc));
        return rc;
    }
    const int hrMin = HRScoreMin();
    // A boundary of 0 would divide by zero; the answer is then the first place below the high
    // rankers.
    if (hrMin <= 0 || rc < MIN_RANKER_COUNT) return HRC + 1;
    const float rank =
        static_cast<float>(rc) - static_cast<float>(rc - HRC) / static_cast<float>(hrMin) * static_cast<float>(score);
    return std::clamp(ToIntClamped(std::floor(rank)), 1, rc);
}

// The inverse of OnScoreToRanking: with 1006 rankers and a boundary of 4000, rank 756 gives 250 /
// 1000 * 4000 = 1000. Ranks past the last one come out negative and are raised to 0.
int WorldRankingManager::OnRankingToScore(int ranking) {
    if (ranking <= 0) {
        _logger.Error("OnRankingToScore", "");
        _logger.Error("OnRankingToScore", engine::Format("ranking({0})이 0 이하입니다.", ranking));
        return -1;
    }
    const int rc = RankerCount();
    // Past this check rc - HRC is at least LRC, so the division below cannot hit zero.
    if (rc < MIN_RANKER_COUNT) return 0;
    const float score =
        static_cast<float>(rc - ranking) / static_cast<float>(rc - HRC) * static_cast<float>(HRScoreMin());
    return std::max(0, ToIntClamped(std::floor(score)));
}

// The name is drawn on each call, so the neighbours around the player may be called differently
// after every refresh.
RankingDataPtr WorldRankingManager::OnCreateRankerByRanking(int ranking) {
    return std::make_shared<RankingData>(OnRankingToScore(ranking), NameData::GetRandomName());
}

// Rebuilds _recentInfo from scratch: player first, then growth, then the high list, and for a
// player below it the group around them. Growth has to precede the rank, since it moves the
// boundary the player is measured against.
void WorldRankingManager::OnRefresh(bool isSave, bool isRefreshHighRanker) {
    _recentInfo.Clear();

    const int total = UserData::TotalScore;
    if (!_playerData) _playerData = std::make_shared<RankingData>();
    // Counts a play only when the total rose, so repeated refreshes at one score add nothing. The
    // count feeds the rebuild estimate in OnTryLoad.
    if (total > _playerData->Score) ++_playCount;
    _playerData->Score = total;
    _playerData->Name = UserData::NickName;
    RankingDataPtr player = _recentInfo.PlayerRankingData;
    player->CopyTo(*_playerData);

    // The high rankers grow by a drawn share of what the player scored since their last growth
    // (about one match, as the configured rates and the rebuild rule expect).
    if (total < _scoreAtLastGrowth) _scoreAtLastGrowth = total;
    // The baseline moves only when growth runs, so score gained across refreshes without growth is
    // carried over to the next one with it.
    if (isRefreshHighRanker && _data) {
        const long long gained = static_cast<long long>(total) - _scoreAtLastGrowth;
        _scoreAtLastGrowth = total;
        for (const RankingDataPtr& hr : _highRankerDataList) {
            // Drawn separately for each high ranker, so the gaps between them shift. A gain of 301
            // at a share of 0.5 adds 150, the fraction being dropped.
            const float u =
                engine::Random::Range(_data->high_ranker_increase_rate_min, _data->high_ranker_increase_rate_max);
            hr->Score = SaturatingAdd(hr->Score, static_cast<long long>(std::trunc(u * static_cast<float>(gained))));
        }
    }

    if (!_data || _highRankerDataList.empty()) {
        // No configuration: only the player, unranked.
        if (auto* view = View()) view->Refresh();
        return;
    }

    const int hrMin = HRScoreMin();
    // Strictly above the boundary, as in IsHighRank; a tie leaves the player in the lower group.
    _recentInfo.IsEntered = hrMin < player->Score;
    if (_recentInfo.IsEntered)
        _recentInfo.HighRankingDatas.push_back(player);
    else
        _recentInfo.LowRankingDatas.push_back(player);

    auto& high = _recentInfo.HighRankingDatas;
    high.insert(high.end(), _highRankerDataList.begin(), _highRankerDataList.end());
    // Ascending; on equal scores the player ranks first.
    std::stable_sort(high.begin(), high.end(), [&player](const RankingDataPtr& a, const RankingDataPtr& b) {
        if (a->Score != b->Score) return a->Score < b->Score;
        return a != player && b == player;
    });
    const auto at = std::find(high.begin(), high.end(), player);
    const int index = at == high.end() ? -1 : static_cast<int>(at - high.begin());
    // The list ascends, so the last place is rank 1: of 7 entries, index 6 gives rank 1 and index
    // 1 gives rank 6. A player who has not entered has index -1, and the value is replaced in the
    // block below.
    _recentInfo.PlayerRank = static_cast<int>(high.size()) - index;

    if (!_recentInfo.IsEntered) {
        // A player level with the lowest high ranker is not among them: rank 7 at best.
        const int a = std::max(OnScoreToRanking(player->Score), HRC + 1);
        // The best rank shown. Normally the player closes the group: rank 756 shows 754 to 756.
        // Near the top it is held at 7, so a player at rank 7 sees 7 to 9; MIN_RANKER_COUNT
        // guarantees that rank 9 exists.
        const int b = std::max(a - LRC + 1, HRC + 1);
        std::vector<std::pair<RankingDataPtr, int>> group{{player, a}};
        for (int i = 0; i < LRC; ++i) {
            const int r = b + i;
            // The player already holds this rank in the group.
            if (r == a) continue;
            RankingDataPtr entry = OnCreateRankerByRanking(r);
            // Keep the line's rounding from putting a neighbour on the wrong side of the player.
            entry->Score = r < a ? std::max(entry->Score, player->Score) : std::min(entry->Score, player->Score);
            group.emplace_back(std::move(entry), r);
        }
        // Ascending by score; equal scores by rank, worst first, so that places match ranks.
        std::stable_sort(group.begin(), group.end(), [](const auto& x, const auto& y) {
            if (x.first->Score != y.first->Score) return x.first->Score < y.first->Score;
            return x.second > y.second;
        });
        auto& low = _recentInfo.LowRankingDatas;
        // Removes the player added above, who comes back in sorted position with the group.
        low.clear();
        for (auto& [entry, rank] : group) low.push_back(entry);
        // The rank of the last entry in the ascending list; the others follow from it by counting
        // up toward the front.
        _recentInfo.LowTopRank = b;
        _recentInfo.PlayerRank = a;
    }

    if (auto* view = View()) view->Refresh();
    if (isSave) OnTrySave();
}

// ---- static entry points

void WorldRankingManager::Refresh(bool isSave, bool isRefreshHighRanker) {
    Instance()->OnRefresh(isSave, isRefreshHighRanker);
}

UI::WorldRankingView* WorldRankingManager::View() { return _worldRankingView.get(); }

// Does nothing while the screen exists. After a failed load the reference stays empty, so the next
// call tries again.
void WorldRankingManager::EnsureView() {
    if (_worldRankingView) return;
    auto* view = Korvane::Util::ObjectUtil::LoadAndInstantiate<UI::WorldRankingView>(PATH_VIEW, nullptr);
    if (!view) {
        engine::Debug::LogError(std::string("WorldRankingManager ") + PATH_VIEW + "에 프리팹이 없습니다.");
        return;
    }
    engine::GameObject::DontDestroyOnLoad(view->gameObject());
    view->Init();
    // Built hidden; the first Show brings it up.
    view->gameObject()->SetActive(false);
    // Stored only after Init, so View() still returns null while the screen initialises itself.
    _worldRankingView = view;
}

void WorldRankingManager::Show(std::function<void()> onHide) {
    // Called for its effect: the manager must have computed a ranking before the screen opens.
    Instance();
    EnsureView();
    if (auto* view = View()) {
        view->Show(std::move(onHide));
        return;
    }
    // No screen to close later: the caller is not left waiting.
    if (onHide) onHide();
}

void WorldRankingManager::RegistReddotAction(std::function<void(bool)> action) {
    Instance();
    EnsureView();
    if (auto* view = View()) view->RegistReddotAction(std::move(action));
}

WorldRankingManager::RewardPtr WorldRankingManager::GetNextRewardData(bool& isRewardable) {
    isRewardable = false;
    WorldRankingManager* m = Instance();
    const int rc = m->RankerCount();
    if (!m->_data || m->_rewardList.empty() || rc <= 0) return nullptr;
    // The last claimed target rank; rounded, since it was stored as a fraction of RC.
    const long long claimed = std::llround(static_cast<double>(m->_rewardedNormalizedRank) * rc);
    // Runs from the worst target rank to the best, so the first row better than the claimed rank
    // is the next one due. With targets 100, 500 and 1000 and 500 claimed, that is 100.
    for (auto it = m->_rewardList.rbegin(); it != m->_rewardList.rend(); ++it) {
        const RewardPtr& row = *it;
        if (!row || row->target_rank < 1 || row->target_rank >= claimed) continue;
        // Before the first refresh there is no rank to compare with.
        const int playerRank = m->_recentInfo.PlayerRank;
        // A target of 500 is claimable at rank 480 but not at 520. The row is returned either way,
        // so the caller can show the next goal.
        isRewardable = playerRank >= 1 && row->target_rank >= playerRank;
        return row;
    }
    return nullptr;
}

// Does not check that the rank was reached; callers rely on isRewardable from GetNextRewardData
// for that.
void WorldRankingManager::CompleteReward(const RewardPtr& data) {
    if (!data) return;
    WorldRankingManager* m = Instance();
    const int rc = m->RankerCount();
    if (rc <= 0) return;
    // Only ever toward better ranks: an older row must not offer claimed rewards again.
    const float rnr = static_cast<float>(data->target_rank) / static_cast<float>(rc);
    // Kept as a fraction, the claim scales with the ranker count: rank 500 of 1000 is 0.5, which
    // reads as rank 1000 when the count becomes 2000.
    m->_rewardedNormalizedRank = std::min(m->_rewardedNormalizedRank, rnr);
    m->_logger.Log("CompleteReward", engine::Format("RNR Update ({0})", m->_rewardedNormalizedRank));
    m->OnTrySave();
}

// A reference to live state: the next refresh clears and refills it, so copy what has to last
// longer.
const RecentRankingInfo& WorldRankingManager::RecentInfo() { return Instance()->_recentInfo; }

// Reads _instance directly, so asking does not create the manager. During Init it stays false
// until the first refresh is done.
bool WorldRankingManager::IsInitlailzed() { return _instance && _instance->_isInitlailzed; }

bool WorldRankingManager::IsHighRank(int score) { return Instance()->HRScoreMin() < score; }

RankingDataPtr WorldRankingManager::OnCreateRankerByScore(int score) {
    return std::make_shared<RankingData>(score, NameData::GetRandomName());
}

// The manager itself stays, so Instance() does not load again; later refreshes take the path
// without a configuration and leave the file untouched.
void WorldRankingManager::Release() {
    if (!_instance) return;
    _instance->_data = nullptr;
    _instance->_rewardList.clear();
    _instance->_highRankerDataList.clear();
}

void WorldRankingManager::InstallLobbyLinks() {
    using Ashgrove::UI::LobbyLinks;
    // The links look up the manager when called, so installing them at process start builds
    // neither manager nor screen.
    LobbyLinks::ShowWorldRanking = [](LobbyLinks::Callback onHide) { Show(std::move(onHide)); };
    LobbyLinks::RegistWorldRankingReddot = [](std::function<void(bool)> action) { RegistReddotAction(std::move(action)); };
    LobbyLinks::IsWorldRankingRewardClaimable = [] {
        bool rewardable = false;
        // The call must stand left of the && because it sets rewardable.
        return GetNextRewardData(rewardable) != nullptr && rewardable;
    };
}

void WorldRankingManager::ResetForTests() {
    // The screen goes first, while View() can still reach it. The saved file is left alone, so the
    // next Instance() reads it again.
    if (auto* view = View()) engine::Object::DestroyImmediate(view->gameObject());
    _worldRankingView.reset();
    _instance.reset();
}

}  // namespace Ashgrove::WorldRanking
