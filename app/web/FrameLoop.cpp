#include "FrameLoop.h"

#include <emscripten.h>

#include <utility>

namespace {

struct Loop {
    std::function<bool()> Frame;
    std::function<int()> Finish;
};
Loop* sLoop = nullptr;

void OneFrame() {
    if (sLoop->Frame()) return;
    emscripten_cancel_main_loop();
    const int code = sLoop->Finish();
    delete sLoop;
    sLoop = nullptr;
    emscripten_force_exit(code);
}

}  // namespace

int FrameLoop::Run(std::function<bool()> pFrame, std::function<int()> pFinish) {
    sLoop = new Loop{std::move(pFrame), std::move(pFinish)};
    // 0: the browser's own rate (requestAnimationFrame); true: control goes back to the page here.
    emscripten_set_main_loop(OneFrame, 0, true);
    return 0;  // not reached
}

bool FrameLoop::PacesFrames() { return false; }
