/*
 * Keeps the one audio state behind the static calls: backend, two hold flags, volume and voice
 * counter. Both flags reach the backend as a single pause, so lifting one leaves the sound held
 * while the other is on. The first use of State registers a system whose OnReset lifts both holds
 * and restores full volume.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Runtime.h"

namespace eng {
namespace {

class AudioResetSystem : public EngineSystem {
public:
    void OnReset() override { AudioSystem::Reset(); }
};

struct AudioState {
    std::unique_ptr<AudioBackend> Backend = std::make_unique<NullAudioBackend>();
    bool Paused = false;
    bool Suspended = false;
    float Volume = 1.0f;
    int NextVoice = 0;
    bool HookAdded = false;
};

AudioState& State() {
    static AudioState sState;
    if (!sState.HookAdded) {
        // Set before AddSystem so that a nested call to State cannot register twice; the system is
        // static because Runtime is given its address.
        sState.HookAdded = true;
        static AudioResetSystem sSystem;
        Runtime::AddSystem(&sSystem);
    }
    return sState;
}

}  // namespace

AudioBackend& AudioSystem::Backend() { return *State().Backend; }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> pBackend) {
    AudioState& s = State();
    s.Backend = pBackend ? std::move(pBackend) : std::make_unique<NullAudioBackend>();
    // A backend installed during a pause must start out held too.
    s.Backend->SetPaused(s.Paused || s.Suspended);
}

NullAudioBackend* AudioSystem::Recorder() { return dynamic_cast<NullAudioBackend*>(State().Backend.get()); }

bool AudioSystem::IsPaused() { return State().Paused; }

void AudioSystem::SetPaused(bool pPaused) {
    State().Paused = pPaused;
    State().Backend->SetPaused(IsSilenced());
}

bool AudioSystem::IsSuspended() { return State().Suspended; }

void AudioSystem::SetSuspended(bool pSuspended) {
    State().Suspended = pSuspended;
    State().Backend->SetPaused(IsSilenced());
}

float AudioSystem::GetVolume() { return State().Volume; }
void AudioSystem::SetVolume(float pVolume) { State().Volume = std::clamp(pVolume, 0.0f, 1.0f); }

// Numbers start at 1, leaving 0 free to mean no voice in AudioSource; Reset does not rewind them.
int AudioSystem::NewVoice() { return ++State().NextVoice; }

void AudioSystem::Reset() {
    AudioState& s = State();
    s.Paused = false;
    s.Suspended = false;
    s.Volume = 1.0f;
    s.Backend->SetPaused(false);
    if (NullAudioBackend* r = Recorder()) r->Clear();
}

}  // namespace eng
