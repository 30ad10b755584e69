#include "engine/core/Application.h"

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace {

using eng::Application;

// Notes each focus change it hears; may destroy another object when it does.
class FocusListener : public eng::Component {
public:
    std::vector<bool> mHeard;
    eng::Ref<eng::GameObject> mDestroysOnChange;
    void OnApplicationFocus(bool pHasFocus) override {
        mHeard.push_back(pHasFocus);
        if (mDestroysOnChange) eng::Destroy(mDestroysOnChange.Get());
    }
};

class ApplicationTest : public testsupport::EngineTest {
protected:
    FocusListener& Listener(const std::string& pName) {
        return *eng::GameObject::Create(pName)->AddComponent<FocusListener>();
    }
};

TEST_F(ApplicationTest, EachChangeOfBeingInFrontIsHeardOnceByActiveComponents) {
    FocusListener& a = Listener("A");
    FocusListener& off = Listener("Off");
    FocusListener& inactive = Listener("Inactive");
    off.SetEnabled(false);
    inactive.GetGameObject().SetActive(false);
    RunFrames(1);

    Application::SetFocus(false);
    Application::SetMinimized(true);   // already away: no second change
    Application::SetFocus(true);       // still minimised
    Application::SetMinimized(false);  // back in front
    Application::SetMinimized(true);   // minimised without a focus event counts as leaving too
    Application::SetMinimized(false);
    EXPECT_EQ(a.mHeard, (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(off.mHeard.empty());
    EXPECT_TRUE(inactive.mHeard.empty());
}

// Whichever of the two hears first destroys the other, which then hears nothing: a destroyed
// object is switched off at once.
TEST_F(ApplicationTest, AListenerDestroyingAnotherOneSilencesIt) {
    FocusListener& first = Listener("First");
    FocusListener& second = Listener("Second");
    first.mDestroysOnChange = eng::Ref<eng::GameObject>(&second.GetGameObject());
    second.mDestroysOnChange = eng::Ref<eng::GameObject>(&first.GetGameObject());
    RunFrames(1);
    Application::SetFocus(false);
    EXPECT_EQ(first.mHeard.size() + second.mHeard.size(), 1u);
    RunFrames(1);
    EXPECT_EQ(eng::Runtime::ObjectCount(), 1u);
}

// Resting in the background holds time and audio apart from the game's own settings: the game's
// time scale comes back, and a pause the game asked for (sound off) outlasts the return.
TEST_F(ApplicationTest, LeavingHoldsTimeAndAudioAndReturningGivesBackTheGamesOwn) {
    eng::Time::SetTimeScale(0.5f);
    RunFrames(1);
    Application::SetMinimized(true);
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(eng::AudioSystem::IsSilenced());
    const double before = eng::Time::GameTime();
    RunFrames(30);
    EXPECT_EQ(eng::Time::GameTime(), before);
    eng::AudioSystem::SetPaused(true);  // the game switches its sound off meanwhile
    Application::SetMinimized(false);
    EXPECT_EQ(eng::Time::TimeScale(), 0.5f);
    EXPECT_FALSE(eng::AudioSystem::IsSuspended());
    EXPECT_TRUE(eng::AudioSystem::IsSilenced());
    RunFrames(30);
    EXPECT_NEAR(eng::Time::GameTime(), before + 0.25, 1e-4);

    // An ad's end unpauses the audio whatever the sound setting; while away it stays held.
    Application::SetFocus(false);
    eng::AudioSystem::SetPaused(false);
    EXPECT_TRUE(eng::AudioSystem::IsSilenced());

    eng::Runtime::Reset();  // back in front, nothing held
    EXPECT_TRUE(Application::IsInFront());
    EXPECT_FALSE(eng::AudioSystem::IsSilenced());
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
}

// The game's own pause and resting in the background each hold time; it runs again only when
// neither does, in whichever order they end. The pause leaves the audio playing.
TEST_F(ApplicationTest, APauseAndLeavingHoldTimeTogetherUntilBothEnd) {
    struct Step {
        bool Paused;
        bool InFront;
    };
    const std::vector<std::vector<Step>> orders = {
        {{true, true}, {true, false}, {false, false}, {false, true}},  // paused, left, resumed, back
        {{true, true}, {true, false}, {true, true}, {false, true}},    // paused, left, back, resumed
        {{false, false}, {true, false}, {true, true}, {false, true}},  // left, paused, back, resumed
    };
    for (const std::vector<Step>& order : orders) {
        eng::Runtime::Reset();
        RunFrames(1);
        for (size_t i = 0; i < order.size(); ++i) {
            SCOPED_TRACE(i);
            Application::SetPaused(order[i].Paused);
            Application::SetFocus(order[i].InFront);
            EXPECT_EQ(Application::IsPaused(), order[i].Paused);
            EXPECT_EQ(eng::AudioSystem::IsSuspended(), !order[i].InFront);
            const double before = eng::Time::GameTime();
            RunFrames(6);
            const bool held = order[i].Paused || !order[i].InFront;
            EXPECT_EQ(eng::Time::GameTime() == before, held);
        }
        EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    }
}

}  // namespace
