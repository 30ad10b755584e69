#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace render {

// Makes the engine's voices heard through SDL2_mixer.
class MixerAudio : public eng::AudioBackend {
public:
    // Opens the sound device; null (with the reason in pWhy) when there is none, and the game
    // then goes on silently with the engine's own backend.
    static std::unique_ptr<MixerAudio> Open(std::string& pWhy);
    ~MixerAudio() override;

    void Start(int pVoice, const eng::AudioClip& pClip, float pVolume, bool pLoop) override;
    void Stop(int pVoice) override;
    void SetVolume(int pVoice, float pVolume) override;
    void SetPaused(bool pPaused) override;

private:
    MixerAudio() = default;
    Mix_Chunk* Chunk(const eng::AudioClip& pClip);

    int mFrequency = 0;
    unsigned short mFormat = 0;
    int mChannels = 0;
    bool mPaused = false;
    std::map<std::tuple<const void*, std::string, size_t>, Mix_Chunk*> mChunks;
    std::map<int, int> mVoiceChannel;  // engine voice -> mixer channel
    std::map<int, int> mChannelVoice;  // mixer channel -> engine voice
};

}  // namespace render
