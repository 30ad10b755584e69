#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class HealthBar;
}

namespace game {

class SoldierUnit;

// Keeps the HealthBar of a soldier's object at the soldier's hit points, in its army's colour and
// over its head, once per frame: the battle code needs to know nothing of it.
class UnitBar : public eng::Component {
public:
    void LateUpdate() override;
    void PrefetchLateUpdate() const override;

private:
    int mShownHp = -1;
    // Found once: every soldier's bar looks every frame, and a search of the components costs.
    eng::Ref<SoldierUnit> mUnit = nullptr;
    eng::Ref<eng::HealthBar> mBar = nullptr;
};

}  // namespace game
