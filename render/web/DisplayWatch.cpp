#include "render/DisplayWatch.h"

namespace render {

// A page's canvas has no display connection to lose.
void DisplayWatch::Watch(SDL_Window* /*pWindow*/) {}

bool DisplayWatch::Lost() { return false; }

}  // namespace render
