#pragma once
// The two season events are one component in two configurations; this is every value in which
// the Snack and the Christmas event differ.
#include <memory>
#include <string_view>

#include "ads/Tidewell/Ads/AdPlacements.h"
#include "appcore/Statics/Records.h"
#include "appcore/Statics/SeasonEventTypes.h"
#include "appcore/EGameMode.h"

namespace Ashgrove::SeasonEvent::Core {

struct EventConfig {
    ESeasonEventType eventType;
    EGameMode gameMode;                 // of the event match; also its scene name
    // A row of the event's key-value sheet; null when the key is missing.
    std::shared_ptr<Korvane::Statics::KeyValueData> (*sheetRow)(std::string_view key);

    const char* viewPrefabPath;         // the event popup's template
    const char* keyLastPopupDate;       // preference: the last opening of the popup
    const char* questAmountKey;         // quest file members
    const char* questStateKey;

    const char* managerPrinter;         // class printers
    const char* questTag;               // tag of the quest's engine error line
    const char* unfinishedClaimLine;    // error line of a claim on an unfinished quest

    // The rewarded-ad bonus.
    const char* adsLastDateFile;
    const char* adsCurrentRewardFile;
    Korvane::Tidewell::Ads::ERewardedPlacement adsPlacement;
    const char* adsPrinter;
    const char* adsRewardTag;           // tag of the candidate error lines
    const char* adsEmptyDrawLine;
    const char* adsCooldownWarning;
    bool adsLogsDateLines;              // "LoadLastDate " / "SaveLastDate " engine lines

    bool passesCloseCallback;           // ShowPopup hands its close callback to the popup
};

}  // namespace Ashgrove::SeasonEvent::Core
