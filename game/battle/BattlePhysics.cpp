/*
 * Sets which layers arrows and debris collide with, going through the whole layer range so that
 * earlier settings for these two are overridden.
 */
#include "game/battle/BattlePhysics.h"

#include "engine/physics/PhysicsWorld.h"
#include "game/battle/Helper.h"

namespace game {

void BattlePhysics::Configure() {
    eng::PhysicsWorld& world = eng::PhysicsWorld::Instance();
    for (int layer = 0; layer < eng::PhysicsWorld::LAYER_COUNT; ++layer) {
        const bool meets = layer == LAYER_FRIEND || layer == LAYER_ENEMY;
        // Written just when the value differs, so a repeated call changes nothing.
        if (world.GetLayerCollision(LAYER_ARROW, layer) != meets) world.SetLayerCollision(LAYER_ARROW, layer, meets);
        const bool rests = layer == 0 || layer == LAYER_DEBRIS;  // on the ground and on itself
        if (world.GetLayerCollision(LAYER_DEBRIS, layer) != rests) world.SetLayerCollision(LAYER_DEBRIS, layer, rests);
    }
}

}  // namespace game
