/*
 * Keeps the animators found under a soldier's model and drives them together. They are gathered
 * once, by Awake or by an earlier EnsureInit, and SetACTrigger then clears pending triggers before
 * firing the new one on all that still live.
 */
#include "game/battle/AvatarGroup.h"

#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

void AvatarGroup::Awake() { EnsureInit(); }

void AvatarGroup::EnsureInit() {
    // Once gathered, the list is not refreshed: animators added to the model later are not picked
    // up.
    if (mGathered) return;
    mGathered = true;
    mAnimators.clear();
    for (eng::Animator* a : GetGameObject().GetComponentsInChildren<eng::Animator>(false)) mAnimators.emplace_back(a);
}

namespace {

// Built once: swings fire triggers many times a second across an army.
struct TriggerNames {
    std::array<std::string, 4> Names;
    std::array<std::string, 4> StatePaths;
    TriggerNames() {
        for (size_t i = 0; i < Names.size(); ++i) {
            Names[i] = std::string(SOLDIER_AC_TRIGGER_NAMES[i]);
            // Relies on a state bearing the same name as its trigger.
            StatePaths[i] = "Base Layer." + Names[i];
        }
    }
};

const TriggerNames& Names() {
    static const TriggerNames sNames;
    return sNames;
}

}  // namespace

void AvatarGroup::SetACTrigger(SoldierACTrigger pTrigger, float pSpeed) {
    const TriggerNames& names = Names();
    // Triggers fired earlier but not yet consumed would otherwise play after this one.
    for (size_t i = 0; i < names.Names.size(); ++i) {
        for (const auto& ref : mAnimators) {
            eng::Animator* a = ref.Get();
            // Controllers lacking the matching state are not asked to reset that trigger.
            if (a && a->HasState(0, names.StatePaths[i])) a->ResetTrigger(names.Names[i]);
        }
    }
    // The enum value is the index into the name table, so the two must keep the same order.
    const std::string& fired = names.Names[static_cast<size_t>(pTrigger)];
    for (const auto& ref : mAnimators) {
        eng::Animator* a = ref.Get();
        if (!a) continue;
        a->SetSpeed(pSpeed);
        a->SetTrigger(fired);
    }
}

}  // namespace game
