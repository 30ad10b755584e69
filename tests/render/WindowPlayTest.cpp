#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "BattlePlay.h"
#include "GameDriver.h"
#include "RenderFixture.h"
#include "WindowInput.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIFocus.h"
#include "game/board/BlockSlider.h"
#include "game/foundation/GameManager.h"
#include "support/GameSetup.h"

namespace {

// Whole levels played in a real window through SDL's own event queue, as a person would: with
// the keyboard alone, and with a game controller plugged in after the start (SDL's virtual one).
class WindowPlayTest : public rendertest::GameRenderFixture {
protected:
    void SetUp() override {
        GameRenderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mInput = std::make_unique<WindowInput>(mRenderer->Canvas());
    }
    void TearDown() override {
        mInput.reset();
        if (mJoystick) SDL_JoystickClose(mJoystick);
        if (mVirtual >= 0) SDL_JoystickDetachVirtual(mVirtual);
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        RenderFixture::TearDown();
    }

    // One frame: SDL's queue into the window's input, the game, and now and then a picture.
    void Frame() {
        SDL_Event e;
        const glm::vec2 window(mWindow->WindowSize());
        while (SDL_PollEvent(&e)) mInput->Handle(e, window);
        eng::Runtime::Frame(FRAME);
        if (++mFrames % 30 == 0) mLastPicture = DrawWithCanvas();
    }
    // Frames until pDone, at most pSeconds of game time; whether it came.
    bool RunUntil(const std::function<bool()>& pDone, double pSeconds) {
        const double end = eng::Time::GameTime() + pSeconds;
        while (!pDone() && eng::Time::GameTime() < end) Frame();
        return pDone();
    }
    void Frames(int pCount) {
        for (int i = 0; i < pCount; ++i) Frame();
    }

    static void Key(SDL_Keycode pKey) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = pKey;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(pKey);
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // A button of the virtual pad down for a few frames, then up.
    void Button(SDL_GameControllerButton pButton) {
        SDL_JoystickSetVirtualButton(mJoystick, pButton, SDL_PRESSED);
        Frames(3);
        SDL_JoystickSetVirtualButton(mJoystick, pButton, SDL_RELEASED);
        Frames(3);
    }
    // The left stick pushed one way and let go.
    void Stick(int pX, int pY) {
        SDL_JoystickSetVirtualAxis(mJoystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(pX));
        SDL_JoystickSetVirtualAxis(mJoystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(pY));
        Frames(3);
        SDL_JoystickSetVirtualAxis(mJoystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
        SDL_JoystickSetVirtualAxis(mJoystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
        Frames(3);
    }

    static std::string TopPanel() {
        const nlohmann::ordered_json panels = GameDriver::Dump()["panels"];
        return panels.empty() ? "" : panels.back().get<std::string>();
    }
    static bool ResultShown() { return TopPanel() == "PanelWin" || TopPanel() == "PanelLose"; }

    // Plays the level on the main panel to its result and on: pStart starts it, pSwipe(i) makes
    // the i-th swipe, pFight presses fight, pOn presses the result panel's main button.
    void PlayLevel(const std::function<void()>& pStart, const std::function<void(int)>& pSwipe,
                   const std::function<void()>& pFight, const std::function<void()>& pOn) {
        ASSERT_TRUE(RunUntil(GameDriver::IsMainPanelOpen, 10.0));
        Frames(2);
        const int level = game::GameManager::Instance()->CurLevel();
        pStart();
        ASSERT_TRUE(RunUntil(GameDriver::BoardAccepts, 10.0)) << "the level did not start";
        for (int i = 0; i < 12 && !GameDriver::IsStuckTipShown(); ++i) {
            ASSERT_TRUE(RunUntil([] { return GameDriver::BoardAccepts() || GameDriver::IsStuckTipShown(); }, 10.0));
            if (GameDriver::IsStuckTipShown()) break;
            pSwipe(i);
            Frames(2);
        }
        EXPECT_GT(GameDriver::Board()->TakenSwipes(), 0);
        ASSERT_TRUE(RunUntil(GameDriver::IsFightShown, 10.0));
        Frames(2);
        pFight();
        ASSERT_TRUE(RunUntil([] { return GameDriver::Phase() == "battle"; }, 5.0)) << "no fight";
        ASSERT_TRUE(RunUntil(ResultShown, 150.0)) << "no result panel; phase " << GameDriver::Phase();
        // The panel opens with its main button in focus, and the ring is drawn round it.
        Frames(40);
        ASSERT_NE(eng::UIFocus::Focused(), nullptr);
        const std::string result = TopPanel();
        EXPECT_EQ(eng::UIFocus::Focused()->GetGameObject().GetName(),
                  result == "PanelWin" ? "BtnContinue" : "BtnRetry");
        if (const char* dir = std::getenv("GL_SHOTS_DIR"))
            render::WritePng(std::string(dir) + "/" + mShotName + "-result.png", DrawWithCanvas());
        pOn();
        ASSERT_TRUE(RunUntil(GameDriver::IsMainPanelOpen, 10.0)) << "the result panel did not go on";
        EXPECT_EQ(game::GameManager::Instance()->CurLevel(), result == "PanelWin" ? level + 1 : level);
    }

    std::unique_ptr<WindowInput> mInput;
    SDL_Joystick* mJoystick = nullptr;
    int mVirtual = -1;
    int mFrames = 0;
    std::string mShotName;
    render::Image mLastPicture;
};

TEST_F(WindowPlayTest, AWholeLevelWithTheKeyboardAlone) {
    mShotName = "keyboard";
    rendertest::Launch(1);
    const SDL_Keycode ways[] = {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN};
    // A pause on the way there and back, by Escape.
    PlayLevel([] { Key(SDLK_RETURN); },
              [&](int i) {
                  Key(ways[i % 4]);
                  if (i == 1) {
                      Frames(40);
                      Key(SDLK_ESCAPE);
                      Frames(2);
                      EXPECT_TRUE(eng::Application::IsPaused());
                      Key(SDLK_ESCAPE);
                      Frames(2);
                      EXPECT_FALSE(eng::Application::IsPaused());
                  }
              },
              [] { Key(SDLK_SPACE); }, [] { Key(SDLK_RETURN); });
}

TEST_F(WindowPlayTest, AWholeLevelWithAGamepadPluggedInAfterTheStart) {
    mShotName = "gamepad";
    rendertest::Launch(1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    Frames(5);
    ASSERT_EQ(mInput->PadCount(), 0);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    mVirtual = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(mVirtual, 0) << SDL_GetError();
    mJoystick = SDL_JoystickOpen(mVirtual);
    ASSERT_NE(mJoystick, nullptr) << SDL_GetError();
    Frames(3);
    ASSERT_EQ(mInput->PadCount(), 1) << "the plugged pad was not opened";
    const int push = 30000;
    const int pushes[][2] = {{-push, 0}, {0, -push}, {push, 0}, {0, push}};
    PlayLevel([&] { Button(SDL_CONTROLLER_BUTTON_A); },
              [&](int i) {
                  // The d-pad swipes as the stick does; Start pauses and resumes.
                  if (i == 2) {
                      Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
                      return;
                  }
                  Stick(pushes[i % 4][0], pushes[i % 4][1]);
                  if (i == 1) {
                      Frames(40);
                      SDL_JoystickSetVirtualButton(mJoystick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
                      Frames(2);
                      EXPECT_TRUE(eng::Application::IsPaused());
                      SDL_JoystickSetVirtualButton(mJoystick, SDL_CONTROLLER_BUTTON_START, SDL_RELEASED);
                      Frames(2);
                      Button(SDL_CONTROLLER_BUTTON_B);
                      EXPECT_FALSE(eng::Application::IsPaused());
                  }
              },
              // The fight button is the level's main one: A presses it.
              [&] { Button(SDL_CONTROLLER_BUTTON_A); }, [&] { Button(SDL_CONTROLLER_BUTTON_A); });
    // Unplugged, the pad is let go.
    SDL_JoystickClose(mJoystick);
    mJoystick = nullptr;
    SDL_JoystickDetachVirtual(mVirtual);
    mVirtual = -1;
    Frames(3);
    EXPECT_EQ(mInput->PadCount(), 0);
}

}  // namespace
