#include "game/foundation/InitLogic.h"

#include "engine/core/Time.h"
#include "game/foundation/GameManager.h"

namespace game {

void InitLogic::Start() {
    // PUBLISHER START-UP: the ad facade's initAnalytics() and then initAdsSDK() belong here, in
    // that order, before anything below.

    eng::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    GameManager* gm = GameManager::Instance();
    gm->SetDefault();
    gm->LoadLevel();
}

}  // namespace game
