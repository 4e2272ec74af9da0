// The season events' and the lobby's save files: the event currencies, a quest, the ad-bonus
// files, the ad-apple product's count and date, the regeneration time and the world ranking.
#include "FuzzSetup.h"

#include "appcore/UserData.h"
#include "screens/Shop/AdsAppleProductInst.h"
#include "screens/Shop/ShopExtensionDataHelper.h"
#include "screens/WorldRanking/WorldRankingManager.h"
#include "season_event/CurrencyManager.h"
#include "season_event/CurrencyRegenerator.h"
#include "season_event/Event/AdsWatchingInfo.h"
#include "season_event/Event/QuestInst.h"
#include "season_event/SnackEvent/SnackEventManager.h"

// Lays one input down as a season-event or lobby save file, then runs the code behind that file on
// it. Each call splits off the first byte, has the sheets loaded, empties the data folder, writes
// one file, and only then resets or builds the object under test. No result is checked, so an
// input fails only by crashing or hanging the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in;
    if (!fuzz::Split(data, size, in)) return 0;
    fuzz::LoadShippedSheets();
    // This empties the disk and reloads the preference store only; singletons live on between
    // inputs, so the cases that use them reset them after writing the file.
    fuzz::ClearFolder();
    using namespace Ashgrove::SeasonEvent;
    const auto& snack = SnackEvent::SnackEventManager::Configuration();
    // The remainder is taken over the whole byte, the raw-content bit 0x80 included: 0x00 gives
    // case 0 encoded, 0x80 (128) case 2 raw, 0x85 (133) case 0 raw.
    switch (in.pick % 7) {
        case 0:
            fuzz::PutSaveFile(CurrencyManager::SAVE_FILE_NAME, in.text, in.encode);
            CurrencyManager::ResetForTests();
            CurrencyManager::Instance().TryAddCurrencyValue(ECurrencyType::Apple, 1);
            break;
        case 1: {
            fuzz::PutSaveFile("_201", in.text, in.encode);
            Core::QuestInst quest(snack, ECurrencyType::Snack_CupCake_Blue, 30, 0, "");
            quest.IncreaseAmount(1);
            break;
        }
        case 2:
        case 3: {
            fuzz::PutSaveFile(in.pick % 7 == 2 ? snack.adsLastDateFile : snack.adsCurrentRewardFile, in.text, in.encode);
            Core::AdsWatchingInfo info(snack);
            (void)info.Candidates();
            break;
        }
        // Bit 0x40 picks the file: 0x04 writes the count, 0x43 (67, remainder 4) the date.
        case 4:
            fuzz::PutSaveFile((in.pick & 0x40) ? Ashgrove::Shop::AdsAppleProductInst::SAVE_FILE_NAME_DATE
                                               : Ashgrove::Shop::AdsAppleProductInst::SAVE_FILE_NAME_COUNT,
                              in.text, in.encode);
            Ashgrove::Shop::ShopExtensionDataHelper::ResetForTests();
            { Ashgrove::Shop::AdsAppleProductInst product; (void)product.LeftCount(); }
            break;
        case 5:
            fuzz::PutSaveFile("ag_se_cr_100", in.text, in.encode);
            CurrencyManager::ResetForTests();
            CurrencyRegenerator::ResetForTests();
            CurrencyRegenerator::Instance();
            // The second reset keeps this input's regenerator from reaching the next input.
            CurrencyRegenerator::ResetForTests();
            break;
        case 6:
            fuzz::PutSaveFile(Ashgrove::WorldRanking::WorldRankingManager::FILE_NAME, in.text, in.encode);
            Ashgrove::UserData::Init();
            Ashgrove::WorldRanking::WorldRankingManager::ResetForTests();
            Ashgrove::WorldRanking::WorldRankingManager::Instance();
            Ashgrove::WorldRanking::WorldRankingManager::ResetForTests();
            break;
    }
    return 0;
}
