/*
 * Lists the four directions a board slide takes, plus None.
 */
#pragma once

namespace game {

enum class SlideDirection { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

}  // namespace game
