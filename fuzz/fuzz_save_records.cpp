// The save readers of the app core and the skins: the progress record, the core user record, the
// big coin value, the equipped and owned skins, the preference store and the local settings.
#include "FuzzSetup.h"

#include "appcore/BuildTools/BuildSetting.h"
#include "appcore/Core/User.h"
#include "appcore/UserData.h"
#include "gameplay/Skin/SkinManager.h"
#include "screens/Skin/SkinShopManager.h"

// Writes one input as a save, preference or settings file, then makes the matching store read it.
// The first byte picks the store, and the file is always in place before the store is released,
// reset or loaded. Two cases also save again, so values taken from a damaged file go through the
// writer too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in;
    if (!fuzz::Split(data, size, in)) return 0;
    fuzz::LoadShippedSheets();
    fuzz::ClearFolder();
    using Korvane::Core::User;
    switch (in.pick % 7) {
        case 0:
            fuzz::PutSaveFile(Ashgrove::UserData::FILE_NAME, in.text, in.encode);
            Ashgrove::UserData::Load();
            Ashgrove::UserData::Save();
            break;
        case 1:
            fuzz::PutSaveFile(User::UserData::FILENAME, in.text, in.encode);
            // State from an earlier input is released before Init; halving the coin then puts the
            // loaded amount through arithmetic, setter and save.
            User::Release();
            User::Init();
            User::SetCoin(User::Coin() / 2);
            User::Save();
            break;
        case 2:
            fuzz::PutSaveFile(User::FILENAME_BIGCOIN, in.text, in.encode);
            User::Init();
            break;
        case 3:
        case 4:
            fuzz::PutSaveFile(in.pick % 7 == 3 ? Ashgrove::SkinManager::SAVE_EQUIPSKIN_NAME
                                               : Ashgrove::Skin::SkinShopManager::SAVE_SKINDATA_NAME,
                              in.text, in.encode);
            Ashgrove::Skin::SkinShopManager::Reset();
            Ashgrove::SkinManager::Reset();
            Ashgrove::SkinManager::Init();
            break;
        case 5:
            // Plain files are written as they are, so bit 0x80 of the first byte only shifts the
            // case here.
            fuzz::PutPlainFile("prefs.json", in.text);
            // ClearFolder reloaded the preferences while the folder was empty, so they must be
            // reloaded to see this file.
            engine::PlayerPrefs::Reload();
            engine::PlayerPrefs::GetInt("x", 0);
            break;
        case 6:
            fuzz::PutPlainFile(Korvane::BuildTools::BuildSetting::LOCAL_SETTINGS_FILE, in.text);
            Korvane::BuildTools::BuildSetting::Release();
            Korvane::BuildTools::BuildSetting::IS_DEV();
            break;
    }
    return 0;
}
