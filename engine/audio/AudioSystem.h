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
    // Held while the application is in the background (Application), apart from the pause above:
    // whichever of the two is on keeps every voice quiet.
    static bool IsSuspended();
    static void SetSuspended(bool pSuspended);
    static bool IsSilenced() { return IsPaused() || IsSuspended(); }
    static float GetVolume();
    static void SetVolume(float pVolume);

    static int NewVoice();
    static void Reset();
};

}  // namespace eng
