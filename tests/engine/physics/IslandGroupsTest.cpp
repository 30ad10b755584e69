// The island pass must wake, put to sleep and group the crowd exactly as Bullet's own does: the
// same scene runs in a world with Bullet's pass and in one with ours, and the bodies are compared
// after every step. Any change in the order of the manifolds would show, since the solver goes
// through them in that order.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>

#include "CrowdScene.h"
#include "engine/physics/IslandGroups.h"

namespace {

class IslandWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void solveConstraints(btContactSolverInfo& pInfo) override {
        mGroups.Solve(*this, *m_islandManager, *m_constraintSolver, pInfo, getDebugDrawer());
    }

private:
    eng::IslandGroups mGroups;
};

TEST(IslandGroupsTest, WakesSleepsAndGroupsTheCrowdAsBulletDoes) {
    struct Case {
        std::string Name;
        int Batch;
    };
    const Case cases[] = {{"each island its own group", 1}, {"islands gathered into groups", 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        crowd::Scene bullet(nullptr, c.Batch);
        crowd::Scene ours(nullptr, c.Batch, [](btDispatcher* pD, btBroadphaseInterface* pB, btConstraintSolver* pS,
                                               btCollisionConfiguration* pC) {
            return std::make_unique<IslandWorld>(pD, pB, pS, pC);
        });
        bool slept = false;
        for (int step = 0; step < 300; ++step) {
            bullet.Step(step);
            ours.Step(step);
            for (size_t i = 0; i < bullet.Bodies.size(); ++i)
                ASSERT_TRUE(crowd::SameBits(bullet, ours, i)) << "body " << i << " at step " << step;
            slept |= bullet.Sleepers.front()->getActivationState() == ISLAND_SLEEPING;
        }
        EXPECT_TRUE(slept) << "the still capsules fell asleep";
        EXPECT_TRUE(bullet.Sleepers.front()->isActive()) << "and the sweeper woke them";
    }
}

}  // namespace
