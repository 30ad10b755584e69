/*
 * Turns the two ad status enums into fixed English words that a caller can put in a log line.
 */
#include "game/publisher/ads/ZelkoIntersitialStatus.h"
#include "game/publisher/ads/ZelkoVideoStatus.h"

namespace game {

const char* ToString(ZelkoVideoStatus pStatus) {
    switch (pStatus) {
        case ZelkoVideoStatus::SUCCESS: return "SUCCESS";
        case ZelkoVideoStatus::FAIL: return "FAIL";
        case ZelkoVideoStatus::CANCEL: return "CANCEL";
        case ZelkoVideoStatus::SHOW: return "SHOW";
        case ZelkoVideoStatus::CLOSE: return "CLOSE";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; the result is then
    // empty, not null.
    return "";
}

const char* ToString(ZelkoIntersitialStatus pStatus) {
    switch (pStatus) {
        case ZelkoIntersitialStatus::SHOW: return "SHOW";
        case ZelkoIntersitialStatus::FAIL: return "FAIL";
        case ZelkoIntersitialStatus::CLOSE: return "CLOSE";
    }
    return "";
}

}  // namespace game
