/*
 * Cuts boxes into pieces, gives the pieces rigid bodies and blows them apart. One test checks the
 * geometry of the cut alone. Another runs the whole chain, where the order matters: Fragment makes
 * the pieces, Initialise gives them bodies, Explode pushes them. The last asks for fragments of an
 * object that has no mesh.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Fracture.h"
#include "engine/physics/FractureBody.h"

using eng::GameObject;

TEST_F(PhysicsTest, CutBoxFillsTheBoxExactly) {
    const glm::vec3 size{2, 3, 1};
    const auto pieces = eng::Fracture::CutBox(size, {3, 2, 2}, 0.3f);
    ASSERT_EQ(pieces.size(), 12u);
    float volume = 0;
    for (const auto& p : pieces) {
        volume += p.Size.x * p.Size.y * p.Size.z;
        EXPECT_TRUE(glm::all(glm::greaterThan(p.Size, glm::vec3(0.0f))));
        // Center is measured from the middle of the box, so no piece may reach beyond 1, 1.5 or
        // 0.5 along x, y and z; the slack is for rounding.
        EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(p.Center) + p.Size * 0.5f, size * 0.5f + 1e-5f)));
    }
    // 2 x 3 x 1 = 6, so pieces that all lie inside the box can't leave a gap without overlapping
    // elsewhere.
    EXPECT_NEAR(volume, 6.0f, 1e-4f);
}

// A wall standing on the ground, cut and given sleeping bodies, stays up until woken.
TEST_F(PhysicsTest, FragmentsSleepUntilWokenAndAnExplosionScattersThem) {
    Ground();
    GameObject& wall = *GameObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 1, 0});
    auto* mesh = wall.AddComponent<eng::MeshRenderer>();
    mesh->mSize = {2, 2, 0.5f};
    auto* fracture = wall.AddComponent<eng::Fracture>();
    fracture->mPieces = {2, 2, 1};

    eng::Ref<GameObject> root = fracture->Fragment();
    ASSERT_TRUE(root);
    EXPECT_FALSE(wall.IsActiveSelf());
    EXPECT_EQ(root->GetTransform().GetChildCount(), 4);

    auto* body = root->AddComponent<eng::FractureBody>();
    body->mSimulation = eng::FractureSimulation::MeshRoot;
    EXPECT_FALSE(body->HasPhysicsBody());
    body->Initialise();
    ASSERT_EQ(body->GetBodies().size(), 4u);
    RunSeconds(1.0);
    for (eng::Rigidbody* rb : body->GetBodies()) EXPECT_TRUE(rb->IsSleeping());
    // The wall spans y 0 to 2 around its centre at 1; child 2 belongs to the upper row, so its
    // centre stays above 1 while the wall stands.
    const float topBefore = root->GetTransform().GetChild(2)->GetPosition().y;
    EXPECT_GT(topBefore, 1.0f);

    std::vector<glm::vec3> before;
    for (int i = 0; i < 4; ++i) before.push_back(root->GetTransform().GetChild(i)->GetPosition());
    // From behind the wall: every piece goes forward.
    body->Explode(3.0f, {0, 1, -1}, 10.0f);
    RunSeconds(1.0);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = root->GetTransform().GetChild(i)->GetPosition();
        EXPECT_GT(p.z - before[i].z, 0.3f) << "fragment " << i;
        EXPECT_GT(p.y, -0.1f) << "fragment " << i << " stays above the ground";
    }
}

TEST_F(PhysicsTest, FragmentWithoutABoxMeshLogsAnError) {
    GameObject& o = *GameObject::Create("Empty");
    EXPECT_FALSE(o.AddComponent<eng::Fracture>()->Fragment());
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, "Fracture: Empty"));
}
