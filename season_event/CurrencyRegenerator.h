#pragma once
// Event currencies that refill over time up to a cap (the rows of "SeasonEventCurrencyRegenData";
// in practice the entry currency Apple). Each regenerating currency has one instance that
//  - fills the balance to the cap the first time the currency is seen on this device,
//  - at launch credits the whole intervals that passed since its stored last-update time,
//  - while the balance is below the cap runs a ticker on the app object (it survives scene loads)
//    that adds one unit per interval, and stops it at the cap.
// The last-update time is kept per currency in "ag_se_cr_{id}".
//
//   CurrencyRegenerator::Instance().Init();             // once per run, from the first play scene
//   if (auto* regen = CurrencyRegenerator::Instance().GetRegenInst(ECurrencyType::Apple)) ...
//
// Main thread only.
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "appcore/Statics/Records.h"
#include "appcore/Statics/SeasonEventTypes.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace Ashgrove::SeasonEvent {

// The read-only regeneration state of one currency.
class ICurrencyRegenInst {
public:
    virtual ~ICurrencyRegenInst() = default;
    virtual ECurrencyType CurrencyTypeEnum() const = 0;
    virtual int BeginAmount() const = 0;
    virtual int MaxAmount() const = 0;
    virtual int CurrentAmount() const = 0;
    virtual int IntervalSec() const = 0;
    // Seconds until the ticker adds the next unit; 0 while no ticker runs.
    virtual float SecondsLeftToRegen() const = 0;
    // The time of the last credited unit, last offline credit or last ticker start.
    virtual engine::DateTime LastUpdateDate() const = 0;
};

class CurrencyRegenInst : public ICurrencyRegenInst {
public:
    using IncreaseCallback = std::function<void(ECurrencyType, int)>;
    using GetCurrencyFunc = std::function<int(ECurrencyType)>;
    // Told true when a ticker starts, false when it is stopped at the cap.
    using OnChangedOnOffStateEvent = engine::Event<bool>;

    static constexpr const char* FORMAT_SAVE_FILE_NAME = "ag_se_cr_{0}";

    // Loads the last-update time, then fills to the cap (first run) or credits the time offline
    // and starts the ticker when the balance is still below the cap.
    CurrencyRegenInst(std::shared_ptr<const Korvane::Statics::SeasonEventCurrencyRegenData> staticsData,
                      IncreaseCallback onIncreaseCurrency, GetCurrencyFunc onGetCurrency);
    ~CurrencyRegenInst() override;
    CurrencyRegenInst(const CurrencyRegenInst&) = delete;
    CurrencyRegenInst& operator=(const CurrencyRegenInst&) = delete;

    ECurrencyType CurrencyTypeEnum() const override;
    int BeginAmount() const override;
    int MaxAmount() const override;
    int CurrentAmount() const override;
    int IntervalSec() const override;
    float SecondsLeftToRegen() const override { return static_cast<float>(_secondsLeftToRegen); }
    engine::DateTime LastUpdateDate() const override { return _lastUpdateDate; }

    // Starts or stops the ticker after a balance change.
    void UpdateInst();

    engine::EventToken RegistChangedRegenOnOffState(std::function<void(bool)> listener);
    void UnregistChangedRegenOnOffState(engine::EventToken token);

    // A ticker was started and not stopped at the cap (it may have ended itself on bad data).
    bool HasTicker() const { return _coUpdate.has_value(); }
    bool IsTickerRunning() const { return _coUpdate && _coUpdate->IsRunning(); }
    std::string SaveFileName() const;

private:
    void Load();
    void Save();
    void ApplyingCurrencyEarnedWhileOffline();
    void StartTicker();
    engine::Routine Co_Update();

    std::shared_ptr<const Korvane::Statics::SeasonEventCurrencyRegenData> _staticsData;
    std::optional<engine::Coroutine> _coUpdate;
    IncreaseCallback _onIncreaseCurrency;
    GetCurrencyFunc _onGetCurrency;
    OnChangedOnOffStateEvent _onChangedOnOffStateEvent;
    double _secondsLeftToRegen = 0;  // kept finer than shown, so that hours of frames do not drift
    engine::DateTime _lastUpdateDate = engine::DateTime::MinValue();
};

class CurrencyRegenerator {
public:
    static CurrencyRegenerator& Instance();

    // Builds one instance per regeneration row; does nothing after the first call of the run.
    void Init();
    bool IsInited() const { return _isInited; }

    // The currency's instance; null before Init or when it does not regenerate.
    ICurrencyRegenInst* GetRegenInst(ECurrencyType type) const;
    // Ticker on/off listeners of the currency's instance; 0 and nothing when it has none.
    engine::EventToken RegistChangedRegenOnOffState(ECurrencyType type, std::function<void(bool)> listener);
    void UnregistChangedRegenOnOffState(ECurrencyType type, engine::EventToken token);
    // The store listener of each regenerating currency.
    void OnChangedCurrencyValue(ECurrencyType type, int amount);

    // Stops every ticker and forgets the registry (tests); the next Init builds it again.
    static void ResetForTests();

private:
    CurrencyRegenInst* Find(ECurrencyType type) const;

    std::optional<std::map<ECurrencyType, std::unique_ptr<CurrencyRegenInst>>> _regenInstSet;
    bool _isInited = false;
    // Store listeners registered by this registry act only while it lives.
    std::shared_ptr<bool> _life = std::make_shared<bool>(true);

    static inline std::unique_ptr<CurrencyRegenerator> _instance;
};

}  // namespace Ashgrove::SeasonEvent
