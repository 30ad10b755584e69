/*
 * Checks how an animator turns triggers into state changes, looks states up by path and scales its
 * playback time. The fixture builds one animator with three half-second states and one trigger
 * that has no state. Tests set triggers and let engine frames apply them, or call Advance directly
 * when an exact time step matters.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

class AnimatorTest : public testsupport::EngineTest {
protected:
    eng::Animator& Avatar() {
        auto* a = eng::GameObject::Create("Avatar")->AddComponent<eng::Animator>();
        for (const char* s : {"TriggerIdle", "TriggerRun", "TriggerAttack"}) a->AddState(s, 0.5f);
        a->AddTrigger("TriggerWin");  // a parameter without a state of its name
        return *a;
    }
};

TEST_F(AnimatorTest, TriggerMovesToTheStateOfTheSameNameAtTheNextUpdate) {
    eng::Animator& a = Avatar();
    // The first state added is current before any trigger is set.
    EXPECT_EQ(a.CurrentStateName(), "TriggerIdle");
    a.SetTrigger("TriggerRun");
    EXPECT_EQ(a.CurrentStateName(), "TriggerIdle");
    RunFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "TriggerRun");
    EXPECT_EQ(a.CurrentStatePath(), "Base Layer.TriggerRun");
    EXPECT_FALSE(a.IsTriggerSet("TriggerRun")) << "taken by the transition";

    // A trigger with no state stays set until reset; a reset trigger never fires.
    a.SetTrigger("TriggerWin");
    // TriggerAttack has a state, so without the reset the following frames would leave TriggerRun.
    a.SetTrigger("TriggerAttack");
    a.ResetTrigger("TriggerAttack");
    RunFrames(3);
    EXPECT_EQ(a.CurrentStateName(), "TriggerRun");
    EXPECT_TRUE(a.IsTriggerSet("TriggerWin"));
    a.ResetTrigger("TriggerWin");
    EXPECT_FALSE(a.IsTriggerSet("TriggerWin"));

    a.SetTrigger("Jump");
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Warning, "Parameter 'Jump' does not exist."));
}

TEST_F(AnimatorTest, StatesByFullPathAndSpeedScalesPlayback) {
    eng::Animator& a = Avatar();
    EXPECT_TRUE(a.HasState("Base Layer.TriggerAttack"));
    EXPECT_TRUE(a.HasState(0, "Base Layer.TriggerIdle"));
    EXPECT_FALSE(a.HasState("Base Layer.TriggerWin"));
    // A state is found only with its layer prefix, and layer 1 does not hold the states of layer
    // 0.
    EXPECT_FALSE(a.HasState("TriggerIdle"));
    EXPECT_FALSE(a.HasState(1, "Base Layer.TriggerIdle"));

    a.SetSpeed(2.0f);
    EXPECT_EQ(a.GetSpeed(), 2.0f);
    a.Advance(0.1f);
    EXPECT_NEAR(a.NormalizedTime(), 0.4f, 1e-5f);  // 0.1 s at double speed of a 0.5 s state
}
