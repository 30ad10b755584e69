#pragma once
#include "engine/core/Component.h"

namespace game {

// Shows the text mesh on its own object until the level's fight starts: an enemy's grade badge
// lets the player weigh the enemy army while building, and would only crowd the fight.
class BadgeUntilFight : public eng::Component {
public:
    void Update() override;
};

}  // namespace game
