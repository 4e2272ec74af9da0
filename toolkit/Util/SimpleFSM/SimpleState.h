#pragma once
// One state of a SimpleStateMachine<T>: hooks for setup, start, finish, per-frame update and
// release, routines on the behaviour the machine hands over, and a way to ask for a change.
//
//   enum class EDoor { Closed, Open };
//   class OpenState : public SimpleState<EDoor> {
//   public:
//       EDoor StateKey() const override { return EDoor::Open; }
//   protected:
//       void _Start(const EDoor&, const std::any&) override { StartCoroutine(Co_CloseLater()); }
//   };
#include <any>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Reflect.h"

namespace Korvane::Util::SimpleFSM {

// A state key as log text: enums by their registered name (or number), numbers and text as they are.
template <class T>
std::string KeyText(const T& key) {
    if constexpr (std::is_enum_v<T>) {
        return engine::EnumToString(key);
    } else if constexpr (std::is_same_v<T, bool>) {
        return key ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
        return std::to_string(key);
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
        return std::string(key);
    } else if constexpr (requires(std::ostream& os) { os << key; }) {
        std::ostringstream os;
        os << key;
        return os.str();
    } else {
        return "?";
    }
}

template <class T>
class SimpleState {
public:
    using ChangeStateAction = std::function<void(const T& key, const std::any& param)>;

    SimpleState() = default;
    SimpleState(const SimpleState&) = delete;
    SimpleState& operator=(const SimpleState&) = delete;
    virtual ~SimpleState() = default;

    virtual T StateKey() const = 0;

    // Called by the machine.
    void Init(engine::Behaviour* coroutineOwner, ChangeStateAction onChangeState, const std::any& initParam) {
        Release();
        _coroutineOwner = coroutineOwner;
        _onChangeState = std::move(onChangeState);
        _Init(initParam);
    }
    void Release() {
        _coroutineOwner.reset();
        _onChangeState = nullptr;
        _Release();
    }
    void Start(const T& preStateKey, const std::any& startParam) { _Start(preStateKey, startParam); }
    void Finish(const T& nextStateKey) { _Finish(nextStateKey); }
    void Update() { _Update(); }

    bool IsInited() const { return static_cast<bool>(_onChangeState); }
    engine::Behaviour* CoroutineOwner() const { return _coroutineOwner.get(); }

protected:
    virtual void _Init(const std::any& /*initParam*/) {}
    virtual void _Release() {}
    virtual void _Start(const T& /*preStateKey*/, const std::any& /*startParam*/) {}
    virtual void _Finish(const T& /*nextStateKey*/) {}
    virtual void _Update() {}

    // Runs the routine on the owner; an empty handle (logged) without one.
    engine::Coroutine StartCoroutine(engine::Routine routine) {
        engine::Behaviour* owner = _coroutineOwner.get();
        if (!owner) {
            engine::Debug::LogError("[SimpleFSM.SimpleState.StartCoroutine] 코루틴을 사용할 수 있는 상태가 아닙니다.");
            return {};
        }
        return owner->StartCoroutine(std::move(routine));
    }
    // Stops what the slot holds and starts the routine into it (an empty routine just clears it).
    void SwapCoroutine(engine::Coroutine& target, engine::Routine routine) {
        engine::Behaviour* owner = _coroutineOwner.get();
        if (!owner) {
            engine::Debug::LogError("[SimpleFSM.SimpleState.SwapCoroutine] 코루틴을 사용할 수 있는 상태가 아닙니다.");
            return;
        }
        if (target) owner->StopCoroutine(target);
        if (routine.valid())
            target = owner->StartCoroutine(std::move(routine));
        else
            target.reset();
    }
    void StopCoroutine(const engine::Coroutine& coroutine) {
        if (engine::Behaviour* owner = _coroutineOwner.get(); owner && coroutine) owner->StopCoroutine(coroutine);
    }
    void ReleaseCoroutine(engine::Coroutine& coroutine) {
        StopCoroutine(coroutine);
        coroutine.reset();
    }
    // Asks the machine for a change; ignored before Init and after Release.
    void ChangeState(const T& key, const std::any& param = {}) {
        if (!_onChangeState) return;
        // A copy: the change may release this state and with it the action.
        ChangeStateAction change = _onChangeState;
        change(key, param);
    }

private:
    engine::Ref<engine::Behaviour> _coroutineOwner;
    ChangeStateAction _onChangeState;
};

}  // namespace Korvane::Util::SimpleFSM
