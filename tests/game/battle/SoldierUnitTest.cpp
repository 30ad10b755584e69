/*
 * Checks the rules of a single unit: whom it opposes, how damage kills it, and how a soldier
 * passes from creation to activation, walking, contact and death. A new friend grows in and ends
 * up frozen, so most soldier tests wait 0.4 seconds before they look at it or call Active(). Some
 * then call MoveToPos or the collision callbacks by hand to check one step in isolation.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/Helper.h"
#include "game/battle/SoldierStateRun.h"
#include "game/flow/GameLogic.h"
#include "game/foundation/GameManager.h"

namespace battletest {
namespace {

using game::SoldierUnit;

TEST(WarUnitRules, IsAgainstGroupOnlyBetweenTheTwoArmies) {
    struct Case {
        int Mine, Other;
        bool Against;
    } cases[] = {{9, 10, true}, {10, 9, true}, {9, 9, false}, {10, 10, false}, {9, 0, false}, {0, 12, false},
                 {0, 9, true}};
    // The order of the arguments matters: 0 against 9 counts as opposed, 9 against 0 does not.
    for (const Case& c : cases)
        EXPECT_EQ(game::Helper::IsAgainstGroup(c.Mine, c.Other), c.Against) << c.Mine << " vs " << c.Other;
}

class WarUnitTest : public BattleFixture {};

TEST_F(WarUnitTest, HurtClampsDiesOnceAndIgnoresTheDead) {
    struct Case {
        int Hp, Damage, Left;
        bool Dead;
    } cases[] = {{3, 5, 0, true}, {3, 3, 0, true}, {3, 2, 1, false}};
    for (const Case& c : cases) {
        ProbeUnit* unit = Probe(c.Hp);
        int deaths = 0;
        unit->DelDie = [&] { ++deaths; };
        // Hit points stop at 0, but Damages keeps the full amount: 3 hit points hurt by 5 leave 0
        // and record 5. Damage equal to the hit points also kills.
        unit->Hurt(c.Damage);
        EXPECT_EQ(unit->mCurHp, c.Left);
        EXPECT_EQ(unit->IsDead(), c.Dead);
        ASSERT_EQ(unit->Damages.size(), 1u);
        EXPECT_EQ(unit->Damages[0], c.Damage);
        EXPECT_EQ(deaths, c.Dead ? 1 : 0);
        if (c.Dead) {
            unit->Hurt(1);
            EXPECT_EQ(unit->Damages.size(), 1u) << "a dead unit takes no damage";
            EXPECT_EQ(deaths, 1);
        }
    }
    // Never given hit points: counts as dead.
    EXPECT_TRUE(eng::GameObject::Create("Bare")->AddComponent<game::WarUnit>()->IsDead());
}

class SoldierUnitTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The last value is the move speed of 30 on which the walking test's numbers rest.
        AddAttr({10101, 1, 10, 1, 1.0f, game::AttackType::Near, 0.0f, 0, 30.0f});
        AddAttr({10100, 1, 10, 1, 1.0f, game::AttackType::Near, 0.0f, 0, 30.0f});
    }
};

TEST_F(SoldierUnitTest, FreezeMakesOnlyFriendsKinematicUntilActive) {
    SoldierUnit* mate = Friend(10101, 1, glm::vec3(0, 0, 0));
    SoldierUnit* foe = Enemy(1, glm::vec3(5, 0, 5));
    RunSeconds(0.4);
    EXPECT_TRUE(mate->mBody->IsKinematic());
    EXPECT_FALSE(foe->mBody->IsKinematic());
    EXPECT_EQ(StateOf(*mate), "None");
    EXPECT_FLOAT_EQ(mate->mCollider->GetRadius(), 0.3f) << "the collider has grown back";
    mate->Active();
    foe->Active();
    EXPECT_FALSE(mate->mBody->IsKinematic());
    EXPECT_FALSE(foe->mBody->IsKinematic());
    EXPECT_EQ(StateOf(*mate), "SoldierStateStay");
}

// Fight pressed right after a merge: the new soldier is activated before its grow-in ends, and the
// end of the grow-in must not freeze it again (a frozen soldier would keep the level from ending).
TEST_F(SoldierUnitTest, ActivationDuringTheGrowInIsNotUndoneByIt) {
    SoldierUnit* mate = Friend(10101, 1, glm::vec3(0, 0, 0));
    // 0.1 seconds falls inside the grow-in; the 0.5 after Active() carry the soldier past its end.
    RunSeconds(0.1);
    mate->Active();
    RunSeconds(0.5);
    EXPECT_FALSE(mate->mBody->IsKinematic());
    EXPECT_NE(StateOf(*mate), "None");
    EXPECT_FLOAT_EQ(mate->mCollider->GetRadius(), 0.3f);
}

TEST_F(SoldierUnitTest, ActivationAfterTheLevelEndedCelebratesOrDies) {
    struct Case {
        bool Won;
        bool FriendCelebrates;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        auto* logic = eng::GameObject::Create("GameLogic")->AddComponent<game::GameLogic>();
        logic->IsEnd = true;
        logic->IsWin = c.Won;
        // The finished level has to be in place before the soldiers are activated. A won level
        // makes the friend celebrate and the enemy die; a lost one swaps them.
        game::GameManager::Instance()->CurGame = eng::Ref<game::GameLogic>(logic);
        SoldierUnit* mate = Friend(10101, 1, glm::vec3(0, 0, 0));
        SoldierUnit* foe = Enemy(1, glm::vec3(5, 0, 5));
        RunSeconds(0.4);
        mate->Active();
        foe->Active();
        EXPECT_EQ(mate->IsDead(), !c.FriendCelebrates);
        EXPECT_EQ(foe->IsDead(), c.FriendCelebrates);
        EXPECT_EQ(StateOf(c.FriendCelebrates ? *mate : *foe), "SoldierStateWin");
        eng::Destroy(&logic->GetGameObject());
        RunFrames(1);
    }
}

TEST_F(SoldierUnitTest, WalkingVelocityCarriesTheStepLengthAndMarchingDoublesIt) {
    SoldierUnit* mate = Friend(10101, 1, glm::vec3(0, 0, 0));
    RunSeconds(0.4);
    mate->Active();
    mate->mMovePos = glm::vec3(10, 0, 0);
    mate->MoveToPos(eng::Time::FIXED_DELTA_TIME);
    // The velocity is speed times step, not speed alone: 30 * 0.02 = 0.6, pointing along x towards
    // mMovePos.
    EXPECT_NEAR(glm::length(mate->mVelocity), 0.6f, 1e-5f);
    EXPECT_NEAR(mate->mVelocity.x, 0.6f, 1e-5f);

    mate->SetAssemblePos(glm::vec3(0, 0, 10));
    EXPECT_EQ(StateOf(*mate), "SoldierStateRun");
    mate->MoveToPos(eng::Time::FIXED_DELTA_TIME);
    // SetAssemblePos doubled the speed to 60, so the same step gives 60 * 0.02 = 1.2, now along z.
    EXPECT_NEAR(mate->mVelocity.z, 1.2f, 1e-5f);

    mate->SetAssemblePos(glm::vec3(0, 0, 10));
    EXPECT_FLOAT_EQ(mate->MoveSpeed, 120.0f) << "two marches quadruple the speed";
    // Cancelling takes back one doubling only: after two marches 120 falls to 60, not to the
    // original 30.
    mate->CancelAssemble();
    EXPECT_FLOAT_EQ(mate->MoveSpeed, 60.0f);
    EXPECT_FALSE(mate->HasAssemblePos());
}

TEST_F(SoldierUnitTest, StepAppliesTheAskedVelocityOnceThenZero) {
    SoldierUnit* mate = Friend(10101, 1, glm::vec3(0, 0, 0));
    RunSeconds(0.4);
    mate->Active();
    mate->mVelocity = glm::vec3(1, 0, 0);
    RunSeconds(0.02);
    // The asked velocity lasts for one fixed step, so whoever moves the soldier has to set it
    // again for the next.
    EXPECT_EQ(mate->mVelocity, glm::vec3(0.0f));
    EXPECT_EQ(mate->CurrentState, "SoldierStateStay");
}

TEST_F(SoldierUnitTest, ContactsListEnemiesOnceInTheOrderTheyBegan) {
    SoldierUnit* mate = Friend(10101, 1, glm::vec3(0, 0, 0));
    SoldierUnit* foeA = Enemy(1, glm::vec3(0.5f, 0, 0));
    SoldierUnit* foeB = Enemy(1, glm::vec3(-3, 0, 0));
    SoldierUnit* buddy = Friend(10101, 1, glm::vec3(0, 0, 0.5f));
    RunSeconds(0.5);
    // foeA and buddy both start 0.5 away, closer than two radii of 0.3, but only the enemy is
    // listed; foeB is 3 away. Nobody has been activated, so frozen soldiers collect contacts too.
    ASSERT_EQ(mate->AttackTarget.size(), 1u);
    EXPECT_EQ(mate->AttackTarget[0].Get(), foeA);
    // The callbacks themselves: a repeated begin adds nothing, a friend never counts.
    mate->OnCollisionEnter(*foeA->mCollider);
    mate->OnCollisionEnter(*buddy->mCollider);
    mate->OnCollisionEnter(*foeB->mCollider);
    ASSERT_EQ(mate->AttackTarget.size(), 2u);
    EXPECT_EQ(mate->AttackTarget[1].Get(), foeB);
    mate->OnCollisionExit(*foeA->mCollider);
    ASSERT_EQ(mate->AttackTarget.size(), 1u);
    // foeB moves up to the front, the place from which a soldier with attack area 0 picks its
    // target.
    EXPECT_EQ(mate->AttackTarget[0].Get(), foeB);
}

TEST_F(SoldierUnitTest, DeathLeavesTheEffectAndSwitchesTheSoldierOff) {
    SoldierUnit* mate = Friend(10101, 1, glm::vec3(2, 0, 3));
    RunSeconds(0.4);
    const size_t before = eng::Runtime::ObjectCount();
    mate->Die();
    EXPECT_FALSE(mate->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(mate->mCollider->IsEnabled());
    EXPECT_EQ(StateOf(*mate), "None");
    // The count grows by one because Die() switches the soldier's object off and does not destroy
    // it.
    EXPECT_EQ(eng::Runtime::ObjectCount(), before + 1) << "the effect was made";
    RunSeconds(3.2);
    EXPECT_EQ(eng::Runtime::ObjectCount(), before) << "and removed after 3 s";
    EXPECT_EQ(mArmy->SoldierCount(), 0);
}

TEST_F(SoldierUnitTest, DeathWithoutAnEffectTemplateStillHappens) {
    // Leaves only what is needed to build the friend, so Die() finds no effect to create and must
    // still report the army cleared.
    KeepOnlyTemplates({"Prefabs/Soldiers/Soldier", game::GroupManager::AvatarPath(10101, 1, 0)});
    SoldierUnit* mate = Friend(10101, 1, glm::vec3(0, 0, 0));
    RunSeconds(0.4);
    int cleared = 0;
    mArmy->DelSoldierClear = [&] { ++cleared; };
    mate->Die();
    EXPECT_TRUE(mate->IsDead());
    EXPECT_FALSE(mate->GetGameObject().IsActiveSelf());
    EXPECT_EQ(cleared, 1);
}

}  // namespace
}  // namespace battletest
