/*
 * Builds the small battle scene that the board tests share and gives them ways to place blocks,
 * clear the board and read it back. SetUp lets the board lay itself out once and then empties it,
 * so a test starts from a working but bare board. Place and Empty go through the slider's own
 * calls, while Shown rebuilds a value model from the blocks in its map.
 */
#include "BoardFixture.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/EnemyManager.h"
#include "game/board/BlockSlider.h"
#include "game/board/BlockUnit.h"
#include "game/content/BattleTemplates.h"
#include "game/content/BoardTemplates.h"
#include "game/foundation/GameManager.h"
#include "game/foundation/LevelData.h"
#include "game/ui/AudioManager.h"
#include "platform/NativePlugin.h"

namespace boardtest {

void BoardFixture::SetUp() {
    EngineTest::SetUp();
    game::BoardTemplates::Register();
    game::BattleTemplates::Register();
    eng::Preferences::SetInt("ToggleVibrate", 1);
    // The plugin is shared by the whole process, so requests from earlier tests would otherwise be
    // counted in this one.
    platform::NativePlugin::GetInstance().Clear();

    eng::GameObject::Create("AudioManager")->AddComponent<game::AudioManager>();
    mArmy = eng::GameObject::Create("ArmyManager")->AddComponent<game::ArmyManager>();
    mEnemy = eng::GameObject::Create("EnemyManager")->AddComponent<game::EnemyManager>();
    // The weights must be set before Init, which draws grades from them. The first weight belongs
    // to grade 1, so these allow grades 4, 5 and 6.
    SetGradeWeights({0, 0, 0, 0.6f, 0.3f, 0.1f, 0, 0, 0, 0});

    mSlider = game::BoardTemplates::CreateBoard();
    mSlider->Init();
    Empty();
}

void BoardFixture::SetGradeWeights(std::vector<float> pWeights) {
    auto level = std::make_shared<game::LevelData>();
    level->FriendGradeProbs = std::move(pWeights);
    game::GameManager::Instance()->CurLevelData = level;
}

game::BlockUnit* BoardFixture::Place(const game::BlockCoord& pCoord, const game::BlockTypes& pTypes) {
    auto tmpl = eng::Resources::LoadTemplate("Prefabs/Blocks/Skin000/BlockUnit_00");
    auto made = eng::Instantiate(*tmpl, &mSlider->mConBlock->GetTransform());
    made->GetTransform().SetLocalPosition(mSlider->GetPosByCord(pCoord));
    auto* block = made->GetComponent<game::BlockUnit>();
    // The soldier code picks the Init overload: Weapon(2) has -1 there and takes the one without a
    // grade.
    if (pTypes.SoldierType > 0)
        block->Init(pCoord, pTypes.SoldierType, pTypes.Grade);
    else
        block->Init(pCoord, pTypes.WeaponType);
    mSlider->PlaceBlock(pCoord, *block);
    return block;
}

void BoardFixture::Empty() {
    // Routines stop first, so that none adds a block after the clearing; the flag is reset by hand
    // so that a settling cut short does not block later swipes.
    mSlider->StopAllRoutines();
    mSlider->mIsOperating = false;
    mSlider->ClearBlocks();
    RunFrames(1);
}

game::BoardModel BoardFixture::Shown() const {
    game::BoardModel shown;
    for (const auto& [coord, block] : mSlider->mBlockDic)
        if (const game::BlockUnit* unit = block.Get()) shown.Set(coord, unit->Types());
    return shown;
}

namespace {

int CountShakes(std::int64_t pMs) {
    const auto& asked = platform::NativePlugin::GetInstance().ShakeRequests();
    return static_cast<int>(std::count(asked.begin(), asked.end(), pMs));
}

}  // namespace

int BoardFixture::MediumVibrations() { return CountShakes(40); }
int BoardFixture::HeavyVibrations() { return CountShakes(110); }

}  // namespace boardtest
