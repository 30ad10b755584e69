#pragma once
#include "game/publisher/ads/ZelkoSingletonComponent.h"

namespace game {

// First-login records and the next-day return.
class ZelkoUtilsInner : public ZelkoSingletonComponent<ZelkoUtilsInner> {
public:
    // True while the user counts as on the first day of play; false until Check2DaysLogin runs.
    bool isFirstDayLogin = false;

    void Check2DaysLogin();
    void SaveFirstLoginTime();
};

}  // namespace game
