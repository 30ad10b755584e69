/*
 * Builds clips of 16-bit samples in memory, either from samples handed in or from a computed tone
 * or silence. The constructor moves the name and samples into the clip and lifts channels and
 * frequency to at least 1. That floor keeps the division in GetLength from meeting a zero.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace eng {

AudioClip::AudioClip(std::string pName, std::vector<short> pSamples, int pChannels, int pFrequency)
    : mName(std::move(pName)), mSamples(std::move(pSamples)), mChannels(std::max(1, pChannels)),
      mFrequency(std::max(1, pFrequency)) {}

float AudioClip::GetLength() const {
    // Stereo samples count once per channel: 44100 samples in 2 channels at 22050 Hz last 1
    // second.
    return static_cast<float>(mSamples.size()) / static_cast<float>(mChannels * mFrequency);
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string pName, float pHertz, float pSeconds, float pVolume,
                                           int pFrequency) {
    const int count = std::max(0, static_cast<int>(pSeconds * static_cast<float>(pFrequency)));
    // Capped at half the samples so the two ramps cannot overlap; at 22050 Hz the fade is 110
    // samples.
    const int fade = std::min(count / 2, pFrequency / 200);  // 5 ms
    std::vector<short> samples(static_cast<size_t>(count));
    const float amplitude = std::clamp(pVolume, 0.0f, 1.0f) * 32767.0f;
    for (int i = 0; i < count; ++i) {
        float env = 1.0f;
        if (fade > 0) env = std::min({1.0f, static_cast<float>(i) / fade, static_cast<float>(count - 1 - i) / fade});
        const float t = static_cast<float>(i) / static_cast<float>(pFrequency);
        samples[static_cast<size_t>(i)] = static_cast<short>(amplitude * env * std::sin(6.2831853f * pHertz * t));
    }
    return std::make_shared<AudioClip>(std::move(pName), std::move(samples), 1, pFrequency);
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string pName, float pSeconds, int pFrequency) {
    const int count = std::max(0, static_cast<int>(pSeconds * static_cast<float>(pFrequency)));
    return std::make_shared<AudioClip>(std::move(pName), std::vector<short>(static_cast<size_t>(count)), 1, pFrequency);
}

}  // namespace eng
