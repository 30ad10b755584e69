/*
 * Checks the game window's key handling, icon, X11 class and full-screen switching. The key test
 * passes hand-built SDL events to a static function and needs no window, while the others work on
 * the window that the fixture opens.
 */
#include <SDL.h>
#include <dlfcn.h>

#include "RenderFixture.h"
#include "render/GameWindow.h"
// After the test headers: Xlib's macros (None, Bool) clash with their names.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace {

// The event is zeroed first, so fields not set here, such as the scancode and window id, are 0.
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
    // Differs from the F11 press only in its type, so this case fails if the type is ignored.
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

// Shells match a window to its launcher by the X11 class: it must be the desktop entry's name.
TEST_F(GameWindowTest, WindowClassIsTheDesktopEntrysName) {
    SDL_SysWMinfo info;
    // SDL reads the version from the struct before filling it in, so it must be set before the
    // call below.
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(mWindow->Handle(), &info)) << SDL_GetError();
    // The x11 member of the info union holds valid data only under this subsystem; on Wayland, for
    // instance, the test is skipped.
    if (info.subsystem != SDL_SYSWM_X11) GTEST_SKIP() << "not an X11 window";
    // Looked up in the library SDL loaded, so the tests need not link X11 themselves.
    using GetClassHint = int (*)(Display*, Window, XClassHint*);
    auto get = reinterpret_cast<GetClassHint>(dlsym(RTLD_DEFAULT, "XGetClassHint"));
    // Opened only when the global lookup found nothing. x11 therefore stays null otherwise, and
    // later lines use that to choose where to look up XFree and whether to close.
    void* x11 = get ? nullptr : dlopen("libX11.so.6", RTLD_NOW);
    if (x11) get = reinterpret_cast<GetClassHint>(dlsym(x11, "XGetClassHint"));
    ASSERT_NE(get, nullptr);
    XClassHint hint{nullptr, nullptr};
    // A zero status means the window has no class hint. On success Xlib allocates both strings,
    // and the caller must release them with XFree.
    ASSERT_NE(get(info.info.x11.display, info.info.x11.window, &hint), 0);
    EXPECT_STREQ(hint.res_class, render::GameWindow::APP_ID);
    auto release = reinterpret_cast<int (*)(void*)>(dlsym(x11 ? x11 : RTLD_DEFAULT, "XFree"));
    if (release) {
        release(hint.res_name);
        release(hint.res_class);
    }
    // Closed last, because get and release may point into this library.
    if (x11) dlclose(x11);
}

TEST_F(GameWindowTest, FullScreenGoesOnAndOff) {
    // Asserted, so that the way back is tried only after the window has accepted full screen.
    ASSERT_TRUE(mWindow->SetFullscreen(true)) << SDL_GetError();
    EXPECT_TRUE(mWindow->IsFullscreen());
    ASSERT_TRUE(mWindow->SetFullscreen(false)) << SDL_GetError();
    EXPECT_FALSE(mWindow->IsFullscreen());
}

}  // namespace
