/*
 * Checks closest-point queries on three collider shapes, the radius limit of an explosion impulse,
 * and the physics world's body count before and after a runtime reset. The query test builds its
 * objects by hand and compares through ExpectNear, because rotation and square roots leave small
 * rounding errors. The other two take capsules, ground and stepping from the PhysicsTest fixture.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/SphereCollider.h"

using eng::GameObject;

namespace {

void ExpectNear(const glm::vec3& pA, const glm::vec3& pB) {
    EXPECT_NEAR(pA.x, pB.x, 1e-4f);
    EXPECT_NEAR(pA.y, pB.y, 1e-4f);
    EXPECT_NEAR(pA.z, pB.z, 1e-4f);
}

}  // namespace

TEST_F(PhysicsTest, ClosestPointOnBoxCapsuleAndSphere) {
    GameObject& box = *GameObject::Create("Box");
    box.AddComponent<eng::BoxCollider>()->SetSize({2, 2, 2});
    auto* boxCollider = box.GetComponent<eng::BoxCollider>();
    // 5 units in front of the box.
    ExpectNear(boxCollider->ClosestPoint({0, 0, 5}), {0, 0, 1});
    // Each axis is clamped to -1..1 on its own, so a point beyond two faces lands on the edge
    // between them.
    ExpectNear(boxCollider->ClosestPoint({3, 4, 0}), {1, 1, 0});
    ExpectNear(boxCollider->ClosestPoint({0.5f, 0.2f, 0}), {0.5f, 0.2f, 0});  // inside: the point itself
    // Moved, turned a quarter about Y, scaled and off-centre.
    box.GetTransform().SetPosition({10, 0, 0});
    box.GetTransform().SetEulerAngles({0, 90, 0});
    box.GetTransform().SetLocalScale({1, 1, 2});
    // The local z range is 0..2; scale 2 makes it 0..4, and the turn lays it along world X from 10
    // to 14.
    boxCollider->SetCenter({0, 0, 1});  // local +Z is world +X now
    ExpectNear(boxCollider->ClosestPoint({20, 0, 0}), {14, 0, 0});

    GameObject& capsule = *GameObject::Create("Capsule");
    auto* cap = capsule.AddComponent<eng::CapsuleCollider>();
    cap->SetCenter({0, 1, 0});
    ExpectNear(cap->ClosestPoint({0, 1, 5}), {0, 1, 0.5f});
    ExpectNear(cap->ClosestPoint({0, 10, 0}), {0, 2, 0});
    // Beside the straight part the height is kept. The horizontal offset (3, 4) has length 5, so
    // radius 0.5 gives (0.3, 0.4).
    ExpectNear(cap->ClosestPoint({3, 1.2f, 4}), {0.3f, 1.2f, 0.4f});

    GameObject& sphere = *GameObject::Create("Sphere");
    sphere.GetTransform().SetPosition({0, 0, -5});
    sphere.AddComponent<eng::SphereCollider>()->SetRadius(2.0f);
    ExpectNear(sphere.GetComponent<eng::SphereCollider>()->ClosestPoint({0, 0, 5}), {0, 0, -3});
}

TEST_F(PhysicsTest, ExplosionPushesAwayWithinItsRadiusOnly) {
    GameObject& near = Capsule("Near", {2, 0, 0}, FRIEND, false);
    GameObject& far = Capsule("Far", {20, 0, 0}, FRIEND, false);
    Steps(1);
    for (GameObject* o : {&near, &far})
        o->GetComponent<eng::Rigidbody>()->AddExplosionForce(10.0f, {0, 1, 0}, 10.0f, 0.0f, eng::ForceMode::Impulse);
    Steps(5);
    EXPECT_GT(near.GetComponent<eng::Rigidbody>()->GetVelocity().x, 1.0f);
    // Exact zero holds because 20 units is beyond the blast radius of 10 and no gravity pulls on
    // this body.
    EXPECT_EQ(far.GetComponent<eng::Rigidbody>()->GetVelocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsTest, WorldRegistersItselfAndStartsEmptyAfterReset) {
    Capsule("A", {0, 0, 0}, FRIEND, false);
    Ground();
    Steps(1);
    EXPECT_EQ(eng::PhysicsWorld::Instance().BodyCount(), 2);
    eng::Runtime::Reset();
    EXPECT_EQ(eng::PhysicsWorld::Instance().BodyCount(), 0);
}
