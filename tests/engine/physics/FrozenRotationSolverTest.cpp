// The solver for bodies that cannot turn must solve its groups as Bullet's own solver does, and
// leave every other group to it: the same scene runs in two worlds, one with each solver, and the
// bodies are compared after every step.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/FrozenRotationSolver.h"

namespace {

constexpr float STEP = 1.0f / 60.0f;

// Two blocks of upright capsules with frozen rotation marching into each other on a box ground,
// as an army does: a few pairs start deep in each other (the split-impulse push), some bounce and
// some slide more, one turns about its axis without the solver turning it, and one keeps Bullet's
// gyroscopic flag. A kinematic box sweeps through them. Far off, a box tumbles on its own.
struct Scene {
    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> World;
    btBoxShape GroundShape{btVector3(30, 0.5f, 30)};
    btCapsuleShape CapsuleShape{0.3f, 0.4f};
    btBoxShape CrateShape{btVector3(0.4f, 0.4f, 0.4f)};
    std::vector<std::unique_ptr<btRigidBody>> Bodies;
    std::vector<btRigidBody*> Soldiers;
    btRigidBody* Sweeper = nullptr;

    Scene(bool pFrozenSolver, int pBatch) {
        if (pFrozenSolver)
            Solver = std::make_unique<eng::FrozenRotationSolver>();
        else
            Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        World = std::make_unique<btDiscreteDynamicsWorld>(&Dispatcher, &Broadphase, Solver.get(), &Config);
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

float Largest(const btVector3& pA, const btVector3& pB) {
    const btVector3 d = (pA - pB).absolute();
    return std::max({d.x(), d.y(), d.z()});
}

// Position, turn, velocity and spin of body i, worst component.
float Apart(const Scene& pA, const Scene& pB, size_t pIndex) {
    const btRigidBody& a = *pA.Bodies[pIndex];
    const btRigidBody& b = *pB.Bodies[pIndex];
    float worst = Largest(a.getWorldTransform().getOrigin(), b.getWorldTransform().getOrigin());
    for (int r = 0; r < 3; ++r)
        worst = std::max(worst, Largest(a.getWorldTransform().getBasis()[r], b.getWorldTransform().getBasis()[r]));
    worst = std::max(worst, Largest(a.getLinearVelocity(), b.getLinearVelocity()));
    return std::max(worst, Largest(a.getAngularVelocity(), b.getAngularVelocity()));
}

TEST(FrozenRotationSolverTest, SolvesTheCrowdAsBulletDoesAndLeavesTurningBodiesToIt) {
    struct Case {
        std::string Name;
        int Batch;  // Bullet gathers islands into groups until they hold this many manifolds
        bool CrowdOnItsOwn;
    };
    const Case cases[] = {
        {"each island its own group", 1, true},
        // Bullet's default: the whole scene is one group, tumbling box included.
        {"islands gathered into groups", 128, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Scene bullet(false, c.Batch), ours(true, c.Batch);
        float worst = 0.0f;
        int worstStep = -1;
        size_t worstBody = 0;
        for (int step = 0; step < 300; ++step) {
            bullet.Step(step);
            ours.Step(step);
            for (size_t i = 0; i < bullet.Bodies.size(); ++i) {
                const float apart = Apart(bullet, ours, i);
                if (apart > worst) {
                    worst = apart;
                    worstStep = step;
                    worstBody = i;
                }
            }
        }
        // Same arithmetic in the same order: with Bullet's scalar build the two agree bit for bit;
        // the margin only allows for a build whose rounding differs, before it grows over the steps.
        EXPECT_LE(worst, 1e-5f) << "body " << worstBody << " at step " << worstStep;

        const auto& solver = static_cast<const eng::FrozenRotationSolver&>(*ours.Solver);
        EXPECT_GT(solver.GeneralGroups(), 0) << "the tumbling box's group goes to Bullet";
        if (c.CrowdOnItsOwn) {
            EXPECT_GT(solver.FastGroups(), 0) << "the crowd's groups do not";
        }

        // The scene did what it is for: the blocks met and pushed each other about.
        const btRigidBody* first = bullet.Soldiers.front();
        EXPECT_GT(first->getWorldTransform().getOrigin().x(), -4.0f);
        EXPECT_LT(std::abs(first->getWorldTransform().getOrigin().y() - 0.5f), 0.05f) << "standing on the ground";
    }
}

}  // namespace
