#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "render/MixerAudio.h"
#include "support/EngineTest.h"

namespace {

class MixerAudioTest : public testsupport::EngineTest {};

// An advertisement pauses every voice and its end resumes them: afterwards old and new voices are
// heard again, a voice started during the pause included.
TEST_F(MixerAudioTest, VoicesPlayAgainAfterAPauseEnds) {
    std::string why;
    std::unique_ptr<render::MixerAudio> mixer = render::MixerAudio::Open(why);
    if (!mixer) GTEST_SKIP() << "no sound device: " << why;
    auto music = eng::AudioClip::Tone("music", 220.0f, 2.0f);
    auto hit = eng::AudioClip::Tone("hit", 440.0f, 1.0f);
    mixer->Start(1, *music, 0.5f, true);
    EXPECT_EQ(Mix_Playing(-1), 1);
    mixer->SetPaused(true);
    mixer->Start(2, *hit, 1.0f, false);
    EXPECT_EQ(Mix_Paused(-1), 2);
    mixer->SetPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_Playing(-1), 2);
    mixer->Start(3, *hit, 1.0f, false);
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_EQ(Mix_Paused(-1), 0);
}

}  // namespace
