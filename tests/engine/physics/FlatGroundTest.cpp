// The flat ground stands in for Bullet's ground contacts of bodies that cannot turn: alone on the
// ground such a body must move as stock Bullet moves it (rest, fall, slide, bounce, jump, sleep),
// the pairs must leave Bullet exactly where the pass takes them, the contact events must stay as
// they were, and the crowd scene with the pass on must keep its recorded trace.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CrowdScene.h"
#include "PhysicsFixture.h"
#include "engine/physics/CrowdWorld.h"
#include "engine/physics/FlatGround.h"
#include "engine/physics/PairFilter.h"

namespace {

constexpr float STEP = 0.02f;

// One world: stock Bullet, or the crowd world with the flat ground and the pair filter.
struct World {
    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    eng::PairFilter Filter;
    std::unique_ptr<btDiscreteDynamicsWorld> Bullet;
    eng::CrowdWorld* Crowd = nullptr;
    std::vector<std::unique_ptr<btCollisionShape>> Shapes;
    std::vector<std::unique_ptr<btRigidBody>> Bodies;

    explicit World(bool pFlatGround) {
        if (pFlatGround) {
            auto crowd = std::make_unique<eng::CrowdWorld>(&Dispatcher, &Broadphase, &Solver, &Config);
            Crowd = crowd.get();
            Crowd->Ground().SetEnabled(true);
            Filter.UseGround(&Crowd->Ground());
            Bullet = std::move(crowd);
            Bullet->getPairCache()->setOverlapFilterCallback(&Filter);
        } else {
            Bullet = std::make_unique<btDiscreteDynamicsWorld>(&Dispatcher, &Broadphase, &Solver, &Config);
        }
        Bullet->getSolverInfo().m_numIterations = 6;
        Bullet->setGravity(btVector3(0, -9.81f, 0));
    }
    ~World() {
        for (auto& b : Bodies) Bullet->removeRigidBody(b.get());
    }

    // The pair filter meets a body as it is added: one that cannot turn is made so before.
    btRigidBody* Add(btCollisionShape* pShape, float pMass, const btTransform& pAt, bool pCanTurn = true) {
        Shapes.emplace_back(pShape);
        btVector3 inertia(0, 0, 0);
        if (pMass > 0) pShape->calculateLocalInertia(pMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(pMass, nullptr, pShape, inertia);
        info.m_startWorldTransform = pAt;
        Bodies.push_back(std::make_unique<btRigidBody>(info));
        if (!pCanTurn) Bodies.back()->setAngularFactor(0);
        Bullet->addRigidBody(Bodies.back().get());
        return Bodies.back().get();
    }
    btRigidBody* Ground(const btVector3& pHalf = btVector3(30, 0.5f, 30), const btTransform& pAt = Place(0, -0.5f, 0)) {
        return Add(new btBoxShape(pHalf), 0, pAt);
    }
    btRigidBody* Upright(btCollisionShape* pShape, const btVector3& pAt) {
        return Add(pShape, 1, Place(pAt.x(), pAt.y(), pAt.z()), false);
    }
    static btTransform Place(float pX, float pY, float pZ) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(pX, pY, pZ));
        return t;
    }
    int ManifoldsWithPoints() const {
        int count = 0;
        for (int i = 0; i < Dispatcher.getNumManifolds(); ++i)
            if (Dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0) ++count;
        return count;
    }
};

btCollisionShape* ShapeOf(const std::string& pKind) {
    if (pKind == "sphere") return new btSphereShape(0.4f);
    if (pKind == "box") return new btBoxShape(btVector3(0.3f, 0.5f, 0.3f));
    return new btCapsuleShape(0.3f, 0.4f);
}

// Alone on the ground, a body that cannot turn goes as with Bullet's contact: it lands and rests
// at Bullet's height without sinking, slides to a stop as Bullet's friction stops it, bounces as
// high, leaves the ground and comes back, climbs out when pushed in deep, and falls asleep in the
// same step.
TEST(FlatGroundTest, ABodyAloneOnTheGroundMovesAsWithBulletsContact) {
    struct Case {
        std::string Name, Shape;
        float Y;  // of the middle; 0.5 rests a capsule or box, 0.4 a sphere
        btVector3 Velocity;
        float Friction, Restitution, GroundRestitution;
        int SolverMode = 0;  // besides Bullet's default
    };
    const Case cases[] = {
        {"capsule resting", "capsule", 0.5f, {0, 0, 0}, 0.5f, 0, 0},
        {"capsule dropped", "capsule", 1.5f, {0, 0, 0}, 0.5f, 0, 0},
        {"capsule sliding", "capsule", 0.5f, {3, 0, 1}, 0.5f, 0, 0},
        {"capsule sliding on ice", "capsule", 0.5f, {3, 0, 1}, 0.05f, 0, 0},
        {"capsule sliding, high friction", "capsule", 0.5f, {-2, 0, 0.5f}, 1.0f, 0, 0},
        {"capsule thrown up and along", "capsule", 0.5f, {2, 4, 0}, 0.5f, 0, 0},
        {"capsule bouncing", "capsule", 2.0f, {0.5f, 0, 0}, 0.5f, 0.6f, 1.0f},
        {"capsule slightly in", "capsule", 0.49f, {0, 0, 0}, 0.5f, 0, 0},
        {"capsule deep in", "capsule", 0.3f, {1, 0, 0}, 0.5f, 0, 0},
        {"sphere rolling without turning", "sphere", 0.4f, {1, 0, -1}, 0.5f, 0, 0},
        {"box dropped sliding", "box", 0.8f, {1.5f, 0, 0}, 0.5f, 0, 0},
        {"capsule sliding, friction both ways", "capsule", 0.5f, {3, 0, 1}, 0.5f, 0, 0,
         SOLVER_USE_2_FRICTION_DIRECTIONS},
        {"capsule sliding, friction along x", "capsule", 0.5f, {3, 0, 1}, 0.5f, 0, 0,
         SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World stock(false), ours(true);
        btRigidBody* bodies[2];
        World* worlds[2] = {&stock, &ours};
        for (int w = 0; w < 2; ++w) {
            worlds[w]->Bullet->getSolverInfo().m_solverMode |= c.SolverMode;
            worlds[w]->Ground()->setRestitution(c.GroundRestitution);
            bodies[w] = worlds[w]->Upright(ShapeOf(c.Shape), btVector3(0, c.Y, 0));
            bodies[w]->setLinearVelocity(c.Velocity);
            bodies[w]->setFriction(c.Friction);
            bodies[w]->setRestitution(c.Restitution);
        }
        float lowest = 1e9f, highest = -1e9f;
        for (int step = 0; step < 160; ++step) {
            for (World* w : worlds) w->Bullet->stepSimulation(STEP, 0);
            const btVector3& a = bodies[0]->getWorldTransform().getOrigin();
            const btVector3& b = bodies[1]->getWorldTransform().getOrigin();
            ASSERT_NEAR(a.x(), b.x(), 2e-3f) << "step " << step;
            ASSERT_NEAR(a.y(), b.y(), 2e-3f) << "step " << step;
            ASSERT_NEAR(a.z(), b.z(), 2e-3f) << "step " << step;
            ASSERT_NEAR(bodies[0]->getLinearVelocity().distance(bodies[1]->getLinearVelocity()), 0.0f, 2e-2f)
                << "step " << step;
            ASSERT_EQ(bodies[0]->isActive(), bodies[1]->isActive()) << "step " << step;
            if (step > 60) lowest = std::min(lowest, b.y()), highest = std::max(highest, b.y());
            // Never held by Bullet's contact.
            ASSERT_EQ(ours.ManifoldsWithPoints(), 0);
        }
        // Down on the top face by the end, where Bullet's body is.
        const float rest = c.Shape == "sphere" ? 0.4f : 0.5f;
        if (c.Restitution == 0) {
            EXPECT_NEAR(lowest, rest, 1e-3f);
            EXPECT_NEAR(highest, rest, 1e-3f);
        }
    }
}

// A body that slides while others push it: the ground still holds it at its height, and Bullet's
// own pairs (the push) still work.
TEST(FlatGroundTest, APushedBodyStaysOnTheGroundAndPairsBeyondThePassStayWithBullet) {
    World ours(true);
    ours.Ground();
    btRigidBody* pushed = ours.Upright(ShapeOf("capsule"), btVector3(0, 0.5f, 0));
    btRigidBody* pusher = ours.Upright(ShapeOf("capsule"), btVector3(-0.7f, 0.5f, 0));
    // A body that can turn, and a body on a small block, meet their supports through Bullet.
    btRigidBody* turning = ours.Add(ShapeOf("box"), 1, World::Place(5, 0.5f, 8));
    ours.Add(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)), 0, World::Place(-5, 0.5f, 8));
    btRigidBody* onBlock = ours.Upright(ShapeOf("capsule"), btVector3(-5, 1.5f, 8));
    // Past the ground's edge a body is not held up.
    btRigidBody* overEdge = ours.Upright(ShapeOf("capsule"), btVector3(30.5f, 0.5f, 0));
    for (int step = 0; step < 100; ++step) {
        pusher->setLinearVelocity(btVector3(3, pusher->getLinearVelocity().y(), 0));
        pusher->activate(true);
        ours.Bullet->stepSimulation(STEP, 0);
        ASSERT_NEAR(pushed->getWorldTransform().getOrigin().y(), 0.5f, 2e-3f) << "step " << step;
        ASSERT_NEAR(pusher->getWorldTransform().getOrigin().y(), 0.5f, 2e-3f) << "step " << step;
    }
    EXPECT_GT(pushed->getWorldTransform().getOrigin().x(), 1.0f);
    EXPECT_NEAR(turning->getWorldTransform().getOrigin().y(), 0.5f, 1e-2f);
    EXPECT_NEAR(onBlock->getWorldTransform().getOrigin().y(), 1.5f, 1e-2f);
    EXPECT_LT(overEdge->getWorldTransform().getOrigin().y(), -1.0f);
    // The push, the turning body's ground, the block: Bullet's manifolds.
    EXPECT_EQ(ours.ManifoldsWithPoints(), 3);
    ASSERT_EQ(ours.Crowd->Ground().Touching().size(), 2u);
}

TEST(FlatGroundTest, ThePassTakesOnlyBodiesThatCannotTurnOverALargeLevelSolidBox) {
    World w(true);
    btRigidBody* ground = w.Ground();
    const btVector3 large(30, 0.5f, 30);
    btRigidBody* yawed = w.Ground(large, btTransform(btQuaternion(btVector3(0, 1, 0), 0.7f), btVector3(0, -10, 0)));
    btRigidBody* tilted = w.Ground(large, btTransform(btQuaternion(btVector3(1, 0, 0), 0.1f), btVector3(0, -20, 0)));
    btRigidBody* wall = w.Ground(btVector3(0.5f, 2, 30), World::Place(40, 1, 0));
    btRigidBody* ball = w.Add(new btSphereShape(30), 0, World::Place(0, -60, 0));
    btRigidBody* soldier = w.Upright(ShapeOf("capsule"), btVector3(0, 0.5f, 0));
    btRigidBody* turning = w.Add(ShapeOf("capsule"), 1, World::Place(3, 0.5f, 0));
    btRigidBody* kinematic = w.Upright(ShapeOf("capsule"), btVector3(6, 0.5f, 0));
    kinematic->setCollisionFlags(kinematic->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    btRigidBody* ghost = w.Upright(ShapeOf("capsule"), btVector3(9, 0.5f, 0));
    ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    btRigidBody* locked = w.Upright(ShapeOf("capsule"), btVector3(12, 0.5f, 0));
    locked->setLinearFactor(btVector3(1, 0, 1));
    btRigidBody* iceGround = w.Ground();
    iceGround->setCollisionFlags(iceGround->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);

    const eng::FlatGround& pass = w.Crowd->Ground();
    struct Case {
        const char* Name;
        const btCollisionObject* Body;
        const btCollisionObject* Ground;
        bool Takes;
    };
    const Case cases[] = {
        {"soldier on the ground", soldier, ground, true},
        {"soldier on a ground turned about the vertical", soldier, yawed, true},
        {"soldier on a tilted box", soldier, tilted, false},
        {"soldier at a wall", soldier, wall, false},
        {"soldier on a large ball", soldier, ball, false},
        {"soldier on a trigger box", soldier, iceGround, false},
        {"a body that turns", turning, ground, false},
        {"a kinematic body", kinematic, ground, false},
        {"a trigger body", ghost, ground, false},
        {"a body that cannot move up", locked, ground, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pass.Takes(*c.Body, *c.Ground), c.Takes) << c.Name;
        EXPECT_EQ(pass.Takes(*c.Ground, *c.Body), c.Takes) << c.Name << ", the other way round";
    }
    w.Crowd->Ground().SetEnabled(false);
    EXPECT_FALSE(pass.Takes(*soldier, *ground));
}

// Every body's bits over the crowd scene with the pass and the straight moves on, as the engine
// world steps it, folded into one number; half the soldiers face another way. It changes only when
// the ground's rules, the moves or the passes around them change their results.
TEST(FlatGroundTest, TheCrowdSceneWithTheFlatGroundKeepsItsRecordedTrace) {
    eng::PairFilter filter;
    crowd::Scene scene(nullptr, 1, [&](btDispatcher* pD, btBroadphaseInterface* pB, btConstraintSolver* pS,
                                       btCollisionConfiguration* pC) {
        auto world = std::make_unique<eng::CrowdWorld>(pD, pB, pS, pC);
        world->Ground().SetEnabled(true);
        world->SetStraightMoves(true);
        filter.UseGround(&world->Ground());
        world->getPairCache()->setOverlapFilterCallback(&filter);
        return std::unique_ptr<btDiscreteDynamicsWorld>(std::move(world));
    });
    for (size_t i = 0; i < scene.Soldiers.size(); i += 2) {
        btTransform facing = scene.Soldiers[i]->getWorldTransform();
        facing.setRotation(btQuaternion(btVector3(0, 1, 0), 0.3f * static_cast<float>(i)));
        scene.Soldiers[i]->setWorldTransform(facing);
    }
    // The scene stops its soldiers turning once they are in: they meet the filter again, in order.
    for (const auto& b : scene.Bodies) {
        scene.World->removeRigidBody(b.get());
        scene.World->addRigidBody(b.get());
    }
    std::uint64_t digest = 1469598103934665603ull;
    auto fold = [&](const btVector3& pV) {
        for (int i = 0; i < 3; ++i) digest = (digest ^ std::bit_cast<std::uint32_t>(pV[i])) * 1099511628211ull;
    };
    float lowest = 1, highest = 0;
    for (int step = 0; step < 300; ++step) {
        scene.Step(step);
        for (const btRigidBody* s : scene.Soldiers) {
            lowest = std::min(lowest, s->getWorldTransform().getOrigin().y());
            highest = std::max(highest, s->getWorldTransform().getOrigin().y());
        }
        for (const auto& b : scene.Bodies) {
            fold(b->getWorldTransform().getOrigin());
            fold(b->getLinearVelocity());
            for (int r = 0; r < 3; ++r) fold(b->getWorldTransform().getBasis()[r]);
            digest = (digest ^ static_cast<std::uint64_t>(b->getActivationState())) * 1099511628211ull;
        }
    }
    // The scene did what it is for: the blocks met and pushed, and the sleepers were woken. No
    // soldier sank into the ground, not even those the start put half inside a neighbour, and none
    // was lifted much by the crowd (stock Bullet's soldiers sink 4 mm and rise 5 cm here).
    EXPECT_GT(scene.Soldiers.front()->getWorldTransform().getOrigin().x(), -4.0f);
    EXPECT_GT(lowest, 0.5f - 1e-3f);
    EXPECT_LT(highest, 0.5f + 0.03f);
    EXPECT_TRUE(scene.Sleepers.front()->isActive());
    EXPECT_EQ(digest, 6786848767957647034ull);
}

// Through the engine: a soldier lands, jumps and lands again, and hears the same events at the
// same steps whether the ground holds it up by contact or by the pass.
TEST_F(PhysicsTest, ContactEventsWithTheGroundAreTheSameWithTheFlatGroundOnAndOff) {
    auto& world = eng::PhysicsWorld::Instance();
    EXPECT_TRUE(world.FlatGroundOn());
    std::vector<std::string> heard[2];
    int contacts[2][3] = {};
    for (const bool on : {false, true}) {
        world.SetFlatGround(on);
        eng::GameObject& ground = Ground();
        eng::GameObject& soldier = Capsule("Soldier", {0, 0.4f, 0}, FRIEND, false);
        auto* body = soldier.GetComponent<eng::Rigidbody>();
        body->SetUseGravity(true);
        std::vector<std::string>& log = heard[on ? 1 : 0];
        auto mark = [&](int pStep) {
            for (const std::string& e : Events(soldier)) log.push_back(std::to_string(pStep) + " " + e);
            Events(soldier).clear();
        };
        for (int step = 0; step < 120; ++step) {
            if (step == 40) body->SetVelocity({0, 4, 0});
            Steps(1);
            mark(step);
            if (step == 30) contacts[on][0] = world.ContactCount();
            if (step == 50) contacts[on][1] = world.ContactCount();
        }
        contacts[on][2] = world.ContactCount();
        EXPECT_NEAR(soldier.GetTransform().GetPosition().y, 0.0f, 2e-3f);
        eng::Destroy(&soldier);
        eng::Destroy(&ground);
        Steps(1);
    }
    EXPECT_EQ(heard[1], heard[0]);
    EXPECT_EQ(heard[0].size(), 3u);  // lands, leaves, lands
    for (int i = 0; i < 3; ++i) EXPECT_EQ(contacts[1][i], contacts[0][i]) << i;
}

}  // namespace
