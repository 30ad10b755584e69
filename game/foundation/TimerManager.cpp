#include "game/foundation/TimerManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"

namespace game {

void TimerManager::Initialize() {
    mTimerList.clear();
    mDestroyList.clear();
    mTimerList.reserve(64);
    mDestroyList.reserve(64);
}

void TimerManager::Update() { Tick(eng::Time::DeltaTime(), eng::Time::UnscaledDeltaTime()); }

std::shared_ptr<TimerUnit> TimerManager::CreateTimerUnit() {
    auto unit = std::make_shared<TimerUnit>();
    mTimerList.push_back(unit);
    return unit;
}

void TimerManager::Schedule(TimerUnit::Callback pDelDone, float pSeconds, int pCount, bool pIgnoreTimeScale) {
    std::shared_ptr<TimerUnit> unit = CreateTimerUnit();
    unit->mDelDone = std::move(pDelDone);
    unit->mTotalTime = pSeconds;
    unit->mCount = pCount;
    unit->mIgnoreTimeScale = pIgnoreTimeScale;
    unit->mAutoDestroy = true;
    if (pSeconds <= 0.0f) {
        unit->Done();
        return;
    }
    unit->mStarted = true;
    unit->mTimeCounter = pSeconds;
}

void TimerManager::DestroyTimerUnit(const std::shared_ptr<TimerUnit>& pUnit) { DestroyTimerUnit(pUnit.get()); }

void TimerManager::DestroyTimerUnit(TimerUnit* pUnit) {
    if (pUnit) pUnit->Destroy();
}

void TimerManager::ClearAll() {
    for (const auto& unit : mTimerList) unit->Destroy();
}

void TimerManager::Tick(float pDeltaTime, float pUnscaledDeltaTime) {
    _TimerCount = static_cast<int>(mTimerList.size());
    if (_TimerCount == 0) return;
    // By index with the length read anew each step: units made by a callback are visited in this
    // walk. Nothing is removed during the walk, so the unit a callback runs from stays alive even
    // when the callback grows the list.
    for (size_t i = 0; i < mTimerList.size(); ++i) {
        TimerUnit* unit = mTimerList[i].get();
        if (unit->mDestroyed)
            mDestroyList.push_back(unit);
        else
            unit->Update(pDeltaTime, pUnscaledDeltaTime);
    }
    if (mDestroyList.empty()) return;
    // Each unit is listed once, so dropping the collected ones in a single pass is the same as
    // removing them one by one, without the quadratic cost after a ClearAll of many units.
    for (TimerUnit* dead : mDestroyList) dead->mDropping = true;
    std::erase_if(mTimerList, [](const std::shared_ptr<TimerUnit>& u) { return u->mDropping; });
    mDestroyList.clear();
}

}  // namespace game
