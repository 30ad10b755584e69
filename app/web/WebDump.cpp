// What the page asks the running game for: `gridlegion.dump()` in the browser's console prints
// the script's "dump" line (the board, the armies, the open panels) and returns it.
#include <emscripten.h>

#include <iostream>

#include "GameDriver.h"

extern "C" EMSCRIPTEN_KEEPALIVE void gridlegion_dump() { std::cout << GameDriver::Dump().dump() << std::endl; }
