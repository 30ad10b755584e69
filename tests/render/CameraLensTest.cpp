#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "game/content/CameraLens.h"
#include "render/ViewMath.h"
#include "support/EngineTest.h"

namespace {

using game::CameraLens;

class CameraLensTest : public testsupport::EngineTest {};

TEST_F(CameraLensTest, TheLensOpensAsTheCameraLooksDownOverTheBoard) {
    EXPECT_FLOAT_EQ(CameraLens::ForPitch(40.0f), CameraLens::ACROSS_FOV);
    EXPECT_FLOAT_EQ(CameraLens::ForPitch(45.0f), CameraLens::ACROSS_FOV);
    EXPECT_FLOAT_EQ(CameraLens::ForPitch(57.5f), (CameraLens::ACROSS_FOV + CameraLens::OVER_BOARD_FOV) * 0.5f);
    EXPECT_FLOAT_EQ(CameraLens::ForPitch(80.0f), CameraLens::OVER_BOARD_FOV);
}

// A camera focused on a cluster below its axis holds every point of it inside the margin, and its
// picture inside the unfocused one, in a phone's, a tall phone's, a desktop's and a very wide
// window's shape; a spread wider than the open picture leaves it open and centred.
TEST_F(CameraLensTest, TheFocusHoldsEveryPointInsideTheOpenPicture) {
    eng::GameObject& go = *eng::GameObject::Create("Cam");
    go.GetTransform().SetPosition({0.0f, 13.0f, 14.0f});
    go.GetTransform().SetEulerAngles({45.0f, 180.0f, 0.0f});
    auto* cam = go.AddComponent<eng::Camera>();
    cam->mFieldOfView = 60.0f;
    cam->mMinFieldOfView = 20.0f;
    const std::vector<glm::vec3> cluster = {{-1.0f, 0.0f, 6.0f}, {1.5f, 1.4f, 4.0f}, {0.3f, 0.0f, 3.0f}};
    cam->mHasFocus = CameraLens::FocusOn(go.GetTransform().GetPosition(), go.GetTransform().GetRotation(), cluster,
                                         cam->mFocus);
    ASSERT_TRUE(cam->mHasFocus);
    for (float aspect : {9.0f / 16.0f, 9.0f / 20.0f, 16.0f / 9.0f, 2560.0f / 1080.0f}) {
        SCOPED_TRACE(aspect);
        const render::FocusFrame frame = render::FrameFocus(*cam, aspect);
        EXPECT_LT(frame.FovY, render::FittedFovY(60.0f, aspect));
        EXPECT_LT(frame.Shift, 0.0f);  // the cluster is nearer than the picture's middle
        const render::View framed = render::MakeView(*cam, aspect);
        for (const glm::vec3& p : cluster) {
            const glm::vec3 n = render::ToNdc(framed, p);
            EXPECT_LE(std::fabs(n.x), 1.0f - cam->mFocusMargin * 0.5f);
            EXPECT_LE(std::fabs(n.y), 1.0f - cam->mFocusMargin * 0.5f);
        }
        cam->mHasFocus = false;
        const render::View open = render::MakeView(*cam, aspect);
        cam->mHasFocus = true;
        const glm::mat4 back = glm::inverse(framed.ViewProjection());
        for (float x : {-1.0f, 1.0f})
            for (float y : {-1.0f, 1.0f}) {
                const glm::vec4 w = back * glm::vec4(x, y, 0.5f, 1.0f);
                const glm::vec3 n = render::ToNdc(open, glm::vec3(w) / w.w);
                EXPECT_LE(std::fabs(n.x), 1.0f + 1e-4f);
                EXPECT_LE(std::fabs(n.y), 1.0f + 1e-4f);
            }
    }
    ASSERT_TRUE(CameraLens::FocusOn(go.GetTransform().GetPosition(), go.GetTransform().GetRotation(),
                                    {{-30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}}, cam->mFocus));
    const render::FocusFrame spread = render::FrameFocus(*cam, 9.0f / 16.0f);
    EXPECT_FLOAT_EQ(spread.FovY, 60.0f);
    EXPECT_NEAR(spread.Shift, 0.0f, 1e-6f);
}

}  // namespace
