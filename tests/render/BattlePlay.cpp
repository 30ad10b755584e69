/*
 * Plays the game by script for the render tests and answers where its soldiers are. Launch comes
 * first, then the play helpers, which advance the engine's shared state in fixed steps of a
 * sixtieth of a second. The queries at the end advance nothing and judge the picture by the view
 * they are given.
 */
#include "BattlePlay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GameDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/SwipeGesture.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/SoldierUnit.h"
#include "game/foundation/GameManager.h"

namespace rendertest {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

void Frames(int pCount) {
    for (int i = 0; i < pCount; ++i) eng::Runtime::Frame(FRAME);
}

}  // namespace

void Launch(int pLevel) {
    // Set before the load, so that whatever the scene reads while starting sees this level.
    game::GameManager::Instance()->SetCurLevel(pLevel);
    eng::SceneManager::LoadSceneNow(0);
    Frames(3);
}

void TapAndSwipe(int pSwipes, int pFrames) {
    ASSERT_TRUE(GameDriver::Tap());
    const eng::SwipeDirection ways[] = {eng::SwipeDirection::Left, eng::SwipeDirection::Up,
                                        eng::SwipeDirection::Right, eng::SwipeDirection::Down};
    int made = 0;
    for (int frame = 0; frame < pFrames && made < pSwipes && !GameDriver::IsStuckTipShown(); ++frame) {
        // Only an accepted swipe moves on to the next way; a refused one is tried again a frame
        // later.
        if (GameDriver::Swipe(ways[made % 4])) ++made;
        Frames(1);
    }
}

void PlayToTheFight(int pSwipes) {
    // A fatal assertion leaves only the function it is in, so this wrapper is needed to stop here
    // too.
    ASSERT_NO_FATAL_FAILURE(TapAndSwipe(pSwipes, 60 * 120));
    // Asks again each frame until the fight is accepted, for at most 600 frames, or ten game
    // seconds.
    for (int frame = 0; frame < 600 && !GameDriver::Fight(); ++frame) Frames(1);
    for (int frame = 0; frame < 600 && GameDriver::Phase() != "battle"; ++frame) Frames(1);
    ASSERT_EQ(GameDriver::Phase(), "battle");
}

std::vector<game::SoldierUnit*> Living() {
    std::vector<game::SoldierUnit*> out;
    for (game::GroupManager* side : {static_cast<game::GroupManager*>(game::ArmyManager::Instance()),
                                     static_cast<game::GroupManager*>(game::EnemyManager::Instance())})
        for (const auto& ref : side->mSoldierList)
            if (game::SoldierUnit* s = ref.Get(); s && !s->IsDead() && s->GetGameObject().IsActiveInHierarchy())
                out.push_back(s);
    return out;
}

float HeadOf(const game::SoldierUnit& pSoldier) {
    const eng::GameObject* anchorGo = pSoldier.mAvatarTrans.Get();
    const eng::Transform* anchor = anchorGo ? &anchorGo->GetTransform() : nullptr;
    const eng::Transform* model = anchor && !anchor->Children().empty() ? anchor->Children()[0] : nullptr;
    const eng::Transform* look = model && !model->Children().empty() ? model->Children()[0] : nullptr;
    // A scale of 2 gives 2.1; a missing link in the chain gives 1.05.
    return 1.05f * (look ? look->GetLossyScale().y : 1.0f);
}

bool InPicture(const render::View& pView, const glm::vec3& pWorld) {
    const glm::vec3 ndc = render::ToNdc(pView, pWorld);
    // The picture's edges count as inside, the depth limits do not.
    return std::fabs(ndc.x) <= 1.0f && std::fabs(ndc.y) <= 1.0f && ndc.z > -1.0f && ndc.z < 1.0f;
}

bool WhollyInPicture(const render::View& pView, const game::SoldierUnit& pSoldier) {
    const glm::vec3 feet = pSoldier.GetTransform().GetPosition();
    return InPicture(pView, feet) && InPicture(pView, feet + glm::vec3(0.0f, HeadOf(pSoldier), 0.0f));
}

}  // namespace rendertest
