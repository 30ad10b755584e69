/*
 * Owns the SDL window and its OpenGL context from the first look for a display to teardown. Open
 * starts SDL's video if needed, sets the context attributes, creates the window and then the
 * context, and puts the display under DisplayWatch. Close releases them in reverse order, unless
 * the display is lost, in which case it only forgets the handles.
 */
#include "render/GameWindow.h"

#include <SDL.h>
#include "render/Gl.h"
#include <stb_image.h>

#include <cstdlib>

#include "render/DisplayWatch.h"
#include "render/WindowFit.h"

namespace render {

namespace {

// Read by SDL when its video starts; a class the person set in the environment stays.
void NameTheApplication() {
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", GameWindow::APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", GameWindow::APP_ID, 0);
}

// The display the window opens on (the first) and its usable area; the size alone when unknown.
WindowFit FitToDisplay(int pWidth, int pHeight) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    return WindowFit::Into({pWidth, pHeight}, {usable.x, usable.y}, {usable.w, usable.h});
}

}  // namespace

GameWindow::~GameWindow() { Close(); }

std::string GameWindow::ProbeDisplay() {
    // Video already running proves a display was found; the empty string means success.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return {};
    NameTheApplication();
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A driver variable set to an empty string counts as no choice.
    const bool chosen = driver && *driver;
    // Without a display SDL quietly falls back to drawing off screen, which nobody would see.
    if (!IN_BROWSER && !chosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return "DISPLAY is not set";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::string why = SDL_GetError();
        return why.empty() ? "no video device" : why;
    }
    const std::string current = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // An off-screen driver is accepted only when it was asked for by name. Otherwise video is shut
    // down again, so a failed probe leaves it as it was. After a successful probe it stays
    // started.
    if (SDL_GetNumVideoDisplays() < 1 || (!chosen && (current == "offscreen" || current == "dummy"))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return "no display";
    }
    return {};
}

bool GameWindow::Open(const std::string& pTitle, int pWidth, int pHeight, std::string& pError, bool pFit) {
    NameTheApplication();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            pError = SDL_GetError();
            return false;
        }
        // Close shuts down only video that was started here.
        mOwnsVideo = true;
    }
    // SDL reads these attributes while creating the window and context, so they must be set first.
    // The browser gets OpenGL ES 3.0, the base of WebGL2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, IN_BROWSER ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        IN_BROWSER ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    glm::ivec2 at(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    glm::ivec2 size(pWidth, pHeight);
    if (pFit) {
        const WindowFit fit = FitToDisplay(pWidth, pHeight);
        size = fit.Size;
        // Without a known place the window stays centred.
        if (fit.Placed) at = fit.Position;
    }
    mWindow = SDL_CreateWindow(pTitle.c_str(), at.x, at.y, size.x, size.y,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!mWindow) {
        pError = SDL_GetError();
        return false;
    }
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext) {
        // The error is read before the window is destroyed, as later SDL calls may replace it.
        // Dropping the window keeps the rule that a window here has a context.
        pError = std::string(IN_BROWSER ? "no WebGL2 context: " : "no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(mWindow, mContext);
    DisplayWatch::Watch(mWindow);
    // The swap interval belongs to the current context, so this must follow SDL_GL_MakeCurrent.
    SetVsync(false);
    if (const GLubyte* r = glGetString(GL_RENDERER)) mRenderer = reinterpret_cast<const char*>(r);
    return true;
}

void GameWindow::Close() {
    // Nothing more is said to a display that is gone: the process ends soon, and its end frees all.
    if (DisplayLost()) {
        mContext = nullptr;
        mWindow = nullptr;
        mOwnsVideo = false;
        return;
    }
    // The context goes before its window. Each handle is cleared once released, so the destructor
    // can call Close again after an explicit one.
    if (mContext) SDL_GL_DeleteContext(mContext);
    mContext = nullptr;
    if (mWindow) SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
    if (mOwnsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    mOwnsVideo = false;
}

// The size in pixels, for the viewport. On a high-DPI display it can exceed WindowSize, which is
// in the screen units that mouse events use. Both give 0 x 0 without a window.
glm::ivec2 GameWindow::DrawableSize() const {
    int w = 0, h = 0;
    if (mWindow) SDL_GL_GetDrawableSize(mWindow, &w, &h);
    return {w, h};
}

glm::ivec2 GameWindow::WindowSize() const {
    int w = 0, h = 0;
    if (mWindow) SDL_GetWindowSize(mWindow, &w, &h);
    return {w, h};
}

void GameWindow::Swap() {
    if (mWindow && !DisplayLost()) SDL_GL_SwapWindow(mWindow);
}

bool GameWindow::DisplayLost() const { return DisplayWatch::Lost(); }

bool GameWindow::SetFullscreen(bool pOn) {
    // The desktop kind of fullscreen keeps the display's current mode and resizes the window
    // instead.
    return mWindow && SDL_SetWindowFullscreen(mWindow, pOn ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool GameWindow::IsFullscreen() const {
    // The desktop flag contains the plain fullscreen bit, so either kind counts.
    return mWindow && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool GameWindow::IsFullscreenToggle(const SDL_Event& pEvent) {
    // Key repeats are ignored; otherwise holding the key would flip the mode back and forth.
    if (pEvent.type != SDL_KEYDOWN || pEvent.key.repeat) return false;
    const SDL_Keycode key = pEvent.key.keysym.sym;
    const bool alt = (pEvent.key.keysym.mod & KMOD_ALT) != 0;
    return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

bool GameWindow::SetVsync(bool pOn) {
    if (!pOn) return SDL_GL_SetSwapInterval(0) == 0;
    // Tries adaptive sync first, which swaps a late frame at once, then plain vsync where the
    // driver refuses it.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

bool GameWindow::SetIcon(const std::string& pPngPath, std::string& pError) {
    if (!mWindow) return false;
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels converts any image to RGBA, which the row length of w * 4 below relies
    // on.
    stbi_uc* pixels = stbi_load(pPngPath.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        pError = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        SDL_SetWindowIcon(mWindow, surface);
        SDL_FreeSurface(surface);
    } else {
        pError = SDL_GetError();
    }
    // The surface only borrows these pixels, so they are freed after it.
    stbi_image_free(pixels);
    return surface != nullptr;
}

}  // namespace render
