#pragma once
// A crowd scene for comparing a world's solving with Bullet's own, step by step.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace crowd {

constexpr float STEP = 1.0f / 60.0f;

// Two blocks of upright capsules with frozen rotation marching into each other on a box ground,
// as an army does: a few pairs start deep in each other (the split-impulse push), some bounce and
// some slide more, one turns about its axis without the solver turning it, and one keeps Bullet's
// gyroscopic flag. A kinematic box sweeps through them and on into a few capsules that stood
// still long enough to fall asleep. Far off, a box tumbles on its own.
struct Scene {
    btDefaultCollisionConfiguration Config;
    std::unique_ptr<btCollisionDispatcher> Dispatcher;
    btDbvtBroadphase Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> World;
    btBoxShape GroundShape{btVector3(30, 0.5f, 30)};
    btCapsuleShape CapsuleShape{0.3f, 0.4f};
    btBoxShape CrateShape{btVector3(0.4f, 0.4f, 0.4f)};
    std::vector<std::unique_ptr<btRigidBody>> Bodies;
    std::vector<btRigidBody*> Soldiers;
    std::vector<btRigidBody*> Sleepers;
    btRigidBody* Sweeper = nullptr;

    using MakeWorld = std::function<std::unique_ptr<btDiscreteDynamicsWorld>(
        btDispatcher*, btBroadphaseInterface*, btConstraintSolver*, btCollisionConfiguration*)>;
    using MakeDispatcher = std::function<std::unique_ptr<btCollisionDispatcher>(btCollisionConfiguration*)>;

    // Bullet's own solver, world and dispatcher unless given others.
    Scene(std::unique_ptr<btSequentialImpulseConstraintSolver> pSolver, int pBatch, const MakeWorld& pMakeWorld = {},
          const MakeDispatcher& pMakeDispatcher = {}) {
        Dispatcher = pMakeDispatcher ? pMakeDispatcher(&Config) : std::make_unique<btCollisionDispatcher>(&Config);
        Solver = pSolver ? std::move(pSolver) : std::make_unique<btSequentialImpulseConstraintSolver>();
        if (pMakeWorld)
            World = pMakeWorld(Dispatcher.get(), &Broadphase, Solver.get(), &Config);
        else
            World = std::make_unique<btDiscreteDynamicsWorld>(Dispatcher.get(), &Broadphase, Solver.get(), &Config);
        World->getSolverInfo().m_numIterations = 6;
        World->getSolverInfo().m_minimumSolverBatchSize = pBatch;
        World->setGravity(btVector3(0, -9.81f, 0));

        Add(0.0f, &GroundShape, btVector3(0, -0.5f, 0));
        for (int side = 0; side < 2; ++side)
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 4; ++col) {
                    const float x = (side == 0 ? -4.0f : 4.0f) + (side == 0 ? -1.0f : 1.0f) * 0.7f * col;
                    // The first column of each block starts half inside its neighbour.
                    const float z = -1.6f + 0.65f * row + (col == 0 ? 0.3f * (row % 2) : 0.0f);
                    btRigidBody* s = Add(1.0f, &CapsuleShape, btVector3(x, 0.499f, z));
                    s->setAngularFactor(0.0f);
                    const int i = static_cast<int>(Soldiers.size());
                    if (i != 0) s->setFlags(s->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
                    if (i % 2 == 1) s->setRestitution(0.6f);
                    if (i % 3 == 0) s->setFriction(0.2f);
                    if (i == 7) s->setAngularVelocity(btVector3(0, 3, 0));
                    Soldiers.push_back(s);
                }
        for (int i = 0; i < 3; ++i) Sleepers.push_back(Add(1.0f, &CapsuleShape, btVector3(0.7f * i, 0.5f, 5.5f)));
        for (btRigidBody* s : Sleepers) s->setAngularFactor(0.0f);
        Sweeper = Add(0.0f, &CrateShape, btVector3(0, 0.4f, -5));
        Sweeper->setCollisionFlags(Sweeper->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        Sweeper->setActivationState(DISABLE_DEACTIVATION);
        btRigidBody* crate = Add(1.0f, &CrateShape, btVector3(20, 1.5f, 20));
        crate->setAngularVelocity(btVector3(2, 1, 0.5f));
        // Without Bullet's gyroscopic term, so that only its turning tells it from a soldier.
        crate->setFlags(crate->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }

    ~Scene() {
        for (auto& b : Bodies) World->removeRigidBody(b.get());
    }

    btRigidBody* Add(float pMass, btCollisionShape* pShape, const btVector3& pAt) {
        btVector3 inertia(0, 0, 0);
        if (pMass > 0.0f) pShape->calculateLocalInertia(pMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(pMass, nullptr, pShape, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(pAt);
        Bodies.push_back(std::make_unique<btRigidBody>(info));
        World->addRigidBody(Bodies.back().get());
        return Bodies.back().get();
    }

    // Each soldier walks toward the other block, a little off line, keeping its fall.
    void Step(int pStep) {
        for (size_t i = 0; i < Soldiers.size(); ++i) {
            btRigidBody* s = Soldiers[i];
            const float toward = s->getWorldTransform().getOrigin().x() < 0.0f ? 2.0f : -2.0f;
            const float aside = 0.3f * static_cast<float>(static_cast<int>(i % 5) - 2);
            s->setLinearVelocity(btVector3(toward, s->getLinearVelocity().y(), aside));
            s->activate(true);
        }
        btTransform at = Sweeper->getWorldTransform();
        at.setOrigin(btVector3(0, 0.4f, -5.0f + 0.04f * static_cast<float>(pStep)));
        Sweeper->setWorldTransform(at);
        World->stepSimulation(STEP, 0);
    }
};

// Whether two vectors hold the same bits (the unused fourth lane aside).
inline bool SameBits(const btVector3& pA, const btVector3& pB) {
    for (int i = 0; i < 3; ++i)
        if (std::bit_cast<std::uint32_t>(pA[i]) != std::bit_cast<std::uint32_t>(pB[i])) return false;
    return true;
}

// Body i of both scenes is in the same state to the bit: position, turn, velocity, spin, sleeping
// state and bounding box.
inline bool SameBits(const Scene& pA, const Scene& pB, size_t pIndex) {
    const btRigidBody& a = *pA.Bodies[pIndex];
    const btRigidBody& b = *pB.Bodies[pIndex];
    bool same = SameBits(a.getWorldTransform().getOrigin(), b.getWorldTransform().getOrigin()) &&
                SameBits(a.getLinearVelocity(), b.getLinearVelocity()) &&
                SameBits(a.getAngularVelocity(), b.getAngularVelocity()) &&
                a.getActivationState() == b.getActivationState();
    for (int r = 0; r < 3; ++r) same = same && SameBits(a.getWorldTransform().getBasis()[r], b.getWorldTransform().getBasis()[r]);
    // And the broadphase was told the same box.
    same = same && SameBits(a.getBroadphaseHandle()->m_aabbMin, b.getBroadphaseHandle()->m_aabbMin) &&
           SameBits(a.getBroadphaseHandle()->m_aabbMax, b.getBroadphaseHandle()->m_aabbMax);
    return same;
}

// Every body's position and velocity bits, hashed (FNV-1a) in order: a recorded trace of a pass
// that does not follow Bullet to the bit.
inline std::uint64_t Digest(const Scene& pScene) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const auto& body : pScene.Bodies) {
        const btRigidBody& b = *body;
        for (const btVector3* v : {&b.getWorldTransform().getOrigin(), &b.getLinearVelocity()})
            for (int i = 0; i < 3; ++i) {
                hash ^= std::bit_cast<std::uint32_t>((*v)[i]);
                hash *= 0x100000001b3ull;
            }
    }
    return hash;
}

// The first step and body at which two scenes part, stepped together for pSteps; {-1, 0} when
// they never do.
struct Parting {
    int Step = -1;
    size_t Body = 0;
};
inline Parting FirstParting(Scene& pA, Scene& pB, int pSteps) {
    for (int step = 0; step < pSteps; ++step) {
        pA.Step(step);
        pB.Step(step);
        for (size_t i = 0; i < pA.Bodies.size(); ++i)
            if (!SameBits(pA, pB, i)) return {step, i};
    }
    return {};
}

}  // namespace crowd
