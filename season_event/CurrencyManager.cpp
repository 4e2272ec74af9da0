/*
 * Holds event-currency balances in a small list and mirrors the whole list to one JSON file. A
 * change passes through TryAddCurrencyValue, which checks the range, updates the entry, saves, and
 * then tells that currency's listeners. Load runs once, when Instance creates the store, and drops
 * or corrects bad entries one by one, so that one damaged balance does not cost the others.
 * Lookups are linear and rely on each currency having at most one entry.
 */
#include "season_event/CurrencyManager.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "appcore/Core/FileSaveUtil.h"
#include "engine/core/Format.h"
#include "screens/SaveFiles.h"

namespace Ashgrove::SeasonEvent {

namespace {
constexpr const char* kOwner = "SeasonEvent.CurrencyManager";
}

CurrencyManager& CurrencyManager::Instance() {
    if (!_instance) {
        _instance.reset(new CurrencyManager());
        _instance->Load();
    }
    return *_instance;
}

void CurrencyManager::ResetForTests() { _instance.reset(); }

CurrencyManager::CurrencyManager() : _logPrinter("SeasonEvent.CurrencyManager", "#ffa500") {}

const std::pair<ECurrencyType, int>* CurrencyManager::Find(ECurrencyType type) const {
    if (!_currencyValueSet) return nullptr;
    for (const auto& entry : *_currencyValueSet)
        if (entry.first == type) return &entry;
    return nullptr;
}

// Shares the const search; casting const away is allowed because this overload is called on a
// non-const store. The pointer goes into the vector, so adding an entry can invalidate it.
std::pair<ECurrencyType, int>* CurrencyManager::Find(ECurrencyType type) {
    return const_cast<std::pair<ECurrencyType, int>*>(std::as_const(*this).Find(type));
}

bool CurrencyManager::HasEntry(ECurrencyType type) const { return Find(type) != nullptr; }

int CurrencyManager::GetCurrencyValue(ECurrencyType currencyType) {
    const auto* entry = Find(currencyType);
    const std::string name = SaveFiles::CurrencyName(currencyType);
    if (!entry) {
        _logPrinter.Log("GetCurrencyValue", engine::Format("type: {0}, value: 0", name));
        return 0;
    }
    _logPrinter.Log("GetCurrencyValue", engine::Format("type: {0}, value: {1}", name, entry->second));
    return entry->second;
}

bool CurrencyManager::TryAddCurrencyValue(ECurrencyType currencyType, int addAmount) {
    if (!_currencyValueSet) _currencyValueSet.emplace();
    const std::string name = SaveFiles::CurrencyName(currencyType);
    int stored = 0;
    if (auto* entry = Find(currencyType)) {
        // Summed in 64 bits so that the limit can be tested without int overflow. A balance of
        // 2147483000 plus 1000 gives 2147484000, which is above 2147483647, so the add is refused
        // and the log shows a remaining room of 647.
        const int64_t b = entry->second;
        const int64_t total = b + addAmount;
        if (total > INT_MAX) {
            _logPrinter.Error("TryAddCurrencyValue",
                              engine::Format("해당 값 을 추가하면 int Max 를 넘어섭니다. value: {0} diff: {1} addAmount: {2}",
                                             b, static_cast<int64_t>(INT_MAX) - b, addAmount));
            return false;
        }
        _logPrinter.Log("TryAddCurrencyValue",
                        engine::Format("currencyType: {0}  addAmount: {1},  total: {2}", name, addAmount, total));
        // Taking away more than there is still succeeds: 3 plus -5 totals -2, is stored as 0, and
        // listeners are told 0. Callers that must not overspend have to check the balance first.
        stored = static_cast<int>(std::max<int64_t>(total, 0));
        entry->second = stored;
    } else {
        _logPrinter.Log("TryAddCurrencyValue",
                        engine::Format("currency: {0} addAmount: {1},  total: {2}", name, addAmount, addAmount));
        // A first change that is negative still creates an entry, with balance 0.
        stored = std::max(addAmount, 0);
        _currencyValueSet->emplace_back(currencyType, stored);
    }
    // Saved before listeners run, so a listener that changes a balance itself starts from a store
    // already written.
    Save();
    InvokeOnChangedListener(currencyType, stored);
    return true;
}

engine::EventToken CurrencyManager::RegistOnChangedListener(ECurrencyType type, Listener listener) {
    return _onChangedListenerSet[type].Add(std::move(listener));
}

void CurrencyManager::UnregistOnChangedListener(ECurrencyType type, engine::EventToken token) {
    auto it = _onChangedListenerSet.find(type);
    if (it != _onChangedListenerSet.end()) it->second.Remove(token);
}

void CurrencyManager::RefreshListner(ECurrencyType type) {
    if (!_onChangedListenerSet.count(type)) return;
    if (const auto* entry = Find(type)) InvokeOnChangedListener(type, entry->second);
}

void CurrencyManager::InvokeOnChangedListener(ECurrencyType type, int count) {
    auto it = _onChangedListenerSet.find(type);
    if (it != _onChangedListenerSet.end()) it->second.Invoke(type, count);
}

void CurrencyManager::Save() {
    auto& fp = _logPrinter.GetFuncPrinter("Save");
    fp.Begin();
    if (!_currencyValueSet) {
        fp.Stop("정보 셋이 초기화 되지 않았습니다.");
        return;
    }
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    // Both fields are written as strings, the currency by its enum number: number 1 with balance 5
    // becomes {"t":"1","v":"5"}. Renumbering the enum would therefore reassign saved balances.
    for (const auto& [type, value] : *_currencyValueSet) {
        nlohmann::ordered_json element = nlohmann::ordered_json::object();
        element[JNN_CURRENCY_TYPE] = std::to_string(static_cast<int>(type));
        element[JNN_CURRENCY_VALUE] = std::to_string(value);
        array.push_back(std::move(element));
    }
    SaveFiles::Save(SAVE_FILE_NAME, array.dump());
    fp.End();
}

void CurrencyManager::Load() {
    auto& fp = _logPrinter.GetFuncPrinter("Load");
    if (_currencyValueSet) return;
    // Created before the file is read, so every early return below leaves an empty but usable
    // store.
    _currencyValueSet.emplace();
    Korvane::Core::RecordCheck check(kOwner, SAVE_FILE_NAME);
    const std::string text = check.Load();
    if (text.empty()) {
        check.Report("starting afresh");
        fp.Stop("저장된 파일이 없습니다.");
        return;
    }
    nlohmann::json node;
    // Kept aside: the next change would otherwise write the empty store over every balance in it.
    if (!check.ParseJson(text, node, true, "is not a list of balances")) {
        check.Report("starting afresh");
        fp.Stop("Json 파일이 손상되었습니다.");
        return;
    }
    for (const auto& element : node) {
        if (!element.is_object()) {
            check.Damaged(std::string("holds ") + element.type_name() + ", not a balance");
            continue;
        }
        // From here on a bad element is noted and skipped, and the loop goes on with the next one.
        const int t = SaveFiles::WholeNumber(element, JNN_CURRENCY_TYPE, &check);
        if (!IsDefinedCurrency(t)) {
            check.Damaged(engine::Format("holds unknown currency {0}", t));
            continue;
        }
        const auto type = static_cast<ECurrencyType>(t);
        if (Find(type)) {
            // Only a damaged file lists a currency twice; the first entry stands and the rest is still read.
            check.Damaged(engine::Format("lists currency {0} again", SaveFiles::CurrencyName(type)));
            continue;
        }
        int v = SaveFiles::WholeNumber(element, JNN_CURRENCY_VALUE, &check);
        // Keeps the rule that a stored balance is never below 0, which TryAddCurrencyValue also
        // enforces.
        if (v < 0) {
            check.Clamped(engine::Format("negative balance {0} of {1} read as 0", v, SaveFiles::CurrencyName(type)));
            v = 0;
        }
        _currencyValueSet->emplace_back(type, v);
        fp.Log(engine::Format("load currency. type: {0},  value: {1}", SaveFiles::CurrencyName(type), v));
    }
    // Without this save, the corrected list would reach the file only at the next balance change.
    if (!check.Report("the other balances are kept").empty()) Save();  // on disk again at once
    fp.End();
}

}  // namespace Ashgrove::SeasonEvent
