#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "game/foundation/D_MonoSingleton.h"
#include "game/foundation/TimerUnit.h"

namespace game {

// Owns every timer and counts them down once per frame (its Update, on the engine's frame tick).
// Handles are shared so that a holder that outlives the service's copy never dangles: a unit the
// service has dropped simply never fires again.
class TimerManager : public D_MonoSingleton<TimerManager> {
public:
    void Initialize() override;
    void Update() override;

    // A new idle unit, appended to the service's list.
    std::shared_ptr<TimerUnit> CreateTimerUnit();
    // Fire and forget; destroys its unit after the last firing. A period at or below 0 fires inside.
    void Schedule(TimerUnit::Callback pDelDone, float pSeconds, int pCount = 1, bool pIgnoreTimeScale = false);
    void DestroyTimerUnit(const std::shared_ptr<TimerUnit>& pUnit);
    void DestroyTimerUnit(TimerUnit* pUnit);
    // Marks every unit destroyed; the next frame update drops them all.
    void ClearAll();

    // The frame update with explicit deltas (Update passes the engine's).
    void Tick(float pDeltaTime, float pUnscaledDeltaTime);

    int _TimerCount = 0;
    std::vector<std::shared_ptr<TimerUnit>> mTimerList;
    std::vector<TimerUnit*> mDestroyList;
};

}  // namespace game
