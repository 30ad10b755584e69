#pragma once
#include <array>
#include <cstdint>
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
    // The same, worked out once per battle step for all the soldiers walking round the base
    // (bases stand still while they step), and again when its colliders are switched.
    std::span<const GroundBox> StepFootprints() const;
    void Crumble();

    static constexpr size_t MAX_FOOTPRINTS = 8;

private:
    mutable std::array<GroundBox, MAX_FOOTPRINTS> mStepBoxes{};
    mutable size_t mStepBoxCount = 0;
    mutable std::uint64_t mStepBoxEpoch = 0;  // none yet: the step clock starts at 1
};

}  // namespace game
