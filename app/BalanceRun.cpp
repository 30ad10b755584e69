/*
 * Plays one level to its result in this process, and turns the outcome into a line of JSON and
 * back. Play clears the engine's state, loads the scene and steps it frame by frame, while the bot
 * makes the moves and the watcher's level-end callback fills in the run. ToJson and FromJson share
 * the same eight keys, so a change to one needs the same change in the other.
 */
#include "BalanceRun.h"

#include <cmath>

#include "GreedyBot.h"
#include "HeadlessRunner.h"
#include "LevelWatcher.h"
#include "StopSignals.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

// A new bot for each call, so no bot state carries over from one run to the next.
BalanceRun BalanceRun::Play(int pLevel, int pSeed) {
    GreedyBot bot;
    return Play(pLevel, pSeed, bot);
}

BalanceRun BalanceRun::Play(int pLevel, int pSeed, Bot& pBot) {
    // The order matters: stored values are cleared before CurLevel is set, or the level would be
    // wiped again, and both the level and the seed are in place before the scene loads.
    eng::Runtime::Reset();
    eng::Preferences::ResetMemory();
    eng::Preferences::SetInt("CurLevel", pLevel);
    eng::Random::Seed(static_cast<std::uint64_t>(pSeed));

    LevelWatcher watcher;
    BalanceRun run;
    run.Level = pLevel;
    run.Seed = pSeed;
    watcher.OnLevelEnd = [&](const LevelWatcher::Result& pResult) {
        run.Ended = true;
        run.Win = pResult.Win;
        run.Seconds = pResult.SimSeconds;
        run.FightSeconds = pResult.FightSeconds;
        run.Swipes = pResult.Swipes;
        run.FriendPoints = pResult.FriendPoints;
        run.EnemyPoints = pResult.EnemyPoints;
    };
    eng::SceneManager::LoadSceneNow(0);
    // The result, the time limit, a quit request or a caught stop signal ends the loop. Only the
    // result sets Ended, so the other three all come out as unfinished.
    while (!run.Ended && eng::Time::GameTime() < LEVEL_LIMIT_SECONDS && !eng::Runtime::IsQuitRequested() &&
           !StopSignals::Caught()) {
        eng::Runtime::Frame(HeadlessRunner::FRAME_SECONDS);
        watcher.Observe();
        pBot.Act(watcher);
    }
    // Swipes, fight time and points arrive with the result, so they stay 0 in an unfinished run.
    if (!run.Ended) run.Seconds = eng::Time::GameTime();
    return run;
}

nlohmann::ordered_json BalanceRun::ToJson() const {
    nlohmann::ordered_json j;
    j["level"] = Level;
    j["seed"] = Seed;
    j["result"] = !Ended ? "unfinished" : Win ? "win" : "lose";
    // Full precision: a merged table must add up to exactly what a serial sweep prints.
    j["sim_seconds"] = Seconds;
    j["fight_seconds"] = FightSeconds;
    j["swipes"] = Swipes;
    j["friend_points"] = FriendPoints;
    j["enemy_points"] = EnemyPoints;
    return j;
}

std::optional<BalanceRun> BalanceRun::FromJson(const std::string& pLine, std::string& pError) {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    const nlohmann::json j = nlohmann::json::parse(pLine, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        pError = "not a JSON object";
        return std::nullopt;
    }
    // A number written as 3.0 is refused, and the upper bound keeps the conversion to int in
    // range.
    auto whole = [&](const char* pKey, int pMin, int& pOut) {
        const auto it = j.find(pKey);
        if (it == j.end() || !it->is_number_integer() || it->get<long long>() < pMin ||
            it->get<long long>() > 1'000'000'000) {
            pError = std::string("field \"") + pKey + "\": expected a whole number from " + std::to_string(pMin);
            return false;
        }
        pOut = it->get<int>();
        return true;
    };
    BalanceRun run;
    if (!whole("level", 1, run.Level) || !whole("seed", 0, run.Seed) || !whole("swipes", 0, run.Swipes) ||
        !whole("friend_points", 0, run.FriendPoints) || !whole("enemy_points", 0, run.EnemyPoints))
        return std::nullopt;
    const auto result = j.find("result");
    const std::string text = result != j.end() && result->is_string() ? result->get<std::string>() : "";
    if (text != "win" && text != "lose" && text != "unfinished") {
        pError = "field \"result\": expected \"win\", \"lose\" or \"unfinished\"";
        return std::nullopt;
    }
    // Win can be true only together with Ended.
    run.Ended = text != "unfinished";
    run.Win = text == "win";
    auto seconds = [&](const char* pKey, double& pOut) {
        const auto it = j.find(pKey);
        if (it == j.end() || !it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0) {
            pError = std::string("field \"") + pKey + "\": expected seconds, 0 or more";
            return false;
        }
        pOut = it->get<double>();
        return true;
    };
    if (!seconds("sim_seconds", run.Seconds) || !seconds("fight_seconds", run.FightSeconds)) return std::nullopt;
    return run;
}
