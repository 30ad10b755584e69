#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/VelocityBatch.h"
#include "support/EngineTest.h"

namespace battletest {
namespace {

// Chooses its body's velocity in the step's pass over the components, from a list, one a step.
class Driver : public eng::Component {
public:
    std::vector<glm::vec3> Plan;
    size_t Next = 0;
    void FixedUpdate() override {
        if (Next < Plan.size()) game::VelocityBatch::Set(*GetComponent<eng::Rigidbody>(), Plan[Next++]);
    }
};

class VelocityBatchTest : public testsupport::EngineTest {};

// Every step must move the body by the velocity chosen in that step's own pass: a hand-over held
// into the next step, or lost, shows as a step moved by the previous velocity.
TEST_F(VelocityBatchTest, EachStepMovesByTheVelocityChosenInItsOwnPass) {
    game::VelocityBatch::Install();
    eng::GameObject& o = *eng::GameObject::Create("Walker");
    auto* body = o.AddComponent<eng::Rigidbody>();
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    body->SetNeverSleep(true);
    o.AddComponent<eng::CapsuleCollider>();
    auto* driver = o.AddComponent<Driver>();
    driver->Plan = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, {-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.5f}};
    RunFrames(1, eng::Time::FIXED_DELTA_TIME);  // the first step brings the body into the world
    for (size_t step = 1; step < driver->Plan.size(); ++step) {
        const glm::vec3 before = o.GetTransform().GetPosition();
        RunFrames(1, eng::Time::FIXED_DELTA_TIME);
        const glm::vec3 moved = o.GetTransform().GetPosition() - before;
        const glm::vec3 want = driver->Plan[step] * eng::Time::FIXED_DELTA_TIME;
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(moved[axis], want[axis], 1e-5f) << "step " << step;
    }
    // Outside the pass the velocity is the body's at once.
    game::VelocityBatch::Set(*body, glm::vec3(0.0f, 0.0f, -4.0f));
    EXPECT_EQ(body->GetVelocity(), glm::vec3(0.0f, 0.0f, -4.0f));
}

}  // namespace
}  // namespace battletest
