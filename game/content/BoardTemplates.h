#pragma once
#include "game/board/BlockTypes.h"

namespace eng {
class Transform;
}

namespace game {

class BlockSlider;

// The board's editor content: the block, the weapon models and the merge effects.
class BoardTemplates {
public:
    static constexpr int WEAPON_COUNT = 3;
    // One merge effect per grade a merge can reach.
    static constexpr int UPGRADE_FX_COUNT = BlockRules::BLOCK_MAX_LV;

    static void Register();

    // A board as a scene would place it, under pParent: a BlockSlider on a plinth, with a tray (the
    // node its swipes tilt) that holds a plate of 16 cell slots and the block container "ConBlock".
    // The caller positions it; its origin is where it stands on the ground.
    static BlockSlider* CreateBoard(eng::Transform* pParent = nullptr);
};

}  // namespace game
