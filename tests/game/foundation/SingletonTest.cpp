/*
 * Checks the two kinds of singleton component and the cache of ResourceManager. One kind creates
 * its object when Instance() is first called and keeps it across scene loads; the other exists
 * only once a scene object carries it, and a second copy removes itself. Destroying objects and
 * changing scenes take effect as frames run, so the tests call RunFrames before they look at the
 * result.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/ResourceManager.h"
#include "game/foundation/S_MonoSingleton.h"
#include "game/foundation/TimerManager.h"
#include "support/EngineTest.h"

namespace {

constexpr int SCENE_A = 40;
constexpr int SCENE_B = 41;

// Stands for the scene-placed kind. The count belongs to the instance, so it shows how often this
// very component was initialized.
class ScenePanel : public game::S_MonoSingleton<ScenePanel> {
public:
    void Initialize() override { ++mInitCount; }
    int mInitCount = 0;
};

// Stands for the on-demand kind. Its counter is static because the tests replace the instance, and
// a count kept in the object would go with it.
class Counting : public game::D_MonoSingleton<Counting> {
public:
    void Initialize() override { ++sInitCalls; }
    static inline int sInitCalls = 0;
};

class SingletonTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::SceneManager::Register(SCENE_A, "A", [] { eng::GameObject::Create("a"); });
        eng::SceneManager::Register(SCENE_B, "B", [] { eng::GameObject::Create("b"); });
    }
};

TEST_F(SingletonTest, OnDemandInstanceIsOneNamedObjectThatSurvivesSceneLoads) {
    eng::SceneManager::LoadSceneNow(SCENE_A);
    game::TimerManager* first = game::TimerManager::Instance();
    EXPECT_EQ(first, game::TimerManager::Instance());
    // Unlike LoadSceneNow above, this only asks for the load, and the frames that follow carry it
    // out.
    eng::SceneManager::LoadScene(SCENE_B);
    RunFrames(2);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), SCENE_B);
    EXPECT_EQ(first, game::TimerManager::Instance());

    // The holder is named after its class and belongs to the persistent scene, which is what lets
    // it outlive the scene loads.
    eng::GameObject& holder = game::GameManager::Instance()->GetGameObject();
    EXPECT_EQ(holder.GetName(), "MonoSingleton:GameManager");
    EXPECT_EQ(holder.GetTransform().GetLocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(holder.GetTransform().GetLocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(holder.GetScene(), eng::GameObject::PERSISTENT_SCENE);
}

TEST_F(SingletonTest, InitializeRunsOnceInsideCreationAndAgainForANewInstanceAfterReset) {
    // The static counter keeps its value between tests, so it has to start from zero here.
    Counting::sInitCalls = 0;
    Counting* a = Counting::Instance();
    EXPECT_EQ(Counting::sInitCalls, 1);
    Counting::Instance();
    EXPECT_EQ(Counting::sInitCalls, 1);

    // An instance made while a template is being built is ready at once too.
    eng::Runtime::Reset();
    // HasInstance only looks, whereas Instance() would create the object and spoil the check.
    EXPECT_FALSE(Counting::HasInstance());
    // Between Begin and End the count must already reach 2, so Initialize is not put off until
    // construction ends, and it must not run a second time at the end.
    eng::Runtime::BeginConstruction();
    Counting* b = Counting::Instance();
    EXPECT_EQ(Counting::sInitCalls, 2);
    eng::Runtime::EndConstruction();
    EXPECT_EQ(Counting::sInitCalls, 2);
    EXPECT_TRUE(Counting::HasInstance());
    (void)a;
    (void)b;
}

TEST_F(SingletonTest, SecondScenePlacedCopyDestroysItsOwnObject) {
    // Asking for a scene-placed singleton creates nothing; without a component in the scene the
    // answer is null.
    EXPECT_EQ(ScenePanel::Instance(), nullptr);
    eng::Ref<eng::GameObject> first = eng::GameObject::Create("first");
    ScenePanel* registered = first->AddComponent<ScenePanel>();
    // A Ref can still be asked whether its object is alive after the object is gone, which a plain
    // pointer cannot.
    eng::Ref<eng::GameObject> second = eng::GameObject::Create("second");
    ScenePanel* copy = second->AddComponent<ScenePanel>();
    RunFrames(1);
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(ScenePanel::Instance(), registered);
    EXPECT_EQ(registered->mInitCount, 1);
    // By now the copy's object has been destroyed, so the pointer is only compared and never
    // followed.
    EXPECT_EQ(copy == registered, false);

    // Destroying the registered one must also clear the entry, or Instance() would return a
    // dangling pointer.
    eng::Runtime::Destroy(first.Get());
    RunFrames(1);
    EXPECT_EQ(ScenePanel::Instance(), nullptr);
}

TEST_F(SingletonTest, LoadResCachesByPathIncludingMisses) {
    eng::Resources::RegisterTemplate("Prefabs/Test/Thing", [](eng::GameObject&) {});
    game::ResourceManager* res = game::ResourceManager::Instance();
    // Only the difference is used at the end, so loads made before this point do not matter.
    const int before = eng::Resources::TemplateLoadCount();
    auto a = res->LoadRes("Prefabs/Test/Thing");
    auto b = res->LoadRes("Prefabs/Test/Thing");
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(res->LoadRes("Prefabs/Test/Missing"), nullptr);
    // Registering it later does not help: the miss is remembered.
    eng::Resources::RegisterTemplate("Prefabs/Test/Missing", [](eng::GameObject&) {});
    EXPECT_EQ(res->LoadRes("Prefabs/Test/Missing"), nullptr);
    // Four LoadRes calls on two paths make two real loads: one that found the template and one
    // that missed. The repeats came from the cache.
    EXPECT_EQ(eng::Resources::TemplateLoadCount() - before, 2);
}

}  // namespace
