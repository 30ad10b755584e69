#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/Presentation.h"
#include "game/content/BattleMusic.h"
#include "game/content/SoundSet.h"
#include "support/EngineTest.h"

namespace {

using namespace game;

int Peak(const eng::AudioClip& pClip) {
    int peak = 0;
    for (short s : pClip.Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Sign changes between pFrom and pTo seconds: a rough measure of pitch.
int Crossings(const eng::AudioClip& pClip, float pFrom, float pTo) {
    const auto& s = pClip.Samples();
    const size_t a = static_cast<size_t>(pFrom * pClip.GetFrequency());
    const size_t b = std::min(s.size(), static_cast<size_t>(pTo * pClip.GetFrequency()));
    int n = 0;
    for (size_t i = a + 1; i < b; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

TEST(SoundSetTest, EveryTypeHasAudibleClipsNamedAfterItWithHeadroom) {
    for (int t = 0; t < SOUND_TYPE_COUNT; ++t) {
        const SoundType type = static_cast<SoundType>(t);
        const auto& clips = SoundSet::Clips(type);
        ASSERT_FALSE(clips.empty()) << SoundTypeName(type);
        for (const auto& clip : clips) {
            EXPECT_EQ(clip->GetName(), SoundTypeName(type));
            EXPECT_GT(clip->GetLength(), 0.02f) << clip->GetName();
            // Loud enough to hear, and far enough under full scale that a few together do not clip.
            EXPECT_GT(Peak(*clip), 32767 / 5) << clip->GetName();
            EXPECT_LT(Peak(*clip), 32767 * 7 / 10) << clip->GetName();
        }
    }
    EXPECT_TRUE(SoundSet::Clips(SoundType::None).empty());
}

TEST(SoundSetTest, MergeChimesRiseWithTheGrade) {
    const auto& clips = SoundSet::Clips(SoundType::Merge);
    ASSERT_EQ(clips.size(), 10u);
    for (size_t g = 1; g < clips.size(); ++g)
        EXPECT_GT(Crossings(*clips[g], 0.15f, 0.45f), Crossings(*clips[g - 1], 0.15f, 0.45f)) << "grade " << g + 1;
}

TEST(SoundSetTest, BattleMusicLoopsWithoutASeam) {
    const auto& clips = SoundSet::Clips(SoundType::Music_Battle);
    ASSERT_EQ(clips.size(), 1u);
    const eng::AudioClip& music = *clips[0];
    EXPECT_NEAR(music.GetLength(), 60.0f / BattleMusic::BEATS_PER_MINUTE * 4 * BattleMusic::BARS, 1e-3f);
    // Every note has ended by the loop point, so its last samples are silence.
    const auto& s = music.Samples();
    for (size_t i = s.size() - 200; i < s.size(); ++i) ASSERT_LT(std::abs(static_cast<int>(s[i])), 40) << i;
}

TEST(SynthTest, VoicesMixWhereTheyArePlacedAndTheSameNoiseRepeats) {
    eng::Synth a(0.5f, 1000), b(0.5f, 1000);
    eng::Synth::Voice v;
    v.Shape = eng::Synth::Wave::Noise;
    v.Start = 0.2f;
    v.Length = 0.1f;
    v.Seed = 7;
    a.Add(v);
    b.Add(v);
    EXPECT_EQ(a.Samples(), b.Samples());
    const auto& s = a.Samples();
    ASSERT_EQ(s.size(), 500u);
    for (size_t i = 0; i < 200; ++i) ASSERT_EQ(s[i], 0.0f) << i;
    for (size_t i = 300; i < 500; ++i) ASSERT_EQ(s[i], 0.0f) << i;
    EXPECT_GT(*std::max_element(s.begin() + 200, s.begin() + 300), 0.1f);
    // A voice running past the end is cut there, not written beyond it.
    v.Start = 0.45f;
    a.Add(v);
    EXPECT_EQ(a.Samples().size(), 500u);
    EXPECT_EQ(Peak(*a.ToClip("x", 0.5f)), 16384);
}

// Headless nobody hears a clip, but its length still decides how long its voice is taken: the
// clip comes out as long as it would, and silent.
TEST(SynthTest, UnshownVoicesAreNotMixedButTheClipKeepsItsLength) {
    eng::Synth::Voice v;
    v.Length = 0.3f;
    eng::Synth heard(0.5f, 1000);
    heard.Add(v);
    eng::Presentation::SetShown(false);
    eng::Synth unheard(0.5f, 1000);
    unheard.Add(v);
    eng::Presentation::SetShown(true);
    const auto clip = unheard.ToClip("x", 0.5f);
    EXPECT_EQ(clip->GetLength(), heard.ToClip("x", 0.5f)->GetLength());
    EXPECT_EQ(Peak(*clip), 0);
    EXPECT_GT(Peak(*heard.ToClip("x", 0.5f)), 0);
}

}  // namespace
