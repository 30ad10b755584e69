/*
 * Checks the timer manager and its units by stepping time by hand and counting callbacks. Most
 * tests call Tick, which passes a scaled and an unscaled delta straight to the manager; the time
 * scale test runs engine frames instead. Units sit in the manager's mTimerList in creation order,
 * and several tests depend on where a unit stands when another unit's callback runs during the
 * walk. Destruction and ClearAll take effect while the manager updates, so the list is checked
 * after a Tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Time.h"
#include "game/foundation/StateTimers.h"
#include "game/foundation/TimerManager.h"
#include "support/EngineTest.h"

namespace {

using game::TimerManager;
using game::TimerUnit;

class TimerTest : public testsupport::EngineTest {
protected:
    static constexpr float STEP = 0.1f;
    TimerManager& Timers() { return *TimerManager::Instance(); }
    // The manager is a shared instance, so one call advances every unit in its list, not just the
    // one under test.
    void Tick(int pFrames = 1, float pDelta = STEP, float pUnscaled = STEP) {
        for (int i = 0; i < pFrames; ++i) Timers().Tick(pDelta, pUnscaled);
    }
};

TEST_F(TimerTest, CountThreeFiresThreeTimesThenIdlesOrIsDropped) {
    for (bool autoDestroy : {false, true}) {
        // ClearAll works at the next update, so the Tick after it is needed to empty the list of
        // the previous pass's unit.
        Timers().ClearAll();
        Tick();
        std::shared_ptr<TimerUnit> unit = Timers().CreateTimerUnit();
        std::vector<int> firedAt;
        int frame = 0;
        unit->StartTimer([&] { firedAt.push_back(frame); }, 0.5f, 3, false, autoDestroy);
        // 0.125 is exact in binary, so 0.5 s is reached after exactly 4 ticks and the firings fall
        // on frames 4, 8 and 12. The 8 ticks left over would reveal a fourth. The callback reads
        // frame by reference, hence the loop uses the outer variable.
        for (frame = 1; frame <= 20; ++frame) Tick(1, 0.125f, 0.125f);
        EXPECT_EQ(firedAt, (std::vector<int>{4, 8, 12})) << autoDestroy;
        EXPECT_FALSE(unit->IsRunning());
        // Without autoDestroy the finished unit stays listed and can be started again; with it,
        // the unit is unavailable and gone from the list.
        EXPECT_EQ(unit->IsAvailable(), !autoDestroy);
        EXPECT_EQ(Timers().mTimerList.size(), autoDestroy ? 0u : 1u);
    }
}

TEST_F(TimerTest, ZeroPeriodFiresOnceInsideTheCall) {
    std::shared_ptr<TimerUnit> unit = Timers().CreateTimerUnit();
    int fired = 0;
    // A count of 3 makes no difference at period zero: the callback runs once inside StartTimer,
    // the unit still reports running, and ten ticks add nothing.
    unit->StartTimer([&] { ++fired; }, 0.0f, 3);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(unit->IsRunning());
    EXPECT_EQ(unit->mTimeCounter, 0.0f);
    Tick(10);
    EXPECT_EQ(fired, 1);

    int scheduled = 0;
    // A negative delay also fires inside the call.
    Timers().Schedule([&] { ++scheduled; }, -1.0f);
    EXPECT_EQ(scheduled, 1);
}

TEST_F(TimerTest, TimeScaleIsFollowedUnlessIgnored) {
    std::shared_ptr<TimerUnit> scaled = Timers().CreateTimerUnit();
    std::shared_ptr<TimerUnit> real = Timers().CreateTimerUnit();
    int scaledFired = 0, realFired = 0;
    scaled->StartTimer([&] { ++scaledFired; }, 0.5f);
    real->StartTimer([&] { ++realFired; }, 0.5f, 1, true);
    eng::Time::SetTimeScale(0.0f);
    // At time scale 0 these 60 frames advance only the unit started with the ignore flag.
    RunFrames(60);
    eng::Time::SetTimeScale(1.0f);
    EXPECT_EQ(scaledFired, 0);
    EXPECT_EQ(realFired, 1);
    // The scaled unit gained nothing while time stood still, so these frames have to cover its
    // whole 0.5 s.
    RunFrames(40);
    EXPECT_EQ(scaledFired, 1);
}

TEST_F(TimerTest, CallbackRestartingItsOwnUnitKeepsItRunning) {
    std::shared_ptr<TimerUnit> unit = Timers().CreateTimerUnit();
    int fired = 0;
    // Captures itself by reference so that it can pass itself to StartTimer again; it has to
    // outlive the ticks that run it.
    std::function<void()> attack = [&] {
        ++fired;
        unit->StartTimer(attack, 0.25f, 1, false, false);
    };
    unit->StartTimer(attack, 0.15f, 1, false, false);
    // 0.15 s at 0.1 s a tick is passed on the second tick, 0.05 s late.
    Tick(2);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(unit->IsRunning());
    // The restart begins with the full 0.25 s; the overshoot of 0.05 s is not taken off. Two more
    // ticks leave about 0.05 s, and the third fires.
    EXPECT_FLOAT_EQ(unit->mTimeCounter, 0.25f);
    Tick(2);
    EXPECT_EQ(fired, 1);
    Tick(1);
    EXPECT_EQ(fired, 2);

    // A callback that cancels its own unit leaves it idle.
    std::shared_ptr<TimerUnit> other = Timers().CreateTimerUnit();
    other->StartTimer([&] { other->CancelTimer(); }, 0.1f, 1);
    Tick();
    EXPECT_FALSE(other->IsRunning());
    EXPECT_TRUE(other->IsAvailable());
    EXPECT_EQ(other->mDelDone, nullptr);
}

TEST_F(TimerTest, UnitMadeByACallbackCountsDownInTheSameWalk) {
    int innerFired = 0;
    // The outer callback fires on the only Tick. The inner unit needs half a step, so it can fire
    // in that same Tick only if the walk reaches units added while it runs.
    Timers().Schedule(
        [&] { Timers().CreateTimerUnit()->StartTimer([&] { ++innerFired; }, STEP * 0.5f); }, STEP);
    Tick();
    EXPECT_EQ(innerFired, 1);
}

TEST_F(TimerTest, ClearAllDropsEverythingAtTheNextUpdateButSparesLaterUnits) {
    std::shared_ptr<TimerUnit> old = Timers().CreateTimerUnit();
    int oldFired = 0;
    old->StartTimer([&] { ++oldFired; }, STEP);
    Timers().Schedule([&] { ++oldFired; }, STEP);
    Timers().ClearAll();
    // Created after ClearAll but before the update that carries it out, so it must survive that
    // update.
    std::shared_ptr<TimerUnit> later = Timers().CreateTimerUnit();
    int laterFired = 0;
    later->StartTimer([&] { ++laterFired; }, STEP);
    Tick();
    EXPECT_EQ(oldFired, 0);
    EXPECT_EQ(laterFired, 1);
    ASSERT_EQ(Timers().mTimerList.size(), 1u);
    EXPECT_EQ(Timers().mTimerList[0], later);
    // A dropped unit never fires again, even when started.
    old->StartTimer([&] { ++oldFired; }, STEP);
    Tick(3);
    EXPECT_EQ(oldFired, 0);
}

// Creation order sets the walk order: passed, killer, ahead. The kill therefore hits one unit the
// walk has already visited and one it has yet to reach.
TEST_F(TimerTest, UnitDestroyedDuringTheWalkIsDroppedThisFrameOnlyWhenNotYetPassed) {
    auto passed = Timers().CreateTimerUnit();
    auto killer = Timers().CreateTimerUnit();
    auto ahead = Timers().CreateTimerUnit();
    killer->StartTimer([&] {
        passed->Destroy();
        ahead->Destroy();
    }, STEP);
    Tick();
    // The unit already visited stays listed until the next Tick, while the one ahead is dropped at
    // once.
    EXPECT_EQ(Timers().mTimerList, (std::vector<std::shared_ptr<TimerUnit>>{passed, killer}));
    EXPECT_EQ(Timers()._TimerCount, 3);
    Tick();
    EXPECT_EQ(Timers().mTimerList, (std::vector<std::shared_ptr<TimerUnit>>{killer}));
}

TEST_F(TimerTest, CancelledUnitNeverFiresAndStaysAvailable) {
    std::shared_ptr<TimerUnit> unit = Timers().CreateTimerUnit();
    int fired = 0;
    unit->StartTimer([&] { ++fired; }, STEP);
    unit->CancelTimer();
    Tick(5);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(unit->IsRunning());
    EXPECT_TRUE(unit->IsAvailable());
}

TEST_F(TimerTest, RestartingAUnitAllocatesNothing) {
    std::shared_ptr<TimerUnit> unit = Timers().CreateTimerUnit();
    int fired = 0;
    auto callback = [&fired] { ++fired; };
    // One start and one tick run before the count is taken, so allocations made only the first
    // time are left out. The total of 101 is this firing plus 100 from the loop.
    unit->StartTimer(callback, STEP);
    Tick();
    const int before = testsupport::AllocationCount();
    for (int i = 0; i < 100; ++i) {
        unit->StartTimer(callback, STEP);
        Tick();
    }
    EXPECT_EQ(testsupport::AllocationCount(), before);
    EXPECT_EQ(fired, 101);
}

}  // namespace

namespace {

// A state's timers: an exit stops them all, a later entry reuses the same units, and a state
// destroyed with its timers running leaves nothing that could call it back.
TEST_F(TimerTest, StateTimersAreCancelledOnExitReusedOnEntryAndGivenBackWithTheState) {
    int fired = 0;
    auto timers = std::make_unique<game::StateTimers>(2);
    timers->Create();
    // The address is compared after the second Create to show that the same unit is used again.
    TimerUnit* first = &(*timers)[0];
    (*timers)[0].StartTimer([&] { ++fired; }, STEP);
    (*timers)[1].StartTimer([&] { ++fired; }, STEP);
    timers->CancelAll();
    Tick(3);
    EXPECT_EQ(fired, 0);

    timers->Create();
    EXPECT_EQ(&(*timers)[0], first);
    // Still two units, not four: the second Create added none.
    EXPECT_EQ(Timers().mTimerList.size(), 2u);
    (*timers)[1].StartTimer([&] { ++fired; }, STEP);
    // Destroys the timers while one is still running; later ticks must neither call back nor keep
    // the units listed.
    timers.reset();
    Tick(3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Timers().mTimerList.size(), 0u);
}

}  // namespace
