// A body that cannot turn and does not spin moves by its velocity alone: its place comes out as
// Bullet's to the bit, and its turn stays exactly as it was, where Bullet rounds it afresh each
// step. Anything that turns or spins still moves as Bullet moves it, to the bit.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "CrowdScene.h"
#include "engine/physics/CrowdWorld.h"

namespace {

// Runs the same six spheres through a stock Bullet world and a CrowdWorld with straight moves on,
// then compares them bit for bit after each of 100 steps. A Body is one row of the table: how the
// sphere starts, and whether its turn must stay frozen. World builds either kind from that table,
// so index i names the same sphere in both. Places must match stock for every row; turns match
// either the starting basis or stock's.
struct Body {
    std::string Name;
    float Yaw;
    btVector3 Spin;
    bool CanTurn;
    bool KeepsItsTurn;
};

// Member order matters: Bullet holds raw pointers to the members declared above it, so they must
// be destroyed after it.
struct World {
    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> Bullet;
    btSphereShape Shape{0.3f};
    std::vector<std::unique_ptr<btRigidBody>> Bodies;

    World(bool pStraight, const std::vector<Body>& pBodies) {
        if (pStraight) {
            auto crowd = std::make_unique<eng::CrowdWorld>(&Dispatcher, &Broadphase, &Solver, &Config);
            crowd->SetStraightMoves(true);
            Bullet = std::move(crowd);
        } else {
            Bullet = std::make_unique<btDiscreteDynamicsWorld>(&Dispatcher, &Broadphase, &Solver, &Config);
        }
        Bullet->setGravity(btVector3(0, 0, 0));
        float x = 0;
        for (const Body& b : pBodies) {
            btVector3 inertia;
            Shape.calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &Shape, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion(btVector3(0, 1, 0), b.Yaw), btVector3(x, 1, 0));
            // Spheres of radius 0.3 stand 3 apart at x = 0, 3, 6 and so on, and share one
            // velocity, so they never touch and no contact disturbs the comparison.
            x += 3;
            Bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody& body = *Bodies.back();
            if (!b.CanTurn) body.setAngularFactor(0);
            body.setLinearVelocity(btVector3(0.37f, -0.11f, 1.3f));
            // The angular factor scales impulses, not a velocity set directly, so a body with
            // CanTurn false can still spin.
            body.setAngularVelocity(b.Spin);
            body.setActivationState(DISABLE_DEACTIVATION);
            Bullet->addRigidBody(&body);
        }
    }
    // Bodies is declared last and destroyed first, so the world must let go of each body before
    // that.
    ~World() {
        for (auto& b : Bodies) Bullet->removeRigidBody(b.get());
    }
};

TEST(StraightMovesTest, OnlyBodiesThatNeitherTurnNorSpinKeepTheirTurnAndAllMoveAsBulletMovesThem) {
    const std::vector<Body> bodies = {
        {"facing ahead", 0, {0, 0, 0}, false, true},
        {"facing aside", 0.7f, {0, 0, 0}, false, true},
        {"facing back", 3.0f, {0, 0, 0}, false, true},
        {"spinning though it cannot turn", 0.7f, {0, 2, 0}, false, false},
        {"free to turn", 0.7f, {0, 0, 0}, true, false},
        {"free to turn and spinning", 0.7f, {1, 2, 0}, true, false},
    };
    World stock(false, bodies), ours(true, bodies);
    std::vector<btMatrix3x3> start;
    for (const auto& b : ours.Bodies) start.push_back(b->getWorldTransform().getBasis());
    for (int step = 0; step < 100; ++step) {
        // With zero substeps Bullet advances by exactly the time given, in one step without
        // interpolation.
        stock.Bullet->stepSimulation(crowd::STEP, 0);
        ours.Bullet->stepSimulation(crowd::STEP, 0);
        for (size_t i = 0; i < bodies.size(); ++i) {
            SCOPED_TRACE(bodies[i].Name + ", step " + std::to_string(step));
            const btTransform& a = stock.Bodies[i]->getWorldTransform();
            const btTransform& b = ours.Bodies[i]->getWorldTransform();
            ASSERT_TRUE(crowd::SameBits(a.getOrigin(), b.getOrigin()));
            ASSERT_TRUE(crowd::SameBits(stock.Bodies[i]->getInterpolationWorldTransform().getOrigin(),
                                        ours.Bodies[i]->getInterpolationWorldTransform().getOrigin()));
            const btMatrix3x3& want = bodies[i].KeepsItsTurn ? start[i] : a.getBasis();
            for (int r = 0; r < 3; ++r) ASSERT_TRUE(crowd::SameBits(want[r], b.getBasis()[r])) << "row " << r;
        }
    }
}

}  // namespace
