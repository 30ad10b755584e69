// One fixed step of a running battle: the soldiers' state machines and target searches, the physics
// world and its contact events. Both sides fight with effectively endless hit points, so the battle
// stays at its size; half of each side are archers.
//
// Beside it, in the same loop, a plain Bullet world built for the same scene: a box ground, the same
// capsules at the soldiers' places on the same layers, the same solver passes, each capsule given
// the velocity its soldier chose for that step. Steps alternate between the two, so a busy machine
// slows both alike; "ratio" is the battle's median step over plain Bullet's median step.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/SoldierUnit.h"
#include "game/content/BattleTemplates.h"
#include "game/foundation/GameConfig.h"

#if defined(__SANITIZE_ADDRESS__)
#define GL_COUNT_ALLOCATIONS 0
#else
#define GL_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> sAllocations{0};
}

#if GL_COUNT_ALLOCATIONS
// The replacement pairs malloc with free; the compiler cannot tell once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t pSize) {
    sAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(pSize ? pSize : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* pPtr) noexcept { std::free(pPtr); }
void operator delete(void* pPtr, std::size_t) noexcept { std::free(pPtr); }
#endif

namespace {

// The machine may be shared: the step is timed in this thread's CPU time, so waiting for a core
// does not count. WebAssembly has no such clock: there the wall clock times it.
double ThreadSeconds() {
    timespec t{};
#ifdef __EMSCRIPTEN__
    clock_gettime(CLOCK_MONOTONIC, &t);
#else
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
#endif
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Marks a point of the fixed step: before physics, right after the components' FixedUpdate (the
// soldiers' states and searches); otherwise at the end of the step (physics and its contact events).
class StepMarker : public eng::EngineSystem {
public:
    explicit StepMarker(int pStage) : eng::EngineSystem(pStage) {}
    void FixedStep(float) override {
        Time = ThreadSeconds();
        Allocations = sAllocations.load(std::memory_order_relaxed);
        ++Steps;
        if (Capture) {
            // The soldiers' chosen velocities for the plain world; not part of the step's time.
            Capture();
            CaptureSeconds += ThreadSeconds() - Time;
        }
    }
    double Time = 0.0;
    long Allocations = 0;
    long Steps = 0;
    std::function<void()> Capture;
    double CaptureSeconds = 0.0;
};

struct Markers {
    StepMarker AfterSoldiers{eng::EngineSystem::STAGE_BEFORE_PHYSICS};
    StepMarker AtEnd{eng::EngineSystem::STAGE_DEFAULT};
};

Markers& StepMarkers() {
    static Markers sMarkers;
    static bool sAdded = false;
    if (!sAdded) {
        eng::Runtime::AddSystem(&sMarkers.AfterSoldiers);
        eng::Runtime::AddSystem(&sMarkers.AtEnd);
        sAdded = true;
    }
    return sMarkers;
}

void AddAttr(game::GameConfig& pConfig, int pType, int pGrade, game::AttackType pAtk, float pDistance) {
    auto a = std::make_shared<game::UnitAttributes>();
    a->Key = game::UnitAttributes::MakeKey(pType, pGrade);
    a->UnitType = pType;
    a->Grade = pGrade;
    a->MoveSpeed = 100.0f;
    a->TotalHp = 1000000000;
    a->AtkType = pAtk;
    a->AtkPoint = 1;
    a->AtkInterval = 1.0f;
    a->AtkDistance = pDistance;
    a->Mass = 1.0f;
    a->Scale = 1.0f;
    a->ColliderR = 0.3f;
    a->ColliderH = 1.0f;
    pConfig.UnitAttrs.push_back(a);
}

void SetUpBattle(int pPerSide) {
    eng::Runtime::Reset();
    eng::Preferences::ResetMemory();
    eng::Log::SetConsoleEnabled(false);
    eng::Random::Seed(7);
    game::BattleTemplates::Register();
    auto config = std::make_shared<game::GameConfig>();
    AddAttr(*config, 10101, 3, game::AttackType::Near, 0.0f);
    AddAttr(*config, 10103, 3, game::AttackType::Far, 8.0f);
    AddAttr(*config, 10100, 3, game::AttackType::Near, 0.0f);
    game::GameConfig::SetInstance(config);

    auto* ground = eng::GameObject::Create("Ground")->AddComponent<eng::BoxCollider>();
    ground->SetSize(glm::vec3(1000.0f, 1.0f, 1000.0f));
    ground->SetCenter(glm::vec3(0.0f, -0.5f, 0.0f));
    auto* army = eng::GameObject::Create("ArmyManager")->AddComponent<game::ArmyManager>();
    auto* enemy = eng::GameObject::Create("EnemyManager")->AddComponent<game::EnemyManager>();
    enemy->SoldierPosZs = {10.0f};

    // Two facing blocks, archers in the back rows, 1.2 units apart.
    const int columns = std::max(6, static_cast<int>(std::ceil(std::sqrt(pPerSide * 2.0))));
    for (int i = 0; i < pPerSide; ++i) {
        const int row = i / columns, col = i % columns;
        const bool archer = i >= pPerSide / 2;
        const float x = (static_cast<float>(col) - columns * 0.5f) * 1.2f;
        const float dz = 2.0f + static_cast<float>(row) * 1.2f;
        game::SoldierUnit* f = army->CreateSoldier(archer ? 10103 : 10101, 3, true);
        f->GetTransform().SetPosition(glm::vec3(x, 0.0f, -dz));
        game::SoldierUnit* e = enemy->CreateSoldier(archer ? 10103 : 10100, 3, true, 100);
        e->GetTransform().SetPosition(glm::vec3(x, 0.0f, dz));
    }
    for (int i = 0; i < 24; ++i) eng::Runtime::Frame(0.02f);  // spawned and frozen
    army->ActiveAllSoldier();
    enemy->ActiveAllSoldier();
    // 6 s: the fronts have met, every soldier has fought and the archers shoot at their pace. (Left
    // much longer, soldiers that never die press into one heap, which no real battle reaches.)
    for (int i = 0; i < 300; ++i) eng::Runtime::Frame(0.02f);
}

// The battle's soldiers as bare Bullet bodies. Only the soldiers and the ground: arrows, bases and
// the game's events are the project's own work, which the ratio is meant to show.
class PlainWorld {
public:
    PlainWorld() : mDispatcher(&mConfig), mWorld(&mDispatcher, &mBroadphase, &mSolver, &mConfig) {
        mWorld.getSolverInfo().m_numIterations = 6;
        mWorld.setGravity(btVector3(0, -9.81f, 0));
        mGround = std::make_unique<btBoxShape>(btVector3(500.0f, 0.5f, 500.0f));
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, mGround.get());
        info.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        mGroundBody = std::make_unique<btRigidBody>(info);
        mWorld.addRigidBody(mGroundBody.get(), 1, -1);
    }
    ~PlainWorld() {
        for (auto& b : mBodies) mWorld.removeRigidBody(b.get());
        mWorld.removeRigidBody(mGroundBody.get());
    }

    void AddSoldier(const eng::Rigidbody& pBody, const eng::CapsuleCollider& pCapsule) {
        const float r = pCapsule.GetRadius();
        const float line = std::max(pCapsule.GetHeight() * 0.5f, r) - r;
        auto shape = std::make_unique<btCapsuleShape>(r, 2.0f * line);
        const float mass = std::max(pBody.GetMass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        const glm::vec3 p = pBody.GetPosition() + pCapsule.GetCenter();
        info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
        auto body = std::make_unique<btRigidBody>(info);
        body->setAngularFactor(0.0f);
        body->forceActivationState(DISABLE_DEACTIVATION);
        const int layer = pBody.GetGameObject().GetLayer();
        int mask = 0;
        for (int l = 0; l < eng::PhysicsWorld::LAYER_COUNT; ++l)
            if (eng::PhysicsWorld::Instance().GetLayerCollision(layer, l)) mask |= 1 << l;
        mWorld.addRigidBody(body.get(), 1 << layer, mask | 1);
        mGroundBody->getBroadphaseHandle()->m_collisionFilterMask |= 1 << layer;
        mShapes.push_back(std::move(shape));
        mBodies.push_back(std::move(body));
    }

    void SetVelocity(size_t pIndex, const glm::vec3& pVelocity) {
        mBodies[pIndex]->setLinearVelocity(btVector3(pVelocity.x, pVelocity.y, pVelocity.z));
    }
    void Step() { mWorld.stepSimulation(0.02f, 1, 0.02f); }
    int Contacts() {
        int n = 0;
        for (int i = 0; i < mDispatcher.getNumManifolds(); ++i)
            if (mDispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0) ++n;
        return n;
    }

private:
    btDefaultCollisionConfiguration mConfig;
    btCollisionDispatcher mDispatcher;
    btDbvtBroadphase mBroadphase;
    btSequentialImpulseConstraintSolver mSolver;
    btDiscreteDynamicsWorld mWorld;
    std::unique_ptr<btBoxShape> mGround;
    std::unique_ptr<btRigidBody> mGroundBody;
    std::vector<std::unique_ptr<btCapsuleShape>> mShapes;
    std::vector<std::unique_ptr<btRigidBody>> mBodies;
};

template <typename T>
double Median(std::vector<T> pValues) {
    if (pValues.empty()) return 0.0;
    std::nth_element(pValues.begin(), pValues.begin() + static_cast<long>(pValues.size() / 2), pValues.end());
    return static_cast<double>(pValues[pValues.size() / 2]);
}

double Mean(const std::vector<long>& pValues) {
    double sum = 0.0;
    for (long v : pValues) sum += static_cast<double>(v);
    return pValues.empty() ? 0.0 : sum / static_cast<double>(pValues.size());
}

void BM_BattleStep(benchmark::State& pState) {
    Markers& m = StepMarkers();
    const int perSide = static_cast<int>(pState.range(0));
    SetUpBattle(perSide);

    std::vector<eng::Rigidbody*> soldiers;
    PlainWorld plain;
    for (game::SoldierUnit* s : eng::Runtime::FindObjectsOfType<game::SoldierUnit>()) {
        auto* body = s->GetComponent<eng::Rigidbody>();
        auto* capsule = s->GetComponent<eng::CapsuleCollider>();
        if (!body || !capsule || body->IsKinematic()) continue;
        soldiers.push_back(body);
        plain.AddSoldier(*body, *capsule);
    }
    std::vector<glm::vec3> velocities(soldiers.size());
    m.AfterSoldiers.Capture = [&] {
        for (size_t i = 0; i < soldiers.size(); ++i) velocities[i] = soldiers[i]->GetVelocity();
    };
    for (int i = 0; i < 20; ++i) {  // the plain world settles onto its ground
        eng::Runtime::Frame(0.02f);
        for (size_t k = 0; k < soldiers.size(); ++k) plain.SetVelocity(k, velocities[k]);
        plain.Step();
    }

    // GL_BENCH_BATTLE_ONLY=1 leaves the plain world standing still, so a profile shows only ours.
    const char* battleOnly = std::getenv("GL_BENCH_BATTLE_ONLY");
    const bool stepPlain = !(battleOnly && *battleOnly && *battleOnly != '0');
    long steps = 0;
    double soldierSeconds = 0.0;
    // The rest of the frame after the step: the soldiers' timers (their shots and the searches
    // for a target) and the arrows' flight.
    double afterStepSeconds = 0.0;
    // Per step, kept outside the timed part; the median is the steady state (a soldier's first
    // visit to a state, or a list growing to a new size, allocates once).
    std::vector<long> soldierAllocs, physicsAllocs, frameAllocs;
    std::vector<double> battleTimes, plainTimes;
    soldierAllocs.reserve(1 << 16);
    physicsAllocs.reserve(1 << 16);
    frameAllocs.reserve(1 << 16);
    battleTimes.reserve(1 << 16);
    plainTimes.reserve(1 << 16);
    for (auto _ : pState) {
        const long before = sAllocations.load(std::memory_order_relaxed);
        const long stepsBefore = m.AtEnd.Steps;
        m.AfterSoldiers.CaptureSeconds = 0.0;
        const double start = ThreadSeconds();
        eng::Runtime::Frame(0.02f);
        afterStepSeconds += ThreadSeconds() - m.AtEnd.Time;
        const long after = sAllocations.load(std::memory_order_relaxed);
        if (m.AtEnd.Steps != stepsBefore + 1) pState.SkipWithError("a frame of 0.02 s ran other than one fixed step");
        const double battle = m.AtEnd.Time - start - m.AfterSoldiers.CaptureSeconds;
        pState.SetIterationTime(battle);
        soldierSeconds += m.AfterSoldiers.Time - start;

        const double plainStart = ThreadSeconds();
        if (stepPlain) {
            for (size_t k = 0; k < soldiers.size(); ++k) plain.SetVelocity(k, velocities[k]);
            plain.Step();
        }
        const double plainTime = ThreadSeconds() - plainStart;
        if (soldierAllocs.size() < soldierAllocs.capacity()) {
            soldierAllocs.push_back(m.AfterSoldiers.Allocations - before);
            physicsAllocs.push_back(m.AtEnd.Allocations - m.AfterSoldiers.Allocations);
            frameAllocs.push_back(after - before);
            battleTimes.push_back(battle);
            plainTimes.push_back(plainTime);
        }
        ++steps;
    }
    m.AfterSoldiers.Capture = nullptr;
    const double n = steps ? static_cast<double>(steps) : 1.0;
    pState.counters["soldiers"] = perSide * 2.0;
    // The components' pass (states, searches, velocities) and the physics world's part of the step.
    pState.counters["soldier_ms"] = soldierSeconds / n * 1e3;
    pState.counters["after_step_ms"] = afterStepSeconds / n * 1e3;
    pState.counters["soldier_allocs"] = Median(soldierAllocs);
    pState.counters["physics_allocs"] = Median(physicsAllocs);
    // The whole frame: fixed step, Update (arrows flying), routines, LateUpdate, freeing.
    pState.counters["frame_allocs"] = Median(frameAllocs);
    pState.counters["frame_allocs_mean"] = Mean(frameAllocs);
    // The second half of the run: pools and lists have grown to the battle's size by then.
    pState.counters["steady_allocs_mean"] =
        Mean(std::vector<long>(frameAllocs.begin() + static_cast<long>(frameAllocs.size() / 2), frameAllocs.end()));
    pState.counters["contacts"] = eng::PhysicsWorld::Instance().ContactCount();
    const double battleMedian = Median(battleTimes);
    const double plainMedian = Median(plainTimes);
    pState.counters["battle_ms"] = battleMedian * 1e3;
    pState.counters["bullet_ms"] = plainMedian * 1e3;
    pState.counters["bullet_contacts"] = plain.Contacts();
    pState.counters["ratio"] = plainMedian > 0.0 ? battleMedian / plainMedian : 0.0;
    eng::Runtime::Reset();
    game::GameConfig::SetInstance(nullptr);
}

BENCHMARK(BM_BattleStep)->Arg(18)->Arg(250)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
