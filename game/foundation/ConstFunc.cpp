/*
 * Maps a unit type to a fixed length in seconds; a type with no case of its own gets 1.0.
 */
#include "game/foundation/ConstFunc.h"

namespace game {

float ConstFunc::GetAtkAniLength(int pUnitType) {
    switch (pUnitType) {
        case 10101: return 1.1f;
        case 10102: return 1.0f;
        case 10103: return 0.67f;
        case 10104: return 1.0f;
        case 10105: return 1.33f;
        case 10201: return 0.8f;
        case 10202: return 0.8f;
        default: return 1.0f;
    }
}

}  // namespace game
