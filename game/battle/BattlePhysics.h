#pragma once

namespace game {

// Arrows fly on a layer of their own that meets only the two armies: they never touch the ground,
// the scenery or each other, which keeps a volley out of the physics world's pair lists.
inline constexpr int LAYER_ARROW = 11;

class BattlePhysics {
public:
    // Sets the layer matrix for a battle; safe to call again.
    static void Configure();
};

}  // namespace game
