#pragma once
#include <glm/glm.hpp>

namespace eng {
class Camera;
}

namespace render {

struct View {
    glm::mat4 ViewMatrix{1.0f};
    glm::mat4 Projection{1.0f};
    glm::vec3 Eye{0.0f};
    glm::vec3 Forward{0.0f, 0.0f, 1.0f};
    glm::vec3 Right{1.0f, 0.0f, 0.0f};
    glm::vec3 Up{0.0f, 1.0f, 0.0f};
    glm::mat4 ViewProjection() const { return Projection * ViewMatrix; }
};

// The camera's local axes are the screen's: +X right, +Y up, +Z into the picture. Building the view
// straight from them (a left-handed view space) keeps the picture the way the content was laid out;
// a right-handed look-at would mirror it left to right. pShake moves the eye along the camera's own
// right and up axes.
View MakeView(const glm::vec3& pEye, const glm::quat& pRotation, float pFovYDegrees, float pAspect, float pNear,
              float pFar, const glm::vec2& pShake = glm::vec2(0.0f));
// The content's cameras are set up for the portrait reference screen (9:16). The camera's vertical
// angle holds for every wider picture, which then shows more at the sides; a narrower one widens
// the vertical angle until the reference's horizontal angle fits, so the same content shows whole
// in every shape.
View MakeView(const eng::Camera& pCamera, float pAspect, const glm::vec2& pShake = glm::vec2(0.0f));
float FittedFovY(float pFovYDegrees, float pAspect);

// A fallback view when the scene has no camera: looking down at the origin from behind.
View DefaultView(float pAspect);

// Slides the picture of pView so that what showed at height pShift (-1..1) shows in the middle.
void ShiftLens(View& pView, float pShift);

// The vertical angle (degrees, of the picture itself) and lens shift at which a picture of
// pAspect holds pCamera's focus box, inside the picture its field of view gives.
struct FocusFrame {
    float FovY;
    float Shift;
};
FocusFrame FrameFocus(const eng::Camera& pCamera, float pAspect);

// World point to normalised device coordinates (x right, y up, each -1..1 inside the picture).
glm::vec3 ToNdc(const View& pView, const glm::vec3& pWorld);

}  // namespace render
