#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Basement;

// Brings a base down once its army is wiped out (the enemy's, when the player has won the
// fight): the base crumbles through the fracture layer, and its rubble is thrown a little so it
// falls, tumbles and comes to rest on the ground. Rubble lies on a layer of its own that no
// soldier or arrow meets, and every throw draws from the presentation stream: the battle goes on
// exactly as it would without it. Unseen (headless) the base still crumbles, but its rubble is not
// thrown and sleeps where it stood.
class BaseCollapse : public eng::Component {
public:
    eng::Ref<Basement> mBase;

    void Update() override;
    bool HasCollapsed() const { return mCollapsed; }

private:
    void Collapse(Basement& pBase);
    bool mCollapsed = false;
};

}  // namespace game
