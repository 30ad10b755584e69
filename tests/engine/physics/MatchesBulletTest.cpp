// The passes that stand in for Bullet's own, alone and together, must give Bullet's results to the
// bit: the crowd scene runs in a stock Bullet world and in one with the passes, and every body is
// compared after every step. A difference of one rounding would show at once.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>

#include "CrowdScene.h"
#include "engine/physics/CapsulePairAlgorithm.h"
#include "engine/physics/CrowdDispatcher.h"
#include "engine/physics/CrowdWorld.h"
#include "engine/physics/FrozenRotationSolver.h"

namespace {

std::unique_ptr<btDiscreteDynamicsWorld> MakeCrowdWorld(btDispatcher* pD, btBroadphaseInterface* pB,
                                                        btConstraintSolver* pS, btCollisionConfiguration* pC) {
    return std::make_unique<eng::CrowdWorld>(pD, pB, pS, pC);
}

// The scene's bodies all face ahead, and for those the straight moves give Bullet's bits too.
std::unique_ptr<btDiscreteDynamicsWorld> MakeStraightCrowdWorld(btDispatcher* pD, btBroadphaseInterface* pB,
                                                                btConstraintSolver* pS, btCollisionConfiguration* pC) {
    auto world = std::make_unique<eng::CrowdWorld>(pD, pB, pS, pC);
    world->SetStraightMoves(true);
    return world;
}

std::unique_ptr<btCollisionDispatcher> MakeCrowdDispatcher(btCollisionConfiguration* pC) {
    return std::make_unique<eng::CrowdDispatcher>(pC);
}

// Bullet's dispatcher, or the crowd's, with the capsule pair function registered.
template <typename D>
std::unique_ptr<btCollisionDispatcher> WithCapsulePairs(btCollisionConfiguration* pC) {
    static eng::CapsulePairAlgorithm::CreateFunc sPair;
    sPair.General = pC->getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE);
    auto dispatcher = std::make_unique<D>(pC);
    dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &sPair);
    return dispatcher;
}

crowd::Scene::MakeDispatcher Dispatcher(bool pCrowd, bool pCapsulePairs) {
    if (pCapsulePairs)
        return pCrowd ? WithCapsulePairs<eng::CrowdDispatcher> : WithCapsulePairs<btCollisionDispatcher>;
    return pCrowd ? crowd::Scene::MakeDispatcher(MakeCrowdDispatcher) : crowd::Scene::MakeDispatcher{};
}

TEST(MatchesBulletTest, EachPassAndAllTogetherStepTheCrowdAsStockBulletDoesToTheBit) {
    struct Case {
        std::string Name;
        bool Solver, World, Dispatcher, CapsulePairs;
        bool Straight = false;
    };
    const Case cases[] = {
        {"frozen-rotation solver", true, false, false, false},
        {"crowd world (its passes and island pass)", false, true, false, false},
        {"crowd dispatcher", false, false, true, false},
        {"capsule pair function", false, false, false, true},
        {"all of them", true, true, true, true},
        {"all of them, bodies facing ahead moving straight", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        for (const int batch : {1, 128}) {
            SCOPED_TRACE(c.Name + ", batch " + std::to_string(batch));
            crowd::Scene stock(nullptr, batch);
            const crowd::Scene::MakeWorld world(c.Straight ? MakeStraightCrowdWorld : MakeCrowdWorld);
            crowd::Scene ours(c.Solver ? std::make_unique<eng::FrozenRotationSolver>() : nullptr, batch,
                              c.World ? world : crowd::Scene::MakeWorld{}, Dispatcher(c.Dispatcher, c.CapsulePairs));
            const crowd::Parting parting = crowd::FirstParting(stock, ours, 300);
            EXPECT_EQ(parting.Step, -1) << "body " << parting.Body << " parts at step " << parting.Step;
            // The scene did what it is for: the blocks met, and the still ones slept and were woken.
            EXPECT_GT(stock.Soldiers.front()->getWorldTransform().getOrigin().x(), -4.0f);
            EXPECT_TRUE(stock.Sleepers.front()->isActive());
        }
    }
}

}  // namespace
