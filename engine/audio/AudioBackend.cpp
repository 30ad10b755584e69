#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

void NullAudioBackend::Start(int /*pVoice*/, const AudioClip& pClip, float pVolume, bool pLoop) {
    AudioRecord r;
    r.Clip = pClip.GetName();
    r.Volume = pVolume;
    r.Loop = pLoop;
    r.OneShot = mNextIsOneShot;
    r.Audible = !mPaused && pVolume > 0.0f;
    r.Time = Time::GameTime();
    mNextIsOneShot = false;
    // Headless, the log is the only way to hear the game: one line per clip started.
    Log::Info("[Audio] play " + r.Clip);
    mRecords.push_back(std::move(r));
}

void NullAudioBackend::Stop(int /*pVoice*/) {}
void NullAudioBackend::SetVolume(int /*pVoice*/, float /*pVolume*/) {}

int NullAudioBackend::CountAudible(const std::string& pClip) const {
    int n = 0;
    for (const AudioRecord& r : mRecords)
        if (r.Audible && (pClip.empty() || r.Clip == pClip)) ++n;
    return n;
}

}  // namespace eng
