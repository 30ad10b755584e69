#pragma once
#include <glm/glm.hpp>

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
    // Width (x) and depth (z) of the battlefield, centred on the origin. Everything else of the
    // field (ground, its look, the walls round it) follows from it.
    static constexpr glm::vec2 FIELD_SIZE{40.0f, 50.0f};
    // The invisible walls round the field: tall enough for the largest soldier pushed up a crowd.
    static constexpr float WALL_HEIGHT = 12.0f;
    static constexpr float WALL_THICKNESS = 2.0f;

    static void Register();
    // Builds the scene's objects into the loaded scene.
    static void Build();
};

}  // namespace game
