#pragma once
#include <glm/glm.hpp>

namespace game {

class WarUnit;

// The sparks that show where a blow or an arrow landed. Only for the eye: nothing in the battle
// reads them, and they draw nothing from the game's random generator.
class HitEffects {
public:
    static constexpr const char* PATH_SPARK = "Prefabs/FX/HitSpark";
    static constexpr float SPARK_SECONDS = 0.6f;

    // Sparks at pAt.
    static void Spark(const glm::vec3& pAt);
    // Sparks where a blow from a unit standing at pFrom meets pTarget, at chest height.
    static void MeleeSpark(const glm::vec3& pFrom, WarUnit& pTarget);
};

}  // namespace game
