/*
 * Tests routines and delayed calls: when each wait ends, what stops a routine, and how named calls
 * are cancelled. Components note what they do in a call log shared through Calls(), often with the
 * frame number attached, and the tests compare that log with the exact expected sequence. The log
 * outlives a single test, so the fixture clears it during setup.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CallLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using coretest::Calls;
using coretest::Note;
using Strings = std::vector<std::string>;

// The frame number is read when the note is made, so the log shows on which frame a step ran.
std::string AtFrame(const std::string& pWhat) { return pWhat + "@" + std::to_string(eng::Time::FrameCount()); }

class Runner : public eng::Component {
public:
    int mTicks = 0;
    bool mStartInUpdate = false;

    eng::Routine Timed() {
        Note(AtFrame("begin"));
        co_await eng::WaitForSeconds{0.25f};
        Note(AtFrame("quarter second"));
        co_await eng::WaitForNextFrame{};
        Note(AtFrame("next frame"));
    }
    // Counts one tick per frame from the frame after it starts, and has no end of its own, so a
    // count that stands still means something stopped it.
    eng::Routine Ticking() {
        for (;;) {
            co_await eng::WaitForNextFrame{};
            ++mTicks;
        }
    }
    // Destroying the owner does not cut the routine off in mid-run: it goes on to its next wait
    // and is dropped there, so the last note must not appear.
    eng::Routine DestroysItsOwner() {
        co_await eng::WaitForSeconds{0.1f};
        eng::Destroy(&GetGameObject());
        Note("went on after destroying its owner");
        co_await eng::WaitForNextFrame{};
        Note("resumed after its owner was destroyed");
    }
    void Update() override {
        if (mStartInUpdate) {
            // Cleared before starting, so later updates don't start a second routine.
            mStartInUpdate = false;
            StartRoutine(Timed());
        }
    }
};

class RoutineTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
    }
    static Runner& MakeRunner(const std::string& pName = "runner") {
        return *eng::GameObject::Create(pName)->AddComponent<Runner>();
    }
};

// A routine runs at once up to its first wait; a timed wait ends on the first frame at which that
// much game time has passed, a next-frame wait on the next frame, never in the frame it began.
TEST_F(RoutineTest, WaitsEndOnTheRightFrame) {
    Runner& r = MakeRunner();
    r.mStartInUpdate = true;
    RunFrames(20);
    // Frames last 1/60 s, so a quarter second is 15 frames: begun in frame 1, the wait ends in
    // frame 16, and the next-frame wait in 17.
    EXPECT_EQ(Calls(), (Strings{"begin@1", "quarter second@16", "next frame@17"}));
}

TEST_F(RoutineTest, RoutinesStopPerOwnerAndWithTheirObject) {
    const std::vector<std::pair<std::string, std::function<void(Runner&)>>> stops{
        {"StopAllRoutines", [](Runner& r) { r.StopAllRoutines(); }},
        {"switched off and on in one frame",
         [](Runner& r) {
             // Going inactive is enough to drop the routines; switching back on within the same
             // frame does not bring them back.
             r.GetGameObject().SetActive(false);
             r.GetGameObject().SetActive(true);
         }},
        {"parent switched off", [](Runner& r) { r.GetTransform().GetParent()->GetGameObject().SetActive(false); }},
        {"object destroyed", [](Runner& r) { eng::Destroy(&r.GetGameObject()); }},
        {"component destroyed", [](Runner& r) { eng::Destroy(&r); }},
    };
    for (const auto& [name, stop] : stops) {
        SCOPED_TRACE(name);
        eng::Runtime::Reset();
        eng::GameObject& parent = *eng::GameObject::Create("parent");
        Runner& victim = *eng::GameObject::Create("victim", &parent.GetTransform())->AddComponent<Runner>();
        // The sibling sits on the same object as the victim, which separates stops that act on one
        // component from those that act on the whole object.
        Runner& sibling = *victim.GetGameObject().AddComponent<Runner>();
        Runner& other = MakeRunner("other");
        for (Runner* r : {&victim, &sibling, &other}) r->StartRoutine(r->Ticking());
        RunFrames(3);
        ASSERT_EQ(victim.mTicks, 3);
        const int siblingTicks = sibling.mTicks;
        const eng::Ref<Runner> victimRef(victim);

        stop(victim);
        RunFrames(3);
        // Two of the stops destroy the victim, and the plain reference must not be read after
        // that; the handle tells whether it is still there.
        if (victimRef) {
            EXPECT_EQ(victim.mTicks, 3);
        }
        // Three ticks before the stop and three after it: an unrelated object is not affected by
        // any of the cases.
        EXPECT_EQ(other.mTicks, 6);
        // These two stops concern a single component. The others switch off or destroy the object,
        // which takes the sibling's routines too.
        if (name == "StopAllRoutines" || name == "component destroyed") {
            EXPECT_EQ(sibling.mTicks, siblingTicks + 3) << "another component's routines go on";
        }
    }
}

TEST_F(RoutineTest, ARoutineMayDestroyItsOwner) {
    Runner& r = MakeRunner();
    r.StartRoutine(r.DestroysItsOwner());
    RunSeconds(0.5);
    EXPECT_EQ(Calls(), (Strings{"went on after destroying its owner"}));
    EXPECT_EQ(eng::Scheduler::RoutineCount(), 0u);
    EXPECT_EQ(eng::Runtime::ObjectCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsByNameRunOnceAndCancel) {
    Runner& a = MakeRunner("a");
    Runner& b = MakeRunner("b");
    a.Invoke("DelayWin", 0.5f, [] { Note(AtFrame("DelayWin")); });
    a.Invoke("Cancelled", 0.2f, [] { Note("Cancelled"); });
    a.Invoke("AllOfA", 0.2f, [] { Note("AllOfA"); });
    b.Invoke("OfB", 0.2f, [] { Note("OfB"); });
    Runner& gone = MakeRunner("gone");
    gone.Invoke("Gone", 0.1f, [] { Note("Gone"); });
    eng::Destroy(&gone.GetGameObject());
    a.CancelInvoke("Cancelled");
    EXPECT_TRUE(a.IsInvoking("DelayWin"));
    EXPECT_FALSE(a.IsInvoking("Cancelled"));
    RunSeconds(0.1);
    // Six frames have passed, so a zero delay asked for here runs in the following frame, as
    // Now@7.
    b.Invoke("Now", 0.0f, [] { Note(AtFrame("Now")); });
    RunFrames(1);
    // AllOfA was due after 0.2 s, about frame 12, so at frame 7 it can still be cancelled; OfB has
    // the same delay but another owner and still runs.
    a.CancelInvoke("AllOfA");
    RunSeconds(1.0);
    EXPECT_EQ(Calls(), (Strings{"Now@7", "OfB", "DelayWin@30"}));
    EXPECT_FALSE(a.IsInvoking("DelayWin"));

    a.Invoke("x", 0.1f, [] { Note("x"); });
    a.Invoke("y", 0.1f, [] { Note("y"); });
    a.CancelInvoke();
    RunSeconds(0.5);
    // The three notes from above are still the whole log, so neither x nor y ran.
    EXPECT_EQ(Calls().size(), 3u) << "CancelInvoke() drops every call of the component";
}

}  // namespace
