#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace battletest {
namespace {

using game::GroupManager;
using game::SoldierUnit;

TEST(GroupPaths, SkinFolderPadsToThreeDigits) {
    EXPECT_EQ(GroupManager::SkinFolder(0), "Skin000");
    EXPECT_EQ(GroupManager::SkinFolder(100), "Skin100");
    EXPECT_EQ(GroupManager::SkinFolder(7), "Skin007");
    // Three digits is a minimum width, so a longer number is not cut.
    EXPECT_EQ(GroupManager::SkinFolder(1234), "Skin1234");
    EXPECT_EQ(GroupManager::AvatarPath(10102, 4, 0), "Prefabs/Soldiers/Skin000/Avatar10102/Avatar10102_4");
}

class GroupManagerTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        for (int g = 1; g <= 10; ++g) AddAttr({10100, g});
    }
    // Enemies placed by hand, in list order.
    std::vector<SoldierUnit*> Enemies(std::initializer_list<glm::vec3> pPositions) {
        std::vector<SoldierUnit*> out;
        for (const glm::vec3& p : pPositions) out.push_back(Enemy(1, p));
        return out;
    }
};

TEST_F(GroupManagerTest, NearestTargetTiesLimitsAndTheDead) {
    // Squared distances from the origin: 4, 4, 9, and a dead one at 1.
    std::vector<SoldierUnit*> e =
        Enemies({glm::vec3(2, 0, 0), glm::vec3(0, 0, -2), glm::vec3(3, 0, 0), glm::vec3(0, 0, 1)});
    e[3]->Die();
    struct Case {
        float Limit;
        int Expected;  // index into e, -1 for none
    } cases[] = {{-1.0f, 0}, {0.0f, 0}, {1.5f, -1}, {2.0f, 0}, {100.0f, 0}};
    // The dead soldier at distance 1 must not answer the 1.5 limit, so that case finds nobody. A
    // limit of 2 still reaches e[0] at exactly 2, and -1 and 0 mean no limit. Of the two at
    // distance 2, the one created first wins.
    for (const Case& c : cases) {
        game::WarUnit* got = mEnemy->GetNearestTarget(glm::vec3(0.0f), c.Limit);
        EXPECT_EQ(got, c.Expected < 0 ? nullptr : e[static_cast<size_t>(c.Expected)]) << "limit " << c.Limit;
        EXPECT_EQ(mEnemy->GetNearestTargetByGrid(glm::vec3(0.0f), c.Limit), got) << "limit " << c.Limit;
    }
    e[0]->Die();
    EXPECT_EQ(mEnemy->GetNearestTarget(glm::vec3(0.0f)), e[1]);
    e[1]->Die();
    e[2]->Die();
    EXPECT_EQ(mEnemy->GetNearestTarget(glm::vec3(0.0f)), nullptr);
    EXPECT_EQ(mEnemy->GetArmyPoint(), 0);
}

// Searches from the components' passes of a frame, fixed and not (shots fired by timers run in
// Update), take the grid once a group is big enough: each must answer as the pass over the list
// does, while the fight moves, kills and pushes the soldiers about.
class SearchChecker : public eng::Component {
public:
    GroupManager* Group = nullptr;
    std::vector<glm::vec3> From;
    int Searches = 0, Disagreements = 0;
    void FixedUpdate() override { Check(); }
    void Update() override { Check(); }

private:
    void Check() {
        for (const glm::vec3& p : From)
            for (const float limit : {-1.0f, 3.0f}) {
                ++Searches;
                if (Group->GetNearestTarget(p, limit) != Group->GetNearestTargetLinear(p, limit)) ++Disagreements;
            }
    }
};

TEST_F(GroupManagerTest, SearchesInEveryPassOfAFrameAnswerAsTheListDoes) {
    AddAttr({10101, 1, 10, 20});  // a blow kills: the enemy ranks thin as the fight goes
    for (int i = 0; i < 60; ++i) {
        const glm::vec3 at(static_cast<float>(i % 10) * 1.2f - 6.0f, 0.0f, static_cast<float>(i / 10) * 1.2f);
        Friend(10101, 1, at - glm::vec3(0.0f, 0.0f, 6.0f));
        Enemy(1, at + glm::vec3(0.0f, 0.0f, 2.0f));
    }
    ASSERT_GE(mEnemy->SoldierCount(), static_cast<int>(GroupManager::GRID_MIN_SOLDIERS));
    auto* checker = eng::GameObject::Create("Checker")->AddComponent<SearchChecker>();
    checker->Group = mEnemy;
    for (int i = -8; i <= 8; i += 2) checker->From.push_back(glm::vec3(static_cast<float>(i), 0.0f, 1.0f));
    RunSeconds(0.4);
    mArmy->ActiveAllSoldier();
    mEnemy->ActiveAllSoldier();
    RunSeconds(4.0);
    EXPECT_GT(checker->Searches, 0);
    EXPECT_LT(mEnemy->SoldierCount(), 60) << "the fight killed some";
    EXPECT_EQ(checker->Disagreements, 0);
}

TEST_F(GroupManagerTest, ArmyPointsCountOnlyTheLivingOnTheField) {
    AddAttr({10101, 1, 10, 20});  // a blow kills: the enemy ranks thin as the fight goes
    AddAttr({10101, 3});
    AddAttr({10101, 10});
    mArmy->CreateSoldier(10101, 1, true);
    mArmy->CreateSoldier(10101, 1, true);
    mArmy->CreateSoldier(10101, 3, true);
    mArmy->CreateSoldier(10101, 10, true)->Die();
    EXPECT_EQ(mArmy->GetArmyPoint(), 12);
}

TEST_F(GroupManagerTest, CountsFollowCreationDeathAndRemoval) {
    int deaths = 0, clears = 0;
    mEnemy->DelSoldierDie = [&] { ++deaths; };
    mEnemy->DelSoldierClear = [&] { ++clears; };
    SoldierUnit* a = Enemy(1, glm::vec3(0, 0, 10));
    SoldierUnit* b = Enemy(2, glm::vec3(2, 0, 10));
    EXPECT_EQ(mEnemy->SoldierCount(), 2);
    // Replacing a soldier the way a block does: remove, destroy, create.
    mEnemy->RemoveSoldier(b);
    eng::Destroy(&b->GetGameObject());
    mEnemy->RemoveSoldier(b);  // not held any more: nothing
    SoldierUnit* c = Enemy(3, glm::vec3(4, 0, 10));
    EXPECT_EQ(mEnemy->SoldierCount(), 2);
    // A replacement goes to the end of the list, and list order decides ties in the nearest-target
    // search.
    EXPECT_EQ(mEnemy->mSoldierList.back().Get(), c);
    a->Die();
    EXPECT_EQ(clears, 0);
    mEnemy->Lose();
    // a died by hand and c through Lose(); b was removed, which is no death. The clear callback
    // waited for c, the last one.
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(clears, 1);
    mEnemy->Win();  // nobody left to celebrate
    EXPECT_EQ(StateOf(*c), "None");
}

TEST_F(GroupManagerTest, EnemiesSpawnOnTheirRowsFrozenAndNotKinematic) {
    mEnemy->SoldierPosZs = {10.0f, 14.0f};
    // Spawn spots may differ from one soldier to the next, so twenty are checked against x within
    // 4 and z within 0.3 of a row.
    for (int i = 0; i < 20; ++i) {
        SoldierUnit* s = mEnemy->CreateSoldier(10100, 1, true);
        const glm::vec3 p = s->GetTransform().GetPosition();
        EXPECT_LE(std::abs(p.x), 4.0f);
        const bool onRow = std::abs(p.z - 10.0f) <= 0.3f + 1e-5f || std::abs(p.z - 14.0f) <= 0.3f + 1e-5f;
        EXPECT_TRUE(onRow) << p.z;
        EXPECT_EQ(s->GroupLayer(), game::LAYER_ENEMY);
        EXPECT_EQ(s->AgainstGroup.Get(), mArmy);
        EXPECT_EQ(s->GetGameObject().GetName(), "10100_1");
    }
}

TEST_F(GroupManagerTest, MissingTemplatesGiveNoSoldierAndOneErrorLine) {
    EXPECT_EQ(mArmy->CreateSoldier(10104, 2, true), nullptr);
    EXPECT_TRUE(eng::Log::CapturedContains(eng::LogLevel::Error, "Soldier type[10104] grade[2] doesn't exist!!!!"));
    EXPECT_EQ(mArmy->SoldierCount(), 0);
    // Skin 2 is not made; the first skin loaded for a type and grade serves later requests.
    ASSERT_NE(mArmy->CreateSoldier(10101, 4, true, 0), nullptr);
    EXPECT_NE(mArmy->CreateSoldier(10101, 4, true, 2), nullptr);
    // Grade 5 has no earlier load to fall back on, so the absent skin yields no soldier.
    EXPECT_EQ(mArmy->CreateSoldier(10101, 5, true, 2), nullptr);
}

TEST_F(GroupManagerTest, ASecondGroupOfAKindRemovesItself) {
    eng::Ref<eng::GameObject> second = eng::GameObject::Create("EnemyManager2");
    second->AddComponent<game::EnemyManager>();
    // The duplicate is gone as soon as the component is added, with no frame run in between; the
    // Ref can still be asked about it.
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(game::EnemyManager::Instance(), mEnemy);
}

// The level flow gives its orders through Service(): the registered group while there is one, then
// a side that has nobody, makes nobody and never calls back.
TEST_F(GroupManagerTest, ServiceAnswersTheGroupThenTheSideWithNobody) {
    EXPECT_EQ(&game::ArmyManager::Service(), static_cast<GroupManager*>(mArmy));
    EXPECT_EQ(&game::EnemyManager::Service(), static_cast<GroupManager*>(mEnemy));

    eng::Runtime::Destroy(&mArmy->GetGameObject());
    eng::Runtime::Destroy(&mEnemy->GetGameObject());
    RunFrames(1);
    // Fetched again because the references from before belong to the destroyed groups.
    GroupManager& army = game::ArmyManager::Service();
    GroupManager& enemy = game::EnemyManager::Service();
    ASSERT_EQ(game::ArmyManager::Instance(), nullptr);
    int calls = 0;
    army.DelSoldierClear = [&] { ++calls; };
    army.Init(500);
    EXPECT_EQ(enemy.CreateSoldier(10100, 1, true, 100), nullptr);
    army.ActiveAllSoldier();
    army.AssembleSoldier(glm::vec3(1.0f));
    army.Win();
    enemy.Lose();
    army.RemoveSoldier(nullptr);
    EXPECT_EQ(army.SoldierCount(), 0);
    EXPECT_EQ(enemy.GetArmyPoint(), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(eng::Log::CapturedContains(eng::LogLevel::Warning, "base"));
    // The callback refers to the local calls, so it must be taken off before that variable goes
    // out of scope.
    army.DelSoldierClear = nullptr;
}

}  // namespace
}  // namespace battletest
