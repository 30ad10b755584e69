#pragma once

namespace game {

// The battle scene (build index 1): camera, ground, board, both armies with their bases, the exit
// door, the interface, the audio service and the level-flow controller.
class BattleScene {
public:
    static constexpr int BUILD_INDEX = 1;
    // Where the editor placed things; the level flow's camera moves frame them.
    static constexpr float BOARD_Z = 9.5f;
    static constexpr float DOOR_Z = -10.0f;
    static constexpr float FRIEND_BASE_Z = 17.5f;
    static constexpr float ENEMY_BASE_Z = -13.0f;

    static void Register();
    // Builds the scene's objects into the loaded scene.
    static void Build();
};

}  // namespace game
