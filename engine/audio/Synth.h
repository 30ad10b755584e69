#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip;

// Sound data made in code. Voices (an oscillator or noise with a pitch glide, an envelope and its
// own filters) are mixed into one mono buffer, which becomes a clip scaled to a chosen peak.
// Noise comes from the voice's own seed, never from the game's random generator, so making a
// sound changes no draw of the game.
class Synth {
public:
    enum class Wave { Sine, Triangle, Square, Saw, Noise };

    struct Voice {
        Wave Shape = Wave::Sine;
        float Start = 0.0f;    // seconds into the buffer
        float Length = 0.1f;   // seconds
        float Hertz = 440.0f;
        float EndHertz = 0.0f;  // > 0: glides there exponentially over the length
        float Gain = 0.5f;
        float Attack = 0.004f;  // linear rise, seconds
        float Decay = 0.0f;     // > 0: exponential fall with this time constant after the attack
        float Release = 0.01f;  // linear fall over the last seconds of the length
        float VibratoHertz = 0.0f;
        float VibratoDepth = 0.0f;  // share of the pitch
        float LowPass = 0.0f;       // > 0: one-pole low-pass cut-off in hertz
        float LowPassEnd = 0.0f;    // > 0: the cut-off glides there over the length
        float HighPass = 0.0f;      // > 0: one-pole high-pass cut-off in hertz
        float Drive = 0.0f;         // > 0: soft clipping, more as it grows
        std::uint32_t Seed = 1;
    };

    explicit Synth(float pSeconds, int pFrequency = 22050);

    // Mixes the voice in; does nothing while the presentation is not shown (a headless run).
    void Add(const Voice& pVoice);
    int Frequency() const { return mFrequency; }
    const std::vector<float>& Samples() const { return mData; }
    // The buffer scaled so that its loudest sample is pPeak (0 to 1) of full scale.
    std::shared_ptr<AudioClip> ToClip(std::string pName, float pPeak) const;

    // The pitch pSemitones above (or below) pHertz.
    static float Note(float pHertz, float pSemitones);

private:
    std::vector<float> mData;
    int mFrequency;
};

}  // namespace eng
