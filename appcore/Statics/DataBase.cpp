/*
 * Holds the static records and finds them by record type, then by id or key. ParseRaw makes each
 * record through the factory that the header's templates pass in and files the same shared record
 * under every index the sheet header asks for; the lookups only read those maps. Indexes, start-up
 * flag and clear hooks are process-wide state, kept in function-local statics so that they exist
 * on first use.
 */
#include "appcore/Statics/DataBase.h"
#include "engine/core/JsonParse.h"

#include <exception>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "toolkit/Util/StringExtensions.h"

namespace Korvane::Statics {

namespace {

// Transparent hashing lets a string_view be looked up without building a std::string; it works
// only together with the std::equal_to<> in KeyIndex.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Entries in the order of their first insertion; a repeated key replaces the record in place.
template <class K, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
struct OrderedIndex {
    // `position` maps a key to its slot in `entries`. Entries are not removed one by one, so the
    // slots stay right. Ids added as 5, 3, 5 leave the order 5, 3, with the last record in slot 0.
    std::vector<std::pair<K, std::shared_ptr<Data>>> entries;
    std::unordered_map<K, size_t, Hash, Eq> position;

    template <class Q>
    void Put(const Q& k, std::shared_ptr<Data> d) {
        auto it = position.find(k);
        if (it != position.end()) {
            // Readers already holding the old record keep it alive; only later lookups see the new
            // one.
            entries[it->second].second = std::move(d);
            return;
        }
        position.emplace(K(k), entries.size());
        entries.emplace_back(K(k), std::move(d));
    }
    // The result points into `entries`, which a later Put may reallocate, so callers copy the
    // shared_ptr out at once.
    template <class Q>
    const std::shared_ptr<Data>* Find(const Q& k) const {
        auto it = position.find(k);
        return it == position.end() ? nullptr : &entries[it->second].second;
    }
};

using IdIndex = OrderedIndex<int>;
using KeyIndex = OrderedIndex<std::string, StringHash, std::equal_to<>>;

struct State {
    std::unordered_map<std::type_index, IdIndex> object_set_by_id;
    std::unordered_map<std::type_index, KeyIndex> object_set_by_key;
    bool initialized = false;
};
State& S() {
    static State s;
    return s;
}
// Created on the first call, so a record type can add its hook during static initialisation,
// whichever translation unit runs first.
std::vector<std::function<void()>>& ClearHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

void LogEmpty(std::string_view typeName) {
    std::string line = "Static - ";
    line += typeName;
    line += "이 비어있습니다.";
    engine::Debug::LogError(line);
}

}  // namespace

void DataBase::ParseRaw(std::type_index type, std::string_view typeName, Factory create, std::string_view json) {
    // A sheet that cannot be read is a data error of that sheet alone: log it and go on.
    nlohmann::ordered_json sheet;
    if (!engine::TryParseJson(json, sheet)) {
        engine::Debug::LogError("Static - " + std::string(typeName) + ": the sheet is not valid JSON");
        LogEmpty(typeName);
        return;
    }
    if (!sheet.is_array() || sheet.size() < 2) {
        LogEmpty(typeName);
        return;
    }
    const auto& header = sheet[0];
    // The header alone chooses the indexes: if it has no "id" member, ids found in the rows are
    // not indexed.
    const bool hasId = header.is_object() && header.contains("id");
    const bool hasKey = header.is_object() && header.contains("key");

    State& s = S();
    // These pointers stay valid while records are added, because unordered_map does not move its
    // elements when it grows.
    IdIndex* byId = hasId ? &s.object_set_by_id[type] : nullptr;
    KeyIndex* byKey = hasKey ? &s.object_set_by_key[type] : nullptr;

    for (size_t i = 1; i < sheet.size(); ++i) {
        const auto& row = sheet[i];
        if (!row.is_object()) continue;
        // The try sits inside the loop, so the rows after a bad one are still read.
        try {
            std::shared_ptr<Data> record = create();
            Korvane::Util::StringExtensions::DecodeTo(&row, *record);
            // An id of 0 or below, or an empty key, counts as having none; a row with neither
            // enters no index.
            if (byId && record->id > 0) byId->Put(record->id, record);
            if (byKey && !record->key.empty()) byKey->Put(record->key, record);
            // A shared_ptr already owns the record at this point, so ParseJson may call
            // shared_from_this.
            record->ParseJson();
        } catch (const std::exception& e) {
            engine::Debug::LogError("Static - " + std::string(typeName) + ": row " + std::to_string(i) +
                                    " skipped: " + e.what());
        }
    }
}

std::shared_ptr<Data> DataBase::FindById(std::type_index type, int id) {
    const State& s = S();
    auto it = s.object_set_by_id.find(type);
    if (it == s.object_set_by_id.end()) return nullptr;
    const auto* d = it->second.Find(id);
    return d ? *d : nullptr;
}

std::shared_ptr<Data> DataBase::FindByKey(std::type_index type, std::string_view key) {
    const State& s = S();
    auto it = s.object_set_by_key.find(type);
    if (it == s.object_set_by_key.end()) return nullptr;
    const auto* d = it->second.Find(key);
    return d ? *d : nullptr;
}

void DataBase::ForEach(std::type_index type, TYPE_BY by, const std::function<void(const std::shared_ptr<Data>&)>& fn) {
    const State& s = S();
    // `fn` runs over the live entries, so it must not parse more records of this type or clear the
    // database.
    if (by == TYPE_BY::ID) {
        auto it = s.object_set_by_id.find(type);
        if (it != s.object_set_by_id.end())
            for (const auto& e : it->second.entries) fn(e.second);
    } else if (by == TYPE_BY::KEY) {
        auto it = s.object_set_by_key.find(type);
        if (it != s.object_set_by_key.end())
            for (const auto& e : it->second.entries) fn(e.second);
    }
}

int DataBase::CountById(std::type_index type) {
    const State& s = S();
    auto it = s.object_set_by_id.find(type);
    return it == s.object_set_by_id.end() ? 0 : static_cast<int>(it->second.entries.size());
}

std::vector<int> DataBase::IdsOf(std::type_index type) {
    std::vector<int> out;
    const State& s = S();
    auto it = s.object_set_by_id.find(type);
    if (it != s.object_set_by_id.end())
        for (const auto& e : it->second.entries) out.push_back(e.first);
    return out;
}

std::vector<std::string> DataBase::KeysOf(std::type_index type) {
    std::vector<std::string> out;
    const State& s = S();
    auto it = s.object_set_by_key.find(type);
    if (it != s.object_set_by_key.end())
        for (const auto& e : it->second.entries) out.push_back(e.first);
    return out;
}

bool DataBase::Initialized() { return S().initialized; }
void DataBase::SetInitialized() { S().initialized = true; }

void DataBase::Clear() {
    State& s = S();
    s.object_set_by_id.clear();
    s.object_set_by_key.clear();
    s.initialized = false;
    // The hooks run once the indexes are empty and stay registered, so the next Clear runs them
    // again.
    for (auto& hook : ClearHooks()) hook();
}

// The constant result allows a hook to be added from the initialiser of a static variable.
bool DataBase::AddClearHook(std::function<void()> hook) {
    ClearHooks().push_back(std::move(hook));
    return true;
}

}  // namespace Korvane::Statics
