#pragma once
#include <cstdint>

#include "engine/audio/Synth.h"

namespace game {

// Short makers for the voices the game's sounds and music are built from, so a line of a sound
// reads as its shape, timing and pitch rather than as a list of fields.
eng::Synth::Voice Tone(eng::Synth::Wave pShape, float pStart, float pLength, float pHertz, float pGain, float pDecay);
// Filtered noise; a cut-off of 0 leaves that side open.
eng::Synth::Voice Noise(float pStart, float pLength, float pGain, float pDecay, float pLowPass, float pHighPass,
                        std::uint32_t pSeed);
// pVoice gliding to pEndHertz over its length.
eng::Synth::Voice Glide(eng::Synth::Voice pVoice, float pEndHertz);

}  // namespace game
