/*
 * Sets whole soldier groups against each other and checks what the groups report. One test lets
 * two lines fight until one side is gone and counts the clear callbacks. The other compares the
 * grid search for the nearest soldier with the plain pass over the list, which serves as the
 * reference, for random, tied, dead and distant cases.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/Random.h"

namespace battletest {
namespace {

class BattleTest : public BattleFixture {};

TEST_F(BattleTest, TenGradeThreeSwordsmenWipeOutTenRecruits) {
    AddAttr({10101, 3, 12, 3, 1.0f});
    AddAttr({10100, 1, 3, 1, 1.0f});
    int enemyClears = 0, armyClears = 0;
    mEnemy->DelSoldierClear = [&] { ++enemyClears; };
    mArmy->DelSoldierClear = [&] { ++armyClears; };
    for (int i = 0; i < 10; ++i) {
        Friend(10101, 3, glm::vec3(-4.5f + static_cast<float>(i), 0, 0));
        Enemy(1, glm::vec3(-4.5f + static_cast<float>(i), 0, 5));
    }
    // Gives the new soldiers time to finish growing in before they are activated.
    RunSeconds(0.4);
    mArmy->ActiveAllSoldier();
    mEnemy->ActiveAllSoldier();
    // Ends at the frame the last recruit falls; the cap of 3600 frames turns a stalled fight into
    // a failed check instead of an endless loop.
    for (int i = 0; i < 60 * 60 && mEnemy->SoldierCount() > 0; ++i) RunFrames(1);
    EXPECT_EQ(mEnemy->SoldierCount(), 0);
    EXPECT_GT(mArmy->SoldierCount(), 0);
    // The extra second would expose a clear callback that arrives late or fires again.
    RunSeconds(1.0);
    EXPECT_EQ(enemyClears, 1);
    EXPECT_EQ(armyClears, 0);
}

// The grid must name exactly the soldier the pass over the list names, for every point and reach.
TEST_F(BattleTest, GridSearchAgreesWithTheLinearPass) {
    for (int g = 1; g <= 3; ++g) AddAttr({10100, g});
    std::vector<game::SoldierUnit*> enemies;
    for (int i = 0; i < 300; ++i) {
        // Clusters, a line of exact ties and scattered stragglers.
        glm::vec3 p;
        if (i < 150)
            p = glm::vec3(eng::Random::Range(-6.0f, 6.0f), 0.0f, eng::Random::Range(8.0f, 14.0f));
        else if (i < 200)
            p = glm::vec3(static_cast<float>(i % 10) - 5.0f, 0.0f, 20.0f + static_cast<float>((i / 10) % 2));
        else
            p = glm::vec3(eng::Random::Range(-60.0f, 60.0f), eng::Random::Range(0.0f, 2.0f),
                          eng::Random::Range(-60.0f, 60.0f));
        enemies.push_back(Enemy(1 + i % 3, p));
    }
    // Every seventh soldier dies, but 160 and 201, used for the duplicate below, stay alive.
    for (int i = 0; i < 300; i += 7) enemies[static_cast<size_t>(i)]->Die();
    // Exact duplicates of positions: ties to the earlier soldier.
    enemies[201]->GetTransform().SetPosition(enemies[160]->GetTransform().GetPosition());
    // -1 and 0 both mean no limit.
    const float limits[] = {-1.0f, 0.0f, 0.5f, 1.0f, 2.5f, 6.0f, 30.0f};
    for (int q = 0; q < 400; ++q) {
        glm::vec3 at(eng::Random::Range(-80.0f, 80.0f), eng::Random::Range(-1.0f, 3.0f),
                     eng::Random::Range(-80.0f, 80.0f));
        if (q < 50) at = enemies[static_cast<size_t>(q * 3)]->GetTransform().GetPosition();  // on a soldier
        // At q = 55 the point is (0.5, 0, 20.5), about 0.71 from the four spots at x 0 and 1, z 20
        // and 21, so list order must decide.
        if (q >= 50 && q < 60) at = glm::vec3(static_cast<float>(q - 55) + 0.5f, 0.0f, 20.5f);  // midway between ties
        for (float limit : limits) {
            game::WarUnit* linear = mEnemy->GetNearestTargetLinear(at, limit);
            game::WarUnit* grid = mEnemy->GetNearestTargetByGrid(at, limit);
            ASSERT_EQ(grid, linear) << "query " << q << " limit " << limit;
        }
    }
    EXPECT_EQ(mEnemy->GetNearestTargetByGrid(glm::vec3(1e6f, 0.0f, -1e6f)),
              mEnemy->GetNearestTargetLinear(glm::vec3(1e6f, 0.0f, -1e6f)));
    // A death after the grid was built is seen at once.
    game::WarUnit* nearest = mEnemy->GetNearestTargetByGrid(glm::vec3(0, 0, 11));
    ASSERT_NE(nearest, nullptr);
    nearest->Die();
    EXPECT_EQ(mEnemy->GetNearestTargetByGrid(glm::vec3(0, 0, 11)), mEnemy->GetNearestTargetLinear(glm::vec3(0, 0, 11)));
    // Agreement alone would also hold if both searches still named the dead soldier.
    EXPECT_NE(mEnemy->GetNearestTargetByGrid(glm::vec3(0, 0, 11)), nearest);
}

}  // namespace
}  // namespace battletest
