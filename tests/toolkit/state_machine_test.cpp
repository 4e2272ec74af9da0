// The simple state machine: setup, changes with their finish and start hooks, refusals, release,
// and routines through the owner the machine hands its states.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/resources/Reflect.h"
#include "tests/toolkit/LogCapture.h"
#include "tests/toolkit/ToolkitUiFixture.h"
#include "toolkit/Util/SimpleFSM/SimpleStateMachine.h"

using namespace engine;
using Korvane::Util::SimpleFSM::SimpleState;
using Korvane::Util::SimpleFSM::SimpleStateMachine;
using toolkit_test::LogCapture;

namespace {

enum class EStep { None, Idle, Run, Hurt };
// The result is kept in a constant so that the registration runs during static initialisation,
// before the tests. EnumToString needs the names for the journal, and the machine's log lines show
// them too.
const bool g_names = RegisterEnumNames<EStep>(
    {{"None", EStep::None}, {"Idle", EStep::Idle}, {"Run", EStep::Run}, {"Hurt", EStep::Hurt}});

// The cast throws for a value of another type, so payloads in these tests are wrapped in
// std::string; a bare literal would be stored as a const char pointer. An empty payload reads as a
// dash.
std::string Text(const std::any& a) { return a.has_value() ? std::any_cast<std::string>(a) : "-"; }

// Writes every hook it gets into a shared journal.
class StepState : public SimpleState<EStep> {
public:
    StepState(EStep key, std::vector<std::string>& journal) : key_(key), journal_(journal) {}
    EStep StateKey() const override { return key_; }

    // Optional hooks that let a test act from inside the state's own callback, where it can change
    // or release the machine.
    std::function<void(StepState&)> onUpdate;
    std::function<void(StepState&)> onStart;

    using SimpleState<EStep>::ChangeState;
    using SimpleState<EStep>::StartCoroutine;
    using SimpleState<EStep>::SwapCoroutine;
    using SimpleState<EStep>::ReleaseCoroutine;

protected:
    void _Init(const std::any& p) override { Note("init " + Text(p)); }
    void _Release() override { Note("release"); }
    void _Start(const EStep& pre, const std::any& p) override {
        // Noted before the hook runs, so that changes made by the hook appear after this entry in
        // the journal.
        Note("start from " + EnumToString(pre) + " " + Text(p));
        if (onStart) onStart(*this);
    }
    void _Finish(const EStep& next) override { Note("finish to " + EnumToString(next)); }
    void _Update() override {
        Note("update");
        if (onUpdate) onUpdate(*this);
    }

private:
    void Note(const std::string& what) { journal_.push_back(EnumToString(key_) + ": " + what); }
    EStep key_;
    std::vector<std::string>& journal_;
};

class StateMachineTest : public toolkit_test::ToolkitUiTest {
protected:
    void SetUp() override {
        ToolkitUiTest::SetUp();
        owner = GameObject::Create("Owner")->AddComponent<Behaviour>();
    }
    // Idle and Run, plus an empty entry for Hurt.
    SimpleStateMachine<EStep>::StateSet MakeStates() {
        SimpleStateMachine<EStep>::StateSet set;
        auto idle = std::make_unique<StepState>(EStep::Idle, journal);
        auto run = std::make_unique<StepState>(EStep::Run, journal);
        // The raw pointers are taken before the move and stay usable while the machine keeps this
        // set. A new call redirects them to the new states.
        idleState = idle.get();
        runState = run.get();
        set[EStep::Idle] = std::move(idle);
        set[EStep::Run] = std::move(run);
        set[EStep::Hurt] = nullptr;
        return set;
    }
    Behaviour* owner = nullptr;
    StepState* idleState = nullptr;
    StepState* runState = nullptr;
    std::vector<std::string> journal;
    // Declared after the journal and therefore destroyed before it, as the states it owns hold a
    // reference to the journal.
    SimpleStateMachine<EStep> fsm;
};

TEST_F(StateMachineTest, ChangesFinishTheOldStateBeforeStartingTheNew) {
    fsm.Init(MakeStates(), owner, std::string("p0"));
    EXPECT_TRUE(fsm.IsInited());
    EXPECT_EQ(fsm.CurrentState(), nullptr);
    EXPECT_EQ(fsm.CurrentStateKey(), EStep::None);
    // A state's setup starts from a clean release of its own.
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle: release", "Idle: init p0", "Run: release", "Run: init p0"}));
    journal.clear();

    fsm.Update();  // nothing runs yet
    fsm.ChangeState(EStep::Idle, std::string("a"));
    fsm.Update();
    fsm.ChangeState(EStep::Run);
    // A change to the running state's own key is not skipped: it finishes and starts again, with
    // Run as both sides.
    fsm.ChangeState(EStep::Run, std::string("again"));
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle: start from None a", "Idle: update", "Idle: finish to Run",
                                                 "Run: start from Idle -", "Run: finish to Run",
                                                 "Run: start from Run again"}));
    EXPECT_EQ(fsm.CurrentState(), runState);
    EXPECT_EQ(fsm.CurrentStateKey(), EStep::Run);

    journal.clear();
    fsm.Release();
    // Release goes straight to the release hooks; the running state gets no finish call.
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle: release", "Run: release"}));
    EXPECT_FALSE(fsm.IsInited());
    EXPECT_EQ(fsm.CurrentState(), nullptr);
    EXPECT_EQ(fsm.CurrentStateKey(), EStep::None);
}

TEST_F(StateMachineTest, RefusedChangesOnlyLog) {
    LogCapture log;
    fsm.ChangeState(EStep::Idle);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[SimpleFSM.SimpleStateMachine.ChangeState] 사용할 상태가 하나도 없습니다."}));

    SimpleStateMachine<EStep>::StateSet noIdle = MakeStates();
    // Erasing destroys the state, so idleState must not be used in this test. Idle is now a
    // missing key and Hurt an empty entry, and each gets its own message.
    noIdle.erase(EStep::Idle);
    fsm.Init(std::move(noIdle), owner);
    fsm.ChangeState(EStep::Run);
    journal.clear();
    log.lines.clear();
    fsm.ChangeState(EStep::Idle);
    fsm.ChangeState(EStep::Hurt);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[SimpleFSM.SimpleStateMachine.ChangeState] 변경할 상태를 찾을 수 없습니다. 변경할 상태: Idle",
                               "[SimpleFSM.SimpleStateMachine.ChangeState] 변경할 상태가 정상이 아닙니다. 변경할 상태: Hurt"}));
    EXPECT_TRUE(journal.empty());  // the running state was neither finished nor restarted
    EXPECT_EQ(fsm.CurrentStateKey(), EStep::Run);
}

TEST_F(StateMachineTest, InitNeedsStatesAndARoutineOwner) {
    LogCapture log;
    // Without an owner the whole Init is refused, not just the routines, and the states passed in
    // get no setup call.
    fsm.Init(MakeStates(), nullptr);
    EXPECT_FALSE(fsm.IsInited());
    fsm.Init({}, owner);
    EXPECT_FALSE(fsm.IsInited());
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"[SimpleFSM.SimpleStateMachine.Init] coroutineOwner 가 없습니다. 상태 내부에서 "
                                        "코루틴을 사용하지 못할 수 있습니다.",
                                        "[SimpleFSM.SimpleStateMachine.Init] 사용할 상태가 하나도 없습니다."}));
    EXPECT_TRUE(journal.empty());  // the refused states were never set up
    log.lines.clear();
    fsm.ChangeState(EStep::Idle);
    EXPECT_TRUE(log.Contains("사용할 상태가 하나도 없습니다."));

    // A second Init releases the first set of states.
    fsm.Init(MakeStates(), owner);
    journal.clear();
    fsm.Init(MakeStates(), owner);
    // The first two entries release the old set. Then each new state is released and initialised
    // in turn, as in a first Init.
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle: release", "Run: release", "Idle: release", "Idle: init -",
                                                 "Run: release", "Run: init -"}));
}

TEST_F(StateMachineTest, StatesChangeStateAndRunRoutinesOnTheOwner) {
    fsm.Init(MakeStates(), owner);
    int ticks = 0;
    Coroutine slot;
    // The captured reference lives in this closure, not in the coroutine's own frame, so the
    // closure has to outlive the routines made from it. As a local of the test, it does.
    auto ticking = [&ticks]() -> Routine {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    };
    idleState->onStart = [&](StepState& s) { s.SwapCoroutine(slot, ticking()); };
    idleState->onUpdate = [](StepState& s) { s.ChangeState(EStep::Run, std::string("tired")); };
    fsm.ChangeState(EStep::Idle);
    EXPECT_EQ(ticks, 1);
    Frame(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(slot.IsRunning());

    // Swapping in nothing stops the routine and clears the slot.
    idleState->SwapCoroutine(slot, Routine());
    Frame();
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(slot.IsRunning());

    // The hook asks for Run while Update is still on the stack, and the payload travels along to
    // the new state's start.
    fsm.Update();
    EXPECT_EQ(fsm.CurrentStateKey(), EStep::Run);
    EXPECT_EQ(journal.back(), "Run: start from Idle tired");

    Coroutine held = runState->StartCoroutine(ticking());
    EXPECT_TRUE(held.IsRunning());
    runState->ReleaseCoroutine(held);
    EXPECT_FALSE(held.IsRunning());

    // A state outside a machine has no owner and no machine to ask.
    StepState loose(EStep::Hurt, journal);
    LogCapture log;
    EXPECT_FALSE(loose.StartCoroutine(ticking()).IsRunning());
    loose.SwapCoroutine(slot, ticking());
    loose.ChangeState(EStep::Idle);
    // The earlier 3 plus the first step of the held routine. The two routines made for the loose
    // state were refused before their first step. ChangeState without a machine adds no log line,
    // so just two are expected.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[SimpleFSM.SimpleState.StartCoroutine] 코루틴을 사용할 수 있는 상태가 아닙니다.",
                               "[SimpleFSM.SimpleState.SwapCoroutine] 코루틴을 사용할 수 있는 상태가 아닙니다."}));
}

TEST_F(StateMachineTest, AStateMayReleaseTheMachineFromItsOwnHook) {
    fsm.Init(MakeStates(), owner);
    // Releasing drops the machine's set while a state from it is still running its hook, so that
    // state must be kept alive until the hook returns.
    idleState->onUpdate = [this](StepState&) { fsm.Release(); };
    fsm.ChangeState(EStep::Idle);
    fsm.Update();  // the state outlives its own hook
    EXPECT_FALSE(fsm.IsInited());
    EXPECT_EQ(journal.back(), "Run: release");

    // A state may move on from its own start hook.
    fsm.Init(MakeStates(), owner);
    fsm.ChangeState(EStep::Idle);
    runState->onStart = [](StepState& s) { s.ChangeState(EStep::Idle, std::string("back")); };
    journal.clear();
    // The nested change completes before the outer one returns. The outer must not write its key
    // afterwards, or the machine would report Run while Idle is the state that started last.
    fsm.ChangeState(EStep::Run);
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle: finish to Run", "Run: start from Idle -", "Run: finish to Idle",
                                                 "Idle: start from Run back"}));
    EXPECT_EQ(fsm.CurrentStateKey(), EStep::Idle);
}

}  // namespace
