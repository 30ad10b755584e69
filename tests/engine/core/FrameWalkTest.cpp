#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CallLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "support/EngineTest.h"

namespace {

using coretest::Calls;
using coretest::CallsOf;
using coretest::Note;
using coretest::Recorder;
using Strings = std::vector<std::string>;

class FrameWalkTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
    }
};

// Update comes from a base class; the leaf itself overrides nothing of the frame.
class UpdatingBase : public eng::Component {
public:
    void Update() override { Note(mTag + ".Update"); }
    std::string mTag = "base";
};
class InheritsUpdate : public UpdatingBase {};

// Has no per-frame callback at all.
class Quiet : public eng::Component {};

// Runs pAct once, from its Update of the given frame.
class Actor : public eng::Component {
public:
    std::int64_t mFrame = -1;
    std::function<void()> mAct;
    void Update() override {
        if (eng::Time::FrameCount() == mFrame && mAct) mAct();
    }
};

// The passes visit only the classes that have the callback, yet keep the order of adding across
// classes and objects, and switching on, off, adding and destroying during a pass act as before:
// switched off or destroyed earlier in the pass -> skipped; switched on earlier -> runs in it;
// added in it -> comes to life, waits for the next frame.
TEST_F(FrameWalkTest, PassesKeepTheOrderOfAddingAndTheMidPassRules) {
    eng::GameObject& one = *eng::GameObject::Create("one");
    one.AddComponent<Recorder>("a");
    one.AddComponent<Quiet>();
    auto* b = eng::GameObject::Create("two")->AddComponent<InheritsUpdate>();
    b->mTag = "b";
    auto* actor = eng::GameObject::Create("actor")->AddComponent<Actor>();
    auto* off = eng::GameObject::Create("off")->AddComponent<Recorder>("off");
    auto* on = eng::GameObject::Create("on")->AddComponent<Recorder>("on");
    auto* dead = eng::GameObject::Create("dead")->AddComponent<Recorder>("dead");
    one.AddComponent<Recorder>("c");  // added last, on the first object: visited last
    RunFrames(1);
    on->SetEnabled(false);
    Calls().clear();

    actor->mFrame = eng::Time::FrameCount() + 1;
    actor->mAct = [&] {
        off->SetEnabled(false);
        on->SetEnabled(true);
        eng::Destroy(&dead->GetGameObject());
        eng::GameObject::Create("late")->AddComponent<Recorder>("late");
    };
    RunFrames(1, eng::Time::FIXED_DELTA_TIME);
    EXPECT_EQ(CallsOf("a.Update").size(), 1u);
    const Strings updates{"a.Update", "b.Update", "on.OnEnable", "on.Update", "c.Update"};
    Strings seen;
    for (const std::string& c : Calls())
        if (c.find(".Update") != std::string::npos || c == "on.OnEnable") seen.push_back(c);
    EXPECT_EQ(seen, updates);
    EXPECT_EQ(CallsOf("late."), (Strings{"late.Awake", "late.OnEnable"}));
    EXPECT_EQ(CallsOf("dead."), (Strings{"dead.FixedUpdate", "dead.OnDisable", "dead.OnDestroy"}));
    EXPECT_EQ(CallsOf("off."), (Strings{"off.FixedUpdate", "off.OnDisable"}));

    // The freed component left every list: the next frame runs without it, the late one joins.
    Calls().clear();
    RunFrames(1, eng::Time::FIXED_DELTA_TIME);
    EXPECT_EQ(CallsOf("late."), (Strings{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
    EXPECT_EQ(CallsOf("a.FixedUpdate").size(), 1u);
    EXPECT_TRUE(CallsOf("dead.").empty());
    EXPECT_TRUE(CallsOf("off.").empty());
}

class StagedSystem : public eng::EngineSystem {
public:
    StagedSystem(int pStage, std::string pName) : eng::EngineSystem(pStage), mName(std::move(pName)) {}
    void FixedStep(float) override { Note(mName + ".FixedStep"); }
    void AfterUpdate(float, float) override { Note(mName + ".AfterUpdate"); }
    std::string mName;
};

// Systems run by their stage whatever order they were added in; one stage keeps the order of adding.
// The tween player and the routines are stages of their own: tweens right after Update, routines
// and delayed calls after every other system.
TEST_F(FrameWalkTest, SystemsRunByTheirStage) {
    StagedSystem late(eng::EngineSystem::STAGE_DEFAULT, "late");
    StagedSystem alsoLate(eng::EngineSystem::STAGE_DEFAULT, "alsoLate");
    StagedSystem early(eng::EngineSystem::STAGE_BEFORE_PHYSICS, "early");
    eng::Runtime::AddSystem(&late);
    eng::Runtime::AddSystem(&alsoLate);
    eng::Runtime::AddSystem(&early);
    coretest::Hook& hook = coretest::MakeHook();
    RunFrames(1);
    Calls().clear();
    hook.Invoke("Call", 0.0f, [] { Note("delayed call"); });
    eng::Tween::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.0f).OnComplete([] { Note("tween"); });
    RunFrames(1, eng::Time::FIXED_DELTA_TIME);
    eng::Runtime::RemoveSystem(&late);
    eng::Runtime::RemoveSystem(&alsoLate);
    eng::Runtime::RemoveSystem(&early);
    const Strings expected{"early.FixedStep", "late.FixedStep",   "alsoLate.FixedStep",   "early.AfterUpdate",
                           "tween",           "late.AfterUpdate", "alsoLate.AfterUpdate", "delayed call"};
    EXPECT_EQ(Calls(), expected);
}

}  // namespace
