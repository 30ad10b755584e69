// One fixed step of two armies of walking upright capsules on two layers (same-side soldiers pass
// through each other, the sides collide), on a static ground.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr int FRIEND = 9;
constexpr int ENEMY = 10;

// Bodies[i] and Sides[i] describe the same soldier, so both lists must grow together. The pointers
// do not own: the bodies belong to their GameObjects, so an Army must not be used after the next
// Runtime::Reset.
struct Army {
    std::vector<eng::Rigidbody*> Bodies;
    std::vector<int> Sides;
};

Army Build(int pCount) {
    eng::Runtime::Reset();
    eng::Random::Seed(7);
    auto& world = eng::PhysicsWorld::Instance();
    world.SetLayerCollision(FRIEND, FRIEND, false);
    world.SetLayerCollision(ENEMY, ENEMY, false);
    world.SetLayerCollision(FRIEND, ENEMY, true);

    eng::GameObject& ground = *eng::GameObject::Create("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height the soldiers are
    // placed at.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<eng::BoxCollider>()->SetSize({200, 1, 200});

    Army army;
    for (int i = 0; i < pCount; ++i) {
        const int side = i % 2;
        eng::GameObject& o = *eng::GameObject::Create("Soldier");
        o.SetLayer(side == 0 ? FRIEND : ENEMY);
        // Two blocks of soldiers 16 units apart, facing each other.
        const float x = eng::Random::Range(-15.0f, 15.0f);
        // Side 0 lands in z -14 to -2 and side 1 in 2 to 14, so at least 4 units separate the
        // fronts at the start.
        const float z = (side == 0 ? -8.0f : 8.0f) + eng::Random::Range(-6.0f, 6.0f);
        o.GetTransform().SetPosition({x, 0, z});
        auto* rb = o.AddComponent<eng::Rigidbody>();
        rb->SetFreezeRotation(true);
        rb->SetNeverSleep(true);
        auto* c = o.AddComponent<eng::CapsuleCollider>();
        c->SetCenter({0, 1, 0});
        c->SetRadius(0.4f);
        army.Bodies.push_back(rb);
        army.Sides.push_back(side);
    }
    return army;
}

void Walk(const Army& pArmy) {
    for (size_t i = 0; i < pArmy.Bodies.size(); ++i) {
        eng::Rigidbody* rb = pArmy.Bodies[i];
        const float dir = pArmy.Sides[i] == 0 ? 1.0f : -1.0f;
        const glm::vec3 v = rb->GetVelocity();
        // Forward speed is set anew before each step, since contacts can change it. x is zeroed to
        // drop sideways pushes, and y is kept so that falling stays with the physics.
        rb->SetVelocity({0, v.y, 3.0f * dir});
    }
}

void BM_FixedStep(benchmark::State& pState) {
    eng::Log::SetConsoleEnabled(false);
    const int count = static_cast<int>(pState.range(0));
    Army army = Build(count);
    auto& world = eng::PhysicsWorld::Instance();
    // Settle and let the fronts meet, so the step measured includes contacts.
    for (int i = 0; i < 150; ++i) {
        // 150 steps of 0.02 s are 3 s; at 3 units/s each side walks up to 9 units, enough to close
        // the 16 between the block centres.
        Walk(army);
        world.FixedStep(0.02f);
    }
    for (auto _ : pState) {
        Walk(army);
        world.FixedStep(0.02f);
    }
    pState.counters["bodies"] = world.BodyCount();
    // This is the count after the last step, not an average over the run, and it must be read
    // before the reset.
    pState.counters["contacts"] = world.ContactCount();
    eng::Runtime::Reset();
}

}  // namespace

BENCHMARK(BM_FixedStep)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
