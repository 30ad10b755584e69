// The solver for bodies that cannot turn must solve its groups as Bullet's own solver does, and
// leave every other group to it: the same scene runs in two worlds, one with each solver, and the
// bodies are compared after every step.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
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
