#include "game/battle/Door.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/SoldierUnit.h"
#include "game/ui/AudioManager.h"

namespace game {

void Door::OnTriggerEnter(eng::Collider& pOther) {
    // The level flow switches the door on once the enemy is cleared; before that it takes nobody.
    if (!IsActiveAndEnabled()) return;
    SoldierUnit* soldier = pOther.GetGameObject().GetComponent<SoldierUnit>();
    if (!soldier || soldier->GetGameObject().IsDestroyed()) return;
    soldier->CancelAssemble();
    AudioManager::Service().PlaySound(SoundType::Kick_Door);
    ArmyManager* army = ArmyManager::Instance();
    if (army) army->RemoveSoldier(soldier);
    eng::Destroy(&soldier->GetGameObject());
    if (army && army->SoldierCount() <= 0 && DelAllExit) DelAllExit();
}

}  // namespace game
