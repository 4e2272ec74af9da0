/*
 * Keeps the progress of one currency quest and its record on disk. The constructor takes the
 * quest's name and picture path from the currency's data row and then loads the record, so the row
 * has to be found first. Later changes come through IncreaseAmount and RewardsPaid, which check
 * the state, move it at most one step forward and write the record at once.
 */
#include "season_event/Event/QuestInst.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "appcore/Core/FileSaveUtil.h"
#include "appcore/Statics/DataBase.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "screens/SaveFiles.h"
#include "toolkit/Util/SimpleResourcePool.h"

namespace Ashgrove::SeasonEvent::Core {

namespace {
std::shared_ptr<engine::Sprite> Picture(const std::string& path) {
    if (path.empty()) return nullptr;
    return Korvane::Util::SimpleResourcePool<engine::Sprite>::GetResource(path);
}
}  // namespace

const char* QuestStateName(EQuestState state) {
    switch (state) {
        case EQuestState::Unknown: return "Unknown";
        case EQuestState::Live: return "Live";
        case EQuestState::Complete: return "Complete";
        case EQuestState::Rewarded: return "Rewarded";
    }
    return "Unknown";
}

QuestInst::QuestInst(const EventConfig& config, ECurrencyType currencyType, int targetAmount, int rewardSkinId,
                     const std::string& rewardThumbPath)
    : _config(config),
      _currencyType(currencyType),
      _targetAmount(targetAmount),
      _rewardSkinId(rewardSkinId),
      _rewardIconPath(rewardThumbPath) {
    auto row = Korvane::Statics::DataBase::Get<Korvane::Statics::SeasonEventCurrencyData>(static_cast<int>(currencyType));
    if (!row) {
        engine::Debug::LogError(std::string(config.questTag) + " " +
                                engine::Format("재화 정보를 가져올 수 없습니다. type: {0}", SaveFiles::CurrencyName(currencyType)));
        return;
    }
    _questName = row->name;
    _questIconPath = row->thumbnail;
    Load();
}

const std::shared_ptr<engine::Sprite>& QuestInst::QuestIconSprite() const {
    // The flag, not the pointer, marks the load as done, so a picture that could not be found is
    // not looked for again at the next call.
    if (!_questIconLoaded) {
        _questIconLoaded = true;
        _questIconSprite = Picture(_questIconPath);
    }
    return _questIconSprite;
}

const std::shared_ptr<engine::Sprite>& QuestInst::RewardIconSprite() const {
    if (!_rewardIconLoaded) {
        _rewardIconLoaded = true;
        _rewardIconSprite = Picture(_rewardIconPath);
    }
    return _rewardIconSprite;
}

std::string QuestInst::SaveFileName() const {
    return engine::Format("{0}_{1}", SAVE_FILE_NAME_PREFIX, static_cast<int>(_currencyType));
}

void QuestInst::Load() {
    // Takes the first and last character off the tag. The tag must not be empty, since substr(1)
    // throws on an empty string.
    const std::string owner = std::string(_config.questTag).substr(1, std::string(_config.questTag).size() - 2);
    Korvane::Core::RecordCheck check(owner, SaveFileName());
    const std::string text = check.Load();
    nlohmann::json node;
    if (text.empty() || !check.ParseJson(text, node, false, "is not a quest record") || check.damaged()) {
        check.Report("starting afresh");
        return;
    }
    // A damaged amount is held to 0..target; a state outside Live..Rewarded leaves the quest live,
    // since an unknown state would never complete nor pay out.
    const int amount = SaveFiles::WholeNumber(node, _config.questAmountKey, &check);
    // With a target of 50, a stored 70 becomes 50 and a stored -3 becomes 0. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp requires.
    _currentAmount = std::clamp(amount, 0, std::max(_targetAmount, 0));
    if (_currentAmount != amount)
        check.Clamped(engine::Format("amount {0} is outside 0..{1}", amount, std::max(_targetAmount, 0)));
    const int state = SaveFiles::WholeNumber(node, _config.questStateKey, &check);
    if (state >= static_cast<int>(EQuestState::Live) && state <= static_cast<int>(EQuestState::Rewarded))
        _questState = static_cast<EQuestState>(state);
    else if (node.contains(_config.questStateKey))
        check.Damaged(engine::Format("state {0} is no quest state", state));
    if (!check.Report("the rest of the quest is kept").empty()) Save();  // on disk again at once
}

void QuestInst::Save() const {
    nlohmann::ordered_json node = nlohmann::ordered_json::object();
    node[_config.questAmountKey] = std::to_string(_currentAmount);
    node[_config.questStateKey] = std::to_string(static_cast<int>(_questState));
    SaveFiles::Save(SaveFileName(), node.dump());
}

void QuestInst::IncreaseAmount(int amount) {
    if (_questState != EQuestState::Live) return;
    // Summed in 64 bits, because two large ints could overflow. With a target of 50, 45 plus 10 is
    // pinned at 50 and completes the quest; 3 plus -10 is held at 0 and stays live.
    int64_t current = static_cast<int64_t>(_currentAmount) + amount;
    if (current >= _targetAmount) {
        current = _targetAmount;
        _questState = EQuestState::Complete;
    }
    _currentAmount = static_cast<int>(std::max<int64_t>(current, 0));
    Save();
}

void QuestInst::RewardsPaid() {
    // A second call after the claim finds Rewarded here, so it changes and writes nothing.
    if (_questState != EQuestState::Complete) return;
    _questState = EQuestState::Rewarded;
    Save();
}

}  // namespace Ashgrove::SeasonEvent::Core
