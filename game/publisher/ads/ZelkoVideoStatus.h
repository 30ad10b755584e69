/*
 * Gives video playback one set of numbered states, handed to listeners through a single-argument
 * callback type.
 */
#pragma once
#include <cstdint>
#include <functional>

namespace game {

enum class ZelkoVideoStatus : std::int32_t {
    SUCCESS = 0,
    FAIL = 1,
    CANCEL = 2,
    SHOW = 3,
    CLOSE = 4,
};

const char* ToString(ZelkoVideoStatus pStatus);

using ZelkoVideoStatusCallback = std::function<void(ZelkoVideoStatus)>;

}  // namespace game
