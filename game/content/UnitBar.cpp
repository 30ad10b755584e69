#include "game/content/UnitBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Time.h"
#include "engine/graphics/HealthBar.h"
#include "game/battle/Helper.h"
#include "game/battle/SoldierUnit.h"
#include "game/content/BattleTemplates.h"

namespace game {

void UnitBar::PrefetchLateUpdate() const {
    // Each bar looks at its unit's hit points every frame, behind two handles: with thousands of
    // soldiers those three places are three waits on memory, overlapped here with the bars between.
    eng::PrefetchLines(mUnit.Block().get(), 1);
    eng::PrefetchLines(mBar.Block().get(), 1);
    if (const SoldierUnit* unit = mUnit.Raw()) eng::PrefetchLines(unit, 2);
}

void UnitBar::LateUpdate() {
    SoldierUnit* unit = mUnit.Get();
    eng::HealthBar* bar = mBar.Get();
    // Until both components are found the search repeats each frame, so the order in which they
    // are added does not matter.
    if (!unit || !bar) {
        unit = GetGameObject().GetComponent<SoldierUnit>();
        bar = GetGameObject().GetComponent<eng::HealthBar>();
        mUnit = eng::Ref<SoldierUnit>(unit);
        mBar = eng::Ref<eng::HealthBar>(bar);
    }
    if (!unit || !bar || unit->mCurHp == mShownHp) return;
    // Before its attributes a unit has no hit points at all; that is no hit.
    if (mShownHp < 0 && unit->mCurHp <= 0) return;
    mShownHp = unit->mCurHp;
    const float scale = unit->mAvatarTrans ? unit->mAvatarTrans->GetTransform().GetLossyScale().y : 1.0f;
    bar->mColor = BattleTemplates::ArmyColor(unit->GroupLayer() == LAYER_FRIEND);
    bar->mLift = BattleTemplates::HeadHeight(unit->Grade) * scale + 0.25f;
    bar->mWidth = 0.7f * scale;
    // The casts keep the fraction: 30 of 40 points fill 0.75, where whole-number division would
    // give 0. A total of zero shows an empty bar instead of dividing by it.
    bar->SetFill(unit->TotalHp > 0 ? static_cast<float>(unit->mCurHp) / static_cast<float>(unit->TotalHp) : 0.0f,
                 eng::Time::GameTime());
}

}  // namespace game
