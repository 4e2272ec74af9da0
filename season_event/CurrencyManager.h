#pragma once
// The event-currency store: the balance of every event currency (the entry currency Apple and the
// collectibles of both events), loaded from "se_c_em" at the first access and saved whole after
// every accepted change. Interested parties listen per currency and are told the new balance.
//
//   auto& store = CurrencyManager::Instance();
//   store.TryAddCurrencyValue(ECurrencyType::Apple, -5);   // false only when INT_MAX would be passed
//   auto token = store.RegistOnChangedListener(ECurrencyType::Apple, [](ECurrencyType, int v) { ... });
//
// Main thread only. Listeners run inside TryAddCurrencyValue, after the file has been written.
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "appcore/Statics/SeasonEventTypes.h"
#include "engine/core/Event.h"
#include "toolkit/Util/LogClassPrinter.h"

namespace Ashgrove::SeasonEvent {

class CurrencyManager {
public:
    // Listeners take the currency and its new balance; called in registration order.
    using OnChangedListener = engine::Event<ECurrencyType, int>;
    using Listener = OnChangedListener::Handler;

    static constexpr const char* SAVE_FILE_NAME = "se_c_em";
    static constexpr const char* JNN_CURRENCY_TYPE = "t";
    static constexpr const char* JNN_CURRENCY_VALUE = "v";
    static constexpr bool USE_ENCODE = true;

    // The store; the first access creates it and loads the file.
    static CurrencyManager& Instance();

    // The balance, 0 when the currency has no entry.
    int GetCurrencyValue(ECurrencyType currencyType);
    // Adds a signed amount. Refused (false, nothing stored or told) when the balance would pass
    // INT_MAX; a balance never goes below 0. A currency without an entry gets one.
    bool TryAddCurrencyValue(ECurrencyType currencyType, int addAmount);

    engine::EventToken RegistOnChangedListener(ECurrencyType type, Listener listener);
    void UnregistOnChangedListener(ECurrencyType type, engine::EventToken token);
    // Tells the currency's listeners its balance again (only when it has listeners and an entry).
    void RefreshListner(ECurrencyType type);

    // Whether the currency has an entry (a balance of 0 may or may not have one).
    bool HasEntry(ECurrencyType type) const;

    // Forgets the store (tests): the next Instance() loads the file again.
    static void ResetForTests();

private:
    CurrencyManager();
    void Load();
    void Save();
    void InvokeOnChangedListener(ECurrencyType type, int count);
    std::pair<ECurrencyType, int>* Find(ECurrencyType type);
    const std::pair<ECurrencyType, int>* Find(ECurrencyType type) const;

    Korvane::Util::LogClassPrinter _logPrinter;
    // In the order in which the currencies first got an entry; absent until the first load.
    std::optional<std::vector<std::pair<ECurrencyType, int>>> _currencyValueSet;
    std::map<ECurrencyType, OnChangedListener> _onChangedListenerSet;

    static inline std::unique_ptr<CurrencyManager> _instance;
};

}  // namespace Ashgrove::SeasonEvent
