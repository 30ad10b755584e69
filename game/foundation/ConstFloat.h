/*
 * A single compile-time duration, readable without an instance.
 */
#pragma once

namespace game {

class ConstFloat {
public:
    static constexpr float BLOCK_MOVE_TIME = 0.15f;
};

}  // namespace game
