#pragma once

namespace game {

// The battle's editor content: soldier body and avatars, arrows, death effects, the two bases and
// the exit door.
class BattleTemplates {
public:
    static constexpr const char* PATH_FRIEND_BASE = "Prefabs/Scene/FriendBase";
    static constexpr const char* PATH_ENEMY_BASE = "Prefabs/Scene/EnemyBase";
    static constexpr const char* PATH_DOOR = "Prefabs/Scene/Door";

    static void Register();
};

}  // namespace game
