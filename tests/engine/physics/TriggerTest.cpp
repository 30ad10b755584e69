#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Tween.h"
#include "engine/physics/SphereCollider.h"

using eng::GameObject;
using Strings = std::vector<std::string>;

TEST_F(PhysicsTest, TriggerReportsAKinematicCapsuleEntering) {
    GameObject& door = *GameObject::Create("Door");
    door.GetTransform().SetPosition({5, 1, 0});
    auto* volume = door.AddComponent<eng::BoxCollider>();
    volume->SetSize({1, 2, 4});
    volume->SetIsTrigger(true);
    door.AddComponent<EventLog>();
    GameObject& soldier = Capsule("Soldier", {0, 0, 0}, FRIEND, true);

    eng::Tween::Move(soldier.GetTransform(), {10, 0, 0}, 1.0f).SetEase(eng::Ease::Linear);
    RunSeconds(1.2);
    EXPECT_EQ(Events(door), (Strings{"trigger Soldier", "untrigger Soldier"}));
    EXPECT_EQ(Events(soldier), (Strings{"trigger Door", "untrigger Door"}));
}

TEST_F(PhysicsTest, TriggersNeedARigidBodyOnOneSideAndNeverBlock) {
    Ground();  // a static trigger overlapping static ground reports nothing
    GameObject& zone = *GameObject::Create("Zone");
    auto* sphere = zone.AddComponent<eng::SphereCollider>();
    sphere->SetRadius(1.0f);
    sphere->SetIsTrigger(true);
    zone.AddComponent<EventLog>();
    GameObject& runner = Capsule("Runner", {-3, 0, 0}, FRIEND, false);
    auto* rb = runner.GetComponent<eng::Rigidbody>();
    for (int i = 0; i < 60; ++i) {
        rb->SetVelocity({5, 0, 0});
        Steps(1);
    }
    EXPECT_GT(runner.GetTransform().GetPosition().x, 2.0f) << "a trigger does not stop a body";
    EXPECT_EQ(Events(zone), (Strings{"trigger Runner", "untrigger Runner"}));
}

TEST_F(PhysicsTest, ArrowLikeTriggerOnAKinematicBodyHitsStaticAndDynamicColliders) {
    GameObject& wall = *GameObject::Create("Wall");
    wall.GetTransform().SetPosition({4, 1, 0});
    wall.AddComponent<eng::BoxCollider>();
    GameObject& arrow = *GameObject::Create("Arrow");
    arrow.GetTransform().SetPosition({0, 1, 0});
    arrow.AddComponent<eng::Rigidbody>()->SetKinematic(true);
    auto* tip = arrow.AddComponent<eng::SphereCollider>();
    tip->SetRadius(0.1f);
    tip->SetIsTrigger(true);
    arrow.AddComponent<EventLog>();
    Steps(1);
    arrow.GetTransform().SetPosition({3.6f, 1, 0});
    Steps(1);
    EXPECT_EQ(Events(arrow), Strings{"trigger Wall"});
}

// A listener switched on while a body already stands in its trigger has missed the enter: it hears
// it with the next step, once, and nobody else hears it again. The exit follows as usual.
TEST_F(PhysicsTest, ComponentSwitchedOnHearsTheTriggersItsObjectAlreadyOverlaps) {
    GameObject& door = *GameObject::Create("Door");
    door.GetTransform().SetPosition({0, 1, 0});
    auto* volume = door.AddComponent<eng::BoxCollider>();
    volume->SetSize({4, 2, 4});
    volume->SetIsTrigger(true);
    auto* listener = door.AddComponent<EventLog>();
    auto* other = door.AddComponent<EventLog>();
    listener->SetEnabled(false);
    GameObject& inside = Capsule("Inside", {0, 0, 0}, FRIEND, true);
    Capsule("Outside", {10, 0, 0}, FRIEND, true);
    Steps(3);
    ASSERT_TRUE(listener->mEvents.empty());
    ASSERT_EQ(other->mEvents, Strings{"trigger Inside"});

    listener->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(listener->mEvents, Strings{"trigger Inside"});
    EXPECT_EQ(other->mEvents, Strings{"trigger Inside"}) << "only the switched-on component is told";
    EXPECT_EQ(Events(inside), Strings{"trigger Door"});

    // Off and on again while nobody stands inside: nothing to catch up on.
    inside.GetTransform().SetPosition({20, 0, 0});
    Steps(1);
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(listener->mEvents, (Strings{"trigger Inside", "untrigger Inside"}));
}

// The catch-up also reaches a component on the body's side: a soldier's behaviour switched on
// while it stands in a zone hears the zone.
TEST_F(PhysicsTest, ComponentOnTheBodySideCatchesUpToo) {
    GameObject& zone = *GameObject::Create("Zone");
    auto* sphere = zone.AddComponent<eng::SphereCollider>();
    sphere->SetRadius(2.0f);
    sphere->SetIsTrigger(true);
    GameObject& soldier = Capsule("Soldier", {0, 0, 0}, FRIEND, true);
    auto* late = soldier.AddComponent<EventLog>();
    late->SetEnabled(false);
    Steps(2);
    late->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(late->mEvents, Strings{"trigger Zone"});
    EXPECT_EQ(Events(soldier), Strings{"trigger Zone"});
}
