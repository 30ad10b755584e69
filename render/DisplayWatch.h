#pragma once

struct SDL_Window;

namespace render {

// A window whose display goes away (the window manager kills the connection, the X server stops
// at logout). Xlib's way is to end the process from inside whatever call noticed, with static
// teardown running under a game in mid-frame; watched, the loss is only noted, and the game ends
// the normal way, saving what it has, touching the dead display no more.
class DisplayWatch {
public:
    // Watches pWindow's display; a no-op where the display cannot go away like that.
    static void Watch(SDL_Window* pWindow);
    static bool Lost();
};

}  // namespace render
