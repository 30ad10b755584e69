#pragma once
#include "Bot.h"

// Swipes in random directions and fights after a random number of swipes (or when stuck).
class RandomBot : public Bot {
public:
    static constexpr int MIN_SWIPES = 5;
    static constexpr int MAX_SWIPES = 40;

protected:
    eng::SwipeDirection ChooseSwipe() override;
    void OnLevelStart() override;

private:
    int mSwipesLeft = 0;
};
