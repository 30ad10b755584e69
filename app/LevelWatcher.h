#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

// Follows the levels as they are played, one frame at a time, and reports each one that ends.
class LevelWatcher {
public:
    struct Result {
        int Level = 0;
        bool Win = false;
        double SimSeconds = 0.0;
        // From the fight's start to the result: the battle alone, without the board phase.
        double FightSeconds = 0.0;
        int Swipes = 0;
        // The armies' points when the fight began.
        int FriendPoints = 0;
        int EnemyPoints = 0;
        // Keys in the documented order: level, result, sim_seconds, swipes, friend_points, enemy_points.
        nlohmann::ordered_json ToJson() const;
    };

    // Called once per ended level.
    std::function<void(const Result&)> OnLevelEnd;

    // After every frame.
    void Observe();
    bool InLevel() const { return mHasGame && !mEnded; }
    bool LevelEnded() const { return mHasGame && mEnded; }
    int EndedCount() const { return mEndedCount; }
    // The level of the battle scene seen last.
    int Level() const { return mLevel; }
    // Levels started so far (a reload counts).
    int StartedCount() const { return mStartedCount; }

private:
    bool mHasGame = false;  // a battle scene was there at the last Observe
    std::uint64_t mGameId = 0;
    int mLevel = 0;
    double mStart = 0.0;
    int mSwipes = 0;
    bool mFought = false;
    double mFightStart = 0.0;
    int mFriendPoints = 0;
    int mEnemyPoints = 0;
    bool mEnded = false;
    int mEndedCount = 0;
    int mStartedCount = 0;
};
