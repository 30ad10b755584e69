/*
 * Two compile-time layer numbers, readable without an instance.
 */
#pragma once

namespace game {

class ConstInt {
public:
    static constexpr int LAYER_FRIEND = 9;
    static constexpr int LAYER_ENEMY = 10;
};

}  // namespace game
