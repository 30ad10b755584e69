#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "game/content/CameraLens.h"
#include "render/ViewMath.h"

namespace {

using game::CameraLens;

render::View ViewOf(const glm::vec3& pEye, const glm::quat& pRotation, const CameraLens::Frame& pFrame, float pAspect) {
    render::View v = render::MakeView(pEye, pRotation, render::FittedFovY(pFrame.Fov, pAspect), pAspect, 0.1f, 200.0f);
    render::ShiftLens(v, pFrame.Shift);
    return v;
}

TEST(CameraLensTest, TheLensOpensAsTheCameraLooksDownOverTheBoard) {
    EXPECT_FLOAT_EQ(CameraLens::ForPitch(40.0f), CameraLens::ACROSS_FOV);
    EXPECT_FLOAT_EQ(CameraLens::ForPitch(45.0f), CameraLens::ACROSS_FOV);
    EXPECT_FLOAT_EQ(CameraLens::ForPitch(57.5f), (CameraLens::ACROSS_FOV + CameraLens::OVER_BOARD_FOV) * 0.5f);
    EXPECT_FLOAT_EQ(CameraLens::ForPitch(80.0f), CameraLens::OVER_BOARD_FOV);
}

// Framed off the camera's axis, every point lands inside the picture and the frame inside the
// open picture, in a phone's, a desktop's and a very wide window's shape; a spread wider than the
// open picture keeps it open and centred.
TEST(CameraLensTest, TheFrameHoldsEveryPointInsideTheOpenPicture) {
    const glm::vec3 eye(0.0f, 13.0f, 14.0f);
    const glm::quat q = eng::EulerToQuat({45.0f, 180.0f, 0.0f});
    const std::vector<glm::vec3> cluster = {{-1.0f, 0.0f, 6.0f}, {1.5f, 1.4f, 4.0f}, {0.3f, 0.0f, 3.0f}};
    for (float aspect : {9.0f / 16.0f, 9.0f / 20.0f, 16.0f / 9.0f, 2560.0f / 1080.0f}) {
        SCOPED_TRACE(aspect);
        const CameraLens::Frame frame = CameraLens::Framing(eye, q, aspect, cluster, 60.0f);
        EXPECT_LT(frame.Fov, 60.0f);
        EXPECT_LT(frame.Shift, 0.0f);  // the cluster is nearer than the picture's middle: the frame slides down
        const render::View framed = ViewOf(eye, q, frame, aspect);
        for (const glm::vec3& p : cluster) {
            const glm::vec3 n = render::ToNdc(framed, p);
            EXPECT_LE(std::fabs(n.x), 1.0f - CameraLens::MARGIN * 0.5f);
            EXPECT_LE(std::fabs(n.y), 1.0f - CameraLens::MARGIN * 0.5f);
        }
        // The framed picture's corners, seen through the open one, lie inside it.
        const render::View open = ViewOf(eye, q, {60.0f, 0.0f}, aspect);
        const glm::mat4 back = glm::inverse(framed.ViewProjection());
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f}) {
                const glm::vec4 w = back * glm::vec4(x, y, 0.5f, 1.0f);
                const glm::vec3 n = render::ToNdc(open, glm::vec3(w) / w.w);
                EXPECT_LE(std::fabs(n.x), 1.0f + 1e-4f);
                EXPECT_LE(std::fabs(n.y), 1.0f + 1e-4f);
            }
    }
    const CameraLens::Frame spread =
        CameraLens::Framing(eye, q, 9.0f / 16.0f, {{-30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}}, 60.0f);
    EXPECT_FLOAT_EQ(spread.Fov, 60.0f);
    EXPECT_FLOAT_EQ(spread.Shift, 0.0f);
}

}  // namespace
