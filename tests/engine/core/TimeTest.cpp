/*
 * Tests the clock and the frame loop: how frame time turns into fixed steps, what a time scale of
 * zero holds back, and the order of phases within a frame. Small components count their callbacks
 * or write to the shared call log, while the tests choose the frame length and number of frames.
 * Time, the scene registry and the log are static state, so the fixture clears the log before each
 * test and the registry after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CallLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "support/EngineTest.h"

namespace {

using coretest::Calls;
using coretest::Note;
using Strings = std::vector<std::string>;

class Stepper : public eng::Component {
public:
    int mFixedSteps = 0;
    int mUpdates = 0;
    float mFixedDelta = 0.0f;
    void FixedUpdate() override {
        ++mFixedSteps;
        // Read inside a fixed step, DeltaTime must give the length of the step and not that of the
        // frame; the first test compares it with the constant.
        mFixedDelta = eng::Time::DeltaTime();
    }
    void Update() override { ++mUpdates; }
};

class TimeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
    }
    void TearDown() override {
        eng::SceneManager::ClearRegistry();
        EngineTest::TearDown();
    }
};

TEST_F(TimeTest, FixedStepsComeFromAnAccumulator) {
    struct Case {
        float Frame;
        int Frames;
        int Steps;
    };
    // Steps are total time divided by 0.02 s: 60 frames of 1/60 s make one second and 50 steps,
    // and 8 frames of 0.005 s make 0.04 s and 2 steps, so short frames must add up before a step
    // runs.
    const Case cases[] = {
        {1.0f / 60.0f, 60, 50}, {0.02f, 10, 10}, {0.05f, 4, 10}, {1.0f / 30.0f, 30, 50}, {0.005f, 8, 2},
        {1.0f, 1, eng::Runtime::MAX_FIXED_STEPS_PER_FRAME},  // a stall runs a bounded number of steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.Frame));
        // Starts each case with an empty accumulator and no Stepper from the case before.
        eng::Runtime::Reset();
        Stepper& s = *eng::GameObject::Create("s")->AddComponent<Stepper>();
        RunFrames(c.Frames, c.Frame);
        EXPECT_EQ(s.mFixedSteps, c.Steps);
        EXPECT_EQ(s.mUpdates, c.Frames);
        if (c.Steps > 0) {
            EXPECT_FLOAT_EQ(s.mFixedDelta, eng::Time::FIXED_DELTA_TIME);
        }
        EXPECT_NEAR(eng::Time::GameTime(), c.Frame * c.Frames, 1e-4);
    }
    // The time past the bound is dropped, not caught up on later.
    Stepper& s = *eng::Runtime::FindObjectOfType<Stepper>();
    // The Stepper of the stall case is still alive, as Reset runs only at the start of a case. One
    // frame of 1/60 s is shorter than a step, so the count can rise only if time was left over
    // from the stall.
    RunFrames(1, 1.0f / 60.0f);
    EXPECT_EQ(s.mFixedSteps, eng::Runtime::MAX_FIXED_STEPS_PER_FRAME);
}

class Pausable : public eng::Component {
public:
    // Two routines rather than one with a co_await in each branch: clang 14 crashes splitting that.
    eng::Routine WaitGameTime() {
        co_await eng::WaitForSeconds{0.25f};
        Note("game wait over");
    }
    eng::Routine WaitRealTime() {
        co_await eng::WaitForSecondsRealtime{0.25f};
        Note("realtime wait over");
    }
};

TEST_F(TimeTest, ScaleZeroStopsGameTimeButNotRealTime) {
    Stepper& s = *eng::GameObject::Create("s")->AddComponent<Stepper>();
    Pausable& p = *eng::GameObject::Create("p")->AddComponent<Pausable>();
    float value = 0.0f;
    float unscaledValue = 0.0f;
    // Two equal tweens, differing only in whether they follow the time scale, so the pause must
    // hold one and let the other finish.
    eng::Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.25f);
    eng::Tween::To([&] { return unscaledValue; }, [&](float v) { unscaledValue = v; }, 1.0f, 0.25f)
        .SetIgnoreTimeScale();
    // One frame at normal speed gives the scaled tween a value partway along, which must then stay
    // put.
    RunFrames(1);
    eng::Time::SetTimeScale(0.0f);
    p.StartRoutine(p.WaitGameTime());
    p.StartRoutine(p.WaitRealTime());
    const int steps = s.mFixedSteps;
    const double game = eng::Time::GameTime();
    const float held = value;
    // Thirty frames are half a second of real time, enough for the 0.25 s realtime wait and the
    // unscaled tween but adding nothing to game time.
    RunFrames(30);

    EXPECT_EQ(eng::Time::GameTime(), game);
    // One frame before the pause and 30 during it make 31 frames of 1/60 s.
    EXPECT_NEAR(eng::Time::UnscaledTime(), 31.0 / 60.0, 1e-6);
    EXPECT_EQ(eng::Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(eng::Time::UnscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(s.mFixedSteps, steps) << "no physics while paused";
    EXPECT_EQ(s.mUpdates, 31) << "frames still run";
    EXPECT_EQ(value, held);
    EXPECT_EQ(unscaledValue, 1.0f);
    EXPECT_EQ(Calls(), (Strings{"realtime wait over"}));

    eng::Time::SetTimeScale(1.0f);
    // The game wait has its full 0.25 s still to go, since it began after the scale was set to
    // zero; the scaled tween needs a little less.
    RunSeconds(0.25);
    EXPECT_EQ(Calls(), (Strings{"realtime wait over", "game wait over"}));
    EXPECT_EQ(value, 1.0f);
}

class LogSystem : public eng::EngineSystem {
public:
    void FixedStep(float) override { Note("physics step"); }
    void AfterUpdate(float, float) override { Note("after update"); }
    void AfterLateUpdate() override { Note("after late update"); }
};

class Phases : public eng::Component {
public:
    eng::Ref<eng::GameObject> mVictim;
    void FixedUpdate() override { Note("FixedUpdate"); }
    // Both requests are made early in the frame, but their effects come last in the log: the
    // victim's OnDestroy, then the scene build.
    void Update() override {
        Note("Update");
        eng::Destroy(mVictim);
        eng::SceneManager::LoadScene(0);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    eng::Routine NextFrame() {
        co_await eng::WaitForNextFrame{};
        Note("routine");
    }
};

TEST_F(TimeTest, AFrameRunsItsPhasesInOrder) {
    LogSystem system;
    eng::Runtime::AddSystem(&system);
    eng::SceneManager::Register(0, "Only", [] { Note("scene built"); });
    coretest::Hook& victim = coretest::MakeHook("victim");
    victim.mOnDestroy = [] { Note("OnDestroy"); };
    Phases& phases = *eng::GameObject::Create("phases")->AddComponent<Phases>();
    phases.mVictim = &victim.GetGameObject();
    phases.StartRoutine(phases.NextFrame());
    // A zero delay does not run the call on the spot: it waits for its phase, after the routines.
    phases.Invoke("Call", 0.0f, [] { Note("delayed call"); });
    eng::Tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.0f).OnComplete([] { Note("tween"); });

    // The frame is exactly one fixed step long, so FixedUpdate and the physics step each appear
    // once.
    RunFrames(1, eng::Time::FIXED_DELTA_TIME);
    // The system is a local object, so it is taken out before its address goes stale at the end of
    // the test.
    eng::Runtime::RemoveSystem(&system);
    const Strings expected{"FixedUpdate", "physics step", "Update",      "tween",     "after update",
                           "routine",     "delayed call", "LateUpdate", "after late update", "OnDestroy",
                           "scene built"};
    EXPECT_EQ(Calls(), expected);
}

}  // namespace
