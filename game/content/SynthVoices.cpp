/*
 * Fills in plain voice records for the synthesiser; nothing sounds until a caller adds the result
 * to a Synth. Fields not set here keep the defaults of Voice, and callers may still change them on
 * the returned copy.
 */
#include "game/content/SynthVoices.h"

namespace game {

using eng::Synth;

Synth::Voice Tone(Synth::Wave pShape, float pStart, float pLength, float pHertz, float pGain, float pDecay) {
    Synth::Voice v;
    v.Shape = pShape;
    v.Start = pStart;
    v.Length = pLength;
    v.Hertz = pHertz;
    v.Gain = pGain;
    v.Decay = pDecay;
    return v;
}

Synth::Voice Noise(float pStart, float pLength, float pGain, float pDecay, float pLowPass, float pHighPass,
                   std::uint32_t pSeed) {
    Synth::Voice v = Tone(Synth::Wave::Noise, pStart, pLength, 0.0f, pGain, pDecay);
    v.LowPass = pLowPass;
    v.HighPass = pHighPass;
    v.Seed = pSeed;
    return v;
}

// The voice comes in by value, so a glide can wrap a fresh Tone directly and leaves a named voice
// of the caller unchanged.
Synth::Voice Glide(Synth::Voice pVoice, float pEndHertz) {
    pVoice.EndHertz = pEndHertz;
    return pVoice;
}

}  // namespace game
