#pragma once
// The static database: every sheet's records, indexed per record type by id and by key.
//
//     DataBase::Parse<StageData>(sheetText);
//     auto stage = DataBase::Get<StageData>(3);                  // null when absent
//     auto aoa = DataBase::Get<RemoteConfig>("AOA_ENABLE");
//     for (auto& s : DataBase::GetValues<SkinData>(DataBase::TYPE_BY::ID)) ...
//
// Filled once at start-up and never cleared (Clear exists for tests and tools). Each index keeps
// its entries in the order in which their ids or keys were first added; a later row with the
// same id or key replaces the record in place.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "appcore/Statics/Data.h"

namespace Korvane::Statics {

class DataBase {
public:
    enum class TYPE_BY : int { ID = 0, KEY = 1 };

    // Fills T's indexes from one sheet: a JSON array whose element 0 is the header ("id" and/or
    // "key" members choose the indexes) and whose objects after it are rows. A sheet that is not
    // an array or has no row logs "Static - <T>이 비어있습니다." and adds nothing. A null text does nothing.
    template <StaticRecord T>
    static void Parse(std::string_view jsonString) {
        ParseRaw(typeid(T), T::TypeName, &Create<T>, jsonString);
    }
    template <StaticRecord T>
    static void Parse(const std::string* jsonString) {
        if (jsonString) Parse<T>(std::string_view(*jsonString));
    }

    template <class T>
    static std::shared_ptr<T> Get(int id) {
        return std::dynamic_pointer_cast<T>(FindById(typeid(T), id));
    }
    template <class T>
    static std::shared_ptr<T> Get(std::string_view key) {
        return std::dynamic_pointer_cast<T>(FindByKey(typeid(T), key));
    }
    template <class T>
    static std::shared_ptr<T> Get(const char* key) {
        return Get<T>(std::string_view(key ? key : ""));
    }

    // Every record of the id or key index in index order; empty without that index.
    template <class T>
    static std::vector<std::shared_ptr<T>> GetValues(TYPE_BY by) {
        std::vector<std::shared_ptr<T>> out;
        ForEach(typeid(T), by, [&out](const std::shared_ptr<Data>& d) {
            if (auto t = std::dynamic_pointer_cast<T>(d)) out.push_back(std::move(t));
        });
        return out;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> GetValuesToList(TYPE_BY by) {
        return GetValues<T>(by);
    }

    template <class T>
    static bool ContainsKey(std::string_view key) {
        return FindByKey(typeid(T), key) != nullptr;
    }
    // Records in T's id index (0 without one).
    template <class T>
    static int GetCount() {
        return CountById(typeid(T));
    }
    template <class T>
    static std::vector<int> GetIds() {
        return IdsOf(typeid(T));
    }
    template <class T>
    static std::vector<std::string> GetKeys() {
        return KeysOf(typeid(T));
    }

    static bool Initialized();
    static void SetInitialized();

    // Empties every index, clears the records' own static lists and the start-up flag.
    static void Clear();
    // Record types with static lists register how to empty them (called by Clear).
    static bool AddClearHook(std::function<void()> hook);

    // The type-erased core of the templates above.
    using Factory = std::shared_ptr<Data> (*)();
    static void ParseRaw(std::type_index type, std::string_view typeName, Factory create, std::string_view json);
    static std::shared_ptr<Data> FindById(std::type_index type, int id);
    static std::shared_ptr<Data> FindByKey(std::type_index type, std::string_view key);
    static void ForEach(std::type_index type, TYPE_BY by, const std::function<void(const std::shared_ptr<Data>&)>& fn);
    static int CountById(std::type_index type);
    static std::vector<int> IdsOf(std::type_index type);
    static std::vector<std::string> KeysOf(std::type_index type);

private:
    template <class T>
    static std::shared_ptr<Data> Create() {
        return std::make_shared<T>();
    }
};

}  // namespace Korvane::Statics
