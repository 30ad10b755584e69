/*
 * Plays the engine's voices on SDL2_mixer channels. Starting a voice turns its clip into a chunk
 * in the device's own format, keeps that chunk for later plays, and puts it on a free channel. Two
 * maps, voice to channel and back, must change together, because volume and stop calls arrive by
 * voice while the mixer hands out channels.
 */
#include "render/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace render {
namespace {
constexpr int CHANNELS = 32;
// Clamps first, then rounds to the mixer's 0 to 128 steps: 0.3 gives 38.4 + 0.5, cut to 38.
int ToMixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(std::string& pWhy) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        pWhy = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        pWhy = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudio> a(new MixerAudio());
    // The device may have opened with other settings than those asked for, so Chunk converts to
    // what is read back here.
    Mix_QuerySpec(&a->mFrequency, &a->mFormat, &a->mChannels);
    Mix_AllocateChannels(CHANNELS);
    return a;
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [key, chunk] : mChunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Chunk(const eng::AudioClip& pClip) {
    // The address alone could be reused by a later clip, so name and sample count are part of the
    // key.
    const auto key = std::make_tuple(static_cast<const void*>(&pClip), pClip.GetName(), pClip.Samples().size());
    auto it = mChunks.find(key);
    if (it != mChunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    const auto& samples = pClip.Samples();
    SDL_AudioCVT cvt;
    if (!samples.empty() &&
        SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pClip.GetChannels()), pClip.GetFrequency(), mFormat,
                          static_cast<Uint8>(mChannels), mFrequency) >= 0) {
        const int bytes = static_cast<int>(samples.size() * sizeof(short));
        cvt.len = bytes;
        // SDL converts in place, so the buffer has room for the largest intermediate size,
        // len_mult times the input.
        cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(bytes) * std::max(cvt.len_mult, 1)));
        if (cvt.buf) {
            std::memcpy(cvt.buf, samples.data(), static_cast<size_t>(bytes));
            if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                const int len = cvt.needed ? cvt.len_cvt : bytes;
                chunk = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(len));
                if (chunk) chunk->allocated = 1;  // the mixer frees the converted buffer with the chunk
            }
            if (!chunk) SDL_free(cvt.buf);
        }
    }
    // A failed or empty clip is stored as null too, so it is not converted again on each start.
    mChunks[key] = chunk;
    return chunk;
}

void MixerAudio::Start(int pVoice, const eng::AudioClip& pClip, float pVolume, bool pLoop) {
    Stop(pVoice);
    Mix_Chunk* chunk = Chunk(pClip);
    if (!chunk) return;
    const int ch = Mix_PlayChannel(-1, chunk, pLoop ? -1 : 0);
    if (ch < 0) return;  // every channel busy: this one is not heard
    // A sound that ended by itself leaves its voice mapped. If voice 5 ended on channel 3 and
    // voice 9 now gets it, a later Stop(5) would otherwise silence voice 9.
    if (auto old = mChannelVoice.find(ch); old != mChannelVoice.end()) mVoiceChannel.erase(old->second);
    Mix_Volume(ch, ToMixVolume(pVolume));
    if (mPaused) Mix_Pause(ch);
    mVoiceChannel[pVoice] = ch;
    mChannelVoice[ch] = pVoice;
}

void MixerAudio::Stop(int pVoice) {
    auto it = mVoiceChannel.find(pVoice);
    if (it == mVoiceChannel.end()) return;
    Mix_HaltChannel(it->second);
    mChannelVoice.erase(it->second);
    mVoiceChannel.erase(it);
}

void MixerAudio::SetVolume(int pVoice, float pVolume) {
    auto it = mVoiceChannel.find(pVoice);
    if (it != mVoiceChannel.end()) Mix_Volume(it->second, ToMixVolume(pVolume));
}

void MixerAudio::SetPaused(bool pPaused) {
    mPaused = pPaused;
    if (pPaused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace render
