#pragma once
#include "Bot.h"

// Presses fight the moment a level lets it, with the board as it was laid out: the player who has
// not learnt to swipe yet. The first level must be lost this way, or it teaches nothing.
class RushBot : public Bot {
protected:
    eng::SwipeDirection ChooseSwipe() override;
};
