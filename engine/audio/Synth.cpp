/*
 * Renders voices by arithmetic into one float buffer and turns the sum into a 16-bit clip. For
 * each sample Add runs the oscillator, low-pass, high-pass and drive in that order, then applies
 * gain and envelope and adds the result to the buffer. Sums may pass 1 there, since ToClip
 * rescales the whole buffer at the end.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Presentation.h"

namespace eng {
namespace {

constexpr float TWO_PI = 6.2831853f;

float Oscillator(Synth::Wave pShape, float pPhase, std::uint32_t& pNoise) {
    switch (pShape) {
        case Synth::Wave::Sine: return std::sin(TWO_PI * pPhase);
        case Synth::Wave::Triangle: return 4.0f * std::fabs(pPhase - 0.5f) - 1.0f;
        case Synth::Wave::Square: return pPhase < 0.5f ? 1.0f : -1.0f;
        case Synth::Wave::Saw: return 2.0f * pPhase - 1.0f;
        case Synth::Wave::Noise:
            // A xorshift step: a state of 0 would stay 0, so Add replaces a seed of 0 with 1.
            pNoise ^= pNoise << 13;
            pNoise ^= pNoise >> 17;
            pNoise ^= pNoise << 5;
            return static_cast<float>(pNoise) / 2147483648.0f - 1.0f;
    }
    return 0.0f;
}

float Envelope(const Synth::Voice& v, float t) {
    float e = 1.0f;
    if (v.Attack > 0.0f && t < v.Attack) e = t / v.Attack;
    // Decay takes over from the level 1 that the attack ends on; one Decay later about 0.37 is
    // left. Release then multiplies whatever level remains.
    if (v.Decay > 0.0f && t >= v.Attack) e = std::exp(-(t - v.Attack) / v.Decay);
    const float left = v.Length - t;
    if (v.Release > 0.0f && left < v.Release) e *= std::max(0.0f, left / v.Release);
    return e;
}

// The smoothing factor of a one-pole filter with cut-off pHertz.
float PoleFactor(float pHertz, int pFrequency) {
    // A cut-off of 1000 Hz at 22050 Hz gives x = 0.285 and a factor of about 0.22.
    const float x = TWO_PI * pHertz / static_cast<float>(pFrequency);
    return x / (x + 1.0f);
}

}  // namespace

Synth::Synth(float pSeconds, int pFrequency)
    : mData(static_cast<size_t>(std::max(0.0f, pSeconds) * static_cast<float>(std::max(1, pFrequency)))),
      mFrequency(std::max(1, pFrequency)) {}

float Synth::Note(float pHertz, float pSemitones) { return pHertz * std::pow(2.0f, pSemitones / 12.0f); }

void Synth::Add(const Voice& pVoice) {
    // Nobody hears it: the buffer keeps its length, and so the clip made from it, in silence.
    if (!Presentation::IsShown()) return;
    const float rate = static_cast<float>(mFrequency);
    const long first = std::lround(pVoice.Start * rate);
    const long count = std::lround(pVoice.Length * rate);
    if (count <= 0 || first >= static_cast<long>(mData.size())) return;
    std::uint32_t noise = pVoice.Seed ? pVoice.Seed : 1u;
    float phase = 0.0f;
    float low = 0.0f, highIn = 0.0f, highOut = 0.0f;
    // Equal steps of time give equal pitch ratios: 440 to 880 Hz passes 622 Hz halfway. A ratio of
    // 1 means no glide.
    const float glide = pVoice.EndHertz > 0.0f && pVoice.Hertz > 0.0f ? pVoice.EndHertz / pVoice.Hertz : 1.0f;
    const float highFactor = pVoice.HighPass > 0.0f ? 1.0f - PoleFactor(pVoice.HighPass, mFrequency) : 0.0f;
    for (long i = 0; i < count; ++i) {
        const long at = first + i;
        const float t = static_cast<float>(i) / rate;
        const float along = static_cast<float>(i) / static_cast<float>(count);
        float hertz = pVoice.Hertz * (glide != 1.0f ? std::pow(glide, along) : 1.0f);
        if (pVoice.VibratoHertz > 0.0f) hertz *= 1.0f + pVoice.VibratoDepth * std::sin(TWO_PI * pVoice.VibratoHertz * t);
        float x = Oscillator(pVoice.Shape, phase, noise);
        // Adding up the phase, instead of computing it from t, keeps the wave unbroken while the
        // pitch moves.
        phase += hertz / rate;
        phase -= std::floor(phase);
        if (pVoice.LowPass > 0.0f) {
            const float cut = pVoice.LowPassEnd > 0.0f
                                  ? pVoice.LowPass * std::pow(pVoice.LowPassEnd / pVoice.LowPass, along)
                                  : pVoice.LowPass;
            low += PoleFactor(cut, mFrequency) * (x - low);
            x = low;
        }
        if (pVoice.HighPass > 0.0f) {
            highOut = highFactor * (highOut + x - highIn);
            highIn = x;
            x = highOut;
        }
        // Dividing by the tanh of the full drive keeps an input of 1 at 1.
        if (pVoice.Drive > 0.0f) x = std::tanh(x * (1.0f + pVoice.Drive)) / std::tanh(1.0f + pVoice.Drive);
        // Samples outside the buffer are dropped only here, so a voice with a negative Start
        // enters with its phase, filters and envelope already advanced.
        if (at >= 0 && at < static_cast<long>(mData.size()))
            mData[static_cast<size_t>(at)] += x * pVoice.Gain * Envelope(pVoice, t);
    }
}

std::shared_ptr<AudioClip> Synth::ToClip(std::string pName, float pPeak) const {
    float loudest = 0.0f;
    for (float s : mData) loudest = std::max(loudest, std::fabs(s));
    // Quiet mixes are raised as well as loud ones lowered: a loudest of 2 with pPeak 0.5 ends near
    // 16384. Silence gets 0, avoiding a division by zero.
    const float scale = loudest > 0.0f ? std::clamp(pPeak, 0.0f, 1.0f) * 32767.0f / loudest : 0.0f;
    std::vector<short> samples(mData.size());
    for (size_t i = 0; i < mData.size(); ++i) samples[i] = static_cast<short>(std::lround(mData[i] * scale));
    return std::make_shared<AudioClip>(std::move(pName), std::move(samples), 1, mFrequency);
}

}  // namespace eng
