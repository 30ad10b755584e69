// The solver for bodies that cannot turn must solve its groups as Bullet's own solver does, and
// leave every other group to it: the same scene runs in two worlds, one with each solver, and the
// bodies are compared after every step.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CrowdScene.h"
#include "engine/physics/FrozenRotationSolver.h"

namespace {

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
        crowd::Scene bullet(nullptr, c.Batch), ours(std::make_unique<eng::FrozenRotationSolver>(), c.Batch);
        // Same arithmetic in the same order: the two agree bit for bit, step by step.
        const crowd::Parting parting = crowd::FirstParting(bullet, ours, 300);
        EXPECT_EQ(parting.Step, -1) << "body " << parting.Body << " parts at step " << parting.Step;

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

namespace rows {

std::unique_ptr<eng::FrozenRotationSolver> Solver(eng::FrozenRotationSolver::RowOrder pOrder) {
    auto solver = std::make_unique<eng::FrozenRotationSolver>();
    solver->SetRowOrder(pOrder);
    return solver;
}

}  // namespace rows

// Rows solved four at a time must come out as the same rows solved one after the other in the same
// order: the four rows of a group share no moving body. The order is not Bullet's, so the results
// part from Bullet's; the recorded digest pins that order and its arithmetic.
TEST(FrozenRotationSolverTest, GroupedRowsSolveAsTheSameOrderOneByOneAndKeepTheirRecordedTrace) {
    using Order = eng::FrozenRotationSolver::RowOrder;
    struct Case {
        int Batch;
        std::uint64_t Digest;  // of every body after 300 steps
    };
    const Case cases[] = {{1, 11793564701955438770ull}, {128, 15003934267675153655ull}};
    for (const Case& c : cases) {
        SCOPED_TRACE("batch " + std::to_string(c.Batch));
        crowd::Scene grouped(rows::Solver(Order::Grouped), c.Batch);
        crowd::Scene oneByOne(rows::Solver(Order::GroupedOneByOne), c.Batch);
        const crowd::Parting parting = crowd::FirstParting(grouped, oneByOne, 300);
        EXPECT_EQ(parting.Step, -1) << "body " << parting.Body << " parts at step " << parting.Step;
        EXPECT_EQ(crowd::Digest(grouped), c.Digest);

        crowd::Scene bullet(nullptr, c.Batch), again(rows::Solver(Order::Grouped), c.Batch);
        EXPECT_NE(crowd::FirstParting(bullet, again, 300).Step, -1) << "the grouped order is Bullet's own";

        // Solved in another order, the crowd still does what Bullet's does: the blocks meet, the
        // soldiers stand on the ground, and the still ones slept and were woken.
        for (const btRigidBody* s : grouped.Soldiers)
            EXPECT_LT(std::abs(s->getWorldTransform().getOrigin().y() - 0.5f), 0.05f) << "standing on the ground";
        EXPECT_GT(grouped.Soldiers.front()->getWorldTransform().getOrigin().x(), -4.0f);
        EXPECT_TRUE(grouped.Sleepers.front()->isActive());
    }
}

// More rows on one body than there are colours: a board that cannot turn, lying on a field of 81
// capsules. The rows left over go one to a group; the board still rests on the capsules, the
// capsules on the ground, and four at a time still equals one by one.
TEST(FrozenRotationSolverTest, ABodyWithMoreRowsThanColoursRestsAsItsRowsOneByOne) {
    using Order = eng::FrozenRotationSolver::RowOrder;
    struct Board {
        btDefaultCollisionConfiguration Config;
        btCollisionDispatcher Dispatcher{&Config};
        btDbvtBroadphase Broadphase;
        std::unique_ptr<eng::FrozenRotationSolver> Solver;
        std::unique_ptr<btDiscreteDynamicsWorld> World;
        btBoxShape GroundShape{btVector3(30, 0.5f, 30)}, BoardShape{btVector3(3, 0.25f, 3)};
        btCapsuleShape CapsuleShape{0.3f, 0.4f};
        std::vector<std::unique_ptr<btRigidBody>> Bodies;
        btRigidBody* Top = nullptr;

        explicit Board(Order pOrder) : Solver(rows::Solver(pOrder)) {
            World = std::make_unique<btDiscreteDynamicsWorld>(&Dispatcher, &Broadphase, Solver.get(), &Config);
            World->getSolverInfo().m_numIterations = 6;
            World->setGravity(btVector3(0, -9.81f, 0));
            Add(0.0f, &GroundShape, btVector3(0, -0.5f, 0));
            for (int i = 0; i < 81; ++i)
                Add(1.0f, &CapsuleShape, btVector3(-2.4f + 0.6f * (i % 9), 0.5f, -2.4f + 0.6f * (i / 9)));
            Top = Add(20.0f, &BoardShape, btVector3(0, 1.27f, 0));
        }
        ~Board() {
            for (auto& b : Bodies) World->removeRigidBody(b.get());
        }
        btRigidBody* Add(float pMass, btCollisionShape* pShape, const btVector3& pAt) {
            btRigidBody::btRigidBodyConstructionInfo info(pMass, nullptr, pShape, btVector3(0, 0, 0));
            info.m_startWorldTransform.setIdentity();
            info.m_startWorldTransform.setOrigin(pAt);
            Bodies.push_back(std::make_unique<btRigidBody>(info));
            Bodies.back()->setAngularFactor(0.0f);
            World->addRigidBody(Bodies.back().get());
            return Bodies.back().get();
        }
    };
    Board grouped(Order::Grouped), oneByOne(Order::GroupedOneByOne);
    for (int step = 0; step < 120; ++step) {
        grouped.World->stepSimulation(crowd::STEP, 0);
        oneByOne.World->stepSimulation(crowd::STEP, 0);
        for (size_t i = 0; i < grouped.Bodies.size(); ++i)
            ASSERT_TRUE(crowd::SameBits(grouped.Bodies[i]->getWorldTransform().getOrigin(),
                                        oneByOne.Bodies[i]->getWorldTransform().getOrigin()) &&
                        crowd::SameBits(grouped.Bodies[i]->getLinearVelocity(), oneByOne.Bodies[i]->getLinearVelocity()))
                << "body " << i << " at step " << step;
    }
    EXPECT_GT(grouped.Solver->FastGroups(), 0);
    EXPECT_NEAR(grouped.Top->getWorldTransform().getOrigin().y(), 1.25f, 0.05f) << "the board rests on the capsules";
    for (size_t i = 1; i + 1 < grouped.Bodies.size(); ++i)
        EXPECT_NEAR(grouped.Bodies[i]->getWorldTransform().getOrigin().y(), 0.5f, 0.05f) << "capsule " << i;
}
