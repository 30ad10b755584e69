#pragma once
#include "engine/core/Component.h"

namespace game {

// Lets an interface event switch the swipe recogniser's interface compatibility.
class UICompatibility : public eng::Component {
public:
    void SetCompatibility(bool pValue);
};

}  // namespace game
