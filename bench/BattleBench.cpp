// One fixed step of a running battle: the soldiers' state machines and target searches, the physics
// world and its contact events. Both sides fight with effectively endless hit points, so the battle
// stays at its size; half of each side are archers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <ctime>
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
#include "engine/physics/PhysicsWorld.h"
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
// does not count.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Marks a point of the fixed step: registered before the physics world, it runs right after the
// components' FixedUpdate (the soldiers' states and searches); registered after it, at the end of
// the step (physics and its contact events).
class StepMarker : public eng::EngineSystem {
public:
    void FixedStep(float) override {
        Time = ThreadSeconds();
        Allocations = sAllocations.load(std::memory_order_relaxed);
        ++Steps;
    }
    double Time = 0.0;
    long Allocations = 0;
    long Steps = 0;
};

struct Markers {
    StepMarker AfterSoldiers;
    StepMarker AtEnd;
};

Markers& StepMarkers() {
    static Markers sMarkers;
    static bool sAdded = false;
    if (!sAdded) {
        eng::Runtime::AddSystem(&sMarkers.AfterSoldiers);
        eng::PhysicsWorld::Instance();  // registers the world, between the two markers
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

double Median(std::vector<long> pValues) {
    if (pValues.empty()) return 0.0;
    std::nth_element(pValues.begin(), pValues.begin() + static_cast<long>(pValues.size() / 2), pValues.end());
    return static_cast<double>(pValues[pValues.size() / 2]);
}

void BM_BattleStep(benchmark::State& pState) {
    Markers& m = StepMarkers();
    const int perSide = static_cast<int>(pState.range(0));
    SetUpBattle(perSide);
    long steps = 0;
    double soldierSeconds = 0.0;
    // Per step, kept outside the timed part; the median is the steady state (a soldier's first
    // visit to a state, or a list growing to a new size, allocates once).
    std::vector<long> soldierAllocs, physicsAllocs;
    soldierAllocs.reserve(1 << 16);
    physicsAllocs.reserve(1 << 16);
    for (auto _ : pState) {
        const long before = sAllocations.load(std::memory_order_relaxed);
        const long stepsBefore = m.AtEnd.Steps;
        const double start = ThreadSeconds();
        eng::Runtime::Frame(0.02f);
        if (m.AtEnd.Steps != stepsBefore + 1) pState.SkipWithError("a frame of 0.02 s ran other than one fixed step");
        pState.SetIterationTime(m.AtEnd.Time - start);
        soldierSeconds += m.AfterSoldiers.Time - start;
        if (soldierAllocs.size() < soldierAllocs.capacity()) {
            soldierAllocs.push_back(m.AfterSoldiers.Allocations - before);
            physicsAllocs.push_back(m.AtEnd.Allocations - m.AfterSoldiers.Allocations);
        }
        ++steps;
    }
    const double n = steps ? static_cast<double>(steps) : 1.0;
    pState.counters["soldiers"] = perSide * 2.0;
    // The components' pass (states, searches, velocities) and the physics world's part of the step.
    pState.counters["soldier_ms"] = soldierSeconds / n * 1e3;
    pState.counters["soldier_allocs"] = Median(soldierAllocs);
    pState.counters["physics_allocs"] = Median(physicsAllocs);
    pState.counters["contacts"] = eng::PhysicsWorld::Instance().ContactCount();
    eng::Runtime::Reset();
    game::GameConfig::SetInstance(nullptr);
}

BENCHMARK(BM_BattleStep)->Arg(18)->Arg(250)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
