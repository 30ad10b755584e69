/*
 * Picks a swipe by trying each of the four slides on a copy of the board and scoring the outcome
 * one move ahead; the live board is only read. It answers None when there is no board, when the
 * army is clearly ahead, or when no slide would change anything.
 */
#include "GreedyBot.h"

#include "GameDriver.h"
#include "game/board/BlockSlider.h"
#include "game/board/BoardModel.h"

eng::SwipeDirection GreedyBot::ChooseSwipe() {
    game::BlockSlider* board = GameDriver::Board();
    if (!board) return eng::SwipeDirection::None;
    const int friends = GameDriver::FriendPoints();
    const int enemies = GameDriver::EnemyPoints();
    // At 1.5, 30 points against 20 are enough and 29 are not. With both sides at zero this also
    // holds.
    if (static_cast<float>(friends) >= CLEARLY_AHEAD * static_cast<float>(enemies)) return eng::SwipeDirection::None;

    const game::BoardModel& now = board->Model();
    struct Option {
        game::SlideDirection Slide;
        eng::SwipeDirection Swipe;
    };
    const Option options[] = {{game::SlideDirection::Up, eng::SwipeDirection::Up},
                              {game::SlideDirection::Left, eng::SwipeDirection::Left},
                              {game::SlideDirection::Right, eng::SwipeDirection::Right},
                              {game::SlideDirection::Down, eng::SwipeDirection::Down}};
    eng::SwipeDirection best = eng::SwipeDirection::None;
    long bestScore = -1;
    for (const Option& o : options) {
        game::BoardModel after = now;
        const game::BoardModel::SlideResult r = after.Slide(o.Slide);
        if (!r.Changed()) continue;
        // A free cell after the slide gets a new block: that is where the points come from.
        const int gain = after.Count() < game::BoardModel::SIDE * game::BoardModel::SIDE ? 1 : 0;
        // For example, 12 points, a free cell, 2 merges and 5 free cells score 1200 + 50 + 20 + 5
        // = 1275.
        const long score = static_cast<long>(after.ArmyPoint()) * 100 + gain * 50 + r.Merges * 10 +
                           static_cast<long>(after.FreeCells().size());
        // Strictly greater, so equal scores keep the earlier option: Up, Left, Right, Down.
        if (score > bestScore) {
            bestScore = score;
            best = o.Swipe;
        }
    }
    return best;
}
