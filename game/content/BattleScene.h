#pragma once

namespace game {

class BattleScene {
public:
    static void Register();
};

}  // namespace game
