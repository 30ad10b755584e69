/*
 * Plays music, one-shots and loops from clip packs grouped by sound type. A request first passes
 * the sound switch, then finds a clip in mSoundDic, and one-shots must also get a voice from
 * mVoices before they reach a source. Music and ordinary one-shots each have one lasting source on
 * this object, while every loop gets a source of its own. Initialize has to run before any
 * request, because until then the dictionary is empty and requests find no clip.
 */
#include "game/ui/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/foundation/DataManager.h"
#include "game/ui/NativeTool.h"

namespace game {

bool NullAudio::IsSoundOn() const { return DataManager::Instance()->GetBool(DataKey::ToggleSound); }

// The null service is a function static, so the returned reference is valid even with no manager
// registered. Callers should ask again for each request, as the answer changes when a manager
// comes or goes.
AudioService& AudioManager::Service() {
    static NullAudio sNull;
    if (AudioManager* audio = Instance()) return *audio;
    return sNull;
}

void AudioManager::Initialize() {
    // If two packs share a type, the later one replaces the earlier; their clips are not merged.
    for (const SoundPack& pack : soundPacks) mSoundDic[pack.myType] = pack.myClips;
    if (!mAudioListener) {
        eng::AudioListener* listener = GetComponent<eng::AudioListener>();
        if (!listener) listener = GetGameObject().AddComponent<eng::AudioListener>();
        mAudioListener = eng::Ref<eng::AudioListener>(listener);
    }
    // Called only to create both sources now; the returned references are not needed.
    MusicPlayer();
    SoundPlayer();
    // Every button of every panel clicks, without each panel wiring it.
    eng::Button::SetAnyClickListener([] { Service().PlaySound(SoundType::Click); });
}

eng::AudioSource& AudioManager::MusicPlayer() {
    if (!mMusicPlayer) mMusicPlayer = eng::Ref<eng::AudioSource>(GetGameObject().AddComponent<eng::AudioSource>());
    return *mMusicPlayer;
}

eng::AudioSource& AudioManager::SoundPlayer() {
    if (!mSoundPlayer) mSoundPlayer = eng::Ref<eng::AudioSource>(GetGameObject().AddComponent<eng::AudioSource>());
    return *mSoundPlayer;
}

// The flag drops new requests, while the listener pause silences what is already playing. Music
// asked for while the sound was off is not remembered, so it has to be requested again after
// switching on.
void AudioManager::SetSoundOn(bool pIsOn) {
    mIsSoundOn = pIsOn;
    eng::AudioListener::SetPause(!pIsOn);
}

std::shared_ptr<eng::AudioClip> AudioManager::GetClip(SoundType pType) const {
    auto it = mSoundDic.find(pType);
    if (it == mSoundDic.end() || it->second.empty()) return nullptr;
    // The draw must stay below the size to be a valid index: a pack of three clips allows 0, 1 and
    // 2.
    const int index = eng::Random::PresentationRange(0, static_cast<int>(it->second.size()));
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

// One-shots may overlap, but a type that is already sounding MAX_VOICES times, or started less than
// MIN_GAP ago, is held back and this one plays nothing (VoiceLimiter): twenty hits in a frame would
// otherwise sum past any headroom. The sounds a player must hear are never held back.
void AudioManager::PlayOneShot(SoundType pType, const std::shared_ptr<eng::AudioClip>& pClip, float pVolumeScale) {
    // The clip length goes along with the start time so that the limiter can tell how long this
    // voice stays busy.
    if (!mVoices.TryStart(pType, eng::Time::UnscaledTime(), pClip->GetLength())) return;
    SoundPlayer().PlayOneShot(pClip, pVolumeScale);
}

void AudioManager::PlaySound(SoundType pType, float pVolumeScale) {
    if (!mIsSoundOn) return;
    std::shared_ptr<eng::AudioClip> clip = GetClip(pType);
    if (!clip) return;
    PlayOneShot(pType, clip, pVolumeScale);
}

void AudioManager::PlaySoundVariant(SoundType pType, int pIndex, float pVolumeScale) {
    if (!mIsSoundOn) return;
    auto it = mSoundDic.find(pType);
    if (it == mSoundDic.end() || it->second.empty()) return;
    const int last = static_cast<int>(it->second.size()) - 1;
    // With three clips, index 5 plays clip 2 and index -1 plays clip 0. The empty pack was ruled
    // out above, since clamp needs last to be at least 0.
    const std::shared_ptr<eng::AudioClip>& clip = it->second[static_cast<size_t>(std::clamp(pIndex, 0, last))];
    if (clip) PlayOneShot(pType, clip, pVolumeScale);
}

eng::AudioSource* AudioManager::PlaySoundLoop(SoundType pType, float pVolumeScale) {
    if (!mIsSoundOn) return nullptr;
    std::shared_ptr<eng::AudioClip> clip = GetClip(pType);
    if (!clip) return nullptr;
    // A separate source lets StopSoundLoop end this loop without touching the music or other
    // loops. It stays on the object until it is passed there, which also destroys it.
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
    // Under the same voice limit as every other one-shot (PlayOneShot).
    if (!clip || !mVoices.TryStart(pType, eng::Time::UnscaledTime(), clip->GetLength())) return;
    pAudioSrc->PlayOneShot(clip);
}

// The sound switch plays no part here, so a muted game can still vibrate.
void AudioManager::Vibrate(VibrateType pType, float pIntensity) {
    if (DataManager::Instance()->GetBool(DataKey::ToggleVibrate)) NativeTool::Shake(pType, pIntensity);
}

}  // namespace game
