#pragma once
// The game's progress record: process-wide fields that gameplay, screens and events read and
// change in memory. Stored as one JSON object (every value a JSON string) in "PlayerData"
// through the file store, name and content encoded. Owners call Save after their changes;
// Init also hooks Save (and the core user record's Save) to every scene change.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace Ashgrove {

class UserData {
public:
    using ChangedJamEvent = engine::Event<int>;
    using ChangedNickNameEvent = engine::Event<const std::string&>;

    static constexpr const char* FILE_NAME = "PlayerData";
    // Highest upgrade count a saved record may hold: the price rises by 800 coins with every
    // level, so this is far beyond what coins or rewarded videos can buy.
    static constexpr int MAX_UPGRADE_COUNT = 1000;

    // File keys, in the order Save writes them.
    static constexpr const char* IS_NOW_SOUND_ON = "IsNowSoundOn";
    static constexpr const char* IS_NOW_HAPTIC_ON = "IsNowHapticOn";
    static constexpr const char* UP_BTN_1 = "upgrade_button_1";
    static constexpr const char* UP_BTN_2 = "upgrade_button_2";
    static constexpr const char* UP_BTN_3 = "upgrade_button_3";
    static constexpr const char* STAGE = "CurPlayStage";
    static constexpr const char* JAM = "JamCoin";
    static constexpr const char* CUR_SHADOW_REWARD_ORDER = "CurShadowRewardOrder";
    static constexpr const char* CUR_SHADOW_REWARD_ID = "CurShadowRewardID";
    static constexpr const char* CUR_SHADOW_REWARD_PLAY_COUNT = "CurShadowRewardPlayCount";
    static constexpr const char* CUMULAtIVE_SCORE = "CumulativeScore";
    static constexpr const char* PLAYER_TRYATTEMPTS = "Player_TryAttempts";
    static constexpr const char* TOTAL_ATTEMPT_COUNT = "TotalAttemptCount";
    static constexpr const char* PLAYER_TOTALATTEMPTS = "Player_TotalAttempts";
    static constexpr const char* PLAYER_STAGEPLAYTIME = "Player_StagePlaytime";
    static constexpr const char* PLAYER_TOTALPLAYTIME = "Player_TotalPlaytime";
    static constexpr const char* PLAYER_REVIVEATTEMPTS = "Player_ReviveAttempts";
    static constexpr const char* PLAYER_TOTALREVIVEATTEMPTS = "Player_TotalReviveAttempts";
    static constexpr const char* TOTAL_REVIVE_WATCHCOUNT = "TotalReviveWatchCount";
    static constexpr const char* TOTAL_REVIVE_REJECTCOUNT = "TotalReviveRejectCount";
    static constexpr const char* TOTAL_SKINSHOP_CLICKCOUNT = "TotalSkinShopClickCount";
    static constexpr const char* TOTAL_SKINSHOP_VISITCOUNT = "TotalSkinShopVisitCount";
    static constexpr const char* PLAY_TIME = "PlaytTime";
    static constexpr const char* IS_CURSTAGE_TRYREVIVE_ATTEMPT = "IsCurStageTryReviveAttempt";
    static constexpr const char* CURRENTSTAGE_RV_WATCHCOUNT = "CurrentStageRVWatchCount";
    static constexpr const char* TOTAL_RV_WATCHCOUNT = "TotalRVWatchCount";
    static constexpr const char* CURRENTSTAGE_IS_WATCHCOUNT = "CurrentStageISWatchCount";
    static constexpr const char* TOTAL_IS_WATCHCOUNT = "TotalIsWatchCount";
    static constexpr const char* VERSION = "Version";
    static constexpr const char* NICKNAME = "NickName";
    static constexpr const char* EVENT_ATTEMPTS_COUNT = "EventAttemptCount";
    static constexpr const char* TOTAL_EVENT_ATTEMPTS_COUNT = "TotalEventAttemptCount";
    static constexpr const char* EVENT_TRY_PLAYTIME = "EventTryPlaytime";
    static constexpr const char* TOTAL_EVENT_TRY_PLAYTIME = "TotalEventPlaytime";
    static constexpr const char* EVENT_TRY_END_LEVEL = "EventTryEndLevel";
    static constexpr const char* SKINSHOP_VISIT_COUNT = "SkinShop_Visit_Count";
    static constexpr const char* WORLDRANKING_VISIT_COUNT = "WorldRanking_Visit_Count";
    static constexpr const char* SHOP_VISIT_COUNT = "Shop_Visit_Count";
    static constexpr const char* SNACK_VISIT_COUNT = "Snack_Visit_Count";
    static constexpr const char* EVENT_ONBOARDING_DONE = "Event_Onboarding_Done";
    static constexpr const char* EVENT_ONBOARDING_ACCEPTED = "Event_Onboarding_Accepted";

    // The fields, at their defaults (Init puts them back).
    static inline bool IsMute = false;  // true = muted, whatever the file key says
    static inline bool IsHapticOn = true;
    static inline int LevelUpgradeCount = 0;
    static inline int SpeedUpgradeCount = 0;
    static inline int ItemUpgradeCount = 0;
    static inline int Stage = 1;
    static inline int Jam = 0;  // change through SetJamCoin
    static inline int ShadowOrder = 1;
    static inline int ShadowID = 0;
    static inline int ShadowPlayCount = 0;
    static inline int TotalScore = 0;
    static inline int CurrentStageAttemptCount = 0;
    static inline int TotalAttemptCount = 0;
    static inline int TotalStageAttemptCount = 0;
    static inline float StagePlaytime = 0;
    static inline float TotalPlaytime = 0;
    static inline int StageReviveAttempts = 0;
    static inline int TotalReviveAttempts = 0;
    static inline int TotalReviveWatchCount = 0;
    static inline int TotalReviveRejectCount = 0;
    static inline int TotalSkinShopClickCount = 0;
    static inline int TotalSkinShopVisitCount = 0;
    static inline float TryPlayTime = 0;
    static inline bool IsCurStageTryReviveAttempt = false;
    static inline int CurrentStageRVWatchCount = 0;
    static inline int TotalRVWatchCount = 0;
    static inline int CurrentStageISWatchCount = 0;
    static inline int TotalIsWatchCount = 0;
    static inline int Version = 1;
    static inline std::string NickName = "Player";  // change through SetPlayer_NickName
    static inline int EventAttemptCount = 0;
    static inline int TotalEventAttemptCount = 0;
    static inline float EventTryPlaytime = 0;
    static inline float TotalEventPlaytime = 0;
    static inline int EventTryEndLevel = 0;
    static inline int SkinShop_Visit_Count = 0;
    static inline int WorldRanking_Visit_Count = 0;
    static inline int Shop_Visit_Count = 0;
    static inline int Snack_Visit_Count = 0;
    static inline bool Onboarding_Done = false;
    static inline bool Onboarding_Accepted = false;

    static inline ChangedJamEvent OnChangedJamEvent;            // the new gem count
    static inline ChangedNickNameEvent OnChangedNickNameEvent;  // the new nickname

    // Every field to its default; registers the scene-change saves exactly once.
    static void Init();
    // Init, then the file. False (defaults stand) when there is no usable file; a file that
    // cannot be read or parsed is moved aside first so that the next save does not destroy it.
    static bool Load();
    // Writes "PlayerData". True when the file store wrote it.
    static bool Save();
    // The file's text for the current fields (what Save writes before encoding).
    static std::string ToFileText();

    static int JamCoin() { return Jam; }
    // Stores value (a negative one as 0), tells OnChangedJamEvent, saves.
    static void SetJamCoin(int value);
    static const std::string& Player_NickName() { return NickName; }
    // Stores and tells OnChangedNickNameEvent; the next save writes it.
    static void SetPlayer_NickName(std::string value);

    // Hook to the scene switcher's change event, set by the scene switcher (SceneChangeHelper
    // installs both at static initialisation). Listeners are plain functions so that removing one
    // finds the very same function again. Unset: no registration.
    using SceneChangeListener = void (*)();
    static inline std::function<void(SceneChangeListener)> AddSceneChangeListener;
    static inline std::function<void(SceneChangeListener)> RemoveSceneChangeListener;
    // The two listeners Init registers (this record's save, then the core user record's save).
    static void SaveOnSceneChange();
    static void SaveUserOnSceneChange();
};

}  // namespace Ashgrove
