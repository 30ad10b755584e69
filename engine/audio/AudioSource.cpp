/*
 * Plays one main clip under mVoice and layers one-shots over it, each under its own voice, on the
 * current backend. The backend is not asked when a sound has ended: Update counts the time itself
 * and drops finished voices. A voice of 0 means no main clip is playing, so code that ends the
 * main clip must also zero mVoice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

namespace eng {

float AudioSource::EffectiveVolume(float pScale) const {
    if (mMute) return 0.0f;
    return std::clamp(mVolume * pScale, 0.0f, 1.0f) * AudioSystem::GetVolume();
}

void AudioSource::SetVolume(float pVolume) {
    mVolume = std::clamp(pVolume, 0.0f, 1.0f);
    // Reaches only the main voice; one-shots keep the volume they started with.
    if (mVoice) AudioSystem::Backend().SetVolume(mVoice, EffectiveVolume(1.0f));
}

void AudioSource::SetMute(bool pMute) {
    mMute = pMute;
    if (mVoice) AudioSystem::Backend().SetVolume(mVoice, EffectiveVolume(1.0f));
}

void AudioSource::Awake() {
    if (mPlayOnAwake) Play();
}

void AudioSource::Play() {
    if (mVoice) AudioSystem::Backend().Stop(mVoice);
    // Cleared before the check below, so a Play refused there leaves IsPlaying false.
    mVoice = 0;
    mTime = 0.0f;
    if (!mClip || !IsActiveAndEnabled()) return;
    mVoice = AudioSystem::NewVoice();
    AudioSystem::Backend().Start(mVoice, *mClip, EffectiveVolume(1.0f), mLoop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& pClip, float pVolumeScale) {
    if (!pClip || !IsActiveAndEnabled()) return;
    const int voice = AudioSystem::NewVoice();
    // Must come before Start, which copies the flag into its record and clears it.
    if (NullAudioBackend* r = AudioSystem::Recorder()) r->mNextIsOneShot = true;
    AudioSystem::Backend().Start(voice, *pClip, EffectiveVolume(pVolumeScale), false);
    mShots.push_back({voice, pClip->GetLength()});
}

void AudioSource::Stop() {
    if (mVoice) AudioSystem::Backend().Stop(mVoice);
    mVoice = 0;
    mTime = 0.0f;
    for (const Shot& s : mShots) AudioSystem::Backend().Stop(s.Voice);
    mShots.clear();
}

void AudioSource::Update() {
    if (AudioSystem::IsSilenced()) return;
    const float dt = Time::UnscaledDeltaTime();
    for (Shot& s : mShots) s.Remaining -= dt;
    std::erase_if(mShots, [](const Shot& s) { return s.Remaining <= 0.0f; });
    if (!mVoice || !mClip) return;
    mTime += dt;
    const float length = mClip->GetLength();
    if (mLoop) {
        // Subtracting keeps the overshoot: at 1.2 s a 0.5 s clip is at 0.2 s. A zero length would
        // loop here forever, hence the guard.
        if (length > 0.0f) while (mTime >= length) mTime -= length;
    } else if (mTime >= length) {
        AudioSystem::Backend().Stop(mVoice);
        mVoice = 0;
        mTime = 0.0f;
    }
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace eng
