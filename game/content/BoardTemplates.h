#pragma once

namespace eng {
class Transform;
}

namespace game {

class BlockSlider;

// The board's editor content: the block, the weapon models and the merge effects.
class BoardTemplates {
public:
    static constexpr int WEAPON_COUNT = 3;
    static constexpr int UPGRADE_FX_COUNT = 10;

    static void Register();

    // A board as a scene would place it: a BlockSlider on a plate of 16 cell slots, with its block
    // container "ConBlock" wired, under pParent. The caller positions it.
    static BlockSlider* CreateBoard(eng::Transform* pParent = nullptr);
};

}  // namespace game
