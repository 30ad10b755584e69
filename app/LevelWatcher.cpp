/*
 * Polls the current battle scene and turns what it sees into one Result per ended level. Observe
 * resets its records when a new scene appears, follows swipes and points, and reports once when
 * the level ends. Changes are noticed only when polled, so times are as fine as the calls are
 * frequent.
 */
#include "LevelWatcher.h"

#include <cmath>

#include "GameDriver.h"
#include "engine/core/Time.h"
#include "game/board/BlockSlider.h"
#include "game/flow/GameLogic.h"
#include "game/foundation/GameManager.h"

nlohmann::ordered_json LevelWatcher::Result::ToJson() const {
    nlohmann::ordered_json j;
    j["level"] = Level;
    j["result"] = Win ? "win" : "lose";
    j["sim_seconds"] = std::round(SimSeconds * 1000.0) / 1000.0;
    j["swipes"] = Swipes;
    j["friend_points"] = FriendPoints;
    j["enemy_points"] = EnemyPoints;
    return j;
}

void LevelWatcher::Observe() {
    game::GameLogic* game = GameDriver::Game();
    mHasGame = game != nullptr;
    if (!game) return;
    // Compared by instance id, so reloading the same level also starts a new record.
    if (game->GetInstanceId() != mGameId) {
        // A new battle scene: the saved level is the one being played.
        mGameId = game->GetInstanceId();
        mLevel = game::GameManager::Instance()->CurLevel();
        mStart = eng::Time::GameTime();
        mSwipes = 0;
        mFought = false;
        mFriendPoints = mEnemyPoints = 0;
        mEnded = false;
        ++mStartedCount;
    }
    if (mEnded) return;
    // The board counts what it took, so a person's swipes count as a bot's do.
    if (const game::BlockSlider* board = GameDriver::Board()) mSwipes = board->TakenSwipes();
    if (!mFought) {
        if (game->FightStarted()) {
            mFought = true;
            mFightStart = eng::Time::GameTime();
        } else {
            // Refreshed until the fight is seen, so the result keeps the last points read before
            // it.
            mFriendPoints = GameDriver::FriendPoints();
            mEnemyPoints = GameDriver::EnemyPoints();
        }
    }
    if (!game->IsEnd) return;
    mEnded = true;
    ++mEndedCount;
    Result r;
    r.Level = mLevel;
    r.Win = game->IsWin;
    r.SimSeconds = eng::Time::GameTime() - mStart;
    // A level that ends without a fight reports zero.
    r.FightSeconds = mFought ? eng::Time::GameTime() - mFightStart : 0.0;
    r.Swipes = mSwipes;
    r.FriendPoints = mFriendPoints;
    r.EnemyPoints = mEnemyPoints;
    // The ended state and count are already set, so the callback sees LevelEnded() as true.
    if (OnLevelEnd) OnLevelEnd(r);
}
