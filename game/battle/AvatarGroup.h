#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/battle/SoldierACTrigger.h"

namespace eng {
class Animator;
}

namespace game {

// The root of a soldier's visible model: fires one trigger on every controller of the model.
class AvatarGroup : public eng::Component {
public:
    std::vector<eng::Ref<eng::Animator>> mAnimators;

private:
    bool mGathered = false;

public:

    void Awake() override;
    // Gathers the controllers now if the engine has not brought the avatar to life yet; once only.
    void EnsureInit();
    void SetACTrigger(SoldierACTrigger pTrigger, float pSpeed = 1.0f);
};

}  // namespace game
