/*
 * Pausing acts on the global audio listener, so resuming re-reads the sound switch instead of
 * simply unpausing.
 */
#include "game/ui/AudioAdaper.h"

#include "engine/audio/AudioListener.h"
#include "game/ui/AudioManager.h"

namespace game {

void AudioAdaper::Pause() { eng::AudioListener::SetPause(true); }

void AudioAdaper::Reset() { eng::AudioListener::SetPause(!AudioManager::Service().IsSoundOn()); }

void AudioAdaper::SetGameSound() { Reset(); }

}  // namespace game
