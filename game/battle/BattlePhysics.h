#pragma once

namespace game {

// Arrows fly on a layer of their own that meets only the two armies: they never touch the ground,
// the scenery or each other, which keeps a volley out of the physics world's pair lists.
inline constexpr int LAYER_ARROW = 11;
// The rubble of a collapsed building rests on the ground among the living without touching them,
// so a collapse moves no soldier and the battle plays the same with or without it.
inline constexpr int LAYER_DEBRIS = 12;
// The field's invisible walls: on a layer of their own so that rubble falls through them.
inline constexpr int LAYER_FIELD_EDGE = 13;

class BattlePhysics {
public:
    // Sets the layer matrix for a battle; safe to call again.
    static void Configure();
};

}  // namespace game
