/*
 * Answers every request for a swipe with None.
 */
#include "RushBot.h"

eng::SwipeDirection RushBot::ChooseSwipe() { return eng::SwipeDirection::None; }
