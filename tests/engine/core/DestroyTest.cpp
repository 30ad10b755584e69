/*
 * Follows objects and components from the request to destroy them until they are freed, mainly by
 * comparing the recorded callback order with an expected list. Destroying switches the target off
 * and empties references to it at once, while OnDestroy and the freeing wait for the end of the
 * frame. Tests therefore run a frame after destroying before they look at OnDestroy or the object
 * count. The call log and the freed flag are shared by the whole program and are reset before each
 * test.
 */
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
using coretest::MakeHook;
using coretest::MakeRecorded;
using coretest::Recorder;
using Strings = std::vector<std::string>;

// Lives outside the component because it is read after the component is gone.
bool gFreed = false;

// Reports the real end of the memory through its destructor, which OnDestroy alone would not
// prove.
class FreedFlag : public eng::Component {
public:
    ~FreedFlag() override { gFreed = true; }
};

class Marker : public eng::Component {};

// Destroys its own object from the callback it is told to, noting every callback it gets.
class SelfDestroyer : public coretest::Recorder {
public:
    // pWhen must match one of the names passed to Step; with another text the object would not
    // start its own destruction.
    explicit SelfDestroyer(std::string pWhen) : Recorder("d"), mWhen(std::move(pWhen)) {}
    std::string mWhen;
    void Awake() override { Step("Awake", [this] { Recorder::Awake(); }); }
    void OnEnable() override { Step("OnEnable", [this] { Recorder::OnEnable(); }); }
    void Start() override { Step("Start", [this] { Recorder::Start(); }); }
    void Update() override { Step("Update", [this] { Recorder::Update(); }); }
    void LateUpdate() override { Step("LateUpdate", [this] { Recorder::LateUpdate(); }); }
    void OnDisable() override {
        Recorder::OnDisable();
        eng::Destroy(&GetGameObject());  // again, while being switched off
    }

private:
    // Notes the callback first and destroys second, so the log shows the callback's own name ahead
    // of the OnDisable that the destruction sets off.
    template <typename F>
    void Step(const char* pName, F pNote) {
        pNote();
        if (mWhen == pName) eng::Destroy(&GetGameObject());
    }
};

class DestroyTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
        gFreed = false;
    }
};

TEST_F(DestroyTest, SwitchesOffAtOnceAndFreesAtTheEndOfTheFrame) {
    eng::Ref<eng::GameObject> target;
    eng::Ref<eng::GameObject> child;
    coretest::Hook& killer = MakeHook("killer");  // updated before the target
    // target and child are still empty here; the lambda holds them by reference and sees the
    // objects assigned below by the time it runs.
    killer.mOnUpdate = [&] {
        if (eng::Time::FrameCount() != 2) return;
        eng::Destroy(target);
        coretest::Note(std::string("refs after destroy: ") + (target || child ? "alive" : "empty"));
    };
    target = &MakeRecorded("p");
    target->AddComponent<FreedFlag>();
    child = &MakeRecorded("c", &target->GetTransform());
    coretest::Hook& watcher = MakeHook("watcher");
    watcher.mOnLateUpdate = [&] {
        // LateUpdate comes after the killer's Update in the same frame, so this shows that the
        // memory outlives the request.
        if (eng::Time::FrameCount() == 2) coretest::Note(gFreed ? "freed in frame" : "kept in frame");
    };
    RunFrames(1);
    Calls().clear();

    RunFrames(1);
    // The fixed step precedes Update, so p and c still get it, but neither gets Update because the
    // killer was added before them. Both OnDisable calls happen inside Destroy, ahead of the note
    // about the references; OnDestroy follows after LateUpdate, parent before child.
    const Strings expected{"p.FixedUpdate", "c.FixedUpdate", "p.OnDisable", "c.OnDisable",
                           "refs after destroy: empty", "kept in frame",
                           "p.OnDestroy", "c.OnDestroy"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_TRUE(gFreed);
    EXPECT_EQ(eng::Runtime::ObjectCount(), 2u);  // the two hooks
}

// OnDestroy adds components to its dying object: the walk over the object's components must
// survive the list growing under it, and the late additions never come to life.
TEST_F(DestroyTest, ComponentsAddedInOnDestroyDoNotBreakTheFreeing) {
    eng::GameObject& go = MakeRecorded("a");
    coretest::Hook* hook = go.AddComponent<coretest::Hook>();
    go.AddComponent<Recorder>("b");
    hook->mOnDestroy = [&go] {
        // The hook sits between a and b, so b is still to be visited when the list grows. 64
        // additions make it likely that the list's storage moves during the walk.
        for (int i = 0; i < 64; ++i) go.AddComponent<Recorder>("late");
    };
    RunFrames(1);
    Calls().clear();

    eng::Destroy(&go);
    RunFrames(1);
    EXPECT_EQ(CallsOf("a.OnDestroy").size(), 1u);
    EXPECT_EQ(CallsOf("b.OnDestroy").size(), 1u);
    EXPECT_TRUE(CallsOf("late.Awake").empty());
    EXPECT_TRUE(CallsOf("late.OnDestroy").empty());
    EXPECT_EQ(eng::Runtime::ObjectCount(), 0u);
}

TEST_F(DestroyTest, OnDestroyRunsOnceHoweverOftenAndFromWhereverDestroyed) {
    eng::GameObject& parent = MakeRecorded("p");
    eng::GameObject& child = MakeRecorded("c", &parent.GetTransform());
    eng::GameObject& chained = MakeRecorded("chained");
    coretest::Hook* hook = parent.AddComponent<coretest::Hook>();
    // This request arrives while the parent is being freed, and the object count after that same
    // frame shows that chained goes with it.
    hook->mOnDestroy = [&chained] { eng::Destroy(&chained); };  // destroys more while freeing
    Recorder* extra = child.AddComponent<Recorder>("x");
    RunFrames(1);
    Calls().clear();

    // x is hit directly twice and again through its object and its parent, and the child is named
    // both before and after the parent that takes it along.
    eng::Destroy(extra);
    eng::Destroy(extra);
    eng::Destroy(&child);
    eng::Destroy(&parent);
    eng::Destroy(&child);
    RunFrames(1);
    for (const char* tag : {"p", "c", "x", "chained"}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(CallsOf(std::string(tag) + ".OnDestroy").size(), 1u);
        EXPECT_EQ(CallsOf(std::string(tag) + ".OnDisable").size(), 1u);
    }
    EXPECT_EQ(eng::Runtime::ObjectCount(), 0u);
    // A further frame would expose a request left in the queue and served a second time.
    RunFrames(1);
    EXPECT_EQ(CallsOf("chained.OnDestroy").size(), 1u);
}

TEST_F(DestroyTest, AnObjectMayDestroyItselfFromAnyOfItsCallbacks) {
    // Destroyed in Awake, the object is not yet enabled, so neither OnEnable nor OnDisable
    // appears. From OnEnable on, each list has one OnDisable before OnDestroy.
    const std::vector<std::pair<std::string, Strings>> cases{
        {"Awake", {"d.Awake", "d.OnDestroy"}},
        {"OnEnable", {"d.Awake", "d.OnEnable", "d.OnDisable", "d.OnDestroy"}},
        {"Start", {"d.Awake", "d.OnEnable", "d.Start", "d.OnDisable", "d.OnDestroy"}},
        {"Update", {"d.Awake", "d.OnEnable", "d.Start", "d.Update", "d.OnDisable", "d.OnDestroy"}},
        {"LateUpdate",
         {"d.Awake", "d.OnEnable", "d.Start", "d.Update", "d.LateUpdate", "d.OnDisable", "d.OnDestroy"}},
    };
    for (const auto& [when, expected] : cases) {
        SCOPED_TRACE(when);
        eng::Runtime::Reset();
        Calls().clear();
        // The init capture copies the text into the template, as C++17 does not let a lambda
        // capture a structured binding by its plain name.
        eng::Resources::RegisterTemplate("Prefabs/Doomed", [when = when](eng::GameObject& pRoot) {
            pRoot.AddComponent<SelfDestroyer>(when);
            MakeRecorded("child", &pRoot.GetTransform());
        });
        const eng::Ref<eng::GameObject> made = eng::Instantiate(*eng::Resources::LoadTemplate("Prefabs/Doomed"));
        // Frames of 0.01 s are short enough that no fixed step falls before the object is gone,
        // which is why no list holds d.FixedUpdate.
        RunFrames(3, 0.01f);
        EXPECT_FALSE(made);
        EXPECT_EQ(CallsOf("d."), expected);
        // The child may or may not have woken, depending on when its root was destroyed; OnDestroy
        // is owed just for an Awake that ran.
        EXPECT_EQ(CallsOf("child.OnDestroy").size(), CallsOf("child.Awake").size());
        EXPECT_EQ(eng::Runtime::ObjectCount(), 0u);
    }
    eng::Resources::ClearTemplates();
}

TEST_F(DestroyTest, DestroyAfterADelayInGameTime) {
    eng::Ref<eng::GameObject> go = eng::GameObject::Create("later");
    eng::Destroy(go, 0.5f);
    RunSeconds(0.45);
    EXPECT_TRUE(go);
    eng::Time::SetTimeScale(0.0f);
    RunFrames(30);
    EXPECT_TRUE(go) << "a paused game does not count down";
    eng::Time::SetTimeScale(1.0f);
    // About 0.05 s of the delay is left after the first 0.45 s, and four frames of 1/60 s give
    // about 0.067 s.
    RunFrames(4);
    EXPECT_FALSE(go);
    EXPECT_EQ(eng::Runtime::ObjectCount(), 0u);
}

TEST_F(DestroyTest, NothingCanBeParentedUnderADestroyedObject) {
    eng::Ref<eng::GameObject> parent = eng::GameObject::Create("parent");
    eng::Transform& parentTransform = parent->GetTransform();
    eng::Destroy(parent);
    // The reference to the parent's transform still holds, since no frame has ended since the
    // destruction. The new object is made all the same, but as a root.
    eng::Ref<eng::GameObject> late = eng::GameObject::Create("late", &parentTransform);
    eng::Ref<eng::GameObject> moved = eng::GameObject::Create("moved");
    moved->GetTransform().SetParent(&parentTransform);
    EXPECT_EQ(late->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(moved->GetTransform().GetParent(), nullptr);
    // Freeing the parent must not take along the two objects that were refused as its children.
    RunFrames(2);
    EXPECT_TRUE(late);
    EXPECT_TRUE(moved);
}

TEST_F(DestroyTest, ComponentsAreFoundOnChildrenParentsAndInTheLoadedScenes) {
    eng::GameObject& root = *eng::GameObject::Create("root");
    eng::GameObject& off = *eng::GameObject::Create("off", &root.GetTransform());
    eng::GameObject& leaf = *eng::GameObject::Create("leaf", &off.GetTransform());
    Marker* marker = off.AddComponent<Marker>();
    off.SetActive(false);

    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), marker);
    // Looking upwards finds the marker without asking for inactive objects, unlike the searches
    // downwards and across the scenes.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), marker);
    EXPECT_EQ(eng::Runtime::FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(eng::Runtime::FindObjectOfType<Marker>(true), marker);

    off.SetActive(true);
    eng::GameObject& kept = *eng::GameObject::Create("kept");
    eng::Runtime::DontDestroyOnLoad(kept);
    kept.AddComponent<Marker>();
    // The kept object counts in the search of everything loaded, but is not below root, so the
    // next search finds one.
    EXPECT_EQ(eng::Runtime::FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);

    // Destroys just the component; its object stays and can still be asked for it.
    eng::Destroy(marker);
    EXPECT_EQ(off.GetComponent<Marker>(), nullptr) << "a destroyed component is gone at once";
    EXPECT_EQ(eng::Runtime::FindObjectsOfType<Marker>().size(), 1u);
}

}  // namespace
