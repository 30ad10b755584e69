/*
 * Builds the camera matrices and picks the vertical angle and lens shift that suit the window's
 * shape. For a scene camera, FrameFocus chooses the frame, the basic MakeView builds the matrices
 * from it, and ShiftLens then adjusts the projection.
 */
#include "render/ViewMath.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Canvas.h"

namespace render {

View MakeView(const glm::vec3& pEye, const glm::quat& pRotation, float pFovYDegrees, float pAspect, float pNear,
              float pFar, const glm::vec2& pShake) {
    View v;
    // An unnormalized rotation would stretch the axes and so the whole picture.
    const glm::quat q = glm::normalize(pRotation);
    v.Right = q * glm::vec3(1, 0, 0);
    v.Up = q * glm::vec3(0, 1, 0);
    v.Forward = q * glm::vec3(0, 0, 1);
    v.Eye = pEye + v.Right * pShake.x + v.Up * pShake.y;
    // Rows of the view matrix are the camera axes; glm is column-major, so fill by columns.
    glm::mat4 m(1.0f);
    for (int c = 0; c < 3; ++c) {
        m[c][0] = v.Right[c];
        m[c][1] = v.Up[c];
        m[c][2] = v.Forward[c];
    }
    // The eye's position along each axis, negated, so that the eye itself lands at the origin.
    m[3][0] = -glm::dot(v.Right, v.Eye);
    m[3][1] = -glm::dot(v.Up, v.Eye);
    m[3][2] = -glm::dot(v.Forward, v.Eye);
    v.ViewMatrix = m;
    const float aspect = pAspect > 0.0f ? pAspect : 1.0f;
    v.Projection = glm::perspectiveLH_NO(glm::radians(pFovYDegrees), aspect, pNear, pFar);
    return v;
}

float FittedFovY(float pFovYDegrees, float pAspect) {
    const glm::vec2 reference = eng::Canvas::ReferenceResolution();
    const float design = reference.x / reference.y;
    // Written as a negation so that NaN also returns the angle unchanged.
    if (!(pAspect > 0.0f) || pAspect >= design) return pFovYDegrees;
    // Half-heights scale with the tangent, not the angle: at aspect 0.45 against 0.5625 the factor
    // is 1.25, and 60 degrees becomes about 71.6.
    const float half = std::tan(glm::radians(pFovYDegrees) * 0.5f) * design / pAspect;
    return glm::degrees(2.0f * std::atan(half));
}

void ShiftLens(View& pView, float pShift) {
    // Clip w is the view depth, so this term adds -pShift to every height in the picture.
    pView.Projection[2][1] -= pShift;
}

// Works in tangents of half angles, the picture's half-height at depth 1. Focus holds the
// half-width in x, the bottom in y and the top in z. A box from -0.1 to 0.3 with margin 0.2 needs
// 0.2 / 0.8 = 0.25; its middle 0.1 then gives a shift of 0.4, if the limits allow.
FocusFrame FrameFocus(const eng::Camera& pCamera, float pAspect) {
    const float widestFov = FittedFovY(pCamera.mFieldOfView, pAspect);
    if (!pCamera.mHasFocus || !(pAspect > 0.0f)) return {widestFov, pCamera.mLensShift};
    const auto halfOf = [](float pFov) { return std::tan(glm::radians(pFov) * 0.5f); };
    const float widest = halfOf(widestFov);
    // Capped at widest, since clamp needs its lower bound no higher than its upper.
    const float narrowest = std::min(halfOf(FittedFovY(pCamera.mMinFieldOfView, pAspect)), widest);
    const glm::vec3& box = pCamera.mFocus;
    const float free = 1.0f - std::clamp(pCamera.mFocusMargin, 0.0f, 0.9f);
    const float half = std::clamp(std::max((box.z - box.y) * 0.5f, box.x / pAspect) / free, narrowest, widest);
    // The middle of the box, kept so that the frame stays inside the widest picture.
    const float middle = std::clamp((box.y + box.z) * 0.5f, -widest + half, widest - half);
    return {glm::degrees(2.0f * std::atan(half)), middle / half};
}

View MakeView(const eng::Camera& pCamera, float pAspect, const glm::vec2& pShake) {
    const eng::Transform& t = pCamera.GetTransform();
    const FocusFrame frame = FrameFocus(pCamera, pAspect);
    View v = MakeView(t.GetPosition(), t.GetRotation(), frame.FovY, pAspect, pCamera.mNear, pCamera.mFar, pShake);
    ShiftLens(v, frame.Shift);
    return v;
}

View DefaultView(float pAspect) {
    // Tilting 45 degrees down from (0, 14, -14) aims exactly at the origin.
    const glm::quat q = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
    return MakeView(glm::vec3(0, 14, -14), q, 60.0f, pAspect, 0.1f, 200.0f);
}

// Meaningful only in front of the eye: w is the view depth, and a negative one flips x and y.
glm::vec3 ToNdc(const View& pView, const glm::vec3& pWorld) {
    const glm::vec4 c = pView.ViewProjection() * glm::vec4(pWorld, 1.0f);
    return glm::vec3(c) / c.w;
}

}  // namespace render
