#pragma once
#include "Bot.h"

// Swipes the way that raises the army points most (a slide keeps the points, the block added after
// it raises them, so merges that free cells break ties), and fights once the board is stuck or the
// army is clearly ahead of the enemy.
class GreedyBot : public Bot {
public:
    // Ahead by this factor counts as clearly ahead.
    static constexpr float CLEARLY_AHEAD = 1.5f;

protected:
    eng::SwipeDirection ChooseSwipe() override;
};
