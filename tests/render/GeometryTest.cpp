#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "render/Meshes.h"
#include "render/ViewMath.h"

namespace {

using eng::Primitive;

// Back-face culling keeps only faces wound the way the normals say; a shape wound wrong shows
// holes. Every triangle must turn counter-clockwise around the outward normals of its corners,
// and every vertex must lie inside the shape's declared bounds.
TEST(MeshTest, EveryShapeIsWoundOutwardAndInsideItsBounds) {
    for (int s = 0; s < render::MESH_COUNT; ++s) {
        const auto shape = s == render::MeshIndex(Primitive::Capsule, true)  ? Primitive::Capsule
                           : s == render::MeshIndex(Primitive::Sphere, true) ? Primitive::Sphere
                                                                              : static_cast<Primitive>(s);
        const render::MeshData m = render::BuildMesh(s);
        const render::MeshBounds b = render::PrimitiveBounds(shape);
        ASSERT_FALSE(m.Indices.empty());
        ASSERT_EQ(m.Indices.size() % 3, 0u);
        for (size_t i = 0; i < m.Indices.size(); i += 3) {
            const auto& a = m.Vertices[m.Indices[i]];
            const auto& v1 = m.Vertices[m.Indices[i + 1]];
            const auto& v2 = m.Vertices[m.Indices[i + 2]];
            const glm::vec3 n = glm::cross(v1.Position - a.Position, v2.Position - a.Position);
            if (glm::length(n) < 1e-5f) continue;  // collapsed pole slivers
            const glm::vec3 avg = a.Normal + v1.Normal + v2.Normal;
            EXPECT_GT(glm::dot(n, avg), 0.0f) << "shape " << s << " triangle " << i / 3;
        }
        for (const auto& v : m.Vertices) {
            EXPECT_GE(v.Position.y, b.Min.y - 1e-4f);
            EXPECT_LE(v.Position.y, b.Max.y + 1e-4f);
            EXPECT_LE(std::abs(v.Position.x), b.Max.x + 1e-4f);
            EXPECT_NEAR(glm::length(v.Normal), 1.0f, 1e-3f);
        }
        // Thousands of soldiers are drawn per frame on a software rasteriser.
        EXPECT_LE(m.Vertices.size(), 130u) << "shape " << s;
    }
    // The far meshes are coarser than the near ones.
    for (Primitive p : {Primitive::Capsule, Primitive::Sphere})
        EXPECT_LT(render::BuildMesh(render::MeshIndex(p, true)).Indices.size(),
                  render::BuildMesh(render::MeshIndex(p, false)).Indices.size());
}

TEST(MeshTest, CapsuleSpansTwoUnitsAndDarkensAtItsFoot) {
    const render::MeshData m = render::BuildPrimitiveMesh(Primitive::Capsule);
    float lo = 1e9f, hi = -1e9f, footOcclusion = 1.0f, headOcclusion = 0.0f;
    for (const auto& v : m.Vertices) {
        lo = std::min(lo, v.Position.y);
        hi = std::max(hi, v.Position.y);
        if (v.Position.y < -0.99f) footOcclusion = std::min(footOcclusion, v.Occlusion);
        if (v.Position.y > 0.99f) headOcclusion = std::max(headOcclusion, v.Occlusion);
    }
    EXPECT_NEAR(lo, -1.0f, 1e-3f);
    EXPECT_NEAR(hi, 1.0f, 1e-3f);
    EXPECT_LT(footOcclusion, 0.8f);
    EXPECT_FLOAT_EQ(headOcclusion, 1.0f);
}

// The battle camera of the content: at (0, 15, 15), Euler (70, 180, 0).
TEST(ViewMathTest, ContentCameraLooksDownTowardMinusZWithItsRightOnTheRight) {
    const render::View v =
        render::MakeView({0, 15, 15}, eng::EulerToQuat({70, 180, 0}), 60.0f, 9.0f / 16.0f, 0.1f, 200.0f);
    EXPECT_LT(v.Forward.z, -0.3f);
    EXPECT_LT(v.Forward.y, -0.9f);
    // Its right is world -X, so a point there lies right of centre, and world +X left of it.
    EXPECT_NEAR(v.Right.x, -1.0f, 1e-4f);
    const glm::vec3 centre = v.Eye + v.Forward * 10.0f;
    EXPECT_GT(render::ToNdc(v, centre + glm::vec3(-1, 0, 0)).x, 0.05f);
    EXPECT_LT(render::ToNdc(v, centre + glm::vec3(1, 0, 0)).x, -0.05f);
    EXPECT_GT(render::ToNdc(v, centre + v.Up).y, 0.05f);
    const glm::vec3 c = render::ToNdc(v, centre);
    EXPECT_NEAR(c.x, 0.0f, 1e-4f);
    EXPECT_NEAR(c.y, 0.0f, 1e-4f);
    EXPECT_GT(c.z, -1.0f);
    EXPECT_LT(c.z, 1.0f);
    // Behind the camera is outside the depth range.
    const glm::vec4 behind = v.ViewProjection() * glm::vec4(v.Eye - v.Forward, 1.0f);
    EXPECT_LT(behind.w, 0.0f);
}

// What the portrait reference picture shows stays in the picture at every window shape, and a
// wide window keeps the reference's height (it only adds at the sides).
TEST(ViewMathTest, EveryShapeShowsThePortraitPictureWhole) {
    const glm::vec3 eye(0, 15, 15);
    const glm::quat q = eng::EulerToQuat({70, 180, 0});
    const float portrait = 9.0f / 16.0f;
    const render::View reference = render::MakeView(eye, q, 60.0f, portrait, 0.1f, 200.0f);
    const glm::mat4 back = glm::inverse(reference.ViewProjection());
    std::vector<glm::vec3> corners;
    for (float x : {-0.99f, 0.99f})
        for (float y : {-0.99f, 0.99f}) {
            const glm::vec4 w = back * glm::vec4(x, y, 0.5f, 1.0f);
            corners.push_back(glm::vec3(w) / w.w);
        }
    for (float aspect : {portrait, 16.0f / 9.0f, 1.0f, 9.0f / 20.0f, 0.3f}) {
        SCOPED_TRACE(aspect);
        const render::View v =
            render::MakeView(eye, q, render::FittedFovY(60.0f, aspect), aspect, 0.1f, 200.0f);
        float top = 0.0f;
        for (const glm::vec3& c : corners) {
            const glm::vec3 n = render::ToNdc(v, c);
            EXPECT_LE(std::fabs(n.x), 1.0f);
            EXPECT_LE(std::fabs(n.y), 1.0f);
            top = std::max(top, n.y);
        }
        if (aspect >= portrait) {
            EXPECT_NEAR(top, 0.99f, 1e-3f);
        }
    }
}

TEST(ViewMathTest, ShakeMovesTheEyeAlongTheCameraAxes) {
    const glm::quat q = eng::EulerToQuat({30, 45, 0});
    const render::View still = render::MakeView({1, 2, 3}, q, 60, 1, 0.1f, 100);
    const render::View shaken = render::MakeView({1, 2, 3}, q, 60, 1, 0.1f, 100, {0.2f, -0.1f});
    EXPECT_NEAR(glm::dot(shaken.Eye - still.Eye, still.Right), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::dot(shaken.Eye - still.Eye, still.Up), -0.1f, 1e-5f);
    EXPECT_NEAR(glm::dot(shaken.Eye - still.Eye, still.Forward), 0.0f, 1e-5f);
}

}  // namespace
