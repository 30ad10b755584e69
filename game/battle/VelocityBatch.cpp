#include "game/battle/VelocityBatch.h"

#include <limits>
#include <vector>

#include "engine/core/Prefetch.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {

struct Held {
    eng::Rigidbody* Body;
    glm::vec3 Velocity;
};

std::vector<Held> sHeld;
// From the end of one physics step to the end of the next step's components' pass; only the
// pass itself also runs inside a fixed step.
bool sOpen = false;

// Right after the components' pass, before anything else of the step looks at a body.
class PassEnd : public eng::EngineSystem {
public:
    PassEnd() : eng::EngineSystem(STAGE_BEFORE_PHYSICS - 1) {}
    void FixedStep(float /*pFixedDelta*/) override {
        VelocityBatch::Flush();
        sOpen = false;
    }
    void OnReset() override {
        sHeld.clear();
        sOpen = false;
    }
};

// After every other part of the step, so the next step's pass is the next thing to set velocities
// inside a fixed step.
class StepEnd : public eng::EngineSystem {
public:
    StepEnd() : eng::EngineSystem(std::numeric_limits<int>::max()) {}
    void FixedStep(float /*pFixedDelta*/) override { sOpen = true; }
};

}  // namespace

void VelocityBatch::Install() {
    static bool sInstalled = false;
    if (sInstalled) return;
    sInstalled = true;
    static PassEnd sPassEnd;
    static StepEnd sStepEnd;
    eng::Runtime::AddSystem(&sPassEnd);
    eng::Runtime::AddSystem(&sStepEnd);
}

void VelocityBatch::Set(eng::Rigidbody& pBody, const glm::vec3& pVelocity) {
    if (sOpen && eng::Time::InFixedStep()) {
        sHeld.push_back(Held{&pBody, pVelocity});
        return;
    }
    pBody.SetVelocity(pVelocity);
}

void VelocityBatch::Flush() {
    constexpr size_t AHEAD = 8;
    const size_t count = sHeld.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + AHEAD < count) eng::PrefetchLines(sHeld[i + AHEAD].Body, 2);
        sHeld[i].Body->SetVelocity(sHeld[i].Velocity);
    }
    sHeld.clear();
}

}  // namespace game
