#include "game/battle/BattleStepClock.h"

#include "engine/core/Runtime.h"

namespace game {
namespace {

std::uint64_t sEpoch = 1;

class StepCounter : public eng::EngineSystem {
public:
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
