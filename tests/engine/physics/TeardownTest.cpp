#include <gtest/gtest.h>

#include <cstdlib>

#include "PhysicsFixture.h"

// A process that ends in the middle of a battle (a library calling exit() when the display goes)
// tears down its statics with every object still standing. Whatever order that runs in, the
// colliders that leave then must not reach physics state already freed.
using PhysicsTeardownDeathTest = PhysicsTest;

TEST_F(PhysicsTeardownDeathTest, ExitWithTouchingBodiesStillStandingIsClean) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Ground();
            // Touching pairs, contacts and triggers both, so leaving sends their end events.
            Capsule("Soldier", {0, 0, 0}, FRIEND, false);
            Capsule("Enemy", {0.9f, 0, 0}, ENEMY, true);
            eng::GameObject& zone = *eng::GameObject::Create("Zone");
            zone.AddComponent<eng::BoxCollider>()->SetIsTrigger(true);
            zone.AddComponent<EventLog>();
            Steps(5);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
