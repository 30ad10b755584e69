#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace game {

// The battle camera's field of view. The level flow moves and turns the camera; the lens only
// widens and narrows it:
// - it follows how steeply the camera looks down: over the board (steep) it opens wide enough,
//   in every window shape, for the enemy army above the board to stand whole in the picture and
//   below the army bars; looking across the field (shallow) it shows the whole field;
// - while the armies fight it closes in on the living soldiers (never past what shows the whole
//   field, and sliding the frame off centre rather than turning the camera), so a small fight
//   fills the picture; it opens again fast when they spread, and slowly when they gather, so the
//   picture does not pump. The framed picture always lies inside the open one.
class CameraLens : public eng::Component {
public:
    // The vertical angle (degrees, in the portrait reference picture) for a pitch (degrees below
    // the horizon): linear between the two keys, held beyond them.
    static float ForPitch(float pPitch);
    struct Frame {
        float Fov;    // vertical, degrees, in the portrait reference picture
        float Shift;  // eng::Camera::mLensShift
    };
    // The frame in which a picture of aspect pAspect, seen from pEye turned by pRotation, holds
    // every point of pPoints with a margin, inside the picture of the reference angle pWidest;
    // never narrower than MIN_FOV.
    static Frame Framing(const glm::vec3& pEye, const glm::quat& pRotation, float pAspect,
                         const std::vector<glm::vec3>& pPoints, float pWidest);
    void LateUpdate() override;

    static constexpr float ACROSS_PITCH = 45.0f;
    static constexpr float ACROSS_FOV = 60.0f;
    static constexpr float OVER_BOARD_PITCH = 70.0f;
    static constexpr float OVER_BOARD_FOV = 76.0f;
    static constexpr float MIN_FOV = 34.0f;
    // Shares of the half picture left free round the framed soldiers.
    static constexpr float MARGIN = 0.08f;
    // How fast the lens closes in and opens out (per second, exponential).
    static constexpr float CLOSE_RATE = 1.8f;
    static constexpr float OPEN_RATE = 12.0f;

private:
    std::vector<glm::vec3> mPoints;
    Frame mFrame{0.0f, 0.0f};
};

}  // namespace game
