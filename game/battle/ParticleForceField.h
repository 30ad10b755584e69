#pragma once
#include "engine/core/Component.h"

namespace game {

// Pushes nearby particles away while its object is on; the soldier body carries one that is
// switched off as the soldier spawns. Data only: the renderer reads it.
class ParticleForceField : public eng::Component {
public:
    float mStrength = 2.0f;
    float mRadius = 1.0f;
};

}  // namespace game
