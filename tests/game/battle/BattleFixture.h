/*
 * Builds the battlefield the battle tests share: flat ground, an army and an enemy manager, and a
 * base for each at z = -30 and z = 30. SetUp installs an empty configuration, so a test first adds
 * attribute records, then creates soldiers from them, and then lets the engine run. Units that
 * only need to be hit can be made as probes, which record their hits and need no attribute record.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/Basement.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/Helper.h"
#include "game/battle/SoldierUnit.h"
#include "game/content/BattleTemplates.h"
#include "game/foundation/GameConfig.h"
#include "support/EngineTest.h"

namespace battletest {

// One attribute record of the fixture's configuration.
struct AttrSpec {
    // Tests fill this by position, as in {10101, 1, 10}, so the order of the fields matters and a
    // new one belongs at the end. The defaults let a type and a grade be enough.
    int UnitType;
    int Grade;
    int Hp = 10;
    int AtkPoint = 1;
    float AtkInterval = 1.0f;
    game::AttackType AtkType = game::AttackType::Near;
    float AtkDistance = 0.0f;
    int AtkArea = 0;
    float MoveSpeed = 100.0f;
    float ColliderH = 1.0f;
};

// A unit that notes when and how hard it was hit.
class ProbeUnit : public game::WarUnit {
public:
    // Both lists grow together: entry i of each belongs to the same hit.
    std::vector<double> HurtTimes;
    std::vector<int> Damages;
    void HandleHurt(std::int32_t pDamage) override {
        HurtTimes.push_back(eng::Time::GameTime());
        Damages.push_back(pDamage);
    }
};

// A small battlefield: ground, both groups with their bases, no board.
class BattleFixture : public testsupport::EngineTest {
protected:
    // The order matters: the templates must be registered before MakeBase loads them, and each
    // manager has its base before its Init.
    void SetUp() override {
        EngineTest::SetUp();
        game::BattleTemplates::Register();
        mConfig = std::make_shared<game::GameConfig>();
        // The game and mConfig share one object, which is how records added by AddAttr after SetUp
        // reach the game.
        game::GameConfig::SetInstance(mConfig);

        eng::Ref<eng::GameObject> ground = eng::GameObject::Create("Ground");
        auto* box = ground->AddComponent<eng::BoxCollider>();
        box->SetSize(glm::vec3(400.0f, 1.0f, 400.0f));
        // The box is 1 high, so a centre at -0.5 puts its top at y = 0, the height soldiers are
        // placed at.
        box->SetCenter(glm::vec3(0.0f, -0.5f, 0.0f));

        mArmy = eng::GameObject::Create("ArmyManager")->AddComponent<game::ArmyManager>();
        mEnemy = eng::GameObject::Create("EnemyManager")->AddComponent<game::EnemyManager>();
        mEnemy->SoldierPosZs = {12.0f};
        mFriendBase = MakeBase(game::BattleTemplates::PATH_FRIEND_BASE, glm::vec3(0.0f, 0.0f, -30.0f));
        mEnemyBase = MakeBase(game::BattleTemplates::PATH_ENEMY_BASE, glm::vec3(0.0f, 0.0f, 30.0f));
        mArmy->MyBase = mFriendBase;
        mEnemy->MyBase = mEnemyBase;
        // Gives the base 800 hit points, so a hit of 200 leaves its bar at 0.75.
        mArmy->Init(800);
        mEnemy->Init(800);
    }

    // The configuration goes last, so it is still in place while the engine takes the objects
    // down.
    void TearDown() override {
        EngineTest::TearDown();
        game::GameConfig::SetInstance(nullptr);
    }

    game::Basement* MakeBase(const std::string& pPath, const glm::vec3& pPos) {
        auto tmpl = eng::Resources::LoadTemplate(pPath);
        eng::Ref<eng::GameObject> made = eng::Instantiate(*tmpl);
        made->GetTransform().SetPosition(pPos);
        return made->GetComponent<game::Basement>();
    }

    // Call it before creating a soldier of this type and grade. The record is appended without
    // looking for one with the same key, so add each pair once.
    void AddAttr(const AttrSpec& pSpec) {
        auto a = std::make_shared<game::UnitAttributes>();
        a->Key = game::UnitAttributes::MakeKey(pSpec.UnitType, pSpec.Grade);
        a->UnitType = pSpec.UnitType;
        a->Grade = pSpec.Grade;
        a->MoveSpeed = pSpec.MoveSpeed;
        a->TotalHp = pSpec.Hp;
        a->AtkType = pSpec.AtkType;
        a->AtkPoint = pSpec.AtkPoint;
        a->AtkArea = pSpec.AtkArea;
        a->AtkInterval = pSpec.AtkInterval;
        a->AtkDistance = pSpec.AtkDistance;
        a->Mass = 1.0f;
        a->Scale = 1.0f;
        a->ColliderR = 0.3f;
        a->ColliderH = pSpec.ColliderH;
        mConfig->UnitAttrs.push_back(a);
    }

    // A frozen friendly soldier at pPos, spawned and settled.
    game::SoldierUnit* Friend(int pType, int pGrade, const glm::vec3& pPos) {
        game::SoldierUnit* s = mArmy->CreateSoldier(pType, pGrade, true);
        s->GetTransform().SetPosition(pPos);
        return s;
    }
    // The type is fixed at 10100, so a test needs an attribute record for 10100 with the grade it
    // passes.
    game::SoldierUnit* Enemy(int pGrade, const glm::vec3& pPos) {
        game::SoldierUnit* s = mEnemy->CreateSoldier(10100, pGrade, true);
        s->GetTransform().SetPosition(pPos);
        return s;
    }

    // An enemy-side unit outside every group, for the melee and arrow rules.
    ProbeUnit* Probe(int pHp, const glm::vec3& pPos = glm::vec3(0.0f), int pLayer = game::LAYER_ENEMY) {
        eng::Ref<eng::GameObject> o = eng::GameObject::Create("Probe");
        o->SetLayer(pLayer);
        o->GetTransform().SetPosition(pPos);
        auto* p = o->AddComponent<ProbeUnit>();
        p->InitHp(pHp);
        return p;
    }

    // Drops every template but these (a content gap the game must survive).
    static void KeepOnlyTemplates(const std::vector<std::string>& pPaths) {
        // These shared pointers keep the templates alive while the registry is cleared.
        std::vector<std::shared_ptr<const eng::Template>> kept;
        for (const std::string& path : pPaths) kept.push_back(eng::Resources::LoadTemplate(path));
        eng::Resources::ClearTemplates();
        // Each path is registered again with a builder that holds the old template by value and
        // runs its Build, so the content stays the same after kept is gone.
        for (const auto& t : kept)
            eng::Resources::RegisterTemplate(t->GetPath(), [t](eng::GameObject& pRoot) { t->Build(pRoot); });
    }

    static std::string StateOf(const game::SoldierUnit& pSoldier) { return pSoldier.mFSM.CurrentState(); }

    std::shared_ptr<game::GameConfig> mConfig;
    // Borrowed pointers: the components belong to their game objects, so none of these may be used
    // after TearDown.
    game::ArmyManager* mArmy = nullptr;
    game::EnemyManager* mEnemy = nullptr;
    game::Basement* mFriendBase = nullptr;
    game::Basement* mEnemyBase = nullptr;
};

}  // namespace battletest
