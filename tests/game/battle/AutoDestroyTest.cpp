/*
 * Checks that an object with a Delay of 0.5 is still there after 0.45 simulated seconds and gone
 * by 0.55, watched through a Ref that outlives it.
 */
#include "game/battle/AutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "support/EngineTest.h"

namespace {

class AutoDestroyTest : public testsupport::EngineTest {};

TEST_F(AutoDestroyTest, ObjectGoesDelaySecondsAfterItCameToLife) {
    eng::GameObject& effect = *eng::GameObject::Create("Effect");
    effect.AddComponent<game::AutoDestroy>()->Delay = 0.5f;
    const eng::Ref<eng::GameObject> handle(&effect);
    RunSeconds(0.45);
    EXPECT_TRUE(handle);
    RunSeconds(0.1);
    EXPECT_FALSE(handle);
}

}  // namespace
