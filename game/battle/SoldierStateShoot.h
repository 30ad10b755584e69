#pragma once
#include <memory>

#include "engine/core/Template.h"
#include "game/foundation/TimedState.h"

namespace game {

class SoldierUnit;

// Ranged: a shot every AtkInterval at the nearest enemy within reach; the arrow leaves part-way
// through the shot animation.
class SoldierStateShoot : public TimedState<SoldierUnit, 2> {
public:
    // The shot's rhythm, then the arrow's release inside the shot.
    enum Timer : size_t { SHOOT_TIMER, ACTIVE_TIMER };
    std::shared_ptr<const eng::Template> mArrowPrefab;

    void EnterState(SoldierUnit* pMaster) override;
    void ShootOnce();
    void ActiveOnce();

private:
    bool mReportedMissing = false;
};

}  // namespace game
