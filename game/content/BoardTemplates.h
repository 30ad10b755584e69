#pragma once

namespace game {

class BoardTemplates {
public:
    static void Register();
};

}  // namespace game
