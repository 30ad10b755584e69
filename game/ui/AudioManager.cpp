#include "game/ui/AudioManager.h"

#include "game/foundation/DataManager.h"
#include "game/ui/NativeTool.h"

namespace game {

void AudioManager::Initialize() {}

void AudioManager::SetSoundOn(bool pIsOn) { mIsSoundOn = pIsOn; }

void AudioManager::PlayBGMusic(SoundType, float) {}

void AudioManager::StopBGMusic() {}

void AudioManager::PlaySound(SoundType, float) {}

void AudioManager::Vibrate(VibrateType pType, float pIntensity) {
    if (DataManager::Instance()->GetBool(DataKey::ToggleVibrate)) NativeTool::Shake(pType, pIntensity);
}

}  // namespace game
