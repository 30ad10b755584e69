#include "game/battle/BattleStepClock.h"

#include "engine/core/Runtime.h"

namespace game {
namespace {

std::uint64_t sEpoch = 1;

// Before the physics step, so a search made from a contact handler sees the step's new places.
class StepCounter : public eng::EngineSystem {
public:
    StepCounter() : eng::EngineSystem(STAGE_BEFORE_PHYSICS) {}
    void FixedStep(float /*pFixedDelta*/) override { ++sEpoch; }
    void AfterUpdate(float /*pDelta*/, float /*pUnscaledDelta*/) override { ++sEpoch; }
    void OnReset() override { ++sEpoch; }
};

}  // namespace

std::uint64_t BattleStepClock::Epoch() { return sEpoch; }

void BattleStepClock::Install() {
    static bool sInstalled = false;
    if (sInstalled) return;
    sInstalled = true;
    static StepCounter sCounter;
    eng::Runtime::AddSystem(&sCounter);
}

}  // namespace game
