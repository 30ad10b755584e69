#include "game/ui/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/foundation/DataManager.h"
#include "game/ui/NativeTool.h"

namespace game {

bool NullAudio::IsSoundOn() const { return DataManager::Instance()->GetBool(DataKey::ToggleSound); }

AudioService& AudioManager::Service() {
    static NullAudio sNull;
    if (AudioManager* audio = Instance()) return *audio;
    return sNull;
}

void AudioManager::Initialize() {
    for (const SoundPack& pack : soundPacks) mSoundDic[pack.myType] = pack.myClips;
    if (!mAudioListener) {
        eng::AudioListener* listener = GetComponent<eng::AudioListener>();
        if (!listener) listener = GetGameObject().AddComponent<eng::AudioListener>();
        mAudioListener = eng::Ref<eng::AudioListener>(listener);
    }
    MusicPlayer();
    SoundPlayer();
}

eng::AudioSource& AudioManager::MusicPlayer() {
    if (!mMusicPlayer) mMusicPlayer = eng::Ref<eng::AudioSource>(GetGameObject().AddComponent<eng::AudioSource>());
    return *mMusicPlayer;
}

eng::AudioSource& AudioManager::SoundPlayer() {
    if (!mSoundPlayer) mSoundPlayer = eng::Ref<eng::AudioSource>(GetGameObject().AddComponent<eng::AudioSource>());
    return *mSoundPlayer;
}

void AudioManager::SetSoundOn(bool pIsOn) {
    mIsSoundOn = pIsOn;
    eng::AudioListener::SetPause(!pIsOn);
}

std::shared_ptr<eng::AudioClip> AudioManager::GetClip(SoundType pType) const {
    auto it = mSoundDic.find(pType);
    if (it == mSoundDic.end() || it->second.empty()) return nullptr;
    const int index = eng::Random::Range(0, static_cast<int>(it->second.size()));
    return it->second[static_cast<size_t>(index)];
}

void AudioManager::PlayBGMusic(SoundType pType, float pVolumeScale) {
    if (!mIsSoundOn) return;
    std::shared_ptr<eng::AudioClip> clip = GetClip(pType);
    if (!clip) return;
    eng::AudioSource& music = MusicPlayer();
    music.SetClip(std::move(clip));
    music.SetLoop(true);
    music.SetVolume(music.GetVolume() * pVolumeScale);
    music.Play();
}

void AudioManager::StopBGMusic() {
    eng::AudioSource& music = MusicPlayer();
    music.Stop();
    music.SetClip(nullptr);
}

void AudioManager::PlaySound(SoundType pType, float pVolumeScale) {
    if (!mIsSoundOn) return;
    std::shared_ptr<eng::AudioClip> clip = GetClip(pType);
    if (!clip) return;
    SoundPlayer().PlayOneShot(clip, pVolumeScale);
}

eng::AudioSource* AudioManager::PlaySoundLoop(SoundType pType, float pVolumeScale) {
    if (!mIsSoundOn) return nullptr;
    std::shared_ptr<eng::AudioClip> clip = GetClip(pType);
    if (!clip) return nullptr;
    eng::AudioSource* source = GetGameObject().AddComponent<eng::AudioSource>();
    source->SetClip(std::move(clip));
    source->SetLoop(true);
    source->SetVolume(source->GetVolume() * pVolumeScale);
    source->Play();
    return source;
}

void AudioManager::StopSoundLoop(eng::AudioSource* pAudioSrc) {
    if (!pAudioSrc) return;
    pAudioSrc->Stop();
    eng::Destroy(pAudioSrc);
}

void AudioManager::PlaySound3D(eng::AudioSource* pAudioSrc, SoundType pType) {
    if (!mIsSoundOn || !pAudioSrc) return;
    std::shared_ptr<eng::AudioClip> clip = GetClip(pType);
    if (!clip) return;
    pAudioSrc->PlayOneShot(clip);
}

void AudioManager::Vibrate(VibrateType pType, float pIntensity) {
    if (DataManager::Instance()->GetBool(DataKey::ToggleVibrate)) NativeTool::Shake(pType, pIntensity);
}

}  // namespace game
