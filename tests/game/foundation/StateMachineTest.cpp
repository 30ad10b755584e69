/*
 * Checks the state machine template through a log its states write. Each Traced state appends a
 * line to its Master's Trace on entry, exit and execution, so comparing the whole list checks
 * order, count and the next state at once. StateB can also ask for another change while it is
 * being entered, steered by the master's RedirectTo. The other classes cover the remaining cases:
 * a state with no ExecuteState, a state that inherits one, and classes the machine must refuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/foundation/FSM.h"
#include "support/EngineTest.h"

namespace {

struct Master {
    std::vector<std::string> Trace;
    std::string RedirectTo;  // a state name asked for from inside B's EnterState
};

std::string Describe(const game::StateClass* pClass) { return pClass ? pClass->Name() : "null"; }

// Self is the deriving class, so each line carries the name registered for that class without an
// override in every state.
template <typename Self>
class Traced : public game::BaseState<Master> {
public:
    void EnterState(Master* pMaster) override {
        // The base call comes first. ExitState and ExecuteState get no master argument and work
        // through the base's mMaster.
        game::BaseState<Master>::EnterState(pMaster);
        ++mEnterCount;
        pMaster->Trace.push_back("enter " + game::StateClass::Of<Self>().Name());
    }
    void ExitState(const game::StateClass* pNext) override {
        mMaster->Trace.push_back("exit " + game::StateClass::Of<Self>().Name() + "->" + Describe(pNext));
    }
    void ExecuteState(float) override { mMaster->Trace.push_back("exec " + game::StateClass::Of<Self>().Name()); }
    // Counts entries of this one object, so a value above 1 shows that the machine reused it.
    int mEnterCount = 0;
};

class StateA : public Traced<StateA> {};
class StateC : public Traced<StateC> {};
class StateB : public Traced<StateB> {
public:
    // The trace line is written before any redirect, so "enter StateB" precedes whatever the
    // nested change logs. An empty RedirectTo asks for nothing.
    void EnterState(Master* pMaster) override {
        Traced<StateB>::EnterState(pMaster);
        if (pMaster->RedirectTo == "A") ChangeState<StateA>();
        if (pMaster->RedirectTo == "C") ChangeState<StateC>();
        if (pMaster->RedirectTo == "B") ChangeState<StateB>();
    }
};

// Takes its ExecuteState from the state it extends.
class StateAExtended : public StateA {};
// Overrides nothing and so leaves no trace of its own; it shows up only as the target of another
// state's exit.
class Idle : public game::BaseState<Master> {};

// ForeignState is a state, but for another master type; NotAState is no state at all. The machine
// must refuse both in the same way.
struct OtherMaster {};
class ForeignState : public game::BaseState<OtherMaster> {};
class NotAState {};

using Trace = std::vector<std::string>;

class StateMachineTest : public testsupport::EngineTest {
protected:
    // Declared before mFsm, which is given its address, so the master is built first and destroyed
    // last.
    Master mMaster;
    game::FSM<Master> mFsm{&mMaster};
};

TEST_F(StateMachineTest, EnterExitOrderAndReuse) {
    EXPECT_EQ(mFsm.CurrentState(), "None");
    mFsm.ChangeState<StateA>();
    game::BaseState<Master>* firstA = mFsm.GetCurrentState();
    mFsm.ChangeState<StateA>();  // the current class again: nothing
    mFsm.ChangeState<StateB>();
    EXPECT_EQ(mFsm.CurrentState(), "StateB");
    mFsm.ChangeState<StateA>();
    EXPECT_EQ(mFsm.GetCurrentState(), firstA);
    // Two entries: the first change and the return from StateB. The repeated request for StateA
    // did not count.
    EXPECT_EQ(static_cast<StateA*>(firstA)->mEnterCount, 2);
    // A null class leaves the machine without a state: the current one is exited with null as its
    // next, and the name reads "None" again.
    mFsm.ChangeState(nullptr);
    EXPECT_EQ(mFsm.CurrentState(), "None");
    EXPECT_EQ(mMaster.Trace, (Trace{"enter StateA", "exit StateA->StateB", "enter StateB", "exit StateB->StateA",
                                    "enter StateA", "exit StateA->null"}));
}

TEST_F(StateMachineTest, InactiveMachineStillChangesButDoesNotExecute) {
    mFsm.ChangeState<StateA>();
    mFsm.Execute(0.02f);
    mFsm.SetActive(false);
    mFsm.Execute(0.02f);
    mFsm.ChangeState<StateB>();
    mFsm.Execute(0.02f);
    // Only the Execute before SetActive(false) left an "exec" line, while the later change still
    // exited StateA and entered StateB.
    EXPECT_EQ(mMaster.Trace, (Trace{"enter StateA", "exec StateA", "exit StateA->StateB", "enter StateB"}));
}

// A class with the base's empty ExecuteState is not called each step; any other is, its own
// ExecuteState or one it extends.
TEST_F(StateMachineTest, ExecuteReachesEveryStateThatHasAnExecuteState) {
    EXPECT_FALSE(game::StateClass::Of<Idle>().Executes());
    EXPECT_TRUE(game::StateClass::Of<StateA>().Executes());
    EXPECT_TRUE(game::StateClass::Of<StateAExtended>().Executes());
    // StateAExtended inherits Traced<StateA>, so its lines read "StateA" in the expected trace.
    mFsm.ChangeState<StateAExtended>();
    mFsm.Execute(0.02f);
    mFsm.ChangeState<Idle>();
    mFsm.Execute(0.02f);
    mFsm.ChangeState<StateB>();
    mFsm.Execute(0.02f);
    EXPECT_EQ(mMaster.Trace, (Trace{"enter StateA", "exec StateA", "exit StateA->Idle", "enter StateB", "exec StateB"}));
}

TEST_F(StateMachineTest, ClassThatIsNotAStateIsReportedAndChangesNothing) {
    // Gives the machine a current state, so a refused change that still exited it would show in
    // the trace.
    mFsm.ChangeState<StateA>();
    mFsm.ChangeState<ForeignState>();
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, "State Class : ForeignState is not a BaseState!"));
    mFsm.ChangeState<NotAState>();
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, "State Class : NotAState is not a BaseState!"));
    mFsm.ChangeState(std::string("NoSuchState"));
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, "State Class : NoSuchState is not a BaseState!"));
    EXPECT_EQ(mFsm.CurrentState(), "StateA");
    EXPECT_EQ(mMaster.Trace, (Trace{"enter StateA"}));
    // A class known by its name works like the class itself.
    game::StateClass::Of<StateB>();
    mFsm.ChangeState(std::string("StateB"));
    EXPECT_EQ(mFsm.CurrentState(), "StateB");
}

TEST_F(StateMachineTest, ChangeAskedInsideEnterStateStands) {
    struct Case {
        std::string Redirect;
        std::string Final;
        Trace Expected;
    };
    const std::vector<Case> cases = {
        {"C", "StateC", {"enter StateA", "exit StateA->StateB", "enter StateB", "exit StateB->StateC", "enter StateC"}},
        // Back to the state the outer change left: it is entered again, not skipped.
        {"A", "StateA", {"enter StateA", "exit StateA->StateB", "enter StateB", "exit StateB->StateA", "enter StateA"}},
        // Asking for itself is re-entering the current state: nothing.
        {"B", "StateB", {"enter StateA", "exit StateA->StateB", "enter StateB"}},
    };
    // Each case gets its own master and machine, so its trace starts empty. For "C", StateB logs
    // its entry, the nested change exits it towards StateC, and the outer change must not put
    // StateB back when it finishes.
    for (const Case& c : cases) {
        Master master;
        master.RedirectTo = c.Redirect;
        game::FSM<Master> fsm(&master);
        fsm.ChangeState<StateA>();
        fsm.ChangeState<StateB>();
        EXPECT_EQ(fsm.CurrentState(), c.Final) << c.Redirect;
        EXPECT_EQ(master.Trace, c.Expected) << c.Redirect;
        // The machine goes on normally afterwards.
        master.Trace.clear();
        // Without this, a later entry into StateB would redirect again. One Execute must then give
        // exactly one line, from the final state.
        master.RedirectTo.clear();
        fsm.Execute(0.02f);
        EXPECT_EQ(master.Trace, (Trace{"exec " + c.Final})) << c.Redirect;
    }
}

}  // namespace
