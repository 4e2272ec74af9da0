#pragma once
// The record type of every static-data sheet. A sheet's member names are the public field names
// below; fields marked derived are filled by ParseJson.
//
// Table sheets are indexed by id; key-value sheets (RemoteConfig, the two events, the shop
// extension) by key, each row holding its setting as `value` text that readers parse themselves.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "appcore/Statics/Data.h"
#include "appcore/Statics/SeasonEventTypes.h"

namespace engine {
class Sprite;
}

namespace Korvane::Statics {

// ---- table sheets -------------------------------------------------------------------------

class StageData : public Data {
public:
    static constexpr std::string_view TypeName = "StageData";
    int boss_level = 0;
    int boss_level_easy = 0;
    int boss_skin_id = 0;
    int field_num = 0;
    void Reflect(engine::FieldVisitor& v) override;
};

class NameData : public Data {
public:
    static constexpr std::string_view TypeName = "NameData";
    // What GetRandomName gives when the sheet left no name to draw.
    static constexpr std::string_view FallbackName = "Snake";

    std::string name;
    void Reflect(engine::FieldVisitor& v) override;
    // Collects the row; a repeated id is a data error, logged, and the row is left out.
    void ParseJson() override;

    static const std::vector<std::shared_ptr<NameData>>& DataList();
    static std::string GetRandomName();

    static std::map<int, std::shared_ptr<NameData>> _dataDict;
    static std::vector<std::shared_ptr<NameData>> _dataList;
};

class SkinData : public Data {
public:
    static constexpr std::string_view TypeName = "SkinData";
    int ability_type = 0;
    float ability_value = 0;
    int grade = 0;
    std::string skin_path;
    std::string thumbnail_path;
    int type = 0;

    // Derived.
    Korvane::Statics::ESkinGrade ESkinGrade = Korvane::Statics::ESkinGrade::Unknown;
    Korvane::Statics::EAbilityType EAbilityType = Korvane::Statics::EAbilityType::Unknown;
    Korvane::Statics::ESkinType ESkinType = Korvane::Statics::ESkinType::Unknown;

    void Reflect(engine::FieldVisitor& v) override;
    void ParseJson() override;

    // Every parsed row in sheet order, also rows that no index holds.
    static std::vector<std::shared_ptr<SkinData>> SkinDataList;
};

class SkinShop : public Data {
public:
    static constexpr std::string_view TypeName = "SkinShop";
    int category = 0;
    int order = 0;
    int price_type = 0;
    int price_value = 0;
    int skin_id = 0;
    int unlock_type = 0;

    // Derived.
    ESkinShopCategory _eSkinShopCategory = ESkinShopCategory::Unknown;
    CurrencyType _ePriceType = CurrencyType::Unknown;
    Korvane::Statics::ESkinUnlockType _eSkinUnlockType = Korvane::Statics::ESkinUnlockType::Unknown;
    CurrencyType EPriceType() const { return _ePriceType; }
    Korvane::Statics::ESkinUnlockType ESkinUnlockType() const { return _eSkinUnlockType; }

    void Reflect(engine::FieldVisitor& v) override;
    // Appends the row to its category's list, kept sorted by `order`. A row of no known category
    // is logged and left out; a category whose rows do not stand together is logged and its
    // rows still join the one list.
    void ParseJson() override;

    // The category's rows by ascending `order`; null when the category has none.
    static const std::vector<std::shared_ptr<SkinShop>>* GetSkinShopDataList(ESkinShopCategory category);

    static int _originCategory;
    static std::map<ESkinShopCategory, std::vector<std::shared_ptr<SkinShop>>> _skinShopDataDic;
};

class ShadowReward : public Data {
public:
    static constexpr std::string_view TypeName = "ShadowReward";
    int order = 0;
    int play_count = 0;   // matches needed
    int reward_type = 0;  // EShadowRewardType
    int reward_value = 0; // the skin id

    void Reflect(engine::FieldVisitor& v) override;
    void ParseJson() override;

    // The first row in sheet order rewarding that skin; null when none does.
    static std::shared_ptr<ShadowReward> SelectSkinID(int targetSkinID);

    static std::vector<std::shared_ptr<ShadowReward>> ShadowRewardDatas;
};

class WorldRankingData : public Data {
public:
    static constexpr std::string_view TypeName = "WorldRankingData";
    static constexpr int HIGH_RANKER_COUNT = 6;

    std::string high_ranker_begin_score_list;  // comma-separated
    float high_ranker_increase_rate_max = 0;
    float high_ranker_increase_rate_min = 0;
    int ranker_count = 0;
    int score_average = 0;

    // Derived: the starting scores, ascending.
    std::vector<int> HighRankerBeginScoreList;

    void Reflect(engine::FieldVisitor& v) override;
    // Maps the row only when it has exactly six scores and an id not seen before (else logged).
    void ParseJson() override;

    // False, with a warning, when the id names no usable row.
    static bool TryGetData(int id, std::shared_ptr<WorldRankingData>& data);

    static std::map<int, std::shared_ptr<WorldRankingData>> _dataDict;
};

class WorldRankingRewardData : public Data {
public:
    static constexpr std::string_view TypeName = "WorldRankingRewardData";
    int group = 0;
    int reward_type = 0;
    int reward_value = 0;
    int target_rank = 0;

    void Reflect(engine::FieldVisitor& v) override;
    // A repeated id, or a rank already in its group, is logged and the row left out.
    void ParseJson() override;

    // The group's rows by ascending target_rank; false, with a warning, for an unknown group.
    static bool TryGetDataListByGroup(int group, const std::vector<std::shared_ptr<WorldRankingRewardData>>*& dataList);
    static bool TryGetData(int id, std::shared_ptr<WorldRankingRewardData>& data);

    static std::map<int, std::shared_ptr<WorldRankingRewardData>> _dictByID;
    static std::map<int, std::vector<std::shared_ptr<WorldRankingRewardData>>> _dictByGroup;
};

class EventRVRewardData : public Data {
public:
    static constexpr std::string_view TypeName = "EventRVRewardData";
    int item_id = 0;
    int max_item_count = 0;
    int min_item_count = 0;
    float prob = 0;  // drawing weight
    int seasonevent_type = 0;

    // Derived.
    Ashgrove::SeasonEvent::ESeasonEventType SeasonEventType = Ashgrove::SeasonEvent::ESeasonEventType::Unknown;
    Ashgrove::SeasonEvent::ECurrencyType CurrencyType = Ashgrove::SeasonEvent::ECurrencyType::Unknown;

    void Reflect(engine::FieldVisitor& v) override;
    void ParseJson() override;
};

class SeasonEventCurrencyData : public Data {
public:
    static constexpr std::string_view TypeName = "SeasonEventCurrencyData";
    std::string model;      // resource path of the collectible's model
    std::string name;
    std::string thumbnail;  // resource path of its picture

    // Derived: the id as a currency when it is one, else Unknown.
    Ashgrove::SeasonEvent::ECurrencyType CurrencyTypeEnum = Ashgrove::SeasonEvent::ECurrencyType::Unknown;

    // The picture at `thumbnail`, from the process-wide sprite cache; none for an empty path or
    // a picture that cannot be loaded (logged by the cache).
    std::shared_ptr<engine::Sprite> ThumbnailSprite() const;

    void Reflect(engine::FieldVisitor& v) override;
    void ParseJson() override;
};

class SeasonEventCurrencyRegenData : public Data {
public:
    static constexpr std::string_view TypeName = "SeasonEventCurrencyRegenData";
    int begin = 0;        // balance at the start
    int currency_id = 0;
    int interval = 0;     // seconds per regenerated unit
    int max = 0;          // regeneration cap

    Ashgrove::SeasonEvent::ECurrencyType CurrencyTypeEnum = Ashgrove::SeasonEvent::ECurrencyType::Unknown;

    void Reflect(engine::FieldVisitor& v) override;
    void ParseJson() override;
};

// Filled by no sheet of this game.
class ShadowSkinReward : public Data {
public:
    static constexpr std::string_view TypeName = "ShadowSkinReward";
    int play_count = 0;
    int reward_show_order = 0;
    void Reflect(engine::FieldVisitor& v) override;
};

// A translation row per text key; filled by no sheet of this game.
class Locale : public Data {
public:
    static constexpr std::string_view TypeName = "Locale";
    std::string en, zh_simp, zh_trad, ja, ko, de, fr, es, po, ar, it, tu, th, id_;
    void Reflect(engine::FieldVisitor& v) override;
};

// ---- key-value sheets ---------------------------------------------------------------------

// A row of a key-value sheet: the inherited key and its setting as text.
class KeyValueData : public Data {
public:
    std::string value;
    void Reflect(engine::FieldVisitor& v) override;
};

class RemoteConfig : public KeyValueData {
public:
    static constexpr std::string_view TypeName = "RemoteConfig";
    static constexpr const char* IS_ON = "IS_ON";
    static constexpr const char* IS_N_SECSHOW = "IS_N_SECSHOW";
    static constexpr const char* IS_START_LV = "IS_START_LV";
    static constexpr const char* IS_INTERVAL = "IS_INTERVAL";
    static constexpr const char* IS_EVT_INTERVAL = "IS_EVT_INTERVAL";
    static constexpr const char* IS_RESULT_INTERVAL = "IS_RESULT_INTERVAL";
    static constexpr const char* S_RV_VALUE = "S_RV_VALUE";
    static constexpr const char* L_B_MAGNET = "L_B_MAGNET";
    static constexpr const char* L_B_SPEED = "L_B_SPEED";
    static constexpr const char* L_B_LEVEL = "L_B_LEVEL";
    static constexpr const char* EVENT_MAGNET = "EVENT_MAGNET";
    static constexpr const char* EVENT_SPEED = "EVENT_SPEED";
    static constexpr const char* EVENT_LEVEL = "EVENT_LEVEL";
    static constexpr const char* WR_DATA_ID = "WR_DATA_ID";
    static constexpr const char* IS_LOBBY_CNTDN_DELAY = "IS_LOBBY_CNTDN_DELAY";
    static constexpr const char* IS_LOBBY_CNTDN = "IS_LOBBY_CNTDN";
    static constexpr const char* IS_LOBBY_ON = "IS_LOBBY_ON";
    static constexpr const char* EVENT_POPUP = "EVENT_POPUP";
    static constexpr const char* BOSS_LEVEL_EASY = "BOSS_LEVEL_EASY";
};

// The keys both season events' sheets share.
class SeasonEventSheetKeys : public KeyValueData {
public:
    static constexpr const char* event_start_date = "event_start_date";
    static constexpr const char* event_end_date = "event_end_date";
    static constexpr const char* reward_last_date = "reward_last_date";
    static constexpr const char* cost_currency_id = "cost_currency_id";
    static constexpr const char* cost_currency_max = "cost_currency_max";
    static constexpr const char* cost_currency_price = "cost_currency_price";
    static constexpr const char* cost_currency_regen_interval = "cost_currency_regen_interval";
    static constexpr const char* quest1_currency_id = "quest1_currency_id";
    static constexpr const char* quest1_target_value = "quest1_target_value";
    static constexpr const char* quest1_reward_id = "quest1_reward_id";
    static constexpr const char* quest1_reward_thumb = "quest1_reward_thumb";
    static constexpr const char* quest2_currency_id = "quest2_currency_id";
    static constexpr const char* quest2_target_value = "quest2_target_value";
    static constexpr const char* quest2_reward_id = "quest2_reward_id";
    static constexpr const char* quest2_reward_thumb = "quest2_reward_thumb";
    static constexpr const char* quest3_currency_id = "quest3_currency_id";
    static constexpr const char* quest3_target_value = "quest3_target_value";
    static constexpr const char* quest3_reward_id = "quest3_reward_id";
    static constexpr const char* quest3_reward_thumb = "quest3_reward_thumb";
    static constexpr const char* quest4_currency_id = "quest4_currency_id";
    static constexpr const char* quest4_target_value = "quest4_target_value";
    static constexpr const char* quest4_reward_id = "quest4_reward_id";
    static constexpr const char* quest4_reward_thumb = "quest4_reward_thumb";
    static constexpr const char* quest5_currency_id = "quest5_currency_id";
    static constexpr const char* quest5_target_value = "quest5_target_value";
    static constexpr const char* quest5_reward_id = "quest5_reward_id";
    static constexpr const char* quest5_reward_thumb = "quest5_reward_thumb";
    static constexpr const char* ad_quest1_reward_id = "ad_quest1_reward_id";
    static constexpr const char* ad_quest2_reward_id = "ad_quest2_reward_id";
    static constexpr const char* ad_quest3_reward_id = "ad_quest3_reward_id";
    static constexpr const char* ad_quest4_reward_id = "ad_quest4_reward_id";
    static constexpr const char* ad_quest5_reward_id = "ad_quest5_reward_id";
    static constexpr const char* ad_quest1_amount = "ad_quest1_amount";
    static constexpr const char* ad_quest2_amount = "ad_quest2_amount";
    static constexpr const char* ad_quest3_amount = "ad_quest3_amount";
    static constexpr const char* ad_quest4_amount = "ad_quest4_amount";
    static constexpr const char* ad_quest5_amount = "ad_quest5_amount";
    static constexpr const char* ad_cooltime = "ad_cooltime";
};

class ChristmasEventData : public SeasonEventSheetKeys {
public:
    static constexpr std::string_view TypeName = "ChristmasEventData";
};

class SnackEventData : public SeasonEventSheetKeys {
public:
    static constexpr std::string_view TypeName = "SnackEventData";
};

class ShopExtensionData : public KeyValueData {
public:
    static constexpr std::string_view TypeName = "ShopExtensionData";
    static constexpr const char* apple_ad_product_limit = "apple_ad_product_limit";
    static constexpr const char* apple_ad_product_reset_hour = "apple_ad_product_reset_hour";
    static constexpr const char* apple_ad_product_reset_min = "apple_ad_product_reset_min";
    static constexpr const char* apple_ad_product_amount = "apple_ad_product_amount";
};

}  // namespace Korvane::Statics
