/*
 * Refills event currencies over time. CurrencyRegenerator::Init builds one CurrencyRegenInst per
 * data row and connects it to CurrencyManager in both directions: the instance adds units through
 * a callback, and each balance change comes back through a store listener to UpdateInst, which
 * starts or stops the ticker. The saved last-update time links runs: at construction it yields the
 * credit for time away, and while the ticker runs it anchors the countdown to the clock. Adding a
 * unit can thus re-enter the instance, so the order of steps around the callbacks matters.
 */
#include "season_event/CurrencyRegenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "appcore/Core/App.h"
#include "appcore/Statics/DataBase.h"
#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "season_event/CurrencyManager.h"
#include "screens/SaveFiles.h"
#include "season_event/SeasonEventLinks.h"
#include "toolkit/Util/LogClassPrinter.h"
#include "toolkit/Util/StringExtensions.h"

namespace Ashgrove::SeasonEvent {

using engine::Clock;
using engine::DateTime;
using Korvane::Core::App;
using Korvane::Util::StringExtensions;

namespace {

Korvane::Util::LogClassPrinter& LogPrinter() {
    static Korvane::Util::LogClassPrinter printer("CurrencyRegenInst", "#9acd32");
    return printer;
}

std::string Stored(const DateTime& t) { return StringExtensions::DateTimeToString(t); }

// The wall clock may run ahead of frame time (the process was suspended, or the clock was moved
// on while the game ran); a countdown further off than this is pulled back to the clock.
constexpr double kClockAheadSlack = 1.0;

}  // namespace

// --- CurrencyRegenInst -----------------------------------------------------------------------

CurrencyRegenInst::CurrencyRegenInst(std::shared_ptr<const Korvane::Statics::SeasonEventCurrencyRegenData> staticsData,
                                     IncreaseCallback onIncreaseCurrency, GetCurrencyFunc onGetCurrency)
    : _staticsData(std::move(staticsData)),
      _onIncreaseCurrency(std::move(onIncreaseCurrency)),
      _onGetCurrency(std::move(onGetCurrency)) {
    auto& fp = LogPrinter().GetFuncPrinter("CurrencyRegenInst");
    fp.Begin();
    Load();
    fp.Log("lastUpdateDate: " + Stored(_lastUpdateDate));
    // MinValue stands for no stored time, and Load also leaves it when the text holds no date, so
    // a damaged file counts as a first run and fills the balance to the cap.
    if (_lastUpdateDate == DateTime::MinValue()) {
        fp.Proc("CurrencyRegenInst First");
        _lastUpdateDate = Clock::Now();
        Save();
        const int cur = CurrentAmount();
        const int max = MaxAmount();
        // With a balance of 2 and a cap of 5 this adds 3. No ticker is needed, as the balance is
        // then at the cap.
        if (cur < max && _onIncreaseCurrency) _onIncreaseCurrency(CurrencyTypeEnum(), max - cur);
    } else {
        fp.Proc("CurrencyRegenInst Not first");
        // Init adds the store listener only after building the instance, so this credit does not
        // come back through UpdateInst; the constructor has to start the ticker itself.
        ApplyingCurrencyEarnedWhileOffline();
        if (CurrentAmount() < MaxAmount()) StartTicker();
    }
    fp.End();
}

CurrencyRegenInst::~CurrencyRegenInst() {
    // The ticker is a member coroutine that uses this object every frame, so it must not outlive
    // it.
    if (_coUpdate) App::CancelCoroutine(*_coUpdate);
}

ECurrencyType CurrencyRegenInst::CurrencyTypeEnum() const {
    return _staticsData ? _staticsData->CurrencyTypeEnum : ECurrencyType::Unknown;
}
int CurrencyRegenInst::BeginAmount() const { return _staticsData ? _staticsData->begin : 0; }
int CurrencyRegenInst::MaxAmount() const { return _staticsData ? _staticsData->max : 0; }
int CurrencyRegenInst::CurrentAmount() const { return _onGetCurrency ? _onGetCurrency(CurrencyTypeEnum()) : 0; }
int CurrencyRegenInst::IntervalSec() const { return _staticsData ? _staticsData->interval : INT_MAX; }

std::string CurrencyRegenInst::SaveFileName() const {
    return engine::Format(FORMAT_SAVE_FILE_NAME, static_cast<int>(CurrencyTypeEnum()));
}

void CurrencyRegenInst::Load() {
    const std::string text = SaveFiles::Load(SaveFileName(), "CurrencyRegenInst");
    _lastUpdateDate = StringExtensions::ToDateTime(text);
    // Empty text is just a first run; only text that gives no date is rejected.
    if (!text.empty() && _lastUpdateDate == DateTime::MinValue())
        SaveFiles::Reject(SaveFileName(), "CurrencyRegenInst", "holds no date");
}

void CurrencyRegenInst::Save() { SaveFiles::Save(SaveFileName(), Stored(_lastUpdateDate)); }

// Credits whole intervals since the stored time. With an interval of 600 and 1500 seconds away the
// credit is 2; at a balance of 4 and a cap of 5 it is cut to 1. The stored time then becomes now,
// so the leftover 300 seconds are not carried over.
void CurrencyRegenInst::ApplyingCurrencyEarnedWhileOffline() {
    auto& fp = LogPrinter().GetFuncPrinter("ApplyingCurrencyEarnedWhileOffline");
    const int cur = CurrentAmount();
    const int max = MaxAmount();
    // At the cap the stored time is left alone; UpdateInst sets it anew when the balance next
    // drops.
    if (max <= cur) {
        fp.Stop("MaxAmount <= CurrentAmount");
        return;
    }
    const DateTime now = Clock::Now();
    // Whole seconds in 64 bits: exact over any time away, and a stored time far in the past
    // cannot overflow.
    const int64_t elapsed = (now - _lastUpdateDate).Ticks() / engine::kTicksPerSecond;
    const int interval = IntervalSec();
    int64_t credit = 0;
    // A clock moved back gives no credit, and an interval of 0 never reaches the division.
    if (now >= _lastUpdateDate && interval > 0) credit = elapsed / interval;
    engine::Debug::Log(engine::Format("LastUpdateDate{0} elapsedTime{1} regenAmount{2}", _lastUpdateDate.ToString(),
                                      elapsed, credit));
    // Limited while still 64 bits wide, so a very long absence cannot overflow the cast to int
    // below.
    credit = std::min<int64_t>(credit, max);
    credit = std::min<int64_t>(credit, static_cast<int64_t>(max) - cur);
    if (_onIncreaseCurrency) _onIncreaseCurrency(CurrencyTypeEnum(), static_cast<int>(std::max<int64_t>(credit, 0)));
    // Also needed when nothing was credited: StartTicker follows, and Co_Update expects a time
    // whose next interval has not yet passed.
    _lastUpdateDate = now;
    Save();
    engine::Debug::Log(engine::Format("LastUpdateDate{0}", _lastUpdateDate.ToString()));
    fp.End(engine::Format("LastUpdateDate: {0}", _lastUpdateDate.ToString()));
}

void CurrencyRegenInst::StartTicker() {
    // Without an app object nothing is held in _coUpdate, so a later UpdateInst below the cap
    // tries again.
    if (!App::singleton()) {
        LogPrinter().Warning("StartTicker", "no app object to run the ticker on");
        return;
    }
    _coUpdate = App::Coroutine(Co_Update());
    // A ticker that ended at its first step (bad data) stays held but is not reported as running.
    if (_coUpdate->IsRunning()) _onChangedOnOffStateEvent.Invoke(true);
}

// Counts down by frame time and adds one unit per interval until it is cancelled. The interval is
// read once, at the start.
engine::Routine CurrencyRegenInst::Co_Update() {
    auto& fp = LogPrinter().GetFuncPrinter("Co_Update");
    fp.Begin();
    const int interval = IntervalSec();
    {
        const DateTime now = Clock::Now();
        const DateTime next = _lastUpdateDate.AddSeconds(interval);
        // Both ways of starting the ticker set the last-update time to now just before, so a next
        // unit already in the past means bad data or a clock jump.
        if (interval <= 0 || next < now) {
            fp.Error("발생할 수 없는 상태. now: " + Stored(now) + ".  last: " + Stored(_lastUpdateDate));
            co_return;
        }
        _secondsLeftToRegen = (next - now).TotalSeconds();
        fp.Log(engine::Format("LastUpdateDate: {0},  SecondsLeftToRegen: {1}", _lastUpdateDate.ToString(),
                              SecondsLeftToRegen()));
    }
    co_await engine::NextFrame();
    while (true) {
        _secondsLeftToRegen -= engine::Time::deltaTime();
        const double byClock = (_lastUpdateDate.AddSeconds(interval) - Clock::Now()).TotalSeconds();
        // The clock can only shorten the countdown. With an interval of 600 and 1500 seconds
        // suspended since the last unit, it drops to -900: a unit is added and it becomes -300,
        // the next frame adds another and leaves 300. Time away is thus paid out one unit per
        // frame.
        if (byClock < _secondsLeftToRegen - kClockAheadSlack) _secondsLeftToRegen = byClock;
        if (_secondsLeftToRegen <= 0) {
            // Must come before the callback: the added unit can reach the cap, and UpdateInst then
            // cancels this ticker and sets the countdown to 0, which a later addition would
            // overwrite.
            _secondsLeftToRegen += interval;
            if (_onIncreaseCurrency) _onIncreaseCurrency(CurrencyTypeEnum(), 1);
            _lastUpdateDate = Clock::Now();
            Save();
            fp.Proc(engine::Format("Regen. LastUpdateDate: {0}", _lastUpdateDate.ToString()));
        }
        co_await engine::NextFrame();
    }
}

void CurrencyRegenInst::UpdateInst() {
    auto& fp = LogPrinter().GetFuncPrinter("UpdateInst");
    const int cur = CurrentAmount();
    const int max = MaxAmount();
    fp.Begin(engine::Format("cur: {0},  max: {1}", cur, max));
    if (cur < max) {
        // Only the drop from the cap starts a new interval. Spending again with 200 seconds left
        // keeps those 200 seconds, as the ticker is already held.
        if (!_coUpdate) {
            fp.Proc("To Co_Update");
            _lastUpdateDate = Clock::Now();
            Save();
            StartTicker();
        }
        fp.End();
        return;
    }
    fp.Proc("To Stop Co");
    if (_coUpdate) {
        // State is cleared before the event, so listeners told false already see no ticker and 0
        // seconds left.
        _secondsLeftToRegen = 0;
        App::CancelCoroutine(*_coUpdate);
        _coUpdate.reset();
        _onChangedOnOffStateEvent.Invoke(false);
    }
}

// A ticker started in the constructor reports before anyone can register, so a new listener has to
// read the current state itself.
engine::EventToken CurrencyRegenInst::RegistChangedRegenOnOffState(std::function<void(bool)> listener) {
    return _onChangedOnOffStateEvent.Add(std::move(listener));
}

void CurrencyRegenInst::UnregistChangedRegenOnOffState(engine::EventToken token) {
    _onChangedOnOffStateEvent.Remove(token);
}

// --- CurrencyRegenerator ---------------------------------------------------------------------

CurrencyRegenerator& CurrencyRegenerator::Instance() {
    if (!_instance) _instance = std::make_unique<CurrencyRegenerator>();
    return *_instance;
}

// Destroying the registry destroys its instances, whose destructors cancel their tickers.
void CurrencyRegenerator::ResetForTests() { _instance.reset(); }

void CurrencyRegenerator::Init() {
    // A second pass would replace the running instances and add another store listener for each
    // currency.
    if (_isInited) return;
    // The lobby's bars and the other screens reach the season events through their links.
    SeasonEventLinks::Install();
    _regenInstSet.emplace();
    using Korvane::Statics::DataBase;
    using Korvane::Statics::SeasonEventCurrencyRegenData;
    for (const auto& row : DataBase::GetValues<SeasonEventCurrencyRegenData>(DataBase::TYPE_BY::ID)) {
        if (!row) continue;
        // The instance knows the store only through these two callbacks, and its constructor
        // already uses them, so the store is loaded here if it was not before.
        auto inst = std::make_unique<CurrencyRegenInst>(
            row, [](ECurrencyType type, int amount) { CurrencyManager::Instance().TryAddCurrencyValue(type, amount); },
            [](ECurrencyType type) { return CurrencyManager::Instance().GetCurrencyValue(type); });
        const ECurrencyType type = row->CurrencyTypeEnum;
        (*_regenInstSet)[type] = std::move(inst);
        // The token is not kept, so the listener stays in the store after this registry is gone.
        // The weak pointer to _life then fails to lock, and self is not touched.
        CurrencyManager::Instance().RegistOnChangedListener(type, [self = this, alive = std::weak_ptr<bool>(_life)](
                                                                      ECurrencyType t, int amount) {
            if (alive.lock()) self->OnChangedCurrencyValue(t, amount);
        });
    }
    _isInited = true;
}

CurrencyRegenInst* CurrencyRegenerator::Find(ECurrencyType type) const {
    if (!_regenInstSet) return nullptr;
    auto it = _regenInstSet->find(type);
    return it == _regenInstSet->end() ? nullptr : it->second.get();
}

ICurrencyRegenInst* CurrencyRegenerator::GetRegenInst(ECurrencyType type) const { return Find(type); }

// Listeners belong to the instance, so one registered before Init is dropped and gets token 0.
engine::EventToken CurrencyRegenerator::RegistChangedRegenOnOffState(ECurrencyType type,
                                                                     std::function<void(bool)> listener) {
    CurrencyRegenInst* inst = Find(type);
    return inst ? inst->RegistChangedRegenOnOffState(std::move(listener)) : 0;
}

void CurrencyRegenerator::UnregistChangedRegenOnOffState(ECurrencyType type, engine::EventToken token) {
    if (CurrencyRegenInst* inst = Find(type)) inst->UnregistChangedRegenOnOffState(token);
}

// The amount is not needed, because UpdateInst reads the balance through its own callback.
void CurrencyRegenerator::OnChangedCurrencyValue(ECurrencyType type, int /*amount*/) {
    if (CurrencyRegenInst* inst = Find(type)) inst->UpdateInst();
}

}  // namespace Ashgrove::SeasonEvent
