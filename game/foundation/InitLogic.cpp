#include "game/foundation/InitLogic.h"

#include "engine/core/PreferencesBatch.h"
#include "engine/core/Time.h"
#include "game/foundation/GameManager.h"
#include "game/publisher/ads/ZelkoSDKManager.h"

namespace game {

void InitLogic::Start() {
    // The start-up saves a handful of first-run keys one after another: one commit for all.
    eng::PreferencesBatch saves;
    // Analytics first: the ads' start-up reads online parameters that analytics loads.
    ZelkoSDKManager::Instance()->initAnalytics();
    ZelkoSDKManager::Instance()->initAdsSDK();

    eng::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    GameManager* gm = GameManager::Instance();
    gm->SetDefault();
    gm->LoadLevel();
}

}  // namespace game
