#pragma once
#include <span>

#include <glm/glm.hpp>

namespace game {

// A box on the ground (x, z) that soldiers cannot walk through.
struct GroundBox {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};
};

// Soldiers walk straight at what they head for. A base between a soldier and its goal would hold
// it against the base's wall for good (the slide along a wall pushed at head-on ends in the
// wall's middle), so the way leads round the corners of the box in the way instead.
class Detour {
public:
    // Clearance kept from a box's corners on the way round, past the walker's own radius.
    static constexpr float CORNER_MARGIN = 0.4f;

    // The point to head for now, on the ground, from pFrom on the way to pTo for a walker of
    // radius pRadius: pTo itself when no box stands in the way, else a corner round the first one.
    static glm::vec2 Aim(const glm::vec2& pFrom, const glm::vec2& pTo, std::span<const GroundBox> pBoxes,
                         float pRadius);
    // pBox with pBy added on every side.
    static GroundBox Grown(const GroundBox& pBox, float pBy);
};

}  // namespace game
