#pragma once

namespace game {

inline constexpr int LAYER_FRIEND = 9;
inline constexpr int LAYER_ENEMY = 10;

class Helper {
public:
    // Only the two army layers take part in fights: a unit on any other layer is nobody's enemy.
    static bool IsAgainstGroup(int pMyLayer, int pCompareLayer) {
        return (pCompareLayer == LAYER_FRIEND || pCompareLayer == LAYER_ENEMY) && pCompareLayer != pMyLayer;
    }
};

}  // namespace game
