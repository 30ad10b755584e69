/*
 * Sends sound, music and vibration requests to the game's audio manager and checks what reaches
 * the audio recorder, the listener's pause flag and the plugin's list of shake requests. A test
 * builds a manager with its own sound packs through the fixture, makes its requests, runs frames
 * where requests must lie apart in time, and then reads the results. The sound switch, an
 * advertisement's pause, the voice limit and the saved vibration setting each decide whether a
 * request gets through. The recorder and the plugin are shared by the whole process, so the
 * fixture clears both before a test. The last test needs the time before a manager exists, so its
 * first requests come before it builds one.
 */
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/foundation/DataManager.h"
#include "game/ui/AudioAdaper.h"
#include "game/ui/AudioManager.h"
#include "platform/NativePlugin.h"
#include "support/EngineTest.h"

namespace {

using namespace game;

class AudioManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::NativePlugin::GetInstance().Clear();
        eng::AudioSystem::Recorder()->Clear();
    }
    // An audio manager whose editor-made packs are pPacks.
    AudioManager& Make(std::vector<SoundPack> pPacks) {
        // The packs are put in while the construction bracket is still open, so they are there by
        // the time EndConstruction is called. Keep the assignment inside the bracket.
        eng::Runtime::BeginConstruction();
        AudioManager* audio = eng::GameObject::Create("Audio")->AddComponent<AudioManager>();
        audio->soundPacks = std::move(pPacks);
        eng::Runtime::EndConstruction();
        return *audio;
    }
    // The name is what a record reports as its clip, so tests tell sounds apart by it. Tests that
    // need voices to overlap make a tone of one second themselves.
    static std::shared_ptr<eng::AudioClip> Clip(const std::string& pName) {
        return eng::AudioClip::Tone(pName, 440.0f, 0.1f);
    }
    static const std::vector<eng::AudioRecord>& Played() { return eng::AudioSystem::Recorder()->Records(); }
};

TEST_F(AudioManagerTest, PlaysOnlyTypesWithClipsAndALaterPackReplacesAnEarlierOne) {
    // Enemy_Die comes twice, so its second pack has to win. Kick_Door has a pack without clips and
    // Kick_Normal has no pack: two different ways to have nothing to play.
    AudioManager& audio = Make({{SoundType::Enemy_Die, {Clip("first")}},
                                {SoundType::Kick_Door, {}},
                                {SoundType::Enemy_Die, {Clip("second")}}});
    audio.PlaySound(SoundType::Kick_Normal);
    audio.PlaySound(SoundType::Kick_Door);
    EXPECT_TRUE(Played().empty());
    // One play could give "second" by luck if the two packs were merged and a clip drawn from
    // both. With an even draw, five in a row would happen once in 32 runs.
    for (int i = 0; i < 5; ++i) {
        audio.PlaySound(SoundType::Enemy_Die);
        RunFrames(4);  // apart enough for the voice limit
    }
    ASSERT_EQ(Played().size(), 5u);
    for (const eng::AudioRecord& r : Played()) EXPECT_EQ(r.Clip, "second");
}

TEST_F(AudioManagerTest, RequestsWhileSoundIsOffAreDroppedNotDeferred) {
    AudioManager& audio = Make({{SoundType::Bomb_Explode, {Clip("boom")}}});
    audio.SetSoundOn(false);
    EXPECT_TRUE(eng::AudioListener::GetPause());
    audio.PlayBGMusic(SoundType::Bomb_Explode, 1.0f);
    audio.PlaySound(SoundType::Bomb_Explode);
    // A caller of PlaySoundLoop has to expect null, which is the answer while the sound is off.
    EXPECT_EQ(audio.PlaySoundLoop(SoundType::Bomb_Explode), nullptr);
    audio.SetSoundOn(true);
    EXPECT_FALSE(eng::AudioListener::GetPause());
    RunFrames(2);
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(audio.mMusicPlayer->IsPlaying());
    // The request that was dropped above now works, so the silence came from the switch and not
    // from the pack.
    audio.PlayBGMusic(SoundType::Bomb_Explode, 0.5f);
    EXPECT_TRUE(audio.mMusicPlayer->IsPlaying());
    EXPECT_TRUE(audio.mMusicPlayer->GetLoop());
    EXPECT_FLOAT_EQ(audio.mMusicPlayer->GetVolume(), 0.5f);
    audio.StopBGMusic();
    EXPECT_FALSE(audio.mMusicPlayer->IsPlaying());
    EXPECT_EQ(audio.mMusicPlayer->GetClip(), nullptr);
}

TEST_F(AudioManagerTest, AdvertisementEndResumesAudioAsTheSoundSwitchSays) {
    AudioManager& audio = Make({});
    // The switch is off before the advertisement starts, so its end must leave the listener
    // paused. The second round has the switch on and ends through SetGameSound instead of Reset.
    audio.SetSoundOn(false);
    AudioAdaper::Pause();
    AudioAdaper::Reset();
    EXPECT_TRUE(eng::AudioListener::GetPause());
    audio.SetSoundOn(true);
    AudioAdaper::Pause();
    EXPECT_TRUE(eng::AudioListener::GetPause());
    AudioAdaper::SetGameSound();
    EXPECT_FALSE(eng::AudioListener::GetPause());
}

TEST_F(AudioManagerTest, VibrationFollowsTheSavedSettingOnEveryRequest) {
    AudioManager& audio = Make({});
    // The setting changes after the manager was made. A manager that kept a copy from its start
    // could not answer the two requests differently.
    DataManager::Instance()->SetBool(DataKey::ToggleVibrate, false);
    audio.Vibrate(VibrateType::Heavy, 1.0f);
    EXPECT_TRUE(platform::NativePlugin::GetInstance().ShakeRequests().empty());
    DataManager::Instance()->SetBool(DataKey::ToggleVibrate, true);
    audio.Vibrate(VibrateType::Medium, 1.0f);
    // The list holds one entry, 40 for Medium, so the Heavy request was dropped and not kept for
    // later.
    EXPECT_EQ(platform::NativePlugin::GetInstance().ShakeRequests(), (std::vector<std::int64_t>{40}));
}

TEST_F(AudioManagerTest, ALoopingSoundHasItsOwnSourceUntilStopped) {
    AudioManager& audio = Make({{SoundType::Fall_Water, {Clip("water")}}});
    eng::AudioSource* loop = audio.PlaySoundLoop(SoundType::Fall_Water, 0.5f);
    ASSERT_NE(loop, nullptr);
    // The loop must be neither of the two shared players, because stopping it destroys the source.
    EXPECT_NE(loop, audio.mMusicPlayer.Get());
    EXPECT_NE(loop, audio.mSoundPlayer.Get());
    EXPECT_TRUE(loop->IsPlaying());
    // The raw pointer cannot tell that its source is gone, while the Ref turns false. After
    // StopSoundLoop and a frame, the raw pointer must not be used.
    eng::Ref<eng::AudioSource> ref(loop);
    audio.StopSoundLoop(loop);
    RunFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(AudioManagerTest, ManyHitsAtOnceSoundAsOneAndATypeHoldsAFewVoicesAtMost) {
    // A long clip so that voices pile up unless something holds them back.
    AudioManager& audio = Make({{SoundType::Kick_Normal, {eng::AudioClip::Tone("hit", 220.0f, 1.0f)}},
                                {SoundType::Enemy_Die, {Clip("die")}}});
    // No frame runs between these requests, so all twenty fall at the same moment and leave one
    // voice.
    for (int i = 0; i < 20; ++i) audio.PlaySound(SoundType::Kick_Normal);
    audio.PlaySound(SoundType::Enemy_Die);  // another type is not held back by the hits
    EXPECT_EQ(eng::AudioSystem::Recorder()->CountAudible("hit"), 1);
    EXPECT_EQ(eng::AudioSystem::Recorder()->CountAudible("die"), 1);
    // Spread over the clip's length, a type never sounds more than MAX_VOICES at once...
    for (int frame = 0; frame < 40; ++frame) {
        audio.PlaySound(SoundType::Kick_Normal);
        RunFrames(1);
    }
    EXPECT_EQ(eng::AudioSystem::Recorder()->CountAudible("hit"), VoiceLimiter::MAX_VOICES);
    // ...and plays again once one of them has ended.
    RunSeconds(0.5);
    audio.PlaySound(SoundType::Kick_Normal);
    // The count is of plays since the recorder was cleared, not of voices sounding now. That is
    // why it can reach MAX_VOICES + 1 although the limit holds.
    EXPECT_EQ(eng::AudioSystem::Recorder()->CountAudible("hit"), VoiceLimiter::MAX_VOICES + 1);
}

// What the player must hear is never held back, however close together it comes: the level's
// result, a button, the fight starting.
TEST_F(AudioManagerTest, NeededSoundsAreNeverHeldBack) {
    const std::pair<SoundType, const char*> cases[] = {
        {SoundType::Win, "win"}, {SoundType::Lose, "lose"}, {SoundType::Click, "click"}, {SoundType::Fight, "fight"}};
    std::vector<SoundPack> packs;
    for (auto [type, name] : cases) packs.push_back({type, {eng::AudioClip::Tone(name, 330.0f, 1.0f)}});
    AudioManager& audio = Make(std::move(packs));
    for (auto [type, name] : cases) {
        // The clips last a second and no frame runs in between, so both the merging of
        // simultaneous hits and the voice limit would cut this count if they applied to these
        // types.
        for (int i = 0; i < VoiceLimiter::MAX_VOICES + 2; ++i) audio.PlaySound(type);
        EXPECT_EQ(eng::AudioSystem::Recorder()->CountAudible(name), VoiceLimiter::MAX_VOICES + 2) << name;
    }
}

TEST_F(AudioManagerTest, AVariantIsPickedByIndexAndClampedIntoThePack) {
    AudioManager& audio = Make({{SoundType::Merge, {Clip("low"), Clip("mid"), Clip("high")}}});
    // With three clips the valid indexes are 0 to 2, so 9 is clamped to 2 ("high") and -3 to 0
    // ("low").
    const std::pair<int, const char*> cases[] = {{1, "mid"}, {0, "low"}, {2, "high"}, {9, "high"}, {-3, "low"}};
    for (auto [index, name] : cases) {
        eng::AudioSystem::Recorder()->Clear();
        audio.PlaySoundVariant(SoundType::Merge, index);
        ASSERT_EQ(Played().size(), 1u) << index;
        EXPECT_EQ(Played()[0].Clip, name) << index;
        // The cases share one sound type, so without these frames the next request would come too
        // close and be held back.
        RunFrames(4);
    }
    audio.SetSoundOn(false);
    eng::AudioSystem::Recorder()->Clear();
    audio.PlaySoundVariant(SoundType::Merge, 1);
    EXPECT_TRUE(Played().empty());
}

TEST_F(AudioManagerTest, EveryButtonClicksAndAnAdvertisementLeavesTheSoundWorking) {
    AudioManager& audio = Make({{SoundType::Click, {Clip("click")}}});
    eng::Runtime::BeginConstruction();
    eng::Button* button = eng::GameObject::Create("Button")->AddComponent<eng::Button>();
    eng::Runtime::EndConstruction();
    int heard = 0;
    // The button has a listener of its own, and nothing here connects it to the manager. The click
    // must reach the listener and make its sound as well.
    button->AddListener([&heard] { ++heard; });
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(eng::AudioSystem::Recorder()->CountAudible("click"), 1);
    RunFrames(4);
    AudioAdaper::Pause();
    button->Click();
    EXPECT_EQ(eng::AudioSystem::Recorder()->CountAudible("click"), 1);  // held by the advertisement
    AudioAdaper::Reset();
    RunFrames(4);
    button->Click();
    // Two in total: the click made during the advertisement is not played late once the pause
    // ends.
    EXPECT_EQ(eng::AudioSystem::Recorder()->CountAudible("click"), 2);
    // With the switch off no button makes a sound.
    audio.SetSoundOn(false);
    RunFrames(4);
    eng::AudioSystem::Recorder()->Clear();
    button->Click();
    EXPECT_TRUE(Played().empty());
}

}  // namespace

namespace {

// Without a manager in the scene the null service answers: nothing plays or vibrates, the saved
// switch is what the ad layer restores; once a manager registers, requests reach it.
TEST_F(AudioManagerTest, TheNullServiceAnswersUntilAManagerIsThere) {
    // Vibration is saved as on, so that the missing shake is due to the null service and not to
    // the setting. Sound is saved as off, so that IsSoundOn and Reset have a saved value to show.
    DataManager::Instance()->SetBool(DataKey::ToggleVibrate, true);
    DataManager::Instance()->SetBool(DataKey::ToggleSound, false);
    // This reference goes on naming the null service after a manager registers, so later requests
    // ask Service() again.
    AudioService& none = AudioManager::Service();
    none.Vibrate(VibrateType::Heavy, 1.0f);
    none.PlaySound(SoundType::Enemy_Die);
    EXPECT_EQ(none.PlaySoundLoop(SoundType::Enemy_Die), nullptr);
    EXPECT_FALSE(none.IsSoundOn());
    AudioAdaper::Reset();
    EXPECT_TRUE(eng::AudioListener::GetPause());
    EXPECT_TRUE(platform::NativePlugin::GetInstance().ShakeRequests().empty());
    EXPECT_TRUE(Played().empty());

    AudioManager& audio = Make({{SoundType::Enemy_Die, {Clip("die")}}});
    EXPECT_EQ(&AudioManager::Service(), static_cast<AudioService*>(&audio));
    AudioManager::Service().Vibrate(VibrateType::Heavy, 1.0f);
    // One entry, 110 for Heavy: the request made to the null service was not passed on to the
    // manager.
    EXPECT_EQ(platform::NativePlugin::GetInstance().ShakeRequests(), (std::vector<std::int64_t>{110}));
}

}  // namespace
