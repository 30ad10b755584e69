#include <SDL.h>

#include <fstream>

#include "StickSwipe.h"
#include "WindowInput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Resources.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SwipeRecognizer.h"
#include "engine/ui/UIFocus.h"
#include "engine/core/Runtime.h"
#include "game/content/BattleCanvas.h"
#include "game/ui/PanelDebug.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelMain.h"
#include "game/ui/PanelLose.h"
#include "game/ui/PanelPause.h"
#include "game/ui/PanelQuit.h"
#include "game/ui/PanelWin.h"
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

// During a level the directions swipe the board; on other panels they move the focus instead.
TEST_F(WindowInputTest, ArrowsAndWasdSwipeDuringALevelAndMoveTheFocusElsewhere) {
    mUi->OpenUI<game::PanelGame>();
    for (SDL_Keycode k : {SDLK_UP, SDLK_a, SDLK_DOWN, SDLK_d}) EXPECT_TRUE(Key(k));
    EXPECT_EQ(mSwipes, (std::vector<eng::SwipeDirection>{eng::SwipeDirection::Up, eng::SwipeDirection::Left,
                                                          eng::SwipeDirection::Down, eng::SwipeDirection::Right}));
    mUi->CloseUI<game::PanelGame>();
    game::PanelMain* main = mUi->OpenUI<game::PanelMain>();
    EXPECT_EQ(eng::UIFocus::Focused(), nullptr);  // not before the manager hands it over
    RunFrames(1);
    EXPECT_EQ(eng::UIFocus::Focused(), main->mBtnBG.Get());
    Key(SDLK_UP);
    EXPECT_EQ(eng::UIFocus::Focused(), main->mBtnSettings.Get());
    Key(SDLK_s);
    EXPECT_EQ(eng::UIFocus::Focused(), main->mBtnBG.Get());
    EXPECT_EQ(mSwipes.size(), 4u);
}

// Each panel opens with its main button in focus; Tab and Shift+Tab walk the buttons from the top
// down and round, and Enter presses the focused one.
TEST_F(WindowInputTest, PanelsOpenOnTheirMainButtonAndTabWalksTheRest) {
    struct Case {
        const char* Panel;
        std::vector<std::string> TabOrder;  // from the main button on, object names
    };
    auto open = [&](const std::string& pName) -> game::BasePanel* {
        if (pName == "PanelWin") return mUi->OpenUI<game::PanelWin>();
        if (pName == "PanelLose") return mUi->OpenUI<game::PanelLose>();
        if (pName == "PanelPause") return mUi->OpenUI<game::PanelPause>();
        if (pName == "PanelSettings") return mUi->OpenUI<game::PanelSettings>();
        if (pName == "PanelQuit") return mUi->OpenUI<game::PanelQuit>();
        return mUi->OpenUI<game::PanelMain>();
    };
    const Case cases[] = {
        {"PanelWin", {"BtnContinue", "BtnContinue"}},
        {"PanelLose", {"BtnRetry"}},
        {"PanelPause", {"BtnResume", "BtnHome", "BtnResume"}},
        {"PanelMain", {"PanelMain", "BtnSettings", "PanelMain"}},
        {"PanelSettings", {"BtnClose", "TglSound", "TglVibrate", "BtnLanguage", "BtnTextSize", "TglSafeColours", "BtnPrivacy", "BtnClose"}},
        {"PanelQuit", {"BtnStay", "BtnQuit", "BtnStay"}},
    };
    for (const Case& c : cases) {
        game::BasePanel* panel = open(c.Panel);
        ASSERT_NE(panel, nullptr) << c.Panel;
        RunFrames(1);
        std::vector<std::string> order;
        eng::Button* focusedBefore = nullptr;
        for (size_t i = 0; i < c.TabOrder.size(); ++i) {
            eng::Button* b = eng::UIFocus::Focused();
            order.push_back(b ? b->GetGameObject().GetName() : "none");
            focusedBefore = b;
            Key(SDLK_TAB);
        }
        EXPECT_EQ(order, c.TabOrder) << c.Panel;
        // Shift+Tab goes back the way Tab came.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_TAB;
        e.key.keysym.mod = KMOD_LSHIFT;
        mInput.Handle(e, WINDOW);
        EXPECT_EQ(eng::UIFocus::Focused(), focusedBefore) << c.Panel;
        panel->Close();
        RunFrames(1);
    }
    // Enter presses the focused button: the pause panel's resume closes it.
    game::PanelGame* level = mUi->OpenUI<game::PanelGame>();
    game::PanelPause* pause = mUi->OpenUI<game::PanelPause>();
    RunFrames(1);
    ASSERT_EQ(eng::UIFocus::Focused(), pause->mBtnResume.Get());
    EXPECT_TRUE(eng::UIFocus::IsRingShown());  // the keys above showed it
    Key(SDLK_RETURN);
    EXPECT_FALSE(pause->IsOpened());
    EXPECT_TRUE(level->IsOpened());
    // A pointer press hides the ring until the next key.
    Mouse(SDL_MOUSEBUTTONDOWN, {10, 480});
    Mouse(SDL_MOUSEBUTTONUP, {10, 480});
    EXPECT_FALSE(eng::UIFocus::IsRingShown());
}

// "Tap to start" takes Enter and Space as it takes a tap.
TEST_F(WindowInputTest, EnterOrSpaceStartsFromTheMainPanel) {
    for (SDL_Keycode k : {SDLK_RETURN, SDLK_SPACE, SDLK_KP_ENTER}) {
        game::PanelMain* main = mUi->OpenUI<game::PanelMain>();
        RunFrames(1);
        EXPECT_TRUE(Key(k));
        EXPECT_FALSE(main->IsOpened()) << SDL_GetKeyName(k);
    }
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

TEST_F(WindowInputTest, EscapeGoesBackOneStepAndAsksBeforeLeaving) {
    mUi->OpenUI<game::PanelMain>();
    game::PanelSettings* settings = mUi->OpenUI<game::PanelSettings>();
    game::PanelDebug* debug = mUi->OpenUI<game::PanelDebug>();
    EXPECT_TRUE(Key(SDLK_ESCAPE));
    EXPECT_FALSE(debug->IsOpened());
    EXPECT_TRUE(settings->IsOpened());
    EXPECT_TRUE(Key(SDLK_ESCAPE));
    EXPECT_FALSE(settings->IsOpened());
    // On the main panel Escape asks; Escape again (or Enter on the focused "stay") stays.
    game::PanelQuit* quit = mUi->GetUI<game::PanelQuit>();
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(Key(SDLK_ESCAPE));
    EXPECT_TRUE(quit->IsOpened());
    EXPECT_TRUE(Key(SDLK_ESCAPE));
    EXPECT_FALSE(quit->IsOpened());
    EXPECT_TRUE(Key(SDLK_ESCAPE));
    RunFrames(1);
    EXPECT_TRUE(Key(SDLK_RETURN));
    EXPECT_FALSE(quit->IsOpened());
    EXPECT_FALSE(eng::Runtime::IsQuitRequested());
    // Choosing quit ends the program.
    EXPECT_TRUE(Key(SDLK_ESCAPE));
    RunFrames(1);
    Key(SDLK_DOWN);
    ASSERT_EQ(eng::UIFocus::Focused(), quit->mBtnQuit.Get());
    Key(SDLK_RETURN);
    EXPECT_TRUE(eng::Runtime::IsQuitRequested());
    quit->Close();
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

    // In a landscape window the canvas is as wide as the window, and the button sits in the corner
    // of the square column in its middle.
    mUi->OpenUI<game::PanelMain>();
    const glm::vec2 wide(1280, 720);
    eng::Device::SetScreenSize(1280, 720);
    const float scale = 720.0f / 1920.0f;
    const glm::vec2 corner(wide.x * 0.5f + wide.y * 0.5f - 125 * scale, 100 * scale);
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

// The player's keys file changes the actions it names; a bad entry is reported and left out.
TEST_F(WindowInputTest, KeysFileRemapsTheActionsItNames) {
    const std::string file = TempDir() + "/keys.json";
    std::ofstream(file) << R"({"fight": ["F", "w"], "press": ["Space"], "back": "Escape", "jump": ["J"]})";
    KeyBindings keys;
    keys.Load(file);
    struct Case {
        const char* Key;
        bool Shift;
        InputAction Action;
    };
    const Case cases[] = {
        {"F", false, InputAction::Fight},     {"W", false, InputAction::Fight},  // over up's default
        {"Up", false, InputAction::Up},       {"Space", false, InputAction::Press},
        {"Return", false, InputAction::None},  // press lost its own keys
        {"Escape", false, InputAction::Back},  // a bad entry keeps the default
        {"Tab", true, InputAction::Previous}, {"Tab", false, InputAction::Next},
        {"J", false, InputAction::None},
    };
    for (const Case& c : cases) EXPECT_EQ(keys.ActionOf(c.Key, c.Shift), c.Action) << c.Key;
    EXPECT_EQ(Warnings("field \"back\""), 1);
    EXPECT_EQ(Warnings("field \"jump\""), 1);
    // A file that is not JSON leaves every default.
    std::ofstream(file) << "{";
    KeyBindings broken;
    broken.Load(file);
    EXPECT_EQ(broken.ActionOf("Return", false), InputAction::Press);
    EXPECT_EQ(Warnings("the default keys stay"), 1);
}

// A stick swipes once per push, the stronger axis deciding, and again only after resting.
TEST(StickSwipeTest, OnePushOneSwipe) {
    using D = eng::SwipeDirection;
    StickSwipe stick;
    struct Step {
        float X, Y;
        D Swipe;
    };
    const Step steps[] = {
        {0.2f, 0.1f, D::None},  {0.7f, 0.2f, D::Right}, {0.9f, 0.0f, D::None}, {0.4f, 0.0f, D::None},
        {0.1f, 0.1f, D::None},  {0.3f, -0.8f, D::Up},   {0.0f, 0.0f, D::None}, {-0.65f, 0.7f, D::Down},
        {0.0f, 0.0f, D::None},  {-0.9f, 0.1f, D::Left},
    };
    for (const Step& s : steps) EXPECT_EQ(stick.Update(s.X, s.Y), s.Swipe) << s.X << "," << s.Y;
}

}  // namespace
