/*
 * Runs small scenes of capsules, boxes and ground through physics steps and checks which contacts
 * are reported and where the bodies end up. Objects log what they hear as enter or exit plus the
 * other's name, in order, and whole lists are compared, so an extra or repeated event fails the
 * test. The last argument of Capsule makes the body kinematic. FRIEND and ENEMY touch each other,
 * while two FRIEND capsules pass through. Changes made between steps show in the events only after
 * further steps.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

using eng::GameObject;
using Strings = std::vector<std::string>;

TEST_F(PhysicsTest, EnemyCapsulesBeginOnceAndEndWhenTheyPartOrOneIsSwitchedOff) {
    GameObject& soldier = Capsule("Soldier", {0, 0, 0}, FRIEND, false);
    GameObject& enemy = Capsule("Enemy", {0.9f, 0, 0}, ENEMY, true);
    Steps(5);
    EXPECT_EQ(Events(soldier), Strings{"enter Enemy"});
    EXPECT_EQ(Events(enemy), Strings{"enter Soldier"});

    soldier.GetTransform().SetPosition({-3, 0, 0});
    Steps(3);
    EXPECT_EQ(Events(soldier), (Strings{"enter Enemy", "exit Enemy"}));

    soldier.GetTransform().SetPosition({0, 0, 0});
    Steps(3);
    enemy.SetActive(false);
    Steps(3);
    EXPECT_EQ(Events(soldier), (Strings{"enter Enemy", "exit Enemy", "enter Enemy", "exit Enemy"}));
    // The switched-off side hears nothing while it is off.
    EXPECT_EQ(Events(enemy), (Strings{"enter Soldier", "exit Soldier", "enter Soldier"}));
    EXPECT_EQ(eng::PhysicsWorld::Instance().ContactCount(), 0);
}

TEST_F(PhysicsTest, DisablingOrDestroyingAColliderEndsItsContacts) {
    GameObject& soldier = Capsule("Soldier", {0, 0, 0}, FRIEND, false);
    GameObject& a = Capsule("A", {0.9f, 0, 0}, ENEMY, true);
    GameObject& b = Capsule("B", {-0.9f, 0, 0}, ENEMY, true);
    Steps(2);
    // One contact ends by switching off just the collider, the other by destroying the whole
    // object; the soldier must hear both ends, in the order the contacts began.
    a.GetComponent<eng::CapsuleCollider>()->SetEnabled(false);
    eng::Destroy(&b);
    Steps(2);
    EXPECT_EQ(Events(soldier), (Strings{"enter A", "enter B", "exit A", "exit B"}));
}

// Soldiers destroyed give their rows of the collider table to the next ones, which start clean:
// the table does not grow, and the newcomers hear only their own contacts.
TEST_F(PhysicsTest, FreedColliderRowsAreReusedByNewColliders) {
    GameObject& stayer = Capsule("Stayer", {0, 0, 0}, FRIEND, false);
    std::vector<GameObject*> first;
    // The spacing of 3 puts only the first one, at z = 0, in touch with the stayer; the rest stand
    // alone.
    for (int i = 0; i < 8; ++i) first.push_back(&Capsule("Old", {0.9f, 0, 3.0f * i}, ENEMY, true));
    Steps(2);
    // Counted while nine colliders exist. The steps after the destroy let the rows be freed before
    // the next eight ask for some; an equal count then means the old rows were taken again.
    const int rows = eng::PhysicsWorld::Instance().ColliderSlotCount();
    for (GameObject* o : first) eng::Destroy(o);
    Steps(2);
    std::vector<GameObject*> second;
    for (int i = 0; i < 8; ++i) second.push_back(&Capsule("New", {-0.9f, 0, 3.0f * i}, ENEMY, true));
    Steps(2);
    EXPECT_EQ(eng::PhysicsWorld::Instance().ColliderSlotCount(), rows);
    EXPECT_EQ(Events(stayer), (Strings{"enter Old", "exit Old", "enter New"}));
    EXPECT_EQ(Events(*second[0]), (Strings{"enter Stayer"}));
    for (size_t i = 1; i < second.size(); ++i) EXPECT_EQ(Events(*second[i]), Strings{});
    EXPECT_EQ(eng::PhysicsWorld::Instance().ContactCount(), 1);
}

TEST_F(PhysicsTest, SameLayerSoldiersPassThroughWithoutEvents) {
    GameObject& a = Capsule("A", {0, 0, 0}, FRIEND, false);
    GameObject& b = Capsule("B", {0.5f, 0, 0}, FRIEND, false);
    Steps(10);
    EXPECT_TRUE(Events(a).empty());
    EXPECT_TRUE(Events(b).empty());
    // They stand only 0.5 apart, yet neither is pushed: the layer filter stops the response as
    // well as the events.
    EXPECT_FLOAT_EQ(a.GetTransform().GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(b.GetTransform().GetPosition().x, 0.5f);

    b.SetLayer(ENEMY);  // a layer changed at run time takes effect at the next step
    Steps(2);
    EXPECT_EQ(Events(a), Strings{"enter B"});
}

TEST_F(PhysicsTest, KinematicBodyIsNotPushedUntilMadeDynamic) {
    GameObject& pusher = Capsule("Pusher", {-1.2f, 0, 0}, FRIEND, false);
    GameObject& wall = Capsule("Wall", {0, 0, 0}, ENEMY, true);
    auto* rb = pusher.GetComponent<eng::Rigidbody>();
    for (int i = 0; i < 25; ++i) {
        // Set again before each step, since the contact takes the speed away.
        rb->SetVelocity({2, 0, 0});
        Steps(1);
    }
    EXPECT_FLOAT_EQ(wall.GetTransform().GetPosition().x, 0.0f);
    EXPECT_LT(pusher.GetTransform().GetPosition().x, -0.9f);

    wall.GetComponent<eng::Rigidbody>()->SetKinematic(false);
    for (int i = 0; i < 25; ++i) {
        rb->SetVelocity({2, 0, 0});
        Steps(1);
    }
    EXPECT_GT(wall.GetTransform().GetPosition().x, 0.2f);
    // Re-adding the body kept its layer filter: the two still touch instead of passing through.
    EXPECT_LT(pusher.GetTransform().GetPosition().x, wall.GetTransform().GetPosition().x - 0.9f);
    // One enter covers both halves: switching the wall to dynamic must not end the contact and
    // begin it anew.
    EXPECT_EQ(Events(pusher), Strings{"enter Wall"});
}

TEST_F(PhysicsTest, RadiusTweenMakesAndBreaksContact) {
    GameObject& a = Capsule("A", {0, 0, 0}, FRIEND, false);
    GameObject& b = Capsule("B", {1.5f, 0, 0}, ENEMY, true);
    auto* capsule = a.GetComponent<eng::CapsuleCollider>();
    Steps(3);
    EXPECT_TRUE(Events(a).empty());

    // The lambdas keep a plain pointer, so the collider has to outlive the tween. The radius grows
    // for 0.3 s until it reaches B, 1.5 away; running 0.5 s leaves steps to spare for the contact.
    eng::Tween::To([capsule] { return capsule->GetRadius(); }, [capsule](float r) { capsule->SetRadius(r); }, 1.2f,
                   0.3f, capsule);
    RunSeconds(0.5);
    EXPECT_EQ(Events(a), Strings{"enter B"});

    eng::Tween::To([capsule] { return capsule->GetRadius(); }, [capsule](float r) { capsule->SetRadius(r); }, 0.5f,
                   0.3f, capsule);
    RunSeconds(0.5);
    EXPECT_EQ(Events(a), (Strings{"enter B", "exit B"}));
    EXPECT_EQ(Events(b), (Strings{"enter A", "exit A"}));
}

TEST_F(PhysicsTest, DynamicBodyFallsAndRestsOnTheGround) {
    Ground();
    GameObject& o = Capsule("Falling", {0, 3, 0}, FRIEND, false);
    o.GetComponent<eng::Rigidbody>()->SetUseGravity(true);
    RunSeconds(2.0);
    EXPECT_NEAR(o.GetTransform().GetPosition().y, 0.0f, 0.05f);
    // Kinematic and static things report no contacts with each other; the dynamic body does.
    EXPECT_EQ(Events(o), Strings{"enter Ground"});
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    GameObject& mover = Capsule("Mover", {-2, 0, 0}, ENEMY, true);
    GameObject& box = Capsule("Box", {0, 0, 0}, FRIEND, false);
    // Linear easing keeps the speed at 5 units a second. The tween ends at 1.0 s, so it no longer
    // writes the position when the teleport below comes.
    eng::Tween::Move(mover.GetTransform(), {3, 0, 0}, 1.0f).SetEase(eng::Ease::Linear);
    RunSeconds(1.2);
    EXPECT_NEAR(mover.GetTransform().GetPosition().x, 3.0f, 1e-4f);
    EXPECT_GT(box.GetTransform().GetPosition().x, 3.5f);

    // Made dynamic right after a teleport, the body starts at rest instead of flying off with the
    // speed of its last kinematic move.
    mover.GetTransform().SetPosition({-20, 0, 0});
    // Still kinematic for this step, so the body follows the jump from 3 to -20; taken as motion,
    // those 23 units in one step would be a huge speed.
    Steps(1);
    mover.GetComponent<eng::Rigidbody>()->SetKinematic(false);
    Steps(3);
    EXPECT_LT(glm::length(mover.GetComponent<eng::Rigidbody>()->GetVelocity()), 0.01f);
    EXPECT_NEAR(mover.GetTransform().GetPosition().x, -20.0f, 1e-3f);
}

TEST_F(PhysicsTest, GrowingCapsuleIsLiftedInsteadOfPoppingOutOfTheGround) {
    Ground();
    GameObject& o = Capsule("Grower", {0, 0, 0}, FRIEND, false);
    auto* rb = o.GetComponent<eng::Rigidbody>();
    rb->SetUseGravity(true);
    auto* capsule = o.GetComponent<eng::CapsuleCollider>();
    // Height 1 around a centre 0.5 up puts the bottom at the object's origin, so the capsule rests
    // at y = 0.
    capsule->SetHeight(1.0f);
    capsule->SetRadius(0.25f);
    capsule->SetCenter({0, 0.5f, 0});
    RunSeconds(1.0);
    EXPECT_NEAR(o.GetTransform().GetPosition().y, 0.0f, 0.02f);

    capsule->SetRadius(1.0f);  // now 2 high around a centre 0.5 up: its bottom would be 0.5 underground
    Steps(1);
    // Lifted by the missing 0.5 within one step; a second later it is still there and nearly at
    // rest, so the lift left no upward speed behind.
    EXPECT_NEAR(o.GetTransform().GetPosition().y, 0.5f, 0.05f);
    RunSeconds(1.0);
    EXPECT_NEAR(o.GetTransform().GetPosition().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(rb->GetVelocity()), 0.05f);
}

TEST_F(PhysicsTest, BodyOfSeveralCollidersReportsTheColliderThatTouched) {
    GameObject& tower = *GameObject::Create("Tower");
    tower.SetLayer(FRIEND);
    auto* rb = tower.AddComponent<eng::Rigidbody>();
    rb->SetUseGravity(false);
    tower.AddComponent<eng::BoxCollider>();
    // The arm has no Rigidbody of its own, so its box becomes part of the tower's body; with the
    // enemy that makes two bodies.
    GameObject& arm = *GameObject::Create("Arm", &tower.GetTransform());
    arm.GetTransform().SetLocalPosition({3, 0, 0});
    arm.AddComponent<eng::BoxCollider>();
    tower.AddComponent<EventLog>();
    arm.AddComponent<EventLog>();
    GameObject& enemy = Capsule("Enemy", {3.9f, -1, 0}, ENEMY, true);
    Steps(2);
    EXPECT_EQ(Events(enemy), Strings{"enter Arm"});
    // The arm's object and the body's object both hear it.
    EXPECT_EQ(Events(arm), Strings{"enter Enemy"});
    EXPECT_EQ(Events(tower), Strings{"enter Enemy"});
    EXPECT_EQ(eng::PhysicsWorld::Instance().BodyCount(), 2);

    arm.SetActive(false);  // the body loses a part and is rebuilt without it
    Steps(2);
    EXPECT_EQ(Events(enemy), (Strings{"enter Arm", "exit Arm"}));
    EXPECT_EQ(eng::PhysicsWorld::Instance().BodyCount(), 2);
}

// A handler that destroys both sides of the contact it hears.
class Destroyer : public eng::Component {
public:
    // Both objects are destroyed while their contact is still being delivered, including the one
    // whose handler is running.
    void OnCollisionEnter(eng::Collider& pOther) override {
        eng::Destroy(&pOther.GetGameObject());
        eng::Destroy(&GetGameObject());
    }
};

TEST_F(PhysicsTest, HandlersMayDestroyObjectsDuringDelivery) {
    GameObject& killer = Capsule("Killer", {0, 0, 0}, FRIEND, false);
    killer.AddComponent<Destroyer>();
    GameObject& a = Capsule("A", {0.9f, 0, 0}, ENEMY, true);
    GameObject& b = Capsule("B", {-0.9f, 0, 0}, ENEMY, true);
    // These references turn empty when their object is destroyed, so they can still be asked when
    // a plain C++ reference would dangle.
    eng::Ref<GameObject> ra(&a), rb(&b);
    Steps(3);
    EXPECT_FALSE(ra);
    // The killer's second contact never began for anyone: B hears neither a begin nor an end.
    ASSERT_TRUE(rb);
    EXPECT_TRUE(Events(b).empty());
    EXPECT_EQ(eng::PhysicsWorld::Instance().BodyCount(), 1);
}

TEST_F(PhysicsTest, SameInputsGiveTheSameResults) {
    auto run = [] {
        // Clears the previous run's bodies, so both runs start alike. The lambda returns copies of
        // the positions, as pointers to the objects would not outlast the next reset.
        eng::Runtime::Reset();
        Ground();
        std::vector<GameObject*> bodies;
        for (int i = 0; i < 6; ++i) {
            // Each body starts 1.1 higher and a little to the side of the last, on the other
            // layer, so neighbours can collide as they fall and, with rotation free, tumble.
            GameObject& o = Capsule(std::string("C") + std::to_string(i), {0.3f * i, 1.0f + 1.1f * i, 0.1f * i}, i % 2 ? FRIEND : ENEMY, false);
            o.GetComponent<eng::Rigidbody>()->SetUseGravity(true);
            o.GetComponent<eng::Rigidbody>()->SetFreezeRotation(false);
            bodies.push_back(&o);
        }
        RunSeconds(1.5);
        std::vector<glm::vec3> out;
        for (GameObject* o : bodies) out.push_back(o->GetTransform().GetPosition());
        return out;
    };
    const auto first = run();
    const auto second = run();
    // Compared without a tolerance: a difference in the last digit already fails.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}
