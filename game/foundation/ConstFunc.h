#pragma once

namespace game {

class ConstFunc {
public:
    // Seconds of a type's attack animation, which times the moment a hit lands.
    static float GetAtkAniLength(int pUnitType);
};

}  // namespace game
