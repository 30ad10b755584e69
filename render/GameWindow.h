#pragma once
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;
union SDL_Event;
typedef void* SDL_GLContext;

namespace render {

// The SDL window with its OpenGL 3.3 core context.
class GameWindow {
public:
    // The window's class (X11) and application id (Wayland): the desktop entry's name, so that a
    // shell links the window to its launcher.
    static constexpr const char* APP_ID = "org.gridlegion.gridlegion";

    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // Starts SDL's video; an empty string when a display is there, else why not (one line).
    static std::string ProbeDisplay();

    // Opens a resizable window of pWidth x pHeight (with pFit, shrunk into the display's usable
    // area and centred there); false with the reason in pError.
    bool Open(const std::string& pTitle, int pWidth, int pHeight, std::string& pError, bool pFit = false);
    void Close();
    SDL_Window* Handle() const { return mWindow; }
    glm::ivec2 DrawableSize() const;
    glm::ivec2 WindowSize() const;
    void Swap();
    // The connection to the display is gone: the window can do no more, and the run should end.
    bool DisplayLost() const;
    const std::string& RendererName() const { return mRenderer; }

    // Full screen at the desktop's own mode, so switching changes no video mode.
    bool SetFullscreen(bool pOn);
    bool IsFullscreen() const;
    // F11 or Alt+Enter, pressed (not held).
    static bool IsFullscreenToggle(const SDL_Event& pEvent);
    // Swaps wait for the display's refresh: adaptive when the driver has it, else plain. False
    // when neither is available, and the caller paces the frames itself.
    bool SetVsync(bool pOn);
    // The picture the window manager shows for the window (an RGBA PNG); false with pError.
    bool SetIcon(const std::string& pPngPath, std::string& pError);

private:
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
    bool mOwnsVideo = false;
    std::string mRenderer;
};

}  // namespace render
