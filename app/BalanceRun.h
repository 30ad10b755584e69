#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class Bot;

// One level played by the greedy bot from a fresh start on one seed: the unit of a balance sweep.
// A run is a pure function of its level, its seed and the assets, so runs can be played in any
// order, in any process, and still add up to the same table.
struct BalanceRun {
    // A level still running after this long of game time did not end. Levels from 21 up field
    // soldiers of grades 9 and 10 on both sides, whose fights alone last four minutes or more; the
    // limit stays well above the longest of them, so a run counted here really never ended.
    static constexpr double LEVEL_LIMIT_SECONDS = 900.0;

    int Level = 0;
    int Seed = 0;
    bool Ended = false;
    bool Win = false;
    double Seconds = 0.0;
    // The part of Seconds from the fight's start to the result.
    double FightSeconds = 0.0;
    int Swipes = 0;
    // The armies' points when the fight began.
    int FriendPoints = 0;
    int EnemyPoints = 0;

    // Plays the level in this process with the greedy bot, or with pBot; the engine must be started.
    static BalanceRun Play(int pLevel, int pSeed);
    static BalanceRun Play(int pLevel, int pSeed, Bot& pBot);

    // One JSON line of a shard file. Keys: level, seed, result ("win", "lose" or "unfinished"),
    // sim_seconds, fight_seconds, swipes, friend_points, enemy_points.
    nlohmann::ordered_json ToJson() const;
    // Nothing, with pError set, when the line is not a run.
    static std::optional<BalanceRun> FromJson(const std::string& pLine, std::string& pError);
};
