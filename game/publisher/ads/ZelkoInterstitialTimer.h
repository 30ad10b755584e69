#pragma once
#include <cstdint>

#include "game/publisher/ads/ZelkoSDKManager.h"
#include "game/publisher/ads/ZelkoSingletonComponent.h"

namespace game {

// The interstitial pacing gate: the first N reaches never show, then every M-th reach may, and
// only when more than L seconds passed since the last ad closed. Each check counts as a reach.
class ZelkoInterstitialTimer : public ZelkoSingletonComponent<ZelkoInterstitialTimer> {
public:
    std::int32_t IV1Times = 0;
    std::int32_t IV2Times = 0;
    // Game clock at the last StartTimer; 0 until the first.
    float startedTime = 0.0f;

    bool CanShow(ZelkoSDKManager::IVType _ivType);
    bool CheckIfReachFirstNTimes(ZelkoSDKManager::IVType _ivType);
    void StartTimer();
};

}  // namespace game
