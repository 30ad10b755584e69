/*
 * Draws a budget of 5 to 40 swipes at a level's start, spends one per choice and then answers
 * None.
 */
#include "RandomBot.h"

#include "engine/core/Random.h"

void RandomBot::OnLevelStart() { mSwipesLeft = eng::Random::RangeInclusive(MIN_SWIPES, MAX_SWIPES); }

eng::SwipeDirection RandomBot::ChooseSwipe() {
    if (mSwipesLeft <= 0) return eng::SwipeDirection::None;
    --mSwipesLeft;
    static constexpr eng::SwipeDirection DIRECTIONS[] = {eng::SwipeDirection::Up, eng::SwipeDirection::Down,
                                                         eng::SwipeDirection::Left, eng::SwipeDirection::Right};
    // The index must stay below 4, the array's length.
    return DIRECTIONS[eng::Random::Range(0, 4)];
}
