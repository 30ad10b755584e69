/*
 * Tests how Instance finds or creates a manager, with ZelkoSDKManager as the sample type. A live
 * component already in the scene is used as it is; otherwise a new object named after the type is
 * made in the persistent scene.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "support/EngineTest.h"
#include "game/publisher/ads/ZelkoSDKManager.h"

namespace {

class ZelkoSingletonTest : public testsupport::EngineTest {};

TEST_F(ZelkoSingletonTest, CreatesOnePersistentObjectNamedAfterTheTypeAndReusesIt) {
    game::ZelkoSDKManager& first = *game::ZelkoSDKManager::Instance();
    EXPECT_EQ(first.GetGameObject().GetName(), "ZelkoSDKManager");
    EXPECT_EQ(first.GetGameObject().GetScene(), eng::GameObject::PERSISTENT_SCENE);
    EXPECT_EQ(game::ZelkoSDKManager::GetInstance(), &first);
    EXPECT_EQ(eng::Runtime::FindObjectsOfType<game::ZelkoSDKManager>().size(), 1u);
}

TEST_F(ZelkoSingletonTest, UsesAComponentAlreadyInTheSceneUnchanged) {
    eng::Ref<eng::GameObject> placed = eng::GameObject::Create("Placed");
    // The component must be in place before the first Instance call, or that call would create its
    // own object.
    game::ZelkoSDKManager* component = placed->AddComponent<game::ZelkoSDKManager>();
    EXPECT_EQ(game::ZelkoSDKManager::Instance(), component);
    // Being found does not move the object: it stays in the scene it was placed in.
    EXPECT_NE(placed->GetScene(), eng::GameObject::PERSISTENT_SCENE);
}

TEST_F(ZelkoSingletonTest, ADestroyedInstanceCountsAsAbsent) {
    game::ZelkoSDKManager* first = game::ZelkoSDKManager::Instance();
    eng::Destroy(&first->GetGameObject());
    // Gives the destruction a frame to take effect.
    RunFrames(1);
    game::ZelkoSDKManager& second = *game::ZelkoSDKManager::Instance();
    // The old pointer is not compared with the new one, because freed memory may be handed out
    // again at the same address.
    EXPECT_FALSE(second.IsDestroyed());
    EXPECT_EQ(eng::Runtime::FindObjectsOfType<game::ZelkoSDKManager>().size(), 1u);
}

}  // namespace
