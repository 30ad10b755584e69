#pragma once

namespace game {

// Registers what the editor would have made: the two scenes and every template.
class GameContent {
public:
    static void RegisterAll();
};

}  // namespace game
