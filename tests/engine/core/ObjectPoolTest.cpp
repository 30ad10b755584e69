#include <gtest/gtest.h>

#include <memory>

#include "CallLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "support/EngineTest.h"

namespace {

using coretest::CallsOf;
using Strings = std::vector<std::string>;

class ObjectPoolTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        coretest::Calls().clear();
        eng::Resources::RegisterTemplate("Prefabs/Test/Spark", [](eng::GameObject& pRoot) {
            pRoot.AddComponent<coretest::Recorder>("spark");
        });
        mSpark = eng::Resources::LoadTemplate("Prefabs/Test/Spark");
    }
    void TearDown() override {
        EngineTest::TearDown();
        mSpark.reset();
        eng::Resources::ClearTemplates();
    }
    std::shared_ptr<const eng::Template> mSpark;
};

// A released instance is switched off (not destroyed) and the next Take switches the same object
// on again; an object the pool did not make is destroyed; parked objects go with their scene.
TEST_F(ObjectPoolTest, ReleasedObjectsComeBackAndLeaveWithTheirScene) {
    eng::Ref<eng::GameObject> first = eng::ObjectPool::Take(*mSpark);
    ASSERT_TRUE(first);
    RunFrames(1);
    eng::ObjectPool::Release(*first);
    eng::ObjectPool::Release(*first);  // twice: parked once
    EXPECT_TRUE(first);
    EXPECT_FALSE(first->IsActiveSelf());
    EXPECT_EQ(eng::ObjectPool::ParkedCount(*mSpark), 1u);

    eng::Ref<eng::GameObject> again = eng::ObjectPool::Take(*mSpark);
    EXPECT_EQ(again.Get(), first.Get());
    EXPECT_TRUE(again->IsActiveInHierarchy());
    EXPECT_EQ(CallsOf("spark.On"), (Strings{"spark.OnEnable", "spark.OnDisable", "spark.OnEnable"}));
    EXPECT_EQ(eng::ObjectPool::ParkedCount(*mSpark), 0u);

    eng::Ref<eng::GameObject> plain = eng::Instantiate(*mSpark);
    eng::ObjectPool::Release(*plain);
    EXPECT_FALSE(plain) << "not the pool's: destroyed";

    eng::ObjectPool::Release(*again);
    eng::Runtime::DestroySceneObjects();
    EXPECT_FALSE(first);
    eng::Ref<eng::GameObject> fresh = eng::ObjectPool::Take(*mSpark);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->IsActiveInHierarchy());
}

// A delayed release parks the object once its game time has passed; one asked for an earlier use
// never parks the object while a later Take is using it.
TEST_F(ObjectPoolTest, DelayedReleaseWaitsAndNeverCatchesALaterUse) {
    eng::Ref<eng::GameObject> fx = eng::ObjectPool::Take(*mSpark);
    eng::ObjectPool::Release(*fx, 0.5f);
    RunSeconds(0.4);
    EXPECT_TRUE(fx->IsActiveSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(fx->IsActiveSelf());

    eng::Ref<eng::GameObject> reused = eng::ObjectPool::Take(*mSpark);
    ASSERT_EQ(reused.Get(), fx.Get());
    eng::ObjectPool::Release(*reused, 0.5f);
    eng::ObjectPool::Release(*reused);  // given back early and taken again
    eng::Ref<eng::GameObject> third = eng::ObjectPool::Take(*mSpark);
    ASSERT_EQ(third.Get(), fx.Get());
    RunSeconds(1.0);
    EXPECT_TRUE(third->IsActiveSelf()) << "the first use's late release left the third use alone";
}

}  // namespace
