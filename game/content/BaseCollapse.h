#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Basement;

// Brings a base down once its army is wiped out (the enemy's, when the player has won the
// fight): the base crumbles through the fracture layer, and its rubble is thrown a little so it
// falls, tumbles and comes to rest on the ground. Rubble lies on a layer of its own that no
// soldier or arrow meets, and every throw draws from the presentation stream, so no rule of the
// battle waits on it. It does share the physics world, where Bullet then meets the soldiers' pairs
// in another order, so the floats of the rest of the play move by a hair. Unseen (headless) the
// base still crumbles, but its rubble is not thrown and sleeps where it stood; a window session's
// replay shows it, to play back exactly.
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
