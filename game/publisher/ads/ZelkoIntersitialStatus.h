/*
 * Defines the outcomes reported for an interstitial and the callback type that carries them to
 * callers.
 */
#pragma once
#include <cstdint>
#include <functional>

namespace game {

enum class ZelkoIntersitialStatus : std::int32_t {
    SHOW = 0,
    FAIL = 1,
    CLOSE = 2,
};

const char* ToString(ZelkoIntersitialStatus pStatus);

using ZelkoIntersitialStatusCallback = std::function<void(ZelkoIntersitialStatus)>;

}  // namespace game
