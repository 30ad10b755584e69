/*
 * Declares the call that registers scene 0 with the scene manager.
 */
#pragma once

namespace game {

class StartupScene {
public:
    static void Register();
};

}  // namespace game
