/*
 * Tests scene loading: when the old scene gives way to the new one, what a reload rebuilds, which
 * objects survive, and how an unknown index is refused. The fixture registers two scenes, each
 * building a recorded root with a child, and the recorded objects write their lifecycle calls to a
 * shared log. Tests load a scene, run frames and then compare the log and the live objects. The
 * registry and the log are static, so setup and teardown reset them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CallLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"

namespace {

using coretest::Calls;
using coretest::CallsOf;
using coretest::MakeRecorded;
using Strings = std::vector<std::string>;

// Notes whether its object's child was already built when it woke.
class SceneRoot : public eng::Component {
public:
    bool mSawChild = false;
    // A count of exactly one means the child existed when this ran.
    void Awake() override { mSawChild = GetTransform().GetChildCount() == 1; }
};

class SceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
        for (int index : {0, 1}) {
            const std::string tag = std::string("s") + std::to_string(index);
            eng::SceneManager::Register(index, "Scene" + std::to_string(index), [tag] {
                eng::GameObject& root = MakeRecorded(tag);
                // This component is added before the child is made, yet it must see the child in
                // Awake. That holds only if waking is put off until the whole builder has run.
                root.AddComponent<SceneRoot>();
                eng::GameObject::Create("Child", &root.GetTransform());
            });
        }
    }
    void TearDown() override {
        eng::SceneManager::ClearRegistry();
        EngineTest::TearDown();
    }
    // Returns the first live object with that name, or null, so tests can also use it to check
    // that an object is gone.
    static eng::GameObject* Find(const std::string& pName) {
        for (eng::GameObject* o : eng::Runtime::Objects())
            if (o->GetName() == pName) return o;
        return nullptr;
    }
};

// A load asked for during a frame (either way of asking) replaces the scene at the end of it.
TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    // Both functions are run through the same steps, since LoadSceneNow called in the middle of a
    // frame must also wait for its end.
    const std::vector<std::function<bool(int)>> ways{eng::SceneManager::LoadScene, eng::SceneManager::LoadSceneNow};
    for (const auto& load : ways) {
        eng::Runtime::Reset();
        Calls().clear();
        // Outside a frame the load takes effect at once, as the lookup on the next line relies on.
        ASSERT_TRUE(eng::SceneManager::LoadSceneNow(0));
        ASSERT_NE(Find("s0"), nullptr);
        EXPECT_TRUE(Find("s0")->GetComponent<SceneRoot>()->mSawChild);
        // Lets the first scene get its Start calls over, so that clearing the log leaves only what
        // belongs to the switch.
        RunFrames(1);
        Calls().clear();

        coretest::Hook& asker = coretest::MakeHook();
        asker.mOnUpdate = [&load] {
            // The check on the active index keeps the request from being repeated once scene 1 is
            // in place.
            if (eng::SceneManager::GetActiveSceneIndex() == 0) load(1);
        };
        // LateUpdate comes after the request made in Update, so finding s0 here shows that the
        // switch has not happened in between.
        asker.mOnLateUpdate = [] { coretest::Note(Find("s0") ? "old scene still there" : "old scene gone"); };
        RunFrames(2);
        EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 1);
        EXPECT_EQ(eng::SceneManager::GetActiveSceneName(), "Scene1");
        EXPECT_EQ(Find("s0"), nullptr);
        EXPECT_EQ(Find("hook"), nullptr) << "objects made in a scene go with it";
        ASSERT_NE(Find("s1"), nullptr);
        EXPECT_TRUE(Find("s1")->GetComponent<SceneRoot>()->mSawChild);
        // The old scene is disabled and destroyed before the new one wakes.
        const Strings expected{"s0.Update",    "s0.LateUpdate", "old scene still there", "s0.OnDisable",
                               "s0.OnDestroy", "s1.Awake",      "s1.OnEnable",           "s1.Start"};
        // Fixed steps depend on accumulated time and the new scene's updates on how many frames
        // ran, so both are left out and only the order of the switch is compared.
        Strings seen;
        for (const std::string& c : Calls())
            if (c.find("FixedUpdate") == std::string::npos && c.rfind("s1.Update", 0) != 0 &&
                c.rfind("s1.LateUpdate", 0) != 0)
                seen.push_back(c);
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(SceneTest, LoadingTheLoadedSceneRestartsIt) {
    eng::SceneManager::LoadSceneNow(1);
    // The reloaded root has the same name, so only its instance id can tell a rebuilt object from
    // one that was kept.
    const std::uint64_t firstId = Find("s1")->GetInstanceId();
    const int loads = eng::SceneManager::LoadCount();
    eng::SceneManager::LoadScene(1);
    RunFrames(1);
    ASSERT_NE(Find("s1"), nullptr);
    EXPECT_NE(Find("s1")->GetInstanceId(), firstId);
    EXPECT_EQ(eng::SceneManager::LoadCount(), loads + 1);
    EXPECT_EQ(CallsOf("s1.Awake").size(), 2u);
    EXPECT_EQ(CallsOf("s1.OnDestroy").size(), 1u);
}

TEST_F(SceneTest, PersistentObjectsSurviveLoadsWithTheirChildren) {
    eng::SceneManager::LoadSceneNow(0);
    eng::GameObject& kept = MakeRecorded("kept");
    MakeRecorded("keptChild", &kept.GetTransform());
    // Only the parent is marked, after its child was attached; the child must stay through both
    // loads as well.
    eng::Runtime::DontDestroyOnLoad(kept);
    RunFrames(1);
    eng::SceneManager::LoadScene(1);
    RunFrames(1);
    eng::SceneManager::LoadScene(0);
    RunFrames(1);
    EXPECT_NE(Find("kept"), nullptr);
    EXPECT_NE(Find("keptChild"), nullptr);
    EXPECT_EQ(kept.GetScene(), eng::GameObject::PERSISTENT_SCENE);
    // A single Awake over three scenes shows that the object was carried along, not destroyed and
    // made again.
    EXPECT_EQ(CallsOf("kept.Awake").size(), 1u);
    EXPECT_TRUE(CallsOf("kept.OnDestroy").empty());
    EXPECT_TRUE(CallsOf("keptChild.OnDisable").empty());
}

TEST_F(SceneTest, AnUnregisteredIndexIsRefusedWithAnError) {
    eng::SceneManager::LoadSceneNow(0);
    EXPECT_FALSE(eng::SceneManager::LoadScene(5));
    // A refused request must leave nothing pending, otherwise the frame below would act on it and
    // lose the current scene.
    EXPECT_FALSE(eng::SceneManager::HasPendingLoad());
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, "build index 5"));
    RunFrames(1);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 0);
    EXPECT_NE(Find("s0"), nullptr);
}

}  // namespace
