/*
 * Maps sheet rows to typed records and files them for lookup. Reflect presents a row's fields to a
 * visitor; ParseJson reads those fields, so they must be filled first, then works out derived
 * values and, for the sheets that keep collections, adds the row to static maps and lists. The
 * lookup methods read the same collections, which hold shared pointers, so one record can sit in
 * two of them. Static initialisation also registers the enumeration names and a hook that empties
 * the collections.
 */
#include "appcore/Statics/Records.h"

#include <algorithm>

#include "appcore/Statics/DataBase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "toolkit/Util/CollectionExtensions.h"
#include "toolkit/Util/SimpleResourcePool.h"

namespace Korvane::Statics {

namespace {

// Gives a record a shared pointer to itself that joins the existing ownership instead of starting
// a second one. The record must already be held by a shared_ptr, so ParseJson can't file a record
// that lives on the stack. The cast is unchecked; callers pass their own `this`, which makes T the
// right type.
template <class T>
std::shared_ptr<T> Self(T* record) {
    return std::static_pointer_cast<T>(record->shared_from_this());
}

std::string Id(int id) { return std::to_string(id); }

// The enumerations' names, so that the record mapper and the enum helpers know them.
const bool g_enumNames = [] {
    using engine::RegisterEnumNames;
    RegisterEnumNames<CurrencyType>({{"Unknown", CurrencyType::Unknown}, {"Coin", CurrencyType::Coin},
                                     {"Jem", CurrencyType::Jem}, {"RV", CurrencyType::RV}, {"Key", CurrencyType::Key},
                                     {"Cash", CurrencyType::Cash}, {"Apple", CurrencyType::Apple}});
    RegisterEnumNames<ESkinGrade>({{"Unknown", ESkinGrade::Unknown}, {"Common", ESkinGrade::Common},
                                   {"Rare", ESkinGrade::Rare}, {"Epic", ESkinGrade::Epic}});
    RegisterEnumNames<EAbilityType>({{"Unknown", EAbilityType::Unknown}, {"Start_Level", EAbilityType::Start_Level},
                                     {"Move_Speed", EAbilityType::Move_Speed},
                                     {"Gold_Amount", EAbilityType::Gold_Amount}});
    RegisterEnumNames<ESkinShopCategory>({{"Unknown", ESkinShopCategory::Unknown},
                                          {"Common", ESkinShopCategory::Common}, {"Rare", ESkinShopCategory::Rare},
                                          {"Epic", ESkinShopCategory::Epic}});
    RegisterEnumNames<ESkinUnlockType>({{"Unknown", ESkinUnlockType::Unknown},
                                        {"Always_unlock", ESkinUnlockType::Always_unlock},
                                        {"Shadow_unlock", ESkinUnlockType::Shadow_unlock},
                                        {"Event_Unlock", ESkinUnlockType::Event_Unlock}});
    RegisterEnumNames<EShadowRewardType>({{"Unknown", EShadowRewardType::Unknown}, {"Skin", EShadowRewardType::Skin}});
    RegisterEnumNames<ESkinType>({{"Unknown", ESkinType::Unknown}, {"Normal", ESkinType::Normal},
                                  {"Boss", ESkinType::Boss}, {"Christmas", ESkinType::Christmas},
                                  {"Snack", ESkinType::Snack}});
    RegisterEnumNames<EUpgradeType>({{"Unknown", EUpgradeType::Unknown}, {"Level", EUpgradeType::Level},
                                     {"Speed", EUpgradeType::Speed}, {"Item", EUpgradeType::Item}});
    using namespace Ashgrove::SeasonEvent;
    RegisterEnumNames<ESeasonEventType>({{"Unknown", ESeasonEventType::Unknown},
                                         {"Christmas", ESeasonEventType::Christmas},
                                         {"Snack", ESeasonEventType::Snack}});
    // Separate from the CurrencyType registered above, although both have an Apple: names are
    // registered per enumeration, so each needs its own list.
    RegisterEnumNames<ECurrencyType>({{"Unknown", ECurrencyType::Unknown},
                                      {"Apple", ECurrencyType::Apple},
                                      {"Christmas_Beads", ECurrencyType::Christmas_Beads},
                                      {"Christmas_Leaves", ECurrencyType::Christmas_Leaves},
                                      {"Christmas_Bells", ECurrencyType::Christmas_Bells},
                                      {"Christmas_SantaGloves", ECurrencyType::Christmas_SantaGloves},
                                      {"Christmas_Cane", ECurrencyType::Christmas_Cane},
                                      {"Snack_CupCake_Blue", ECurrencyType::Snack_CupCake_Blue},
                                      {"Snack_Donut_Black", ECurrencyType::Snack_Donut_Black},
                                      {"Snack_Donut_Pink", ECurrencyType::Snack_Donut_Pink},
                                      {"Snack_Pudding", ECurrencyType::Snack_Pudding},
                                      {"Snack_CupCake_Pink", ECurrencyType::Snack_CupCake_Pink}});
    return true;
}();

// Every static collection in these records has to be emptied here. Were an id map left filled, a
// second load of the same sheet would reject its rows as duplicates; SkinDataList and
// ShadowRewardDatas, which have no such check, would hold each row twice. Pointers to lists inside
// the maps die with this call, while a shared_ptr to a single record keeps that record alive.
const bool g_clearHook = DataBase::AddClearHook([] {
    NameData::_dataDict.clear();
    NameData::_dataList.clear();
    SkinData::SkinDataList.clear();
    // Reset along with the lists, so that the category of the last row read doesn't outlive the
    // rows it came from.
    SkinShop::_originCategory = 0;
    SkinShop::_skinShopDataDic.clear();
    ShadowReward::ShadowRewardDatas.clear();
    WorldRankingData::_dataDict.clear();
    WorldRankingRewardData::_dictByID.clear();
    WorldRankingRewardData::_dictByGroup.clear();
});

}  // namespace

// ---- StageData

void StageData::Reflect(engine::FieldVisitor& v) {
    // The base fields are visited as well as the sheet's own, here and in the other records;
    // without this call the inherited ones would be left out. The quoted names are the sheet's
    // member names, so renaming a C++ field alone must not change its string.
    Data::Reflect(v);
    v.Field("boss_level", boss_level);
    v.Field("boss_level_easy", boss_level_easy);
    v.Field("boss_skin_id", boss_skin_id);
    v.Field("field_num", field_num);
}

// ---- NameData

std::map<int, std::shared_ptr<NameData>> NameData::_dataDict;
// The same rows as _dataDict, in the order they were parsed. The map finds repeated ids; the list
// gives the access by position that a random draw needs.
std::vector<std::shared_ptr<NameData>> NameData::_dataList;

void NameData::Reflect(engine::FieldVisitor& v) {
    Data::Reflect(v);
    v.Field("name", name);
}

void NameData::ParseJson() {
    // The draw indexes the list by the map's count, so both must hold the same rows.
    if (_dataDict.count(id)) {
        engine::Debug::LogError("[NameData - ParseJson] ID(" + Id(id) + ") : duplicate id, the row is skipped.");
        return;
    }
    auto self = Self(this);
    // The map takes a copy of the pointer first, because the next line moves `self` away and
    // leaves it null.
    _dataDict.emplace(id, self);
    _dataList.push_back(std::move(self));
}

// Returns the live list, not a copy: parsing another row may reallocate it and invalidate
// iterators, and the clear hook empties it.
const std::vector<std::shared_ptr<NameData>>& NameData::DataList() { return _dataList; }

std::string NameData::GetRandomName() {
    // Both collections are public, so the smaller size is taken to keep the index inside the list
    // even if they come to differ.
    const int count = static_cast<int>(std::min(_dataDict.size(), _dataList.size()));
    if (count == 0) {
        // The flag lasts for the whole process and the clear hook leaves it alone, so an empty
        // name list is reported once, however many names are asked for.
        static bool warned = false;
        if (!warned) {
            warned = true;
            engine::Debug::LogWarning("[NameData - GetRandomName] no names loaded, using \"" +
                                      std::string(FallbackName) + "\".");
        }
        return std::string(FallbackName);
    }
    // Relies on Range leaving out its upper bound: with three names the draw must be 0, 1 or 2, as
    // index 3 would lie past the end.
    return _dataList[static_cast<size_t>(engine::Random::Range(0, count))]->name;
}

// ---- SkinData

std::vector<std::shared_ptr<SkinData>> SkinData::SkinDataList;

void SkinData::Reflect(engine::FieldVisitor& v) {
    Data::Reflect(v);
    v.Field("ability_type", ability_type);
    v.Field("ability_value", ability_value);
    v.Field("grade", grade);
    v.Field("skin_path", skin_path);
    v.Field("thumbnail_path", thumbnail_path);
    v.Field("type", type);
}

void SkinData::ParseJson() {
    // These members bear the names of their enumerations, so inside the class the bare name means
    // the member. The full qualification is what makes each cast name the type.
    ESkinGrade = static_cast<Korvane::Statics::ESkinGrade>(grade);
    EAbilityType = static_cast<Korvane::Statics::EAbilityType>(ability_type);
    ESkinType = static_cast<Korvane::Statics::ESkinType>(type);
    // Added without a duplicate check, so rows that repeat an id all stay in the list.
    SkinDataList.push_back(Self(this));
}

// ---- SkinShop

int SkinShop::_originCategory = 0;
std::map<ESkinShopCategory, std::vector<std::shared_ptr<SkinShop>>> SkinShop::_skinShopDataDic;

void SkinShop::Reflect(engine::FieldVisitor& v) {
    Data::Reflect(v);
    v.Field("category", category);
    v.Field("order", order);
    v.Field("price_type", price_type);
    v.Field("price_value", price_value);
    v.Field("skin_id", skin_id);
    v.Field("unlock_type", unlock_type);
}

void SkinShop::ParseJson() {
    _eSkinShopCategory = static_cast<ESkinShopCategory>(category);
    _ePriceType = static_cast<CurrencyType>(price_type);
    _eSkinUnlockType = static_cast<Korvane::Statics::ESkinUnlockType>(unlock_type);

    // Compares plain numbers against the two ends, so it depends on Common and Epic being the
    // lowest and highest valid categories. A category added beyond either end would have its rows
    // rejected until the bound is moved.
    if (category < static_cast<int>(ESkinShopCategory::Common) || category > static_cast<int>(ESkinShopCategory::Epic)) {
        engine::Debug::LogError("[SkinShop - ParseJson] ID(" + Id(id) + ") : unknown category " + Id(category) +
                                ", the row is skipped.");
        return;
    }
    auto& lists = _skinShopDataDic;
    // Runs only when the category differs from that of the last accepted row. For the rows Common,
    // Common, Rare, Common, the first and third open a new list, the second skips this block, and
    // the fourth finds Common already present and is logged, yet still joins that list below.
    if (category != _originCategory) {
        _originCategory = category;
        if (lists.count(_eSkinShopCategory))
            engine::Debug::LogError("[SkinShop - ParseJson] ID(" + Id(id) + ") : the rows of category " +
                                    Id(category) + " do not stand together in the sheet.");
        else
            lists.emplace(_eSkinShopCategory, std::vector<std::shared_ptr<SkinShop>>{});
    }
    auto& list = lists[_eSkinShopCategory];
    list.push_back(Self(this));
    // The list is sorted again after each row, so it is in order at any point of the load.
    // Stability keeps equal orders in sheet order: rows A, B and C with orders 20, 10 and 20 end
    // as B, A, C.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
}

// The pointer leads into the map itself. Adding other categories doesn't move the list, but a
// later row of this category can reorder it, and the clear hook destroys it.
const std::vector<std::shared_ptr<SkinShop>>* SkinShop::GetSkinShopDataList(ESkinShopCategory category) {
    auto it = _skinShopDataDic.find(category);
    return it == _skinShopDataDic.end() ? nullptr : &it->second;
}

// ---- ShadowReward

std::vector<std::shared_ptr<ShadowReward>> ShadowReward::ShadowRewardDatas;

void ShadowReward::Reflect(engine::FieldVisitor& v) {
    Data::Reflect(v);
    v.Field("order", order);
    v.Field("play_count", play_count);
    v.Field("reward_type", reward_type);
    v.Field("reward_value", reward_value);
}

// Rows stay in sheet order; `order` is stored but not used for sorting here.
void ShadowReward::ParseJson() { ShadowRewardDatas.push_back(Self(this)); }

// A linear scan that compares reward_value alone, so if two rows carry the same value, the one
// parsed earlier wins.
std::shared_ptr<ShadowReward> ShadowReward::SelectSkinID(int targetSkinID) {
    for (const auto& r : ShadowRewardDatas)
        if (r->reward_value == targetSkinID) return r;
    return nullptr;
}

// ---- WorldRankingData

std::map<int, std::shared_ptr<WorldRankingData>> WorldRankingData::_dataDict;

void WorldRankingData::Reflect(engine::FieldVisitor& v) {
    Data::Reflect(v);
    v.Field("high_ranker_begin_score_list", high_ranker_begin_score_list);
    v.Field("high_ranker_increase_rate_max", high_ranker_increase_rate_max);
    v.Field("high_ranker_increase_rate_min", high_ranker_increase_rate_min);
    v.Field("ranker_count", ranker_count);
    v.Field("score_average", score_average);
}

void WorldRankingData::ParseJson() {
    HighRankerBeginScoreList = Korvane::Util::CollectionExtensions::ToIntList(high_ranker_begin_score_list, ',');
    // Sorting must come before the loop below, which compares neighbours only: 30,10,30 shows its
    // repeat only once it has become 10,30,30.
    std::sort(HighRankerBeginScoreList.begin(), HighRankerBeginScoreList.end());
    // A repeated score is reported but doesn't reject the row. For 10,20,20,30,40,50 one error is
    // logged, and the row still passes the count check with its six scores. Starting at 1 also
    // means an empty list is never indexed.
    for (size_t i = 1; i < HighRankerBeginScoreList.size(); ++i)
        if (HighRankerBeginScoreList[i] == HighRankerBeginScoreList[i - 1])
            engine::Debug::LogError(
                "[WorldRankingData - BeginScoreAscendingComparer] 상위 랭커 점수 리스트중 같은 값이 존재합니다.");

    if (static_cast<int>(HighRankerBeginScoreList.size()) != HIGH_RANKER_COUNT) {
        engine::Debug::LogError("[WorldRankingData - ParseJson] ID(" + Id(id) +
                                ") : 상위 랭커 수와 상위 랭커 점수 데이터의 개수가 같지 않습니다. 시트를 확인해주세요.");
        return;
    }
    // The first usable row with an id wins. A row dropped earlier for its score count doesn't
    // reserve its id, so a later row with the same id can still be mapped.
    if (_dataDict.count(id)) {
        engine::Debug::LogError("[WorldRankingData - ParseJson] ID(" + Id(id) + ") : duplicate id, the row is skipped.");
        return;
    }
    _dataDict.emplace(id, Self(this));
}

bool WorldRankingData::TryGetData(int id, std::shared_ptr<WorldRankingData>& data) {
    auto it = _dataDict.find(id);
    if (it == _dataDict.end()) {
        engine::Debug::LogWarning("[WorldRankingData - TryGetData] 유효하지 않은 id(" + Id(id) + ")입니다.");
        // The output is overwritten on failure too, so a caller reusing its variable can't go on
        // with the row from an earlier lookup.
        data = nullptr;
        return false;
    }
    data = it->second;
    return true;
}

// ---- WorldRankingRewardData

std::map<int, std::shared_ptr<WorldRankingRewardData>> WorldRankingRewardData::_dictByID;
// Holds the same records as _dictByID: a row is entered in both maps or in neither.
std::map<int, std::vector<std::shared_ptr<WorldRankingRewardData>>> WorldRankingRewardData::_dictByGroup;

void WorldRankingRewardData::Reflect(engine::FieldVisitor& v) {
    Data::Reflect(v);
    v.Field("group", group);
    v.Field("reward_type", reward_type);
    v.Field("reward_value", reward_value);
    v.Field("target_rank", target_rank);
}

void WorldRankingRewardData::ParseJson() {
    // Checked before the group is looked up, because operator[] below creates a missing group; a
    // repeated id therefore can't leave an empty group behind.
    if (_dictByID.count(id)) {
        engine::Debug::LogError("[WorldRankingRewardData - ParseJson] ID(" + Id(id) +
                                ") : duplicate id, the row is skipped.");
        return;
    }
    auto& list = _dictByGroup[group];
    // Ranks need to be unique only within a group: rank 1 may appear in groups 1 and 2, but a
    // second rank 1 in group 1 is dropped.
    for (const auto& r : list)
        if (r->target_rank == target_rank) {
            engine::Debug::LogError("[WorldRankingRewardData - ParseJson] ID(" + Id(id) + ") : rank " +
                                    Id(target_rank) + " is already in group " + Id(group) + ", the row is skipped.");
            return;
        }
    auto self = Self(this);
    _dictByID.emplace(id, self);
    list.push_back(std::move(self));
    // A plain sort is enough, since the check above leaves no equal ranks whose order could
    // change.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->target_rank < b->target_rank; });
}

bool WorldRankingRewardData::TryGetDataListByGroup(int group,
                                                   const std::vector<std::shared_ptr<WorldRankingRewardData>>*& dataList) {
    auto it = _dictByGroup.find(group);
    // An empty group counts as unknown, so on success the caller can read the first element
    // without checking the size.
    if (it == _dictByGroup.end() || it->second.empty()) {
        engine::Debug::LogWarning("[WorldRankingRewardData - TryGetDataListByGroup] 유효하지 않은 group(" + Id(group) +
                                  ")입니다.");
        dataList = nullptr;
        return false;
    }
    // Points at the list held in the map, so it is valid only until the clear hook runs, and later
    // rows of the group may change its contents.
    dataList = &it->second;
    return true;
}

bool WorldRankingRewardData::TryGetData(int id, std::shared_ptr<WorldRankingRewardData>& data) {
    auto it = _dictByID.find(id);
    if (it == _dictByID.end()) {
        engine::Debug::LogWarning("[WorldRankingRewardData - TryGetData] 유효하지 않은 id(" + Id(id) + ")입니다.");
        data = nullptr;
        return false;
    }
    data = it->second;
    return true;
}

// ---- season-event sheets

void EventRVRewardData::Reflect(engine::FieldVisitor& v) {
    Data::Reflect(v);
    v.Field("item_id", item_id);
    v.Field("max_item_count", max_item_count);
    v.Field("min_item_count", min_item_count);
    v.Field("prob", prob);
    v.Field("seasonevent_type", seasonevent_type);
}

void EventRVRewardData::ParseJson() {
    // Both numbers are cast without the IsDefinedCurrency test that the two currency sheets below
    // use, so one without an enumerator is not turned into Unknown. This record type keeps no
    // collection of its own.
    SeasonEventType = static_cast<Ashgrove::SeasonEvent::ESeasonEventType>(seasonevent_type);
    CurrencyType = static_cast<Ashgrove::SeasonEvent::ECurrencyType>(item_id);
}

void SeasonEventCurrencyData::Reflect(engine::FieldVisitor& v) {
    Data::Reflect(v);
    v.Field("model", model);
    v.Field("name", name);
    v.Field("thumbnail", thumbnail);
}

void SeasonEventCurrencyData::ParseJson() {
    // The row's own id doubles as the currency number here, whereas the regeneration sheet has a
    // separate currency_id. The test before the cast makes Unknown the one value readers must
    // handle for an undefined number.
    CurrencyTypeEnum = Ashgrove::SeasonEvent::IsDefinedCurrency(id) ? static_cast<Ashgrove::SeasonEvent::ECurrencyType>(id)
                                                                    : Ashgrove::SeasonEvent::ECurrencyType::Unknown;
}

std::shared_ptr<engine::Sprite> SeasonEventCurrencyData::ThumbnailSprite() const {
    if (thumbnail.empty()) return nullptr;
    // The record doesn't keep the sprite; each call asks the pool again, so caching is left to the
    // pool.
    return Korvane::Util::SimpleResourcePool<engine::Sprite>::GetResource(thumbnail);
}

void SeasonEventCurrencyRegenData::Reflect(engine::FieldVisitor& v) {
    Data::Reflect(v);
    v.Field("begin", begin);
    v.Field("currency_id", currency_id);
    v.Field("interval", interval);
    v.Field("max", max);
}

void SeasonEventCurrencyRegenData::ParseJson() {
    // Tests currency_id, not the row id, so the two may differ. begin, interval and max are stored
    // as read, with no range check.
    CurrencyTypeEnum = Ashgrove::SeasonEvent::IsDefinedCurrency(currency_id)
                           ? static_cast<Ashgrove::SeasonEvent::ECurrencyType>(currency_id)
                           : Ashgrove::SeasonEvent::ECurrencyType::Unknown;
}

// ---- sheets no parser entry fills

void ShadowSkinReward::Reflect(engine::FieldVisitor& v) {
    Data::Reflect(v);
    v.Field("play_count", play_count);
    v.Field("reward_show_order", reward_show_order);
}

void Locale::Reflect(engine::FieldVisitor& v) {
    Data::Reflect(v);
    v.Field("en", en);
    v.Field("zh_simp", zh_simp);
    v.Field("zh_trad", zh_trad);
    v.Field("ja", ja);
    v.Field("ko", ko);
    v.Field("de", de);
    v.Field("fr", fr);
    v.Field("es", es);
    v.Field("po", po);
    v.Field("ar", ar);
    v.Field("it", it);
    v.Field("tu", tu);
    v.Field("th", th);
    // A text column of its own, distinct from the inherited numeric `id`; the trailing underscore
    // belongs to the sheet's member name as well.
    v.Field("id_", id_);
}

void KeyValueData::Reflect(engine::FieldVisitor& v) {
    // RemoteConfig, both season events and the shop extension inherit this mapping unchanged, as
    // they add only constants. A field added here would thus become part of all those sheets.
    Data::Reflect(v);
    v.Field("value", value);
}

}  // namespace Korvane::Statics
