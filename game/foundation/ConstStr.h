/*
 * Path prefixes as plain literals; those ending in a slash name folders.
 */
#pragma once

namespace game {

class ConstStr {
public:
    static constexpr const char* PATH_BLOCK = "Prefabs/Blocks/";
    static constexpr const char* PATH_SOLDIER = "Prefabs/Soldiers/";
    static constexpr const char* PATH_ARROW = "Prefabs/Bullets/";
    static constexpr const char* PATH_WEAPON = "Prefabs/Weapons/";
    static constexpr const char* PATH_FX = "Prefabs/FX/";
    // Ends without a slash, inside a name rather than after a folder.
    static constexpr const char* PATH_UPGRADE = "Prefabs/FX/Upgrade/Fx_Upgrade";
};

}  // namespace game
