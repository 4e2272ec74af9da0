#pragma once
// A small finite-state machine over states keyed by T. The machine owns its states after Init;
// the owner calls Update every frame.
//
//   SimpleStateMachine<EDoor> fsm;
//   SimpleStateMachine<EDoor>::StateSet states;
//   states[EDoor::Closed] = std::make_unique<ClosedState>();
//   states[EDoor::Open] = std::make_unique<OpenState>();
//   fsm.Init(std::move(states), this, {});
//   fsm.ChangeState(EDoor::Closed);
#include <any>
#include <map>
#include <memory>
#include <vector>

#include "toolkit/Util/SimpleFSM/SimpleState.h"

namespace Korvane::Util::SimpleFSM {

template <class T>
class SimpleStateMachine {
public:
    using State = SimpleState<T>;
    // Entries may be empty; they are skipped at Init and refused by ChangeState.
    using StateSet = std::map<T, std::unique_ptr<State>>;

    SimpleStateMachine() = default;
    SimpleStateMachine(const SimpleStateMachine&) = delete;
    SimpleStateMachine& operator=(const SimpleStateMachine&) = delete;
    virtual ~SimpleStateMachine() { ReleaseStates(); }

    bool IsInited() const { return _isInited; }
    virtual State* CurrentState() const { return _currentState; }
    // The default key while no state runs.
    virtual T CurrentStateKey() const { return _currentState ? _currentState->StateKey() : T{}; }

    // Takes the states and sets each up; an empty set or a missing owner leaves the machine released.
    virtual void Init(StateSet stateSet, engine::Behaviour* coroutineOwner, const std::any& initParam = {}) {
        Release();
        if (stateSet.empty()) {
            engine::Debug::LogError("[SimpleFSM.SimpleStateMachine.Init] 사용할 상태가 하나도 없습니다.");
            return;
        }
        if (!coroutineOwner) {
            engine::Debug::LogError(
                "[SimpleFSM.SimpleStateMachine.Init] coroutineOwner 가 없습니다. 상태 내부에서 코루틴을 사용하지 못할 수 "
                "있습니다.");
            return;
        }
        CallGuard guard(*this);
        _stateSet = std::make_unique<StateSet>(std::move(stateSet));
        for (auto& [key, state] : *_stateSet)
            if (state)
                state->Init(
                    coroutineOwner, [this](const T& k, const std::any& p) { ChangeState(k, p); }, initParam);
        _isInited = true;
    }

    virtual void Update() {
        if (!_currentState) return;
        CallGuard guard(*this);
        _currentState->Update();
    }

    // Releases every state; none runs afterwards (the running one is not finished).
    virtual void Release() {
        _isInited = false;
        _currentState = nullptr;
        if (!_stateSet) return;
        // Swapped out first: a state may call back into the machine while it is released.
        std::unique_ptr<StateSet> set = std::move(_stateSet);
        {
            CallGuard guard(*this);
            for (auto& [key, state] : *set)
                if (state) state->Release();
        }
        Retire(std::move(set));
    }

    // Finishes the running state (when any) and starts the one of `key`; the same key restarts it.
    virtual void ChangeState(const T& key, const std::any& param = {}) {
        if (!_stateSet) {
            engine::Debug::LogError("[SimpleFSM.SimpleStateMachine.ChangeState] 사용할 상태가 하나도 없습니다.");
            return;
        }
        auto it = _stateSet->find(key);
        if (it == _stateSet->end()) {
            engine::Debug::LogError("[SimpleFSM.SimpleStateMachine.ChangeState] 변경할 상태를 찾을 수 없습니다. 변경할 상태: " +
                                    KeyText(key));
            return;
        }
        if (!it->second) {
            engine::Debug::LogError("[SimpleFSM.SimpleStateMachine.ChangeState] 변경할 상태가 정상이 아닙니다. 변경할 상태: " +
                                    KeyText(key));
            return;
        }
        State* next = it->second.get();
        const StateSet* set = _stateSet.get();
        CallGuard guard(*this);
        T preKey{};
        if (State* current = _currentState) {
            preKey = current->StateKey();
            // No state runs while the old one finishes: a change asked for from its finish hook
            // replaces this one instead of finishing it twice.
            _currentState = nullptr;
            current->Finish(key);
            if (_stateSet.get() != set || _currentState) return;
        }
        _currentState = next;
        next->Start(preKey, param);
    }

private:
    // States released while one of them is still running (a hook that releases the machine)
    // are kept until the outermost call into the states has returned.
    struct CallGuard {
        explicit CallGuard(SimpleStateMachine& m) : machine(m) { ++machine._callDepth; }
        ~CallGuard() {
            if (--machine._callDepth == 0) machine._retired.clear();
        }
        SimpleStateMachine& machine;
    };
    void Retire(std::unique_ptr<StateSet> set) {
        if (_callDepth > 0)
            _retired.push_back(std::move(set));
        // Otherwise it ends here.
    }
    void ReleaseStates() {
        if (!_stateSet) return;
        for (auto& [key, state] : *_stateSet)
            if (state) state->Release();
        _stateSet.reset();
    }

    bool _isInited = false;
    std::unique_ptr<StateSet> _stateSet;
    State* _currentState = nullptr;
    int _callDepth = 0;
    std::vector<std::unique_ptr<StateSet>> _retired;
};

}  // namespace Korvane::Util::SimpleFSM
