// The capsule-on-box contact must agree with Bullet's general convex test wherever it takes over,
// and hand over to it where it does not apply: each pose is collided once in a world with the fast
// pair function and once in a plain one, and the contacts are compared.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>

#include "engine/physics/CapsuleBoxAlgorithm.h"

namespace {

struct Contact {
    int Points = 0;
    float Distance = 0.0f;
    btVector3 Normal{0, 0, 0};
    btVector3 OnB{0, 0, 0};
    bool CapsuleIsB = false;
};

struct Pose {
    std::string Name;
    btVector3 HalfBox;
    btTransform Box;
    btTransform Capsule;
};

btTransform At(const btVector3& pOrigin, const btQuaternion& pRotation = btQuaternion::getIdentity()) {
    return btTransform(pRotation, pOrigin);
}

// Collides one capsule (radius 0.3, straight part 0.4) with one box, the box first or second.
Contact Collide(const Pose& pPose, bool pBoxFirst, bool pFast) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    eng::CapsuleBoxAlgorithm::CreateFunc capsuleOnBox(false), boxUnderCapsule(true);
    if (pFast) {
        capsuleOnBox.General = config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
        boxUnderCapsule.General = config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE);
        dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleOnBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxUnderCapsule);
    }
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    btCapsuleShape capsuleShape(0.3f, 0.4f);
    btBoxShape boxShape(pPose.HalfBox);
    btCollisionObject capsule, box;
    capsule.setCollisionShape(&capsuleShape);
    capsule.setCollisionFlags(0);
    capsule.setWorldTransform(pPose.Capsule);
    box.setCollisionShape(&boxShape);
    box.setWorldTransform(pPose.Box);
    world.addCollisionObject(pBoxFirst ? &box : &capsule);
    world.addCollisionObject(pBoxFirst ? &capsule : &box);
    world.performDiscreteCollisionDetection();

    Contact c;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            ++c.Points;
            c.Distance = pt.getDistance();
            c.Normal = pt.m_normalWorldOnB;
            c.OnB = pt.m_positionWorldOnB;
            c.CapsuleIsB = m->getBody1() == &capsule;
        }
    }
    world.removeCollisionObject(&capsule);
    world.removeCollisionObject(&box);
    return c;
}

TEST(CapsuleBoxTest, AgreesWithTheGeneralTestOnTopEdgesSidesAndInside) {
    const btVector3 ground(500.0f, 0.5f, 500.0f);
    const btTransform groundAt = At({0, -0.5f, 0});
    const btVector3 block(0.55f, 0.1375f, 0.55f);  // a board block, its top at y = 0.275
    const btTransform blockAt = At({2, 0.1375f, 3});
    const btQuaternion tiltedBox(btVector3(1, 0, 0.3f).normalized(), 0.35f);
    const btQuaternion leaning(btVector3(0, 0, 1), 0.5f);
    // A capsule's feet are 0.5 below its centre when upright.
    const Pose poses[] = {
        {"standing, slightly sunk", ground, groundAt, At({3, 0.49f, -2})},
        {"hovering within reach", ground, groundAt, At({-7, 0.504f, 4})},
        {"well above", ground, groundAt, At({0, 0.8f, 0})},
        {"leaning", ground, groundAt, At({1, 0.45f, 1}, leaning)},
        {"on a tilted box", btVector3(3, 0.5f, 3), At({0, 2, 0}, tiltedBox),
         At(btTransform(tiltedBox, btVector3(0, 2, 0))(btVector3(0.5f, 0.99f, -0.4f)), tiltedBox)},
        {"on a block", block, blockAt, At({2.1f, 0.77f, 2.9f})},
        {"over a block's edge", block, blockAt, At({2.65f, 0.77f, 3})},
        {"against a block's side", block, blockAt, At({2.84f, 0.1f, 3})},
        // Near a side or a corner: in reach gives the general test's point, just out of it none.
        {"by a block's side, just in reach", block, blockAt, At({2.855f, 0.1f, 3})},
        {"by a block's side, just out of reach", block, blockAt, At({2.88f, 0.1f, 3})},
        {"by a block's corner, in reach", block, blockAt, At({2.77f, 0.1f, 3.77f})},
        {"by a block's corner, out of reach", block, blockAt, At({2.8f, 0.1f, 3.8f})},
        {"leaning by a block's corner", block, blockAt, At({2.95f, 0.3f, 3.45f}, leaning)},
        {"deep in a block near its side", block, blockAt, At({2.4f, 0.2f, 3})},
        {"beside the ground's edge", btVector3(5, 0.5f, 5), groundAt, At({5.29f, -0.3f, 0})},
    };
    for (const Pose& pose : poses)
        for (bool boxFirst : {false, true}) {
            SCOPED_TRACE(pose.Name + (boxFirst ? ", box first" : ", capsule first"));
            const Contact general = Collide(pose, boxFirst, false);
            const Contact fast = Collide(pose, boxFirst, true);
            ASSERT_EQ(fast.Points, general.Points);
            if (general.Points == 0) continue;
            EXPECT_EQ(fast.CapsuleIsB, general.CapsuleIsB);
            EXPECT_NEAR(fast.Distance, general.Distance, 1e-4f);
            EXPECT_LT((fast.Normal - general.Normal).length(), 1e-2f);
            EXPECT_LT((fast.OnB - general.OnB).length(), 1e-2f);
        }
}

}  // namespace
