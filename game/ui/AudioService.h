#pragma once
#include "game/ui/SoundType.h"
#include "game/ui/VibrateType.h"

namespace eng {
class AudioSource;
}

namespace game {

// What the game asks of audio and vibration. The battle scene's AudioManager answers; where the
// scene has none (the start-up scene, a test without one) the null service answers instead, so
// callers never check: it plays nothing, vibrates nothing and reports the saved sound switch.
class AudioService {
public:
    virtual ~AudioService() = default;

    virtual void SetSoundOn(bool pIsOn) = 0;
    virtual bool IsSoundOn() const = 0;
    virtual void PlayBGMusic(SoundType pType, float pVolumeScale = 1.0f) = 0;
    virtual void StopBGMusic() = 0;
    virtual void PlaySound(SoundType pType, float pVolumeScale = 1.0f) = 0;
    // Plays clip pIndex of the type's pack (clamped into it) rather than a random one: the merge
    // chime of a grade.
    virtual void PlaySoundVariant(SoundType pType, int pIndex, float pVolumeScale = 1.0f) = 0;
    // A new looping source, or null; the caller keeps it.
    virtual eng::AudioSource* PlaySoundLoop(SoundType pType, float pVolumeScale = 1.0f) = 0;
    virtual void StopSoundLoop(eng::AudioSource* pAudioSrc) = 0;
    virtual void PlaySound3D(eng::AudioSource* pAudioSrc, SoundType pType) = 0;
    virtual void Vibrate(VibrateType pType, float pIntensity) = 0;
};

// The answer when no AudioManager is registered.
class NullAudio final : public AudioService {
public:
    void SetSoundOn(bool) override {}
    bool IsSoundOn() const override;
    void PlayBGMusic(SoundType, float) override {}
    void StopBGMusic() override {}
    void PlaySound(SoundType, float) override {}
    void PlaySoundVariant(SoundType, int, float) override {}
    eng::AudioSource* PlaySoundLoop(SoundType, float) override { return nullptr; }
    void StopSoundLoop(eng::AudioSource*) override {}
    void PlaySound3D(eng::AudioSource*, SoundType) override {}
    void Vibrate(VibrateType, float) override {}
};

}  // namespace game
