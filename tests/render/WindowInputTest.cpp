#include <SDL.h>

#include "WindowInput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Resources.h"
#include "engine/device/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SwipeRecognizer.h"
#include "game/content/BattleCanvas.h"
#include "game/ui/PanelDebug.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelSettings.h"
#include "game/ui/UIManager.h"
#include "platform/AdNetwork.h"
#include "render/CanvasDrawer.h"
#include "support/EngineTest.h"

namespace {

// The window's input on the game's own canvas, without a window: SDL events are made by hand.
class WindowInputTest : public testsupport::EngineTest {
protected:
    static constexpr glm::vec2 WINDOW{540.0f, 960.0f};

    void SetUp() override {
        EngineTest::SetUp();
        eng::Resources::SetAssetDirectory(GL_SOURCE_ASSETS);
        eng::Runtime::BeginConstruction();
        game::BattleCanvas::Build();
        eng::Runtime::EndConstruction();
        RunFrames(1);
        mUi = game::UIManager::Instance();
        ASSERT_NE(mUi, nullptr);
        eng::SwipeRecognizer::AddListener([this](const eng::SwipeGesture& g) { mSwipes.push_back(g.Direction); });
    }

    bool Key(SDL_Keycode pKey) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = pKey;
        return mInput.Handle(e, WINDOW);
    }
    void Window(Uint8 pEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = pEvent;
        EXPECT_TRUE(mInput.Handle(e, WINDOW));
    }
    void Mouse(Uint32 pType, glm::vec2 pAt, glm::vec2 pWindow = WINDOW) {
        SDL_Event e{};
        e.type = pType;
        if (pType == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(pAt.x);
            e.motion.y = static_cast<int>(pAt.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(pAt.x);
            e.button.y = static_cast<int>(pAt.y);
        }
        mInput.Handle(e, pWindow);
    }

    render::CanvasDrawer mCanvas;
    WindowInput mInput{mCanvas};
    game::UIManager* mUi = nullptr;
    std::vector<eng::SwipeDirection> mSwipes;
};

TEST_F(WindowInputTest, ArrowsAndWasdAreSwipes) {
    for (SDL_Keycode k : {SDLK_UP, SDLK_a, SDLK_DOWN, SDLK_d}) EXPECT_TRUE(Key(k));
    EXPECT_EQ(mSwipes, (std::vector<eng::SwipeDirection>{eng::SwipeDirection::Up, eng::SwipeDirection::Left,
                                                          eng::SwipeDirection::Down, eng::SwipeDirection::Right}));
}

TEST_F(WindowInputTest, SpacePressesWhicheverFightButtonIsShown) {
    game::PanelGame* panel = mUi->OpenUI<game::PanelGame>();
    int fights = 0;
    panel->DelFight = [&] { ++fights; };
    Key(SDLK_SPACE);  // the panel opens with both buttons hidden
    EXPECT_EQ(fights, 0);
    panel->ShowFightBtn(true);
    Key(SDLK_SPACE);
    EXPECT_EQ(fights, 1);
    panel->ShowFightBtn(false);
    panel->ShowStuckTip(true);  // the stuck tip carries the second button
    Key(SDLK_SPACE);
    EXPECT_EQ(fights, 2);
}

TEST_F(WindowInputTest, EscapeClosesTheTopPanelAndQuitsFromTheMainPanel) {
    mUi->OpenUI<game::PanelMain>();
    game::PanelSettings* settings = mUi->OpenUI<game::PanelSettings>();
    game::PanelDebug* debug = mUi->OpenUI<game::PanelDebug>();
    EXPECT_TRUE(Key(SDLK_ESCAPE));
    EXPECT_FALSE(debug->IsOpened());
    EXPECT_TRUE(settings->IsOpened());
    EXPECT_TRUE(Key(SDLK_ESCAPE));
    EXPECT_FALSE(settings->IsOpened());
    EXPECT_FALSE(Key(SDLK_ESCAPE));  // the main panel is on top: quit
    // During a level Escape pauses it, and again resumes it; the in-level panel stays open.
    mUi->GetUI<game::PanelMain>()->Close();
    game::PanelGame* inLevel = mUi->OpenUI<game::PanelGame>();
    EXPECT_TRUE(Key(SDLK_ESCAPE));
    EXPECT_TRUE(inLevel->IsOpened());
    EXPECT_TRUE(mUi->GetUI<game::PanelPause>()->IsOpened());
    EXPECT_TRUE(eng::Application::IsPaused());
    EXPECT_TRUE(Key(SDLK_ESCAPE));
    EXPECT_FALSE(mUi->GetUI<game::PanelPause>()->IsOpened());
    EXPECT_FALSE(eng::Application::IsPaused());
    EXPECT_TRUE(inLevel->IsOpened());
}

// A mouse drag is a swipe; a click on the settings button opens the settings (window points,
// y down, on a 540 x 960 window: half the canvas's scale).
TEST_F(WindowInputTest, MouseDragsSwipeAndClicksPressButtons) {
    mUi->OpenUI<game::PanelMain>();
    // BtnSettings: anchored top right at (-125, -100) in canvas pixels.
    const glm::vec2 settings((1080 - 125) / 2.0f, 100 / 2.0f);
    Mouse(SDL_MOUSEBUTTONDOWN, settings);
    Mouse(SDL_MOUSEBUTTONUP, settings);
    EXPECT_TRUE(mUi->GetUI<game::PanelSettings>()->IsOpened());
    mUi->GetUI<game::PanelSettings>()->Close();
    mUi->GetUI<game::PanelDebug>()->Close();
    Mouse(SDL_MOUSEBUTTONDOWN, {270, 700});
    Mouse(SDL_MOUSEMOTION, {270, 600});
    Mouse(SDL_MOUSEBUTTONUP, {270, 560});
    ASSERT_EQ(mSwipes.size(), 1u);
    EXPECT_EQ(mSwipes[0], eng::SwipeDirection::Up);

    // In a landscape window the canvas is as wide as the window: the button is in its corner.
    mUi->OpenUI<game::PanelMain>();
    const glm::vec2 wide(1280, 720);
    eng::Device::SetScreenSize(1280, 720);
    const float scale = 720.0f / 1920.0f;
    const glm::vec2 corner(wide.x - 125 * scale, 100 * scale);
    Mouse(SDL_MOUSEBUTTONDOWN, corner, wide);
    Mouse(SDL_MOUSEBUTTONUP, corner, wide);
    EXPECT_TRUE(mUi->GetUI<game::PanelSettings>()->IsOpened());
}

// The window's focus and minimise events reach the engine, which rests the game while the window is
// away and brings it back on return.
TEST_F(WindowInputTest, LosingFocusOrMinimisingPausesTheGameUntilItReturns) {
    std::vector<Replay::Event> recorded;
    mInput.Player().SetRecording(&recorded);
    auto paused = [] { return eng::Time::TimeScale() == 0.0f && eng::AudioSystem::IsSilenced(); };
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(paused());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(paused());
    Window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(paused());
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(paused());
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);  // a window that has the focus again is on screen
    EXPECT_FALSE(paused());

    // A replay needs every change to pause the same frames.
    using K = Replay::Event::Kind;
    std::vector<std::pair<K, bool>> changes;
    for (const Replay::Event& e : recorded) changes.emplace_back(e.What, e.On);
    EXPECT_EQ(changes, (std::vector<std::pair<K, bool>>{{K::Focus, false}, {K::Focus, true}, {K::Minimized, true},
                                                         {K::Minimized, false}, {K::Minimized, true},
                                                         {K::Minimized, false}, {K::Focus, true}}));
}

// A drag held while the window loses the focus never ends as a swipe: its release went elsewhere.
TEST_F(WindowInputTest, LeavingDropsADragInProgress) {
    Mouse(SDL_MOUSEBUTTONDOWN, {270, 700});
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Mouse(SDL_MOUSEMOTION, {270, 400});
    Mouse(SDL_MOUSEBUTTONUP, {270, 400});
    EXPECT_TRUE(mSwipes.empty());
    EXPECT_FALSE(eng::EventSystem::IsPointerDown());
}

// A click on a field focuses it without reaching the panel's background button behind it.
TEST_F(WindowInputTest, TypingGoesToTheFocusedFieldOnly) {
    game::PanelDebug* debug = mUi->OpenUI<game::PanelDebug>();
    eng::InputField* level = debug->mIptLevel.Get();
    ASSERT_NE(level, nullptr);
    level->SetText("");
    // IptLevel: centred at (180, -40) inside a window centred 200 below the canvas centre.
    const glm::vec2 at((540 + 180) / 2.0f, (960 + 200 + 40) / 2.0f);
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Mouse(SDL_MOUSEBUTTONUP, at);
    ASSERT_EQ(mCanvas.Focus(), level);
    ASSERT_TRUE(debug->IsOpened());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "12x");
    mInput.Handle(text, WINDOW);
    EXPECT_EQ(level->GetText(), "12");  // the field takes digits only
    Key(SDLK_BACKSPACE);
    EXPECT_EQ(level->GetText(), "1");
    Key(SDLK_UP);  // keys type while a field has the focus: no swipe
    EXPECT_TRUE(mSwipes.empty());
    Key(SDLK_RETURN);
    EXPECT_EQ(mCanvas.Focus(), nullptr);
}

// While an ad shows, input reaches nothing else.
TEST_F(WindowInputTest, AShownAdTakesEveryInput) {
    platform::AdNetwork& net = platform::AdNetwork::Get();
    net.SetConfig({1.0, 0.0, 3.0, 0.0});
    net.SetClosedByPlayer(true);
    net.InitializeSdk();
    net.LoadInterstitial("unit");
    RunFrames(3);
    ASSERT_TRUE(net.IsInterstitialReady("unit"));
    net.ShowInterstitial("unit");
    RunFrames(3);
    ASSERT_NE(net.Showing(), nullptr);
    Key(SDLK_UP);
    EXPECT_TRUE(mSwipes.empty());
    Key(SDLK_ESCAPE);  // too early to close
    EXPECT_NE(net.Showing(), nullptr);
    RunSeconds(3.2);
    Key(SDLK_ESCAPE);
    RunFrames(2);
    EXPECT_EQ(net.Showing(), nullptr);
    net.SetClosedByPlayer(false);
}

}  // namespace
