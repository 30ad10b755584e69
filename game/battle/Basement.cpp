/*
 * Runs a base building through its life in battle. AwakeInit collects the object's colliders, and
 * these then serve as the surface attackers walk up to, as the ground boxes soldiers go round, and
 * as what Crumble switches off. HandleHurt passes damage to WarUnit and shows the outcome through
 * sounds and the panel's bars. The footprints are kept per battle step, and whatever changes the
 * colliders must clear mStepBoxEpoch.
 */
#include "game/battle/Basement.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/battle/BattleStepClock.h"
#include "game/battle/BreakableUnit.h"
#include "game/battle/Helper.h"
#include "game/battle/TargetGrid.h"
#include "game/ui/AudioManager.h"
#include "game/ui/PanelGame.h"
#include "game/ui/UIManager.h"

namespace game {

void Basement::AwakeInit() {
    WarUnit::AwakeInit();
    mStepBoxEpoch = 0;
    mColliders.clear();
    for (eng::Collider* c : GetGameObject().GetComponents<eng::Collider>()) mColliders.emplace_back(c);
}

void Basement::HandleHurt(std::int32_t pDamage) {
    // Read before the damage is applied, so the fall sound plays only on the hit that takes a
    // friendly base from standing to dead.
    const bool standing = !IsDead();
    WarUnit::HandleHurt(pDamage);
    AudioManager::Service().PlaySound(SoundType::Crumble_Wood);
    const int layer = GroupLayer();
    if (standing && IsDead() && layer == LAYER_FRIEND) AudioManager::Service().PlaySound(SoundType::Base_Fall);
    if (layer != LAYER_FRIEND && layer != LAYER_ENEMY) return;
    UIManager* ui = UIManager::Instance();
    PanelGame* panel = ui ? ui->GetUI<PanelGame>() : nullptr;
    if (!panel) return;
    // Uses the health left after the hit: 50 of 200 gives 0.25. A total of zero gives an empty bar
    // instead of a division by zero.
    const float share = TotalHp > 0 ? static_cast<float>(mCurHp) / static_cast<float>(TotalHp) : 0.0f;
    if (layer == LAYER_FRIEND) {
        panel->ShowFriendHpBar(true);
        panel->UpdateFriendHpBar(share);
    } else {
        panel->ShowEnemyHpBar(true);
        panel->UpdateEnemyHpBar(share);
    }
}

glm::vec3 Basement::RelativePos(const glm::vec3& pRefPos) {
    const glm::vec3 own = GetTransform().GetPosition();
    if (mColliders.empty()) return own;
    eng::Collider* first = mColliders.front().Get();
    // The first collider speaks for all, as EnableColliders switches them together. Once it is off
    // or gone, the answer is a point far off the field.
    if (!first || !first->IsEnabled()) return glm::vec3(0.0f, 0.0f, 10000.0f);
    glm::vec3 best = own;
    float bestD = std::numeric_limits<float>::max();
    for (const auto& ref : mColliders) {
        eng::Collider* c = ref.Get();
        if (!c) continue;
        const glm::vec3 p = c->ClosestPoint(pRefPos);
        const float d = SquaredDistance(p, pRefPos);
        if (d < bestD) {
            bestD = d;
            best = p;
        }
    }
    // The goal lies 1.8 units inside the nearest surface point, towards the origin: for a base at
    // zero and a nearest point at x = 3, it is x = 1.2.
    const glm::vec3 in = own - best;
    const float len = glm::length(in);
    // Standing on the base's own origin there is no direction to move in.
    return len > 0.0f ? best + in / len * 1.8f : best;
}

void Basement::EnableColliders(bool pEnabled) {
    // Zero matches no step, so the next StepFootprints call measures again even within the same
    // step.
    mStepBoxEpoch = 0;
    for (const auto& ref : mColliders)
        if (eng::Collider* c = ref.Get()) c->SetEnabled(pEnabled);
}

size_t Basement::Footprints(std::span<GroundBox> pOut) const {
    size_t count = 0;
    for (const auto& ref : mColliders) {
        const auto* box = dynamic_cast<const eng::BoxCollider*>(ref.Get());
        // Only enabled, solid boxes block the ground; once pOut is full, further ones are left
        // out.
        if (!box || !box->IsEnabled() || box->IsTrigger() || count == pOut.size()) continue;
        const eng::Transform& t = box->GetTransform();
        const glm::vec3 half = box->GetSize() * 0.5f;
        GroundBox& out = pOut[count++];
        bool first = true;
        for (const float x : {-half.x, half.x})
            for (const float z : {-half.z, half.z}) {
                // The corners go through the transform one by one, so a turned box yields the
                // axis-aligned bounds around it on the ground plane, where the vector's y holds
                // world z.
                const glm::vec3 w = t.TransformPoint(box->GetCenter() + glm::vec3(x, 0.0f, z));
                const glm::vec2 g(w.x, w.z);
                out.Min = first ? g : glm::min(out.Min, g);
                out.Max = first ? g : glm::max(out.Max, g);
                first = false;
            }
    }
    return count;
}

std::span<const GroundBox> Basement::StepFootprints() const {
    const std::uint64_t epoch = BattleStepClock::Epoch();
    // The first caller in a step pays for the measuring; later callers get a view of the same
    // array, which the next refresh overwrites.
    if (mStepBoxEpoch != epoch) {
        mStepBoxCount = Footprints(mStepBoxes);
        mStepBoxEpoch = epoch;
    }
    return std::span<const GroundBox>(mStepBoxes.data(), mStepBoxCount);
}

void Basement::Crumble() {
    // Switched off before the pieces get their bodies, so the debris does not start out inside
    // solid walls.
    EnableColliders(false);
    AudioManager::Service().PlaySound(SoundType::Crumble_Wall);
    for (const auto& ref : mBreakables) {
        BreakableUnit* piece = ref.Get();
        if (!piece) continue;
        if (piece->NeedShatter) piece->Fragment();
        piece->AttachRigid();
        piece->Crumble(false);
        piece->GetGameObject().SetActive(false);
        piece->GetGameObject().SetActive(true);
    }
}

}  // namespace game
