#pragma once
#include <glm/glm.hpp>

namespace game {

// The battle scene (build index 1): camera, ground, board, both armies with their bases, the exit
// door, the interface, the audio service and the level-flow controller.
class BattleScene {
public:
    static constexpr int BUILD_INDEX = 1;
    // Where the editor placed things; the level flow's camera moves frame them. The board sits
    // far enough forward that its back row is in the battle camera's picture when the soldiers
    // step off it.
    static constexpr float BOARD_Z = 8.0f;
    static constexpr float DOOR_Z = -10.0f;
    static constexpr float FRIEND_BASE_Z = 17.5f;
    static constexpr float ENEMY_BASE_Z = -13.0f;
    // The enemy's spawn rows (depths); how far to each side they reach is the enemy group's rule.
    // Both rows stand between the board and the army bars in the picture over the board, the back
    // one as far off as the largest soldier's head allows.
    static constexpr float ENEMY_ROWS_Z[] = {3.0f, 1.6f};

    // The battlefield, where soldiers can stand: a trapezoid centred on x = 0 from the board's
    // back edge (near) to the enemy base's front (far). It is the ground the battle camera sees in
    // a 9:16 picture, the narrowest the game is shown in, less a soldier's width on each side, so
    // no soldier fighting on it leaves the picture; wider pictures see more around it.
    static constexpr float FIELD_NEAR_Z = 10.5f;
    static constexpr float FIELD_FAR_Z = -12.5f;
    static constexpr float FIELD_NEAR_HALF_WIDTH = 3.15f;
    static constexpr float FIELD_FAR_HALF_WIDTH = 8.45f;
    // Half the field's width at depth pZ (the near or far width beyond its ends).
    static float FieldHalfWidth(float pZ);
    // Whether a point's ground position lies on the field, at least pMargin inside its edges.
    static bool OnField(const glm::vec3& pPos, float pMargin = 0.0f);
    // The grass around it, for the look only: out to the horizon of every camera in any window
    // shape, so no edge of it shows.
    static constexpr glm::vec2 GROUND_SIZE{480.0f, 480.0f};
    // The invisible walls round the field: tall enough for the largest soldier pushed up a crowd.
    static constexpr float WALL_HEIGHT = 12.0f;
    static constexpr float WALL_THICKNESS = 2.0f;

    static void Register();
    // Builds the scene's objects into the loaded scene.
    static void Build();
};

}  // namespace game
