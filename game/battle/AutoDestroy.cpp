/*
 * Schedules its object's destruction when the component starts, Delay seconds ahead.
 */
#include "game/battle/AutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

void AutoDestroy::Start() { eng::Destroy(&GetGameObject(), Delay); }

}  // namespace game
