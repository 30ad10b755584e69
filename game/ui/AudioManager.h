#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/foundation/S_MonoSingleton.h"
#include "game/ui/AudioService.h"
#include "game/ui/SoundPack.h"
#include "game/ui/SoundType.h"
#include "game/ui/VibrateType.h"
#include "game/ui/VoiceLimiter.h"

namespace eng {
class AudioClip;
class AudioListener;
class AudioSource;
}  // namespace eng

namespace game {

// The battle scene's audio and vibration service. The sound switch silences all audio (requests
// made while it is off are dropped); vibration follows the saved "ToggleVibrate", read on every
// request. One-shots of one type are held to a few voices at a time (VoiceLimiter).
class AudioManager : public S_MonoSingleton<AudioManager>, public AudioService {
public:
    // The registered manager, else the null service.
    static AudioService& Service();

    void Initialize() override;

    void SetSoundOn(bool pIsOn) override;
    bool IsSoundOn() const override { return mIsSoundOn; }

    void PlayBGMusic(SoundType pType, float pVolumeScale = 1.0f) override;
    void StopBGMusic() override;
    void PlaySound(SoundType pType, float pVolumeScale = 1.0f) override;
    void PlaySoundVariant(SoundType pType, int pIndex, float pVolumeScale = 1.0f) override;
    // A new looping source on the manager's object, or null; the caller keeps it.
    eng::AudioSource* PlaySoundLoop(SoundType pType, float pVolumeScale = 1.0f) override;
    void StopSoundLoop(eng::AudioSource* pAudioSrc) override;
    void PlaySound3D(eng::AudioSource* pAudioSrc, SoundType pType) override;

    void Vibrate(VibrateType pType, float pIntensity) override;

    // A uniformly drawn clip of the type, or null.
    std::shared_ptr<eng::AudioClip> GetClip(SoundType pType) const;

    eng::Ref<eng::AudioListener> mAudioListener;
    eng::Ref<eng::AudioSource> mMusicPlayer;
    eng::Ref<eng::AudioSource> mSoundPlayer;
    std::vector<SoundPack> soundPacks;
    std::map<SoundType, std::vector<std::shared_ptr<eng::AudioClip>>> mSoundDic;
    bool mIsSoundOn = true;

private:
    eng::AudioSource& MusicPlayer();
    eng::AudioSource& SoundPlayer();
    void PlayOneShot(SoundType pType, const std::shared_ptr<eng::AudioClip>& pClip, float pVolumeScale);

    VoiceLimiter mVoices;
};

}  // namespace game
