#pragma once
#include <glm/glm.hpp>

#include "engine/graphics/Color.h"

namespace game {

// The battle's editor content: soldier body and avatars, arrows, death effects, the two bases and
// the exit door.
class BattleTemplates {
public:
    static constexpr const char* PATH_FRIEND_BASE = "Prefabs/Scene/FriendBase";
    static constexpr const char* PATH_ENEMY_BASE = "Prefabs/Scene/EnemyBase";
    static constexpr const char* PATH_DOOR = "Prefabs/Scene/Door";

    // How much larger than its collider a soldier's model is drawn.
    static constexpr float MODEL_SCALE = 1.25f;
    // A base: a wall across the field and a tower behind its middle, both standing on the ground.
    static constexpr glm::vec3 BASE_WALL_SIZE{8.0f, 1.6f, 1.0f};
    static constexpr glm::vec3 BASE_TOWER_SIZE{2.0f, 3.0f, 2.0f};

    static void Register();
    static eng::Color ArmyColor(bool pFriend);
    // The disc behind an enemy's grade.
    static eng::Color EnemyBadgeColor();
    // The top of the head of a soldier of pGrade above its feet, before the avatar's own scale.
    static float HeadHeight(int pGrade);
};

}  // namespace game
