/*
 * Checks generated clips, source playback and the global pause against a backend that records
 * sounds. The playback tests start clips on a source, mostly let engine time pass, then compare
 * the source's state with the backend's records. Records are kept in starting order, so their
 * number and positions show which calls started a sound.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

class AudioTest : public testsupport::EngineTest {
protected:
    eng::AudioSource& Source() {
        eng::GameObject& o = *eng::GameObject::Create("Audio");
        o.AddComponent<eng::AudioListener>();
        return *o.AddComponent<eng::AudioSource>();
    }
    static eng::NullAudioBackend& Recorder() { return *eng::AudioSystem::Recorder(); }
};

TEST_F(AudioTest, GeneratedClipHasItsLengthAndShape) {
    auto clip = eng::AudioClip::Tone("beep", 440.0f, 0.5f, 0.5f, 8000);
    EXPECT_EQ(clip->GetName(), "beep");
    EXPECT_NEAR(clip->GetLength(), 0.5f, 1e-4f);
    EXPECT_EQ(clip->Samples().front(), 0) << "fades in";
    short peak = 0;
    for (short s : clip->Samples()) peak = std::max(peak, s);
    // Half of the 16-bit maximum: 0.5 * 32767 is about 16383. The tolerance allows for samples
    // that miss the exact crest.
    EXPECT_NEAR(peak, 16383, 200);
}

TEST_F(AudioTest, SourcePlaysLoopsAndStops) {
    eng::AudioSource& s = Source();
    s.SetClip(eng::AudioClip::Tone("music", 220.0f, 0.2f));
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    RunSeconds(0.3);
    EXPECT_FALSE(s.IsPlaying()) << "a clip that does not loop ends";

    s.SetLoop(true);
    s.SetVolume(0.5f);
    s.Play();
    RunSeconds(1.0);
    EXPECT_TRUE(s.IsPlaying());
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());

    s.PlayOneShot(eng::AudioClip::Tone("click", 880.0f, 0.05f), 0.5f);
    EXPECT_FALSE(s.IsPlaying()) << "one-shots do not count as the source's clip";
    // One record per start: the plain play, the loop, then the one-shot.
    ASSERT_EQ(Recorder().Records().size(), 3u);
    const eng::AudioRecord& loop = Recorder().Records()[1];
    EXPECT_TRUE(loop.Loop);
    EXPECT_FLOAT_EQ(loop.Volume, 0.5f);
    const eng::AudioRecord& shot = Recorder().Records()[2];
    EXPECT_EQ(shot.Clip, "click");
    EXPECT_TRUE(shot.OneShot);
    // The source's volume of 0.5 times the one-shot's own 0.5.
    EXPECT_FLOAT_EQ(shot.Volume, 0.25f);
}

TEST_F(AudioTest, GlobalPauseSilencesAndHoldsPlayback) {
    eng::AudioSource& s = Source();
    s.SetClip(eng::AudioClip::Tone("music", 220.0f, 0.5f));
    eng::AudioListener::SetPause(true);
    EXPECT_TRUE(eng::AudioSystem::IsPaused());
    s.Play();
    s.PlayOneShot(eng::AudioClip::Tone("hit", 660.0f, 0.1f));
    RunSeconds(1.0);
    // A full second has passed on a half-second clip, so its position cannot have moved.
    EXPECT_TRUE(s.IsPlaying()) << "time holds while paused";
    EXPECT_EQ(Recorder().CountAudible(), 0);
    EXPECT_EQ(Recorder().Records().size(), 2u);

    eng::AudioListener::SetPause(false);
    s.PlayOneShot(eng::AudioClip::Tone("hit", 660.0f, 0.1f));
    // Two hits were started, but the one started during the pause is not counted as audible.
    EXPECT_EQ(Recorder().CountAudible("hit"), 1);
    RunSeconds(0.6);
    EXPECT_FALSE(s.IsPlaying());

    // The pause is global state, so Reset has to clear it along with the records.
    eng::AudioListener::SetPause(true);
    eng::Runtime::Reset();
    EXPECT_FALSE(eng::AudioSystem::IsPaused());
    EXPECT_TRUE(Recorder().Records().empty());
}

TEST_F(AudioTest, SwitchedOffSourceStopsAndPlaysNothing) {
    eng::AudioSource& s = Source();
    s.SetClip(eng::AudioClip::Tone("music", 220.0f, 5.0f));
    s.Play();
    s.GetGameObject().SetActive(false);
    // No time has run on this five-second clip, so only the deactivation can have stopped it.
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(Recorder().Records().size(), 1u);
}
