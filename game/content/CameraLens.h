#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace game {

// The battle camera's lens. The level flow moves and turns the camera; the lens only widens and
// narrows its view:
// - it follows how steeply the camera looks down: over the board (steep) it opens wide enough,
//   in every window shape, for the enemy army above the board to stand whole in the picture and
//   below the army bars; looking across the field (shallow) it shows the whole field;
// - while the armies fight it gives the camera the living soldiers as its focus (eng::Camera's
//   focus box), so the picture closes in on a small fight; the box grows at once when they
//   spread and shrinks slowly when they gather, so the picture does not pump.
class CameraLens : public eng::Component {
public:
    // The vertical angle (degrees, in the portrait reference picture) for a pitch (degrees below
    // the horizon): linear between the two keys, held beyond them.
    static float ForPitch(float pPitch);
    // The box of pPoints seen from pEye turned by pRotation, as the camera's focus takes it
    // (tangents: half width, lowest and highest height); none when a point is behind the eye.
    static bool FocusOn(const glm::vec3& pEye, const glm::quat& pRotation, const std::vector<glm::vec3>& pPoints,
                        glm::vec3& pBox);
    void LateUpdate() override;

    static constexpr float ACROSS_PITCH = 45.0f;
    static constexpr float ACROSS_FOV = 60.0f;
    static constexpr float OVER_BOARD_PITCH = 70.0f;
    static constexpr float OVER_BOARD_FOV = 76.0f;
    static constexpr float MIN_FOV = 36.0f;
    // How fast the focus shrinks and grows (per second, exponential).
    static constexpr float CLOSE_RATE = 1.8f;
    static constexpr float OPEN_RATE = 12.0f;

private:
    std::vector<glm::vec3> mPoints;
    glm::vec3 mBox{0.0f};
    bool mHasBox = false;
};

}  // namespace game
