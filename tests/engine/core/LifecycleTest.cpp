#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CallLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using coretest::Calls;
using coretest::CallsOf;
using coretest::MakeRecorded;
using coretest::Recorder;
using Strings = std::vector<std::string>;

class LifecycleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
    }
    void TearDown() override {
        eng::Resources::ClearTemplates();
        EngineTest::TearDown();
    }
};

TEST_F(LifecycleTest, OrderFromAddToDestroy) {
    eng::Ref<eng::GameObject> go = eng::GameObject::Create("A");
    go->AddComponent<Recorder>();
    RunFrames(1);
    eng::Ref<Recorder> rec(go->GetComponent<Recorder>());
    eng::Destroy(go);
    EXPECT_FALSE(go);
    EXPECT_FALSE(rec);
    RunFrames(1);
    const Strings expected{"r.Awake",      "r.OnEnable",  "r.Start", "r.Update",
                           "r.LateUpdate", "r.OnDisable", "r.OnDestroy"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(eng::Runtime::ObjectCount(), 0u);
}

// A component made during Update comes to life at once but starts next frame, before its first
// FixedUpdate and Update, and gets no LateUpdate before it has had an Update.
TEST_F(LifecycleTest, ComponentMadeDuringAFrameStartsBeforeItsFirstUpdate) {
    coretest::Hook& spawner = coretest::MakeHook();
    spawner.mOnUpdate = [] {
        if (eng::Time::FrameCount() == 1) MakeRecorded("b");
    };
    RunFrames(1, 0.02f);
    EXPECT_EQ(CallsOf("b."), (Strings{"b.Awake", "b.OnEnable"}));
    RunFrames(1, 0.02f);
    EXPECT_EQ(CallsOf("b."), (Strings{"b.Awake", "b.OnEnable", "b.Start", "b.FixedUpdate", "b.Update",
                                      "b.LateUpdate"}));
}

// What a template's or a scene's builder sets up after adding a component is in place when its
// Awake runs; the component also comes to life when added to an active object outside a build.
class WiredAtAwake : public eng::Component {
public:
    int mValue = 0;
    int mSeenValue = -1;
    int mSeenChildren = -1;
    void Awake() override {
        mSeenValue = mValue;
        mSeenChildren = GetTransform().GetChildCount();
    }
};

TEST_F(LifecycleTest, BuildersWireComponentsBeforeTheirAwake) {
    eng::Resources::RegisterTemplate("Prefabs/Wired", [](eng::GameObject& pRoot) {
        pRoot.AddComponent<WiredAtAwake>()->mValue = 7;
        eng::GameObject::Create("Child", &pRoot.GetTransform());
    });
    eng::Ref<eng::GameObject> made = eng::Instantiate(*eng::Resources::LoadTemplate("Prefabs/Wired"));
    const WiredAtAwake* wired = made->GetComponent<WiredAtAwake>();
    EXPECT_EQ(wired->mSeenValue, 7);
    EXPECT_EQ(wired->mSeenChildren, 1);

    eng::GameObject& plain = *eng::GameObject::Create("Plain");
    WiredAtAwake* direct = plain.AddComponent<WiredAtAwake>();
    EXPECT_EQ(direct->mSeenValue, 0) << "outside a build Awake runs inside AddComponent";
}

// A service made on demand while a template or scene is being built still runs its set-up inside
// the add, whether its object is marked persistent before or right after the add.
class Service : public eng::Component {
public:
    bool mReady = false;
    void Awake() override { mReady = true; }
};

TEST_F(LifecycleTest, ServiceMadeOnDemandDuringABuildWakesAtOnce) {
    for (const bool persistentFirst : {true, false}) {
        SCOPED_TRACE(persistentFirst ? "persistent, then add" : "add, then persistent");
        bool readyAfterAdd = false;
        bool readyWhenHandedOut = false;
        eng::Resources::RegisterTemplate("Prefabs/UsesService", [&](eng::GameObject&) {
            eng::GameObject& holder = *eng::GameObject::Create("Service");
            if (persistentFirst) eng::Runtime::DontDestroyOnLoad(holder);
            Service* s = holder.AddComponent<Service>();
            readyAfterAdd = s->mReady;
            if (!persistentFirst) eng::Runtime::DontDestroyOnLoad(holder);
            readyWhenHandedOut = s->mReady;
        });
        eng::Instantiate(*eng::Resources::LoadTemplate("Prefabs/UsesService"));
        EXPECT_EQ(readyAfterAdd, persistentFirst);
        EXPECT_TRUE(readyWhenHandedOut);
    }
}

TEST_F(LifecycleTest, SwitchingAnObjectOffSwitchesOffItsSubtree) {
    eng::GameObject& parent = MakeRecorded("p");
    eng::GameObject& child = MakeRecorded("c", &parent.GetTransform());
    RunFrames(1);
    Calls().clear();

    parent.SetActive(false);
    EXPECT_EQ(Calls(), (Strings{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(parent.IsActiveSelf());
    EXPECT_TRUE(child.IsActiveSelf());
    EXPECT_FALSE(child.IsActiveInHierarchy());
    RunFrames(2);
    EXPECT_EQ(Calls().size(), 2u) << "no callbacks while switched off";

    // A child switched off on its own stays off when its parent comes back.
    child.SetActive(false);
    Calls().clear();
    parent.SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"p.OnEnable"}));
    EXPECT_FALSE(child.IsActiveInHierarchy());
    child.SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"p.OnEnable", "c.OnEnable"}));
    RunFrames(1);
    EXPECT_EQ(CallsOf("c.Update").size(), 1u);
}

// A component on a switched-off object waits for its Awake until the object is switched on; a
// disabled component wakes but is neither enabled nor started until it is enabled.
TEST_F(LifecycleTest, AwakeWaitsForTheObjectAndStartForTheComponent) {
    eng::GameObject& parent = *eng::GameObject::Create("off");
    parent.SetActive(false);
    MakeRecorded("a", &parent.GetTransform());
    RunFrames(1);
    EXPECT_TRUE(Calls().empty());
    parent.SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"a.Awake", "a.OnEnable"}));

    Calls().clear();
    eng::GameObject& other = *eng::GameObject::Create("other");
    eng::Runtime::BeginConstruction();
    Recorder* b = other.AddComponent<Recorder>("b");
    b->SetEnabled(false);
    eng::Runtime::EndConstruction();
    RunFrames(1);
    EXPECT_EQ(CallsOf("b."), (Strings{"b.Awake"}));
    b->SetEnabled(true);
    RunFrames(1);
    EXPECT_EQ(CallsOf("b."),
              (Strings{"b.Awake", "b.OnEnable", "b.Start", "b.FixedUpdate", "b.Update", "b.LateUpdate"}));
}

}  // namespace
