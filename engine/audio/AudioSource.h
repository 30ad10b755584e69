#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class AudioClip;

// Plays clips. Play starts its clip (restarting it), PlayOneShot layers a clip over whatever plays,
// Stop ends both. Playback time counts in unscaled seconds and holds while audio is paused.
class AudioSource : public Component {
public:
    bool mPlayOnAwake = false;

    const std::shared_ptr<AudioClip>& GetClip() const { return mClip; }
    void SetClip(std::shared_ptr<AudioClip> pClip) { mClip = std::move(pClip); }
    bool GetLoop() const { return mLoop; }
    void SetLoop(bool pLoop) { mLoop = pLoop; }
    float GetVolume() const { return mVolume; }
    void SetVolume(float pVolume);
    bool GetMute() const { return mMute; }
    void SetMute(bool pMute);

    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClip>& pClip, float pVolumeScale = 1.0f);
    void Stop();
    // True while the main clip plays (one-shots do not count).
    bool IsPlaying() const { return mVoice != 0; }
    float GetPlaybackTime() const { return mTime; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    float EffectiveVolume(float pScale) const;
    struct Shot {
        int Voice;
        float Remaining;
    };
    std::shared_ptr<AudioClip> mClip;
    bool mLoop = false;
    float mVolume = 1.0f;
    bool mMute = false;
    int mVoice = 0;
    float mTime = 0.0f;
    std::vector<Shot> mShots;
};

}  // namespace eng
