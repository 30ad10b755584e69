// The island pass must wake, put to sleep and group the crowd exactly as Bullet's own does: the
// same scene runs in a world with Bullet's pass and in one with ours, and the bodies are compared
// after every step. Any change in the order of the manifolds would show, since the solver goes
// through them in that order.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CrowdScene.h"
#include "engine/physics/IslandGroups.h"

namespace {

class IslandWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void solveConstraints(btContactSolverInfo& pInfo) override {
        Came.clear();
        for (int i = 0; i < getDispatcher()->getNumManifolds(); ++i)
            Came[getDispatcher()->getManifoldByIndexInternal(i)] = i;
        Groups.Solve(*this, *m_islandManager, *m_constraintSolver, pInfo, getDebugDrawer());
    }

    eng::IslandGroups Groups;
    std::map<const btPersistentManifold*, int> Came;  // each manifold's place in the dispatcher's order
};

// Bullet's solver, noting the manifolds of every group it is handed.
class NotingSolver : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** pBodies, int pNumBodies, btPersistentManifold** pManifolds,
                        int pNumManifolds, btTypedConstraint** pConstraints, int pNumConstraints,
                        const btContactSolverInfo& pInfo, btIDebugDraw* pDebugDraw, btDispatcher* pDispatcher) override {
        Groups.emplace_back(pManifolds, pManifolds + pNumManifolds);
        return btSequentialImpulseConstraintSolver::solveGroup(pBodies, pNumBodies, pManifolds, pNumManifolds,
                                                               pConstraints, pNumConstraints, pInfo, pDebugDraw,
                                                               pDispatcher);
    }
    std::vector<std::vector<btPersistentManifold*>> Groups;
};

int IslandOf(const btPersistentManifold& pManifold) {
    const int a = pManifold.getBody0()->getIslandTag();
    return a >= 0 ? a : pManifold.getBody1()->getIslandTag();
}

crowd::Scene::MakeWorld Islands(eng::IslandGroups::ManifoldOrder pOrder) {
    return [pOrder](btDispatcher* pD, btBroadphaseInterface* pB, btConstraintSolver* pS, btCollisionConfiguration* pC) {
        auto world = std::make_unique<IslandWorld>(pD, pB, pS, pC);
        world->Groups.SetManifoldOrder(pOrder);
        return world;
    };
}

TEST(IslandGroupsTest, WakesSleepsAndGroupsTheCrowdAsBulletDoes) {
    struct Case {
        std::string Name;
        int Batch;
    };
    const Case cases[] = {{"each island its own group", 1}, {"islands gathered into groups", 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        crowd::Scene bullet(nullptr, c.Batch);
        crowd::Scene ours(nullptr, c.Batch, Islands(eng::IslandGroups::ManifoldOrder::Bullet));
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

// In the stable order, each island's manifolds reach the solver together and in the order the
// dispatcher holds them, where Bullet's sort leaves them in another; the crowd still stands, meets,
// sleeps and wakes. The recorded digest pins that order.
TEST(IslandGroupsTest, TheStableOrderKeepsEachIslandsManifoldsInTheDispatchersOrder) {
    struct Case {
        int Batch;
        std::uint64_t Digest;  // of every body after 300 steps
    };
    const Case cases[] = {{1, 11879112076266130345ull}, {128, 11879112076266130345ull}};
    for (const Case& c : cases) {
        SCOPED_TRACE("batch " + std::to_string(c.Batch));
        crowd::Scene bullet(std::make_unique<NotingSolver>(), c.Batch,
                            Islands(eng::IslandGroups::ManifoldOrder::Bullet));
        crowd::Scene stable(std::make_unique<NotingSolver>(), c.Batch,
                            Islands(eng::IslandGroups::ManifoldOrder::Stable));
        // Whether every group holds each island's manifolds together and in the dispatcher's order.
        const auto inOrder = [](const crowd::Scene& pScene) {
            const auto& solver = static_cast<const NotingSolver&>(*pScene.Solver);
            const auto& world = static_cast<const IslandWorld&>(*pScene.World);
            for (const auto& group : solver.Groups) {
                std::set<int> past;
                for (size_t i = 0; i < group.size(); ++i) {
                    const int island = IslandOf(*group[i]);
                    if (i > 0 && IslandOf(*group[i - 1]) == island) {
                        if (world.Came.at(group[i - 1]) > world.Came.at(group[i])) return false;
                    } else if (!past.insert(island).second) {
                        return false;
                    }
                }
            }
            return true;
        };
        bool slept = false, reordered = false;
        for (int step = 0; step < 300; ++step) {
            static_cast<NotingSolver&>(*bullet.Solver).Groups.clear();
            static_cast<NotingSolver&>(*stable.Solver).Groups.clear();
            bullet.Step(step);
            stable.Step(step);
            ASSERT_TRUE(inOrder(stable)) << "step " << step;
            reordered |= !inOrder(bullet);
            slept |= stable.Sleepers.front()->getActivationState() == ISLAND_SLEEPING;
        }
        EXPECT_TRUE(reordered) << "Bullet's sort kept the dispatcher's order throughout: the case shows nothing";
        EXPECT_EQ(crowd::Digest(stable), c.Digest);
        for (const btRigidBody* s : stable.Soldiers)
            EXPECT_LT(std::abs(s->getWorldTransform().getOrigin().y() - 0.5f), 0.05f) << "standing on the ground";
        EXPECT_GT(stable.Soldiers.front()->getWorldTransform().getOrigin().x(), -4.0f);
        EXPECT_TRUE(slept) << "the still capsules fell asleep";
        EXPECT_TRUE(stable.Sleepers.front()->isActive()) << "and the sweeper woke them";
    }
}
