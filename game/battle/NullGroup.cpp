#include "game/battle/NullGroup.h"

namespace game {

NullGroup& NullGroup::Get() {
    // Made on first use only: a scene with both groups never takes an object number for it.
    static NullGroup sNone;
    return sNone;
}

}  // namespace game
