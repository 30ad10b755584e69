#pragma once
#include "engine/core/Component.h"

namespace game {

// The start-up scene's behaviour: brings up the publisher services, fixes the frame rate, writes
// first-run defaults and loads the battle scene, once, when the scene starts.
class InitLogic : public eng::Component {
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    void Start() override;
};

}  // namespace game
