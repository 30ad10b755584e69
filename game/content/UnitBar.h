#pragma once
#include "engine/core/Component.h"

namespace game {

// Keeps the HealthBar of a soldier's object at the soldier's hit points, in its army's colour and
// over its head, once per frame: the battle code needs to know nothing of it.
class UnitBar : public eng::Component {
public:
    void LateUpdate() override;

private:
    int mShownHp = -1;
};

}  // namespace game
