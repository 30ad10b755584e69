/*
 * Forwards the listener's static pause and volume calls to AudioSystem, so nothing is stored here
 * and listeners share one state.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace eng {

bool AudioListener::GetPause() { return AudioSystem::IsPaused(); }
void AudioListener::SetPause(bool pPaused) { AudioSystem::SetPaused(pPaused); }
float AudioListener::GetVolume() { return AudioSystem::GetVolume(); }
void AudioListener::SetVolume(float pVolume) { AudioSystem::SetVolume(pVolume); }

}  // namespace eng
