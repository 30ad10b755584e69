#include "game/ui/AudioAdaper.h"

#include "engine/audio/AudioListener.h"
#include "game/foundation/DataManager.h"
#include "game/ui/AudioManager.h"

namespace game {

namespace {

bool SoundSwitchOn() {
    if (AudioManager* audio = AudioManager::Instance()) return audio->IsSoundOn();
    return DataManager::Instance()->GetBool(DataKey::ToggleSound);
}

}  // namespace

void AudioAdaper::Pause() { eng::AudioListener::SetPause(true); }

void AudioAdaper::Reset() { eng::AudioListener::SetPause(!SoundSwitchOn()); }

void AudioAdaper::SetGameSound() { Reset(); }

}  // namespace game
