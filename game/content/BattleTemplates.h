#pragma once

namespace game {

class BattleTemplates {
public:
    static void Register();
};

}  // namespace game
