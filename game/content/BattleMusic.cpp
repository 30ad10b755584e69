/*
 * Composes the battle tune in code: drums, bass and melody are added as voices to one Synth, which
 * then becomes a clip. Drums and bass are placed bar by bar, the melody by its step from the start
 * of the tune. Notes and noise seeds are fixed, so each call asks for the same sound.
 */
#include "game/content/BattleMusic.h"

#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "game/content/SynthVoices.h"
#include "game/ui/SoundType.h"

namespace game {
namespace {

using eng::Synth;

constexpr int RATE = 22050;
constexpr int STEPS_PER_BAR = 16;
constexpr float A4 = 440.0f;

struct Note {
    int Step;
    float Semitones;  // from A4
    int Steps;
};

// Am, F, G, E: one chord a bar, its root under the melody.
constexpr std::array<float, 4> ROOTS{-24.0f, -28.0f, -26.0f, -29.0f};
// Step counts through the whole tune, 16 to a bar, so 20 is the second beat of the second bar. The
// last note takes steps 60 to 62, inside the loop's 64.
constexpr std::array<Note, 19> MELODY{{{0, 0, 3},   {4, 3, 2},   {6, 7, 2},   {8, 5, 4},   {12, 3, 4},
                                       {16, 0, 3},  {20, 3, 2},  {22, 8, 2},  {24, 7, 4},  {28, 3, 4},
                                       {32, 2, 3},  {36, 5, 2},  {38, 10, 2}, {40, 8, 4},  {44, 5, 4},
                                       {48, 7, 4},  {52, -1, 4}, {56, 2, 4},  {60, -5, 3}}};

}  // namespace

std::shared_ptr<eng::AudioClip> BattleMusic::Make() {
    // A beat is 60 / 120 = 0.5 s and a step a quarter of it, 0.125 s, so four bars of 16 steps
    // last 8 s.
    const float step = 60.0f / BEATS_PER_MINUTE / 4.0f;
    Synth s(step * STEPS_PER_BAR * BARS, RATE);
    std::uint32_t seed = 1000;
    for (int bar = 0; bar < BARS; ++bar) {
        const float barStart = step * static_cast<float>(STEPS_PER_BAR * bar);
        // Drums: kick on one and three, snare on two and four, closed hats on the eighths.
        for (int k : {0, 8})
            s.Add(Glide(Tone(Synth::Wave::Sine, barStart + step * k, 0.22f, 140.0f, 0.9f, 0.07f), 45.0f));
        for (int k : {4, 12}) {
            s.Add(Noise(barStart + step * k, 0.18f, 0.45f, 0.05f, 7000.0f, 900.0f, ++seed));
            s.Add(Tone(Synth::Wave::Triangle, barStart + step * k, 0.08f, 190.0f, 0.3f, 0.03f));
        }
        for (int k = 0; k < STEPS_PER_BAR; k += 2)
            s.Add(Noise(barStart + step * k, 0.05f, k % 4 ? 0.12f : 0.18f, 0.012f, 0.0f, 6000.0f, ++seed));
        // Bass: the root in driving eighths, every fourth one an octave up.
        const float root = Synth::Note(A4, ROOTS[static_cast<size_t>(bar)]);
        // Each note lasts 1.8 of the 2 steps to the next; the last runs from 7.75 to 7.975 s, just
        // short of the seam.
        for (int k = 0; k < STEPS_PER_BAR; k += 2) {
            Synth::Voice bass =
                Tone(Synth::Wave::Square, barStart + step * k, step * 1.8f, k % 8 == 6 ? root * 2 : root, 0.3f, 0.12f);
            bass.LowPass = 520.0f;
            s.Add(bass);
        }
    }
    for (const Note& n : MELODY) {
        Synth::Voice lead = Tone(Synth::Wave::Triangle, step * n.Step, step * n.Steps - 0.01f,
                                 Synth::Note(A4, n.Semitones), 0.28f, 0.0f);
        lead.Attack = 0.01f;
        lead.Release = 0.06f;
        lead.VibratoHertz = 5.0f;
        lead.VibratoDepth = 0.004f;
        s.Add(lead);
    }
    return s.ToClip(SoundTypeName(SoundType::Music_Battle), 0.4f);
}

}  // namespace game
