#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Time.h"

namespace {

// Chooses its body's velocity in the step's pass over the components, from a list, one a step.
class Driver : public eng::Component {
public:
    std::vector<glm::vec3> Plan;
    size_t Next = 0;
    void FixedUpdate() override {
        if (Next < Plan.size()) GetComponent<eng::Rigidbody>()->SetVelocity(Plan[Next++]);
    }
};

class StagedVelocityTest : public PhysicsTest {
protected:
    eng::GameObject& Walker() {
        eng::GameObject& o = *eng::GameObject::Create("Walker");
        auto* body = o.AddComponent<eng::Rigidbody>();
        body->SetUseGravity(false);
        body->SetFreezeRotation(true);
        body->SetNeverSleep(true);
        o.AddComponent<eng::CapsuleCollider>();
        return o;
    }
};

// A velocity is held until the step, yet every step moves the body by the velocity chosen in that
// step's own pass: one held into the next step, or lost, shows as a step moved by another.
TEST_F(StagedVelocityTest, EachStepMovesByTheVelocityChosenInItsOwnPass) {
    eng::GameObject& o = Walker();
    auto* driver = o.AddComponent<Driver>();
    driver->Plan = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, {-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.5f}};
    Steps(1);  // the first step brings the body into the world
    for (size_t step = 1; step < driver->Plan.size(); ++step) {
        const glm::vec3 before = o.GetTransform().GetPosition();
        Steps(1);
        const glm::vec3 moved = o.GetTransform().GetPosition() - before;
        const glm::vec3 want = driver->Plan[step] * eng::Time::FIXED_DELTA_TIME;
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(moved[axis], want[axis], 1e-5f) << "step " << step;
    }
}

// Whatever reaches the body before the step sees the velocity as set: it reads back, an impulse
// adds to it, a later velocity replaces it, and a sleeping body it would wake is awake.
TEST_F(StagedVelocityTest, ReadsAndWritesBeforeTheStepSeeTheVelocityAsSet) {
    eng::GameObject& o = Walker();
    auto* body = o.GetComponent<eng::Rigidbody>();
    body->SetNeverSleep(false);
    Steps(1);
    body->SetVelocity({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(body->GetVelocity(), glm::vec3(1.0f, 0.0f, 0.0f));
    body->AddForce({0.0f, 0.0f, 2.0f}, eng::ForceMode::VelocityChange);
    EXPECT_EQ(body->GetVelocity(), glm::vec3(1.0f, 0.0f, 2.0f));
    body->SetVelocity({0.0f, 0.0f, 3.0f});
    body->SetVelocity({0.0f, 0.0f, -3.0f});
    const glm::vec3 before = o.GetTransform().GetPosition();
    Steps(1);
    EXPECT_NEAR(o.GetTransform().GetPosition().z - before.z, -3.0f * eng::Time::FIXED_DELTA_TIME, 1e-5f);

    body->Sleep();
    ASSERT_TRUE(body->IsSleeping());
    body->SetVelocity({0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(body->IsSleeping());
}

}  // namespace
