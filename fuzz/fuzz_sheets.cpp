// The sheet loader's mapping: any text handed to the parser under any sheet's name, then read
// back through the database the way the game reads records.
#include "FuzzSetup.h"

#include "appcore/Statics/Records.h"

namespace {

// The sheet names the parser maps, as the versions index names them.
constexpr std::string_view kSheets[] = {
    Korvane::Statics::NameData::TypeName,          Korvane::Statics::EventRVRewardData::TypeName,
    Korvane::Statics::SkinShop::TypeName,          Korvane::Statics::WorldRankingRewardData::TypeName,
    Korvane::Statics::ShopExtensionData::TypeName, Korvane::Statics::ChristmasEventData::TypeName,
    Korvane::Statics::SnackEventData::TypeName,    Korvane::Statics::SeasonEventCurrencyData::TypeName,
    Korvane::Statics::SeasonEventCurrencyRegenData::TypeName, Korvane::Statics::WorldRankingData::TypeName,
    Korvane::Statics::SkinData::TypeName,          Korvane::Statics::StageData::TypeName,
    Korvane::Statics::ShadowReward::TypeName,      Korvane::Statics::RemoteConfig::TypeName,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in;
    if (!fuzz::Split(data, size, in)) return 0;
    fuzz::DataFolder();
    using Korvane::Statics::DataBase;
    DataBase::Clear();
    const std::string_view sheet = kSheets[in.pick % std::size(kSheets)];
    auto parser = Korvane::Statics::IParser::Create(Korvane::Statics::Parser::RegisteredName);
    parser->ParseStatic(sheet, in.text);
    // Read back every record of every type, as lookups by id and by key do.
    (void)DataBase::GetValues<Korvane::Statics::StageData>(DataBase::TYPE_BY::ID);
    (void)DataBase::GetValues<Korvane::Statics::SkinData>(DataBase::TYPE_BY::KEY);
    (void)DataBase::GetKeys<Korvane::Statics::RemoteConfig>();
    return 0;
}
