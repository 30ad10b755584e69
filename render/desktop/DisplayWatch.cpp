#include "render/DisplayWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#endif

namespace render {
namespace {

std::atomic<bool> sLost{false};

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's two calls for a connection that is gone: the first may not call back into Xlib, the
// second would end the process. Both only note the loss; later Xlib calls on that display do
// nothing.
int OnConnectionLost(Display*) {
    sLost = true;
    return 0;
}
void OnWouldExit(Display*, void*) { sLost = true; }

using SetHandler = int (*(*)(int (*)(Display*)))(Display*);
using SetExitHandler = void (*)(Display*, void (*)(Display*, void*), void*);
#endif

}  // namespace

void DisplayWatch::Watch(SDL_Window* pWindow) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // SDL has loaded Xlib itself; the exit hook came with libX11 1.7, and without it a handler that
    // returns would still end the process.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    auto setExitHandler = reinterpret_cast<SetExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
    if (setHandler && setExitHandler) {
        setExitHandler(info.info.x11.display, OnWouldExit, nullptr);
        setHandler(OnConnectionLost);
    }
    dlclose(xlib);
#else
    (void)pWindow;
#endif
}

bool DisplayWatch::Lost() { return sLost; }

}  // namespace render
