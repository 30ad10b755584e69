/*
 * Picks a bot by name and gives all bots one order of moves per frame: result screen first, then
 * taps, the stuck tip and last the board.
 */
#include "Bot.h"

#include "GameDriver.h"
#include "GreedyBot.h"
#include "LevelWatcher.h"
#include "RandomBot.h"

std::unique_ptr<Bot> Bot::Make(const std::string& pName) {
    if (pName == "greedy") return std::make_unique<GreedyBot>();
    if (pName == "random") return std::make_unique<RandomBot>();
    return nullptr;
}

void Bot::Act(LevelWatcher& pWatcher) {
    // The count starts at -1, so the first call runs OnLevelStart even at a started count of 0.
    if (pWatcher.StartedCount() != mLevelsSeen) {
        mLevelsSeen = pWatcher.StartedCount();
        OnLevelStart();
    }
    if (pWatcher.LevelEnded()) {
        GameDriver::PressResult();
        return;
    }
    if (GameDriver::Tap()) return;
    if (GameDriver::IsStuckTipShown()) {
        GameDriver::Fight();
        return;
    }
    if (!GameDriver::BoardAccepts()) return;
    const eng::SwipeDirection choice = ChooseSwipe();
    if (choice == eng::SwipeDirection::None) {
        GameDriver::Fight();
        return;
    }
    GameDriver::Swipe(choice);
}
