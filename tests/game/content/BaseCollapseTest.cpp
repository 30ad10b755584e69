#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/physics/FractureBody.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/Basement.h"
#include "game/battle/BattlePhysics.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/SoldierUnit.h"
#include "game/content/BaseCollapse.h"
#include "game/flow/GameLogic.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/GameManager.h"
#include "game/ui/PanelGame.h"
#include "game/ui/PanelMain.h"
#include "game/ui/UIManager.h"
#include "support/EngineTest.h"
#include "support/GameSetup.h"

namespace {

using namespace game;

class BaseCollapseTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal assertion inside a helper only returns from that helper; this wrapper makes it
        // end the set-up too.
        ASSERT_NO_FATAL_FAILURE(testsupport::PrepareGame(TempDir()));
        GameManager::Instance()->SetCurLevel(1);
        eng::SceneManager::LoadSceneNow(0);
        RunFrames(3);
        UIManager::Instance()->GetUI<PanelMain>()->mBtnBG->Click();
        // The fight button shows only once the camera is over the board, so the second click has
        // to wait for that move.
        RunSeconds(0.6);
        UIManager::Instance()->GetUI<PanelGame>()->mBtnFight->Click();
        RunSeconds(0.6);
    }
    // Empty handles and soldiers already dead are skipped, so nobody dies twice.
    static void KillAll(GroupManager& pGroup) {
        for (const auto& ref : pGroup.mSoldierList)
            if (SoldierUnit* s = ref.Get(); s && !s->IsDead()) s->Die();
    }
    static BaseCollapse& Collapse() { return *eng::Runtime::FindObjectOfType<BaseCollapse>(); }
    // The pointers are borrowed and hold only while the pieces exist. With no fracture bodies the
    // list is empty, which the tests read as a base still whole.
    static std::vector<eng::Rigidbody*> Rubble() {
        std::vector<eng::Rigidbody*> out;
        for (eng::FractureBody* f : eng::Runtime::FindObjectsOfType<eng::FractureBody>())
            for (eng::Rigidbody* b : f->GetBodies()) out.push_back(b);
        return out;
    }
};

// Once the enemy army is gone the enemy base falls: its colliders off, its pieces cut into rubble
// on the rubble layer, thrown, and lying still on the ground a few seconds later, while the
// soldiers march on as if nothing fell.
TEST_F(BaseCollapseTest, TheEnemyBaseFallsWhenItsArmyIsGoneAndItsRubbleComesToRest) {
    Basement* base = EnemyManager::Instance()->MyBase.Get();
    ASSERT_NE(base, nullptr);
    RunFrames(2);
    EXPECT_FALSE(Collapse().HasCollapsed()) << "not while the enemy army stands";
    EXPECT_TRUE(Rubble().empty());

    KillAll(*EnemyManager::Instance());
    RunFrames(2);
    ASSERT_TRUE(Collapse().HasCollapsed());
    for (const auto& c : base->mColliders) EXPECT_FALSE(c->IsEnabled());
    const std::vector<eng::Rigidbody*> rubble = Rubble();
    ASSERT_GE(rubble.size(), 12u);
    std::vector<glm::vec3> start;
    for (eng::Rigidbody* b : rubble) {
        EXPECT_EQ(b->GetGameObject().GetLayer(), LAYER_DEBRIS);
        start.push_back(b->GetTransform().GetPosition());
    }
    // The last pieces tumble off the others for up to 7 s (a piece that lands on another rolls on;
    // with clang's arithmetic one was still rolling at 1.4 m/s after 5 s): all lie still by 8 s.
    RunSeconds(8.0);
    float moved = 0.0f;
    for (size_t i = 0; i < rubble.size(); ++i) {
        const glm::vec3 at = rubble[i]->GetTransform().GetPosition();
        moved = std::max(moved, glm::length(at - start[i]));
        EXPECT_GT(at.y, -0.2f) << "rubble lies on the ground, not under it";
        EXPECT_LT(glm::length(rubble[i]->GetVelocity()), 0.2f) << "and comes to rest";
    }
    EXPECT_GT(moved, 0.5f) << "the rubble fell";
    RunSeconds(12.0);
    EXPECT_TRUE(GameManager::Instance()->CurGame->IsWin) << "the army still marched out";
}

// One second is far longer than the two frames a collapse is given above, so a wrongly triggered
// one would show.
TEST_F(BaseCollapseTest, ALostBattleLeavesTheEnemyBaseStanding) {
    KillAll(*ArmyManager::Instance());
    RunSeconds(1.0);
    EXPECT_FALSE(Collapse().HasCollapsed());
    EXPECT_TRUE(Rubble().empty());
}

}  // namespace
