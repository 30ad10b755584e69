// The capsule pair function must write exactly what Bullet's general convex test writes for two
// capsules: two worlds, one with it and one without, move the same pair of capsules through the
// same poses, and every field of every contact point is compared bit for bit after each step. The
// manifold carries points over from step to step, so a difference in which point a new one
// replaces, or in what the refresh drops, shows as well as one in the point itself.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "engine/physics/CapsulePairAlgorithm.h"

namespace {

bool Same(btScalar pA, btScalar pB) { return std::bit_cast<std::uint32_t>(pA) == std::bit_cast<std::uint32_t>(pB); }

bool Same(const btVector3& pA, const btVector3& pB) {
    return Same(pA.x(), pB.x()) && Same(pA.y(), pB.y()) && Same(pA.z(), pB.z());
}

// Every field a contact point carries into the solver and the next step.
bool Same(const btManifoldPoint& pA, const btManifoldPoint& pB) {
    return Same(pA.m_localPointA, pB.m_localPointA) && Same(pA.m_localPointB, pB.m_localPointB) &&
           Same(pA.m_positionWorldOnA, pB.m_positionWorldOnA) && Same(pA.m_positionWorldOnB, pB.m_positionWorldOnB) &&
           Same(pA.m_normalWorldOnB, pB.m_normalWorldOnB) && Same(pA.m_distance1, pB.m_distance1) &&
           Same(pA.m_combinedFriction, pB.m_combinedFriction) &&
           Same(pA.m_combinedRollingFriction, pB.m_combinedRollingFriction) &&
           Same(pA.m_combinedSpinningFriction, pB.m_combinedSpinningFriction) &&
           Same(pA.m_combinedRestitution, pB.m_combinedRestitution) && pA.m_partId0 == pB.m_partId0 &&
           pA.m_partId1 == pB.m_partId1 && pA.m_index0 == pB.m_index0 && pA.m_index1 == pB.m_index1 &&
           pA.m_contactPointFlags == pB.m_contactPointFlags && Same(pA.m_contactCFM, pB.m_contactCFM) &&
           Same(pA.m_contactERP, pB.m_contactERP) && Same(pA.m_lateralFrictionDir1, pB.m_lateralFrictionDir1) &&
           Same(pA.m_lateralFrictionDir2, pB.m_lateralFrictionDir2) && pA.m_lifeTime == pB.m_lifeTime;
}

// Two capsules in a collision world of their own, with or without the pair function.
struct PairWorld {
    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btCollisionWorld World{&Dispatcher, &Broadphase, &Config};
    eng::CapsulePairAlgorithm::CreateFunc Pair;
    std::unique_ptr<btCapsuleShape> ShapeA, ShapeB;
    btCollisionObject A, B;

    PairWorld(bool pOurs, int pAxisA, int pAxisB, bool pBFirst) {
        if (pOurs) {
            Pair.General = Config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE);
            Dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &Pair);
        }
        ShapeA = Make(pAxisA, 0.3f, 0.4f);
        ShapeB = Make(pAxisB, 0.22f, 0.9f);
        A.setCollisionShape(ShapeA.get());
        B.setCollisionShape(ShapeB.get());
        A.setFriction(0.7f);
        B.setFriction(0.45f);
        B.setRestitution(0.3f);
        B.setRollingFriction(0.1f);
        A.setSpinningFriction(0.05f);
        World.addCollisionObject(pBFirst ? &B : &A);
        World.addCollisionObject(pBFirst ? &A : &B);
    }
    ~PairWorld() {
        World.removeCollisionObject(&A);
        World.removeCollisionObject(&B);
    }
    static std::unique_ptr<btCapsuleShape> Make(int pAxis, btScalar pRadius, btScalar pHeight) {
        if (pAxis == 0) return std::make_unique<btCapsuleShapeX>(pRadius, pHeight);
        if (pAxis == 2) return std::make_unique<btCapsuleShapeZ>(pRadius, pHeight);
        return std::make_unique<btCapsuleShape>(pRadius, pHeight);
    }
    void Place(const btTransform& pA, const btTransform& pB) {
        A.setWorldTransform(pA);
        B.setWorldTransform(pB);
        World.performDiscreteCollisionDetection();
    }
};

// Where the two worlds' manifolds first differ, or empty.
std::string Difference(const PairWorld& pStock, const PairWorld& pOurs) {
    if (pStock.Dispatcher.getNumManifolds() != pOurs.Dispatcher.getNumManifolds()) return "manifold count";
    for (int i = 0; i < pStock.Dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* s = pStock.Dispatcher.getManifoldByIndexInternal(i);
        const btPersistentManifold* o = pOurs.Dispatcher.getManifoldByIndexInternal(i);
        if (s->getNumContacts() != o->getNumContacts()) return "point count";
        if ((s->getBody0() == &pStock.A) != (o->getBody0() == &pOurs.A)) return "body order";
        for (int p = 0; p < s->getNumContacts(); ++p)
            if (!Same(s->getContactPoint(p), o->getContactPoint(p))) return "point " + std::to_string(p);
    }
    return "";
}

// Upright capsules jostling side by side and end to end, tilted and crossing ones, the two axes
// meeting (the normal then has no preferred side), both far apart and deep inside each other; each
// in both orders of the pair and for capsules along every axis.
TEST(CapsulePairTest, WritesTheGeneralTestsContactPointsToTheBitStepAfterStep) {
    struct Case {
        std::string Name;
        int AxisA, AxisB;
        bool Upright;  // turned only about the vertical, as soldiers are
    };
    const Case cases[] = {
        {"upright", 1, 1, true},
        {"upright, turning", 1, 1, false},
        {"across axes", 0, 2, false},
        {"mixed", 1, 0, false},
    };
    for (const Case& c : cases) {
        for (const bool bFirst : {false, true}) {
            SCOPED_TRACE(c.Name + (bFirst ? ", B first" : ", A first"));
            PairWorld stock(false, c.AxisA, c.AxisB, bFirst), ours(true, c.AxisA, c.AxisB, bFirst);
            std::mt19937 rng(3);
            std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
            btVector3 at(0.5f, 0.0f, 0.0f);
            btQuaternion turnA = btQuaternion::getIdentity(), turnB = btQuaternion::getIdentity();
            int touching = 0;
            for (int step = 0; step < 400; ++step) {
                // A slow walk with now and then a jump, so points persist, get replaced and drop.
                at += btVector3(unit(rng), unit(rng) * (c.Upright ? 0.1f : 1.0f), unit(rng)) * 0.04f;
                if (step % 37 == 0) at = btVector3(unit(rng), unit(rng) * 0.5f, unit(rng)) * 0.8f;
                if (step % 61 == 30) at = btVector3(0, 0, 0);  // the core segments meet
                if (at.length() > 1.5f) at *= 0.5f;
                const btVector3 up(0, 1, 0);
                turnA = btQuaternion(up, 0.03f * static_cast<float>(step)) *
                        (c.Upright ? btQuaternion::getIdentity() : btQuaternion(btVector3(1, 0, 0), 0.02f * step));
                turnB = btQuaternion(up, -0.05f * static_cast<float>(step)) *
                        (c.Upright ? btQuaternion::getIdentity() : btQuaternion(btVector3(0, 0, 1), 0.7f));
                const btTransform poseA(turnA, btVector3(0, 0.5f, 0)), poseB(turnB, btVector3(0, 0.5f, 0) + at);
                stock.Place(poseA, poseB);
                ours.Place(poseA, poseB);
                const std::string difference = Difference(stock, ours);
                ASSERT_EQ(difference, "") << "step " << step;
                for (int i = 0; i < stock.Dispatcher.getNumManifolds(); ++i)
                    touching += stock.Dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
            }
            // The walk did what it is for: the capsules touched often, and not always.
            EXPECT_GT(touching, 100);
            EXPECT_LT(touching, 390);
        }
    }
}

}  // namespace
