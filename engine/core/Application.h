#pragma once

namespace eng {

// Whether the application is in front of the player: it has the input focus and is not
// minimised. The window reports the changes; headless, a script line does. When that changes,
// every active and enabled component of the loaded scenes hears OnApplicationFocus, once per
// change (losing the focus and minimising together are one change).
//
// While it is not in front the game rests, as a phone game does when sent to the background: the
// time scale is 0 and the audio is held, and both come back on return. The audio hold is its own
// switch, so it never undoes a pause the game asked for itself (the sound setting, an ad), and the
// game's own time scale is given back. Time that ignores the scale (real-time waits, timers that
// ignore it) goes on.
//
// The game pauses itself too (a pause panel): game time then stands still the same way while the
// window stays in front and the audio plays on. Either reason holds the time; it runs again once
// neither does.
class Application {
public:
    static bool IsPaused();
    static void SetPaused(bool pPaused);

    static bool HasFocus();
    static void SetFocus(bool pHasFocus);
    static bool IsMinimized();
    static void SetMinimized(bool pMinimized);
    // Focused and not minimised; false while the game rests.
    static bool IsInFront();

    // In front again, nothing held (Runtime::Reset).
    static void Reset();
};

}  // namespace eng
