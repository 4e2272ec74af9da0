#pragma once
// The base of every static-data record and the enumerations the sheets use.
//
// A record lists its sheet columns in Reflect (the base's first); the loader copies a row's
// members into them by name and then calls ParseJson once. Records live for the whole process
// and are held by shared_ptr, so a reader may keep one.
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/Reflect.h"

namespace Korvane::Statics {

enum class CurrencyType : int { Unknown = 0, Coin = 1, Jem = 2, RV = 3, Key = 4, Cash = 5, Apple = 6 };
enum class ESkinGrade : int { Unknown = 0, Common = 1, Rare = 2, Epic = 3 };
enum class EAbilityType : int { Unknown = 0, Start_Level = 1, Move_Speed = 2, Gold_Amount = 3 };
enum class ESkinShopCategory : int { Unknown = 0, Common = 1, Rare = 2, Epic = 3 };
enum class ESkinUnlockType : int { Unknown = 0, Always_unlock = 1, Shadow_unlock = 2, Event_Unlock = 3 };
enum class EShadowRewardType : int { Unknown = 0, Skin = 1 };
enum class ESkinType : int { Unknown = 0, Normal = 1, Boss = 2, Christmas = 3, Snack = 4 };
enum class EUpgradeType : int { Unknown = 0, Level = 1, Speed = 2, Item = 3 };

class Data : public std::enable_shared_from_this<Data> {
public:
    virtual ~Data() = default;

    int id = 0;       // 0 when the row has none
    std::string key;  // empty when the row has none

    virtual void Reflect(engine::FieldVisitor& v) {
        v.Field("id", id);
        v.Field("key", key);
    }
    // Once, after the row's members were copied into the fields.
    virtual void ParseJson() {}
};

// A record type the database can fill: derived from Data, default-constructible, and naming
// itself (the name used in the loader's log lines and in the sheet names).
template <class T>
concept StaticRecord = std::is_base_of_v<Data, T> && std::is_default_constructible_v<T> && requires {
    { T::TypeName } -> std::convertible_to<std::string_view>;
};

}  // namespace Korvane::Statics
