#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "BattleFixture.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FractureBody.h"
#include "game/battle/BreakableUnit.h"
#include "game/battle/Door.h"
#include "game/content/BattleCanvas.h"
#include "game/ui/PanelGame.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISlicedBar.h"

namespace battletest {
namespace {

class BaseAndDoorTest : public BattleFixture {};

TEST_F(BaseAndDoorTest, HitsShowOnTheBaseBarsAndTheBaseDiesOnce) {
    // As the scene builds it: wired first, brought to life at the end.
    eng::Runtime::BeginConstruction();
    game::BattleCanvas::Build();
    eng::Runtime::EndConstruction();
    game::PanelGame* panel = game::UIManager::Instance()->OpenUI<game::PanelGame>();
    ASSERT_NE(panel, nullptr);
    game::UISlicedBar* friendBar = panel->mBarFriendBaseHp.Get();
    game::UISlicedBar* enemyBar = panel->mBarEnemyBaseHp.Get();
    EXPECT_FALSE(friendBar->GetGameObject().IsActiveSelf());

    int deaths = 0;
    mFriendBase->DelDie = [&] { ++deaths; };
    mFriendBase->Hurt(200);
    EXPECT_TRUE(friendBar->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(friendBar->Val(), 0.75f, 1e-5f);
    EXPECT_FALSE(enemyBar->GetGameObject().IsActiveSelf()) << "only the hurt side's bar";
    mFriendBase->Hurt(700);
    EXPECT_NEAR(friendBar->Val(), 0.0f, 1e-5f);
    EXPECT_EQ(deaths, 1);
    mFriendBase->Hurt(5);
    EXPECT_EQ(deaths, 1);

    mEnemyBase->Hurt(400);
    EXPECT_NEAR(enemyBar->Val(), 0.5f, 1e-5f);

    // A base on neither army's layer touches no bar.
    mEnemyBase->SetGroupLayer(0);
    mEnemyBase->Hurt(200);
    EXPECT_EQ(mEnemyBase->mCurHp, 200);
    EXPECT_NEAR(enemyBar->Val(), 0.5f, 1e-5f);
}

TEST_F(BaseAndDoorTest, AimPointIsTheNearestSurfacePulledTowardTheBase) {
    eng::Ref<eng::GameObject> o = eng::GameObject::Create("Box");
    o->SetLayer(game::LAYER_ENEMY);
    o->GetTransform().SetPosition(glm::vec3(0, 0, 10));
    auto* box = o->AddComponent<eng::BoxCollider>();
    box->SetSize(glm::vec3(2, 2, 2));
    auto* base = o->AddComponent<game::Basement>();
    // 5 units in front of the box's face at z = 9: the face point, 1.8 further in.
    const glm::vec3 aim = base->RelativePos(glm::vec3(0, 0, 4));
    EXPECT_NEAR(aim.x, 0.0f, 1e-4f);
    EXPECT_NEAR(aim.z, 9.0f + 1.8f * 1.0f, 1e-4f);
    base->EnableColliders(false);
    EXPECT_EQ(base->RelativePos(glm::vec3(0, 0, 4)), glm::vec3(0, 0, 10000));
}

TEST_F(BaseAndDoorTest, CrumbleShattersThePiecesAndWakesTheirBodies) {
    mEnemyBase->Crumble();
    for (const auto& c : mEnemyBase->mColliders) EXPECT_FALSE(c->IsEnabled());
    ASSERT_FALSE(mEnemyBase->mBreakables.empty());
    for (const auto& piece : mEnemyBase->mBreakables) {
        ASSERT_FALSE(piece->mRBodies.empty());
        for (const auto& body : piece->mRBodies) EXPECT_TRUE(body->IsInitialised());
    }
}

// Runs a call inside the physics step, where soldiers find their way round the bases.
class InStep : public eng::Component {
public:
    std::function<void()> Call;
    void FixedUpdate() override {
        if (!Call) return;
        auto call = std::move(Call);
        Call = nullptr;
        call();
    }
};

// The bases' footprints are worked out once per step for all the soldiers walking round them:
// a base that crumbles in the middle of a step opens the way for the soldiers after it, and one
// that stands elsewhere by the next step is walked round where it stands.
TEST_F(BaseAndDoorTest, TheWayRoundABaseFollowsItInsideAndAcrossSteps) {
    AddAttr({10101, 1});
    game::SoldierUnit* soldier = Friend(10101, 1, glm::vec3(0, 0, 36));
    for (int i = 0; i < 30; ++i) eng::Runtime::Frame(eng::Time::FIXED_DELTA_TIME);  // grown in
    auto* step = eng::GameObject::Create("Step")->AddComponent<InStep>();
    // Straight through the enemy base's wall at z = 30.
    const glm::vec3 from(0.5f, 0, 36), to(0, 0, 24);
    auto aim = [&] { return soldier->AimRoundBases(from, to); };
    auto stepAim = [&](const std::function<void()>& pBetween = nullptr) {
        std::vector<glm::vec3> aims;
        step->Call = [&] {
            aims.push_back(aim());
            if (pBetween) {
                pBetween();
                aims.push_back(aim());
            }
        };
        eng::Runtime::Frame(eng::Time::FIXED_DELTA_TIME);
        EXPECT_TRUE(step->Call == nullptr) << "no physics step ran";
        return aims;
    };

    const glm::vec3 roundBase = aim();
    EXPECT_GT(glm::distance(roundBase, to), 1.0f) << "the wall is in the way";
    EXPECT_EQ(stepAim(), std::vector<glm::vec3>{roundBase});
    mEnemyBase->GetTransform().SetPosition(glm::vec3(20, 0, 30));
    EXPECT_EQ(stepAim(), std::vector<glm::vec3>{to}) << "walked round where the base stood";
    mEnemyBase->GetTransform().SetPosition(glm::vec3(0, 0, 30));
    EXPECT_EQ(stepAim(), std::vector<glm::vec3>{roundBase});

    const std::vector<glm::vec3> crumbling = stepAim([&] { mEnemyBase->Crumble(); });
    ASSERT_EQ(crumbling.size(), 2u);
    EXPECT_EQ(crumbling[0], roundBase);
    EXPECT_EQ(crumbling[1], to) << "the crumbled base still blocks the way";
}

TEST_F(BaseAndDoorTest, CrumbleWithoutAttachingCollectsTheBodiesAlreadyThere) {
    eng::Ref<eng::GameObject> o = eng::GameObject::Create("Piece");
    auto* piece = o->AddComponent<game::BreakableUnit>();
    eng::Ref<eng::GameObject> part = eng::GameObject::Create("Part", &o->GetTransform());
    auto* body = part->AddComponent<eng::FractureBody>();
    piece->Crumble(false);
    ASSERT_EQ(piece->mRBodies.size(), 1u);
    EXPECT_EQ(piece->mRBodies[0].Get(), body);
    EXPECT_TRUE(body->IsInitialised());
}

TEST_F(BaseAndDoorTest, TheDoorReportsTheLastSoldierOut) {
    AddAttr({10101, 1, 10, 1, 1.0f, game::AttackType::Near, 0.0f, 0, 100.0f});
    auto door = eng::Instantiate(*eng::Resources::LoadTemplate(game::BattleTemplates::PATH_DOOR));
    door->GetTransform().SetPosition(glm::vec3(0, 0, 8));
    std::vector<int> leftWhenCalled;
    door->GetComponent<game::Door>()->DelAllExit = [&] { leftWhenCalled.push_back(mArmy->SoldierCount()); };
    Friend(10101, 1, glm::vec3(-1, 0, 4));
    Friend(10101, 1, glm::vec3(0, 0, 1));
    Friend(10101, 1, glm::vec3(1, 0, -2));
    RunSeconds(0.4);
    mArmy->ActiveAllSoldier();
    mArmy->AssembleSoldier(door->GetTransform().GetPosition());
    int seenLeft = 3;
    for (int i = 0; i < 600 && mArmy->SoldierCount() > 0; ++i) {
        RunFrames(1);
        if (mArmy->SoldierCount() < seenLeft) {
            seenLeft = mArmy->SoldierCount();
            EXPECT_EQ(leftWhenCalled.empty(), seenLeft > 0) << "called only when the last one is out";
        }
    }
    EXPECT_EQ(mArmy->SoldierCount(), 0);
    RunFrames(10);
    EXPECT_EQ(leftWhenCalled, std::vector<int>{0});
}

TEST_F(BaseAndDoorTest, ASwitchedOffDoorTakesNobody) {
    AddAttr({10101, 1, 10, 1, 1.0f, game::AttackType::Near, 0.0f, 0, 100.0f});
    auto door = eng::Instantiate(*eng::Resources::LoadTemplate(game::BattleTemplates::PATH_DOOR));
    door->GetTransform().SetPosition(glm::vec3(0, 0, 3));
    door->SetActive(false);
    Friend(10101, 1, glm::vec3(0, 0, 0));
    RunSeconds(0.4);
    mArmy->ActiveAllSoldier();
    mArmy->AssembleSoldier(glm::vec3(0, 0, 3));
    RunSeconds(2.0);
    EXPECT_EQ(mArmy->SoldierCount(), 1);
}

// A soldier that chased an enemy into the door's volume while the door was off gets no new enter
// when the door is switched on: the door must still take it, or it stands there for good.
TEST_F(BaseAndDoorTest, ADoorSwitchedOnTakesTheSoldiersAlreadyInside) {
    AddAttr({10101, 1, 10, 1, 1.0f, game::AttackType::Near, 0.0f, 0, 100.0f});
    auto door = eng::Instantiate(*eng::Resources::LoadTemplate(game::BattleTemplates::PATH_DOOR));
    door->GetTransform().SetPosition(glm::vec3(0, 0, 3));
    game::Door* exit = door->GetComponent<game::Door>();
    exit->SetEnabled(false);
    int calls = 0;
    exit->DelAllExit = [&] { ++calls; };
    Friend(10101, 1, glm::vec3(0, 0, 3));
    Friend(10101, 1, glm::vec3(0.3f, 0, 3));
    RunSeconds(0.4);
    mArmy->ActiveAllSoldier();
    RunSeconds(0.5);
    ASSERT_EQ(mArmy->SoldierCount(), 2) << "a switched-off door takes nobody";

    exit->SetEnabled(true);
    mArmy->AssembleSoldier(door->GetTransform().GetPosition());
    RunSeconds(0.2);
    EXPECT_EQ(mArmy->SoldierCount(), 0);
    EXPECT_EQ(calls, 1);
}

// A soldier that ends up below the field is out of everybody's reach: in the fight it dies (so its
// group can still be cleared); marching out after a won fight it goes on to the door.
TEST_F(BaseAndDoorTest, ASoldierBelowTheFieldDiesInTheFightAndLeavesOnTheMarch) {
    AddAttr({10101, 1, 10, 1, 1.0f, game::AttackType::Near, 0.0f, 0, 100.0f});
    auto door = eng::Instantiate(*eng::Resources::LoadTemplate(game::BattleTemplates::PATH_DOOR));
    door->GetTransform().SetPosition(glm::vec3(0, 0, -6));
    int exits = 0;
    door->GetComponent<game::Door>()->DelAllExit = [&] { ++exits; };
    game::SoldierUnit* fallen = Friend(10101, 1, glm::vec3(0, -4, 4));
    game::SoldierUnit* marcher = Friend(10101, 1, glm::vec3(2, 0, 4));
    RunSeconds(0.4);
    mArmy->ActiveAllSoldier();
    RunSeconds(0.1);
    EXPECT_TRUE(fallen->IsDead());
    EXPECT_FALSE(marcher->IsDead());

    mArmy->AssembleSoldier(door->GetTransform().GetPosition());
    marcher->GetTransform().SetPosition(glm::vec3(2, -4, 4));
    RunSeconds(0.3);
    EXPECT_EQ(exits, 1) << "the marcher went out through the door";
}

}  // namespace
}  // namespace battletest
