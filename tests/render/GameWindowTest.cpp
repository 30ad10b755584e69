/*
 * Checks which key events switch full screen, and that the window takes an icon and enters and
 * leaves full screen. The key cases go through a static call on hand-built events, so they need no
 * window; the other tests use the fixture's.
 */
#include <SDL.h>

#include "RenderFixture.h"
#include "render/GameWindow.h"

namespace {

// Fields not set here, such as the window id and timestamp, stay zero.
SDL_Event KeyDown(SDL_Keycode pKey, Uint16 pMod = KMOD_NONE, Uint8 pRepeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = pKey;
    e.key.keysym.mod = pMod;
    e.key.repeat = pRepeat;
    return e;
}

TEST(GameWindowKeys, F11AndAltEnterSwitchFullScreenOnce) {
    struct Case {
        SDL_Event Event;
        bool Toggles;
        const char* What;
    };
    // Differs from the first case in its type alone: matching on the key only would toggle twice
    // per stroke, down and up.
    SDL_Event keyUp = KeyDown(SDLK_F11);
    keyUp.type = SDL_KEYUP;
    const Case cases[] = {
        {KeyDown(SDLK_F11), true, "F11"},
        {KeyDown(SDLK_RETURN, KMOD_LALT), true, "left Alt+Enter"},
        {KeyDown(SDLK_RETURN, KMOD_RALT), true, "right Alt+Enter"},
        {KeyDown(SDLK_KP_ENTER, KMOD_LALT), true, "Alt+keypad Enter"},
        {KeyDown(SDLK_RETURN), false, "Enter alone closes an ad, it does not switch"},
        {KeyDown(SDLK_RETURN, KMOD_LCTRL), false, "Ctrl+Enter"},
        {KeyDown(SDLK_F11, KMOD_NONE, 1), false, "F11 held down repeats"},
        {keyUp, false, "F11 let go"},
    };
    for (const Case& c : cases) EXPECT_EQ(render::GameWindow::IsFullscreenToggle(c.Event), c.Toggles) << c.What;
}

class GameWindowTest : public rendertest::RenderFixture {};

TEST_F(GameWindowTest, WindowShowsTheGameIconAndSaysWhyWhenItCannot) {
    std::string error;
    EXPECT_TRUE(mWindow->SetIcon(std::string(GL_SOURCE_ASSETS) + "/icon.png", error)) << error;
    EXPECT_FALSE(mWindow->SetIcon(std::string(GL_SOURCE_ASSETS) + "/no-such-icon.png", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(GameWindowTest, FullScreenGoesOnAndOff) {
    // Asserted, so a refused switch ends the test with SDL's reason before the state is read.
    ASSERT_TRUE(mWindow->SetFullscreen(true)) << SDL_GetError();
    EXPECT_TRUE(mWindow->IsFullscreen());
    ASSERT_TRUE(mWindow->SetFullscreen(false)) << SDL_GetError();
    EXPECT_FALSE(mWindow->IsFullscreen());
}

}  // namespace
