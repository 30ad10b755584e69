#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

namespace {

class TransformTest : public testsupport::EngineTest {};

void ExpectNear(const glm::vec3& pActual, const glm::vec3& pExpected, float pTolerance = 1e-4f) {
    EXPECT_NEAR(glm::distance(pActual, pExpected), 0.0f, pTolerance) << pActual.x << ", " << pActual.y << ", "
                                                                     << pActual.z;
}

// Angles are applied Z, then X, then Y; forward is +Z and up is +Y.
TEST_F(TransformTest, EulerAnglesTurnInTheAgreedOrder) {
    struct Case {
        glm::vec3 Euler;
        glm::vec3 Forward;
    };
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}},
        {{90, 0, 0}, {0, -1, 0}},
        {{0, 0, 90}, {0, 0, 1}},
        {{90, 90, 0}, {0, -1, 0}},
        {{30, 180, 0}, {0, -0.5f, -0.8660254f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Euler.x << "," << c.Euler.y << "," << c.Euler.z);
        ExpectNear(eng::EulerToQuat(c.Euler) * glm::vec3(0, 0, 1), c.Forward);
        const glm::quat back = eng::EulerToQuat(eng::QuatToEuler(eng::EulerToQuat(c.Euler)));
        EXPECT_NEAR(std::fabs(glm::dot(back, eng::EulerToQuat(c.Euler))), 1.0f, 1e-5f);
    }
    ExpectNear(eng::EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    ExpectNear(eng::QuatToEuler(eng::EulerToQuat({10, 350, 20})), {10, 350, 20}, 1e-3f);
}

TEST_F(TransformTest, ParentingKeepsOrSetsTheWorldPlacement) {
    eng::Transform& parent = eng::GameObject::Create("parent")->GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(2.0f));
    eng::Transform& a = eng::GameObject::Create("a")->GetTransform();
    a.SetPosition({10, 0, 4});
    a.SetParent(&parent);  // world placement stays
    ExpectNear(a.GetPosition(), {10, 0, 4});
    ExpectNear(a.GetLocalPosition(), {-2, 0, 0});
    ExpectNear(a.GetLossyScale(), glm::vec3(1.0f));

    eng::Transform& b = eng::GameObject::Create("b", &parent)->GetTransform();
    b.SetLocalPosition({0, 0, 1});
    ExpectNear(b.GetPosition(), {12, 0, 0});
    parent.SetPosition({0, 5, 0});
    ExpectNear(b.GetPosition(), {2, 5, 0});  // a child follows its parent
    ExpectNear(parent.InverseTransformPoint(b.GetPosition()), {0, 0, 1});

    eng::GameObject::Create("Body", &b.GetGameObject().GetTransform());
    EXPECT_EQ(parent.Find("b/Body")->GetGameObject().GetName(), "Body");
    EXPECT_EQ(parent.Find("b/None"), nullptr);

    b.LookAt(b.GetPosition() + glm::vec3(0, 0, -3));
    ExpectNear(b.Forward(), {0, 0, -1});
}

}  // namespace
