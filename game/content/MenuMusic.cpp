#include "game/content/MenuMusic.h"

#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "game/content/SynthVoices.h"
#include "game/ui/SoundType.h"

namespace game {
namespace {

using eng::Synth;

constexpr int RATE = 22050;
constexpr int STEPS_PER_BAR = 8;  // eighths
constexpr float A4 = 440.0f;

// C, Am, F, G: a chord a bar, as semitones from A4.
constexpr std::array<std::array<float, 3>, 4> CHORDS{{{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}}};
// A music-box line: one note an eighth, rising and falling through each chord.
constexpr std::array<float, 32> LINE{3, 7, 10, 15, 10, 7, 3, 7, 0, 3, 7, 12, 7, 3, 0, 3,
                                     -4, 0, 3, 8, 3, 0, -4, 0, -2, 2, 5, 10, 5, 2, -2, 2};

}  // namespace

std::shared_ptr<eng::AudioClip> MenuMusic::Make() {
    const float step = 60.0f / BEATS_PER_MINUTE / 2.0f;
    const float bar = step * STEPS_PER_BAR;
    Synth s(bar * BARS, RATE);
    for (int b = 0; b < BARS; ++b) {
        const float start = bar * static_cast<float>(b);
        // A soft pad: the chord held through the bar, swelling in and out.
        for (float semitones : CHORDS[static_cast<size_t>(b)]) {
            Synth::Voice pad = Tone(Synth::Wave::Triangle, start, bar - 0.02f, Synth::Note(A4, semitones), 0.14f, 0.0f);
            pad.Attack = 0.35f;
            pad.Release = 0.4f;
            pad.LowPass = 1200.0f;
            s.Add(pad);
        }
        // The bass: the chord's root an octave down on the bar's first beat.
        s.Add(Tone(Synth::Wave::Sine, start, bar * 0.9f, Synth::Note(A4, CHORDS[static_cast<size_t>(b)][0] - 12.0f),
                   0.3f, bar * 0.4f));
    }
    for (size_t i = 0; i < LINE.size(); ++i) {
        const float at = step * static_cast<float>(i);
        s.Add(Tone(Synth::Wave::Sine, at, step * 1.6f < bar * BARS - at ? step * 1.6f : bar * BARS - at - 0.01f,
                   Synth::Note(A4, LINE[i]), 0.18f, step * 0.8f));
    }
    return s.ToClip(SoundTypeName(SoundType::Music_Menu), 0.4f);
}

}  // namespace game
