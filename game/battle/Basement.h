#pragma once
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "game/battle/Detour.h"
#include "game/battle/WarUnit.h"

namespace eng {
class Collider;
}

namespace game {

class BreakableUnit;

// A group's base building: hurt by the other side's soldiers and arrows, shown on the in-level
// panel's base bars, and able to collapse into debris.
class Basement : public WarUnit {
public:
    std::vector<eng::Ref<BreakableUnit>> mBreakables;
    std::vector<eng::Ref<eng::Collider>> mColliders;

    void AwakeInit() override;
    void HandleHurt(std::int32_t pDamage) override;
    glm::vec3 RelativePos(const glm::vec3& pRefPos = glm::vec3(0.0f)) override;

    void EnableColliders(bool pEnabled);
    // The ground each switched-on solid box covers, at most pOut's size of them; the count.
    size_t Footprints(std::span<GroundBox> pOut) const;
    void Crumble();
};

}  // namespace game
