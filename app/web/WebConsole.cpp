// What the page asks of the running game, as a script's lines would: `gridlegion.dump()` in the
// browser's console prints the "dump" line (the board, the armies, the open panels) and returns
// it; `gridlegion.click("PanelSettings/Window/BtnPrivacy")` presses a button by its path.
#include <emscripten.h>

#include <iostream>

#include "GameDriver.h"

extern "C" EMSCRIPTEN_KEEPALIVE void gridlegion_dump() { std::cout << GameDriver::Dump().dump() << std::endl; }

extern "C" EMSCRIPTEN_KEEPALIVE int gridlegion_click(const char* pPath) { return GameDriver::Click(pPath) ? 1 : 0; }
