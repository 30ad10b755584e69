#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Tween.h"
#include "engine/physics/PhysicsSlots.h"

#include <btBulletDynamicsCommon.h>

using eng::GameObject;

namespace {

bool Awake(GameObject& pObject) {
    return eng::PhysicsSlots::BodyOf(*pObject.GetComponent<eng::Rigidbody>())->isActive();
}

}  // namespace

// Bullet gives fresh bounds only to awake things, so whatever the sync moves must wake or be
// given its bounds: a kinematic body that fell asleep standing still, or a ground moved under a
// falling body, would otherwise keep meeting things where it used to be.
TEST_F(PhysicsTest, ThingsThatStoodStillTouchWhereTheyAreMovedTo) {
    GameObject& mover = Capsule("Mover", {-2, 0, 0}, ENEMY, true);
    GameObject& target = Capsule("Target", {0, 0, 0}, FRIEND, false);
    RunSeconds(3.0);
    EXPECT_FALSE(Awake(mover)) << "a kinematic body at rest sleeps";
    eng::Tween::Move(mover.GetTransform(), {3, 0, 0}, 1.0f).SetEase(eng::Ease::Linear);
    Steps(2);
    EXPECT_TRUE(Awake(mover));
    RunSeconds(1.2);
    EXPECT_GT(target.GetTransform().GetPosition().x, 3.5f) << "and pushes again once it moves";
    ASSERT_FALSE(Events(target).empty());
    EXPECT_EQ(Events(target).front(), "enter Mover");

    GameObject& ground = Ground();
    Steps(1);
    ground.GetTransform().SetPosition({0.0f, -10.5f, 0.0f});
    GameObject& faller = Capsule("Faller", {10, 0, 0}, FRIEND, false);
    faller.GetComponent<eng::Rigidbody>()->SetUseGravity(true);
    RunSeconds(2.5);
    EXPECT_NEAR(faller.GetTransform().GetPosition().y, -10.0f, 0.05f) << "it lands on the ground where it is now";
}
