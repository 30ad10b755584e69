#pragma once

namespace eng {
class GameObject;
}

namespace game {

// The battle scene's interface as the editor lays it out: a canvas carrying the panel manager and
// the six panels (each named after its class, each starting hidden).
class BattleCanvas {
public:
    static eng::GameObject& Build();
};

}  // namespace game
