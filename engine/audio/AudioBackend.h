#pragma once
#include <string>
#include <vector>

namespace eng {

class AudioClip;

// Where sound goes. The engine keeps all playback bookkeeping (what is playing, for how long); a
// backend only makes it heard. Voices are numbered by the engine.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Start(int pVoice, const AudioClip& pClip, float pVolume, bool pLoop) = 0;
    virtual void Stop(int pVoice) = 0;
    virtual void SetVolume(int pVoice, float pVolume) = 0;
    // Global pause: every voice holds (and new ones start held) until unpaused.
    virtual void SetPaused(bool pPaused) = 0;
};

// What would have played, one entry per start.
struct AudioRecord {
    std::string Clip;
    float Volume = 1.0f;
    bool Loop = false;
    bool OneShot = false;
    bool Audible = true;  // false when globally paused or at volume 0
    double Time = 0.0;    // game seconds
};

// The headless backend: records every start and logs it as "[Audio] play NAME".
class NullAudioBackend : public AudioBackend {
public:
    void Start(int pVoice, const AudioClip& pClip, float pVolume, bool pLoop) override;
    void Stop(int pVoice) override;
    void SetVolume(int pVoice, float pVolume) override;
    void SetPaused(bool pPaused) override { mPaused = pPaused; }

    const std::vector<AudioRecord>& Records() const { return mRecords; }
    int CountAudible(const std::string& pClip = "") const;
    void Clear() { mRecords.clear(); }
    // Set by AudioSource just before Start, so a record knows it was a one-shot.
    bool mNextIsOneShot = false;

private:
    std::vector<AudioRecord> mRecords;
    bool mPaused = false;
};

}  // namespace eng
