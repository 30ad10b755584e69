#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Color.h"

namespace eng {
class FractureBody;
}

namespace game {

// A piece of scenery that can be cut into fragments and collapse under physics.
class BreakableUnit : public eng::Component {
public:
    bool NeedShatter = true;
    // The colour of the fragments' cut faces.
    eng::Color BreakUnitMat{0.55f, 0.45f, 0.35f, 1.0f};
    std::vector<eng::Ref<eng::FractureBody>> mRBodies;

    void Fragment();
    void AttachRigid();
    void Crumble(bool pExplode);
};

}  // namespace game
