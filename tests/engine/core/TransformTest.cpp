#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

namespace {

class TransformTest : public testsupport::EngineTest {};

// Compares by the distance between the two points, so the tolerance bounds the combined error of
// the three axes; the actual value is printed on failure.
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
    // In the last case the turn of 30 about X tips forward down to (0, -0.5, 0.866), and the 180
    // about Y then flips its Z to -0.866.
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
        // Different angles can describe one rotation, as with 90 about X, so rotations are
        // compared instead. A quaternion and its negative also mean the same rotation, hence the
        // absolute value.
        EXPECT_NEAR(std::fabs(glm::dot(back, eng::EulerToQuat(c.Euler))), 1.0f, 1e-5f);
    }
    ExpectNear(eng::EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
    // Away from such a case the angles themselves come back, with 350 staying 350 and not turning
    // into -10.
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
    // The world offset is (0, 0, 4). The parent's turn of 90 about Y points its local +X along
    // world -Z, so that is -4 on local X, and its scale of 2 halves it to -2.
    ExpectNear(a.GetLocalPosition(), {-2, 0, 0});
    ExpectNear(a.GetLossyScale(), glm::vec3(1.0f));

    eng::Transform& b = eng::GameObject::Create("b", &parent)->GetTransform();
    b.SetLocalPosition({0, 0, 1});
    // One unit along local Z is doubled by the scale and turned to world +X, so the child stands
    // at 10 + 2 = 12.
    ExpectNear(b.GetPosition(), {12, 0, 0});
    parent.SetPosition({0, 5, 0});
    ExpectNear(b.GetPosition(), {2, 5, 0});  // a child follows its parent
    ExpectNear(parent.InverseTransformPoint(b.GetPosition()), {0, 0, 1});

    eng::GameObject::Create("Body", &b.GetGameObject().GetTransform());
    // A slash in the name steps down one level, so this finds a grandchild.
    EXPECT_EQ(parent.Find("b/Body")->GetGameObject().GetName(), "Body");
    EXPECT_EQ(parent.Find("b/None"), nullptr);

    b.LookAt(b.GetPosition() + glm::vec3(0, 0, -3));
    ExpectNear(b.Forward(), {0, 0, -1});
}

// World values are cached per node and a move leaves children it knows to be stale alone, so
// each step below reads only some nodes and then changes another: whatever was read or skipped
// before, every node must answer as its chain of local values says.
TEST_F(TransformTest, CachedWorldValuesFollowEveryChangeUpTheChain) {
    // root -> mid -> leaf, root -> side
    std::array<eng::Transform*, 4> node{};
    node[0] = &eng::GameObject::Create("root")->GetTransform();
    node[1] = &eng::GameObject::Create("mid", node[0])->GetTransform();
    node[2] = &eng::GameObject::Create("leaf", node[1])->GetTransform();
    node[3] = &eng::GameObject::Create("side", node[0])->GetTransform();
    node[1]->SetLocalPosition({0, 1, 0});
    node[2]->SetLocalPosition({0, 0, 2});
    node[3]->SetLocalPosition({3, 0, 0});

    // Walks from the node up to the root, putting each parent's translation, rotation and scale in
    // front of the product so far. It reads only local values, so a stale world cache can't leak
    // into the expected result.
    auto expectedWorld = [](const eng::Transform& pNode) {
        glm::mat4 world(1.0f);
        for (const eng::Transform* t = &pNode; t; t = t->GetParent())
            world = glm::translate(glm::mat4(1.0f), t->GetLocalPosition()) * glm::mat4_cast(t->GetLocalRotation()) *
                    glm::scale(glm::mat4(1.0f), t->GetLocalScale()) * world;
        return world;
    };
    auto expectAll = [&] {
        for (const eng::Transform* t : node) {
            SCOPED_TRACE(t->GetGameObject().GetName());
            const glm::mat4 world = expectedWorld(*t);
            // Column 3 of the matrix is the world position and column 2 the local Z axis, which is
            // normalized because it carries the scale.
            ExpectNear(t->GetPosition(), glm::vec3(world[3]));
            ExpectNear(t->Forward(), glm::normalize(glm::vec3(world[2])));
            ExpectNear(t->InverseTransformPoint({1, 2, 3}), glm::vec3(glm::inverse(world) * glm::vec4(1, 2, 3, 1)));
        }
    };

    enum class Op { ReadLeaf, ReadMid, MoveRoot, TurnRoot, ScaleMid, PlaceLeafInWorld, LeafUnderSide, LeafBack };
    const Op steps[] = {Op::ReadLeaf, Op::MoveRoot,         Op::ReadMid,       Op::MoveRoot, Op::ReadLeaf,
                        Op::TurnRoot, Op::ReadMid,          Op::ScaleMid,      Op::ReadLeaf, Op::PlaceLeafInWorld,
                        Op::MoveRoot, Op::PlaceLeafInWorld, Op::LeafUnderSide, Op::MoveRoot, Op::LeafBack,
                        Op::TurnRoot};
    int index = 0;
    for (const Op op : steps) {
        SCOPED_TRACE(testing::Message() << "step " << index++);
        // The index has already gone up in the trace line, so k starts at 1 and differs at each
        // step; at step 1, k is 2 and the root goes to (2, -2, 1).
        const float k = static_cast<float>(index);
        switch (op) {
            case Op::ReadLeaf: node[2]->GetPosition(); break;
            case Op::ReadMid: node[1]->GetRotation(); break;
            case Op::MoveRoot: node[0]->SetPosition({k, -k, 0.5f * k}); break;
            case Op::TurnRoot: node[0]->SetEulerAngles({0, 17.0f * k, 0}); break;
            case Op::ScaleMid: node[1]->SetLocalScale(glm::vec3(1.5f)); break;
            case Op::PlaceLeafInWorld: node[2]->SetPosition({k, 0, -k}); break;
            // Without a second argument the leaf keeps its world placement and its local values
            // are worked out anew under the side node.
            case Op::LeafUnderSide: node[2]->SetParent(node[3]); break;
            // With false the local values stay as they are, so the leaf's world placement changes
            // with its new parent.
            case Op::LeafBack: node[2]->SetParent(node[1], false); break;
        }
        // Reads every node, which also fills the caches, so the small root move after it starts
        // from fully cached values.
        expectAll();
        // What the last reads cached must not hide the next change either.
        node[0]->SetPosition(node[0]->GetPosition() + glm::vec3(0.25f, 0, 0));
        expectAll();
    }
}

// The world position and rotation are worked out without the world matrix when only they are read;
// they must carry the very bits the matrix gives, or a headless run would drift from a drawn one.
TEST_F(TransformTest, WorldPositionAndRotationAloneHaveTheMatrixBits) {
    auto sameBits = [](const auto& pA, const auto& pB) { return std::memcmp(&pA, &pB, sizeof pA) == 0; };
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* Name;
        glm::vec3 Position;
        glm::vec3 Euler;
        glm::vec3 Scale;
        bool Root;
    };
    const Case cases[] = {
        {"plain", {1.25f, -3.5f, 7.0f}, {0, 33, 0}, {1, 1, 1}, false},
        {"negative zeros", {-0.0f, 0.0f, -0.0f}, {0, 180, 0}, {1, 1, 1}, false},
        {"negative zeros, a root", {-0.0f, 0.0f, -0.0f}, {0, 180, 0}, {1, 1, 1}, true},
        {"mirrored and scaled", {-0.0f, 2.0f, -1e-30f}, {12, 250, 7}, {-1, 2.5f, 0}, false},
        {"not finite", {inf, 1, 0}, {0, 90, 0}, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A turned, scaled and moved parent, as a group's node under a moved scene root.
        eng::Transform& root = eng::GameObject::Create("root")->GetTransform();
        root.SetLocalPosition({-0.0f, 0.5f, 10.0f});
        root.SetEulerAngles({0, 90, 5});
        root.SetLocalScale({2, 2, -1});
        eng::Transform* parent = c.Root ? nullptr : &root;
        eng::Transform* pair[2] = {&eng::GameObject::Create("alone", parent)->GetTransform(),
                                   &eng::GameObject::Create("matrix", parent)->GetTransform()};
        for (eng::Transform* t : pair) {
            t->SetLocalPosition(c.Position);
            t->SetLocalEulerAngles(c.Euler);
            t->SetLocalScale(c.Scale);
        }
        auto expectSame = [&] {
            const glm::vec3 alonePosition = pair[0]->GetPosition();
            const glm::quat aloneRotation = pair[0]->GetRotation();
            const glm::mat4& world = pair[1]->GetLocalToWorldMatrix();
            EXPECT_TRUE(sameBits(alonePosition, glm::vec3(world[3])));
            EXPECT_TRUE(sameBits(aloneRotation, pair[1]->GetRotation()));
            EXPECT_TRUE(sameBits(pair[0]->GetLocalToWorldMatrix(), world));
        };
        expectSame();
        // A turn alone keeps the world position, which is not worked out again; a move alone keeps
        // the world rotation. The root moving makes both stale again.
        for (eng::Transform* t : pair) t->SetRotation(eng::EulerToQuat({0, -71, 0}));
        expectSame();
        for (eng::Transform* t : pair) t->SetPosition({3, -0.0f, -4});
        expectSame();
        for (eng::Transform* t : pair) t->SetPosition({-0.0f, -0.0f, -0.0f});
        expectSame();
        root.SetEulerAngles({0, 45, 0});
        expectSame();
    }
}

}  // namespace
