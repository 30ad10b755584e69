#pragma once
#include <memory>

namespace eng {

class AudioBackend;
class NullAudioBackend;

// The audio service: the backend in use (the null one until the window installs another), the global
// pause and volume. Runtime::Reset stops every voice and unpauses.
class AudioSystem {
public:
    static AudioBackend& Backend();
    static void SetBackend(std::unique_ptr<AudioBackend> pBackend);
    // The recording backend when it is the one in use, else null.
    static NullAudioBackend* Recorder();

    static bool IsPaused();
    static void SetPaused(bool pPaused);
    static float GetVolume();
    static void SetVolume(float pVolume);

    static int NewVoice();
    static void Reset();
};

}  // namespace eng
