#pragma once
// One collect-currency quest of a season event: collect TargetAmount of a currency to earn a skin.
// Its progress lives in the file "_{currency id}" (name and text encoded) and is written at every
// change of its amount or state. Live -> Complete (the amount reaches the target and is pinned
// there) -> Rewarded (the skin was claimed); there is no way back.
#include <climits>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "season_event/Event/EventConfig.h"

namespace Ashgrove::SeasonEvent::Core {

enum class EQuestState : int { Unknown = 0, Live = 1, Complete = 2, Rewarded = 3 };

const char* QuestStateName(EQuestState state);

class IQuestInst {
public:
    virtual ~IQuestInst() = default;
    virtual ECurrencyType CurrencyTypeEnum() const = 0;
    virtual int TargetAmount() const = 0;
    virtual int CurrentAmount() const = 0;
    virtual int RewardSkinId() const = 0;
    virtual EQuestState QuestStateEnum() const = 0;
    virtual const std::string& QuestName() const = 0;
    virtual const std::shared_ptr<engine::Sprite>& QuestIconSprite() const = 0;
    virtual const std::shared_ptr<engine::Sprite>& RewardIconSprite() const = 0;
};

class QuestInst : public IQuestInst {
public:
    static constexpr const char* SAVE_FILE_NAME_PREFIX = "";
    static constexpr bool USE_ENCODE = true;

    // Loads the quest's file when the currency has a "SeasonEventCurrencyData" row; without one
    // the quest starts live at 0 (with an error line) and its file is left alone.
    QuestInst(const EventConfig& config, ECurrencyType currencyType, int targetAmount, int rewardSkinId,
              const std::string& rewardThumbPath);

    ECurrencyType CurrencyTypeEnum() const override { return _currencyType; }
    int TargetAmount() const override { return _targetAmount; }
    int CurrentAmount() const override { return _currentAmount; }
    int RewardSkinId() const override { return _rewardSkinId; }
    EQuestState QuestStateEnum() const override { return _questState; }
    const std::string& QuestName() const override { return _questName; }
    // The pictures load on first use (only the popup shows them).
    const std::shared_ptr<engine::Sprite>& QuestIconSprite() const override;
    const std::shared_ptr<engine::Sprite>& RewardIconSprite() const override;

    // Adds a signed amount while the quest is live, completes it at the target and saves.
    void IncreaseAmount(int amount);
    // Marks a completed quest rewarded and saves.
    void RewardsPaid();

    std::string SaveFileName() const;

private:
    void Load();
    void Save() const;

    const EventConfig& _config;
    ECurrencyType _currencyType = ECurrencyType::Unknown;
    int _targetAmount = INT_MAX;
    int _currentAmount = 0;
    int _rewardSkinId = INT_MIN;
    EQuestState _questState = EQuestState::Live;
    std::string _questName;
    std::string _questIconPath;
    std::string _rewardIconPath;
    mutable bool _questIconLoaded = false;
    mutable bool _rewardIconLoaded = false;
    mutable std::shared_ptr<engine::Sprite> _questIconSprite;
    mutable std::shared_ptr<engine::Sprite> _rewardIconSprite;
};

}  // namespace Ashgrove::SeasonEvent::Core
