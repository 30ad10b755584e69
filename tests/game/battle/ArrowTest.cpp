/*
 * Fires single arrows on the fixture's battlefield and checks their path, their end and whom they
 * hurt. The curve is checked by setting the arrow's timer by hand, while the other tests let the
 * engine run and follow the arrow through a Ref, since it destroys itself along the way.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/Runtime.h"
#include "game/battle/Arrow.h"

namespace battletest {
namespace {

class ArrowTest : public BattleFixture {
protected:
    game::Arrow* Shoot(int pLayer, int pDamage, const glm::vec3& pFrom, const glm::vec3& pTo) {
        auto tmpl = eng::Resources::LoadTemplate("Prefabs/Bullets/Arrow10103_1");
        auto* arrow = eng::Instantiate(*tmpl)->GetComponent<game::Arrow>();
        arrow->Init(pLayer, pDamage, pFrom, pTo);
        return arrow;
    }
};

void ExpectNear(const glm::vec3& pGot, const glm::vec3& pWant) {
    EXPECT_NEAR(pGot.x, pWant.x, 1e-4f);
    EXPECT_NEAR(pGot.y, pWant.y, 1e-4f);
    EXPECT_NEAR(pGot.z, pWant.z, 1e-4f);
}

TEST_F(ArrowTest, CurveArchesAThirdOfTheShotAboveTheLine) {
    game::Arrow* arrow = Shoot(9, 1, glm::vec3(0, 1, 0), glm::vec3(6, 1, 0));
    // The shot is 6 long, so the control points sit 6 / 3 = 2 above the line, at 40% and 60% of
    // its length.
    ExpectNear(arrow->mHand1, glm::vec3(2.4f, 3, 0));
    ExpectNear(arrow->mHand2, glm::vec3(3.6f, 3, 0));
    ExpectNear(arrow->GetTransform().GetPosition(), glm::vec3(0, 1, 0));
    arrow->mTimer = 0.4f;
    // Halfway through the 0.8 second flight the cubic curve gives x = (0 + 3 * 2.4 + 3 * 3.6 + 6)
    // / 8 = 3 and y = (1 + 9 + 9 + 1) / 8 = 2.5.
    ExpectNear(arrow->CurvePos(), glm::vec3(3, 2.5f, 0));
    arrow->mTimer = 0.8f;
    ExpectNear(arrow->CurvePos(), glm::vec3(6, 1, 0));

    // A shot of no length has no direction and no arch, and must still give its own point rather
    // than NaN.
    game::Arrow* still = Shoot(9, 1, glm::vec3(1, 2, 3), glm::vec3(1, 2, 3));
    still->mTimer = 0.4f;
    ExpectNear(still->CurvePos(), glm::vec3(1, 2, 3));
}

TEST_F(ArrowTest, AMissRestsUntilGone) {
    // At a height of 50 nothing stands in the way, so the arrow flies its whole curve.
    eng::Ref<game::Arrow> arrow = Shoot(9, 1, glm::vec3(0, 50, 0), glm::vec3(6, 50, 0));
    RunSeconds(1.0);
    ASSERT_TRUE(arrow.IsAlive());
    const glm::vec3 rest = arrow->GetTransform().GetPosition();
    EXPECT_NEAR(rest.x, 6.0f, 0.2f);
    RunSeconds(0.4);
    ASSERT_TRUE(arrow.IsAlive());
    EXPECT_EQ(arrow->GetTransform().GetPosition(), rest);
    // The arrow is still there at 1.4 seconds and gone by 1.7.
    RunSeconds(0.3);
    EXPECT_FALSE(arrow.IsAlive());
}

TEST_F(ArrowTest, PassesThroughAFriendAndHurtsTheEnemyBehind) {
    // The last value makes the colliders 2 high. This shot peaks at about 0.4 + 0.75 * 5 / 3 =
    // 1.65, above the default height of 1.
    AddAttr({10101, 1, 10, 1, 1.0f, game::AttackType::Near, 0.0f, 0, 30.0f, 2.0f});
    AddAttr({10100, 1, 2, 1, 1.0f, game::AttackType::Near, 0.0f, 0, 30.0f, 2.0f});
    game::SoldierUnit* mate = Friend(10101, 1, glm::vec3(2, 0, 0));
    game::SoldierUnit* foe = Enemy(1, glm::vec3(4, 0, 0));
    int deaths = 0;
    mEnemy->DelSoldierDie = [&] { ++deaths; };
    RunSeconds(0.5);
    eng::Ref<game::Arrow> arrow = Shoot(game::LAYER_FRIEND, 3, glm::vec3(0, 0.4f, 0), glm::vec3(5, 0.4f, 0));
    RunSeconds(1.0);
    EXPECT_EQ(mate->mCurHp, 10);
    EXPECT_TRUE(foe->IsDead()) << "3 damage against 2 hit points";
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(arrow.IsAlive()) << "used up on the enemy";
}

}  // namespace
}  // namespace battletest
